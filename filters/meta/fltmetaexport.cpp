#include "filters/meta/fltmetaexport.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "filters/fltmodule.h"
#include "filters/fltservices.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxstage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kWorldPerInch = 254000;
// Windows metafile units: 1440 an inch unless the picture's longer side would pass this.
constexpr LONG kWmfUnitsPerInch = 1440;
constexpr double kWmfLargestCoordinate = 32000;
// Enhanced metafile units: 0.01 mm, 100 world units.
constexpr LONG kEmfWorldPerUnit = 100;
// Segments a cubic curve is flattened into.
constexpr int kCurveSteps = 16;

// One path as it was drawn: its figures in world units (y up), with its fill and outline.
struct MetaShape {
    std::vector<std::vector<POINT>> figures;
    std::vector<bool> closed;
    bool filled = false;
    COLORREF fillColour = 0;
    bool stroked = false;
    COLORREF penColour = 0;
    LONG penWidth = 0; // world units
};

struct MetaExport {
    bool enhanced = false;
    const FilterServiceTable* services = nullptr;
    WorldRect bounds{};
    std::vector<MetaShape> shapes;
    bool begun = false;
};

MetaExport g_export;
UdxCallbackTable g_pipeline;
FilterCallbackTable g_table;

COLORREF colourRefOf(const ColorValue& colour)
{
    ColorValue rgb = colour;
    if (colour.model != ClrModelRGB && g_export.services && g_export.services->ClrConvertColor)
        g_export.services->ClrConvertColor(&rgb, ClrModelRGB, &colour);
    return COLORREF(rgb.comp[2]) | COLORREF(rgb.comp[1]) << 8 | COLORREF(rgb.comp[0]) << 16;
}

bool plainOutline(const OutlineRecord& outline)
{
    const WORD kind = outline.flags & OutlineKindMask;
    return kind == OutlineKindNone || (kind == OutlineKindSolid && outline.dashCount == 0 && !outline.startArrow &&
                                       !outline.endArrow && outline.stretch == 100);
}

// Uniform fills and plain outlines are taken; the pipeline turns every other fill, outline and
// all text into those.
LONG exportQueryCapability(void*, int number, const void* detail)
{
    if (number == UdxCapFill) {
        const auto* fill = static_cast<const FillRecord*>(detail);
        return fill && (fill->type == FillTypeUniform || fill->type == FillTypeNone) ? 1 : 0;
    }
    if (number == UdxCapOutline) return detail && plainOutline(*static_cast<const OutlineRecord*>(detail)) ? 1 : 0;
    return 0;
}

void addCurve(std::vector<POINT>& figure, const POINT& c1, const POINT& c2, const POINT& end)
{
    const POINT start = figure.back();
    for (int i = 1; i <= kCurveSteps; ++i) {
        const double t = double(i) / kCurveSteps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        figure.push_back(POINT{LONG(std::lround(a * start.x + b * c1.x + c * c2.x + d * end.x)),
                               LONG(std::lround(a * start.y + b * c1.y + c * c2.y + d * end.y))});
    }
}

// Figures of the path's nodes: a move starts one, lines and curves (after their control points)
// go on from the last point, a close mark closes the figure.
void readFigures(int count, const POINT* points, const BYTE* types, MetaShape& shape)
{
    std::vector<POINT> controls;
    for (int i = 0; i < count; ++i) {
        const BYTE kind = types[i] & UdxNodeKindMask;
        if (kind == UdxNodeMove || shape.figures.empty()) {
            shape.figures.emplace_back();
            shape.closed.push_back(false);
            controls.clear();
        }
        std::vector<POINT>& figure = shape.figures.back();
        if (kind == UdxNodeControl) {
            controls.push_back(points[i]);
            continue;
        }
        if (kind == UdxNodeCurve && !figure.empty() && !controls.empty())
            addCurve(figure, controls.front(), controls.back(), points[i]);
        else
            figure.push_back(points[i]);
        controls.clear();
        if (types[i] & UdxNodeClose) shape.closed.back() = true;
    }
}

LONG exportDrawPath(void*, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
              const WorldRect*, WorldRect*)
{
    if (count <= 0 || !points || !types || !pair) return 0;
    MetaShape shape;
    if (pair->fill && pair->fill->type == FillTypeUniform) {
        shape.filled = true;
        shape.fillColour = colourRefOf(reinterpret_cast<const FillUniform*>(pair->fill)->color);
    }
    if (pair->outline && (pair->outline->flags & OutlineKindMask) == OutlineKindSolid) {
        shape.stroked = true;
        shape.penColour = colourRefOf(pair->outline->color);
        shape.penWidth = std::max<LONG>(pair->outline->width, 0);
    }
    if (!shape.filled && !shape.stroked) return 0;
    readFigures(count, points, types, shape);
    g_export.shapes.push_back(std::move(shape));
    return 0;
}

