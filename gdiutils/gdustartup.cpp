// Start and stop of the output helper library, its settings and work buffers, and the path
// predicates shared by the splitters and the fills.
#include "gdiutils/gdiutils_internal.h"

#include "colour/colour.h"
#include "foundation/cfg.h"
#include "foundation/util.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/print.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Bytes of the five work buffers, in the order of GduState::bufferHandles.
constexpr DWORD kBufferBytes[5] = {
    GduMaxPolygonPoints * sizeof(POINT),
    (GduMaxPolygonCount + 1) * sizeof(INT),
    GduMaxWorkingPoints * sizeof(POINT),
    (GduMaxPolygonCount + 1) * sizeof(INT),
    GduClipWorkPoints * sizeof(POINT),
};

// The halftone pattern of PostScript fills on the screen: an 8 x 8 checkerboard of single
// pixels, so the fill reads as a mid grey in the brush's colours.
constexpr WORD kHalftoneRows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

HBRUSH makeHalftoneBrush()
{
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, kHalftoneRows);
    if (!bitmap)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);
    return brush;
}

void freeBuffers(GduState& s)
{
    // Release order of the start-up failure path: points, working polygon, groups, counts, clip.
    for (int i : {0, 2, 3, 1, 4}) {
        if (s.bufferHandles[i]) {
            MemUnlock(s.bufferHandles[i]);
            MemFree(s.bufferHandles[i]);
            s.bufferHandles[i] = 0;
        }
    }
    s.polygonPoints = nullptr;
    s.polygonCounts = nullptr;
    s.workingPolygon = nullptr;
    s.groupCounts = nullptr;
    s.clipWork = nullptr;
}

// Releases what start-up made, in its order: palette, buffers, brush, then the services that
// started.
void releaseLibrary(GduState& s, bool fonts, bool inks)
{
    if (s.screenPalette)
        DeleteObject(s.screenPalette);
    s.screenPalette = nullptr;
    gduEmptyTileCache();
    freeBuffers(s);
    if (s.halftoneBrush)
        DeleteObject(s.halftoneBrush);
    s.halftoneBrush = nullptr;
    if (fonts)
        FMTerm();
    if (inks)
        ClrInkLibraryRelease();
    MemTerm();
}

} // namespace

GduState& gduState()
{
    static GduState state;
    return state;
}

void gduScalingFactor(HDC dc, int* x, int* y)
{
    *x = 1;
    *y = 1;
    // Only printers take the escape; a device that does not answer it scales nothing.
    POINT exponents{0, 0};
    if (!dc || GduDeviceTechnology(dc) != DT_RASPRINTER ||
        Escape(dc, GETSCALINGFACTOR, 0, nullptr, &exponents) <= 0)
        return;
    *x = 1 << std::clamp<LONG>(exponents.x, 0, 15);
    *y = 1 << std::clamp<LONG>(exponents.y, 0, 15);
}

int GduDeviceTechnology(HDC dc)
{
    int technology = GetDeviceCaps(dc, TECHNOLOGY);
    return technology == 11 ? DT_RASPRINTER : technology;
}

int GduStartup()
{
    GduState& s = gduState();
    if (s.useCount > 0) {
        ++s.useCount;
        return 1;
    }
    freeBuffers(s);
    MemInit();
    bool inks = ClrInkLibraryAcquire() != 0;
    bool fonts = inks && FMInit() != 0;
    auto undo = [&]() {
        releaseLibrary(s, fonts, inks);
        return 0;
    };
    if (!fonts)
        return undo();
    s.halftoneBrush = makeHalftoneBrush();
    if (!s.halftoneBrush)
        return undo();
    s.fontRasterizer = CfgGetFontRasterizer(0) ? 1 : 0;
    s.fillClipping = CfgGetUseClippingForFills(0);
    {
        DcWindow screen(nullptr);
        if (screen)
            s.screenPalette = GduCreateDevicePalette(screen, 0, nullptr);
    }
    s.printFactor = 4;
    for (int i = 0; i < 5; ++i) {
        s.bufferHandles[i] = MemAlloc(1, 0, kBufferBytes[i]);
        if (!s.bufferHandles[i] || !MemLock(s.bufferHandles[i], 0))
            return undo();
    }
    s.polygonPoints = static_cast<POINT*>(MemLock(s.bufferHandles[0], 0));
    s.polygonCounts = static_cast<INT*>(MemLock(s.bufferHandles[1], 0));
    s.workingPolygon = static_cast<POINT*>(MemLock(s.bufferHandles[2], 0));
    s.groupCounts = static_cast<INT*>(MemLock(s.bufferHandles[3], 0));
    s.clipWork = static_cast<POINT*>(MemLock(s.bufferHandles[4], 0));
    s.useCount = 1;
    return 1;
}

