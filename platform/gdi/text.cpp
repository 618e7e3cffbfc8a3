// TextOut and ExtTextOut (and their wide forms): runs of characters laid out along the baseline with the DC's font,
// alignment, character extra and justification, drawn as monochrome glyphs in the text colour
// or added to an open path as outlines.

#include "platform/gdi/text_internal.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/system/codepage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A run's device points are kept within this many pixels of the origin, however long the run
// or large the font, so that their 1/16-pixel forms and the glyph offsets added to them stay
// inside 32 bits.
constexpr double kRunLimit = double(1 << 26);

double inRun(double device)
{
    return std::clamp(device, -kRunLimit, kRunLimit);
}

// Where a run lies on the device: its baseline origin and the unit vectors along the baseline
// and down from it (device y grows downwards).
struct RunFrame {
    double originX;
    double originY;
    double alongX;
    double alongY;
    double downX;
    double downY;

    POINT at(double along, double down) const
    {
        return POINT{RoundToLong(inRun(originX + along * alongX + down * downX)),
                     RoundToLong(inRun(originY + along * alongY + down * downY))};
    }
    // The same point in 1/16 pixel, for the polygon filler.
    POINT fixedAt(double along, double down) const
    {
        return POINT{RoundToLong(inRun(originX + along * alongX + down * downX) * 16),
                     RoundToLong(inRun(originY + along * alongY + down * downY) * 16)};
    }
};

// Clips drawing to a device rectangle for the life of the guard by narrowing the DC's clip
// region, so that glyphs, lines and backgrounds are all cut the same way.
class ClipToRect {
public:
    ClipToRect(DeviceContext& dc, const RECT* device) : m_dc(dc), m_active(device != nullptr)
    {
        if (!m_active)
            return;
        m_saved = dc.state().clip;
        auto clip = std::make_shared<RegionData>(*device);
        if (m_saved)
            clip->intersect(*m_saved);
        dc.state().clip = clip;
        dc.clipChanged();
    }
    ~ClipToRect()
    {
        if (!m_active)
            return;
        m_dc.state().clip = m_saved;
        m_dc.clipChanged();
    }
    ClipToRect(const ClipToRect&) = delete;
    ClipToRect& operator=(const ClipToRect&) = delete;

private:
    DeviceContext& m_dc;
    bool m_active;
    std::shared_ptr<const RegionData> m_saved;
};

// Fills the band between `from` and `to` along the baseline and `top`..`bottom` below it.
void fillBand(DeviceContext& dc, const RunFrame& frame, double from, double to, double top,
              double bottom, COLORREF colour)
{
    if (to <= from || bottom <= top)
        return;
    if (frame.alongY == 0.0 && frame.alongX > 0) {
        POINT a = frame.at(from, top);
        POINT b = frame.at(to, bottom);
        DcFillSolidRect(dc, RECT{a.x, a.y, b.x, b.y}, colour);
        return;
    }
    POINT corners[4] = {frame.fixedAt(from, top), frame.fixedAt(to, top), frame.fixedAt(to, bottom),
                        frame.fixedAt(from, bottom)};
    INT count = 4;
    DcFillPolygons(dc, corners, &count, 1, WINDING, DcRealizeSolid(dc, colour), R2_COPYPEN);
}

// Adds the band as a closed figure to a path.
void pathBand(Path& path, const RunFrame& frame, double from, double to, double top, double bottom)
{
    if (to <= from || bottom <= top)
        return;
    path.moveTo(frame.at(from, top));
    path.lineTo(frame.at(to, top));
    path.lineTo(frame.at(to, bottom));
    path.lineTo(frame.at(from, bottom));
    path.closeFigure();
}

// Receives a glyph outline (26.6, y up, relative to the pen) and adds it to a path in device
// units; quadratic curves become the equal cubic ones.
class PathOutlineSink : public FontOutlineSink {
public:
    PathOutlineSink(Path& path, double penX, double penY) : m_path(path), m_penX(penX), m_penY(penY) {}

