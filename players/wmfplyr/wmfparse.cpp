// The Windows metafile player's state, objects, mapping and shapes.
#include "players/wmfplyr/wmfparse.h"

#include "players/wmfplyr/wmfshapes.h"
#include "players/wmfplyr/wmftext.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kPathStart = 300;
constexpr BYTE kMove = kWmfNodeMove, kLine = kWmfNodeLine, kClose = kWmfNodeClose;

// Reads the record's parameters; an out-of-range read marks it bad.
class Params {
public:
    Params(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint32_t u16(size_t offset)
    {
        if (!has(offset, 2)) {
            m_bad = true;
            return 0;
        }
        return uint32_t(m_data[offset]) | uint32_t(m_data[offset + 1]) << 8;
    }
    int s16(size_t offset) { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) { return u16(offset) | u16(offset + 2) << 16; }
    const BYTE* at(size_t offset) const { return m_data + offset; }
    size_t size() const { return m_size; }
    bool bad() const { return m_bad; }

private:
    const BYTE* m_data;
    size_t m_size;
    bool m_bad = false;
};

// A device bitmap of a record (its description at `at`: type, width, height, bytes a row,
// planes, bits a pixel; its rows at `rowsAt`, top row first) as a packed DIB, a monochrome one
// in the text colour for 0 bits and the background colour for 1 bits. Empty when it cannot be
// read.
std::vector<BYTE> deviceBitmapDib(const WmfParserState& st, Params& p, size_t at, size_t rowsAt)
{
    const int width = p.s16(at + 2), height = p.s16(at + 4), rowBytes = p.s16(at + 6);
    const int planes = p.has(at + 8, 2) ? p.at(at + 8)[0] : 0, bitsPerPixel = p.has(at + 8, 2) ? p.at(at + 8)[1] : 0;
    const COLORREF colours[2] = {st.state.textColour, st.state.bkColour};
    std::vector<BYTE> dib;
    if (!p.bad() && p.has(rowsAt, 0))
        platform::DibFromDeviceBitmap(width, height, rowBytes, planes, bitsPerPixel, p.at(rowsAt), p.size() - rowsAt,
                                      colours, &dib);
    return dib;
}

// The colour a pattern brush record paints with: the average of its pixels, a device bitmap's
// (its description at 6, 18 unused bytes after it, then its rows) or a DIB's (after the usage
// word); black when they cannot be read.
COLORREF patternColour(const WmfParserState& st, Params& p, WORD function)
{
    if (function == META_CREATEPATTERNBRUSH) {
        const std::vector<BYTE> dib = deviceBitmapDib(st, p, 6, 6 + 14 + 18);
        return dib.empty() ? RGB(0, 0, 0) : WmfDibAverage(dib.data(), dib.size());
    }
    const size_t dib = 10;
    return p.has(dib, 0) ? WmfDibAverage(p.at(dib), p.size() - dib) : RGB(0, 0, 0);
}

// A block painted by its raster operation: white, black or the brush; others paint nothing.
int patternBlock(WmfParserState& st, uint32_t rop, LONG x, LONG y, LONG w, LONG h)
{
    if (rop != WHITENESS && rop != BLACKNESS && rop != PATCOPY)
        return kWmfGoOn;
    WmfPathStart(st, 5);
    WmfPathAdd(st, POINT{x, y}, kMove | kClose);
    WmfPathAdd(st, POINT{x + w, y}, kLine);
    WmfPathAdd(st, POINT{x + w, y + h}, kLine);
    WmfPathAdd(st, POINT{x, y + h}, kLine);
    WmfPathAdd(st, POINT{x, y}, kLine | kClose);
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    return WmfPathFill(st, rop == PATCOPY ? nullptr : rop == WHITENESS ? &white : &black);
}

int shapeRecord(WmfParserState& st, Params& p, WORD function)
{
    WmfDrawingState& s = st.state;
    switch (function) {
    case META_POLYLINE:
    case META_POLYGON: {
        int count = p.s16(6);
        if (count < 0 || !p.has(8, size_t(count) * 4))
            return kWmfRefused;
        if (count == 0)
            return kWmfGoOn;
        WmfPathStart(st, size_t(count));
        bool closed = function == META_POLYGON;
        for (int i = 0; i < count; ++i) {
            BYTE type = i == 0 ? kMove : kLine;
            if (closed && (i == 0 || i == count - 1))
                type |= kClose;
            WmfPathAdd(st, POINT{p.s16(8 + size_t(i) * 4), p.s16(10 + size_t(i) * 4)}, type);
        }
        return WmfPathDraw(st, closed);
    }
    case META_POLYPOLYGON: {
        int polygons = p.s16(6);
        if (polygons < 0 || !p.has(8, size_t(polygons) * 2))
            return kWmfRefused;
        size_t total = 0;
        for (int i = 0; i < polygons; ++i)
            total += p.u16(8 + size_t(i) * 2);
        size_t at = 8 + size_t(polygons) * 2;
        if (!p.has(at, total * 4))
            return kWmfRefused;
        if (total == 0)
            return kWmfGoOn;
        WmfPathStart(st, total);
        for (int i = 0; i < polygons; ++i) {
            uint32_t count = p.u16(8 + size_t(i) * 2);
            for (uint32_t k = 0; k < count; ++k, at += 4) {
                BYTE type = k == 0 ? kMove : kLine;
                if (k == 0 || k + 1 == count)
                    type |= kClose;
                WmfPathAdd(st, POINT{p.s16(at), p.s16(at + 2)}, type);
            }
        }
        return WmfPathDraw(st, true);
    }
    case META_LINETO: {
        POINT to{p.s16(8), p.s16(6)};
        if (s.coordinateMode == 2)
            to = POINT{s.current.x + to.x, s.current.y + to.y};
        WmfPathStart(st, 2);
        WmfPathAdd(st, s.current, kMove);
        WmfPathAdd(st, to, kLine);
        s.current = to;
        return WmfPathDraw(st, false);
    }
    case META_RECTANGLE: return WmfDrawRectangle(st, p.s16(12), p.s16(10), p.s16(8), p.s16(6));
    case META_PATBLT: return patternBlock(st, p.u32(6), p.s16(16), p.s16(14), p.s16(12), p.s16(10));
    case META_ELLIPSE:
        return WmfDrawArc(st, RECT{p.s16(12), p.s16(10), p.s16(8), p.s16(6)}, 0, kWmfFullTurn, WmfArcKind::Ellipse);
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        RECT box{p.s16(20), p.s16(18), p.s16(16), p.s16(14)};
        if (box.left == box.right || box.top == box.bottom)
            return kWmfGoOn;
        WmfArcKind kind = function == META_ARC ? WmfArcKind::Arc : function == META_PIE ? WmfArcKind::Pie : WmfArcKind::Chord;
        return WmfDrawArc(st, box, WmfAngleOf(box, p.s16(8), p.s16(6)), WmfAngleOf(box, p.s16(12), p.s16(10)), kind);
    }
    case META_ROUNDRECT:
        return WmfDrawRoundRect(st, RECT{p.s16(16), p.s16(14), p.s16(12), p.s16(10)}, p.s16(8), p.s16(6));
    default:
        return kWmfGoOn;
    }
}

