// A filter module for the tests of the guarded entries: filter 1 writes through a null pointer
// on conversion, filter 2 divides by zero, filter 4 writes a code of its own and stops at a
// breakpoint; filter 5 announces a 4 x 3 picture and then delivers a row of INT_MIN pixels. All
// succeed on every other message.
#include "filters/fltrequest.h"

#include <climits>
#include <csignal>

namespace {
volatile int g_zero = 0;
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry01(LONG message, FilterRequest* request)
{
    if (message == FILTER_MSG_CONVERT) {
        volatile int* nowhere = nullptr;
        *nowhere = request->width;
    }
    return 1;
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry02(LONG message, FilterRequest* request)
{
    if (message == FILTER_MSG_CONVERT) request->width = request->width / g_zero;
    return 1;
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry04(LONG message, FilterRequest* request)
{
    if (message == FILTER_MSG_CONVERT) {
        request->errorCode = 0x9000;
        raise(SIGTRAP);
    }
    return 1;
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry05(LONG message, FilterRequest* request)
{
    if (message != FILTER_MSG_CONVERT) return 1;
    auto sink = reinterpret_cast<FilterRowProc>(request->rowProc);
    request->width = 4;
    request->height = 3;
    request->bitsPerPixel = 24;
    if (!sink(request, 0, request->width, 0, request->bitsPerPixel, 0, 0, 0, request->filterState)) return 0;
    static const BYTE row[16] = {};
    return sink(row, sizeof row, INT_MIN, 1, request->bitsPerPixel, 2, 100, 0, request->filterState);
}
