// The enhanced metafile player's records.
#include "players/emfplyr/emfparse.h"

#include "platform/gdi/metafile.h"
#include "platform/system/codepage.h"
#include "players/wmfplyr/wmfshapes.h"
#include "players/wmfplyr/wmftext.h"

#include <algorithm>
#include <cstdlib>

namespace {

class Params {
public:
    Params(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint32_t u32(size_t offset)
    {
        if (!has(offset, 4)) {
            m_bad = true;
            return 0;
        }
        return uint32_t(m_data[offset]) | uint32_t(m_data[offset + 1]) << 8 | uint32_t(m_data[offset + 2]) << 16 |
               uint32_t(m_data[offset + 3]) << 24;
    }
    int32_t s32(size_t offset) { return static_cast<int32_t>(u32(offset)); }
    int s16(size_t offset)
    {
        if (!has(offset, 2)) {
            m_bad = true;
            return 0;
        }
        return static_cast<int16_t>(m_data[offset] | m_data[offset + 1] << 8);
    }
    BYTE u8(size_t offset)
    {
        if (!has(offset, 1)) {
            m_bad = true;
            return 0;
        }
        return m_data[offset];
    }
    const BYTE* at(size_t offset) const { return m_data + offset; }
    bool bad() const { return m_bad; }

private:
    const BYTE* m_data;
    size_t m_size;
    bool m_bad = false;
};

// A point of a record: 32-bit values, or signed 16-bit ones for the 16-bit records.
POINT pointAt(Params& p, size_t at, bool small)
{
    return small ? POINT{p.s16(at), p.s16(at + 2)} : POINT{p.s32(at), p.s32(at + 4)};
}

int polyRecord(EmfParserState& st, Params& p, bool closed, bool small)
{
    uint32_t count = p.u32(24);
    size_t step = small ? 4 : 8;
    if (!p.has(28, size_t(count) * step))
        return kWmfRefused;
    if (count == 0)
        return kWmfGoOn;
    WmfPathStart(st, count);
    for (uint32_t i = 0; i < count; ++i) {
        BYTE type = i == 0 ? kWmfNodeMove : kWmfNodeLine;
        if (closed && (i == 0 || i + 1 == count))
            type |= kWmfNodeClose;
        WmfPathAdd(st, pointAt(p, 28 + i * step, small), type);
    }
    return WmfPathDraw(st, closed);
}

int polyPolygonRecord(EmfParserState& st, Params& p, bool small)
{
    uint32_t polygons = p.u32(24);
    uint32_t total = p.u32(28);
    size_t step = small ? 4 : 8;
    size_t at = 32 + size_t(polygons) * 4;
    if (!p.has(32, size_t(polygons) * 4) || !p.has(at, size_t(total) * step))
        return kWmfRefused;
    uint64_t counted = 0;
    for (uint32_t i = 0; i < polygons; ++i)
        counted += p.u32(32 + size_t(i) * 4);
    if (counted != total)
        return kWmfRefused;
    if (total == 0)
        return kWmfGoOn;
    WmfPathStart(st, total);
    for (uint32_t i = 0; i < polygons; ++i) {
        uint32_t count = p.u32(32 + size_t(i) * 4);
        for (uint32_t k = 0; k < count; ++k, at += step) {
            BYTE type = k == 0 ? kWmfNodeMove : kWmfNodeLine;
            if (k == 0 || k + 1 == count)
                type |= kWmfNodeClose;
            WmfPathAdd(st, pointAt(p, at, small), type);
        }
    }
    return WmfPathDraw(st, true);
}

void addPen(EmfParserState& st, const WmfPen& pen)
{
    st.pens.push_back(pen);
    WmfAddObject(st, kWmfObjectPen, int32_t(st.pens.size() - 1));
}

void addBrush(EmfParserState& st, const WmfBrush& brush)
{
    st.brushes.push_back(brush);
    WmfAddObject(st, kWmfObjectBrush, int32_t(st.brushes.size() - 1));
}

void addFont(EmfParserState& st, const LOGFONT& font)
{
    st.fonts.push_back(font);
    WmfAddObject(st, kWmfObjectFont, int32_t(st.fonts.size() - 1));
}

// A stock object is entered as a created one and selected; a stock object without a pen, brush
// or font of its own enters nothing. Either way later indexes shift by one.
int selectStock(EmfParserState& st, uint32_t k)
{
    HGDIOBJ stock = GetStockObject(static_cast<int>(k));
    bool brush = k == WHITE_BRUSH || k == LTGRAY_BRUSH || k == DKGRAY_BRUSH || k == BLACK_BRUSH || k == NULL_BRUSH;
    bool pen = k == WHITE_PEN || k == BLACK_PEN || k == NULL_PEN;
    bool font = k >= OEM_FIXED_FONT && k <= DEFAULT_GUI_FONT && k != DEFAULT_PALETTE;
    if (brush) {
        LOGBRUSH lb{};
        GetObject(stock, sizeof lb, &lb);
        addBrush(st, WmfBrush{lb.lbStyle, lb.lbColor, uint32_t(lb.lbHatch)});
    } else if (pen) {
        LOGPEN lp{};
        GetObject(stock, sizeof lp, &lp);
        addPen(st, WmfPen{lp.lopnStyle, lp.lopnWidth.x, lp.lopnWidth.y, lp.lopnColor});
    } else if (font) {
        LOGFONT lf{};
        GetObject(stock, sizeof lf, &lf);
        addFont(st, lf);
    }
    int result = kWmfGoOn;
    if (brush || pen || font) {
        // The entry just made: the slot the last object took.
        int32_t kind = brush ? kWmfObjectBrush : pen ? kWmfObjectPen : kWmfObjectFont;
        int32_t index = int32_t((brush ? st.brushes.size() : pen ? st.pens.size() : st.fonts.size()) - 1);
        for (size_t slot = 0; slot < st.objects.size(); ++slot)
            if (st.objects[slot].kind == kind && st.objects[slot].index == index)
                result = WmfSelectSlot(st, slot);
    }
    if (result == kWmfGoOn)
        ++st.stockCount;
    return result;
}

LOGFONT readFont(Params& p)
{
    LOGFONT font{};
    LONG* values[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
    for (size_t i = 0; i < 5; ++i)
        *values[i] = p.s32(12 + i * 4);
    BYTE* bytes = &font.lfItalic;
    for (size_t i = 0; i < 8; ++i)
        bytes[i] = p.u8(32 + i);
    for (size_t i = 0; i + 1 < LF_FACESIZE; ++i) {
        WCHAR c = static_cast<WCHAR>(p.s16(40 + i * 2) & 0xFFFF);
        if (!c)
            break;
        unsigned char byte = '?';
        platform::UnicodeToAnsiChar(c, &byte);
        font.lfFaceName[i] = static_cast<char>(byte);
    }
    return font;
}

void scaleExtent(SIZE& ext, int32_t xNum, int32_t xDenom, int32_t yNum, int32_t yDenom)
{
    // A zero denominator (a damaged record) leaves that extent as it is.
    if (xDenom)
        ext.cx = LONG(std::clamp<int64_t>(int64_t(xNum) * ext.cx / xDenom, INT32_MIN, INT32_MAX));
    if (yDenom)
        ext.cy = LONG(std::clamp<int64_t>(int64_t(yNum) * ext.cy / yDenom, INT32_MIN, INT32_MAX));
}

int headerRecord(EmfParserState& st, const BYTE* record, size_t size, Params& p)
{
    if (!st.header.empty())
        return kWmfRefused;
    st.header.assign(record, record + size);
    // The header's bounds (reference device units) onto the destination; bounds of no width or
    // height leave the mapping unscaled.
    double boundsWidth = std::abs(double(p.s32(16)) - p.s32(8));
    double boundsHeight = std::abs(double(p.s32(20)) - p.s32(12));
    const WorldRect& d = st.destination;
    if (boundsWidth > 0 && boundsHeight > 0) {
        st.headerScaleX = std::abs(double(d.right) - d.left) / boundsWidth;
        st.headerScaleY = std::abs(double(d.top) - d.bottom) / boundsHeight;
        st.state.transformValid = 0;
    }
    return kWmfGoOn;
}

// EMR_EXTTEXTOUTA and EMR_EXTTEXTOUTW: the reference point, the count, the string's offset, the
// options and their rectangle; 8-bit characters are widened unsigned.
int textRecord(EmfParserState& st, Params& p, bool wide)
{
    WmfTextRecord text;
    text.reference = POINT{p.s32(36), p.s32(40)};
    uint32_t count = p.u32(44), offset = p.u32(48);
    text.options = p.u32(52);
    RECT rect{p.s32(56), p.s32(60), p.s32(64), p.s32(68)};
    size_t unit = wide ? 2 : 1;
    if (p.bad() || count > 0x7FFFFFFF / unit || !p.has(offset, size_t(count) * unit))
        return kWmfRefused;
    if (text.options)
        text.rect = &rect;
    text.backgroundBox = true;
    std::vector<WORD> characters(count);
    for (uint32_t i = 0; i < count; ++i)
        characters[i] = wide ? WORD(p.at(offset + 2 * size_t(i))[0] | p.at(offset + 2 * size_t(i))[1] << 8)
                             : WORD(p.at(offset + i)[0]);
    text.characters = characters.data();
    text.count = int(count);
    return WmfDrawText(st, text);
}

// EMR_STRETCHDIBITS: the DIB is its header and colour table (offset and size at 48 and 52)
// followed by its bits (offset and size at 56 and 60), each inside the record.
int stretchDibRecord(EmfParserState& st, Params& p)
{
    WmfDibPlacement d{p.s32(24), p.s32(28), p.s32(72), p.s32(76), p.s32(32), p.s32(36), p.s32(40), p.s32(44)};
    uint32_t headerAt = p.u32(48), headerSize = p.u32(52), bitsAt = p.u32(56), bitsSize = p.u32(60);
    if (p.bad() || !p.has(headerAt, headerSize) || !p.has(bitsAt, bitsSize))
        return kWmfRefused;
    std::vector<BYTE> dib(p.at(headerAt), p.at(headerAt) + headerSize);
    dib.insert(dib.end(), p.at(bitsAt), p.at(bitsAt) + bitsSize);
    return WmfDrawDib(st, dib.data(), dib.size(), d);
}

} // namespace

void EmfParserInit(EmfParserState* st, const WorldRect* destination, int32_t flags)
{
    *st = EmfParserState();
    WmfParserInit(st, destination, flags);
    st->enhanced = true;
    st->destination = *destination;
}

void EmfParserFree(EmfParserState* st)
{
    *st = EmfParserState();
}

int EmfParserDispatch(const BYTE* record, size_t size, EmfParserState* st)
{
    Params p(record, size);
    uint32_t type = p.u32(0);
    if (p.bad())
        return kWmfRefused;
    WmfDrawingState& s = st->state;
    int result = kWmfGoOn;
    switch (type) {
    case EMR_HEADER: result = headerRecord(*st, record, size, p); break;
    case EMR_SAVEDC: st->saved.push_back(s); break;
    case EMR_RESTOREDC: result = WmfRestore(*st, p.s32(8)); break;
    case EMR_SETWINDOWEXTEX: s.windowExt = SIZE{p.s32(8), p.s32(12)}; s.transformValid = 0; break;
    case EMR_SETWINDOWORGEX: s.windowOrg = POINT{p.s32(8), p.s32(12)}; s.transformValid = 0; break;
    case EMR_SETVIEWPORTEXTEX: s.viewportExt = SIZE{p.s32(8), p.s32(12)}; s.transformValid = 0; break;
    case EMR_SETVIEWPORTORGEX: s.viewportOrg = POINT{p.s32(8), p.s32(12)}; s.transformValid = 0; break;
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX:
        scaleExtent(type == EMR_SCALEWINDOWEXTEX ? s.windowExt : s.viewportExt, p.s32(8), p.s32(12), p.s32(16),
                    p.s32(20));
        s.transformValid = 0;
        break;
    case EMR_SETMAPMODE:
        s.mapMode = p.s32(8);
        s.transformValid = 0;
        if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) {
            s.windowOrg = s.viewportOrg;
            s.windowExt = s.viewportExt;
        }
        break;
    case EMR_SETBKMODE: s.bkMode = p.s32(8); break;
    case EMR_SETPOLYFILLMODE: s.polyFillMode = p.s32(8); break;
    case EMR_SETROP2: s.rop2 = p.s32(8); break;
    case EMR_SETSTRETCHBLTMODE: s.stretchMode = p.s32(8); break;
    case EMR_SETTEXTALIGN: s.textAlign = p.u32(8); break;
    case EMR_SETTEXTCOLOR: s.textColour = p.u32(8); break;
    case EMR_SETBKCOLOR: s.bkColour = p.u32(8); break;
    case EMR_MOVETOEX: s.current = POINT{p.s32(8), p.s32(12)}; break;
    case EMR_CREATEPEN: addPen(*st, WmfPen{p.u32(12), p.s32(16), p.s32(20), p.u32(24)}); break;
    case EMR_CREATEBRUSHINDIRECT: addBrush(*st, WmfBrush{p.u32(12), p.u32(16), p.u32(20)}); break;
    case EMR_EXTCREATEFONTINDIRECTW: addFont(*st, readFont(p)); break;
    case EMR_CREATEPALETTE: WmfAddObject(*st, kWmfObjectPlaceholder, 0); break;
    case EMR_SELECTOBJECT: {
        uint32_t index = p.u32(8);
        if (index & 0x80000000u)
            result = selectStock(*st, index & 0x7FFFFFFF);
        else if (index > 0)
            result = WmfSelectSlot(*st, size_t(index) - 1 + size_t(st->stockCount));
        break;
    }
    case EMR_DELETEOBJECT: {
        size_t slot = size_t(p.u32(8)) - 1 + size_t(st->stockCount);
        if (p.u32(8) == 0 || slot >= st->objects.size())
            return kWmfRefused;
        st->objects[slot].kind = kWmfObjectFree;
        break;
    }
    case EMR_POLYLINE: result = polyRecord(*st, p, false, false); break;
    case EMR_POLYLINE16: result = polyRecord(*st, p, false, true); break;
    case EMR_POLYGON: result = polyRecord(*st, p, true, false); break;
    case EMR_POLYGON16: result = polyRecord(*st, p, true, true); break;
    case EMR_POLYPOLYGON: result = polyPolygonRecord(*st, p, false); break;
    case EMR_POLYPOLYGON16: result = polyPolygonRecord(*st, p, true); break;
    case EMR_LINETO: {
        POINT to{p.s32(8), p.s32(12)};
        WmfPathStart(*st, 2);
        WmfPathAdd(*st, s.current, kWmfNodeMove);
        WmfPathAdd(*st, to, kWmfNodeLine);
        s.current = to;
        result = WmfPathDraw(*st, false);
        break;
    }
    case EMR_RECTANGLE: result = WmfDrawRectangle(*st, p.s32(8), p.s32(12), p.s32(16), p.s32(20)); break;
    case EMR_ELLIPSE:
        result = WmfDrawArc(*st, RECT{p.s32(8), p.s32(12), p.s32(16), p.s32(20)}, 0, kWmfFullTurn, WmfArcKind::Ellipse);
        break;
    case EMR_ROUNDRECT:
        result = WmfDrawRoundRect(*st, RECT{p.s32(8), p.s32(12), p.s32(16), p.s32(20)}, p.s32(24), p.s32(28));
        break;
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: {
        RECT box{p.s32(8), p.s32(12), p.s32(16), p.s32(20)};
        if (box.left == box.right || box.top == box.bottom)
            break;
        WmfArcKind kind = type == EMR_ARC ? WmfArcKind::Arc : type == EMR_PIE ? WmfArcKind::Pie : WmfArcKind::Chord;
        result = WmfDrawArc(*st, box, WmfAngleOf(box, p.s32(32), p.s32(36)), WmfAngleOf(box, p.s32(24), p.s32(28)), kind);
        break;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT: result = kWmfRefused; break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: result = textRecord(*st, p, type == EMR_EXTTEXTOUTW); break;
    case EMR_STRETCHDIBITS: result = stretchDibRecord(*st, p); break;
    default: break;
    }
    if (result == kWmfGoOn && p.bad())
        return kWmfRefused;
    return result;
}
