// Recording of Windows metafile records: 16-bit words, parameters in reverse order, objects in
// the lowest free slot of the handle table.
#include "platform/gdi/metafile_internal.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"

#include <cmath>
#include <optional>
#include <string>

namespace platform {

namespace {

class WmfRecorder : public MetaRecorder {
public:
    explicit WmfRecorder(DeviceContext& dc) : MetaRecorder(dc) {}

    void value(MetaValue what, DWORD value) override
    {
        switch (what) {
        case MetaValue::BkColor: record(META_SETBKCOLOR, {}, value); break;
        case MetaValue::TextColor: record(META_SETTEXTCOLOR, {}, value); break;
        case MetaValue::BkMode: record(META_SETBKMODE, {int(value)}); break;
        case MetaValue::Rop2: record(META_SETROP2, {int(value)}); break;
        case MetaValue::PolyFillMode: record(META_SETPOLYFILLMODE, {int(value)}); break;
        case MetaValue::StretchMode: record(META_SETSTRETCHBLTMODE, {int(value)}); break;
        case MetaValue::TextAlign: record(META_SETTEXTALIGN, {int(value)}); break;
        case MetaValue::CharExtra: record(META_SETTEXTCHAREXTRA, {int(value)}); break;
        case MetaValue::MapMode: record(META_SETMAPMODE, {int(value)}); break;
        case MetaValue::ArcDirection: break; // the format has no record for it
        }
    }

    void pair(MetaPair what, int x, int y) override
    {
        static const WORD functions[] = {META_SETWINDOWORG, META_SETWINDOWEXT, META_SETVIEWPORTORG,
                                         META_SETVIEWPORTEXT, META_OFFSETWINDOWORG,
                                         META_OFFSETVIEWPORTORG, META_MOVETO, META_LINETO};
        record(functions[static_cast<int>(what)], {y, x});
    }

    void scaleExtent(bool viewport, int xNum, int xDenom, int yNum, int yDenom) override
    {
        record(viewport ? META_SCALEVIEWPORTEXT : META_SCALEWINDOWEXT, {yDenom, yNum, xDenom, xNum});
    }

    void justification(int extra, int count) override { record(META_SETTEXTJUSTIFICATION, {count, extra}); }

    void poly(MetaPoly what, const POINT* points, size_t count) override
    {
        std::vector<POINT> all;
        POINT current = m_dc.state().currentPos;
        switch (what) {
        case MetaPoly::Polyline: writePoints(META_POLYLINE, points, count); break;
        case MetaPoly::Polygon: writePoints(META_POLYGON, points, count); break;
        case MetaPoly::PolylineTo:
            // No such record: a polyline from the current position, which then moves on.
            all.push_back(current);
            all.insert(all.end(), points, points + count);
            writePoints(META_POLYLINE, all.data(), all.size());
            pair(MetaPair::MoveTo, all.back().x, all.back().y);
            break;
        case MetaPoly::PolyBezier:
        case MetaPoly::PolyBezierTo: {
            // No curve records: the curves are flattened in logical units.
            bool to = what == MetaPoly::PolyBezierTo;
            all.push_back(to ? current : points[0]);
            for (size_t i = to ? 0 : 1; i + 2 < count; i += 3)
                FlattenBezier(all.back(), points[i], points[i + 1], points[i + 2], all);
            writePoints(META_POLYLINE, all.data(), all.size());
            if (to)
                pair(MetaPair::MoveTo, all.back().x, all.back().y);
            break;
        }
        }
    }

    void polyPolygon(const POINT* points, const INT* counts, int polygons) override
    {
        size_t total = 0;
        for (int i = 0; i < polygons; ++i)
            total += static_cast<size_t>(counts[i]);
        size_t at = begin(META_POLYPOLYGON);
        m_out.s16(polygons);
        for (int i = 0; i < polygons; ++i)
            m_out.s16(counts[i]);
        for (size_t i = 0; i < total; ++i) {
            m_out.s16(points[i].x);
            m_out.s16(points[i].y);
        }
        end(at);
    }

    void box(MetaBox what, const RECT& r) override
    {
        static const WORD functions[] = {META_RECTANGLE, META_ELLIPSE, META_INTERSECTCLIPRECT,
                                         META_EXCLUDECLIPRECT};
        record(functions[static_cast<int>(what)], {int(r.bottom), int(r.right), int(r.top), int(r.left)});
    }

    void roundRect(const RECT& r, int width, int height) override
    {
        record(META_ROUNDRECT, {height, width, int(r.bottom), int(r.right), int(r.top), int(r.left)});
    }

