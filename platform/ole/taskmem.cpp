#include "platform/ole/taskmem.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(size_t cb)
{
    // A zero-byte request still yields a distinct block, as callers free what they get.
    return std::malloc(cb == 0 ? 1 : cb);
}

void CoTaskMemFree(LPVOID pv)
{
    std::free(pv);
}
