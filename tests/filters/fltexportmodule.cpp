// A filter module for the tests of export: filters 0 to 3 alike write `height` chunks of `width` bytes
// (a raster export: the picture's description and its first row)
// (chunk k of the letter 'a' + k, progress value k), then with page number 1 seeks back to the
// start, writes '#' and seeks to the end again; its drawing route counts the pages and slides drawn through it and its
// end writes "P<pages>S<slides>"; it reports browsable pages when asked.
#include "filters/fltservices.h"
#include "udx/udxcallbacksink.h"

#include <cstdio>
#include <cstring>

namespace {

struct Counts {
    LONG pages = 0;
    LONG slides = 0;
};

Counts g_counts;
UdxCallbackTable g_pipeline;
FilterCallbackTable g_table;

LONG countPage(void* user)
{
    ++static_cast<Counts*>(user)->pages;
    return 0;
}

LONG countSlide(void* user, const void*)
{
    ++static_cast<Counts*>(user)->slides;
    return 0;
}

LONG write(FilterRequest* request, const void* data, LONG count, LONG progress)
{
    auto writer = reinterpret_cast<FilterWriteProc>(request->rowProc);
    return writer(data, request, count, progress, request->filterState);
}

LONG exportChunks(FilterRequest* request)
{
    char chunk[256];
    if (request->width < 0 || request->width > static_cast<LONG>(sizeof chunk)) return 0;
    for (LONG k = 0; k < request->height; ++k) {
        memset(chunk, 'a' + k, sizeof chunk);
        if (!write(request, chunk, request->width, k)) return 0;
    }
    if (request->pageNumber == 1) {
        auto seeker = reinterpret_cast<FilterSeekProc>(request->seekProc);
        if (!seeker(0, 0, request) || !write(request, "#", 1, request->height) || !seeker(0, 2, request)) return 0;
    }
    return 1;
}

// A raster export: the size, depth and palette of the rendered picture it was handed, then the
// bytes of its first pixel row (row 0, the bottom one).
LONG exportPixels(FilterRequest* request)
{
    char text[64];
    int length = snprintf(text, sizeof text, "R%dx%db%dp%d:", static_cast<int>(request->width),
                          static_cast<int>(request->height), static_cast<int>(request->bitsPerPixel),
                          static_cast<int>(request->paletteCount));
    if (!write(request, text, length, 0)) return 0;
    const LONG rowBytes = (request->width * request->bitsPerPixel + 7) / 8;
    return write(request, request->outputView, rowBytes, 1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    switch (message) {
    case FILTER_MSG_EXPORT:
        return request->outputView ? exportPixels(request) : exportChunks(request);
    case FILTER_MSG_EXPORT_DRAWING:
        g_counts = Counts();
        g_pipeline = UdxCallbackTable();
        g_pipeline.beginPage = countPage;
        g_pipeline.user = &g_counts;
        g_table = FilterCallbackTable();
        g_table.pipeline = &g_pipeline;
        g_table.extensions.BeginSlide = countSlide;
        request->drawTable = &g_table;
        return 1;
    case FILTER_MSG_END_EXPORT: {
        char text[32];
        int length = snprintf(text, sizeof text, "P%dS%d", static_cast<int>(g_counts.pages),
                              static_cast<int>(g_counts.slides));
        return request->rowProc ? write(request, text, length, 0) : 1;
    }
    case FILTER_MSG_QUERY_PAGES:
        request->reportFlags |= FLT_REPORT_PAGES;
        return 1;
    default:
        return 1;
    }
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry01(LONG message, FilterRequest* request)
{
    return FilterEntry(message, request);
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry02(LONG message, FilterRequest* request)
{
    return FilterEntry(message, request);
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry03(LONG message, FilterRequest* request)
{
    return FilterEntry(message, request);
}
