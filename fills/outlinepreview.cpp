#include "fills/outlinepreview.h"

#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "fills/outlinepreview_internal.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/littleendian.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void previewFill(HDC dc, int left, int top, int right, int bottom, int stockBrush)
{
    RECT area = {left, top, right, bottom};
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(stockBrush)));
}

} // namespace

void DrawDashSample(HDC dc, const RECT* rect, int thickness, WORD count, const SHORT* values)
{
    if (!dc || !rect)
        return;
    previewFill(dc, rect->left, rect->top, rect->right, rect->bottom, WHITE_BRUSH);
    int top = rect->top + (rect->bottom - rect->top - thickness) / 2;
    int bottom = top + thickness;
    if (count > OUTLINE_MAX_DASHES)
        count = OUTLINE_MAX_DASHES;
    // A style read from a file may hold negative lengths; a cycle must move on, so a style
    // without a positive length is drawn solid like an empty one.
    bool moves = false;
    for (WORD i = 0; values && i < count; ++i)
        moves = moves || values[i] > 0;
    if (!moves) {
        previewFill(dc, rect->left, top, rect->right - 1, bottom, BLACK_BRUSH);
        return;
    }
    int end = rect->right - 2;
    int x = rect->left;
    // Positions run on across the cycles, so an odd count alternates its values' roles.
    for (unsigned position = 0; x < end; ++position) {
        SHORT value = values[position % count];
        if (value <= 0)
            continue;
        int next = x + thickness * value;
        if (next > end)
            next = end;
        previewFill(dc, x, top, next, bottom, position % 2 == 0 ? BLACK_BRUSH : WHITE_BRUSH);
        x = next;
    }
}

