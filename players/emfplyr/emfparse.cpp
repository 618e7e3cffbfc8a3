// The enhanced metafile player's records.
#include "players/emfplyr/emfparse.h"

#include "platform/gdi/metafile.h"
#include "platform/system/codepage.h"
#include "players/wmfplyr/wmfshapes.h"
#include "players/wmfplyr/wmftext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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

// EMR_POLYPOLYGON, EMR_POLYPOLYLINE and their 16-bit forms: the figure count at 24, the point
// count at 28, each figure's count from 32, then the points. Polygons are closed and filled.
int polyPolyRecord(EmfParserState& st, Params& p, bool closed, bool small)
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
            if (closed && (k == 0 || k + 1 == count))
                type |= kWmfNodeClose;
            WmfPathAdd(st, pointAt(p, at, small), type);
        }
    }
    return WmfPathDraw(st, closed);
}

// The most objects a file's handle table may hold: its header counts them in 16 bits.
constexpr uint32_t kMostHandles = 0xFFFF;

// An object is kept at the handle its record names, where the records that select and delete it
// name it too; a handle past the table's bounds keeps nothing.
void putObject(EmfParserState& st, uint32_t handle, int32_t kind, int32_t index)
{
    if (handle == 0 || handle > kMostHandles)
        return;
    if (st.objects.size() <= handle)
        st.objects.resize(size_t(handle) + 1, WmfObject{kWmfObjectFree, 0});
    st.objects[handle] = WmfObject{kind, index};
}

void addPen(EmfParserState& st, uint32_t handle, const WmfPen& pen)
{
    st.pens.push_back(pen);
    putObject(st, handle, kWmfObjectPen, int32_t(st.pens.size() - 1));
}

void addBrush(EmfParserState& st, uint32_t handle, const WmfBrush& brush)
{
    st.brushes.push_back(brush);
    putObject(st, handle, kWmfObjectBrush, int32_t(st.brushes.size() - 1));
}

// A stock object's pen, brush or font becomes the current one; stock objects without one (the
// palette, the grey brush, the DC pen and brush) change nothing.
void selectStock(EmfParserState& st, uint32_t k)
{
    HGDIOBJ stock = GetStockObject(static_cast<int>(k));
    bool brush = k == WHITE_BRUSH || k == LTGRAY_BRUSH || k == DKGRAY_BRUSH || k == BLACK_BRUSH || k == NULL_BRUSH;
    bool pen = k == WHITE_PEN || k == BLACK_PEN || k == NULL_PEN;
    bool font = k >= OEM_FIXED_FONT && k <= DEFAULT_GUI_FONT && k != DEFAULT_PALETTE;
    if (brush) {
        LOGBRUSH lb{};
        GetObject(stock, sizeof lb, &lb);
        st.state.brush = WmfBrush{lb.lbStyle, lb.lbColor, uint32_t(lb.lbHatch)};
    } else if (pen) {
        LOGPEN lp{};
        GetObject(stock, sizeof lp, &lp);
        st.state.pen = WmfPen{lp.lopnStyle, lp.lopnWidth.x, lp.lopnWidth.y, lp.lopnColor};
    } else if (font) {
        LOGFONT lf{};
        GetObject(stock, sizeof lf, &lf);
        st.state.font = lf;
    }
}

// The packed DIB of an object record (its header and colour table at offsets 12 and 16 of the
// record, its bits at 20 and 24) as one block; empty when the record holds none.
std::vector<BYTE> objectDib(Params& p, size_t at)
{
    uint32_t headerAt = p.u32(at), headerSize = p.u32(at + 4), bitsAt = p.u32(at + 8), bitsSize = p.u32(at + 12);
    std::vector<BYTE> dib;
    if (p.bad() || headerSize == 0 || !p.has(headerAt, headerSize) || !p.has(bitsAt, bitsSize))
        return dib;
    dib.assign(p.at(headerAt), p.at(headerAt) + headerSize);
    dib.insert(dib.end(), p.at(bitsAt), p.at(bitsAt) + bitsSize);
    return dib;
}

