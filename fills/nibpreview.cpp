#include "fills/nibpreview.h"

#include "colour/colourfx.h"
#include "colour/palette.h"
#include "fills/outlinepreview_internal.h"
#include "foundation/geom.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The nib's outline before scaling: half-side or radius 256; the circle's Bezier halves have
// their control points 341 out (4/3 of the radius).
constexpr LONG kNibRadius = 256;
constexpr LONG kNibControl = 341;
constexpr int kNibLightComponent = 225;
constexpr double kNibAngleScale = 1000000.0;

std::vector<POINT> nibOutline(WORD join)
{
    if (join != 1)
        return {{kNibRadius, kNibRadius}, {-kNibRadius, kNibRadius}, {-kNibRadius, -kNibRadius}, {kNibRadius, -kNibRadius}};
    std::vector<POINT> points = {{0, kNibRadius}};
    PreviewFlattenBezier({0, kNibRadius}, {kNibControl, kNibRadius}, {kNibControl, -kNibRadius}, {0, -kNibRadius}, points);
    PreviewFlattenBezier({0, -kNibRadius}, {-kNibControl, -kNibRadius}, {-kNibControl, kNibRadius}, {0, kNibRadius},
                         points);
    points.pop_back(); // the last point closes onto the first
    return points;
}

} // namespace

void DrawNibPreview(HDC dc, const RECT* client, const OutlineRecord* record, ColorContext* context)
{
    if (!dc || !client || !record)
        return;
    double d = std::min(client->right - client->left, client->bottom - client->top);
    double s = record->stretch;
    double scaleX = s < 100 ? d * s / 72000 : d / 740;
    double scaleY = s < 100 ? d / 720 : d * 100 / (740 * s);
    double radians = record->nibAngle / kNibAngleScale * M_PI / 180;
    double cx = (client->left + client->right) / 2.0;
    double cy = (client->top + client->bottom) / 2.0;
    std::vector<POINT> points = nibOutline(record->lineJoin);
    for (POINT& p : points) {
        double x = p.x * scaleX;
        double y = p.y * scaleY;
        double xr = x * std::cos(radians) - y * std::sin(radians);
        double yr = x * std::sin(radians) + y * std::cos(radians);
        p = POINT{static_cast<LONG>(std::lround(cx + xr)), static_cast<LONG>(std::lround(cy - yr))};
    }

    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    {
        DcSave saved(dc);
        if (context)
            PalSelectPalette(context, dc);
        FillRect(dc, client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        COLORREF display = context ? ClrToColorRef(context, &record->color, FALSE)
                                   : ClrToColorRefDefault(&record->color, FALSE);
        brush = context ? ClrCreateBrush(context, dc, &record->color, ClrBrushNormal) : CreateSolidBrush(display);
        if (GetRValue(display) >= kNibLightComponent && GetGValue(display) >= kNibLightComponent &&
            GetBValue(display) >= kNibLightComponent)
            SelectObject(dc, GetStockObject(BLACK_PEN));
        else if (record->stretch >= 4)
            SelectObject(dc, GetStockObject(NULL_PEN));
        else
            SelectObject(dc, pen = CreatePen(PS_SOLID, 1, display));
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        Polygon(dc, points.data(), static_cast<int>(points.size()));
    }
    if (brush)
        DeleteObject(brush);
    if (pen)
        DeleteObject(pen);
}

BOOL NibDragValues(LONG dx, LONG dy, int b, BOOL constrain, LONG angleStep, LONG* angle, int* stretch)
{
    *angle = 0;
    *stretch = 0;
    if (b <= 0)
        return FALSE;
    // The direction on the screen, counter-clockwise positive: the vector angle with y down,
    // negated.
    LONG a = -GeomVectorAngle(0, 0, 100, 0, dx, dy);
    if (constrain && angleStep > 0) {
        LONG magnitude = (std::labs(a) + angleStep / 2) / angleStep * angleStep;
        a = a < 0 ? -magnitude : magnitude;
    }
    // The distance is taken in whole pixels; a pointer at the centre is at distance 0.
    double squared = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
    LONG r = static_cast<LONG>(std::floor(std::sqrt(squared)));
    LONG s;
    if (r > b) {
        s = (2 * b - r) * 100 / b;
        a += 90000000;
        if (a > 180000000)
            a -= 180000000;
    } else {
        s = r * 100 / b;
    }
    s = std::max<LONG>(s, 10);
    if (constrain)
        s = s / 10 * 10;
    *angle = a;
    *stretch = static_cast<int>(s);
    return TRUE;
}
