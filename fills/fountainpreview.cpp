#include "fills/fountainpreview.h"

#include "foundation/affine.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr Angle kHalfTurn = 180000000;
constexpr double kPi = 3.14159265358979323846;

// What the fountain previews share.
struct FountainPreviewModule {
    // The brush kind of the preview fills, set from the palette flag of the last preview drawn.
    int brushKind = ClrBrushNormal;
};

FountainPreviewModule& fountainPreviewModule()
{
    static FountainPreviewModule state;
    return state;
}

// Selects a brush of the colour for the drawing and deletes it afterwards.
class ColorBrush {
public:
    ColorBrush(HDC dc, ColorContext* context, const ColorValue* color)
        : m_dc(dc), m_brush(ClrCreateBrush(context, dc, color, fountainPreviewModule().brushKind))
    {
        m_old = m_brush ? SelectObject(dc, m_brush) : nullptr;
    }
    ~ColorBrush()
    {
        if (m_brush) {
            SelectObject(m_dc, m_old);
            DeleteObject(m_brush);
        }
    }
    ColorBrush(const ColorBrush&) = delete;
    ColorBrush& operator=(const ColorBrush&) = delete;
    bool ok() const { return m_brush != nullptr; }

private:
    HDC m_dc;
    HBRUSH m_brush;
    HGDIOBJ m_old;
};

enum FountainKind : WORD { KindLinear = 1, KindRadial = 2, KindConical = 3, KindSquare = 4 };

// Turns points about (px, py) by the angle, as the matrix operations do (counter-clockwise
// with y up, so minus the fountain's angle turns it counter-clockwise on the screen).
void turnPoints(POINT* points, int count, Angle angle, LONG px, LONG py)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatRotateAbout(&m, angle, px, py);
    MatTransformPoints(points, &m, count);
}

POINT reflect(POINT p, POINT centre)
{
    return POINT{2 * centre.x - p.x, 2 * centre.y - p.y};
}

// The four corners of a rectangle in the order top left, top right, bottom right, bottom left.
void corners(POINT out[4], LONG left, LONG top, LONG right, LONG bottom)
{
    out[0] = {left, top};
    out[1] = {right, top};
    out[2] = {right, bottom};
    out[3] = {left, bottom};
}

struct Preview {
    HDC dc;
    ColorContext* context;
    LONG left, top, right, bottom;
    LONG cx, cy; // the rectangle's centre
    const FillFountain* fountain;
    const ColorValue* colors;
    int n;
};

POINT weighted(POINT a, POINT b, int k, int n)
{
    return POINT{(a.x * (n - k) + b.x * k) / n, (a.y * (n - k) + b.y * k) / n};
}

// Bands across the rectangle: the frame B holds the grown rectangle in the fountain's turn;
// the inner edges divide its width, narrowed by the edge pad, evenly; the outer edges are the
// whole frame's sides, so the pads show the end colours.
void drawLinear(const Preview& p)
{
    Angle minusAngle = -p.fountain->angle;
    POINT grown[4];
    corners(grown, p.left - 2, p.top - 2, p.right + 2, p.bottom + 2);
    turnPoints(grown, 4, minusAngle, p.cx, p.cy);
    LONG bl = grown[0].x, br = grown[0].x, bt = grown[0].y, bb = grown[0].y;
    for (const POINT& corner : grown) {
        bl = std::min(bl, corner.x);
        br = std::max(br, corner.x);
        bt = std::min(bt, corner.y);
        bb = std::max(bb, corner.y);
    }
    LONG inner = 50 - p.fountain->edgePad;
    POINT frame[4], padded[4];
    corners(frame, bl, bt, br, bb);
    corners(padded, p.cx + (bl - p.cx) * inner / 50, bt, p.cx + (br - p.cx) * inner / 50, bb);
    turnPoints(frame, 4, minusAngle, p.cx, p.cy);
    turnPoints(padded, 4, minusAngle, p.cx, p.cy);

    std::vector<POINT> tops(static_cast<size_t>(p.n) + 1), bottoms(tops.size());
    tops[0] = frame[0];
    bottoms[0] = frame[3];
    for (int k = 1; k < p.n; ++k) {
        tops[k] = weighted(padded[0], padded[1], k, p.n);
        bottoms[k] = weighted(padded[3], padded[2], k, p.n);
    }
    tops[p.n] = frame[1];
    bottoms[p.n] = frame[2];
    for (int i = 0; i < p.n; ++i) {
        POINT band[4] = {tops[i], tops[i + 1], bottoms[i + 1], bottoms[i]};
        FillPolygonWithColor(p.dc, p.context, &p.colors[i], band, 4);
    }
}

