// Recording of enhanced metafile records: 32-bit values, drawing records with their bounds in
// the reference device's pixels, stock objects by their stock index, text with its spacing.
#include "platform/gdi/metafile_internal.h"

#include "platform/gdi/fontobject.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/path.h"
#include "platform/gdi/text.h"

#include <cmath>

namespace platform {

namespace {

class EmfRecorder : public MetaRecorder {
public:
    EmfRecorder(DeviceContext& dc, HDC reference, const RECT* frame, std::u16string description)
        : MetaRecorder(dc), m_description(std::move(description))
    {
        HDC info = reference ? reference : CreateIC("DISPLAY", nullptr, nullptr, nullptr);
        m_device = SIZEL{GetDeviceCaps(info, HORZRES), GetDeviceCaps(info, VERTRES)};
        m_millimetres = SIZEL{GetDeviceCaps(info, HORZSIZE), GetDeviceCaps(info, VERTSIZE)};
        if (!reference)
            DeleteDC(info);
        if (frame) {
            m_frame = *frame;
            m_hasFrame = true;
        }
    }

    void value(MetaValue what, DWORD value) override
    {
        static const DWORD types[] = {EMR_SETBKCOLOR, EMR_SETTEXTCOLOR, EMR_SETBKMODE, EMR_SETROP2,
                                      EMR_SETPOLYFILLMODE, EMR_SETSTRETCHBLTMODE, EMR_SETTEXTALIGN,
                                      0, EMR_SETMAPMODE, EMR_SETARCDIRECTION};
        // The format has no character-extra record; text carries its spacing instead.
        if (DWORD type = types[static_cast<int>(what)])
            record(type, {value});
    }

    void pair(MetaPair what, int x, int y) override
    {
        const DcState& s = m_dc.state();
        switch (what) {
        case MetaPair::WindowOrg: record(EMR_SETWINDOWORGEX, {DWORD(x), DWORD(y)}); break;
        case MetaPair::WindowExt: record(EMR_SETWINDOWEXTEX, {DWORD(x), DWORD(y)}); break;
        case MetaPair::ViewportOrg: record(EMR_SETVIEWPORTORGEX, {DWORD(x), DWORD(y)}); break;
        case MetaPair::ViewportExt: record(EMR_SETVIEWPORTEXTEX, {DWORD(x), DWORD(y)}); break;
        // Offsets are stored as the origins they give.
        case MetaPair::OffsetWindowOrg:
            record(EMR_SETWINDOWORGEX, {DWORD(s.windowOrg.x + x), DWORD(s.windowOrg.y + y)});
            break;
        case MetaPair::OffsetViewportOrg:
            record(EMR_SETVIEWPORTORGEX, {DWORD(s.viewportOrg.x + x), DWORD(s.viewportOrg.y + y)});
            break;
        case MetaPair::MoveTo: record(EMR_MOVETOEX, {DWORD(x), DWORD(y)}); break;
        case MetaPair::LineTo: {
            POINT both[2] = {s.currentPos, POINT{x, y}};
            include(both, 2);
            record(EMR_LINETO, {DWORD(x), DWORD(y)});
            break;
        }
        }
    }

    void scaleExtent(bool viewport, int xNum, int xDenom, int yNum, int yDenom) override
    {
        record(viewport ? EMR_SCALEVIEWPORTEXTEX : EMR_SCALEWINDOWEXTEX,
               {DWORD(xNum), DWORD(xDenom), DWORD(yNum), DWORD(yDenom)});
    }

    // The format has no justification record; text carries its spacing instead.
    void justification(int, int) override {}

    void poly(MetaPoly what, const POINT* points, size_t count) override
    {
        static const DWORD types[] = {EMR_POLYLINE, EMR_POLYGON, EMR_POLYBEZIER, EMR_POLYBEZIERTO,
                                      EMR_POLYLINETO};
        size_t at = begin(types[static_cast<int>(what)]);
        RECT bounds = include(points, count);
        if (what == MetaPoly::PolylineTo || what == MetaPoly::PolyBezierTo) {
            RECT from = include(&m_dc.state().currentPos, 1);
            bounds = RECT{std::min(bounds.left, from.left), std::min(bounds.top, from.top),
                          std::max(bounds.right, from.right), std::max(bounds.bottom, from.bottom)};
        }
        writeRect(bounds);
        m_out.u32(static_cast<uint32_t>(count));
        writePoints(points, count);
        end(at);
    }

