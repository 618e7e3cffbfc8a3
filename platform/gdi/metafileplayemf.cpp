// Enhanced metafiles read back: the check of the header and record chain, enumeration, and
// playing. A play keeps the records' own mapping on a private information DC and turns every
// coordinate into device units of the target through it and the frame-to-rectangle scale; the
// target draws in MM_TEXT meanwhile and gets its state back at the end.
#include "platform/gdi/metafile_internal.h"

#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"

#include <cmath>

namespace platform {

namespace {

constexpr size_t kMinHeader = 88;

// A file's coordinates and sizes may be anything: sums and scaled values are held to 32 bits.
LONG clampLong(double v)
{
    if (!(v > -2147483648.0))
        return INT32_MIN;
    return v < 2147483647.0 ? static_cast<LONG>(std::lround(v)) : INT32_MAX;
}

LONG sum(LONG a, LONG b)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

LONG span(LONG from, LONG to)
{
    return static_cast<LONG>(std::clamp<int64_t>(int64_t(to) - from, INT32_MIN, INT32_MAX));
}

// One play of an enhanced metafile onto a DC, alive during EnumEnhMetaFile.
struct EmfPlay {
    HDC hdc = nullptr;
    HDC shadow = nullptr; // carries the records' mapping
    std::vector<HGDIOBJ> table;
    double frameLeft = 0, frameTop = 0; // reference device pixels
    double scaleX = 1, scaleY = 1;      // target device pixels per reference device pixel
    double targetLeft = 0, targetTop = 0;
    int depth = 0; // saves made by the records
    int arcDirection = AD_COUNTERCLOCKWISE;
    HGDIOBJ pen = nullptr; // the scaled copies made for the selected pen and font
    HGDIOBJ font = nullptr;
    HRGN startClip = nullptr; // the target's clip when the play began, or null for none
    bool headerSeen = false;