POINT offsetCentre(const Preview& p)
{
    LONG width = p.right - p.left, height = p.bottom - p.top;
    return POINT{p.cx + p.fountain->centerX * width / 100, p.cy - p.fountain->centerY * height / 100};
}

// The distance from the offset centre to the rectangle's farthest corner.
LONG farthestCorner(const Preview& p, POINT centre)
{
    double dx = std::abs(centre.x - p.cx) + (p.right - p.left) / 2;
    double dy = std::abs(centre.y - p.cy) + (p.bottom - p.top) / 2;
    return static_cast<LONG>(std::hypot(dx, dy));
}

// Circles or turned squares, each inside the previous, over the first colour.
void drawRings(const Preview& p, bool squares)
{
    // Palette-relative brushes of the rings need the context's palette in the DC; the caller's
    // saved state takes it out again.
    PalSelectPalette(p.context, p.dc);
    FillShapeWithColor(p.dc, p.context, &p.colors[0], TRUE, p.left - 1, p.top - 1, p.right + 1, p.bottom + 1);
    POINT c = offsetCentre(p);
    LONG u = (50 - p.fountain->edgePad) * farthestCorner(p, c) * 2 / 100;
    for (int i = 0; i < p.n; ++i) {
        LONG r = (p.n - i) * u / p.n;
        if (!squares) {
            FillShapeWithColor(p.dc, p.context, &p.colors[i], FALSE, c.x - r, c.y - r, c.x + r, c.y + r);
            continue;
        }
        POINT square[4];
        corners(square, c.x - r, c.y - r, c.x + r, c.y + r);
        turnPoints(square, 4, -p.fountain->angle, c.x, c.y);
        FillPolygonWithColor(p.dc, p.context, &p.colors[i], square, 4);
    }
}

// Wedges about the offset centre: the colours run from the last, in the fountain's direction,
// round both ways to the first, opposite it.
void drawConical(const Preview& p)
{
    POINT c = offsetCentre(p);
    LONG r = farthestCorner(p, c) + 1;
    Angle minusAngle = -p.fountain->angle;
    if (p.n <= 2) {
        // The line through the centre in the fountain's direction splits the square about it:
        // the half counter-clockwise of the direction takes the last colour.
        POINT upper[4], lower[4];
        corners(upper, c.x - r, c.y - r, c.x + r, c.y);
        corners(lower, c.x - r, c.y, c.x + r, c.y + r);
        turnPoints(upper, 4, minusAngle, c.x, c.y);
        turnPoints(lower, 4, minusAngle, c.x, c.y);
        FillPolygonWithColor(p.dc, p.context, &p.colors[0], lower, 4);
        FillPolygonWithColor(p.dc, p.context, &p.colors[p.n - 1], upper, 4);
        return;
    }
    Angle step = kHalfTurn / (p.n - 1);
    double halfStep = step / 2.0 / 1000000.0 * kPi / 180.0;
    LONG rise = std::lround(-r * std::tan(halfStep));
    std::vector<POINT> far(static_cast<size_t>(p.n));
    for (int k = 0; k < p.n - 1; ++k) {
        far[k] = POINT{c.x + r, c.y + rise};
        turnPoints(&far[k], 1, minusAngle - k * step, c.x, c.y);
    }
    far[p.n - 1] = reflect(far[0], c);
    for (int k = 1; k < p.n; ++k) {
        POINT wedge[3] = {c, far[k - 1], far[k]};
        FillPolygonWithColor(p.dc, p.context, &p.colors[p.n - 1 - k], wedge, 3);
        POINT mirrored[3] = {c, reflect(far[k - 1], c), reflect(far[k], c)};
        FillPolygonWithColor(p.dc, p.context, &p.colors[k], mirrored, 3);
    }
}

} // namespace

