// Drawing characters of Type 1 instances through the type manager: text output where the
// device, the brush and the transform allow it, otherwise glyph by glyph as the type manager's
// monochrome bitmaps blitted through the brush, or as filled outlines when a bitmap would be
// too large.

#include "fonts/fonts_internal.h"

#include "fonts/atm.h"
#include "foundation/scaleddc.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDirectTextLimit = 8000; // instance sizes from here on go glyph by glyph
constexpr int32_t kSizeBand = 8000;        // outlines of larger sizes are fetched scaled down
constexpr long kMaxBitmapBytes = 32768;
constexpr int kTechnologyPrinterAlias = 11; // counts as a raster printer
constexpr uint16_t kUnitFontFlags = 6;
constexpr uint16_t kMeasureOptions = 2;

FMFontInstance* instanceAt(int index)
{
    return FMInstanceOf(static_cast<FontHandle>(index + 1));
}

// Text output draws the run itself when the brush is a colour the device shows exactly, the
// text is an unturned uniform scale and the device is a raster display or printer.
bool drawsAsText(const FMFontInstance& slot, const LOGBRUSH& brush)
{
    HDC hdc = slot.sdc->hdc;
    double a = 0, c = 0, b = 0, d = 0;
    MatGetLinear(&slot.residual, &a, &c, &b, &d);
    int technology = GetDeviceCaps(hdc, TECHNOLOGY);
    if (technology == kTechnologyPrinterAlias)
        technology = DT_RASPRINTER;
    return brush.lbStyle == BS_SOLID && GetNearestColor(hdc, brush.lbColor) == brush.lbColor && a == d &&
           a >= 0 && b == 0 && c == 0 && (technology == DT_RASDISPLAY || technology == DT_RASPRINTER) &&
           slot.deviceSize < kDirectTextLimit;
}

// The matrix of a glyph at a size through the instance's residual matrix.
AffineMatrix glyphMatrix(const FMFontInstance& slot, double size)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, size, size, 0, 0);
    AffineMatrix residual = slot.residual;
    residual.tx = 0;
    residual.ty = 0;
    MatMultiply(&m, &residual);
    return m;
}

// The outline of a character filled on the instance's context with its origin at the device
// point. Sizes above the band are fetched at a fraction of the size and scaled back up, keeping
// the type manager's coordinates small. A character without outline draws nothing and succeeds.
bool fillAtmGlyph(FMFontInstance& slot, uint16_t code, const POINT& device)
{
    ScaledDC* sdc = slot.sdc;
    if (!FMAtmGlyphHasOutline(sdc, code))
        return true;
    const int band = slot.deviceSize / kSizeBand + 1;
    AffineMatrix outlineMatrix = glyphMatrix(slot, static_cast<double>(slot.deviceSize) / band);
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;
    if (!FMGetAtmGlyphPath(sdc->hdc, code, &points, &types, &count, &outlineMatrix)) {
        std::free(points);
        std::free(types);
        return false;
    }
    bool filled = true;
    if (count > 0) {
        // The outline is y up in device pixels; the device's y grows downwards.
        AffineMatrix toDevice;
        MatSetIdentity(&toDevice);
        MatScaleAbout(&toDevice, band, -band, 0, 0);
        filled = SdcSaveDC(sdc) != 0;
        if (filled) {
            SdcResetMapping(sdc);
            SelectObject(sdc->hdc, GetStockObject(NULL_PEN));
            filled = FMFillGlyphPath(sdc, device.x, device.y, points, types, count, &toDevice) != 0;
            SdcRestoreDC(sdc, -1);
        }
    }
    std::free(points);
    std::free(types);
    return filled;
}

} // namespace