    void arc(MetaArc what, const RECT& r, POINT start, POINT end) override
    {
        std::initializer_list<int> words = {int(end.y), int(end.x), int(start.y), int(start.x),
                                            int(r.bottom), int(r.right), int(r.top), int(r.left)};
        switch (what) {
        case MetaArc::Arc: record(META_ARC, words); break;
        case MetaArc::Chord: record(META_CHORD, words); break;
        case MetaArc::Pie: record(META_PIE, words); break;
        case MetaArc::ArcTo: {
            // No such record: a line to where the arc starts, the arc, and a move to its end.
            POINT a = MetaArcEnd(r, start);
            POINT b = MetaArcEnd(r, end);
            pair(MetaPair::LineTo, a.x, a.y);
            record(META_ARC, words);
            pair(MetaPair::MoveTo, b.x, b.y);
            break;
        }
        }
    }

    void setPixel(int x, int y, COLORREF colour) override { record(META_SETPIXEL, {}, colour, {y, x}); }

    void patBlt(int x, int y, int width, int height, DWORD rop) override
    {
        record(META_PATBLT, {}, rop, {height, width, y, x});
    }

    void stretchDib(const RECT& d, const RECT& s, const void* info, size_t header, const void* bits,
                    size_t bitsSize, UINT usage, DWORD rop) override
    {
        size_t at = begin(META_STRETCHDIB);
        m_out.u32(rop);
        for (int v : {int(usage), int(s.bottom), int(s.right), int(s.top), int(s.left), int(d.bottom),
                      int(d.right), int(d.top), int(d.left)})
            m_out.s16(v);
        m_out.raw(info, header);
        m_out.raw(bits, bitsSize);
        end(at);
    }

    void text(int x, int y, UINT options, const RECT* rect, const WCHAR* wide, int count, const INT* dx,
              const INT*) override
    {
        // The format holds bytes of the code page; other characters become '?'.
        std::string bytes(static_cast<size_t>(count), '?');
        for (int i = 0; i < count; ++i) {
            unsigned char byte = 0;
            if (UnicodeToAnsiChar(wide[i], &byte))
                bytes[size_t(i)] = static_cast<char>(byte);
        }
        const char* text = bytes.data();
        bool withRect = rect && (options & (ETO_OPAQUE | ETO_CLIPPED));
        if (!withRect && !dx && !options) {
            size_t at = begin(META_TEXTOUT);
            m_out.s16(count);
            m_out.raw(text, static_cast<size_t>(count));
            m_out.pad(2);
            m_out.s16(y);
            m_out.s16(x);
            end(at);
            return;
        }
        size_t at = begin(META_EXTTEXTOUT);
        m_out.s16(y);
        m_out.s16(x);
        m_out.s16(count);
        m_out.u16(withRect ? options : options & ~UINT(ETO_OPAQUE | ETO_CLIPPED));
        if (withRect)
            for (LONG v : {rect->left, rect->top, rect->right, rect->bottom})
                m_out.s16(v);
        m_out.raw(text, static_cast<size_t>(count));
        m_out.pad(2);
        if (dx)
            for (int i = 0; i < count; ++i)
                m_out.s16(dx[i]);
        end(at);
    }

    void clipRegion(const std::vector<RECT>* rects, int mode) override
    {
        // The format selects a region in place of the clip: the combination is recorded as its
        // result. No region at all is the whole coordinate space.
        const RECT whole{-32768, -32768, 32767, 32767};
        const DcState& state = m_dc.state();
        RegionData result(whole);
        if (rects) {
            RegionData region = RegionData::fromRects(*rects);
            if (mode == RGN_COPY)
                result = region;
            else
                result.combine(state.clip ? *state.clip : RegionData(whole), region, mode);
        }
        selectClip(result);
    }

    void drawPath(const Path& path, MetaPathUse use) override
    {
        // No path records: the figures become polygons filled without a pen, then outlines drawn
        // without a brush.
        std::vector<Path::Figure> figures = path.figures();
        for (Path::Figure& figure : figures)
            for (POINT& p : figure.points)
                p = DcDPtoLP(m_dc, p);
        const DcState& state = m_dc.state();
        if (use != MetaPathUse::Stroke) {
            std::vector<POINT> points;
            std::vector<INT> counts;
            for (const Path::Figure& figure : figures) {
                if (figure.points.size() < 2)
                    continue;
                points.insert(points.end(), figure.points.begin(), figure.points.end());
                counts.push_back(static_cast<INT>(figure.points.size()));
            }
            withStock(NULL_PEN, state.pen.handle, [&] {
                if (!counts.empty())
                    polyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
            });
        }
        if (use != MetaPathUse::Fill) {
            withStock(NULL_BRUSH, state.brush.handle, [&] {
                for (const Path::Figure& figure : figures)
                    if (figure.points.size() > 1)
                        writePoints(figure.closed ? META_POLYGON : META_POLYLINE, figure.points.data(),
                                    figure.points.size());
            });
        }
        // Where the path's drawing left the current position.
        pair(MetaPair::MoveTo, state.currentPos.x, state.currentPos.y);
    }

