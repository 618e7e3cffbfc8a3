// A filter module for the tests of the guarded entries: filter 1 writes through a null pointer
// on conversion, filter 2 divides by zero, filter 4 writes a code of its own and stops at a
// breakpoint; all succeed on every other message.
#include "filters/fltrequest.h"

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