int FountainPreviewBandCount(const FillFountain* fountain, int defaultSteps, BOOL limit)
{
    if (!limit)
        return 100;
    int n = fountain->steps > 0 ? fountain->steps : defaultSteps;
    return std::max(2, std::min(n, 50));
}

void FountainPreviewDrawBands(HDC dc, ColorContext* context, int left, int top, int right, int bottom,
                              const FillFountain* fountain, const ColorValue* stepColors, int count)
{
    WORD kind = fountain->kind;
    if (count < 1 || !stepColors || kind < KindLinear || kind > KindSquare)
        return;
    DcSave saved(dc);
    SelectObject(dc, GetStockObject(NULL_PEN));
    IntersectClipRect(dc, left, top, right, bottom);
    Preview p = {dc, context, left, top, right, bottom, (left + right) / 2, (top + bottom) / 2,
                 fountain, stepColors, count};
    switch (kind) {
    case KindLinear:
        drawLinear(p);
        break;
    case KindRadial:
        drawRings(p, false);
        break;
    case KindSquare:
        drawRings(p, true);
        break;
    case KindConical:
        drawConical(p);
        break;
    }
}

void FountainPreviewDraw(HDC dc, ColorContext* context, int left, int top, int right, int bottom, int defaultSteps,
                         BOOL paletteFlag, BOOL limit, FillFountain* fountain)
{
    fountainPreviewModule().brushKind = paletteFlag ? ClrBrushPaletteRelative : ClrBrushNormal;
    int n = FountainPreviewBandCount(fountain, defaultSteps, limit);
    WORD steps = fountain->steps;
    fountain->steps = static_cast<WORD>(n);
    MemHandle colours = 0;
    BOOL ok = ClrGetFountainStepColors(FALSE, reinterpret_cast<const BYTE*>(fountain) + sizeof(FillRecord),
                                       defaultSteps, &colours);
    fountain->steps = steps;
    if (!ok)
        return;
    FountainPreviewDrawBands(dc, context, left, top, right, bottom, fountain,
                             static_cast<const ColorValue*>(MemLock(colours, 0)), n);
    MemFree(colours);
}

void FountainPreviewLimited(HDC dc, ColorContext* context, int left, int top, int right, int bottom,
                            int defaultSteps, BOOL paletteFlag, FillFountain* fountain)
{
    FountainPreviewDraw(dc, context, left, top, right, bottom, defaultSteps, paletteFlag, TRUE, fountain);
}

void FountainPreviewStrip(HDC dc, ColorContext* context, int left, int top, int right, int bottom, int defaultSteps,
                          BOOL paletteFlag, FillFountain* fountain)
{
    WORD kind = fountain->kind;
    LONG angle = fountain->angle, centerX = fountain->centerX, centerY = fountain->centerY;
    fountain->kind = KindLinear;
    fountain->angle = fountain->centerX = fountain->centerY = 0;
    FountainPreviewDraw(dc, context, left, top, right, bottom, defaultSteps, paletteFlag, FALSE, fountain);
    fountain->kind = kind;
    fountain->angle = angle;
    fountain->centerX = centerX;
    fountain->centerY = centerY;
}

void FillPolygonWithColor(HDC dc, ColorContext* context, const ColorValue* color, const POINT* points, int count)
{
    ColorBrush brush(dc, context, color);
    if (brush.ok())
        Polygon(dc, points, count);
}

void FillShapeWithColor(HDC dc, ColorContext* context, const ColorValue* color, BOOL rectangle, int left, int top,
                        int right, int bottom)
{
    ColorBrush brush(dc, context, color);
    if (!brush.ok())
        return;
    if (rectangle)
        Rectangle(dc, left, top, right, bottom);
    else
        Ellipse(dc, left, top, right, bottom);
}
