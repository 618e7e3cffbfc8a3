// Lines, polygons, curves and shapes.
#include "platform/gdi/draw.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/path.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"
#include "platform/gdi/shapes.h"
#include "platform/gdi/stroke.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<POINT> DcToDevice(const DeviceContext& dc, const POINT* points, size_t count)
{
    std::vector<POINT> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(DcLPtoDP(dc, points[i]));
    return out;
}

namespace {

// One figure in device pixels, as the painting below reads it.
struct FigureView {
    const POINT* points;
    size_t count;
    bool closed;
};

// What DcPaintFigures, DcPaintShape and DcPaintPolygons do, for the figures that
// eachFigure(f) hands to f one by one, in order. The fill's points are gathered in the DC's
// scratch lists, so a small shape allocates nothing.
template <class EachFigure>
void paintFigures(DeviceContext& dc, EachFigure eachFigure, int fillMode, bool fill, bool stroke)
{
    Stroker stroker(dc, dc.scratch().penPixels);
    if (stroke)
        eachFigure([&](const FigureView& f) { stroker.addPolyline(f.points, f.count, f.closed); });
    RealizedBrush brush = fill ? DcRealizeSelectedBrush(dc) : RealizedBrush();
    if (!brush.isNull()) {
        std::vector<POINT>& fixed = dc.scratch().fixed;
        std::vector<INT>& counts = dc.scratch().counts;
        fixed.clear();
        counts.clear();
        eachFigure([&](const FigureView& f) {
            for (size_t k = 0; k < f.count; ++k)
                fixed.push_back(POINT{f.points[k].x * 16, f.points[k].y * 16});
            counts.push_back(static_cast<INT>(f.count));
        });
        int rop2 = dc.state().rop2;
        int polygons = static_cast<int>(counts.size());
        if (stroker.isNull() || !stroke) {
            DcFillPolygons(dc, fixed.data(), counts.data(), polygons, fillMode, brush, rop2);
        } else {
            DcFillPolygonsExcept(dc, fixed.data(), counts.data(), polygons, fillMode, brush, rop2,
                                 stroker.fullCoverage());
        }
    }
    if (stroke)
        stroker.paint();
}

} // namespace

void DcPaintFigures(DeviceContext& dc, const std::vector<Path::Figure>& figures, int fillMode,
                    bool fill, bool stroke)
{
    auto eachFigure = [&](auto&& f) {
        for (const Path::Figure& figure : figures)
            f(FigureView{figure.points.data(), figure.points.size(), figure.closed});
    };
    paintFigures(dc, eachFigure, fillMode, fill, stroke);
}

void DcPaintShape(DeviceContext& dc, const std::vector<std::vector<POINT>>& outlines, int fillMode,
                  bool fill)
{
    auto eachFigure = [&](auto&& f) {
        for (const std::vector<POINT>& outline : outlines)
            f(FigureView{outline.data(), outline.size(), true});
    };
    paintFigures(dc, eachFigure, fillMode, fill, true);
}

void DcPaintPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons, int fillMode)
{
    auto eachFigure = [&](auto&& f) {
        const POINT* start = points;
        for (int i = 0; i < polygons; ++i) {
            f(FigureView{start, static_cast<size_t>(counts[i]), true});
            start += counts[i];
        }
    };
    paintFigures(dc, eachFigure, fillMode, true, true);
}

void DcStrokePolyline(DeviceContext& dc, const POINT* points, size_t count)
{
    auto eachFigure = [&](auto&& f) { f(FigureView{points, count, false}); };
    paintFigures(dc, eachFigure, ALTERNATE, false, true);
}

} // namespace platform

using namespace platform;