// The picture's world rectangle: the request's bounds, or the extent of what was drawn.
WorldRect pictureRect()
{
    const WorldRect& b = g_export.bounds;
    if (b.left < b.right && b.bottom < b.top) return b;
    WorldRect r{0, 0, 0, 0};
    bool first = true;
    for (const MetaShape& shape : g_export.shapes)
        for (const auto& figure : shape.figures)
            for (const POINT& p : figure) {
                if (first) r = WorldRect{p.x, p.y, p.x, p.y};
                first = false;
                r.left = std::min(r.left, p.x), r.right = std::max(r.right, p.x);
                r.bottom = std::min(r.bottom, p.y), r.top = std::max(r.top, p.y);
            }
    return r;
}

// ---- writing ------------------------------------------------------------------------------

void put16(std::vector<BYTE>& out, LONG value)
{
    out.push_back(BYTE(value));
    out.push_back(BYTE(value >> 8));
}

void put32(std::vector<BYTE>& out, LONG value)
{
    put16(out, value);
    put16(out, value >> 16);
}

void set32(std::vector<BYTE>& out, size_t at, LONG value)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = BYTE(value >> (8 * i));
}

// Logical coordinates: x from the picture's left, y down from its top, at `scale` units a world
// unit.
struct Mapping {
    WorldRect rect;
    double scale;
    POINT map(const POINT& p) const
    {
        return POINT{LONG(std::lround((double(p.x) - rect.left) * scale)), LONG(std::lround((double(rect.top) - p.y) * scale))};
    }
    LONG length(LONG world) const { return std::max<LONG>(1, LONG(std::lround(world * scale))); }
};

// A figure's points as drawn: a closed outline returns to its first point.
std::vector<POINT> strokePoints(const MetaShape& shape, size_t i, const Mapping& m)
{
    std::vector<POINT> out;
    for (const POINT& p : shape.figures[i]) out.push_back(m.map(p));
    if (shape.closed[i] && !out.empty()) out.push_back(out.front());
    return out;
}

// The records of one format; each shape selects a brush and a pen made for it and deletes them
// after.
class MetaWriter {
public:
    virtual ~MetaWriter() = default;
    void writeShapes(const Mapping& m)
    {
        for (const MetaShape& shape : g_export.shapes) {
            if (shape.filled) {
                objects(true, shape.fillColour, false, 0, 0);
                std::vector<std::vector<POINT>> polygons;
                for (const auto& figure : shape.figures) {
                    if (figure.size() < 2) continue;
                    polygons.emplace_back();
                    for (const POINT& p : figure) polygons.back().push_back(m.map(p));
                }
                if (!polygons.empty()) polyPolygon(polygons);
            }
            if (shape.stroked) {
                // Closed figures are outlined as polygons under no brush, open ones as lines.
                objects(false, 0, true, shape.penColour, m.length(shape.penWidth));
                for (size_t i = 0; i < shape.figures.size(); ++i) {
                    const std::vector<POINT> line = strokePoints(shape, i, m);
                    if (line.size() < 2) continue;
                    if (shape.closed[i]) polyPolygon({std::vector<POINT>(line.begin(), line.end() - 1)});
                    else polyline(line);
                }
            }
        }
    }

protected:
    // Makes, selects and (after the shape) deletes a brush (none unless filled) and a pen
    // (none unless stroked).
    virtual void objects(bool filled, COLORREF fill, bool stroked, COLORREF pen, LONG width) = 0;
    virtual void polyPolygon(const std::vector<std::vector<POINT>>& polygons) = 0;
    virtual void polyline(const std::vector<POINT>& points) = 0;
};

constexpr WORD kBrushSolid = 0, kBrushNull = 1;
constexpr WORD kPenSolid = 0, kPenNull = 5;

// ---- Windows metafile: 16-bit records, object slots 0 (brush) and 1 (pen) -----------------

class WmfWriter : public MetaWriter {
public:
    std::vector<BYTE> records;
    size_t largest = 0;