    void polyPolygon(const POINT* points, const INT* counts, int polygons) override
    {
        size_t total = 0;
        for (int i = 0; i < polygons; ++i)
            total += static_cast<size_t>(counts[i]);
        size_t at = begin(EMR_POLYPOLYGON);
        writeRect(include(points, total));
        m_out.u32(static_cast<uint32_t>(polygons));
        m_out.u32(static_cast<uint32_t>(total));
        for (int i = 0; i < polygons; ++i)
            m_out.u32(static_cast<uint32_t>(counts[i]));
        writePoints(points, total);
        end(at);
    }

    void box(MetaBox what, const RECT& r) override
    {
        static const DWORD types[] = {EMR_RECTANGLE, EMR_ELLIPSE, EMR_INTERSECTCLIPRECT, EMR_EXCLUDECLIPRECT};
        if (what == MetaBox::Rectangle || what == MetaBox::Ellipse)
            includeBox(r);
        record(types[static_cast<int>(what)], {DWORD(r.left), DWORD(r.top), DWORD(r.right), DWORD(r.bottom)});
    }

    void roundRect(const RECT& r, int width, int height) override
    {
        includeBox(r);
        record(EMR_ROUNDRECT, {DWORD(r.left), DWORD(r.top), DWORD(r.right), DWORD(r.bottom), DWORD(width), DWORD(height)});
    }

    void arc(MetaArc what, const RECT& r, POINT start, POINT end) override
    {
        static const DWORD types[] = {EMR_ARC, EMR_CHORD, EMR_PIE, EMR_ARCTO};
        includeBox(r);
        record(types[static_cast<int>(what)], {DWORD(r.left), DWORD(r.top), DWORD(r.right), DWORD(r.bottom),
                                               DWORD(start.x), DWORD(start.y), DWORD(end.x), DWORD(end.y)});
    }

    void setPixel(int x, int y, COLORREF colour) override
    {
        POINT p{x, y};
        include(&p, 1);
        record(EMR_SETPIXELV, {DWORD(x), DWORD(y), colour});
    }

    void patBlt(int x, int y, int width, int height, DWORD rop) override
    {
        // A block transfer without a source.
        size_t at = begin(EMR_BITBLT);
        writeRect(includeBox(RECT{x, y, x + width, y + height}));
        for (DWORD v : {DWORD(x), DWORD(y), DWORD(width), DWORD(height), rop, DWORD(0), DWORD(0)})
            m_out.u32(v);
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
            writeFloat(f);
        for (int i = 0; i < 6; ++i) // background colour, usage, four offsets and sizes
            m_out.u32(0);
        end(at);
    }

    void stretchDib(const RECT& d, const RECT& s, const void* info, size_t header, const void* bits,
                    size_t bitsSize, UINT usage, DWORD rop) override
    {
        size_t at = begin(EMR_STRETCHDIBITS);
        writeRect(includeBox(RECT{d.left, d.top, d.left + d.right, d.top + d.bottom}));
        const uint32_t fixed = 80;
        for (DWORD v : {DWORD(d.left), DWORD(d.top), DWORD(s.left), DWORD(s.top), DWORD(s.right), DWORD(s.bottom),
                        fixed, DWORD(header), DWORD(fixed + header), DWORD(bitsSize), DWORD(usage), rop,
                        DWORD(d.right), DWORD(d.bottom)})
            m_out.u32(v);
        m_out.raw(info, header);
        m_out.raw(bits, bitsSize);
        m_out.pad(4);
        end(at);
    }

    void text(int x, int y, UINT options, const RECT* rect, const WCHAR* text, int count, const INT*,
              const INT* spacing) override
    {
        // The spacing is always stored, so the picture keeps its layout whatever the font of
        // the player; the format has no character-extra or justification records.
        FontSize* font = DcFontSize(m_dc);
        size_t at = begin(EMR_EXTTEXTOUTW);
        LONG width = 0;
        for (int i = 0; i < count; ++i)
            width += spacing[i];
        LONG height = font ? font->metrics().tmHeight : 0;
        RECT area{x - width, y - height, x + width, y + height};
        if (rect)
            UnionRect(&area, &area, rect);
        writeRect(includeBox(area));
        m_out.u32(1); // compatible graphics mode
        double scaleX = m_device.cx ? m_millimetres.cx * 100.0 / m_device.cx : 0;
        double scaleY = m_device.cy ? m_millimetres.cy * 100.0 / m_device.cy : 0;
        writeFloat(static_cast<float>(scaleX));
        writeFloat(static_cast<float>(scaleY));
        const uint32_t fixed = 76;
        uint32_t textBytes = static_cast<uint32_t>(count) * 2;
        uint32_t dxAt = fixed + ((textBytes + 3) & ~3u);
        m_out.u32(static_cast<uint32_t>(x));
        m_out.u32(static_cast<uint32_t>(y));
        m_out.u32(static_cast<uint32_t>(count));
        m_out.u32(fixed);
        m_out.u32(options);
        RECT r = rect ? *rect : RECT{0, 0, -1, -1};
        writeRect(r);
        m_out.u32(dxAt);
        for (int i = 0; i < count; ++i)
            m_out.u16(text[i]);
        m_out.pad(4);
        for (int i = 0; i < count; ++i)
            m_out.u32(static_cast<uint32_t>(spacing[i]));
        end(at);
    }