// META_TEXTOUT: count, string, y, x; META_EXTTEXTOUT: y, x, count, options, the rectangle when
// any option is set, string.
int textRecord(WmfParserState& st, Params& p, WORD function)
{
    WmfTextRecord text;
    RECT rect{};
    size_t at;
    if (function == META_TEXTOUT) {
        text.count = p.s16(6);
        at = 8;
        size_t padded = (size_t(std::max(text.count, 0)) + 1) & ~size_t(1);
        text.reference = POINT{p.s16(at + padded + 2), p.s16(at + padded)};
        text.backgroundBox = true;
    } else {
        text.reference = POINT{p.s16(8), p.s16(6)};
        text.count = p.s16(10);
        text.options = p.u16(12);
        at = 14;
        if (text.options) {
            rect = RECT{p.s16(14), p.s16(16), p.s16(18), p.s16(20)};
            text.rect = &rect;
            at = 22;
        }
    }
    if (p.bad() || text.count < 0 || !p.has(at, size_t(text.count)))
        return kWmfRefused;
    std::vector<WORD> characters(p.at(at), p.at(at) + text.count);
    text.characters = characters.data();
    return WmfDrawText(st, text);
}

// The four DIB records: where their destination, source and bitmap lie.
int dibRecord(WmfParserState& st, Params& p, WORD function)
{
    WmfDibPlacement d{};
    size_t dib = 0;
    switch (function) {
    case META_DIBBITBLT:
        d = {p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12), p.s16(10), p.s16(16), p.s16(14)};
        dib = 22;
        break;
    case META_SETDIBTODEV:
        d = {p.s16(22), p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12), p.s16(18), p.s16(16)};
        dib = 24;
        break;
    case META_DIBSTRETCHBLT:
        d = {p.s16(24), p.s16(22), p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12), p.s16(10)};
        dib = 26;
        break;
    default: // META_STRETCHDIB
        d = {p.s16(26), p.s16(24), p.s16(22), p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12)};
        dib = 28;
        break;
    }
    if (p.bad() || !p.has(dib, 0))
        return kWmfRefused;
    return WmfDrawDib(st, p.at(dib), p.size() - dib, d);
}