    void moveTo(long x, long y) override
    {
        m_lastX = x;
        m_lastY = y;
        m_path.moveTo(device(x, y));
    }
    void lineTo(long x, long y) override
    {
        m_lastX = x;
        m_lastY = y;
        m_path.lineTo(device(x, y));
    }
    void conicTo(long cx, long cy, long x, long y) override
    {
        double c1x = m_lastX + 2.0 * (cx - m_lastX) / 3.0;
        double c1y = m_lastY + 2.0 * (cy - m_lastY) / 3.0;
        double c2x = x + 2.0 * (cx - x) / 3.0;
        double c2y = y + 2.0 * (cy - y) / 3.0;
        m_path.bezierTo(device(c1x, c1y), device(c2x, c2y), device(x, y));
        m_lastX = x;
        m_lastY = y;
    }
    void closeContour() override { m_path.closeFigure(); }

private:
    POINT device(double x, double y) const
    {
        return POINT{RoundToLong(inRun(m_penX + x / 64.0)), RoundToLong(inRun(m_penY - y / 64.0))};
    }

    Path& m_path;
    double m_penX;
    double m_penY;
    long m_lastX = 0;
    long m_lastY = 0;
};

// The characters of a run: bytes of code page 1252, or UTF-16 code units (each unit one
// character; a unit the code page holds is drawn as its byte, any other by its code point).
class RunChars {
public:
    RunChars(const BYTE* bytes, int count) : m_bytes(bytes), m_count(count) {}
    RunChars(const char* bytes, int count) : m_bytes(reinterpret_cast<const BYTE*>(bytes)), m_count(count) {}
    RunChars(const WCHAR* wide, int count) : m_wide(wide), m_count(count) {}

    int count() const { return m_count; }
    WCHAR unit(int i) const { return m_bytes ? static_cast<WCHAR>(AnsiCharToUnicode(m_bytes[i])) : m_wide[i]; }
    bool isBreak(int i, BYTE breakChar) const
    {
        return m_bytes ? m_bytes[i] == breakChar : m_wide[i] == AnsiCharToUnicode(breakChar);
    }
    int advance(FontSize& font, int i) const
    {
        BYTE byte = 0;
        return asByte(i, &byte) ? font.advance(byte) : font.glyphAdvance(font.face().glyphOfChar(m_wide[i]));
    }
    const FontGlyphBitmap& glyph(FontSize& font, int i) const
    {
        BYTE byte = 0;
        return asByte(i, &byte) ? font.glyph(byte) : font.indexGlyph(font.face().glyphOfChar(m_wide[i]));
    }
    UINT glyphIndex(const FontSize& font, int i) const
    {
        BYTE byte = 0;
        return asByte(i, &byte) ? font.face().glyphOfByte(byte) : font.face().glyphOfChar(m_wide[i]);
    }

private:
    bool asByte(int i, BYTE* byte) const
    {
        if (m_bytes) {
            *byte = m_bytes[i];
            return true;
        }
        return UnicodeToAnsiChar(m_wide[i], byte);
    }

    const BYTE* m_bytes = nullptr;
    const WCHAR* m_wide = nullptr;
    int m_count;
};

// Device offsets of each character from the start of the run along the baseline; count + 1
// values.
std::vector<double> runOffsets(DeviceContext& dc, FontSize& font, const RunChars& text, const INT* dx)
{
    const int count = text.count();
    std::vector<double> offsets(count + 1, 0.0);
    double scale = std::fabs(DcScaleX(dc));
    const DcState& state = dc.state();
    long logical = 0;
    int breakIndex = 0;
    double device = 0;
    for (int i = 0; i < count; ++i) {
        if (dx) {
            logical += dx[i];
            offsets[i + 1] = std::lround(logical * scale);
            continue;
        }
        long extra = state.charExtra;
        if (state.breakCount > 0 && text.isBreak(i, font.metrics().tmBreakChar)) {
            extra += state.breakExtra / state.breakCount +
                     (breakIndex < state.breakExtra % state.breakCount ? 1 : 0);
            ++breakIndex;
        }
        // Extras are logical; they are rounded where they accumulate so that none is lost.
        device += text.advance(font, i);
        logical += extra;
        offsets[i + 1] = device + std::lround(logical * scale);
    }
    return offsets;
}

