// Brush objects, their creation calls, and realising a brush for a surface.
#include "platform/gdi/brush.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/raster.h"

namespace platform {
namespace {

// Hatch patterns, 8x8, most significant bit leftmost.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // HS_HORIZONTAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

} // namespace

BrushObject::BrushObject(const LOGBRUSH& log, std::shared_ptr<Surface> pattern,
                         bool monoDevicePattern, std::vector<WORD> paletteIndices)
    : m_log(log), m_pattern(std::move(pattern)), m_monoDevicePattern(monoDevicePattern),
      m_paletteIndices(std::move(paletteIndices))
{
}

HGDIOBJ BrushObject::selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me)
{
    return SwapSlot(dc.state().brush, self, me);
}

int BrushObject::getObjectData(int size, void* buffer) const
{
    return CopyObjectData(&m_log, sizeof m_log, size, buffer);
}

COLORREF BrushObject::solidColour(const DeviceContext& dc) const
{
    return m_dcColour ? dc.state().dcBrushColour : m_log.lbColor;
}

bool BrushObject::solidPixel(DeviceContext& dc, uint32_t& pixel) const
{
    if (m_log.lbStyle != BS_SOLID || !dc.surface())
        return false;
    pixel = DcPixel(dc, solidColour(dc));
    return true;
}

RealizedBrush BrushObject::realize(DeviceContext& dc) const
{
    RealizedBrush out;
    if (!dc.surface() || m_log.lbStyle == BS_NULL)
        return out;
    const DcState& state = dc.state();
    out.origin = POINT{state.brushOrg.x + dc.origin().x, state.brushOrg.y + dc.origin().y};
    if (m_log.lbStyle == BS_SOLID) {
        out = DcRealizeSolid(dc, solidColour(dc));
        return out;
    }
    if (m_log.lbStyle == BS_HATCHED) {
        const uint8_t* rows = kHatches[m_log.lbHatch <= HS_DIAGCROSS ? m_log.lbHatch : 0];
        uint32_t fore = DcPixel(dc, m_log.lbColor);
        uint32_t back = DcPixel(dc, state.bkColour);
        bool transparent = state.bkMode == TRANSPARENT;
        out.width = out.height = 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool set = (rows[y] >> (7 - x)) & 1;
                out.pixels.push_back(set ? fore : back);
                if (transparent)
                    out.opaque.push_back(set ? 1 : 0);
            }
        if (!transparent)
            out.opaque.clear();
        return out;
    }
    if (!m_pattern)
        return out;
    out.width = m_pattern->width();
    out.height = m_pattern->height();
    PaletteObject& palette = DcPalette(dc);
    uint32_t text = DcPixel(dc, state.textColour);
    uint32_t back = DcPixel(dc, state.bkColour);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            uint32_t pixel = m_pattern->getPixel(x, y);
            if (m_monoDevicePattern)
                out.pixels.push_back(pixel ? back : text);
            else if (!m_paletteIndices.empty())
                out.pixels.push_back(DcPixel(dc, palette.colourOf(m_paletteIndices[pixel < m_paletteIndices.size() ? pixel : 0])));
            else
                out.pixels.push_back(DcPixel(dc, m_pattern->colourFromPixel(pixel)));
        }
    return out;
}

} // namespace platform

using namespace platform;

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return static_cast<HBRUSH>(GdiHandleAdd(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, colour, 0})));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGBRUSH log{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)};
    return static_cast<HBRUSH>(GdiHandleAdd(std::make_shared<BrushObject>(log)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObject* source = BitmapFromHandle(bitmap);
    if (!source)
        return nullptr;
    // The brush keeps its own copy: the program may delete the bitmap afterwards.
    const Surface& from = *source->surface();
    auto copy = std::make_shared<Surface>(from.width(), from.height(), from.bitCount(), 4);
    copy->colours() = from.colours();
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x)
            copy->setPixel(x, y, from.getPixel(x, y));
    bool mono = from.bitCount() == 1 && !source->isDibSection();
    LOGBRUSH log{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(bitmap)};
    return static_cast<HBRUSH>(GdiHandleAdd(std::make_shared<BrushObject>(log, copy, mono, std::vector<WORD>())));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage)
{
    const auto* info = static_cast<const BITMAPINFO*>(packedDib);
    DibInfo dib;
    if (!DibReadInfo(info, usage, nullptr, dib)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* bits = static_cast<const uint8_t*>(packedDib) + dib.headerBytes;
    std::unique_ptr<Surface> view = DibSurface(dib, bits);
    auto copy = std::make_shared<Surface>(dib.width, dib.height, dib.bitCount, 4);
    copy->colours() = dib.colours;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x)
            copy->setPixel(x, y, view->getPixel(x, y));
    LOGBRUSH log{BS_DIBPATTERNPT, usage, reinterpret_cast<ULONG_PTR>(packedDib)};
    return static_cast<HBRUSH>(GdiHandleAdd(std::make_shared<BrushObject>(log, copy, false, dib.paletteIndices)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8:
        return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(brush->lbHatch), brush->lbColor);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}