namespace {

// Preview geometry in world units.
constexpr LONG kArrowPreviewExtent = 2286000;
constexpr LONG kArrowPreviewLineStart = -2032000;
constexpr LONG kArrowPreviewHalfBand = 63500;
constexpr size_t kArrowPreviewMaxPoints = 1024;
// Bezier segments of the previews are cut into this many straight pieces.
constexpr int kArrowPreviewPieces = 16;

// Node kinds and flags of a shape's node-type bytes.
enum : BYTE {
    kArrowNodeKindMask = 0xC0,
    kArrowNodeMoveTo = 0x00,
    kArrowNodeLineTo = 0x40,
    kArrowNodeCurveTo = 0x80,
    kArrowNodeControl = 0xC0,
    kArrowNodeContinuityMask = 0x30,
    kArrowNodeClosed = 0x08,
};

struct ArrowNode {
    BYTE type;
    POINT point;
};

BYTE arrowKind(BYTE type)
{
    return static_cast<BYTE>(type & kArrowNodeKindMask);
}

// The band's normal of a direction: length 63500, each coordinate truncated; zero stays zero.
POINT arrowNormal(LONG dx, LONG dy)
{
    double length = std::floor(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
    if (length == 0)
        return POINT{0, 0};
    return POINT{static_cast<LONG>(dy * static_cast<double>(kArrowPreviewHalfBand) / length),
                 static_cast<LONG>(-dx * static_cast<double>(kArrowPreviewHalfBand) / length)};
}

POINT arrowNormalOf(POINT from, POINT to)
{
    return arrowNormal(to.x - from.x, to.y - from.y);
}

POINT arrowAdd(POINT a, POINT b, int sign)
{
    return POINT{a.x + sign * b.x, a.y + sign * b.y};
}

bool arrowSame(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

void arrowPolygon(HDC dc, const std::vector<POINT>& points)
{
    if (points.size() >= 3)
        Polygon(dc, points.data(), static_cast<int>(points.size()));
}

// The first point after node index `from` of the subpath [.., end) that differs from p.
bool arrowNextDifferent(const std::vector<ArrowNode>& nodes, size_t from, size_t end, POINT p, POINT* out)
{
    for (size_t i = from; i < end; ++i)
        if (!arrowSame(nodes[i].point, p)) {
            *out = nodes[i].point;
            return true;
        }
    return false;
}

// An open subpath [begin, end) drawn as bands 127000 wide, one polygon per segment, with a
// triangle on the outer side of each cusp between two segments.
void arrowDrawOpen(HDC dc, const std::vector<ArrowNode>& nodes, size_t begin, size_t end)
{
    POINT previous = nodes[begin].point; // the segment's start
    POINT beforeEnd = previous;          // the last point before the segment's end that differs
    for (size_t i = begin + 1; i < end;) {
        BYTE kind = arrowKind(nodes[i].type);
        size_t last = i;
        std::vector<POINT> line;
        std::vector<POINT> normals;
        if (kind == kArrowNodeControl && i + 2 < end && arrowKind(nodes[i + 2].type) == kArrowNodeCurveTo) {
            POINT c1 = nodes[i].point;
            POINT c2 = nodes[i + 1].point;
            POINT e = nodes[i + 2].point;
            last = i + 2;
            line.push_back(previous);
            PreviewFlattenBezier(previous, c1, c2, e, line);
            POINT n0 = arrowNormalOf(previous, c1);
            if (n0.x == 0 && n0.y == 0)
                n0 = arrowNormalOf(previous, c2);
            normals.push_back(n0);
            for (size_t k = 1; k + 1 < line.size(); ++k) {
                POINT n = arrowNormalOf(line[k - 1], line[k + 1]);
                normals.push_back(n.x == 0 && n.y == 0 ? normals.back() : n);
            }
            POINT nn = arrowNormalOf(c2, e);
            if (nn.x == 0 && nn.y == 0)
                nn = arrowNormalOf(c1, e);
            normals.push_back(nn);
            POINT next;
            if (arrowNextDifferent(nodes, last + 1, end, e, &next)) {
                line.push_back(e);
                normals.push_back(arrowNormalOf(e, next));
            }
            beforeEnd = arrowSame(c2, e) ? (arrowSame(c1, e) ? previous : c1) : c2;
        } else {
            POINT c = nodes[i].point;
            POINT next = c;
            POINT n1 = arrowNextDifferent(nodes, i + 1, end, c, &next) ? arrowNormalOf(c, next) : POINT{0, 0};
            POINT n0 = arrowNormalOf(previous, c);
            std::vector<POINT> hexagon = {arrowAdd(c, n1, -1),       arrowAdd(c, n0, -1), arrowAdd(previous, n0, -1),
                                          arrowAdd(previous, n0, 1), arrowAdd(c, n0, 1),  arrowAdd(c, n1, 1)};
            arrowPolygon(dc, hexagon);
            if (!arrowSame(previous, c))
                beforeEnd = previous;
        }
        if (!line.empty()) {
            std::vector<POINT> band;
            for (size_t k = line.size(); k-- > 0;)
                band.push_back(arrowAdd(line[k], normals[k], -1));
            for (size_t k = 0; k < line.size(); ++k)
                band.push_back(arrowAdd(line[k], normals[k], 1));
            arrowPolygon(dc, band);
        }
        POINT c = nodes[last].point;
        POINT next;
        bool cusp = (nodes[last].type & kArrowNodeContinuityMask) == 0;
        if (cusp && last + 1 < end && arrowNextDifferent(nodes, last + 1, end, c, &next) && !arrowSame(beforeEnd, c)) {
            POINT n0 = arrowNormalOf(beforeEnd, c);
            POINT n1 = arrowNormalOf(c, next);
            if (!(n0.x == 0 && n0.y == 0) && !(n1.x == 0 && n1.y == 0)) {
                // The corner point on the bisector: the sum of the normals, which is the square
                // corner of a right-angle turn.
                POINT m = arrowAdd(n0, n1, 1);
                double cross = static_cast<double>(n1.y) * n0.x - static_cast<double>(n0.y) * n1.x;
                int side = std::lround(cross) >= 0 ? -1 : 1;
                arrowPolygon(dc, {arrowAdd(c, side < 0 ? n1 : n0, side), arrowAdd(c, m, side),
                                  arrowAdd(c, side < 0 ? n0 : n1, side)});
            }
        }
        previous = c;
        i = last + 1;
    }
}

// Draws the shape's subpaths: closed ones gathered with the origin into one work polygon, open
// ones as bands.
void arrowDrawShape(HDC dc, const std::vector<ArrowNode>& nodes)
{
    std::vector<POINT> work = {POINT{0, 0}};
    auto append = [&work](const std::vector<POINT>& points) {
        if (work.size() + points.size() <= kArrowPreviewMaxPoints)
            work.insert(work.end(), points.begin(), points.end());
    };
    size_t begin = 0;
    while (begin < nodes.size()) {
        size_t end = begin + 1;
        while (end < nodes.size() && arrowKind(nodes[end].type) != kArrowNodeMoveTo)
            ++end;
        if (nodes[begin].type & kArrowNodeClosed) {
            append({nodes[begin].point});
            POINT previous = nodes[begin].point;
            for (size_t i = begin + 1; i < end; ++i) {
                BYTE kind = arrowKind(nodes[i].type);
                if (kind == kArrowNodeControl && i + 2 < end && arrowKind(nodes[i + 2].type) == kArrowNodeCurveTo) {
                    std::vector<POINT> flat;
                    PreviewFlattenBezier(previous, nodes[i].point, nodes[i + 1].point, nodes[i + 2].point, flat);
                    append(flat);
                    i += 2;
                } else {
                    append({nodes[i].point});
                }
                previous = nodes[i].point;
            }
            append({POINT{0, 0}});
        } else {
            arrowPolygon(dc, work);
            work.assign(1, POINT{0, 0});
            arrowDrawOpen(dc, nodes, begin, end);
        }
        begin = end;
    }
    arrowPolygon(dc, work);
}

// The shape's nodes read from its block, with its line end offset; false for no shape.
bool arrowReadShape(MemHandle shape, std::vector<ArrowNode>* nodes, LONG* lineEnd)
{
    BYTE* points = nullptr;
    BYTE* types = nullptr;
    if (!shape || !ArrowShapeArrays(shape, &points, &types))
        return false;
    const BYTE* block = static_cast<const BYTE*>(MemLock(shape, 0));
    *lineEnd = static_cast<LONG>(platform::LeGet32(block + kArrowShapeLineEnd));
    WORD count = platform::LeGet16(block + kArrowShapeNodeCount);
    for (WORD i = 0; i < count; ++i)
        nodes->push_back(ArrowNode{types[i], POINT{static_cast<LONG>(platform::LeGet32(points + 8 * i)),
                                                   static_cast<LONG>(platform::LeGet32(points + 8 * i + 4))}});
    return true;
}

} // namespace

void DrawArrowButton(HDC dc, const RECT* rect, MemHandle shape, int end)
{
    if (!dc || !rect)
        return;
    DcSave saved(dc);
    IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    previewFill(dc, rect->left, rect->top, rect->right, rect->bottom, WHITE_BRUSH);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    int side = std::min(rect->right - rect->left, rect->bottom - rect->top);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, kArrowPreviewExtent, kArrowPreviewExtent, nullptr);
    SetViewportOrgEx(dc, (rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2, nullptr);
    SetViewportExtEx(dc, end == kArrowPreviewStart ? -side : side, -side, nullptr);
    std::vector<ArrowNode> nodes;
    LONG lineEnd = 0;
    bool hasShape = arrowReadShape(shape, &nodes, &lineEnd);
    POINT band[4] = {{kArrowPreviewLineStart, -kArrowPreviewHalfBand},
                     {hasShape ? -lineEnd : 0, -kArrowPreviewHalfBand},
                     {hasShape ? -lineEnd : 0, kArrowPreviewHalfBand},
                     {kArrowPreviewLineStart, kArrowPreviewHalfBand}};
    Polygon(dc, band, 4);
    if (hasShape)
        arrowDrawShape(dc, nodes);
}

void PreviewFlattenBezier(POINT s, POINT c1, POINT c2, POINT e, std::vector<POINT>& out)
{
    for (int i = 1; i <= kArrowPreviewPieces; ++i) {
        double t = static_cast<double>(i) / kArrowPreviewPieces;
        double u = 1 - t;
        double x = u * u * u * s.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x;
        double y = u * u * u * s.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y;
        out.push_back(POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))});
    }
}

