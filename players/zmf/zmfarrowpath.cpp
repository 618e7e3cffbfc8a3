#include "players/zmf/zmfarrowpath.h"

#include "players/zmf/zmfformat.h"

#include <cstring>

int ZmfArrowPathLock(MemHandle path, uint8_t** pointer)
{
    *pointer = path != 0 ? static_cast<uint8_t*>(MemLock(path, 0)) : nullptr;
    return *pointer != nullptr ? kZmfOk : kZmfBadArgument;
}

int ZmfArrowPathUnlock(MemHandle path)
{
    if (path == 0)
        return kZmfBadArgument;
    MemUnlock(path);
    return kZmfOk;
}

MemHandle ZmfArrowPathCreate(int count)
{
    if (count < 0 || count > 0xFFFF)
        return 0;
    const MemHandle path = MemAlloc(1, 0, static_cast<DWORD>(12 + 9 * count));
    uint8_t* pointer = nullptr;
    if (path == 0 || ZmfArrowPathLock(path, &pointer) != kZmfOk) {
        MemFree(path);
        return 0;
    }
    const uint16_t header[3] = {static_cast<uint16_t>(count), static_cast<uint16_t>(count + 8), 0};
    memcpy(pointer + 4, header, sizeof header);
    ZmfArrowPathUnlock(path);
    return path;
}

void ZmfArrowPathParts(uint8_t* pointer, int* count, uint8_t** points, uint8_t** types)
{
    uint16_t n = 0;
    memcpy(&n, pointer + 4, 2);
    *count = n;
    *types = n > 0 ? pointer + 10 : nullptr;
    *points = n > 0 ? pointer + 12 + n : nullptr;
}

void ZmfArrowPathGetPoint(const uint8_t* points, int index, int32_t* x, int32_t* y)
{
    memcpy(x, points + 8 * index, 4);
    memcpy(y, points + 8 * index + 4, 4);
}

void ZmfArrowPathSetPoint(uint8_t* points, int index, int32_t x, int32_t y)
{
    memcpy(points + 8 * index, &x, 4);
    memcpy(points + 8 * index + 4, &y, 4);
}

int32_t ZmfArrowPathLength(const uint8_t* pointer)
{
    int32_t length = 0;
    memcpy(&length, pointer, 4);
    return length;
}

void ZmfArrowPathSetLength(uint8_t* pointer, int32_t length)
{
    memcpy(pointer, &length, 4);
}

void ZmfArrowPathRelease(MemHandle* path)
{
    if (*path != 0)
        MemUnlock(*path);
    MemFreeHandle(path);
}