int FMDrawAtmCharBitmap(int index, int x, int y, const uint16_t* codes, int count, const AtmFixedMatrix* matrix)
{
    FMFontInstance* slot = instanceAt(index);
    if (!slot || !slot->sdc || !slot->sdc->hdc || !codes || count <= 0 || !matrix)
        return 0;
    MemHandle block = 0;
    void* address = nullptr;
    if (!MemAllocLockedChecked(&block, &address, static_cast<DWORD>(count), "FMatmutl", 379))
        return 0;
    auto* text = static_cast<char*>(address);
    for (int i = 0; i < count; ++i)
        text[i] = static_cast<char>(codes[i] & 0xFF);

    ScaledDC* sdc = slot->sdc;
    HDC hdc = sdc->hdc;
    const DWORD rop = GetROP2(hdc) == R2_NOTCOPYPEN ? kFMRopPaintInverted : kFMRopPaintBrush;
    bool drawn = false;
    if (SdcSaveDC(sdc)) {
        SdcSetMapMode(sdc, MM_TEXT);
        SdcSetWindowOrg(sdc, 0, 0, nullptr);
        SdcSetViewportOrg(sdc, 0, 0, nullptr);
        // A monochrome source paints its 0 bits in the text colour and its 1 bits in the
        // background colour: black ink and white paper for the raster operation.
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkColor(hdc, RGB(255, 255, 255));
        HFONT previous = nullptr;
        ATMSelectObject16(hdc, slot->unitFont, kUnitFontFlags, &previous);
        AtmBox box = {};
        if (ATMBBoxBaseXYShowText16(hdc, 0, 0, kMeasureOptions, nullptr, text, count, 0, matrix, kAtmMeasureOnly,
                                    &box, 0)) {
            const int width = std::abs(box.left - box.right);
            const int height = std::abs(box.bottom - box.top);
            drawn = width == 0 || height == 0;
            HBITMAP bitmap = drawn ? nullptr : CreateBitmap(width, height, 1, 1, nullptr);
            ScaledDC* memory = bitmap ? SdcCreateCompatibleDC(sdc) : nullptr;
            if (memory) {
                SdcSetMapMode(memory, MM_TEXT);
                HFONT memoryPrevious = nullptr;
                ATMSelectObject16(memory->hdc, slot->unitFont, kUnitFontFlags, &memoryPrevious);
                {
                    DcSelect selected(memory->hdc, bitmap);
                    drawn = SdcPatBlt(memory, 0, 0, width, height, WHITENESS) &&
                            ATMBBoxBaseXYShowText16(memory->hdc, -box.left, -box.bottom, kMeasureOptions, nullptr,
                                                    text, count, 0, matrix, kAtmDraw, nullptr, 0) &&
                            SdcBitBlt(sdc, x + box.left, y + box.bottom, width, height, memory, 0, 0, rop);
                }
                // The type manager forgets the context before it goes.
                ATMSelectObject16(memory->hdc, memoryPrevious, kUnitFontFlags, nullptr);
                SdcDeleteDC(memory);
            }
            if (bitmap)
                DeleteObject(bitmap);
        }
        ATMSelectObject16(hdc, previous, kUnitFontFlags, nullptr);
        SdcRestoreDC(sdc, -1);
    }
    MemFree(block);
    return drawn ? 1 : 0;
}