    void record(WORD function, const std::vector<BYTE>& params)
    {
        const size_t words = 3 + params.size() / 2;
        put32(records, LONG(words));
        put16(records, function);
        records.insert(records.end(), params.begin(), params.end());
        largest = std::max(largest, words);
    }
    void record(WORD function, std::initializer_list<LONG> words)
    {
        std::vector<BYTE> params;
        for (LONG w : words) put16(params, w);
        record(function, params);
    }

protected:
    void objects(bool filled, COLORREF fill, bool stroked, COLORREF pen, LONG width) override
    {
        if (m_objects) {
            record(0x01F0, {0}); // delete the brush and the pen of the shape before
            record(0x01F0, {1});
        }
        std::vector<BYTE> brush;
        put16(brush, filled ? kBrushSolid : kBrushNull);
        put32(brush, LONG(fill));
        put16(brush, 0);
        record(0x02FC, brush);
        std::vector<BYTE> penParams;
        put16(penParams, stroked ? kPenSolid : kPenNull);
        put16(penParams, std::min<LONG>(width, 0x7FFF));
        put16(penParams, 0);
        put32(penParams, LONG(pen));
        record(0x02FA, penParams);
        record(0x012D, {0});
        record(0x012D, {1});
        m_objects = true;
    }
    void polyPolygon(const std::vector<std::vector<POINT>>& polygons) override
    {
        std::vector<BYTE> params;
        put16(params, LONG(polygons.size()));
        for (const auto& p : polygons) put16(params, LONG(p.size()));
        for (const auto& p : polygons)
            for (const POINT& q : p) put16(params, q.x), put16(params, q.y);
        record(0x0538, params);
    }
    void polyline(const std::vector<POINT>& points) override
    {
        std::vector<BYTE> params;
        put16(params, LONG(points.size()));
        for (const POINT& q : points) put16(params, q.x), put16(params, q.y);
        record(0x0325, params);
    }

public:
    void finish()
    {
        if (m_objects) {
            record(0x01F0, {0});
            record(0x01F0, {1});
        }
        record(0x0000, std::vector<BYTE>());
    }

private:
    bool m_objects = false;
};

std::vector<BYTE> writeWmf(const WorldRect& rect)
{
    const double side = std::max(double(rect.right) - rect.left, double(rect.top) - rect.bottom);
    LONG inch = kWmfUnitsPerInch;
    if (side * inch / kWorldPerInch > kWmfLargestCoordinate) inch = std::max<LONG>(1, LONG(kWmfLargestCoordinate * kWorldPerInch / side));
    const Mapping m{rect, inch / kWorldPerInch};
    const POINT extent = m.map(POINT{rect.right, rect.bottom});
    WmfWriter w;
    w.record(0x020B, {0, 0});                 // window origin
    w.record(0x020C, {extent.y, extent.x});   // window extent
    w.record(0x0106, {1});                    // alternate filling
    w.writeShapes(m);
    w.finish();
    std::vector<BYTE> file;
    // The placeable prefix: its box in the picture's units and the units an inch.
    put32(file, LONG(0x9AC6CDD7));
    put16(file, 0);
    put16(file, 0), put16(file, 0), put16(file, extent.x), put16(file, extent.y);
    put16(file, inch);
    put32(file, 0);
    WORD checksum = 0;
    for (size_t i = 0; i < file.size(); i += 2) checksum ^= WORD(file[i] | file[i + 1] << 8);
    put16(file, checksum);
    // The header: in memory, 9 words, version 3, the size in words, two objects, the largest
    // record.
    put16(file, 1), put16(file, 9), put16(file, 0x0300);
    put32(file, LONG(9 + w.records.size() / 2));
    put16(file, 2);
    put32(file, LONG(w.largest));
    put16(file, 0);
    file.insert(file.end(), w.records.begin(), w.records.end());
    return file;
}

// ---- Enhanced metafile: 32-bit records, handles 1 (brush) and 2 (pen) ---------------------

class EmfWriter : public MetaWriter {
public:
    std::vector<BYTE> records;
    LONG count = 0;