    void clipRegion(const std::vector<RECT>* rects, int mode) override
    {
        size_t at = begin(EMR_EXTSELECTCLIPRGN);
        size_t count = rects ? rects->size() : 0;
        m_out.u32(rects ? static_cast<uint32_t>(32 + count * 16) : 0);
        m_out.u32(static_cast<uint32_t>(mode));
        if (rects) {
            RECT bound{0, 0, 0, 0};
            for (size_t i = 0; i < count; ++i)
                UnionRect(&bound, &bound, &(*rects)[i]);
            for (uint32_t v : {32u, uint32_t(RDH_RECTANGLES), uint32_t(count), uint32_t(count * 16)})
                m_out.u32(v);
            writeRect(bound);
            for (const RECT& r : *rects)
                writeRect(r);
        }
        end(at);
    }

    void drawPath(const Path& path, MetaPathUse use) override
    {
        static const DWORD types[] = {EMR_FILLPATH, EMR_STROKEPATH, EMR_STROKEANDFILLPATH};
        RECT bounds = pathRecords(path);
        size_t at = begin(types[static_cast<int>(use)]);
        writeRect(bounds);
        end(at);
        restorePosition();
    }

    void clipPath(const Path& path, const RegionData&, int mode) override
    {
        pathRecords(path);
        record(EMR_SELECTCLIPPATH, {DWORD(mode)});
        restorePosition();
    }

    void realizePalette() override { record(EMR_REALIZEPALETTE, {}); }

    void saveDC() override { record(EMR_SAVEDC, {}); }
    void restoreDC(int level) override { record(EMR_RESTOREDC, {DWORD(level)}); }

    bool select(HGDIOBJ handle, GdiObject& object) override
    {
        DWORD type = object.objectType();
        if (type != OBJ_PEN && type != OBJ_EXTPEN && type != OBJ_BRUSH && type != OBJ_FONT && type != OBJ_PAL)
            return false;
        const DWORD selectType = type == OBJ_PAL ? EMR_SELECTPALETTE : EMR_SELECTOBJECT;
        int stock = MetaStockIndex(handle);
        if (stock >= 0 && stock != DC_BRUSH && stock != DC_PEN) {
            record(selectType, {0x80000000u | DWORD(stock)});
            return true;
        }
        int slot = m_slots.find(handle);
        if (slot < 0) {
            slot = m_slots.add(handle);
            create(object, DWORD(slot + 1));
        }
        record(selectType, {DWORD(slot + 1)});
        return true;
    }

    void forget(HGDIOBJ handle) override
    {
        int slot = m_slots.remove(handle);
        if (slot >= 0)
            record(EMR_DELETEOBJECT, {DWORD(slot + 1)});
    }