namespace {

// Adds a polyline in device units to the open path. A continued figure starts at the current
// position (the first point), which the open figure already ends at.
void pathPolyline(Path& path, const POINT* points, size_t count, bool startFigure, bool close)
{
    for (size_t i = 0; i < count; ++i) {
        if (i == 0 && (startFigure || !path.figureOpen()))
            path.moveTo(points[i]);
        else if (i > 0)
            path.lineTo(points[i]);
    }
    if (close)
        path.closeFigure();
}

// Draws closed outlines, or adds them to the open path.
BOOL shape(DeviceContext& dc, const std::vector<std::vector<POINT>>& outlines, int fillMode)
{
    if (Path* path = DcOpenPath(dc)) {
        for (const auto& outline : outlines)
            pathPolyline(*path, outline.data(), outline.size(), true, true);
        return TRUE;
    }
    DcPaintShape(dc, outlines, fillMode, true);
    return TRUE;
}

// Draws an open polyline in device units, or adds it to the open path.
BOOL polyline(DeviceContext& dc, const POINT* points, size_t count, bool continueFigure)
{
    if (Path* path = DcOpenPath(dc)) {
        pathPolyline(*path, points, count, !continueFigure, false);
        return TRUE;
    }
    DcStrokePolyline(dc, points, count);
    return TRUE;
}

BOOL polyline(DeviceContext& dc, const std::vector<POINT>& points, bool continueFigure)
{
    return polyline(dc, points.data(), points.size(), continueFigure);
}

// Draws logical points as an open polyline, or adds them to the open path. The device points
// live in the DC's scratch list, so a line allocates nothing.
BOOL logicalPolyline(DeviceContext& dc, const POINT* points, size_t count, bool continueFigure)
{
    std::vector<POINT>& device = dc.scratch().device;
    device.clear();
    for (size_t i = 0; i < count; ++i)
        device.push_back(DcLPtoDP(dc, points[i]));
    return polyline(dc, device.data(), device.size(), continueFigure);
}

// Draws connected Béziers (device units: a start point, then three points per curve), or adds
// them to the open path.
BOOL beziers(DeviceContext& dc, const std::vector<POINT>& device, bool continueFigure)
{
    if (Path* path = DcOpenPath(dc)) {
        if (!continueFigure || !path->figureOpen())
            path->moveTo(device[0]);
        for (size_t i = 1; i + 2 < device.size(); i += 3)
            path->bezierTo(device[i], device[i + 1], device[i + 2]);
        return TRUE;
    }
    std::vector<POINT> flat{device[0]};
    for (size_t i = 1; i + 2 < device.size(); i += 3)
        FlattenBezier(flat.back(), device[i], device[i + 1], device[i + 2], flat);
    DcStrokePolyline(dc, flat.data(), flat.size());
    return TRUE;
}

struct Box {
    double cx, cy, rx, ry;
    RECT device;
};

// The device box of a shape; a wide PS_INSIDEFRAME pen shrinks it so the pen stays inside.
Box shapeBox(DeviceContext& dc, int left, int top, int right, int bottom)
{
    RECT r = DcRectToDevice(dc, RECT{left, top, right, bottom});
    Stroker stroker(dc);
    if (stroker.insideFrame() && stroker.deviceWidth() > 1) {
        int inset = stroker.deviceWidth() / 2;
        r = RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
    }
    // The shape lies on the pixels left..right-1 and top..bottom-1.
    return Box{(r.left + r.right - 1) / 2.0, (r.top + r.bottom - 1) / 2.0,
               (r.right - r.left - 1) / 2.0, (r.bottom - r.top - 1) / 2.0, r};
}

bool arcClockwise(const DeviceContext& dc)
{
    bool flipped = (DcScaleX(dc) < 0) != (DcScaleY(dc) < 0);
    return (dc.state().arcDirection == AD_CLOCKWISE) != flipped;
}

std::vector<POINT> arcPoints(DeviceContext& dc, const Box& box, int xStart, int yStart, int xEnd, int yEnd)
{
    POINT s = DcLPtoDP(dc, POINT{xStart, yStart});
    POINT e = DcLPtoDP(dc, POINT{xEnd, yEnd});
    return RoundPoints(ArcOutline(box.cx, box.cy, box.rx, box.ry, s, e, arcClockwise(dc)), box.cx, box.cy);
}

void setCurrentDevice(DeviceContext& dc, POINT device)
{
    dc.state().currentPos = DcDPtoLP(dc, device);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc && dc->drawingRecorder())
        dc->drawingRecorder()->pair(MetaPair::MoveTo, x, y);
    if (!DcSetPoint(hdc, &DcState::currentPos, x, y, old, false))
        return FALSE;
    if (Path* path = DcOpenPath(*dc))
        path->moveTo(DcLPtoDP(*dc, POINT{x, y}));
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos)
{
    return DcGetState(hdc, &DcState::currentPos, pos);
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder())
        recorder->pair(MetaPair::LineTo, x, y);
    POINT points[2] = {dc->state().currentPos, POINT{x, y}};
    if (dc->drawingRecorder()) {
        dc->state().currentPos = points[1];
        return TRUE;
    }
    dc->state().currentPos = points[1];
    return logicalPolyline(*dc, points, 2, true);
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->poly(MetaPoly::Polyline, points, static_cast<size_t>(count));
        return TRUE;
    }
    return logicalPolyline(*dc, points, static_cast<size_t>(count), false);
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count == 0)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->poly(MetaPoly::PolylineTo, points, count);
        dc->state().currentPos = points[count - 1];
        return TRUE;
    }
    std::vector<POINT> all{dc->state().currentPos};
    all.insert(all.end(), points, points + count);
    dc->state().currentPos = points[count - 1];
    return logicalPolyline(*dc, all.data(), all.size(), true);
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || !counts)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        for (DWORD i = 0; i < polylines; ++i)
            if (counts[i] < 2)
                return FALSE;
        for (DWORD i = 0; i < polylines; ++i) {
            recorder->poly(MetaPoly::Polyline, points, counts[i]);
            points += counts[i];
        }
        return TRUE;
    }
    for (DWORD i = 0; i < polylines; ++i) {
        if (counts[i] < 2)
            return FALSE;
        logicalPolyline(*dc, points, counts[i], false);
        points += counts[i];
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    return PolyPolygon(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || !counts || polygons <= 0)
        return FALSE;
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2)
            return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        if (polygons == 1)
            recorder->poly(MetaPoly::Polygon, points, static_cast<size_t>(counts[0]));
        else
            recorder->polyPolygon(points, counts, polygons);
        return TRUE;
    }
    if (DcOpenPath(*dc)) {
        std::vector<std::vector<POINT>> outlines;
        for (int i = 0; i < polygons; ++i) {
            outlines.push_back(DcToDevice(*dc, points, static_cast<size_t>(counts[i])));
            points += counts[i];
        }
        return shape(*dc, outlines, dc->state().polyFillMode);
    }
    // Drawn straight away, from device points in the DC's scratch list.
    std::vector<POINT>& device = dc->scratch().device;
    device.clear();
    for (int i = 0; i < polygons; ++i)
        for (int k = 0; k < counts[i]; ++k)
            device.push_back(DcLPtoDP(*dc, *points++));
    DcPaintPolygons(*dc, device.data(), counts, polygons, dc->state().polyFillMode);
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 4 || (count - 1) % 3)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->poly(MetaPoly::PolyBezier, points, count);
        return TRUE;
    }
    return beziers(*dc, DcToDevice(*dc, points, count), false);
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 3 || count % 3)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->poly(MetaPoly::PolyBezierTo, points, count);
        dc->state().currentPos = points[count - 1];
        return TRUE;
    }
    std::vector<POINT> all{dc->state().currentPos};
    all.insert(all.end(), points, points + count);
    dc->state().currentPos = points[count - 1];
    return beziers(*dc, DcToDevice(*dc, all.data(), all.size()), true);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->box(MetaBox::Rectangle, RECT{left, top, right, bottom});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    const RECT& r = box.device;
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    return shape(*dc, {{{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}}},
                 ALTERNATE);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->roundRect(RECT{left, top, right, bottom}, width, height);
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    const RECT& r = box.device;
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return Rectangle(hdc, left, top, right, bottom);
    double ew = std::fabs(width * DcScaleX(*dc));
    double eh = std::fabs(height * DcScaleY(*dc));
    return shape(*dc, {RoundPoints(RoundRectOutline(r.left, r.top, r.right - 1, r.bottom - 1, ew, eh), box.cx, box.cy)}, ALTERNATE);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->box(MetaBox::Ellipse, RECT{left, top, right, bottom});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    if (box.rx < 0.5 || box.ry < 0.5)
        return Rectangle(hdc, left, top, right, bottom);
    return shape(*dc, {RoundPoints(EllipseOutline(box.cx, box.cy, box.rx, box.ry), box.cx, box.cy)}, ALTERNATE);
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->arc(MetaArc::Arc, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    return polyline(*dc, arcPoints(*dc, box, xStart, yStart, xEnd, yEnd), false);
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->arc(MetaArc::ArcTo, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
        dc->state().currentPos = MetaArcEnd(RECT{left, top, right, bottom}, POINT{xEnd, yEnd});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    std::vector<POINT> points{DcLPtoDP(*dc, dc->state().currentPos)};
    std::vector<POINT> arc = arcPoints(*dc, box, xStart, yStart, xEnd, yEnd);
    points.insert(points.end(), arc.begin(), arc.end());
    setCurrentDevice(*dc, points.back());
    return polyline(*dc, points, true);
}

BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->arc(MetaArc::Chord, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    return shape(*dc, {arcPoints(*dc, box, xStart, yStart, xEnd, yEnd)}, ALTERNATE);
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->drawingRecorder()) {
        recorder->arc(MetaArc::Pie, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
        return TRUE;
    }
    Box box = shapeBox(*dc, left, top, right, bottom);
    std::vector<POINT> outline{POINT{RoundToLong(box.cx), RoundToLong(box.cy)}};
    std::vector<POINT> arc = arcPoints(*dc, box, xStart, yStart, xEnd, yEnd);
    outline.insert(outline.end(), arc.begin(), arc.end());
    return shape(*dc, {outline}, ALTERNATE);
}

namespace {

// The surface position of logical (x, y) on a DC, if drawing there is allowed.
bool visiblePixel(DeviceContext* dc, int x, int y, POINT& out)
{
    if (!dc || !dc->surface())
        return false;
    out = DcLPtoDP(*dc, POINT{x, y});
    out.x += dc->origin().x;
    out.y += dc->origin().y;
    return dc->effectiveClip().contains(out.x, out.y);
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc && dc->recorder()) {
        dc->recorder()->setPixel(x, y, colour);
        return colour;
    }
    POINT p;
    if (!visiblePixel(dc, x, y, p))
        return CLR_INVALID;
    uint32_t pixel = DcPixel(*dc, colour);
    PlotPixel(*dc->surface(), p.x, p.y, pixel, dc->state().rop2);
    return dc->surface()->colourFromPixel(pixel);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF colour)
{
    return SetPixel(hdc, x, y, colour) != CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    POINT p;
    if (!visiblePixel(dc, x, y, p))
        return CLR_INVALID;
    return dc->surface()->colourFromPixel(dc->surface()->getPixel(p.x, p.y));
}
