// An arrowhead outline kept in one memory block of 12 + 9n bytes for n nodes: a 32-bit
// reference length, the 16-bit node count n, the 16-bit offset n + 8 (the points start four
// bytes after it), a 16-bit zero, the n node-type bytes, two spare bytes, then the n points as
// two 32-bit coordinates each, not aligned.
#pragma once

#include "foundation/mem.h"

#include <cstdint>

// A new block for count nodes (0 to 65535), header set; 0 on failure.
[[nodiscard]] MemHandle ZmfArrowPathCreate(int count);
// The block's address in pointer; 0, or 100 for a handle that does not lock.
[[nodiscard]] int ZmfArrowPathLock(MemHandle path, uint8_t** pointer);
// 0, or 100 for none.
int ZmfArrowPathUnlock(MemHandle path);
// The node count and the addresses of the points and node types (null when the count is 0).
void ZmfArrowPathParts(uint8_t* pointer, int* count, uint8_t** points, uint8_t** types);
// Unaligned access to point index of a points area.
void ZmfArrowPathGetPoint(const uint8_t* points, int index, int32_t* x, int32_t* y);
void ZmfArrowPathSetPoint(uint8_t* points, int index, int32_t x, int32_t y);
int32_t ZmfArrowPathLength(const uint8_t* pointer);
void ZmfArrowPathSetLength(uint8_t* pointer, int32_t length);
// Unlocks and frees *path and clears the variable.
void ZmfArrowPathRelease(MemHandle* path);
