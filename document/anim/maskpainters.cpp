// The 38 mask painters of the transitions. Each reads the mask's size, the steps and the
// effect's prepared state, and paints black where the frame's content shows. The incremental
// forms leave black only the band between the step drawn before and this one, so that the
// caller can blit just the change over the picture already shown.
#include "document/anim/maskpainter.h"

#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/crt.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Resource ids of the dissolve sheets of effects 3 to 16, in effect order.
constexpr int kSheetIds[14] = {395, 401, 404, 397, 407, 408, 398, 406, 400, 399, 403, 405, 396, 402};
// The tile of the shared sheet that effect 38 patterns with.
constexpr int kSplitPatternTile = 31;
constexpr double kTwoPi = 6.2832;

int trunc(double value)
{
    return static_cast<int>(value);
}

float f32(double value)
{
    return static_cast<float>(value);
}

// Fills a rectangle of the mask; negative extents count from the other edge.
void fill(HDC hdc, int x, int y, int w, int h, bool bBlack)
{
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    if (w > 0 && h > 0)
        PatBlt(hdc, x, y, w, h, bBlack ? BLACKNESS : WHITENESS);
}

void black(HDC hdc, int x, int y, int w, int h)
{
    fill(hdc, x, y, w, h, true);
}

void white(HDC hdc, int x, int y, int w, int h)
{
    fill(hdc, x, y, w, h, false);
}

// The stock brush and pen a figure is drawn with; a pen of -1 keeps the context's current one.
struct Tools {
    int nBrush;
    int nPen;
};
constexpr Tools kBlackFigure = {BLACK_BRUSH, BLACK_PEN};
constexpr Tools kWhiteFigure = {WHITE_BRUSH, WHITE_PEN};
constexpr Tools kBlackBrush = {BLACK_BRUSH, -1};
constexpr Tools kWhiteBrush = {WHITE_BRUSH, -1};

// Selects the tools for one figure; false when a stock object cannot be had.
class FigureTools {
public:
    FigureTools(HDC hdc, Tools tools)
        : m_brush(hdc, GetStockObject(tools.nBrush)),
          m_pen(hdc, tools.nPen >= 0 ? GetStockObject(tools.nPen) : nullptr),
          m_bOk(GetStockObject(tools.nBrush) && (tools.nPen < 0 || GetStockObject(tools.nPen)))
    {
    }
    bool ok() const { return m_bOk; }

private:
    DcSelect m_brush;
    DcSelect m_pen;
    bool m_bOk;
};

bool ellipse(HDC hdc, Tools tools, int l, int t, int r, int b)
{
    FigureTools select(hdc, tools);
    return select.ok() && Ellipse(hdc, l, t, r, b);
}

bool polygon(HDC hdc, Tools tools, const POINT* pPoints, int nCount)
{
    FigureTools select(hdc, tools);
    return select.ok() && Polygon(hdc, pPoints, nCount);
}