    void record(DWORD type, const std::vector<BYTE>& body)
    {
        put32(records, LONG(type));
        put32(records, LONG(8 + body.size()));
        records.insert(records.end(), body.begin(), body.end());
        ++count;
    }
    void record(DWORD type, std::initializer_list<LONG> values)
    {
        std::vector<BYTE> body;
        for (LONG v : values) put32(body, v);
        record(type, body);
    }
    void finish()
    {
        deleteObjects();
        record(14, {0, 16, 20}); // end: no palette
    }

protected:
    void objects(bool filled, COLORREF fill, bool stroked, COLORREF pen, LONG width) override
    {
        deleteObjects();
        record(39, {1, filled ? kBrushSolid : kBrushNull, LONG(fill), 0});
        record(38, {2, stroked ? kPenSolid : kPenNull, width, 0, LONG(pen)});
        record(37, {1});
        record(37, {2});
        m_objects = true;
    }
    void polyPolygon(const std::vector<std::vector<POINT>>& polygons) override
    {
        std::vector<BYTE> body;
        size_t total = 0;
        for (const auto& p : polygons) total += p.size();
        putBounds(body, polygons);
        put32(body, LONG(polygons.size()));
        put32(body, LONG(total));
        for (const auto& p : polygons) put32(body, LONG(p.size()));
        for (const auto& p : polygons)
            for (const POINT& q : p) put32(body, q.x), put32(body, q.y);
        record(8, body);
    }
    void polyline(const std::vector<POINT>& points) override
    {
        std::vector<BYTE> body;
        putBounds(body, {points});
        put32(body, LONG(points.size()));
        for (const POINT& q : points) put32(body, q.x), put32(body, q.y);
        record(4, body);
    }

private:
    void deleteObjects()
    {
        if (!m_objects) return;
        record(37, {LONG(0x80000000u | 5)}); // the stock null brush and pen, so the own ones can go
        record(37, {LONG(0x80000000u | 8)});
        record(40, {1});
        record(40, {2});
        m_objects = false;
    }
    static void putBounds(std::vector<BYTE>& body, const std::vector<std::vector<POINT>>& polygons)
    {
        LONG l = 0, t = 0, r = -1, b = -1;
        bool first = true;
        for (const auto& p : polygons)
            for (const POINT& q : p) {
                if (first) l = r = q.x, t = b = q.y;
                first = false;
                l = std::min(l, q.x), r = std::max(r, q.x), t = std::min(t, q.y), b = std::max(b, q.y);
            }
        put32(body, l), put32(body, t), put32(body, r), put32(body, b);
    }

    bool m_objects = false;
};

std::vector<BYTE> writeEmf(const WorldRect& rect)
{
    const Mapping m{rect, 1.0 / kEmfWorldPerUnit};
    const POINT extent = m.map(POINT{rect.right, rect.bottom});
    EmfWriter w;
    w.record(19, {1}); // alternate filling
    w.writeShapes(m);
    w.finish();
    // The header: bounds and frame alike, a reference device whose pixel is 0.01 mm.
    std::vector<BYTE> file;
    put32(file, 1), put32(file, 88);
    put32(file, 0), put32(file, 0), put32(file, extent.x), put32(file, extent.y);
    put32(file, 0), put32(file, 0), put32(file, extent.x), put32(file, extent.y);
    file.insert(file.end(), {' ', 'E', 'M', 'F'});
    put32(file, 0x10000);
    put32(file, 0); // the size, set below
    put32(file, w.count + 1);
    put16(file, 3), put16(file, 0);
    put32(file, 0), put32(file, 0), put32(file, 0);
    put32(file, 100000), put32(file, 100000), put32(file, 1000), put32(file, 1000);
    file.insert(file.end(), w.records.begin(), w.records.end());
    set32(file, 48, LONG(file.size()));
    return file;
}

} // namespace

LONG MetaExportBegin(FilterRequest* request, bool enhanced)
{
    if (!request->services) return FltModuleFail(request, FLT_ERR_LIBRARY);
    g_export = MetaExport{};
    g_export.enhanced = enhanced;
    g_export.services = request->services;
    g_export.bounds = WorldRect{request->bounds[0], request->bounds[1], request->bounds[2], request->bounds[3]};
    g_export.begun = true;
    g_pipeline = UdxCallbackTable{};
    g_pipeline.drawPath = exportDrawPath;
    g_pipeline.queryCapability = exportQueryCapability;
    g_pipeline.user = &g_export;
    g_table = FilterCallbackTable{};
    g_table.pipeline = &g_pipeline;
    request->drawTable = &g_table;
    return 1;
}

LONG MetaExportEnd(FilterRequest* request)
{
    if (!g_export.begun) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    const WorldRect rect = pictureRect();
    LONG result = 1;
    if (rect.left >= rect.right || rect.bottom >= rect.top) {
        result = FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    } else {
        const std::vector<BYTE> file = g_export.enhanced ? writeEmf(rect) : writeWmf(rect);
        result = FltModuleWriteOut(request, file) ? 1 : 0;
    }
    g_export = MetaExport{};
    return result;
}
