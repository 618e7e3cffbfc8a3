// Polygons of shapes drawn with fill and outline records through the software GDI.
#include "udx/udx.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Restores the selected object when it goes out of scope.
class SelectScope {
public:
    SelectScope(HDC hdc, HGDIOBJ object) : m_hdc(hdc), m_former(SelectObject(hdc, object)) {}
    ~SelectScope() { SelectObject(m_hdc, m_former); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC m_hdc;
    HGDIOBJ m_former;
};

// The colour as RGB by the colour models alone.
// FIXME: display colour correction comes with the output pipeline.
COLORREF colourRefOf(const ColorValue& colour)
{
    ColorValue rgb = {};
    ClrConvertColor(&rgb, ClrModelRGB, &colour);
    if (rgb.model != ClrModelRGB)
        return RGB(0, 0, 0);
    // RGB components run blue, green, red.
    return RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
}

bool fillClosedPolygons(ScaledDC* sdc, const FillRecord* fill, const POINT* points, const INT* counts,
                        const BYTE* closed, int polygons)
{
    // FIXME: only uniform fills are drawn until the output pipeline renders the other types.
    if (!fill || fill->type != FillTypeUniform)
        return true;
    std::vector<POINT> closedPoints;
    std::vector<INT> closedCounts;
    const POINT* at = points;
    for (int i = 0; i < polygons; at += counts[i], ++i) {
        if (!closed[i] || counts[i] < 3)
            continue;
        closedPoints.insert(closedPoints.end(), at, at + counts[i]);
        closedCounts.push_back(counts[i]);
    }
    if (closedCounts.empty())
        return true;
    const ColorValue& colour = reinterpret_cast<const FillUniform*>(fill)->color;
    HBRUSH brush = CreateSolidBrush(colourRefOf(colour));
    if (!brush)
        return false;
    BOOL ok;
    {
        SelectScope pen(sdc->hdc, GetStockObject(NULL_PEN));
        SelectScope selectedBrush(sdc->hdc, brush);
        int formerMode = SetPolyFillMode(sdc->hdc, ALTERNATE);
        ok = SdcPolyPolygon(sdc, closedPoints.data(), closedCounts.data(), int(closedCounts.size()));
        SetPolyFillMode(sdc->hdc, formerMode);
    }
    DeleteObject(brush);
    return ok != FALSE;
}

bool strokePolygons(ScaledDC* sdc, const OutlineRecord* outline, const POINT* points, const INT* counts,
                    const BYTE* closed, int polygons)
{
    if (!outline || (outline->flags & OutlineKindMask) == OutlineKindNone)
        return true;
    int width = std::max(std::abs(SdcWorldToDeviceX(sdc, outline->width)), 1);
    // FIXME: dashes, caps, joins, arrowheads and the pen matrix come with the output pipeline.
    HPEN pen = CreatePen(PS_SOLID, width, colourRefOf(outline->color));
    if (!pen)
        return false;
    bool ok = true;
    {
        SelectScope selectedPen(sdc->hdc, pen);
        SelectScope brush(sdc->hdc, GetStockObject(NULL_BRUSH));
        const POINT* at = points;
        for (int i = 0; i < polygons; at += counts[i], ++i) {
            BOOL drawn = closed[i] && counts[i] >= 3 ? SdcPolygon(sdc, at, counts[i]) : SdcPolyline(sdc, at, counts[i]);
            ok = ok && drawn;
        }
    }
    DeleteObject(pen);
    return ok;
}

} // namespace

int UdxDrawPolyPath(UdxPipeline* pipeline, const FillRecord* fill, const OutlineRecord* outline,
                    const POINT* points, const INT* counts, const BYTE* closed, int polygons, WorldRect* extent)
{
    ScaledDC* sdc = UdxGetScaledDC(pipeline);
    if (!sdc || !extent || polygons < 0 || (polygons > 0 && (!points || !counts || !closed)))
        return 0;
    LONGLONG total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return 0;
        total += counts[i];
    }
    bool ok;
    if (outline && (outline->flags & OutlineBehindFill))
        ok = strokePolygons(sdc, outline, points, counts, closed, polygons) &&
             fillClosedPolygons(sdc, fill, points, counts, closed, polygons);
    else
        ok = fillClosedPolygons(sdc, fill, points, counts, closed, polygons) &&
             strokePolygons(sdc, outline, points, counts, closed, polygons);

    const LONG half = (outline && (outline->flags & OutlineKindMask) != OutlineKindNone) ? std::abs(outline->width) / 2 : 0;
    for (LONGLONG i = 0; i < total; ++i) {
        extent->left = std::min(extent->left, points[i].x - half);
        extent->right = std::max(extent->right, points[i].x + half);
        extent->bottom = std::min(extent->bottom, points[i].y - half);
        extent->top = std::max(extent->top, points[i].y + half);
    }
    return ok ? 1 : 0;
}