// EMR_CREATEMONOBRUSH and EMR_CREATEDIBPATTERNBRUSHPT: a pattern brush paints as the average
// colour of its pattern.
void patternBrushRecord(EmfParserState& st, Params& p)
{
    const std::vector<BYTE> dib = objectDib(p, 16);
    addBrush(st, p.u32(8), WmfBrush{BS_SOLID, WmfDibAverage(dib.data(), dib.size()), 0});
}

// EMR_EXTCREATEPEN: a pen of any style, width, end cap and join, drawn with a brush (solid,
// hatched, a pattern or none) and with its own dash pattern when its style is the user's.
// Cosmetic pens are one unit wide whatever their record says.
int extCreatePenRecord(EmfParserState& st, Params& p)
{
    const uint32_t style = p.u32(28), brushStyle = p.u32(36), dashCount = p.u32(48);
    WmfPen pen{style, p.s32(32), 0, p.u32(40)};
    if ((style & PS_TYPE_MASK) != PS_GEOMETRIC)
        pen.widthX = 1;
    if (brushStyle == BS_NULL) {
        pen.style = (style & ~PS_STYLE_MASK) | PS_NULL;
    } else if (brushStyle == BS_PATTERN || brushStyle == BS_DIBPATTERN || brushStyle == BS_DIBPATTERNPT) {
        const std::vector<BYTE> dib = objectDib(p, 12);
        pen.colour = WmfDibAverage(dib.data(), dib.size());
    }
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
        if (dashCount > 0x7FFFFFFF / 4 || !p.has(52, size_t(dashCount) * 4))
            return kWmfRefused;
        // The outline's dashes count in pen widths; the record's in logical units.
        const double unit = std::max(pen.widthX, int32_t(1));
        pen.dashCount = WORD(std::min<uint32_t>(dashCount, OUTLINE_MAX_DASHES));
        for (WORD i = 0; i < pen.dashCount; ++i)
            pen.dashes[i] = SHORT(std::clamp(std::lround(p.u32(52 + size_t(i) * 4) / unit), 1L, 0x7FFFL));
    }
    addPen(st, p.u32(8), pen);
    return kWmfGoOn;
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

// EMR_SETWORLDTRANSFORM and EMR_MODIFYWORLDTRANSFORM: the transform at offset 8 (eM11, eM12,
// eM21, eM22, eDx, eDy as 32-bit floats) set, or put before or after the current one.
void worldTransformRecord(EmfParserState& st, Params& p, uint32_t mode)
{
    float v[6];
    for (size_t i = 0; i < 6; ++i) {
        uint32_t bits = p.u32(8 + i * 4);
        std::memcpy(&v[i], &bits, sizeof bits);
        // A transform that is not finite is not taken.
        if (!std::isfinite(v[i]))
            return;
    }
    AffineMatrix given;
    given.a = v[0];
    given.b = v[2];
    given.tx = v[4];
    given.c = v[1];
    given.d = v[3];
    given.ty = v[5];
    WmfDrawingState& s = st.state;
    AffineMatrix current = s.world;
    if (!s.worldSet)
        MatSetIdentity(&current);
    switch (mode) {
    case MWT_IDENTITY: MatSetIdentity(&s.world); break;
    case MWT_LEFTMULTIPLY:
        s.world = given;
        MatMultiply(&s.world, &current);
        break;
    case MWT_RIGHTMULTIPLY:
        s.world = current;
        MatMultiply(&s.world, &given);
        break;
    case MWT_SET: s.world = given; break;
    default: return;
    }
    s.worldSet = !MatIsIdentity(&s.world);
    s.transformValid = 0;
}