    void clipPath(const Path&, const RegionData& area, int mode) override
    {
        std::vector<RECT> rects = area.rects();
        clipRegion(&rects, mode);
    }

    void realizePalette() override { record(META_REALIZEPALETTE, {}); }

    void saveDC() override { record(META_SAVEDC, {}); }
    void restoreDC(int level) override { record(META_RESTOREDC, {level}); }

    bool select(HGDIOBJ handle, GdiObject& object) override
    {
        int slot = m_slots.find(handle);
        if (slot < 0) {
            if (!create(object))
                return false;
            slot = m_slots.add(handle);
        }
        record(object.objectType() == OBJ_PAL ? META_SELECTPALETTE : META_SELECTOBJECT, {slot});
        return true;
    }

    void forget(HGDIOBJ handle) override
    {
        int slot = m_slots.remove(handle);
        if (slot >= 0)
            record(META_DELETEOBJECT, {slot});
    }

    std::vector<uint8_t> finish() override
    {
        record(META_EOF, {});
        bool disk = !static_cast<MetaFileDC&>(m_dc).file().empty();
        MetaBytes header;
        header.u16(disk ? 2 : 1);
        header.u16(sizeof(METAHEADER) / 2);
        header.u16(0x0300);
        header.u32(static_cast<uint32_t>((sizeof(METAHEADER) + m_out.size()) / 2));
        header.u16(static_cast<uint32_t>(m_slots.peak()));
        header.u32(m_maxRecord);
        header.u16(0);
        std::vector<uint8_t>& bytes = header.data();
        bytes.insert(bytes.end(), m_out.data().begin(), m_out.data().end());
        return std::move(bytes);
    }

private:
    size_t begin(WORD function)
    {
        size_t at = m_out.size();
        m_out.u32(0);
        m_out.u16(function);
        return at;
    }

    void end(size_t at)
    {
        uint32_t words = static_cast<uint32_t>((m_out.size() - at) / 2);
        m_out.put32(at, words);
        m_maxRecord = std::max(m_maxRecord, words);
    }

    // A record of 16-bit words, optionally a 32-bit value first and more words after it.
    void record(WORD function, std::initializer_list<int> words, std::optional<DWORD> value = {},
                std::initializer_list<int> after = {})
    {
        size_t at = begin(function);
        for (int w : words)
            m_out.s16(w);
        if (value)
            m_out.u32(*value);
        for (int w : after)
            m_out.s16(w);
        end(at);
    }

    // Draws with the stock object `stock` selected in place of `current`, which comes back.
    template <class Draw>
    void withStock(int stock, HGDIOBJ current, Draw draw)
    {
        HGDIOBJ replacement = GetStockObject(stock);
        std::shared_ptr<GdiObject> object = GdiHandleLookup(replacement);
        std::shared_ptr<GdiObject> back = GdiHandleLookup(current);
        if (!object || !back || !select(replacement, *object)) {
            draw();
            return;
        }
        draw();
        select(current, *back);
    }