int FMGetAtmGlyphBitmap(int index, BYTE character, const AffineMatrix& matrix, int32_t size, RECT* box,
                        MemHandle* block, void** bits, DWORD* bytes)
{
    constexpr int32_t kMaxBitmapSize = 500;
    FMFontInstance* slot = instanceAt(index);
    if (!slot || !ATMForceCreate16() || !ATMForceExactWidth16())
        return kFMAtmBitmapFailed;
    AffineMatrix sized = matrix;
    MatScaleAbout(&sized, size, size, 0, 0);
    AtmFixedMatrix atm;
    FMMatrixToAtm(&sized, &atm, 1);
    ScaledDC* memory = SdcCreateCompatibleDC(nullptr);
    if (!memory)
        return kFMAtmBitmapFailed;
    SdcSetMapMode(memory, MM_TEXT);
    HFONT previous = nullptr;
    ATMSelectObject16(memory->hdc, slot->unitFont, kUnitFontFlags, &previous);
    const char text = static_cast<char>(character);
    AtmBox measured = {};
    int result = ATMBBoxBaseXYShowText16(memory->hdc, 0, 0, kMeasureOptions, nullptr, &text, 1, 0, &atm,
                                         kAtmMeasureOnly, &measured, 0)
                     ? kFMAtmBitmapMade
                     : kFMAtmBitmapFailed;
    // The box as (x0, y0, x1, y1) in device pixels, y down: width x1 - x0, height y0 - y1.
    const int width = measured.right - measured.left;
    const int height = measured.top - measured.bottom;
    if (result == kFMAtmBitmapMade &&
        ((std::abs(width) + 7) / 8 * static_cast<long>(std::abs(height)) > kMaxBitmapBytes || size > kMaxBitmapSize))
        result = kFMAtmBitmapTooLarge;
    if (result == kFMAtmBitmapMade && (width <= 0 || height <= 0))
        result = kFMAtmBitmapFailed;
    HBITMAP bitmap = result == kFMAtmBitmapMade ? CreateBitmap(width, height, 1, 1, nullptr) : nullptr;
    if (result == kFMAtmBitmapMade && !bitmap)
        result = kFMAtmBitmapFailed;
    if (bitmap) {
        const DWORD count = static_cast<DWORD>((width + 15) / 16 * 2 * height);
        {
            DcSelect selected(memory->hdc, bitmap);
            SetTextColor(memory->hdc, RGB(0, 0, 0));
            SetBkColor(memory->hdc, RGB(255, 255, 255));
            if (!SdcPatBlt(memory, 0, 0, width, height, WHITENESS) ||
                !ATMBBoxBaseXYShowText16(memory->hdc, -measured.left, -measured.bottom, kMeasureOptions, nullptr,
                                         &text, 1, 0, &atm, kAtmDraw, nullptr, 0) ||
                !SdcPatBlt(memory, 0, 0, width, height, DSTINVERT))
                result = kFMAtmBitmapFailed;
        }
        if (result == kFMAtmBitmapMade) {
            *block = MemAlloc(1, 0, count);
            *bits = MemLock(*block, 0);
            if (!*bits || GetBitmapBits(bitmap, static_cast<LONG>(count), *bits) != static_cast<LONG>(count)) {
                MemFreeHandle(block);
                *bits = nullptr;
                result = kFMAtmBitmapFailed;
            } else {
                *bytes = count;
                *box = {measured.left, -measured.bottom, measured.right, -measured.top};
            }
        }
        DeleteObject(bitmap);
    }
    // The type manager forgets the context before it goes.
    ATMSelectObject16(memory->hdc, previous, kUnitFontFlags, nullptr);
    SdcDeleteDC(memory);
    return result;
}

int FMDrawAtmChars(int index, const uint16_t* codes, int count, const POINT* positions)
{
    FMFontInstance* slot = instanceAt(index);
    if (!slot || !slot->sdc || !slot->sdc->hdc || !codes || !positions || count < 0)
        return 0;
    ScaledDC* sdc = slot->sdc;
    HDC hdc = sdc->hdc;
    LOGBRUSH brush;
    if (!FMReadBrush(hdc, &brush))
        return 0;
    if (drawsAsText(*slot, brush))
        return FMDrawTextRuns(*slot, count, codes, positions, brush.lbColor, 0, 0xFFFF) ? 1 : 0;

    // The glyph matrix flips the type manager's y-up glyphs into the device's y-down space.
    AtmFixedMatrix matrix;
    const AffineMatrix sized = glyphMatrix(*slot, slot->deviceSize);
    FMMatrixToAtm(&sized, &matrix, 1);
    HFONT previous = nullptr;
    ATMSelectObject16(hdc, slot->unitFont, kUnitFontFlags, &previous);
    const POINT shift = FMBaselineShift(*slot);
    bool drawn = true;
    for (int i = 0; i < count && drawn; ++i) {
        POINT world = positions[i];
        MatTransformPoints(&world, &slot->matrix, 1);
        world.x += shift.x;
        world.y += shift.y;
        POINT device = world;
        SdcLPtoDP(sdc, &world, &device, 1);
        const char character = static_cast<char>(codes[i] & 0xFF);
        AtmBox box = {};
        if (!ATMBBoxBaseXYShowText16(hdc, 0, 0, kMeasureOptions, nullptr, &character, 1, 0, &matrix,
                                     kAtmMeasureOnly, &box, 0)) {
            drawn = false;
            break;
        }
        // The bitmap is made in device pixels, so its size is measured there.
        const long bytes = (std::abs(box.right - box.left) + 7) / 8 * static_cast<long>(std::abs(box.top - box.bottom));
        if (bytes <= kMaxBitmapBytes)
            drawn = FMDrawAtmCharBitmap(index, device.x, device.y, &codes[i], 1, &matrix) != 0;
        else
            drawn = fillAtmGlyph(*slot, codes[i], device);
    }
    ATMSelectObject16(hdc, previous, kUnitFontFlags, nullptr);
    return drawn ? 1 : 0;
}