void drawGlyphs(DeviceContext& dc, FontSize& font, const RunFrame& frame, const RunChars& text,
                const std::vector<double>& offsets)
{
    COLORREF colour = dc.state().textColour;
    for (int i = 0; i < text.count(); ++i) {
        const FontGlyphBitmap& glyph = text.glyph(font, i);
        if (glyph.width == 0 || glyph.height == 0)
            continue;
        POINT pen = frame.at(offsets[i], 0);
        DcFillMask(dc, pen.x + glyph.left, pen.y - glyph.top, glyph.width, glyph.height,
                   glyph.bits.data(), glyph.pitch, colour, R2_COPYPEN);
    }
}

void addGlyphOutlines(Path& path, FontSize& font, const RunFrame& frame, const RunChars& text,
                      const std::vector<double>& offsets)
{
    double angle = font.angle();
    long c = std::lround(std::cos(angle) * 65536);
    long s = std::lround(std::sin(angle) * 65536);
    const long matrix[4] = {c, -s, s, c};
    for (int i = 0; i < text.count(); ++i) {
        double penX = frame.originX + offsets[i] * frame.alongX;
        double penY = frame.originY + offsets[i] * frame.alongY;
        PathOutlineSink sink(path, penX, penY);
        font.outline(text.glyphIndex(font, i), matrix, sink);
    }
}

// A metafile DC records the run with the alignment it is drawn with and the logical advances
// laid out in `offsets` (device units of the DC).
// FIXME: a mnemonic underline (DrawText's prefix) is not recorded.
void recordRun(DeviceContext& dc, MetaRecorder& recorder, int x, int y, UINT options, const RECT* rect,
               const RunChars& text, const INT* dx, UINT align, const std::vector<double>& offsets)
{
    const int count = text.count();
    std::vector<WCHAR> units(static_cast<size_t>(count));
    std::vector<INT> spacing(static_cast<size_t>(count));
    double scale = std::fabs(DcScaleX(dc));
    long previous = 0;
    for (int i = 0; i < count; ++i) {
        units[size_t(i)] = text.unit(i);
        long next = std::lround(offsets[size_t(i) + 1] / scale);
        spacing[size_t(i)] = static_cast<INT>(next - previous);
        previous = next;
    }
    UINT current = dc.state().textAlign;
    if (align != current)
        recorder.value(MetaValue::TextAlign, align);
    recorder.text(x, y, options, rect, units.data(), count, dx, spacing.data());
    if (align != current)
        recorder.value(MetaValue::TextAlign, current);
}