// EMR_POLYBEZIER, EMR_POLYBEZIERTO, EMR_POLYLINETO and their 16-bit forms: count at offset 24,
// points from 28. The "to" forms start at the current position and leave it at their end.
int curveRecord(EmfParserState& st, Params& p, bool bezier, bool fromCurrent, bool small)
{
    uint32_t count = p.u32(24);
    size_t step = small ? 4 : 8;
    if (count > 0x7FFFFFFF / step || !p.has(28, size_t(count) * step))
        return kWmfRefused;
    if (count == 0)
        return kWmfGoOn;
    WmfPathStart(st, count + 1);
    for (uint32_t i = 0; i < count; ++i) {
        const POINT point = pointAt(p, 28 + i * step, small);
        const uint32_t k = fromCurrent ? i + 1 : i; // the node's place after the start
        if (k == 0) {
            WmfPathAdd(st, point, kWmfNodeMove);
            continue;
        }
        if (i == 0)
            WmfPathAdd(st, st.state.current, kWmfNodeMove);
        WmfPathAdd(st, point, !bezier ? kWmfNodeLine : k % 3 == 0 ? kWmfNodeCurveEnd : kWmfNodeControl);
    }
    if (fromCurrent)
        st.state.current = st.points.back();
    // A Bézier needs three points a piece: a last piece cut short is not drawn.
    if (bezier)
        while (st.types.size() > 1 && st.types.back() == kWmfNodeControl) {
            st.points.pop_back();
            st.types.pop_back();
        }
    return WmfPathDraw(st, false);
}

// EMR_POLYDRAW and EMR_POLYDRAW16: the count at 24, the points from 28, then one kind byte a
// point (a move, a line, or three Bézier points; the close flag closes the figure at that
// point). The figure starts at the current position unless the first point moves; the last
// point becomes the current position. Drawn with the pen only, as lines and curves are.
int polyDrawRecord(EmfParserState& st, Params& p, bool small)
{
    const uint32_t count = p.u32(24);
    const size_t step = small ? 4 : 8;
    if (p.bad() || count > 0x7FFFFFFF / (step + 1) || !p.has(28, size_t(count) * (step + 1)))
        return kWmfRefused;
    const size_t kindsAt = 28 + size_t(count) * step;
    if (count == 0)
        return kWmfGoOn;
    WmfPathStart(st, count + 1);
    size_t figure = 0; // the node that starts the open figure
    if ((p.u8(kindsAt) & ~PT_CLOSEFIGURE) != PT_MOVETO)
        WmfPathAdd(st, st.state.current, kWmfNodeMove);
    for (uint32_t i = 0; i < count; ++i) {
        const BYTE kind = p.u8(kindsAt + i);
        BYTE type;
        switch (kind & ~PT_CLOSEFIGURE) {
        case PT_MOVETO:
            figure = st.types.size();
            type = kWmfNodeMove;
            break;
        case PT_LINETO: type = kWmfNodeLine; break;
        case PT_BEZIERTO: {
            // The first two of three Bézier points are control points; a run not made of whole
            // threes is refused, as the drawing call refuses it.
            uint32_t run = 0;
            while (run < 3 && i + run < count && (p.u8(kindsAt + i + run) & ~PT_CLOSEFIGURE) == PT_BEZIERTO)
                ++run;
            if (run < 3)
                return kWmfRefused;
            WmfPathAdd(st, pointAt(p, 28 + i * step, small), kWmfNodeControl);
            WmfPathAdd(st, pointAt(p, 28 + (i + 1) * step, small), kWmfNodeControl);
            i += 2;
            type = kWmfNodeCurveEnd;
            break;
        }
        default: return kWmfRefused;
        }
        const BYTE last = p.u8(kindsAt + i);
        if ((last & PT_CLOSEFIGURE) && st.types.size() > figure) {
            type |= kWmfNodeClose;
            st.types[figure] |= kWmfNodeClose;
        }
        WmfPathAdd(st, pointAt(p, 28 + i * step, small), type);
    }
    st.state.current = st.points.back();
    return WmfPathDraw(st, false);
}