void ArrowEditorSetMapping(HDC dc, const RECT* area, LONG extent)
{
    int side = std::max<LONG>(1, std::min(area->right - area->left, area->bottom - area->top));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, extent, extent, nullptr);
    SetViewportOrgEx(dc, (area->left + area->right) / 2, (area->top + area->bottom) / 2, nullptr);
    SetViewportExtEx(dc, side, -side, nullptr);
}

void DrawArrowEditorOffsetBand(HDC dc, LONG x)
{
    POINT band[5] = {{kArrowPreviewLineStart, kArrowPreviewHalfBand},
                     {x, kArrowPreviewHalfBand},
                     {x, -kArrowPreviewHalfBand},
                     {kArrowPreviewLineStart, -kArrowPreviewHalfBand},
                     {kArrowPreviewLineStart, kArrowPreviewHalfBand}};
    Polyline(dc, band, 5);
}

void DrawArrowEditorPreview(HDC dc, const RECT* area, MemHandle shape, LONG extent, HBITMAP back, HPEN pen)
{
    if (!dc || !area)
        return;
    DcSave saved(dc);
    IntersectClipRect(dc, area->left, area->top, area->right, area->bottom);
    previewFill(dc, area->left + 1, area->top + 1, area->right - 1, area->bottom - 1, WHITE_BRUSH);
    BITMAP picture = {};
    if (back && GetObject(back, sizeof picture, &picture)) {
        HDC memory = CreateCompatibleDC(dc);
        {
            DcSelect selected(memory, back);
            BitBlt(dc, (area->left + area->right - picture.bmWidth) / 2, (area->top + area->bottom - picture.bmHeight) / 2,
                   picture.bmWidth, picture.bmHeight, memory, 0, 0, SRCAND);
        }
        DeleteDC(memory);
    }
    std::vector<ArrowNode> nodes;
    LONG lineEnd = 0;
    bool hasShape = arrowReadShape(shape, &nodes, &lineEnd);
    ArrowEditorSetMapping(dc, area, extent);
    // One device pixel in world units, for the node markers.
    int side = std::max<LONG>(1, std::min(area->right - area->left, area->bottom - area->top));
    LONG unit = std::max<LONG>(1, extent / side);
    DcSelect noPen(dc, GetStockObject(NULL_PEN));
    DcSelect black(dc, GetStockObject(BLACK_BRUSH));
    POINT band[4] = {{kArrowPreviewLineStart, -kArrowPreviewHalfBand},
                     {-lineEnd, -kArrowPreviewHalfBand},
                     {-lineEnd, kArrowPreviewHalfBand},
                     {kArrowPreviewLineStart, kArrowPreviewHalfBand}};
    Polygon(dc, band, 4);
    if (!hasShape)
        return;
    DcSelect outline(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(BLACK_PEN));
    SetBkMode(dc, TRANSPARENT);
    // The figures as lines: a move node starts a new one, Bezier segments are flattened.
    std::vector<POINT> figure;
    auto flush = [&]() {
        if (figure.size() > 1)
            Polyline(dc, figure.data(), static_cast<int>(figure.size()));
        figure.clear();
    };
    for (size_t i = 0; i < nodes.size(); ++i) {
        BYTE kind = arrowKind(nodes[i].type);
        if (kind == kArrowNodeMoveTo || figure.empty()) {
            flush();
            figure.push_back(nodes[i].point);
        } else if (kind == kArrowNodeControl && i + 2 < nodes.size() &&
                   arrowKind(nodes[i + 2].type) == kArrowNodeCurveTo) {
            PreviewFlattenBezier(figure.back(), nodes[i].point, nodes[i + 1].point, nodes[i + 2].point, figure);
            i += 2;
        } else {
            figure.push_back(nodes[i].point);
        }
    }
    flush();
    DcSelect hollow(dc, GetStockObject(NULL_BRUSH));
    for (const ArrowNode& node : nodes)
        Rectangle(dc, node.point.x - 2 * unit, node.point.y + 2 * unit, node.point.x + 2 * unit + unit,
                  node.point.y - 2 * unit - unit);
}