BOOL drawRun(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const RunChars& text,
             const INT* dx, UINT align, int underlined)
{
    FontSize* font = DcFontSize(dc);
    if (!font) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DcState& state = dc.state();
    const int count = text.count();
    std::vector<double> offsets = runOffsets(dc, *font, text, dx);
    double total = offsets[count];
    const TEXTMETRIC& tm = font->metrics();

    POINT reference = (align & TA_UPDATECP) ? state.currentPos : POINT{x, y};
    POINT device = DcLPtoDP(dc, reference);
    double angle = font->angle();
    RunFrame frame{double(device.x), double(device.y), std::cos(angle), -std::sin(angle),
                   std::sin(angle), std::cos(angle)};
    double shift = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        shift = -std::floor(total / 2);
    else if ((align & TA_CENTER) == TA_RIGHT)
        shift = -total;
    double drop = 0;
    if ((align & TA_BASELINE) == TA_TOP)
        drop = tm.tmAscent;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        drop = -tm.tmDescent;
    frame.originX += shift * frame.alongX + drop * frame.downX;
    frame.originY += shift * frame.alongY + drop * frame.downY;

    RECT clipRect{};
    if (rect)
        clipRect = DcRectToDevice(dc, *rect);
    bool clipped = rect && (options & ETO_CLIPPED);
    bool underline = DcFontObject(dc)->logFont().lfUnderline != 0;
    bool strikeOut = DcFontObject(dc)->logFont().lfStrikeOut != 0;
    double underTop = font->underlinePosition();
    double underBottom = underTop + font->underlineThickness();
    double strikeTop = -font->strikeoutPosition();
    double strikeBottom = strikeTop + font->strikeoutThickness();

    if (MetaRecorder* recorder = dc.drawingRecorder()) {
        recordRun(dc, *recorder, x, y, options, rect, text, dx, align, offsets);
    } else if (Path* path = DcOpenPath(dc)) {
        addGlyphOutlines(*path, *font, frame, text, offsets);
        if (underline)
            pathBand(*path, frame, 0, total, underTop, underBottom);
        if (strikeOut)
            pathBand(*path, frame, 0, total, strikeTop, strikeBottom);
    } else {
        if (rect && (options & ETO_OPAQUE))
            DcFillSolidRect(dc, clipRect, state.bkColour);
        ClipToRect guard(dc, clipped ? &clipRect : nullptr);
        if (state.bkMode == OPAQUE && !(options & ETO_OPAQUE))
            fillBand(dc, frame, 0, total, -tm.tmAscent, tm.tmDescent, state.bkColour);
        drawGlyphs(dc, *font, frame, text, offsets);
        if (underline)
            fillBand(dc, frame, 0, total, underTop, underBottom, state.textColour);
        if (strikeOut)
            fillBand(dc, frame, 0, total, strikeTop, strikeBottom, state.textColour);
        if (underlined >= 0 && underlined < count)
            fillBand(dc, frame, offsets[underlined], offsets[underlined + 1], underTop,
                     underBottom, state.textColour);
    }

    if (align & TA_UPDATECP) {
        double width = DcDeviceToLogicalX(dc, total);
        if ((align & TA_CENTER) == TA_LEFT)
            state.currentPos.x = RoundToLong(state.currentPos.x + width);
        else if ((align & TA_CENTER) == TA_RIGHT)
            state.currentPos.x = RoundToLong(state.currentPos.x - width);
    }
    return TRUE;
}

} // namespace

BOOL TextDrawRun(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const BYTE* text,
                 int count, const INT* dx, UINT align, int underlined)
{
    return drawRun(dc, x, y, options, rect, RunChars(text, count), dx, align, underlined);
}

} // namespace platform

using namespace platform;

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return GDI_ERROR;
    UINT previous = dc->state().textAlign;
    if (dc->recorder())
        dc->recorder()->value(MetaValue::TextAlign, align & TA_MASK);
    dc->state().textAlign = align & TA_MASK;
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->state().textAlign : GDI_ERROR;
}

int SetTextCharacterExtra(HDC hdc, int extra)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return static_cast<int>(0x80000000);
    int previous = dc->state().charExtra;
    if (dc->recorder())
        dc->recorder()->value(MetaValue::CharExtra, static_cast<DWORD>(extra));
    dc->state().charExtra = extra;
    return previous;
}

int GetTextCharacterExtra(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->state().charExtra : static_cast<int>(0x80000000);
}

BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (dc->recorder())
        dc->recorder()->justification(breakExtra, breakCount);
    dc->state().breakExtra = breakCount > 0 ? breakExtra : 0;
    dc->state().breakCount = std::max(breakCount, 0);
    return TRUE;
}

namespace {

// ExtTextOut and TextOut for bytes and for UTF-16 code units alike.
template <typename Char>
BOOL extTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const Char* text, UINT count, const INT* dx)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if ((count > 0 && !text) || count > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return drawRun(*dc, x, y, options, rect, RunChars(text, static_cast<int>(count)), dx, dc->state().textAlign,
                   -1);
}

template <typename Char>
BOOL textOut(HDC hdc, int x, int y, const Char* text, int count)
{
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return extTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

} // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx)
{
    return extTextOut(hdc, x, y, options, rect, text, count, dx);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count)
{
    return textOut(hdc, x, y, text, count);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    return extTextOut(hdc, x, y, options, rect, text, count, dx);
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    return textOut(hdc, x, y, text, count);
}
