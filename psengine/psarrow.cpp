// Line-end arrowheads: on both ends of every open subpath of an outline that has them, sized
// from the outline's width across the line, the line pulled back under a straight end, and the
// arrowhead written as its own filled and stroked path in the outline's colour.
#include "psengine/psengine_internal.h"

#include "fills/arrowlib.h"
#include "foundation/mem.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr BYTE kKindMask = 0xC0;
constexpr BYTE kMove = 0x00;
constexpr BYTE kLine = 0x40;
constexpr BYTE kCurve = 0x80;
constexpr BYTE kClose = 0x08;
constexpr BYTE kLowerCase = 0x30;
// Arrowhead units of the full arrowhead scale, and the smallest scale.
constexpr double kArrowUnit = 127000.0;
constexpr double kSmallestScale = 3556.0;
constexpr int kNodesPerProc = 100;

enum Identity { StartArrow = 18435, EndArrow = 18436 };

// A x, y, linear part only.
POINT applyLinear(const AffineMatrix& m, double x, double y, double* ox, double* oy)
{
    *ox = m.a * x + m.b * y;
    *oy = m.c * x + m.d * y;
    return POINT{static_cast<LONG>(*ox), static_cast<LONG>(*oy)};
}

void arrowheadMatrices(const OutlineRecord* outline, AffineMatrix* a, AffineMatrix* b)
{
    MatSetIdentity(a);
    MatSetIdentity(b);
    const double s = outline->stretch;
    if (s == 0)
        return;
    const double w = outline->width;
    AffineMatrix pen;
    MatSetIdentity(&pen);
    if (outline->flags & OutlineFollowsPenMatrix) {
        pen = outline->penMatrix;
        pen.tx = pen.ty = 0;
    }
    AffineMatrix r;
    AffineMatrix n;
    MatSetIdentity(&r);
    MatSetIdentity(&n);
    if (s == 100) {
        n.a = n.d = w / 512.0;
    } else {
        const double phi = -outline->nibAngle * 0.000001 * M_PI / 180.0;
        r.a = 100 * std::cos(phi) / s;
        r.b = -100 * std::sin(phi) / s;
        r.c = std::sin(phi);
        r.d = std::cos(phi);
        n.a = s * w * std::cos(phi) / 51200.0;
        n.b = w * std::sin(phi) / 512.0;
        n.c = -s * w * std::sin(phi) / 51200.0;
        n.d = w * std::cos(phi) / 512.0;
    }
    AffineMatrix inverse = pen;
    if (!MatInvert(&inverse))
        MatSetIdentity(&inverse);
    *a = inverse;
    MatMultiply(a, &r);
    *b = n;
    MatMultiply(b, &pen);
}

double roundHalfAway(double v)
{
    return v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5);
}

// Whether the subpath that starts at node `from` (a move) has a node with the close flag.
bool nextSubpathClosed(const BYTE* types, int count, int from)
{
    for (int i = from; i < count; ++i) {
        if (i > from && (types[i] & kKindMask) == kMove)
            break;
        if (types[i] & kClose)
            return true;
    }
    return false;
}

void writeArrowNodes(PrnJob* job, const std::vector<POINT>& points, const std::vector<BYTE>& types,
                     const AffineMatrix& place)
{
    const int count = static_cast<int>(points.size());
    psOpenBrace(job);
    int counted = 0;
    bool closed = false;
    for (int j = 0; j < count; ++j) {
        if (j > 0 && j % kNodesPerProc == 0)
            PSWrite(job, psInArray(job) ? "}\r\n{" : "\r\n");
        POINT p = points[static_cast<size_t>(j)];
        MatTransformPoints(&p, &place, 1);
        const BYTE kind = types[static_cast<size_t>(j)] & kKindMask;
        if (kind != kMove)
            PSWritePoint(job, &p, 1.0);
        if (kind == kMove) {
            if (closed && counted > 1 && !nextSubpathClosed(types.data(), count, j)) {
                PSWrite(job, "f \r\n");
                counted = 0;
            } else if (!closed && counted > 1) {
                PSWrite(job, "S \r\n");
            }
            PSWritePoint(job, &p, 1.0);
            PSWrite(job, "m\r\n");
            closed = false;
        } else if (kind == kLine) {
            PSWrite(job, "%c\r\n", (types[static_cast<size_t>(j)] & kLowerCase) ? 'l' : 'L');
        } else if (kind == kCurve) {
            PSWrite(job, "%c\r\n", (types[static_cast<size_t>(j)] & kLowerCase) ? 'c' : 'C');
        }
        ++counted;
        closed |= (types[static_cast<size_t>(j)] & kClose) != 0;
    }
    if (counted > 1)
        PSWrite(job, closed ? "f\r\n" : "S\r\n");
    psCloseBrace(job);
}