// META_BITBLT and META_STRETCHBLT. Without a bitmap (a record of the function's own size) they
// paint as META_PATBLT; with one, a device bitmap follows the placement (type, width, height,
// bytes a row, planes, bits a pixel, then the rows top row first), drawn as playback draws it:
// a monochrome one in the text colour for 0 bits and the background colour for 1 bits, a colour
// one in its pixels' colours (deviceBitmapDib). Planes or depths it cannot read are passed over.
int deviceBitmapRecord(WmfParserState& st, Params& p, WORD function)
{
    const bool stretch = function == META_STRETCHBLT;
    const size_t plainSize = (size_t(function >> 8) + 3) * 2;
    if (p.size() == plainSize) {
        const size_t at = stretch ? 20 : 16; // the destination's height, width, y, x
        return patternBlock(st, p.u32(6), p.s16(at + 6), p.s16(at + 4), p.s16(at + 2), p.s16(at));
    }
    const size_t bitmap = stretch ? 26 : 22;
    WmfDibPlacement d{};
    if (stretch)
        d = {p.s16(24), p.s16(22), p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12), p.s16(10)};
    else
        d = {p.s16(20), p.s16(18), p.s16(16), p.s16(14), p.s16(12), p.s16(10), p.s16(16), p.s16(14)};
    if (p.has(bitmap + 8, 2) && !platform::DibDeviceLayoutKnown(p.at(bitmap + 8)[0], p.at(bitmap + 8)[1]))
        return kWmfGoOn; // planes or a depth whose pixels this player cannot read
    const std::vector<BYTE> dib = deviceBitmapDib(st, p, bitmap, bitmap + 10);
    if (dib.empty())
        return kWmfRefused;
    // The source's y counts down from the top row; the placement's up from the bottom.
    d.srcY = p.s16(bitmap + 4) - d.srcY - d.srcHeight;
    return WmfDrawDib(st, dib.data(), dib.size(), d);
}

} // namespace

void WmfParserInit(WmfParserState* st, const WorldRect* d, int32_t flags)
{
    *st = WmfParserState();
    st->objects.reserve(30);
    st->pens.reserve(30);
    st->brushes.reserve(30);
    st->fonts.reserve(20);
    st->saved.reserve(4);
    st->pathCapacity = kPathStart;
    WmfDrawingState& s = st->state;
    s.font.lfHeight = 333;
    s.font.lfWidth = 333;
    s.font.lfWeight = 400;
    s.windowExt = SIZE{d->right - d->left, d->top - d->bottom};
    st->placement = POINT{d->left, d->bottom};
    s.viewportExt = SIZE{d->right - d->left, d->top - d->bottom};
    s.mirror = POINT{d->left, d->bottom + (d->top - d->bottom) / 2};
    MatSetIdentity(&s.matrix);
    s.keepAspect = flags;
}

void WmfParserFree(WmfParserState* st)
{
    *st = WmfParserState();
}