    POINT map(POINT p) const { return mapDevice(DcLPtoDP(*DcFromHandle(shadow), p)); }
    // A reference device point to the target's device.
    POINT mapDevice(POINT d) const
    {
        return POINT{clampLong((d.x - frameLeft) * scaleX + targetLeft), clampLong((d.y - frameTop) * scaleY + targetTop)};
    }
    RECT mapRect(LONG l, LONG t, LONG r, LONG b) const
    {
        POINT a = map(POINT{l, t});
        POINT c = map(POINT{r, b});
        return RECT{a.x, a.y, c.x, c.y};
    }
    // Logical lengths to target pixels along each axis (signed).
    double unitX() const { return DcScaleX(*DcFromHandle(shadow)) * scaleX; }
    double unitY() const { return DcScaleY(*DcFromHandle(shadow)) * scaleY; }
    bool flipped() const { return (unitX() < 0) != (unitY() < 0); }
};

struct EmfPlayState {
    std::vector<EmfPlay*> plays;
};

EmfPlayState& playState()
{
    static EmfPlayState state;
    return state;
}

EmfPlay* findPlay(HDC hdc, HANDLETABLE* table)
{
    for (EmfPlay* play : playState().plays)
        if (play->hdc == hdc && reinterpret_cast<HANDLETABLE*>(play->table.data()) == table)
            return play;
    return nullptr;
}

template <class Visit>
bool walkRecords(const std::vector<uint8_t>& bytes, Visit visit)
{
    size_t at = 0;
    while (at < bytes.size()) {
        MetaReader r(bytes.data() + at, bytes.size() - at);
        uint32_t type = r.u32(0);
        uint32_t size = r.u32(4);
        if (r.bad() || size < 8 || size % 4 || size > bytes.size() - at)
            return false;
        if (!visit(reinterpret_cast<const ENHMETARECORD*>(bytes.data() + at)))
            return true;
        at += size;
        if (type == EMR_EOF)
            return true;
    }
    return at == bytes.size();
}

void replace(HDC hdc, HGDIOBJ& held, HGDIOBJ made)
{
    if (!made)
        return;
    SelectObject(hdc, made);
    if (held)
        DeleteObject(held);
    held = made;
}

// Selects a table object, pens and fonts as copies scaled to the target.
bool selectObject(EmfPlay& play, HGDIOBJ object)
{
    DWORD type = GetObjectType(object);
    if (type == OBJ_PEN) {
        LOGPEN pen{};
        GetObject(object, sizeof pen, &pen);
        int width = pen.lopnWidth.x <= 1 ? pen.lopnWidth.x
                                        : std::max(1, clampLong(pen.lopnWidth.x * std::fabs(play.unitX())));
        replace(play.hdc, play.pen, MetaCreatePen(pen.lopnStyle, width, pen.lopnColor));
        return true;
    }
    if (type == OBJ_FONT) {
        LOGFONT font{};
        GetObject(object, sizeof font, &font);
        font.lfHeight = clampLong(font.lfHeight * std::fabs(play.unitY()));
        font.lfWidth = clampLong(font.lfWidth * std::fabs(play.unitX()));
        replace(play.hdc, play.font, CreateFontIndirect(&font));
        return true;
    }
    return SelectObject(play.hdc, object) != nullptr;
}

bool putObject(EmfPlay& play, uint32_t index, HGDIOBJ object)
{
    if (!object)
        return false;
    if (index == 0 || index >= play.table.size()) {
        DeleteObject(object);
        return false;
    }
    if (play.table[index])
        DeleteObject(play.table[index]);
    play.table[index] = object;
    return true;
}

std::vector<POINT> readPoints(EmfPlay& play, MetaReader& r, size_t at, uint32_t count, bool small)
{
    std::vector<POINT> points;
    size_t step = small ? 4 : 8;
    if (!r.has(at, size_t(count) * step))
        return points;
    points.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        POINT p = small ? POINT{r.s16(at + i * 4), r.s16(at + i * 4 + 2)} : POINT{r.s32(at + i * 8), r.s32(at + i * 8 + 4)};
        points.push_back(play.map(p));
    }
    return points;
}

// A DIB of a record, copied to aligned memory with its pixels; false when it is out of bounds.
// `rows` > 0 says the record holds only that many rows of the bitmap (a band of it).
bool readDib(MetaReader& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits, UINT usage,
             std::vector<uint32_t>& header, std::vector<uint8_t>& bits, uint32_t rows = 0)
{
    const uint8_t* bmi = r.at(offBmi, cbBmi);
    const uint8_t* pixels = r.at(offBits, cbBits);
    size_t bitsSize = 0;
    size_t headerSize = bmi ? MetaDibHeaderSize(bmi, cbBmi, usage, &bitsSize) : 0;
    if (!headerSize || !pixels)
        return false;
    header.assign((headerSize + 3) / 4, 0);
    std::memcpy(header.data(), bmi, headerSize);
    if (rows) {
        auto* bytes = reinterpret_cast<uint8_t*>(header.data());
        if (header[0] == sizeof(BITMAPCOREHEADER)) {
            if (rows > 0xFFFF)
                return false;
            bytes[6] = static_cast<uint8_t>(rows);
            bytes[7] = static_cast<uint8_t>(rows >> 8);
        } else {
            const int32_t height = static_cast<int32_t>(header[2]);
            if (rows > 0x7FFFFFFF)
                return false;
            header[2] = static_cast<uint32_t>(height < 0 ? -int32_t(rows) : int32_t(rows));
        }
        if (!MetaDibHeaderSize(bytes, headerSize, usage, &bitsSize))
            return false;
    }
    if (cbBits < bitsSize)
        return false;
    bits.assign(pixels, pixels + bitsSize);
    return true;
}

// Whether a DIB header says its rows run top-down.
bool topDown(const std::vector<uint32_t>& header)
{
    return header[0] != sizeof(BITMAPCOREHEADER) && static_cast<int32_t>(header[2]) < 0;
}

uint32_t dibHeight(const std::vector<uint32_t>& header)
{
    if (header[0] == sizeof(BITMAPCOREHEADER))
        return header[1] >> 16;
    const int32_t height = static_cast<int32_t>(header[2]);
    return height < 0 ? uint32_t(-int64_t(height)) : uint32_t(height);
}

// The block transfers that carry their source bitmap (EMR_BITBLT, EMR_STRETCHBLT): the source
// rectangle, in the source's logical units, goes through the source's transform (scale and
// offset; a rotated source is refused) to the bitmap's rows counted from the top.
bool playBlt(EmfPlay& play, MetaReader& r, bool stretch)
{
    auto v = [&](size_t at) { return r.s32(at); };
    auto u = [&](size_t at) { return r.u32(at); };
    float xform[6];
    for (size_t i = 0; i < 6; ++i) {
        uint32_t bits = u(52 + i * 4);
        std::memcpy(&xform[i], &bits, 4);
    }
    if (!std::isfinite(xform[0]) || !std::isfinite(xform[3]) || !std::isfinite(xform[4]) || !std::isfinite(xform[5]) ||
        xform[1] != 0 || xform[2] != 0)
        return false;
    std::vector<uint32_t> header;
    std::vector<uint8_t> bits;
    if (!readDib(r, u(84), u(88), u(92), u(96), u(80), header, bits))
        return false;
    const LONG width = v(32), height = v(36);
    const LONG sourceWidth = stretch ? v(100) : width, sourceHeight = stretch ? v(104) : height;
    const LONG sx = clampLong(double(v(44)) * xform[0] + xform[4]);
    const LONG sy = clampLong(double(v(48)) * xform[3] + xform[5]);
    const LONG sw = clampLong(double(sourceWidth) * xform[0]);
    const LONG sh = clampLong(double(sourceHeight) * xform[3]);
    // A bottom-up bitmap's source rows count from its bottom.
    const LONG rowsFrom = topDown(header) ? sy : span(sum(sy, sh), LONG(dibHeight(header)));
    RECT b = play.mapRect(v(24), v(28), sum(v(24), width), sum(v(28), height));
    return !r.bad() && StretchDIBits(play.hdc, b.left, b.top, span(b.left, b.right), span(b.top, b.bottom), sx, rowsFrom,
                                     sw, sh, bits.data(), reinterpret_cast<const BITMAPINFO*>(header.data()), u(80),
                                     u(40)) != 0;
}

// EMR_SETDIBITSTODEVICE: a band of rows (from the start scan, counted from the bottom) of a
// bitmap, put unscaled at the destination point.
bool playSetDibits(EmfPlay& play, MetaReader& r)
{
    auto v = [&](size_t at) { return r.s32(at); };
    auto u = [&](size_t at) { return r.u32(at); };
    std::vector<uint32_t> header;
    std::vector<uint8_t> bits;
    const uint32_t startScan = u(68), scans = u(72);
    if (!scans || !readDib(r, u(48), u(52), u(56), u(60), u(64), header, bits, scans))
        return false;
    const LONG width = v(40), height = v(44);
    const LONG rowsFrom = span(LONG(std::min<uint32_t>(startScan, INT32_MAX)), v(36));
    RECT b = play.mapRect(v(24), v(28), sum(v(24), width), sum(v(28), height));
    return !r.bad() && StretchDIBits(play.hdc, b.left, b.top, span(b.left, b.right), span(b.top, b.bottom), v(32),
                                     rowsFrom, width, height, bits.data(),
                                     reinterpret_cast<const BITMAPINFO*>(header.data()), u(64), SRCCOPY) != 0;
}

// A clip the records replace stays inside the one the play began inside.
bool keepInsideStart(EmfPlay& play, int mode)
{
    return mode != RGN_COPY || !play.startClip || ExtSelectClipRgn(play.hdc, play.startClip, RGN_AND) != ERROR;
}

int arcDirectionFor(const EmfPlay& play)
{
    if (!play.flipped())
        return play.arcDirection;
    return play.arcDirection == AD_CLOCKWISE ? AD_COUNTERCLOCKWISE : AD_CLOCKWISE;
}

// The region of a record: its 32-byte header (the rectangle count at 8) and rectangles at `at`,
// `bytes` in all, made a region of the play's device units from the record's device units, or
// from logical ones when `logical` is set. Null when the region does not fit its record.
HRGN readRegion(const EmfPlay& play, MetaReader& r, size_t at, uint32_t bytes, bool logical)
{
    const uint32_t count = r.u32(at + 8);
    if (r.bad() || bytes < 32 || !r.has(at, bytes) || count > (bytes - 32) / 16)
        return nullptr;
    std::vector<RECT> rects;
    rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t rect = at + 32 + size_t(i) * 16;
        const POINT corners[2] = {{r.s32(rect), r.s32(rect + 4)}, {r.s32(rect + 8), r.s32(rect + 12)}};
        const POINT a = logical ? play.map(corners[0]) : play.mapDevice(corners[0]);
        const POINT b = logical ? play.map(corners[1]) : play.mapDevice(corners[1]);
        rects.push_back(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    return static_cast<HRGN>(GdiHandleAdd(std::make_shared<RegionObject>(RegionData::fromRects(rects))));
}

bool playRecord(EmfPlay& play, const ENHMETARECORD* record)
{
    HDC hdc = play.hdc;
    MetaReader r(reinterpret_cast<const uint8_t*>(record), record->nSize);
    auto v = [&](size_t at) { return r.s32(at); };
    auto u = [&](size_t at) { return r.u32(at); };
    bool ok = true;
    switch (record->iType) {
    case EMR_HEADER:
        ok = !play.headerSeen;
        play.headerSeen = true;
        break;
    case EMR_EOF: break;
    case EMR_SAVEDC:
        ok = SaveDC(hdc) && SaveDC(play.shadow);
        play.depth += ok ? 1 : 0;
        break;
    case EMR_RESTOREDC: {
        int level = v(8);
        // Only saves made by the records can be restored: relative levels within them.
        if (level >= 0 || -level > play.depth)
            return false;
        ok = RestoreDC(hdc, level) && RestoreDC(play.shadow, level);
        play.depth += level;
        break;
    }
    case EMR_SETMAPMODE: ok = SetMapMode(play.shadow, v(8)) != 0; break;
    case EMR_SETWINDOWEXTEX: ok = SetWindowExtEx(play.shadow, v(8), v(12), nullptr); break;
    case EMR_SETWINDOWORGEX: ok = SetWindowOrgEx(play.shadow, v(8), v(12), nullptr); break;
    case EMR_SETVIEWPORTEXTEX: ok = SetViewportExtEx(play.shadow, v(8), v(12), nullptr); break;
    case EMR_SETVIEWPORTORGEX: ok = SetViewportOrgEx(play.shadow, v(8), v(12), nullptr); break;
    case EMR_SCALEVIEWPORTEXTEX: ok = ScaleViewportExtEx(play.shadow, v(8), v(12), v(16), v(20), nullptr); break;
    case EMR_SCALEWINDOWEXTEX: {
        SIZE ext{};
        ok = v(12) && v(20) && GetWindowExtEx(play.shadow, &ext) &&
             SetWindowExtEx(play.shadow, MulDiv(ext.cx, v(8), v(12)), MulDiv(ext.cy, v(16), v(20)), nullptr);
        break;
    }
    case EMR_SETBKMODE: ok = SetBkMode(hdc, v(8)) != 0; break;
    case EMR_SETPOLYFILLMODE: ok = SetPolyFillMode(hdc, v(8)) != 0; break;
    case EMR_SETROP2: ok = SetROP2(hdc, v(8)) != 0; break;
    case EMR_SETSTRETCHBLTMODE: ok = SetStretchBltMode(hdc, v(8)) != 0; break;
    case EMR_SETTEXTALIGN: SetTextAlign(hdc, u(8)); break;
    case EMR_SETTEXTCOLOR: SetTextColor(hdc, u(8)); break;
    case EMR_SETBKCOLOR: SetBkColor(hdc, u(8)); break;
    case EMR_EXTSELECTCLIPRGN: {
        uint32_t bytes = u(8);
        int mode = v(12);
        if (bytes == 0) {
            // No region: back to the clip the play began with.
            ok = mode == RGN_COPY && SelectClipRgn(hdc, play.startClip) != ERROR;
            break;
        }
        if (mode < RGN_AND || mode > RGN_COPY)
            return false;
        HRGN region = readRegion(play, r, 16, bytes, false);
        if (!region)
            return false;
        ok = ExtSelectClipRgn(hdc, region, mode) != ERROR && keepInsideStart(play, mode);
        DeleteObject(region);
        break;
    }
    case EMR_FILLRGN: case EMR_PAINTRGN: {
        // The region (logical units) at 32 for FillRgn, whose brush is named at 28, and at 28 for
        // PaintRgn, which paints with the selected brush.
        const bool fill = record->iType == EMR_FILLRGN;
        HGDIOBJ brush = nullptr;
        if (fill) {
            const uint32_t index = u(28);
            brush = (index & 0x80000000u) ? GetStockObject(static_cast<int>(index & 0x7FFFFFFF))
                    : index > 0 && index < play.table.size() ? play.table[index]
                                                              : nullptr;
            if (!brush || GetObjectType(brush) != OBJ_BRUSH)
                return false;
        }
        HRGN region = readRegion(play, r, fill ? 32 : 28, u(24), true);
        if (!region)
            return false;
        ok = fill ? FillRgn(hdc, region, static_cast<HBRUSH>(brush)) != FALSE : PaintRgn(hdc, region) != FALSE;
        DeleteObject(region);
        break;
    }
    case EMR_BEGINPATH: ok = BeginPath(hdc); break;
    case EMR_ENDPATH: ok = EndPath(hdc); break;
    case EMR_CLOSEFIGURE: ok = CloseFigure(hdc); break;
    case EMR_FLATTENPATH: ok = FlattenPath(hdc); break;
    case EMR_ABORTPATH: ok = AbortPath(hdc); break;
    case EMR_FILLPATH: ok = FillPath(hdc); break;
    case EMR_STROKEPATH: case EMR_STROKEANDFILLPATH: {
        // The pen may have grown since the figures were checked.
        int count = GetPath(hdc, nullptr, nullptr, 0);
        std::vector<POINT> points(size_t(std::max(count, 0)));
        std::vector<BYTE> kinds(points.size());
        if (count < 0 || (count > 0 && GetPath(hdc, points.data(), kinds.data(), count) != count) ||
            !MetaShapeFits(hdc, points.data(), points.size(), false)) {
            AbortPath(hdc);
            return false;
        }
        ok = record->iType == EMR_STROKEPATH ? StrokePath(hdc) : StrokeAndFillPath(hdc);
        break;
    }
    case EMR_SELECTCLIPPATH: {
        int mode = v(8);
        ok = SelectClipPath(hdc, mode) && keepInsideStart(play, mode);
        break;
    }
    case EMR_CREATEPALETTE: {
        uint32_t count = r.u16(14);
        const uint8_t* entries = r.at(16, size_t(count) * 4);
        if (!entries || r.u16(12) != 0x300)
            return false;
        std::vector<uint8_t> log(4 + std::max<size_t>(count, 1) * 4, 0);
        std::memcpy(log.data(), r.at(12, 4), 4);
        std::memcpy(log.data() + 4, entries, size_t(count) * 4);
        ok = putObject(play, u(8), CreatePalette(reinterpret_cast<const LOGPALETTE*>(log.data())));
        break;
    }
    case EMR_SELECTPALETTE: {
        uint32_t index = u(8);
        HGDIOBJ palette = index == (0x80000000u | DEFAULT_PALETTE) ? GetStockObject(DEFAULT_PALETTE)
                          : index < play.table.size()               ? play.table[index]
                                                                    : nullptr;
        ok = palette && GetObjectType(palette) == OBJ_PAL && SelectPalette(hdc, static_cast<HPALETTE>(palette), FALSE);
        break;
    }
    case EMR_REALIZEPALETTE: RealizePalette(hdc); break;
    case EMR_SETARCDIRECTION:
        ok = v(8) == AD_CLOCKWISE || v(8) == AD_COUNTERCLOCKWISE;
        if (ok)
            play.arcDirection = v(8);
        break;
    case EMR_MOVETOEX: {
        POINT p = play.map(POINT{v(8), v(12)});
        ok = MoveToEx(hdc, p.x, p.y, nullptr);
        break;
    }
    case EMR_LINETO: {
        POINT p = play.map(POINT{v(8), v(12)});
        POINT ends[2] = {{0, 0}, p};
        GetCurrentPositionEx(hdc, &ends[0]);
        ok = MetaShapeFits(hdc, ends, 2, false) && LineTo(hdc, p.x, p.y);
        break;
    }
    case EMR_SETPIXELV: {
        POINT p = play.map(POINT{v(8), v(12)});
        SetPixel(hdc, p.x, p.y, u(16));
        break;
    }
    case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
    case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16: case EMR_POLYLINETO16: {
        const bool small = record->iType == EMR_POLYGON16 || record->iType == EMR_POLYLINE16 ||
                           record->iType == EMR_POLYBEZIER16 || record->iType == EMR_POLYBEZIERTO16 ||
                           record->iType == EMR_POLYLINETO16;
        uint32_t count = u(24);
        std::vector<POINT> points = readPoints(play, r, 28, count, small);
        if (points.size() != count || count > 0x7FFFFFFF)
            return false;
        int n = static_cast<int>(count);
        if (!MetaShapeFits(hdc, points.data(), points.size(), false))
            return false;
        switch (record->iType) {
        case EMR_POLYGON: case EMR_POLYGON16: ok = Polygon(hdc, points.data(), n); break;
        case EMR_POLYLINE: case EMR_POLYLINE16: ok = Polyline(hdc, points.data(), n); break;
        case EMR_POLYBEZIER: case EMR_POLYBEZIER16: ok = PolyBezier(hdc, points.data(), count); break;
        case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: ok = PolyBezierTo(hdc, points.data(), count); break;
        default: ok = PolylineTo(hdc, points.data(), count); break;
        }
        break;
    }
    case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16: {
        uint32_t polygons = u(24);
        uint32_t total = u(28);
        if (polygons == 0 || !r.has(32, size_t(polygons) * 4))
            return false;
        std::vector<INT> counts(polygons);
        uint64_t counted = 0;
        for (uint32_t i = 0; i < polygons; ++i) {
            counts[i] = v(32 + size_t(i) * 4);
            if (counts[i] < 0)
                return false;
            counted += uint64_t(counts[i]);
        }
        if (counted != total)
            return false;
        std::vector<POINT> points =
            readPoints(play, r, 32 + size_t(polygons) * 4, total,
                       record->iType == EMR_POLYPOLYGON16 || record->iType == EMR_POLYPOLYLINE16);
        if (points.size() != total || !MetaShapeFits(hdc, points.data(), points.size(), false))
            return false;
        if (record->iType == EMR_POLYPOLYLINE || record->iType == EMR_POLYPOLYLINE16) {
            std::vector<DWORD> lines(counts.begin(), counts.end());
            ok = PolyPolyline(hdc, points.data(), lines.data(), polygons);
        } else {
            ok = PolyPolygon(hdc, points.data(), counts.data(), static_cast<int>(polygons));
        }
        break;
    }
    case EMR_RECTANGLE: case EMR_ELLIPSE: case EMR_INTERSECTCLIPRECT: case EMR_EXCLUDECLIPRECT: {
        RECT b = play.mapRect(v(8), v(12), v(16), v(20));
        const POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
        if (!MetaShapeFits(hdc, corners, 2, record->iType == EMR_ELLIPSE))
            return false;
        switch (record->iType) {
        case EMR_RECTANGLE: ok = Rectangle(hdc, b.left, b.top, b.right, b.bottom); break;
        case EMR_ELLIPSE: ok = Ellipse(hdc, b.left, b.top, b.right, b.bottom); break;
        case EMR_INTERSECTCLIPRECT: ok = IntersectClipRect(hdc, b.left, b.top, b.right, b.bottom) != ERROR; break;
        default: ok = ExcludeClipRect(hdc, b.left, b.top, b.right, b.bottom) != ERROR; break;
        }
        break;
    }
    case EMR_ROUNDRECT: {
        RECT b = play.mapRect(v(8), v(12), v(16), v(20));
        int w = clampLong(std::fabs(v(24) * play.unitX()));
        int h = clampLong(std::fabs(v(28) * play.unitY()));
        const POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
        if (!MetaShapeFits(hdc, corners, 2, true))
            return false;
        ok = RoundRect(hdc, b.left, b.top, b.right, b.bottom, w, h);
        break;
    }
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO: {
        RECT b = play.mapRect(v(8), v(12), v(16), v(20));
        POINT s = play.map(POINT{v(24), v(28)});
        POINT e = play.map(POINT{v(32), v(36)});
        const POINT corners[2] = {{b.left, b.top}, {b.right, b.bottom}};
        if (!MetaShapeFits(hdc, corners, 2, true))
            return false;
        int previous = SetArcDirection(hdc, arcDirectionFor(play));
        switch (record->iType) {
        case EMR_ARC: ok = Arc(hdc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); break;
        case EMR_CHORD: ok = Chord(hdc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); break;
        case EMR_PIE: ok = Pie(hdc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); break;
        default: ok = ArcTo(hdc, b.left, b.top, b.right, b.bottom, s.x, s.y, e.x, e.y); break;
        }
        SetArcDirection(hdc, previous);
        break;
    }
    case EMR_BITBLT: case EMR_STRETCHBLT: {
        // Without a source bitmap: a pattern transfer.
        if (u(88) != 0) {
            ok = playBlt(play, r, record->iType == EMR_STRETCHBLT);
            break;
        }
        RECT b = play.mapRect(v(24), v(28), sum(v(24), v(32)), sum(v(28), v(36)));
        ok = PatBlt(hdc, b.left, b.top, span(b.left, b.right), span(b.top, b.bottom), u(40));
        break;
    }
    case EMR_SETDIBITSTODEVICE: ok = playSetDibits(play, r); break;
    case EMR_STRETCHDIBITS: {
        std::vector<uint32_t> header;
        std::vector<uint8_t> bits;
        if (!readDib(r, u(48), u(52), u(56), u(60), u(64), header, bits))
            return false;
        RECT b = play.mapRect(v(24), v(28), sum(v(24), v(72)), sum(v(28), v(76)));
        ok = StretchDIBits(hdc, b.left, b.top, span(b.left, b.right), span(b.top, b.bottom), v(32), v(36), v(40), v(44),
                           bits.data(), reinterpret_cast<const BITMAPINFO*>(header.data()), u(64), u(68)) != 0;
        break;
    }
    case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: {
        if (!MetaTextFits(hdc))
            return false;
        bool wide = record->iType == EMR_EXTTEXTOUTW;
        uint32_t count = u(44);
        uint32_t offString = u(48);
        UINT options = u(52);
        uint32_t offDx = u(72);
        size_t unit = wide ? 2 : 1;
        if (count > 0x7FFFFFF || !r.has(offString, size_t(count) * unit))
            return false;
        std::vector<WCHAR> text(count);
        for (uint32_t i = 0; i < count; ++i)
            text[i] = wide ? static_cast<WCHAR>(r.u16(offString + size_t(i) * 2))
                           : static_cast<WCHAR>(AnsiCharToUnicode(static_cast<unsigned char>(r.u8(offString + i))));
        POINT origin = play.map(POINT{v(36), v(40)});
        // The spacing, as positions through the mapping so rounding does not add up.
        std::vector<INT> dx;
        if (offDx && count && r.has(offDx, size_t(count) * 4)) {
            dx.resize(count);
            LONG logical = v(36);
            LONG previous = origin.x;
            for (uint32_t i = 0; i < count; ++i) {
                logical = sum(logical, v(offDx + size_t(i) * 4));
                LONG next = play.map(POINT{logical, v(40)}).x;
                dx[i] = static_cast<INT>(std::clamp<int64_t>(int64_t(next) - previous, INT32_MIN, INT32_MAX));
                previous = next;
            }
        }
        if (!MetaSpacingFits(hdc, dx.data(), dx.size()))
            return false;
        RECT rect = play.mapRect(v(56), v(60), v(64), v(68));
        bool withRect = options & (ETO_OPAQUE | ETO_CLIPPED);
        ok = ExtTextOutW(hdc, origin.x, origin.y, options, withRect ? &rect : nullptr, text.data(), count,
                         dx.empty() ? nullptr : dx.data());
        break;
    }
    case EMR_SELECTOBJECT: {
        uint32_t index = u(8);
        if (index & 0x80000000u) {
            HGDIOBJ stock = GetStockObject(static_cast<int>(index & 0x7FFFFFFF));
            ok = stock && selectObject(play, stock);
        } else {
            ok = index > 0 && index < play.table.size() && play.table[index] && selectObject(play, play.table[index]);
        }
        break;
    }
    case EMR_DELETEOBJECT: {
        uint32_t index = u(8);
        if (index == 0 || index >= play.table.size() || !play.table[index])
            return false;
        DeleteObject(play.table[index]);
        play.table[index] = nullptr;
        break;
    }
    case EMR_CREATEPEN:
        ok = putObject(play, u(8), MetaCreatePen(u(12), v(16), u(24)));
        break;
    case EMR_EXTCREATEPEN: {
        // The extended pen's style, width and colour (at 28, 32 and 40); a pen of a pattern
        // brush draws in its colour, and dashes of its own as a solid line.
        DWORD style = u(28);
        const DWORD dashes = style & PS_STYLE_MASK;
        if (dashes == PS_USERSTYLE || dashes == PS_ALTERNATE)
            style = (style & ~DWORD(PS_STYLE_MASK)) | PS_SOLID;
        ok = putObject(play, u(8), MetaCreatePen(style, v(32), u(40)));
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{u(12), u(16), u(20)};
        if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED)
            brush = LOGBRUSH{BS_SOLID, brush.lbColor, 0};
        ok = putObject(play, u(8), CreateBrushIndirect(&brush));
        break;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        std::vector<uint32_t> header;
        std::vector<uint8_t> bits;
        UINT usage = u(12);
        if (!readDib(r, u(16), u(20), u(24), u(28), usage, header, bits))
            return false;
        std::vector<uint8_t> packed(header.size() * 4);
        std::memcpy(packed.data(), header.data(), packed.size());
        size_t bitsSize = 0;
        packed.resize(MetaDibHeaderSize(packed.data(), packed.size(), usage, &bitsSize));
        packed.insert(packed.end(), bits.begin(), bits.end());
        ok = putObject(play, u(8), CreateDIBPatternBrushPt(packed.data(), usage));
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        if (!r.has(12, 92))
            return false;
        LOGFONT font{};
        LONG* values[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
        for (size_t i = 0; i < 5; ++i)
            *values[i] = v(12 + i * 4);
        BYTE* attributes[] = {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
                              &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily};
        for (size_t i = 0; i < 8; ++i)
            *attributes[i] = static_cast<BYTE>(r.u8(32 + i));
        for (size_t i = 0; i < LF_FACESIZE - 1; ++i) {
            WCHAR c = static_cast<WCHAR>(r.u16(40 + i * 2));
            if (!c)
                break;
            WideCharToMultiByte(CP_ACP, 0, &c, 1, &font.lfFaceName[i], 1, nullptr, nullptr);
        }
        ok = putObject(play, u(8), CreateFontIndirect(&font));
        break;
    }
    default:
        // Records without an effect here (comments, palettes, colour adjustment) pass.
        break;
    }
    return ok && !r.bad();
}

} // namespace

bool EmfValidate(const std::vector<uint8_t>& bytes)
{
    MetaReader r(bytes.data(), bytes.size());
    uint32_t type = r.u32(0);
    uint32_t size = r.u32(4);
    uint32_t signature = r.u32(40);
    if (r.bad() || type != EMR_HEADER || size < kMinHeader || signature != ENHMETA_SIGNATURE)
        return false;
    return walkRecords(bytes, [](const ENHMETARECORD*) { return true; });
}

} // namespace platform