// Adds a rectangle as a closed figure of five nodes.
void addRectangle(EmfParserState& st, LONG x, LONG y, LONG width, LONG height)
{
    const POINT corners[] = {{x, y + height}, {x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
    const BYTE types[] = {kWmfNodeMove | kWmfNodeClose, kWmfNodeLine, kWmfNodeLine, kWmfNodeLine,
                          kWmfNodeLine | kWmfNodeClose};
    for (size_t i = 0; i < 5; ++i)
        WmfPathAdd(st, corners[i], types[i]);
}

// EMR_BITBLT, EMR_STRETCHBLT, EMR_ALPHABLEND and EMR_TRANSPARENTBLT: destination at 24 to 36,
// raster operation at 40, source at 44 and 48, its bitmap's header and bits at 84 to 96 and,
// for the stretching forms, its size at 100 and 104. The bitmap is drawn as it is; a transfer
// without one paints the brush, black or white as its raster operation says.
int blockTransferRecord(EmfParserState& st, Params& p, bool stretching)
{
    const LONG x = p.s32(24), y = p.s32(28), width = p.s32(32), height = p.s32(36);
    const std::vector<BYTE> dib = objectDib(p, 84);
    if (p.bad())
        return kWmfRefused;
    if (!dib.empty()) {
        WmfDibPlacement d{x, y, width, height, p.s32(44), p.s32(48), width, height};
        if (stretching) {
            d.srcWidth = p.s32(100);
            d.srcHeight = p.s32(104);
        }
        // The source's y counts down from the top row; the placement's counts up from the bottom.
        if (dib.size() < 12)
            return kWmfRefused;
        const BYTE* h = dib.data();
        const bool core = (h[0] | h[1] << 8) == 12;
        const int64_t stored = core ? int16_t(h[6] | h[7] << 8) : int32_t(uint32_t(h[8] | h[9] << 8 | h[10] << 16) | uint32_t(h[11]) << 24);
        d.srcY = LONG(std::clamp<int64_t>(std::abs(stored) - d.srcY - int64_t(d.srcHeight), INT32_MIN, INT32_MAX));
        return WmfDrawDib(st, dib.data(), dib.size(), d);
    }
    const uint32_t rop = p.u32(40);
    COLORREF colour;
    if (rop == BLACKNESS)
        colour = RGB(0, 0, 0);
    else if (rop == WHITENESS)
        colour = RGB(255, 255, 255);
    else if (rop != PATCOPY)
        return kWmfGoOn;
    WmfPathStart(st, 5);
    addRectangle(st, x, y, width, height);
    return WmfPathFill(st, rop == PATCOPY ? nullptr : &colour);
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

// EMR_SETDIBITSTODEVICE: the destination at 24 and 28, the source's corner and size at 32 to
// 44, the header and colour table (offset and size at 48 and 52) and the bits (56 and 60), which
// hold the rows from the first scan line at 68 on, as many as 72 says. Drawn at its own size.
int setDibitsRecord(EmfParserState& st, Params& p)
{
    const LONG width = p.s32(40), height = p.s32(44);
    const uint32_t headerAt = p.u32(48), headerSize = p.u32(52), bitsAt = p.u32(56), bitsSize = p.u32(60);
    const uint32_t firstScan = p.u32(68), scans = p.u32(72);
    if (p.bad() || headerSize < 16 || !p.has(headerAt, headerSize) || !p.has(bitsAt, bitsSize) ||
        scans > 0x7FFFFFFF || firstScan > 0x7FFFFFFF)
        return kWmfRefused;
    std::vector<BYTE> dib(p.at(headerAt), p.at(headerAt) + headerSize);
    // The bits are a band of the bitmap: its header says the band's height, and the source's
    // bottom counts from the band's first row.
    const bool core = (dib[0] | dib[1] << 8) == 12;
    if (!core && dib.size() >= 12) {
        const int32_t stored = int32_t(uint32_t(dib[8] | dib[9] << 8 | dib[10] << 16) | uint32_t(dib[11]) << 24);
        const uint32_t band = stored < 0 ? uint32_t(0) - scans : scans;
        for (int i = 0; i < 4; ++i)
            dib[8 + size_t(i)] = BYTE(band >> (8 * i));
    }
    dib.insert(dib.end(), p.at(bitsAt), p.at(bitsAt) + bitsSize);
    const LONG sourceY = LONG(std::clamp<int64_t>(int64_t(p.s32(36)) - firstScan, INT32_MIN, INT32_MAX));
    WmfDibPlacement d{p.s32(24), p.s32(28), width, height, p.s32(32), sourceY, width, height};
    return WmfDrawDib(st, dib.data(), dib.size(), d);
}

// Selects the object of a handle of the records: a stock object, or one the player keeps. A
// handle that names no object (one the player does not keep, or none at all) selects nothing:
// the picture goes on with the objects it has.
int selectHandle(EmfParserState& st, uint32_t index)
{
    if (index & 0x80000000u)
        selectStock(st, index & 0x7FFFFFFF);
    else if (index < st.objects.size())
        return WmfSelectSlot(st, index);
    return kWmfGoOn;
}

// EMR_FILLRGN (the brush's handle at 28, the region from 32) and EMR_PAINTRGN (the current
// brush, the region from 28): the region's rectangles, in logical units, filled without an
// outline. The region is a 32-byte header (its size, kind, rectangle count, buffer size and
// bounds) followed by its rectangles.
int regionRecord(EmfParserState& st, Params& p, size_t regionAt, const uint32_t* brush)
{
    const uint32_t headerSize = p.u32(regionAt), count = p.u32(regionAt + 8);
    if (p.bad() || headerSize < 32 || count > 0x7FFFFFFF / 16 || !p.has(regionAt, headerSize) ||
        !p.has(regionAt + headerSize, size_t(count) * 16))
        return kWmfRefused;
    if (count == 0)
        return kWmfGoOn;
    const WmfDrawingState kept = st.state;
    if (brush) {
        const int selected = selectHandle(st, *brush);
        if (selected != kWmfGoOn)
            return selected;
    }
    WmfPathStart(st, size_t(count) * 5);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = regionAt + headerSize + size_t(i) * 16;
        const LONG left = p.s32(at), top = p.s32(at + 4), right = p.s32(at + 8), bottom = p.s32(at + 12);
        addRectangle(st, left, top, LONG(int64_t(right) - left), LONG(int64_t(bottom) - top));
    }
    const int result = WmfPathFill(st, nullptr);
    st.state = kept;
    return result;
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
    case EMR_RESTOREDC: {
        // Writers name the save counted back from the latest (-1 the latest); one that was
        // never made leaves the state as it is.
        const int32_t level = p.s32(8);
        const int64_t absolute = level < 0 ? int64_t(st->saved.size()) + level + 1 : level;
        if (absolute >= 1 && absolute <= int64_t(st->saved.size()))
            result = WmfRestore(*st, int(absolute));
        break;
    }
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
    case EMR_CREATEPEN: addPen(*st, p.u32(8), WmfPen{p.u32(12), p.s32(16), p.s32(20), p.u32(24)}); break;
    case EMR_EXTCREATEPEN: result = extCreatePenRecord(*st, p); break;
    case EMR_CREATEBRUSHINDIRECT: addBrush(*st, p.u32(8), WmfBrush{p.u32(12), p.u32(16), p.u32(20)}); break;
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: patternBrushRecord(*st, p); break;
    case EMR_EXTCREATEFONTINDIRECTW:
        st->fonts.push_back(readFont(p));
        putObject(*st, p.u32(8), kWmfObjectFont, int32_t(st->fonts.size() - 1));
        break;
    case EMR_CREATEPALETTE: putObject(*st, p.u32(8), kWmfObjectPlaceholder, 0); break;
    case EMR_SELECTOBJECT: result = selectHandle(*st, p.u32(8)); break;
    case EMR_DELETEOBJECT: {
        uint32_t index = p.u32(8);
        if (index < st->objects.size())
            st->objects[index].kind = kWmfObjectFree;
        break;
    }
    case EMR_SETWORLDTRANSFORM: worldTransformRecord(*st, p, MWT_SET); break;
    case EMR_MODIFYWORLDTRANSFORM: worldTransformRecord(*st, p, p.u32(32)); break;
    case EMR_BEGINPATH:
        st->pathOpen = true;
        st->pathPoints.clear();
        st->pathTypes.clear();
        st->figureStart = 0;
        break;
    case EMR_ENDPATH: st->pathOpen = false; break;
    case EMR_ABORTPATH:
        st->pathOpen = false;
        st->pathPoints.clear();
        st->pathTypes.clear();
        break;
    case EMR_CLOSEFIGURE: WmfCloseFigure(*st); break;
    case EMR_FILLPATH: result = WmfDrawKeptPath(*st, false, true); break;
    case EMR_STROKEPATH: result = WmfDrawKeptPath(*st, true, false); break;
    case EMR_STROKEANDFILLPATH: result = WmfDrawKeptPath(*st, true, true); break;
    case EMR_POLYBEZIER: result = curveRecord(*st, p, true, false, false); break;
    case EMR_POLYBEZIER16: result = curveRecord(*st, p, true, false, true); break;
    case EMR_POLYBEZIERTO: result = curveRecord(*st, p, true, true, false); break;
    case EMR_POLYBEZIERTO16: result = curveRecord(*st, p, true, true, true); break;
    case EMR_POLYLINETO: result = curveRecord(*st, p, false, true, false); break;
    case EMR_POLYLINETO16: result = curveRecord(*st, p, false, true, true); break;
    case EMR_POLYLINE: result = polyRecord(*st, p, false, false); break;
    case EMR_POLYLINE16: result = polyRecord(*st, p, false, true); break;
    case EMR_POLYGON: result = polyRecord(*st, p, true, false); break;
    case EMR_POLYGON16: result = polyRecord(*st, p, true, true); break;
    case EMR_POLYPOLYGON: result = polyPolyRecord(*st, p, true, false); break;
    case EMR_POLYPOLYGON16: result = polyPolyRecord(*st, p, true, true); break;
    case EMR_POLYPOLYLINE: result = polyPolyRecord(*st, p, false, false); break;
    case EMR_POLYPOLYLINE16: result = polyPolyRecord(*st, p, false, true); break;
    case EMR_POLYDRAW: result = polyDrawRecord(*st, p, false); break;
    case EMR_POLYDRAW16: result = polyDrawRecord(*st, p, true); break;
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
    case EMR_BITBLT: result = blockTransferRecord(*st, p, false); break;
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT: result = blockTransferRecord(*st, p, true); break;
    case EMR_EXTTEXTOUTA:
    case EMR_EXTTEXTOUTW: result = textRecord(*st, p, type == EMR_EXTTEXTOUTW); break;
    case EMR_STRETCHDIBITS: result = stretchDibRecord(*st, p); break;
    case EMR_SETDIBITSTODEVICE: result = setDibitsRecord(*st, p); break;
    case EMR_FILLRGN: {
        const uint32_t brush = p.u32(28);
        result = regionRecord(*st, p, 32, &brush);
        break;
    }
    case EMR_PAINTRGN: result = regionRecord(*st, p, 28, nullptr); break;
    default: break;
    }
    if (result == kWmfGoOn && p.bad())
        return kWmfRefused;
    return result;
}
