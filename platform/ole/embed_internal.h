// What the embedding layer's sources share: writing the small streams they keep in an object's
// storage (embedpres.cpp).
#pragma once

#include "platform/ole/storage.h"

#include <vector>

// Appends the value little-endian.
void EmbedPutDword(std::vector<BYTE>& out, DWORD value);
// Writes the bytes as the storage's stream of that name, replacing one there.
HRESULT EmbedWriteStream(IStorage* pStg, LPCSTR name, const std::vector<BYTE>& bytes);