using namespace platform;

BOOL EnumEnhMetaFile(HDC hdc, HENHMETAFILE metafile, ENHMFENUMPROC proc, LPVOID data, const RECT* rect)
{
    auto object = MetaFileFromHandle(metafile, true);
    if (!object || !proc || (hdc && !DcFromHandle(hdc)))
        return FALSE;
    const std::vector<uint8_t>& bytes = object->bytes();
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(metafile, sizeof header, &header);

    EmfPlay play;
    play.hdc = hdc;
    play.table.assign(std::max<size_t>(header.nHandles, 1), nullptr);
    int saved = 0;
    if (hdc && rect) {
        // The frame (0.01 mm, inclusive) in reference pixels, mapped onto the rectangle.
        auto pixels = [](LONG v, LONG mm, LONG px) {
            return mm > 0 ? double(std::lround(double(v) * px / (mm * 100.0))) : double(v);
        };
        double left = pixels(header.rclFrame.left, header.szlMillimeters.cx, header.szlDevice.cx);
        double top = pixels(header.rclFrame.top, header.szlMillimeters.cy, header.szlDevice.cy);
        double right = pixels(header.rclFrame.right, header.szlMillimeters.cx, header.szlDevice.cx);
        double bottom = pixels(header.rclFrame.bottom, header.szlMillimeters.cy, header.szlDevice.cy);
        DeviceContext* target = DcFromHandle(hdc);
        RECT device = RECT{DcLPtoDP(*target, POINT{rect->left, rect->top}).x, DcLPtoDP(*target, POINT{rect->left, rect->top}).y,
                           DcLPtoDP(*target, POINT{rect->right, rect->bottom}).x,
                           DcLPtoDP(*target, POINT{rect->right, rect->bottom}).y};
        double width = std::max(right - left + 1, 1.0);
        double height = std::max(bottom - top + 1, 1.0);
        play.frameLeft = left;
        play.frameTop = top;
        play.scaleX = (double(device.right) - device.left) / width;
        play.scaleY = (double(device.bottom) - device.top) / height;
        play.targetLeft = device.left;
        play.targetTop = device.top;
        play.shadow = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        HRGN clip = CreateRectRgn(0, 0, 0, 0);
        if (GetClipRgn(hdc, clip) == 1)
            play.startClip = clip;
        else
            DeleteObject(clip);
        saved = SaveDC(hdc);
        SetMapMode(hdc, MM_TEXT);
        SetWindowOrgEx(hdc, 0, 0, nullptr);
        SetViewportOrgEx(hdc, 0, 0, nullptr);
        playState().plays.push_back(&play);
    }
    bool completed = true;
    bool wellFormed = walkRecords(bytes, [&](const ENHMETARECORD* record) {
        if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(play.table.data()), record,
                  static_cast<int>(play.table.size()), reinterpret_cast<LPARAM>(data))) {
            completed = false;
            return false;
        }
        return true;
    });
    if (play.shadow) {
        auto& plays = playState().plays;
        plays.erase(std::remove(plays.begin(), plays.end(), &play), plays.end());
        RestoreDC(hdc, saved);
        DeleteDC(play.shadow);
    }
    for (HGDIOBJ created : {play.pen, play.font, static_cast<HGDIOBJ>(play.startClip)})
        if (created)
            DeleteObject(created);
    for (HGDIOBJ created : play.table)
        if (created)
            DeleteObject(created);
    return completed && wellFormed ? TRUE : FALSE;
}

BOOL PlayEnhMetaFileRecord(HDC hdc, HANDLETABLE* table, const ENHMETARECORD* record, UINT)
{
    EmfPlay* play = findPlay(hdc, table);
    if (!play || !record || record->nSize < 8)
        return FALSE;
    return playRecord(*play, record) ? TRUE : FALSE;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect)
{
    if (!DcFromHandle(hdc) || !rect)
        return FALSE;
    // A record that cannot be played does not stop the ones after it; the play then answers
    // FALSE.
    bool ok = true;
    BOOL enumerated = EnumEnhMetaFile(
        hdc, metafile,
        [](HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM data) -> int {
            if (!PlayEnhMetaFileRecord(dc, table, record, static_cast<UINT>(objects)))
                *reinterpret_cast<bool*>(data) = false;
            return 1;
        },
        &ok, rect);
    return enumerated && ok ? TRUE : FALSE;
}