// Copies tile c of an 8 x 8 tile sheet (rows of eight tiles) into the one-bit tile and fills
// the rectangle with a pattern brush of it.
bool patternFill(MaskPaintState& s, HBITMAP hSheet, int nTile, int l, int t, int r, int b,
                 bool bRectangle)
{
    if (!hSheet || !s.hScratchTile)
        return false;
    HDC hSheetDC = CreateCompatibleDC(s.hdc);
    HDC hTileDC = CreateCompatibleDC(s.hdc);
    {
        DcSelect sheet(hSheetDC, hSheet);
        DcSelect tile(hTileDC, s.hScratchTile);
        BitBlt(hTileDC, 0, 0, 8, 8, hSheetDC, 8 * (nTile % 8), 8 * (nTile / 8), SRCCOPY);
    }
    DeleteDC(hSheetDC);
    DeleteDC(hTileDC);
    HBRUSH hBrush = CreatePatternBrush(s.hScratchTile);
    if (!hBrush)
        return false;
    {
        DcSelect brush(s.hdc, hBrush);
        if (bRectangle)
            Rectangle(s.hdc, l, t, r, b);
        else
            PatBlt(s.hdc, l, t, r - l, b - t, PATCOPY);
    }
    DeleteObject(hBrush);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Edges and cells

int paintWipe(MaskPaintState& s)
{
    const int W = s.nWidth, H = s.nHeight, N = s.nSteps, k = s.nStep, p = s.nPrevStep;
    const double ux = static_cast<double>(W) / (N + 1), uy = static_cast<double>(H) / (N + 1);
    const bool inc = s.bIncremental;
    HDC dc = s.hdc;
    switch (s.nOption) {
    case 0:
        if (!inc)
            black(dc, 0, 0, trunc(ux * k), H);
        else if (s.bSecondMode)
            black(dc, trunc(ux * p), 0, trunc(ux * (k - p)) + 1, H);
        else {
            black(dc, 0, 0, W, H);
            white(dc, trunc(ux * k), 0, trunc(ux * (p - k)) + 1, H);
        }
        return 1;
    case 1:
        if (inc)
            black(dc, 0, trunc(uy * p), W, trunc(uy * (k - p)) + 1);
        else
            black(dc, 0, 0, W, trunc(uy * k));
        return 1;
    case 2: {
        const int x = trunc(W - ux * k);
        black(dc, x, 0, inc ? trunc(ux * (k - p)) + 1 : W - x, H);
        return 1;
    }
    case 3: {
        const int y = trunc(H - uy * k);
        black(dc, 0, y, W, inc ? trunc(uy * (k - p)) + 1 : H - y);
        return 1;
    }
    case 4: case 5: case 6: case 7: {
        auto triangle = [&](double d, POINT* pts) {
            switch (s.nOption) {
            case 4: pts[0] = {W, trunc(H - d)}; pts[1] = {W, H}; pts[2] = {trunc(W - d), H}; break;
            case 5: pts[0] = {trunc(W - d), 0}; pts[1] = {W, 0}; pts[2] = {W, trunc(d)}; break;
            case 6: pts[0] = {trunc(d), H}; pts[1] = {0, H}; pts[2] = {0, trunc(H - d)}; break;
            default: pts[0] = {0, trunc(d)}; pts[1] = {0, 0}; pts[2] = {trunc(d), 0}; break;
            }
        };
        const double unit = static_cast<double>(W + H) / (N + 1);
        POINT pts[3];
        triangle(f32(unit * k), pts);
        if (!polygon(dc, kBlackBrush, pts, 3))
            return 0;
        if (inc) {
            triangle(f32(unit * p), pts);
            if (!polygon(dc, kWhiteBrush, pts, 3))
                return 0;
        }
        return 1;
    }
    default:
        return 0;
    }
}

// The first n cells of the 26 x 20 grid in the option's order.
void scanCells(HDC dc, int W, int H, int nOption, int n, bool bBlack)
{
    const float cw = f32(W * 0.03846154), ch = f32(H * 0.05);
    const bool bColumns = nOption == 0 || nOption == 2;
    const int perLine = bColumns ? 20 : 26;
    int full = n / perLine, rest = n % perLine;
    for (int line = 0; line <= full && line < (bColumns ? 26 : 20); ++line) {
        const bool bPartial = line == full;
        if (bPartial && rest == 0)
            break;
        switch (nOption) {
        case 0:
            fill(dc, trunc(cw * line), 0, trunc(cw) + 1, bPartial ? trunc(ch * rest) : H, bBlack);
            break;
        case 1:
            fill(dc, 0, trunc(ch * line), bPartial ? trunc(cw * rest) : W, trunc(ch) + 1, bBlack);
            break;
        case 2: {
            const int i = 25 - line;
            if (bPartial)
                fill(dc, trunc(cw * i), trunc(H - ch * rest), trunc(cw) + 1, trunc(ch * rest) + 1, bBlack);
            else
                fill(dc, trunc(cw * i), 0, trunc(cw) + 1, H, bBlack);
            break;
        }
        default: {
            const int i = 19 - line;
            if (bPartial)
                fill(dc, trunc(W - cw * rest), trunc(ch * i), trunc(cw * rest) + 1, trunc(ch) + 1, bBlack);
            else
                fill(dc, 0, trunc(ch * i), W, trunc(ch) + 1, bBlack);
            break;
        }
        }
    }
}

int paintScan(MaskPaintState& s)
{
    if (s.nOption < 0 || s.nOption > 3)
        return 0;
    const double perStep = 520.0 / (s.nSteps + 1);
    scanCells(s.hdc, s.nWidth, s.nHeight, s.nOption, trunc(perStep * s.nStep), true);
    if (s.bIncremental)
        scanCells(s.hdc, s.nWidth, s.nHeight, s.nOption, trunc(perStep * s.nPrevStep), false);
    return 1;
}

int paintDissolve(MaskPaintState& s)
{
    s.nOption = 16;
    const int T = std::max(1, s.nTileCount);
    const int c = std::clamp(trunc(static_cast<double>(s.nStep) * T / (s.nSteps + 1)), 0, T - 1);
    return patternFill(s, s.hTileSheet, c, -1, -1, s.nWidth + 1, s.nHeight + 1, false) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Centred and grid figures

int paintBoxes(MaskPaintState& s)
{
    s.nOption = 16;
    const float cw = f32(s.nWidth * 0.25), ch = f32(s.nHeight * 0.25);
    const int N1 = s.nSteps + 1;
    auto boxes = [&](int step, bool bBlack) {
        const int a = trunc(step * f32(cw / (2.0 * N1))), b = trunc(step * f32(ch / (2.0 * N1)));
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                fill(s.hdc, trunc(cw * j + cw / 2) - a, trunc(ch * i + ch / 2) - b, 2 * a, 2 * b, bBlack);
    };
    boxes(s.nStep, true);
    if (s.bIncremental)
        boxes(s.nPrevStep, false);
    return 1;
}

int paintChecker(MaskPaintState& s)
{
    s.nOption = 0;
    if (!*s.pCheckerKnown) {
        *s.pCheckerCell = std::max(1, trunc(std::min(s.nWidth, s.nHeight) * 0.125 + 0.99999));
        *s.pCheckerKnown = 1;
    }
    const int c = *s.pCheckerCell;
    const float e = f32(2.0 * c / (s.nSteps + 1));
    auto cells = [&](int step, bool bBlack) {
        const int w = trunc(e * step);
        for (int i = 0; i <= trunc(static_cast<double>(s.nHeight) / c + 1); i += 2)
            for (int j = 0; j <= trunc(static_cast<double>(s.nWidth) / c + 1); j += 2) {
                fill(s.hdc, j * c, i * c, w, c, bBlack);
                fill(s.hdc, (j - 1) * c, (i + 1) * c, w, c, bBlack);
            }
    };
    cells(s.nStep, true);
    if (s.bIncremental)
        cells(s.nPrevStep, false);
    return 1;
}

double halfDiagonal(const MaskPaintState& s)
{
    return std::sqrt(static_cast<double>(s.nWidth) * s.nWidth +
                     static_cast<double>(s.nHeight) * s.nHeight) * 0.5;
}

int paintCircle(MaskPaintState& s, bool bIn)
{
    s.nOption = bIn ? 14 : 15;
    const double W2 = s.nWidth / 2.0, H2 = s.nHeight / 2.0;
    const float t = f32(halfDiagonal(s) / (s.nSteps + 1) + 0.01);
    const double R = static_cast<double>(t) * (s.nSteps + 1);
    HDC dc = s.hdc;
    if (bIn) {
        auto disc = [&](int step, Tools tools) {
            const double r = t * step;
            return ellipse(dc, tools, trunc(r + W2 - R), trunc(r + H2 - R), trunc(W2 + R - r), trunc(H2 + R - r));
        };
        if (s.bIncremental)
            return disc(s.nPrevStep, kBlackFigure) && disc(s.nStep, kWhiteFigure) ? 1 : 0;
        black(dc, 0, 0, s.nWidth, s.nHeight);
        return disc(s.nStep, kWhiteFigure) ? 1 : 0;
    }
    auto disc = [&](int step, Tools tools) {
        const double r = t * step;
        return ellipse(dc, tools, trunc(W2 - r), trunc(H2 - r), trunc(r + W2), trunc(r + H2));
    };
    if (!disc(s.nStep, kBlackBrush))
        return 0;
    return !s.bIncremental || disc(s.nPrevStep, kWhiteFigure) ? 1 : 0;
}

int paintBox(MaskPaintState& s, bool bIn)
{
    s.nOption = bIn ? 14 : 15;
    const int W = s.nWidth, H = s.nHeight;
    const float hx = f32(W / (2.0 * (s.nSteps + 1))), hy = f32(H / (2.0 * (s.nSteps + 1)));
    if (bIn) {
        auto box = [&](int k, bool bBlack) {
            fill(s.hdc, trunc(hx * k), trunc(hy * k), trunc(W - 2.0 * k * hx), trunc(H - 2.0 * k * hy), bBlack);
        };
        if (s.bIncremental)
            box(s.nPrevStep, true);
        else
            black(s.hdc, 0, 0, W, H);
        box(s.nStep, false);
        return 1;
    }
    auto box = [&](int k, bool bBlack) {
        fill(s.hdc, trunc(W / 2.0 - hx * k), trunc(H / 2.0 - hy * k), trunc(2.0 * k * hx), trunc(2.0 * k * hy), bBlack);
    };
    box(s.nStep, true);
    if (s.bIncremental)
        box(s.nPrevStep, false);
    return 1;
}

int paintDiamond(MaskPaintState& s, bool bIn)
{
    s.nOption = bIn ? 14 : 15;
    const double W = s.nWidth, H = s.nHeight;
    const float dx = f32(W / (s.nSteps + 1)), dy = f32(H / (s.nSteps + 1));
    auto quad = [&](int k, Tools tools) {
        POINT pts[4];
        if (bIn) {
            pts[0] = {trunc(k * dx - W / 2), trunc(H / 2)};
            pts[1] = {trunc(W / 2), trunc(k * dy - H / 2)};
            pts[2] = {trunc(1.5 * W - k * dx), trunc(H / 2)};
            pts[3] = {trunc(W / 2), trunc(1.5 * H - k * dy)};
        } else {
            pts[0] = {trunc(W / 2 - k * dx), trunc(H / 2)};
            pts[1] = {trunc(W / 2), trunc(H / 2 - k * dy)};
            pts[2] = {trunc(W / 2 + k * dx), trunc(H / 2)};
            pts[3] = {trunc(W / 2), trunc(H / 2 + k * dy)};
        }
        return polygon(s.hdc, tools, pts, 4);
    };
    if (bIn) {
        if (s.bIncremental)
            return quad(s.nPrevStep, kBlackBrush) && quad(s.nStep, kWhiteFigure) ? 1 : 0;
        black(s.hdc, 0, 0, s.nWidth, s.nHeight);
        return quad(s.nStep, kWhiteFigure) ? 1 : 0;
    }
    if (!quad(s.nStep, kBlackBrush))
        return 0;
    return !s.bIncremental || quad(s.nPrevStep, kWhiteFigure) ? 1 : 0;
}

int paintRings(MaskPaintState& s)
{
    s.nOption = 16;
    const double W2 = s.nWidth / 2.0, H2 = s.nHeight / 2.0;
    const float t = f32(halfDiagonal(s) / (s.nSteps + 1) + 0.01);
    const double r = static_cast<double>(t) * s.nStep;
    const std::pair<int, Tools> rings[] = {
        {12, kBlackBrush}, {9, kWhiteBrush}, {6, kBlackBrush}, {3, kWhiteBrush}, {0, kBlackBrush}};
    for (const auto& ring : rings) {
        const double radius = r + ring.first;
        if (!ellipse(s.hdc, ring.second, trunc(W2 - radius), trunc(H2 - radius), trunc(W2 + radius),
                     trunc(H2 + radius)))
            return 0;
    }
    return 1;
}

int paintPinwheel(MaskPaintState& s)
{
    s.nOption = 16;
    const int cw = trunc(s.nWidth * 0.2 + 0.99999), ch = trunc(s.nHeight * 0.2 + 0.99999);
    const int hw = trunc(f32(cw * 0.5)), hh = trunc(f32(ch * 0.5));
    const int N1 = s.nSteps + 1;
    auto blades = [&](int x0, int y0, int step, bool bBlack) {
        const int a = trunc(step * f32(cw / (2.0 * N1))), b = trunc(step * f32(ch / (2.0 * N1)));
        fill(s.hdc, x0, y0, hw, b, bBlack);
        fill(s.hdc, x0 + cw - a, y0, a, hh, bBlack);
        fill(s.hdc, x0, y0 + hh, a, hh + 1, bBlack);
        fill(s.hdc, x0 + hw, y0 + ch - b, hw + 1, b, bBlack);
    };
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            blades(j * cw, i * ch, s.nStep, true);
            if (s.bIncremental)
                blades(j * cw, i * ch, s.nPrevStep, false);
        }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Bands, lines and strips

int paintBlinds(MaskPaintState& s)
{
    if (s.nOption < 0 || s.nOption > 3)
        return 0;
    const bool bHorizontal = s.nOption == 1 || s.nOption == 3;
    const int extent = bHorizontal ? s.nHeight : s.nWidth, across = bHorizontal ? s.nWidth : s.nHeight;
    const float e = f32(extent * 0.1), g = f32(e / (s.nSteps + 1));
    const int k = s.nStep, p = s.nPrevStep;
    for (int i = 0; i < s.nBandCount; ++i) {
        const int from = s.bIncremental ? trunc(g * p + e * i) : trunc(e * i);
        const int size = s.bIncremental ? trunc(g * (k - p)) : trunc(k * g);
        if (bHorizontal)
            black(s.hdc, 0, from, across, size);
        else
            black(s.hdc, from, 0, size, across);
    }
    return 1;
}

int paintBars(MaskPaintState& s)
{
    s.nOption = 1;
    const int N1 = s.nSteps + 1;
    const size_t nColumns = static_cast<size_t>(trunc(s.nWidth * 0.1 + 0.99999));
    // Columns kept from a narrower mask keep their offsets; new ones draw theirs.
    std::vector<int>& offsets = *s.pBarOffsets;
    if (offsets.size() > nColumns)
        offsets.resize(nColumns);
    while (offsets.size() < nColumns)
        offsets.push_back(crt::rand() % N1);
    const float h = f32(static_cast<double>(s.nHeight) / N1);
    auto bars = [&](int step, bool bBlack) {
        for (size_t i = 0; i < nColumns; ++i) {
            const int x = static_cast<int>(10 * i), o = offsets[i];
            if (o + step <= N1) {
                fill(s.hdc, x, trunc(h * o), 10, trunc(h * step), bBlack);
            } else {
                fill(s.hdc, x, trunc(h * o), 10, trunc(h * (N1 - o)), bBlack);
                fill(s.hdc, x, 0, 10, trunc(h * ((o + step) % N1)), bBlack);
            }
        }
    };
    bars(s.nStep, true);
    if (s.bIncremental)
        bars(s.nPrevStep, false);
    return 1;
}

// A shuffled list of 1000 x a + b for a below nA and b below nB, made once.
void makeOrder(std::vector<int>& order, int nA, int nB)
{
    if (!order.empty())
        return;
    for (int a = 0; a < nA; ++a)
        for (int b = 0; b < nB; ++b)
            order.push_back(1000 * a + b);
    MaskShuffle(order);
}

int paintSmallCells(MaskPaintState& s)
{
    constexpr int kCells = 20;
    const int cw = s.nSmallCellWidth, ch = s.nSmallCellHeight;
    std::vector<int>& order = *s.pSmallCellOrder;
    makeOrder(order, kCells, kCells);
    const int total = static_cast<int>(order.size());
    auto cells = [&](int step, bool bBlack) {
        const int n = std::min(total, trunc(static_cast<double>(total) / (s.nSteps + 1) * step));
        for (int i = 0; i < n; ++i)
            fill(s.hdc, cw * (order[i] / 1000), ch * (order[i] % 1000), cw, ch, bBlack);
    };
    cells(s.nStep, true);
    if (s.bIncremental)
        cells(s.nPrevStep, false);
    // The block at the top left repeats across the whole mask.
    const int bw = cw * kCells, bh = ch * kCells;
    for (int y = 0; y < s.nHeight; y += bh)
        for (int x = 0; x < s.nWidth; x += bw)
            if (x || y)
                BitBlt(s.hdc, x, y, bw, bh, s.hdc, 0, 0, SRCCOPY);
    return 1;
}

int paintBlocks(MaskPaintState& s)
{
    s.nOption = 16;
    std::vector<int>& order = *s.pBlockOrder;
    makeOrder(order, s.nBlockColumns, s.nBlockRows);
    const int total = static_cast<int>(order.size());
    const float bw = f32(s.nWidth / static_cast<double>(s.nBlockColumns));
    const float bh = f32(s.nHeight / static_cast<double>(s.nBlockRows));
    auto blocks = [&](int step, bool bBlack) {
        const int n = std::min(total, trunc(static_cast<double>(total) / (s.nSteps + 1) * step));
        for (int i = 0; i < n; ++i)
            fill(s.hdc, trunc(bw * (order[i] / 1000)), trunc(bh * (order[i] % 1000)),
                 trunc(bw + 0.99999), trunc(bh + 0.99999), bBlack);
    };
    blocks(s.nStep, true);
    if (s.bIncremental)
        blocks(s.nPrevStep, false);
    return 1;
}

int paintRandomLines(MaskPaintState& s, bool bRows)
{
    s.nOption = 16;
    const std::vector<int>& perm = bRows ? *s.pRowPermutation : *s.pColumnPermutation;
    const int L = std::min(bRows ? s.nLineCount : s.nColumnCount, static_cast<int>(perm.size()));
    if (L <= 0)
        return 1;
    const int extent = bRows ? s.nHeight : s.nWidth, across = bRows ? s.nWidth : s.nHeight;
    const float b = f32(static_cast<double>(extent) / L);
    auto lines = [&](int step, bool bBlack) {
        const int n = std::min(trunc(static_cast<double>(step) * L / (s.nSteps + 1)), L);
        for (int j = 0; j < n; ++j) {
            if (bRows)
                fill(s.hdc, 0, trunc(b * perm[j]), across, trunc(b + 0.99999), bBlack);
            else
                fill(s.hdc, trunc(b * perm[j]), 0, trunc(b + 0.99999), across, bBlack);
        }
    };
    lines(s.nStep, true);
    if (s.bIncremental)
        lines(s.nPrevStep, false);
    return 1;
}

int paintSplit(MaskPaintState& s)
{
    s.nOption = 11;
    const float x = f32(s.nWidth / (2.0 * s.nSteps + 2));
    black(s.hdc, trunc(s.nWidth * 0.5 - s.nStep * x), 0, trunc(2.0 * s.nStep * x), s.nHeight);
    if (s.bIncremental)
        white(s.hdc, trunc(s.nWidth * 0.5 - s.nPrevStep * x), 0, trunc(2.0 * s.nPrevStep * x), s.nHeight);
    return 1;
}

int paintRowsFromEdges(MaskPaintState& s)
{
    s.nOption = 16;
    const int W = s.nWidth;
    const float hh = f32(s.nHeight * 0.1), u = f32(W * 0.1);
    auto rows = [&](int step, bool bBlack) {
        int n = trunc(50.0 / (s.nSteps + 1) * step), c = 0;
        for (; n >= 10 && c < 10; ++c, n -= 10) {
            fill(s.hdc, 0, trunc(hh * c), W, trunc(hh) + 1, bBlack);
            fill(s.hdc, 0, trunc(hh * (9 - c)), W, trunc(hh) + 1, bBlack);
        }
        fill(s.hdc, 0, trunc(hh * c), trunc(n * u), trunc(hh) + 1, bBlack);
        fill(s.hdc, trunc(W - f32(n * u)), trunc(hh * (9 - c)), trunc(n * u) + 1, trunc(hh) + 1, bBlack);
    };
    rows(s.nStep, true);
    if (s.bIncremental)
        rows(s.nPrevStep, false);
    return 1;
}

int paintStrips(MaskPaintState& s)
{
    s.nOption = 16;
    const int N = s.nSteps;
    const float w = f32(static_cast<double>(s.nWidth) / (N + 1));
    // Even strips left to right, then the odd ones right to left.
    std::vector<int> order;
    for (int i = 0; i <= N; i += 2)
        order.push_back(i);
    for (int i = (N % 2 ? N : N - 1); i >= 1; i -= 2)
        order.push_back(i);
    auto strips = [&](int step, bool bBlack) {
        for (int j = 0; j < std::min<int>(step, static_cast<int>(order.size())); ++j)
            fill(s.hdc, trunc(w * order[j]), 0, trunc(w + 0.99999), s.nHeight, bBlack);
    };
    strips(s.nStep, true);
    if (s.bIncremental)
        strips(s.nPrevStep, false);
    return 1;
}

int paintPatternSplit(MaskPaintState& s)
{
    s.nOption = 16;
    const int W = s.nWidth, H = s.nHeight, k = s.nStep, p = s.nPrevStep;
    const int N1 = s.nSteps + 1, half = N1 / 2;
    const double mid = N1 / 2.0;
    const float w = f32(static_cast<double>(W) / N1);
    HBITMAP hSheet = MaskLoadSheet(3);
    auto band = [&](int step, bool bBlack) {
        const double grow = std::max(0.0, step - mid);
        fill(s.hdc, trunc(W / 2.0 - w * grow), 0, trunc(2.0 * w * grow), H, bBlack);
    };
    bool bOk = true;
    if (k <= half) {
        const int from = s.bIncremental ? p : 0;
        bOk = patternFill(s, hSheet, kSplitPatternTile, trunc(w * from), 0,
                          s.bIncremental ? trunc(W - w * p) : W, H, true);
        white(s.hdc, trunc(w * k), 0, trunc(W - 2.0 * k * w), H);
    } else if (!s.bIncremental) {
        bOk = patternFill(s, hSheet, kSplitPatternTile, 0, 0, W, H, true);
        band(k, true);
    } else {
        // Coming from the first half (or from no step at all) the pattern still lacks the
        // middle that the steps up to half would have patterned.
        if (p <= half)
            bOk = patternFill(s, hSheet, kSplitPatternTile, trunc(w * p), 0, trunc(W - w * p), H, true);
        band(k, true);
        band(p, false);
    }
    if (hSheet)
        DeleteObject(hSheet);
    return bOk ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Sweeps

int paintSweep(MaskPaintState& s, bool bGrowing)
{
    if (s.nOption != 8 && s.nOption != 9)
        return 0;
    const int W = s.nWidth, H = s.nHeight, N1 = s.nSteps + 1;
    const double W2 = W / 2.0, H2 = H / 2.0;
    const double full = halfDiagonal(s) + 2;
    HDC hWork = CreateCompatibleDC(s.hdc);
    HBITMAP hBitmap = CreateBitmap(W, H, 1, 1, nullptr);
    if (!hWork || !hBitmap) {
        if (hWork)
            DeleteDC(hWork);
        if (hBitmap)
            DeleteObject(hBitmap);
        return 0;
    }
    bool bOk = true;
    {
        DcSelect work(hWork, hBitmap);
        PatBlt(hWork, 0, 0, W, H, WHITENESS);
        // The growing pie's radius grows with the step as its angle does, so the pie of the
        // step before, taken away in the incremental form, has the radius of its own step.
        auto pie = [&](int step, Tools tools) {
            const double a = step * kTwoPi / N1;
            const float rho = bGrowing ? f32(full * step / N1) : f32(full);
            FigureTools select(hWork, tools);
            if (!select.ok())
                return false;
            const int l = trunc(W2 - rho), t = trunc(H2 - rho), r = trunc(rho + W2), b = trunc(rho + H2);
            if (s.nOption == 8)
                return Pie(hWork, l, t, r, b, trunc(rho * std::cos(a) + W2), trunc(rho * std::sin(a) + H2),
                           trunc(rho + W2), trunc(H2)) != FALSE;
            return Pie(hWork, l, t, r, b, trunc(rho + W2), trunc(H2), trunc(rho * std::cos(a) + W2),
                       trunc(H2 - rho * std::sin(a))) != FALSE;
        };
        bOk = pie(s.nStep, kBlackBrush);
        if (bOk && s.bIncremental && s.nPrevStep > 0)
            bOk = pie(s.nPrevStep, kWhiteFigure);
        BitBlt(s.hdc, 0, 0, W, H, hWork, 0, 0, SRCCOPY);
    }
    DeleteDC(hWork);
    DeleteObject(hBitmap);
    return bOk ? 1 : 0;
}

} // namespace

void MaskShuffle(std::vector<int>& list)
{
    for (size_t i = list.size() > 0 ? list.size() - 1 : 0; i >= 2; --i)
        std::swap(list[i], list[static_cast<size_t>(crt::rand()) % i]);
}

HBITMAP MaskLoadSheet(int nEffect)
{
    if (nEffect < 3 || nEffect > 16)
        return nullptr;
    return LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(kSheetIds[nEffect - 3]));
}

int MaskPaint(MaskPaintState& s)
{
    if (s.nEffect < 1 || s.nEffect > 38)
        return 0;
    PatBlt(s.hdc, 0, 0, s.nWidth, s.nHeight, WHITENESS);
    switch (s.nEffect) {
    case 1: return paintWipe(s);
    case 2: return paintScan(s);
    case 17: return paintBoxes(s);
    case 18: return paintChecker(s);
    case 19: case 20: return paintCircle(s, s.nEffect == 19);
    case 21: case 22: return paintBox(s, s.nEffect == 21);
    case 23: case 24: return paintDiamond(s, s.nEffect == 23);
    case 25: return paintBlinds(s);
    case 26: return paintBars(s);
    case 27: return paintSmallCells(s);
    case 28: return paintBlocks(s);
    case 29: case 30: return paintRandomLines(s, s.nEffect == 29);
    case 31: return paintSplit(s);
    case 32: return paintRowsFromEdges(s);
    case 33: return paintRings(s);
    case 34: case 35: return paintSweep(s, s.nEffect == 34);
    case 36: return paintPinwheel(s);
    case 37: return paintStrips(s);
    case 38: return paintPatternSplit(s);
    default: return paintDissolve(s);
    }
}