int GduShutdown()
{
    GduState& s = gduState();
    if (s.useCount <= 0)
        return 1;
    if (--s.useCount > 0)
        return 1;
    releaseLibrary(s, true, true);
    return 1;
}

int GduDevicePaletteSize(HDC dc)
{
    if (!(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE))
        return 0;
    int size = GetDeviceCaps(dc, SIZEPALETTE);
    if (4 * int64_t(size) + 8 > 64000)
        size = 16000;
    return size < 32 ? 0 : size;
}

HPALETTE GduCreateDevicePalette(HDC dc, int kind, const LOGPALETTE* palette)
{
    if (kind == 1)
        return nullptr;
    if (kind == 2)
        return palette ? CreatePalette(palette) : nullptr;
    int size = GduDevicePaletteSize(dc);
    return size > 0 ? UtlCreateCubePalette(size) : nullptr;
}

int GduUseCount()
{
    return gduState().useCount;
}

int GduFontRasterizer()
{
    return gduState().fontRasterizer;
}

int GduClippingForFills()
{
    return gduState().fillClipping;
}

HBRUSH GduHalftoneBrush()
{
    return gduState().halftoneBrush;
}

int GduGetPrintFactor()
{
    return gduState().printFactor;
}

void GduSetPrintFactor(int factor)
{
    gduState().printFactor = factor;
}

BOOL GduPathHasCloseFlag(const BYTE* types, int count)
{
    for (int i = 0; i < count; ++i)
        if (types[i] & GduNodeClose)
            return TRUE;
    return FALSE;
}

BOOL GduPathHasOpenSubpath(const BYTE* types, int count)
{
    bool sawMove = false;
    for (int i = 0; i < count; ++i) {
        if (gduKind(types[i]) != 0)
            continue;
        if (sawMove && !(types[i - 1] & GduNodeClose))
            return TRUE;
        sawMove = true;
    }
    if (!sawMove)
        return FALSE;
    return (types[count - 1] & GduNodeClose) ? FALSE : TRUE;
}

int GduCloseSubpaths(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                     BYTE* outTypes, int* outCount)
{
    int n = 0;
    int start = -1; // output index of the current subpath's start
    for (int i = 0; i < count; ++i) {
        if (gduKind(types[i]) == 0) {
            if (i + 1 < count && gduKind(types[i + 1]) == 0)
                continue; // a run of moves collapses to its last
            if (i == count - 1)
                break; // a trailing move is dropped
            if (start >= 0 && !(outTypes[n - 1] & GduNodeClose)) {
                outPoints[n] = outPoints[start];
                outTypes[n++] = 0x48;
            }
            start = n;
            outPoints[n] = points[i];
            outTypes[n++] = static_cast<BYTE>(types[i] | GduNodeClose);
            continue;
        }
        outPoints[n] = points[i];
        outTypes[n++] = types[i];
    }
    if (start >= 0 && n > 0 && !(outTypes[n - 1] & GduNodeClose)) {
        outPoints[n] = outPoints[start];
        outTypes[n++] = 0x48;
    }
    *outCount = n;
    return 1;
}

int GduSubpathLength(const BYTE* types, int count, int* length)
{
    int n = count > 0 ? 1 : 0;
    while (n < count && gduKind(types[n]) != 0)
        ++n;
    *length = n;
    return n;
}