// Sizes and places one arrowhead: pulls the end point back along a straight end when it is long
// enough, and with draw writes the arrowhead's path.
void placeArrowhead(PrnJob* job, const OutlineRecord* outline, MemHandle handle, POINT neighbour, POINT* end,
                    bool curve, LONG dx, LONG dy, Identity identity, bool draw)
{
    BYTE* shapePoints = nullptr;
    BYTE* shapeTypes = nullptr;
    if (!handle || !ArrowShapeArrays(handle, &shapePoints, &shapeTypes))
        return;
    const BYTE* block = static_cast<const BYTE*>(MemLock(handle, 0));
    LONG reference = 0;
    WORD nodes = 0;
    std::memcpy(&reference, block, 4);
    std::memcpy(&nodes, block + 4, 2);
    std::vector<POINT> points(nodes);
    std::vector<BYTE> types(shapeTypes, shapeTypes + nodes);
    std::memcpy(points.data(), shapePoints, static_cast<size_t>(nodes) * sizeof(POINT));
    MemUnlock(handle);
    MemUnlock(handle);
    if (dx == 0 && dy == 0)
        dx = 254000;
    AffineMatrix a;
    AffineMatrix b;
    arrowheadMatrices(outline, &a, &b);
    double ux;
    double uy;
    POINT u = applyLinear(a, dx, dy, &ux, &uy);
    PSUnitVector256(&u);
    double bx;
    double by;
    applyLinear(b, u.x, u.y, &bx, &by);
    const double length = std::trunc(std::sqrt(double(dx) * dx + double(dy) * dy));
    double m = kArrowUnit;
    if (16 * length != 0) {
        const double t = 32 * (by * dx - bx * dy) / (16 * length);
        m = std::min(kArrowUnit, std::max(kSmallestScale, roundHalfAway(std::fabs(t))));
    }
    const double k = reference * m / kArrowUnit;
    const LONG ox = length ? static_cast<LONG>(k * dx / length) : 0;
    const LONG oy = length ? static_cast<LONG>(k * dy / length) : 0;
    POINT anchor;
    const double run = std::trunc(std::hypot(double(end->x) - neighbour.x, double(end->y) - neighbour.y));
    if (!curve && run >= k) {
        anchor = *end;
        end->x -= ox;
        end->y -= oy;
    } else {
        anchor = POINT{end->x + ox, end->y + oy};
    }
    if (!draw)
        return;
    psOpenBrace(job);
    PSWrite(job, "0 %.5lf %.5lf 0 @w\r\n", PSWorldToPoints(m), PSWorldToPoints(m));
    psCloseBrace(job);
    const float sigma = static_cast<float>(m / kArrowUnit);
    AffineMatrix place;
    MatSetIdentity(&place);
    MatScaleAbout(&place, sigma, identity == EndArrow ? sigma : -sigma, 0, 0);
    const double radians = roundHalfAway(std::atan2(double(dy), double(dx)) * 1000000.0);
    MatRotate(&place, static_cast<Angle>(roundHalfAway(radians * 57.29577951308329)));
    MatTranslate(&place, anchor.x, anchor.y);
    writeArrowNodes(job, points, types, place);
}

void drawArrowhead(PrnJob* job, const OutlineRecord* outline, MemHandle handle, POINT neighbour, POINT* end,
                   bool curve, LONG dx, LONG dy, Identity identity, bool draw)
{
    if (draw) {
        psOpenBrace(job);
        PSWrite(job, "@j\r\n");
        PSWriteColor(job, &outline->color, TRUE, PSOperatorOutline);
        PSWriteColor(job, &outline->color, TRUE, PSOperatorFill);
        ScreenSpec screen;
        PSMakeScreen(&outline->psOptions, &screen);
        PSWriteScreen(job, &screen, 'g');
        PSWriteScreen(job, &screen, 'G');
        PSWrite(job, "[] 0 d 0 J 0 j\r\n");
        PSWrite(job, "%d R ", outline->psOptions.overprint ? 1 : 0);
        PSWrite(job, "%d O\r\n", outline->psOptions.overprint ? 1 : 0);
        psCloseBrace(job);
    }
    placeArrowhead(job, outline, handle, neighbour, end, curve, dx, dy, identity, draw);
    if (draw) {
        psOpenBrace(job);
        PSWrite(job, "@J\r\n");
        psCloseBrace(job);
    }
}

} // namespace

bool psHasArrowheads(const OutlineRecord* outline)
{
    return psHasOutline(outline) && (outline->startArrow || outline->endArrow);
}

void psArrowheads(PrnJob* job, const OutlineRecord* outline, int count, POINT* points, const BYTE* types, bool draw)
{
    int start = 0;
    while (start < count) {
        // A move followed by another move starts no subpath.
        while (start + 1 < count && (types[start + 1] & kKindMask) == kMove)
            ++start;
        int last = start;
        bool closed = (types[start] & kClose) != 0;
        while (last + 1 < count && (types[last + 1] & kKindMask) != kMove) {
            ++last;
            closed |= (types[last] & kClose) != 0;
        }
        if (last > start && !closed) {
            const POINT p0 = points[start];
            POINT startDirection = points[last];
            for (int i = start + 1; i <= last; ++i)
                if (points[i].x != p0.x || points[i].y != p0.y || i == last) {
                    startDirection = points[i];
                    break;
                }
            const POINT pn = points[last];
            POINT endDirection = points[start];
            for (int i = last - 1; i >= start; --i)
                if (points[i].x != pn.x || points[i].y != pn.y) {
                    endDirection = points[i];
                    break;
                }
            if (outline->startArrow)
                drawArrowhead(job, outline, outline->startArrow, points[start + 1], &points[start],
                              (types[start + 1] & kKindMask) != kLine, p0.x - startDirection.x,
                              p0.y - startDirection.y, StartArrow, draw);
            if (outline->endArrow)
                drawArrowhead(job, outline, outline->endArrow, points[last - 1], &points[last],
                              (types[last] & kKindMask) != kLine, pn.x - endDirection.x, pn.y - endDirection.y,
                              EndArrow, draw);
        }
        start = last + 1;
    }
}