int WmfParserDispatch(const BYTE* record, size_t size, WmfParserState* st)
{
    Params p(record, size);
    WORD function = static_cast<WORD>(p.u16(4));
    if (p.bad())
        return kWmfRefused;
    WmfDrawingState& s = st->state;
    int result = kWmfGoOn;
    switch (function) {
    case META_SAVEDC: st->saved.push_back(s); break;
    case META_RESTOREDC: result = WmfRestore(*st, p.s16(6)); break;
    case META_SETBKMODE: s.bkMode = int32_t(p.u16(6)); break;
    case META_SETROP2: s.rop2 = int32_t(p.u16(6)); break;
    case META_SETRELABS: s.coordinateMode = int32_t(p.u16(6)); break;
    case META_SETPOLYFILLMODE: s.polyFillMode = int32_t(p.u16(6)); break;
    case META_SETSTRETCHBLTMODE: s.stretchMode = int32_t(p.u16(6)); break;
    case META_SETTEXTCHAREXTRA: s.charExtra = int32_t(p.u16(6)); break;
    case META_SETTEXTALIGN: s.textAlign = p.u16(6); break;
    case META_SETBKCOLOR: s.bkColour = p.u32(6); break;
    case META_SETTEXTCOLOR: s.textColour = p.u32(6); break;
    case META_SETTEXTJUSTIFICATION: {
        uint32_t count = p.u16(6), extra = p.u16(8);
        if (count) {
            s.justifyQuotient = int32_t(extra / count);
            s.justifyRemainder = int32_t(extra % count);
        }
        break;
    }
    case META_SETMAPMODE: {
        s.mapMode = int32_t(p.u16(6));
        s.transformValid = 0;
        if (s.mapMode == MM_TEXT) {
            // One logical unit a screen pixel.
            HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
            int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 72;
            int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 72;
            if (screen)
                DeleteDC(screen);
            s.windowOrg = POINT{0, 0};
            s.windowExt = SIZE{LONG((s.viewportExt.cx + 1.0) * dpiX * 3.937007874015748e-6),
                               LONG((s.viewportExt.cy + 1.0) * dpiY * 3.937007874015748e-6)};
        } else if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) {
            s.windowOrg = s.viewportOrg;
            s.windowExt = s.viewportExt;
        }
        break;
    }
    case META_SETWINDOWORG: s.windowOrg = POINT{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETWINDOWEXT: s.windowExt = SIZE{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETVIEWPORTORG: s.viewportOrg = POINT{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETVIEWPORTEXT: s.viewportExt = SIZE{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_OFFSETWINDOWORG:
        s.windowOrg = POINT{s.windowOrg.x + p.s16(8), s.windowOrg.y + p.s16(6)};
        s.transformValid = 0;
        break;
    case META_OFFSETVIEWPORTORG:
        s.viewportOrg = POINT{s.viewportOrg.x + p.s16(8), s.viewportOrg.y + p.s16(6)};
        s.transformValid = 0;
        break;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        SIZE& ext = function == META_SCALEWINDOWEXT ? s.windowExt : s.viewportExt;
        int xNum = p.s16(12), xDenom = p.s16(10), yNum = p.s16(8), yDenom = p.s16(6);
        // A zero denominator (a damaged record) leaves that extent as it is.
        if (xDenom)
            ext.cx = LONG(std::clamp(std::trunc(ext.cx * (double(xNum) / xDenom)), -2147483648.0, 2147483647.0));
        if (yDenom)
            ext.cy = LONG(std::clamp(std::trunc(ext.cy * (double(yNum) / yDenom)), -2147483648.0, 2147483647.0));
        s.transformValid = 0;
        break;
    }
    case META_MOVETO: s.current = POINT{p.s16(8), p.s16(6)}; break;
    case META_CREATEPENINDIRECT:
        st->pens.push_back(WmfPen{p.u16(6), p.s16(8), p.s16(10), p.u32(12)});
        WmfAddObject(*st, kWmfObjectPen, int32_t(st->pens.size() - 1));
        break;
    case META_CREATEBRUSHINDIRECT:
        st->brushes.push_back(WmfBrush{p.u16(6), p.u32(8), p.u16(12)});
        WmfAddObject(*st, kWmfObjectBrush, int32_t(st->brushes.size() - 1));
        break;
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
        st->brushes.push_back(WmfBrush{BS_SOLID, patternColour(*st, p, function), 0});
        WmfAddObject(*st, kWmfObjectBrush, int32_t(st->brushes.size() - 1));
        break;
    case META_CREATEFONTINDIRECT: {
        LOGFONT font{};
        font.lfHeight = p.s16(6);
        font.lfWidth = p.s16(8);
        font.lfEscapement = p.s16(10);
        font.lfOrientation = p.s16(12);
        font.lfWeight = p.s16(14);
        BYTE* bytes = &font.lfItalic;
        for (size_t i = 0; i < 8 && p.has(16 + i, 1); ++i)
            bytes[i] = p.at(16 + i)[0];
        // The face name: at most 31 bytes of what follows; the rest of a longer record is not
        // looked at.
        for (size_t i = 0; i + 1 < LF_FACESIZE && p.has(24 + i, 1) && p.at(24 + i)[0]; ++i)
            font.lfFaceName[i] = static_cast<char>(p.at(24 + i)[0]);
        st->fonts.push_back(font);
        WmfAddObject(*st, kWmfObjectFont, int32_t(st->fonts.size() - 1));
        break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION: WmfAddObject(*st, kWmfObjectPlaceholder, 0); break;
    case META_SELECTOBJECT: result = WmfSelectSlot(*st, p.u16(6)); break;
    case META_DELETEOBJECT: {
        uint32_t index = p.u16(6);
        if (index >= st->objects.size())
            return kWmfRefused;
        st->objects[index].kind = kWmfObjectFree;
        break;
    }
    case META_BITBLT:
    case META_STRETCHBLT: result = deviceBitmapRecord(*st, p, function); break;
    case META_TEXTOUT:
    case META_EXTTEXTOUT: result = textRecord(*st, p, function); break;
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_SETDIBTODEV:
    case META_STRETCHDIB: result = dibRecord(*st, p, function); break;
    default: result = shapeRecord(*st, p, function); break;
    }
    if (result == kWmfGoOn && p.bad())
        return kWmfRefused;
    return result;
}
