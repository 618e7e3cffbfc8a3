// Storages of objects embedded from other programs, made in memory for tests: a stream of
// bytes, and the presentation stream ("\2OlePres000") that caches an enhanced metafile filling
// the object's picture in one colour.
#pragma once

#include "platform/ole/storage.h"
#include "platform/gdi/gdi.h"

#include <string>

namespace testing_support {

// A new compound storage in memory, or null. The caller releases it.
IStorage* NewMemoryStorage();
// Writes the bytes as the storage's stream of that name (a test failure when it cannot).
void WriteStorageStream(IStorage* pStorage, const char* name, const std::string& bytes);
// A presentation stream caching an enhanced metafile of extent 1000 x 1000 (hundredths of a
// millimetre) that fills the picture in the colour.
std::string FilledPresentation(COLORREF colour);
// A new storage in memory holding only FilledPresentation(colour), or null.
IStorage* NewItemStorage(COLORREF colour);

} // namespace testing_support
