// Byte builders and helpers that run an archive over bytes in memory.
#pragma once

#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"

#include <functional>
#include <string>
#include <vector>

typedef std::vector<BYTE> Bytes;

// The bytes a storing archive writes.
Bytes StoreBytes(const std::function<void(CArchive&)>& write);

// Runs a loading archive over the bytes.
void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read);

// Bytes from a mix of text and byte values: Concat({Bytes{0xFF}, Text("CName")}).
Bytes Text(const std::string& text);
Bytes Concat(const std::vector<Bytes>& parts);

// The cause of the archive exception a load over the bytes throws, CArchiveException::none when
// it loads. Failure tests compare it with the exact cause they expect.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read);