    std::vector<uint8_t> finish() override
    {
        record(EMR_EOF, {0, 16, 20});
        RECT frame = m_frame;
        if (!m_hasFrame) {
            frame = RECT{0, 0, 0, 0};
            if (m_drawn && m_device.cx && m_device.cy) {
                auto toFrame = [](LONG v, LONG mm, LONG px) { return LONG(std::lround(double(v) * mm * 100.0 / px)); };
                frame = RECT{toFrame(m_bounds.left, m_millimetres.cx, m_device.cx),
                             toFrame(m_bounds.top, m_millimetres.cy, m_device.cy),
                             toFrame(m_bounds.right, m_millimetres.cx, m_device.cx),
                             toFrame(m_bounds.bottom, m_millimetres.cy, m_device.cy)};
            }
        }
        const uint32_t fixed = sizeof(ENHMETAHEADER);
        uint32_t descriptionBytes = static_cast<uint32_t>(m_description.size() * 2);
        uint32_t headerSize = fixed + ((descriptionBytes + 3) & ~3u);
        MetaBytes header;
        header.u32(EMR_HEADER);
        header.u32(headerSize);
        RECT bounds = m_drawn ? m_bounds : RECT{0, 0, -1, -1};
        for (LONG v : {bounds.left, bounds.top, bounds.right, bounds.bottom, frame.left, frame.top, frame.right,
                       frame.bottom})
            header.u32(static_cast<uint32_t>(v));
        header.u32(ENHMETA_SIGNATURE);
        header.u32(0x10000);
        header.u32(static_cast<uint32_t>(headerSize + m_out.size()));
        header.u32(m_records);
        header.u16(static_cast<uint32_t>(m_slots.peak() + 1));
        header.u16(0);
        header.u32(static_cast<uint32_t>(m_description.size()));
        header.u32(m_description.empty() ? 0 : fixed);
        header.u32(0);
        for (LONG v : {m_device.cx, m_device.cy, m_millimetres.cx, m_millimetres.cy})
            header.u32(static_cast<uint32_t>(v));
        header.u32(0);
        header.u32(0);
        header.u32(0);
        header.u32(static_cast<uint32_t>(m_millimetres.cx * 1000));
        header.u32(static_cast<uint32_t>(m_millimetres.cy * 1000));
        for (char16_t c : m_description)
            header.u16(c);
        header.pad(4);
        std::vector<uint8_t>& bytes = header.data();
        bytes.insert(bytes.end(), m_out.data().begin(), m_out.data().end());
        return std::move(bytes);
    }

private:
    size_t begin(DWORD type)
    {
        size_t at = m_out.size();
        m_out.u32(type);
        m_out.u32(0);
        return at;
    }

    void end(size_t at)
    {
        m_out.put32(at + 4, static_cast<uint32_t>(m_out.size() - at));
        ++m_records;
    }

    void record(DWORD type, std::initializer_list<DWORD> values)
    {
        size_t at = begin(type);
        for (DWORD v : values)
            m_out.u32(v);
        end(at);
    }

    // The bracket that defines `path` again on playing: its figures as moves, runs of lines and
    // of curves, and closings, in logical units. Returns the path's device bounds.
    RECT pathRecords(const Path& path)
    {
        record(EMR_BEGINPATH, {});
        // The current position walks along the figures for the records' bounds, as on playing.
        const POINT current = m_dc.state().currentPos;
        const std::vector<POINT>& points = path.points();
        const std::vector<BYTE>& kinds = path.types();
        RECT bounds{0, 0, -1, -1};
        auto grow = [&bounds](const RECT& r) {
            if (r.right < r.left)
                return;
            bounds = bounds.right < bounds.left ? r : RECT{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                                       std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
        };
        for (size_t i = 0; i < points.size();) {
            const BYTE kind = kinds[i] & ~PT_CLOSEFIGURE;
            std::vector<POINT> run;
            do {
                run.push_back(DcDPtoLP(m_dc, points[i]));
                ++i;
            } while (kind != PT_MOVETO && i < points.size() && (kinds[i] & ~PT_CLOSEFIGURE) == kind &&
                     !(kinds[i - 1] & PT_CLOSEFIGURE));
            if (kind == PT_MOVETO) {
                grow(include(run.data(), 1));
                record(EMR_MOVETOEX, {DWORD(run[0].x), DWORD(run[0].y)});
                m_dc.state().currentPos = run[0];
            } else {
                POINT from = m_dc.state().currentPos;
                grow(include(&from, 1));
                grow(include(run.data(), run.size()));
                poly(kind == PT_BEZIERTO ? MetaPoly::PolyBezierTo : MetaPoly::PolylineTo, run.data(), run.size());
                m_dc.state().currentPos = run.back();
            }
            if (kinds[i - 1] & PT_CLOSEFIGURE)
                record(EMR_CLOSEFIGURE, {});
        }
        record(EMR_ENDPATH, {});
        m_dc.state().currentPos = current;
        return bounds;
    }

    // The path's figures moved the player's current position; the DC's own comes back.
    void restorePosition()
    {
        const POINT p = m_dc.state().currentPos;
        record(EMR_MOVETOEX, {DWORD(p.x), DWORD(p.y)});
    }

    void writeRect(const RECT& r)
    {
        for (LONG v : {r.left, r.top, r.right, r.bottom})
            m_out.u32(static_cast<uint32_t>(v));
    }

    void writePoints(const POINT* points, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            m_out.u32(static_cast<uint32_t>(points[i].x));
            m_out.u32(static_cast<uint32_t>(points[i].y));
        }
    }