    // A region (device units of the DC) selected as the clip: created, selected and deleted at
    // once, its rectangles in logical units in bands of equal top and bottom.
    void selectClip(const RegionData& region)
    {
        std::vector<RECT> rects;
        for (const RECT& r : region.rects()) {
            POINT a = DcDPtoLP(m_dc, POINT{r.left, r.top});
            POINT b = DcDPtoLP(m_dc, POINT{r.right, r.bottom});
            auto word = [](LONG v) { return std::clamp<LONG>(v, -32768, 32767); };
            RECT logical{word(std::min(a.x, b.x)), word(std::min(a.y, b.y)), word(std::max(a.x, b.x)),
                         word(std::max(a.y, b.y))};
            if (logical.left < logical.right && logical.top < logical.bottom)
                rects.push_back(logical);
        }
        std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
            return a.top != b.top ? a.top < b.top : a.bottom != b.bottom ? a.bottom < b.bottom : a.left < b.left;
        });
        RECT box{0, 0, 0, 0};
        for (const RECT& r : rects)
            box = box.right > box.left ? RECT{std::min(box.left, r.left), std::min(box.top, r.top),
                                              std::max(box.right, r.right), std::max(box.bottom, r.bottom)}
                                       : r;
        static int marker;
        HGDIOBJ key = reinterpret_cast<HGDIOBJ>(&marker);
        const int slot = m_slots.add(key);
        size_t at = begin(META_CREATEREGION);
        m_out.u16(0); // next in chain
        m_out.u16(6); // object type
        m_out.u32(0);
        const size_t sizeAt = m_out.size();
        m_out.u16(0);
        const size_t scansAt = m_out.size();
        m_out.u16(0);
        m_out.u16(0);
        for (LONG v : {box.left, box.top, box.right, box.bottom})
            m_out.s16(v);
        uint32_t scans = 0, widest = 0;
        for (size_t i = 0; i < rects.size();) {
            size_t j = i;
            while (j < rects.size() && rects[j].top == rects[i].top && rects[j].bottom == rects[i].bottom)
                ++j;
            const uint32_t count = static_cast<uint32_t>(std::min<size_t>((j - i) * 2, 0xFFFE));
            m_out.u16(count);
            m_out.s16(rects[i].top);
            m_out.s16(rects[i].bottom);
            for (size_t k = i; k < i + count / 2; ++k) {
                m_out.s16(rects[k].left);
                m_out.s16(rects[k].right);
            }
            m_out.u16(count);
            widest = std::max(widest, count);
            ++scans;
            i = j;
        }
        m_out.put16(sizeAt, static_cast<uint32_t>(std::min<size_t>(m_out.size() - sizeAt + 8, 0xFFFF)));
        m_out.put16(scansAt, std::min<uint32_t>(scans, 0xFFFF));
        m_out.put16(scansAt + 2, widest);
        end(at);
        record(META_SELECTCLIPREGION, {slot});
        m_slots.remove(key);
        record(META_DELETEOBJECT, {slot});
    }

    void writePoints(WORD function, const POINT* points, size_t count)
    {
        size_t at = begin(function);
        m_out.s16(static_cast<int>(std::min<size_t>(count, 32767)));
        for (size_t i = 0; i < count && i < 32767; ++i) {
            m_out.s16(points[i].x);
            m_out.s16(points[i].y);
        }
        end(at);
    }

    bool create(GdiObject& object)
    {
        switch (object.objectType()) {
        case OBJ_PEN:
        case OBJ_EXTPEN: {
            LOGPEN pen = MetaPenOf(object);
            size_t at = begin(META_CREATEPENINDIRECT);
            m_out.u16(pen.lopnStyle & 0xFFFF);
            m_out.s16(pen.lopnWidth.x);
            m_out.s16(pen.lopnWidth.y);
            m_out.u32(pen.lopnColor);
            end(at);
            return true;
        }
        case OBJ_BRUSH: {
            std::vector<uint8_t> dib;
            if (MetaPatternDib(object, m_dc.state(), dib)) {
                size_t at = begin(META_DIBCREATEPATTERNBRUSH);
                m_out.u16(BS_DIBPATTERN);
                m_out.u16(DIB_RGB_COLORS);
                m_out.raw(dib.data(), dib.size());
                end(at);
                return true;
            }
            LOGBRUSH brush = MetaBrushOf(object);
            UINT style = brush.lbStyle;
            size_t at = begin(META_CREATEBRUSHINDIRECT);
            m_out.u16(style);
            m_out.u32(brush.lbColor);
            m_out.u16(static_cast<uint32_t>(brush.lbHatch));
            end(at);
            return true;
        }
        case OBJ_FONT: {
            LOGFONT font{};
            object.getObjectData(sizeof font, &font);
            size_t at = begin(META_CREATEFONTINDIRECT);
            for (LONG v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
                m_out.s16(v);
            for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
                m_out.u8(b);
            size_t length = strnlen(font.lfFaceName, LF_FACESIZE - 1);
            m_out.raw(font.lfFaceName, length);
            m_out.u8(0);
            m_out.pad(2);
            end(at);
            return true;
        }
        case OBJ_PAL: {
            const std::vector<PALETTEENTRY>& entries = static_cast<PaletteObject&>(object).entries();
            size_t at = begin(META_CREATEPALETTE);
            m_out.u16(0x300);
            m_out.u16(static_cast<uint32_t>(entries.size()));
            for (const PALETTEENTRY& e : entries)
                m_out.raw(&e, sizeof e);
            end(at);
            return true;
        }
        default:
            return false;
        }
    }

    MetaBytes m_out;
    uint32_t m_maxRecord = 0;
};

} // namespace

std::unique_ptr<MetaRecorder> WmfCreateRecorder(DeviceContext& dc)
{
    return std::make_unique<WmfRecorder>(dc);
}

} // namespace platform
