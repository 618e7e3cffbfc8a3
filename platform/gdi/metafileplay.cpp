// Windows metafiles read back: the check of a metafile's header and record chain, enumeration,
// and playing each record as the GDI call it stands for, on the DC's own mapping.
#include "platform/gdi/metafile_internal.h"

#include "platform/gdi/dib.h"

#include "platform/gdi/region.h"
#include "platform/gdi/text.h"

namespace platform {

namespace {

constexpr size_t kHeaderBytes = sizeof(METAHEADER);

// A record's bytes, parameters from offset 6.
struct WmfRecord {
    const uint8_t* data;
    size_t size;
};

// Walks the record chain after the header: each record inside the data, at least its own
// header long, the chain ended by META_EOF or exactly by the end of the data.
template <class Visit>
bool walkRecords(const std::vector<uint8_t>& bytes, Visit visit)
{
    size_t at = kHeaderBytes;
    while (at < bytes.size()) {
        MetaReader r(bytes.data() + at, bytes.size() - at);
        uint32_t words = r.u32(0);
        uint32_t function = r.u16(4);
        if (r.bad() || words < 3 || words > (bytes.size() - at) / 2)
            return false;
        size_t size = size_t(words) * 2;
        if (!visit(WmfRecord{bytes.data() + at, size}))
            return true;
        if (function == META_EOF)
            return true;
        at += size;
    }
    return at == bytes.size();
}

int tableSize(const std::vector<uint8_t>& bytes)
{
    return static_cast<int>(MetaReader(bytes.data(), bytes.size()).u16(10));
}

// Objects made by a play that a record refers to but this layer does not make (regions and old
// device bitmaps): the slot is taken, selecting it fails.
HGDIOBJ placeholder()
{
    static int marker;
    return reinterpret_cast<HGDIOBJ>(&marker);
}

// The brush of an old device-bitmap pattern record: the bitmap's description (type, width,
// height, bytes a row, planes and bits a pixel, a pointer word the file cannot use), 18 unused
// bytes, then the rows. A monochrome pattern paints in the text and background colours of the
// moment it paints, like any monochrome brush; a colour pattern becomes a DIB pattern of its
// pixels (dib.h: DibFromDeviceBitmap). One that cannot be read takes its slot unmade, and
// selecting it fails.
HGDIOBJ oldPatternBrush(MetaReader& r)
{
    const int width = r.s16(8), height = r.s16(10), rowBytes = r.s16(12);
    const uint8_t planes = r.u8(14), bitsPerPixel = r.u8(15);
    const size_t rowsAt = 6 + 14 + 18;
    if (r.bad() || !r.has(rowsAt, 0))
        return placeholder();
    const uint8_t* rows = r.at(rowsAt, 0);
    const size_t size = r.size() - rowsAt;
    const COLORREF unused[2] = {0, 0};
    std::vector<uint8_t> dib;
    if (!DibFromDeviceBitmap(width, height, rowBytes, planes, bitsPerPixel, rows, size, unused, &dib))
        return placeholder();
    HBRUSH brush = nullptr;
    if (bitsPerPixel == 1) {
        BITMAP description{0, width, height, rowBytes, 1, 1, const_cast<uint8_t*>(rows)};
        HBITMAP bitmap = CreateBitmapIndirect(&description);
        if (bitmap)
            brush = CreatePatternBrush(bitmap);
        DeleteObject(bitmap);
    } else {
        brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    }
    return brush ? brush : placeholder();
}

// META_BITBLT and META_STRETCHBLT of a device bitmap (its description, then its rows top row
// first, at `at`) onto (x, y, w, h) from the source rectangle counted from its top row. A
// monochrome bitmap paints its 0 bits in the text colour and its 1 bits in the background
// colour, as a monochrome source does.
bool playDeviceBitmap(HDC hdc, MetaReader& r, size_t at, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                      DWORD rop)
{
    const int width = r.s16(at + 2), height = r.s16(at + 4), rowBytes = r.s16(at + 6);
    const uint8_t planes = r.u8(at + 8), bitsPerPixel = r.u8(at + 9);
    if (r.bad() || !r.has(at + 10, 0))
        return false;
    const COLORREF colours[2] = {GetTextColor(hdc), GetBkColor(hdc)};
    std::vector<uint8_t> dib;
    if (!DibFromDeviceBitmap(width, height, rowBytes, planes, bitsPerPixel, r.at(at + 10, 0), r.size() - at - 10,
                             colours, &dib))
        return false;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const size_t header = info->bmiHeader.biSize + (bitsPerPixel <= 8 ? (size_t(1) << bitsPerPixel) * sizeof(RGBQUAD) : 0);
    // The DIB's rows count up from its bottom row.
    return StretchDIBits(hdc, x, y, w, h, sx, height - sy - sh, sw, sh, dib.data() + header, info, DIB_RGB_COLORS,
                         rop) != 0;
}

bool freeSlot(HANDLETABLE* table, UINT objects, HGDIOBJ object)
{
    if (!object)
        return false;
    for (UINT i = 0; i < objects; ++i) {
        if (!table->objectHandle[i]) {
            table->objectHandle[i] = object;
            return true;
        }
    }
    // No room in the table the header announced: the object is not kept.
    if (object != placeholder())
        DeleteObject(object);
    return false;
}

HGDIOBJ slotObject(HANDLETABLE* table, UINT objects, uint32_t index)
{
    if (index >= objects)
        return nullptr;
    HGDIOBJ object = table->objectHandle[index];
    return object == placeholder() ? nullptr : object;
}

// A font record's logical font: five 16-bit values, eight bytes, then the face name.
LOGFONT readFont(MetaReader& r, size_t at, bool wide32)
{
    LOGFONT font{};
    size_t step = wide32 ? 4 : 2;
    LONG* values[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
    for (size_t i = 0; i < 5; ++i)
        *values[i] = wide32 ? r.s32(at + i * step) : r.s16(at + i * step);
    size_t bytesAt = at + 5 * step;
    BYTE* attributes[] = {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet,
                          &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily};
    for (size_t i = 0; i < 8; ++i)
        *attributes[i] = static_cast<BYTE>(r.u8(bytesAt + i));
    return font;
}

bool boxFits(HDC hdc, int left, int top, int right, int bottom, bool curve)
{
    const POINT corners[2] = {{left, top}, {right, bottom}};
    return MetaShapeFits(hdc, corners, 2, curve);
}

bool curveFits(HDC hdc, int left, int top, int right, int bottom)
{
    return boxFits(hdc, left, top, right, bottom, true);
}

bool lineFits(HDC hdc, int x, int y)
{
    POINT ends[2] = {{0, 0}, {x, y}};
    GetCurrentPositionEx(hdc, &ends[0]);
    return MetaShapeFits(hdc, ends, 2, false);
}

// A region record's rectangles (logical units): the header, then scans of a top, a bottom, pairs
// of left and right, and the count again. Null when the record is damaged.
HRGN readRegion(MetaReader& r)
{
    const uint32_t scans = r.u16(6 + 10);
    std::vector<RECT> rects;
    size_t at = 6 + 22;
    for (uint32_t i = 0; i < scans; ++i) {
        const uint32_t count = r.u16(at);
        const int top = r.s16(at + 2), bottom = r.s16(at + 4);
        if (r.bad() || count % 2 || !r.has(at + 6, size_t(count) * 2 + 2) || r.u16(at + 6 + size_t(count) * 2) != count)
            return nullptr;
        for (uint32_t k = 0; k < count; k += 2) {
            const int left = r.s16(at + 6 + size_t(k) * 2), right = r.s16(at + 8 + size_t(k) * 2);
            if (left < right && top < bottom)
                rects.push_back(RECT{left, top, right, bottom});
        }
        at += 8 + size_t(count) * 2;
    }
    return r.bad() ? nullptr : RegionHandle(RegionData::fromRects(rects));
}

// Makes a region of the table (logical units) the clip, through the DC's mapping.
bool selectClipRegion(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* region = object ? RegionFromHandle(static_cast<HRGN>(object)) : nullptr;
    if (!dc || !region)
        return false;
    std::vector<RECT> rects = region->data().rects();
    for (RECT& r : rects)
        r = DcRectToDevice(*dc, r);
    RegionData device = RegionData::fromRects(rects);
    return DcSelectClip(*dc, &device, RGN_COPY) != ERROR;
}

bool playDib(HDC hdc, MetaReader& r, size_t at, UINT usage, int x, int y, int w, int h, int sx, int sy,
             int sw, int sh, DWORD rop)
{
    size_t bitsSize = 0;
    const uint8_t* dib = r.at(at, 0);
    size_t header = dib ? MetaDibHeaderSize(dib, r.size() - at, usage, &bitsSize) : 0;
    if (!header || !r.has(at + header, bitsSize))
        return false;
    return StretchDIBits(hdc, x, y, w, h, sx, sy, sw, sh, dib + header, reinterpret_cast<const BITMAPINFO*>(dib),
                         usage, rop) != 0;
}

} // namespace

HPEN MetaCreatePen(UINT style, int width, COLORREF colour)
{
    // End caps and joins need a geometric pen.
    if (style & (PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK)) {
        LOGBRUSH brush{BS_SOLID, colour, 0};
        return ExtCreatePen(style | PS_GEOMETRIC, static_cast<DWORD>(std::max(width, 1)), &brush, 0, nullptr);
    }
    return CreatePen(static_cast<int>(style & PS_STYLE_MASK), width, colour);
}

bool WmfValidate(const std::vector<uint8_t>& bytes)
{
    MetaReader r(bytes.data(), bytes.size());
    uint32_t type = r.u16(0);
    uint32_t headerWords = r.u16(2);
    if (r.bad() || bytes.size() < kHeaderBytes || (type != 1 && type != 2) || headerWords != kHeaderBytes / 2)
        return false;
    return walkRecords(bytes, [](const WmfRecord&) { return true; });
}

} // namespace platform

using namespace platform;

BOOL EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data)
{
    auto object = MetaFileFromHandle(metafile, false);
    if (!object || !proc || (hdc && !DcFromHandle(hdc)))
        return FALSE;
    const std::vector<uint8_t>& bytes = object->bytes();
    int objects = tableSize(bytes);
    std::vector<HGDIOBJ> table(static_cast<size_t>(std::max(objects, 1)), nullptr);
    // Each record is copied to aligned memory before the procedure sees it.
    std::vector<uint16_t> copy;
    bool completed = true;
    bool wellFormed = walkRecords(bytes, [&](const WmfRecord& record) {
        copy.assign((record.size + 1) / 2 + 2, 0);
        std::memcpy(copy.data(), record.data, record.size);
        if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(table.data()), reinterpret_cast<METARECORD*>(copy.data()),
                  objects, data)) {
            completed = false;
            return false;
        }
        return true;
    });
    // The play's objects end with it.
    for (HGDIOBJ& created : table)
        if (created && created != placeholder())
            DeleteObject(created);
    return completed && wellFormed ? TRUE : FALSE;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile)
{
    if (!DcFromHandle(hdc) || !MetaFileFromHandle(metafile, false))
        return FALSE;
    // The DC's objects and attributes come back after the play; a damaged record does not stop
    // the records after it, but the play then answers FALSE.
    struct Play {
        int base = 0;  // the DC's depth with the play's own save
        int depth = 0; // saves made by the records since
        bool ok = true;
        HRGN startClip = nullptr; // the DC's clip when the play began, or null for none
    } play;
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(hdc, clip) == 1)
        play.startClip = clip;
    else
        DeleteObject(clip);
    play.base = SaveDC(hdc);
    BOOL enumerated = EnumMetaFile(
        hdc, metafile,
        [](HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) -> int {
            Play& p = *reinterpret_cast<Play*>(data);
            bool played = true;
            if (record->rdFunction == META_RESTOREDC) {
                // Only the records' own saves can be restored: a relative level within them,
                // or an absolute one counted from the play's start.
                int level = static_cast<int16_t>(record->rdParm[0]);
                int target = level < 0 ? p.depth + level + 1 : level;
                played = level != 0 && target >= 1 && target <= p.depth && RestoreDC(dc, p.base + target);
                if (played)
                    p.depth = target - 1;
            } else {
                played = PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
                if (played && record->rdFunction == META_SAVEDC)
                    ++p.depth;
                // A region replaces the records' clip, never the one the play began inside.
                if (played && p.startClip &&
                    (record->rdFunction == META_SELECTCLIPREGION || record->rdFunction == META_SELECTOBJECT))
                    played = ExtSelectClipRgn(dc, p.startClip, RGN_AND) != ERROR;
            }
            p.ok = p.ok && played;
            return 1;
        },
        reinterpret_cast<LPARAM>(&play));
    RestoreDC(hdc, play.base);
    if (play.startClip)
        DeleteObject(play.startClip);
    return enumerated && play.ok ? TRUE : FALSE;
}

BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, METARECORD* record, UINT objects)
{
    if (!record || !table || record->rdSize < 3 || record->rdSize > 0x7FFFFFFF / 2)
        return FALSE;
    MetaReader r(reinterpret_cast<const uint8_t*>(record), size_t(record->rdSize) * 2);
    auto p = [&](int i) { return r.s16(6 + size_t(i) * 2); };
    auto u = [&](int i) { return r.u16(6 + size_t(i) * 2); };
    auto colour = [&](int i) { return static_cast<COLORREF>(r.u32(6 + size_t(i) * 2)); };
    BOOL ok = TRUE;
    switch (record->rdFunction) {
    case META_EOF: break;
    case META_SAVEDC: ok = SaveDC(hdc) != 0; break;
    case META_RESTOREDC: ok = RestoreDC(hdc, p(0)); break;
    case META_SETBKMODE: ok = SetBkMode(hdc, int(u(0))) != 0; break;
    case META_SETMAPMODE: ok = SetMapMode(hdc, int(u(0))) != 0; break;
    case META_SETROP2: ok = SetROP2(hdc, int(u(0))) != 0; break;
    case META_SETPOLYFILLMODE: ok = SetPolyFillMode(hdc, int(u(0))) != 0; break;
    case META_SETSTRETCHBLTMODE: ok = SetStretchBltMode(hdc, int(u(0))) != 0; break;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc, p(0)); break;
    case META_SETTEXTALIGN: SetTextAlign(hdc, u(0)); break;
    case META_SETBKCOLOR: SetBkColor(hdc, colour(0)); break;
    case META_SETTEXTCOLOR: SetTextColor(hdc, colour(0)); break;
    case META_SETTEXTJUSTIFICATION: ok = SetTextJustification(hdc, p(1), p(0)); break;
    case META_SETWINDOWORG: ok = SetWindowOrgEx(hdc, p(1), p(0), nullptr); break;
    case META_SETWINDOWEXT: ok = SetWindowExtEx(hdc, p(1), p(0), nullptr); break;
    case META_SETVIEWPORTORG: ok = SetViewportOrgEx(hdc, p(1), p(0), nullptr); break;
    case META_SETVIEWPORTEXT: ok = SetViewportExtEx(hdc, p(1), p(0), nullptr); break;
    case META_OFFSETWINDOWORG: ok = OffsetWindowOrgEx(hdc, p(1), p(0), nullptr); break;
    case META_OFFSETVIEWPORTORG: ok = OffsetViewportOrgEx(hdc, p(1), p(0), nullptr); break;
    case META_SCALEVIEWPORTEXT: ok = ScaleViewportExtEx(hdc, p(3), p(2), p(1), p(0), nullptr); break;
    case META_SCALEWINDOWEXT: {
        SIZE ext{};
        ok = p(2) && p(0) && GetWindowExtEx(hdc, &ext) &&
             SetWindowExtEx(hdc, MulDiv(ext.cx, p(3), p(2)), MulDiv(ext.cy, p(1), p(0)), nullptr);
        break;
    }
    case META_MOVETO: ok = MoveToEx(hdc, p(1), p(0), nullptr); break;
    case META_LINETO: ok = lineFits(hdc, p(1), p(0)) && LineTo(hdc, p(1), p(0)); break;
    case META_INTERSECTCLIPRECT: ok = IntersectClipRect(hdc, p(3), p(2), p(1), p(0)) != ERROR; break;
    case META_EXCLUDECLIPRECT: ok = ExcludeClipRect(hdc, p(3), p(2), p(1), p(0)) != ERROR; break;
    case META_RECTANGLE:
        ok = boxFits(hdc, p(3), p(2), p(1), p(0), false) && Rectangle(hdc, p(3), p(2), p(1), p(0));
        break;
    case META_ELLIPSE: ok = curveFits(hdc, p(3), p(2), p(1), p(0)) && Ellipse(hdc, p(3), p(2), p(1), p(0)); break;
    case META_ROUNDRECT:
        ok = curveFits(hdc, p(5), p(4), p(3), p(2)) && RoundRect(hdc, p(5), p(4), p(3), p(2), p(1), p(0));
        break;
    case META_ARC:
        ok = curveFits(hdc, p(7), p(6), p(5), p(4)) && Arc(hdc, p(7), p(6), p(5), p(4), p(3), p(2), p(1), p(0));
        break;
    case META_CHORD:
        ok = curveFits(hdc, p(7), p(6), p(5), p(4)) && Chord(hdc, p(7), p(6), p(5), p(4), p(3), p(2), p(1), p(0));
        break;
    case META_PIE:
        ok = curveFits(hdc, p(7), p(6), p(5), p(4)) && Pie(hdc, p(7), p(6), p(5), p(4), p(3), p(2), p(1), p(0));
        break;
    case META_SETPIXEL: SetPixel(hdc, p(3), p(2), colour(0)); break;
    case META_PATBLT: ok = PatBlt(hdc, p(5), p(4), p(3), p(2), r.u32(6)); break;
    case META_POLYGON:
    case META_POLYLINE: {
        int count = p(0);
        if (count < 0 || !r.has(8, size_t(count) * 4))
            return FALSE;
        std::vector<POINT> points(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            points[size_t(i)] = POINT{p(1 + 2 * i), p(2 + 2 * i)};
        if (!MetaShapeFits(hdc, points.data(), points.size(), false))
            return FALSE;
        ok = record->rdFunction == META_POLYGON ? Polygon(hdc, points.data(), count)
                                                : Polyline(hdc, points.data(), count);
        break;
    }
    case META_POLYPOLYGON: {
        int polygons = p(0);
        if (polygons <= 0 || !r.has(8, size_t(polygons) * 2))
            return FALSE;
        std::vector<INT> counts(static_cast<size_t>(polygons));
        size_t total = 0;
        for (int i = 0; i < polygons; ++i) {
            counts[size_t(i)] = p(1 + i);
            if (counts[size_t(i)] < 0)
                return FALSE;
            total += size_t(counts[size_t(i)]);
        }
        size_t at = 8 + size_t(polygons) * 2;
        if (!r.has(at, total * 4))
            return FALSE;
        std::vector<POINT> points(total);
        for (size_t i = 0; i < total; ++i)
            points[i] = POINT{r.s16(at + i * 4), r.s16(at + i * 4 + 2)};
        ok = MetaShapeFits(hdc, points.data(), points.size(), false) &&
             PolyPolygon(hdc, points.data(), counts.data(), polygons);
        break;
    }
    case META_TEXTOUT: {
        if (!MetaTextFits(hdc))
            return FALSE;
        int count = p(0);
        size_t after = 8 + ((size_t(std::max(count, 0)) + 1) & ~size_t(1));
        if (count < 0 || !r.has(8, size_t(count)) || !r.has(after, 4))
            return FALSE;
        ok = TextOut(hdc, r.s16(after + 2), r.s16(after), reinterpret_cast<LPCSTR>(r.at(8, size_t(count))), count);
        break;
    }
    case META_EXTTEXTOUT: {
        if (!MetaTextFits(hdc))
            return FALSE;
        int count = p(2);
        UINT options = u(3);
        size_t at = 14;
        RECT rect{};
        bool withRect = options & (ETO_OPAQUE | ETO_CLIPPED);
        if (withRect) {
            rect = RECT{r.s16(14), r.s16(16), r.s16(18), r.s16(20)};
            at = 22;
        }
        if (count < 0 || !r.has(at, size_t(count)))
            return FALSE;
        const char* text = reinterpret_cast<const char*>(r.at(at, size_t(count)));
        size_t dxAt = at + ((size_t(count) + 1) & ~size_t(1));
        std::vector<INT> dx;
        if (count > 0 && r.has(dxAt, size_t(count) * 2)) {
            for (int i = 0; i < count; ++i)
                dx.push_back(r.s16(dxAt + size_t(i) * 2));
        }
        if (!MetaSpacingFits(hdc, dx.data(), dx.size()))
            return FALSE;
        ok = ExtTextOut(hdc, p(1), p(0), options, withRect ? &rect : nullptr, text, static_cast<UINT>(count),
                        dx.empty() ? nullptr : dx.data());
        break;
    }
    case META_STRETCHDIB:
        ok = playDib(hdc, r, 28, u(2), p(10), p(9), p(8), p(7), p(6), p(5), p(4), p(3), r.u32(6));
        break;
    case META_DIBSTRETCHBLT:
        ok = playDib(hdc, r, 26, DIB_RGB_COLORS, p(9), p(8), p(7), p(6), p(5), p(4), p(3), p(2), r.u32(6));
        break;
    case META_BITBLT:
        // The form without a bitmap is a pattern transfer.
        if (r.size() == (size_t(META_BITBLT >> 8) + 3) * 2)
            ok = PatBlt(hdc, p(8), p(7), p(6), p(5), r.u32(6));
        else
            ok = playDeviceBitmap(hdc, r, 22, p(7), p(6), p(5), p(4), p(3), p(2), p(5), p(4), r.u32(6));
        break;
    case META_STRETCHBLT:
        if (r.size() == (size_t(META_STRETCHBLT >> 8) + 3) * 2)
            ok = PatBlt(hdc, p(10), p(9), p(8), p(7), r.u32(6));
        else
            ok = playDeviceBitmap(hdc, r, 26, p(9), p(8), p(7), p(6), p(5), p(4), p(3), p(2), r.u32(6));
        break;
    case META_DIBBITBLT:
        if (!r.has(22, sizeof(BITMAPINFOHEADER))) // the form without a bitmap is a pattern transfer
            ok = PatBlt(hdc, p(8), p(7), p(6), p(5), r.u32(6));
        else
            ok = playDib(hdc, r, 22, DIB_RGB_COLORS, p(7), p(6), p(5), p(4), p(3), p(2), p(5), p(4), r.u32(6));
        break;
    case META_SELECTOBJECT: {
        HGDIOBJ object = slotObject(table, objects, u(0));
        if (object && GetObjectType(object) == OBJ_REGION)
            ok = selectClipRegion(hdc, object);
        else
            ok = object && SelectObject(hdc, object);
        break;
    }
    case META_SELECTCLIPREGION: ok = selectClipRegion(hdc, slotObject(table, objects, u(0))); break;
    case META_SELECTPALETTE: {
        HGDIOBJ object = slotObject(table, objects, u(0));
        ok = object && SelectPalette(hdc, static_cast<HPALETTE>(object), FALSE);
        break;
    }
    case META_REALIZEPALETTE: RealizePalette(hdc); break;
    case META_DELETEOBJECT: {
        uint32_t index = u(0);
        if (index >= objects || !table->objectHandle[index])
            return FALSE;
        if (table->objectHandle[index] != placeholder())
            DeleteObject(table->objectHandle[index]);
        table->objectHandle[index] = nullptr;
        break;
    }
    case META_CREATEPENINDIRECT:
        ok = freeSlot(table, objects, MetaCreatePen(u(0), p(1), colour(3)));
        break;
    case META_CREATEBRUSHINDIRECT: {
        LOGBRUSH brush{u(0), colour(1), u(3)};
        if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_NULL && brush.lbStyle != BS_HATCHED)
            brush = LOGBRUSH{BS_SOLID, brush.lbColor, 0};
        ok = freeSlot(table, objects, CreateBrushIndirect(&brush));
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        UINT usage = u(1);
        size_t bitsSize = 0;
        const uint8_t* dib = r.at(10, 0);
        size_t header = dib ? MetaDibHeaderSize(dib, r.size() - 10, usage, &bitsSize) : 0;
        // The record's DIB sits on a word boundary; the brush reads its header as DWORDs.
        std::vector<uint32_t> aligned;
        if (header && r.has(10 + header, bitsSize)) {
            aligned.resize((header + bitsSize + 3) / 4);
            std::memcpy(aligned.data(), dib, header + bitsSize);
        }
        HBRUSH brush = aligned.empty() ? nullptr : CreateDIBPatternBrushPt(aligned.data(), usage);
        ok = freeSlot(table, objects, brush);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        LOGFONT font = readFont(r, 6, false);
        size_t length = r.size() > 24 ? std::min<size_t>(r.size() - 24, LF_FACESIZE - 1) : 0;
        if (length)
            std::memcpy(font.lfFaceName, r.at(24, length), length);
        font.lfFaceName[length] = 0;
        ok = !r.bad() && freeSlot(table, objects, CreateFontIndirect(&font));
        break;
    }
    case META_CREATEPALETTE: {
        uint32_t count = u(1);
        if (!r.has(10, size_t(count) * 4))
            return FALSE;
        std::vector<uint8_t> log(4 + std::max<size_t>(count, 1) * 4, 0);
        log[0] = 0x00;
        log[1] = 0x03;
        log[2] = static_cast<uint8_t>(count);
        log[3] = static_cast<uint8_t>(count >> 8);
        std::memcpy(log.data() + 4, r.at(10, size_t(count) * 4), size_t(count) * 4);
        ok = freeSlot(table, objects, CreatePalette(reinterpret_cast<const LOGPALETTE*>(log.data())));
        break;
    }
    case META_CREATEREGION: {
        HRGN region = readRegion(r);
        ok = region && freeSlot(table, objects, region);
        break;
    }
    case META_CREATEPATTERNBRUSH:
        ok = freeSlot(table, objects, oldPatternBrush(r));
        break;
    default:
        // Records without a drawing effect here (escapes, relative mode, palettes' animation)
        // are passed over.
        break;
    }
    return ok && !r.bad() ? TRUE : FALSE;
}
