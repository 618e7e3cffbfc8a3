// The path calls: recording brackets, filling, stroking and converting paths.
#include "platform/gdi/draw.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"

#include <algorithm>

using namespace platform;

namespace {

// The finished path of a DC (after EndPath), or null with the DC's error.
DeviceContext* closedPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->path() || dc->pathOpen())
        return nullptr;
    return dc;
}

std::vector<std::vector<POINT>> outlines(const Path& path)
{
    std::vector<std::vector<POINT>> out;
    for (const Path::Figure& figure : path.figures())
        if (figure.points.size() > 1)
            out.push_back(figure.points);
    return out;
}

RegionData pathRegion(DeviceContext& dc)
{
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const auto& outline : outlines(*dc.path())) {
        points.insert(points.end(), outline.begin(), outline.end());
        counts.push_back(static_cast<INT>(outline.size()));
    }
    if (counts.empty())
        return RegionData();
    return RegionData::fromPolygons(points.data(), counts.data(), static_cast<int>(counts.size()),
                                    dc.state().polyFillMode);
}

// Fills every figure (closed implicitly) and/or strokes each as recorded; the path is used up.
BOOL renderPath(HDC hdc, bool fill, bool stroke)
{
    DeviceContext* dc = closedPath(hdc);
    if (!dc)
        return FALSE;
    if (MetaRecorder* recorder = dc->recorder()) {
        recorder->drawPath(*dc->path(), fill && stroke ? MetaPathUse::StrokeAndFill
                                        : fill         ? MetaPathUse::Fill
                                                       : MetaPathUse::Stroke);
        dc->discardPath();
        return TRUE;
    }
    std::vector<Path::Figure> figures;
    for (Path::Figure& figure : dc->path()->figures())
        if (figure.points.size() > 1)
            figures.push_back(std::move(figure));
    DcPaintFigures(*dc, figures, dc->state().polyFillMode, fill, stroke);
    dc->discardPath();
    return TRUE;
}

} // namespace

BOOL BeginPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    dc->beginPath();
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->pathOpen())
        return FALSE;
    dc->endPath();
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    dc->discardPath();
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->pathOpen())
        return FALSE;
    dc->path()->closeFigure();
    return TRUE;
}

BOOL FillPath(HDC hdc) { return renderPath(hdc, true, false); }
BOOL StrokePath(HDC hdc) { return renderPath(hdc, false, true); }
BOOL StrokeAndFillPath(HDC hdc) { return renderPath(hdc, true, true); }

BOOL FlattenPath(HDC hdc)
{
    DeviceContext* dc = closedPath(hdc);
    if (!dc)
        return FALSE;
    dc->path()->flatten();
    return TRUE;
}

int GetPath(HDC hdc, LPPOINT points, LPBYTE types, int size)
{
    DeviceContext* dc = closedPath(hdc);
    if (!dc)
        return -1;
    const Path& path = *dc->path();
    int count = static_cast<int>(path.points().size());
    if (size == 0)
        return count;
    if (size < count || !points || !types) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        points[i] = DcDPtoLP(*dc, path.points()[static_cast<size_t>(i)]);
        types[i] = path.types()[static_cast<size_t>(i)];
    }
    return count;
}

HRGN PathToRegion(HDC hdc)
{
    DeviceContext* dc = closedPath(hdc);
    if (!dc)
        return nullptr;
    RegionData region = pathRegion(*dc);
    dc->discardPath();
    return RegionHandle(std::move(region));
}

BOOL SelectClipPath(HDC hdc, int mode)
{
    DeviceContext* dc = closedPath(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return FALSE;
    RegionData region = pathRegion(*dc);
    if (MetaRecorder* recorder = dc->recorder())
        recorder->clipPath(*dc->path(), region, mode);
    dc->discardPath();
    return DcSelectClip(*dc, &region, mode) != ERROR;
}