    void writeFloat(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        m_out.u32(bits);
    }

    // Adds logical points to the picture's bounds; returns their own device bounds (inclusive).
    RECT include(const POINT* points, size_t count)
    {
        RECT r{0, 0, -1, -1};
        for (size_t i = 0; i < count; ++i) {
            POINT d = DcLPtoDP(m_dc, points[i]);
            if (i == 0) {
                r = RECT{d.x, d.y, d.x, d.y};
            } else {
                r.left = std::min(r.left, d.x);
                r.top = std::min(r.top, d.y);
                r.right = std::max(r.right, d.x);
                r.bottom = std::max(r.bottom, d.y);
            }
        }
        if (count == 0)
            return r;
        if (!m_drawn)
            m_bounds = r;
        m_bounds = RECT{std::min(m_bounds.left, r.left), std::min(m_bounds.top, r.top),
                        std::max(m_bounds.right, r.right), std::max(m_bounds.bottom, r.bottom)};
        m_drawn = true;
        return r;
    }

    RECT includeBox(const RECT& r)
    {
        POINT corners[2] = {POINT{r.left, r.top}, POINT{r.right, r.bottom}};
        return include(corners, 2);
    }

    void create(GdiObject& object, DWORD index)
    {
        switch (object.objectType()) {
        case OBJ_PEN:
        case OBJ_EXTPEN: {
            LOGPEN pen = MetaPenOf(object);
            record(EMR_CREATEPEN, {index, pen.lopnStyle, DWORD(pen.lopnWidth.x), DWORD(pen.lopnWidth.y), pen.lopnColor});
            break;
        }
        case OBJ_BRUSH: {
            std::vector<uint8_t> dib;
            if (MetaPatternDib(object, m_dc.state(), dib)) {
                size_t bitsSize = 0;
                size_t header = MetaDibHeaderSize(dib.data(), dib.size(), DIB_RGB_COLORS, &bitsSize);
                size_t at = begin(EMR_CREATEDIBPATTERNBRUSHPT);
                const uint32_t fixed = 32;
                for (DWORD v : {index, DWORD(DIB_RGB_COLORS), fixed, DWORD(header), DWORD(fixed + header), DWORD(bitsSize)})
                    m_out.u32(v);
                m_out.raw(dib.data(), dib.size());
                end(at);
                break;
            }
            LOGBRUSH brush = MetaBrushOf(object);
            UINT style = brush.lbStyle;
            record(EMR_CREATEBRUSHINDIRECT,
                   {index, style, brush.lbColor, DWORD(brush.lbHatch)});
            break;
        }
        case OBJ_FONT: {
            LOGFONT font{};
            object.getObjectData(sizeof font, &font);
            size_t at = begin(EMR_EXTCREATEFONTINDIRECTW);
            m_out.u32(index);
            for (LONG v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
                m_out.u32(static_cast<uint32_t>(v));
            for (BYTE b : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision, font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
                m_out.u8(b);
            size_t length = strnlen(font.lfFaceName, LF_FACESIZE - 1);
            for (size_t i = 0; i < LF_FACESIZE; ++i) {
                WCHAR wide = 0;
                if (i < length)
                    MultiByteToWideChar(CP_ACP, 0, font.lfFaceName + i, 1, &wide, 1);
                m_out.u16(wide);
            }
            end(at);
            break;
        }
        case OBJ_PAL: {
            const std::vector<PALETTEENTRY>& entries = static_cast<PaletteObject&>(object).entries();
            size_t at = begin(EMR_CREATEPALETTE);
            m_out.u32(index);
            m_out.u16(0x300);
            m_out.u16(static_cast<uint32_t>(entries.size()));
            for (const PALETTEENTRY& e : entries)
                m_out.raw(&e, sizeof e);
            end(at);
            break;
        }
        default:
            break;
        }
    }

    std::u16string m_description;
    SIZEL m_device{};
    SIZEL m_millimetres{};
    RECT m_frame{};
    bool m_hasFrame = false;
    RECT m_bounds{0, 0, -1, -1};
    bool m_drawn = false;
    MetaBytes m_out;
    uint32_t m_records = 1; // the header
};

} // namespace

std::unique_ptr<MetaRecorder> EmfCreateRecorder(DeviceContext& dc, HDC reference, const RECT* frame,
                                                std::u16string description)
{
    return std::make_unique<EmfRecorder>(dc, reference, frame, std::move(description));
}

} // namespace platform
