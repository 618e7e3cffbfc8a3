// Clipping of a path to a clip shape and the combination of polygon lists by one boolean
// operation, on the shared area engine.
#include "gdiutils/gduclip_internal.h"

#include "foundation/uiutil.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr LONG kUnbounded = 2147483620;
constexpr int kOperandPoints = 3999;

bool hasClosed(const GduEngineOperand& op)
{
    for (const auto& c : op.contours)
        if (c.closed)
            return true;
    return false;
}

// Operands equal within the grid mask, contour by contour in the same or the reversed order.
bool identical(const GduEngineOperand& a, const GduEngineOperand& b)
{
    if (a.contours.size() != b.contours.size() || a.contours.empty())
        return false;
    const double tolerance = gduState().clipGridMask;
    for (size_t i = 0; i < a.contours.size(); ++i) {
        const auto& p = a.contours[i].points;
        const auto& q = b.contours[i].points;
        if (p.size() != q.size())
            return false;
        auto near = [&](GduEnginePoint x, GduEnginePoint y) {
            return std::fabs(x.x - y.x) <= tolerance && std::fabs(x.y - y.y) <= tolerance;
        };
        bool same = true, reversed = true;
        for (size_t k = 0; k < p.size(); ++k) {
            same = same && near(p[k], q[k]);
            reversed = reversed && near(p[k], q[q.size() - 1 - k]);
        }
        if (!same && !reversed)
            return false;
    }
    return true;
}

// One boolean step of two operands by the keep-inside flags of the operation.
bool combineStep(GduEngineOperand& first, GduEngineOperand& second, int op, GduEngineOutput& out)
{
    if (identical(first, second)) {
        for (const auto& c : first.contours)
            out.addOriginal(first, c);
        return !out.overflow;
    }
    int keep1 = op == GduOpIntersection || op == GduOpSecondMinusFirst;
    int keep2 = op == GduOpIntersection || op == GduOpFirstMinusSecond;
    auto member = [&](GduEnginePoint p) {
        bool a = gduInsideOperand(first, p), b = gduInsideOperand(second, p);
        switch (op) {
        case GduOpUnion:
            return a || b;
        case GduOpIntersection:
            return a && b;
        case GduOpFirstMinusSecond:
            return a && !b;
        default:
            return b && !a;
        }
    };
    const bool setAside = op == GduOpIntersection && !hasClosed(first);
    auto whole = [&](const GduEngineContour& c) {
        if (c.operand == 0) {
            if (!c.closed)
                return op == GduOpUnion || gduInsideOperand(second, gduContourProbe(c)) == bool(keep1);
            return gduInsideOperand(second, gduContourProbe(c)) == bool(keep1);
        }
        if (!c.closed)
            return op == GduOpUnion;
        if (setAside)
            return false;
        return gduInsideOperand(first, gduContourProbe(c)) == bool(keep2);
    };
    auto keepOpen = [&](GduEnginePoint mid) {
        bool onEdge = false;
        bool inside = gduInsideOperand(second, mid, &onEdge);
        return op == GduOpUnion || onEdge || inside == bool(keep1);
    };
    return gduRunEngine({&first, &second}, member, whole, keepOpen, out);
}

class BusyCursor {
public:
    BusyCursor() { UiBeginBusyCursor(); }
    ~BusyCursor() { UiEndBusyCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

int combine(const POINT* points, const BYTE* types, int count, INT* indexTable, int op,
            GduEngineOutput& result)
{
    int n = 0;
    while (indexTable[n] < count && n < count)
        ++n;
    if (n < 1)
        return 1;
    auto polygon = [&](int i, GduEngineOperand& operand, int index, bool snap) {
        int start = std::clamp(indexTable[i], 0, count);
        int end = std::clamp(i + 1 <= n ? indexTable[i + 1] : count, start, count);
        return gduBuildOperand(operand, index, points + start, types + start, end - start, snap,
                               kOperandPoints);
    };
    if (n == 1) {
        // Self-overlaps of one polygon: the area any of its loops covers.
        GduEngineOperand only;
        if (!polygon(0, only, 0, false))
            return 0;
        auto member = [&](GduEnginePoint p) {
            int w = 0;
            for (const auto& c : only.contours)
                if (c.closed)
                    w += gduWinding(c, p);
            return w != 0;
        };
        auto whole = [](const GduEngineContour&) { return true; };
        auto keepOpen = [](GduEnginePoint) { return true; };
        return gduRunEngine({&only}, member, whole, keepOpen, result) ? 1 : 0;
    }
    GduEngineOperand first, second;
    if (!polygon(0, first, 0, false))
        return 0;
    std::vector<POINT> accPoints;
    std::vector<BYTE> accTypes;
    for (int i = 1; i < n; ++i) {
        if (!polygon(i, second, 1, i == 1))
            return 0;
        GduEngineOutput step;
        if (!combineStep(first, second, op, step))
            return 0;
        if (i + 1 == n) {
            result = std::move(step);
            return 1;
        }
        accPoints = std::move(step.points);
        accTypes = std::move(step.types);
        if (!gduBuildOperand(first, 0, accPoints.data(), accTypes.data(), int(accPoints.size()), false,
                             kOperandPoints))
            return 0;
    }
    return 1;
}

} // namespace

int GduSetClipGrid(int mode)
{
    int previous = GduGetClipGrid();
    if (mode == GduClipGridCoarse)
        gduState().clipGridMask = 131071;
    else if (mode == GduClipGridFine)
        gduState().clipGridMask = 4095;
    return previous;
}

int GduGetClipGrid()
{
    return gduState().clipGridMask == 131071 ? GduClipGridCoarse : GduClipGridFine;
}

int GduClipPathToShape(const POINT* points, const BYTE* types, int count, const GduClipShape* clip,
                       GduPieceProc proc, void* userData)
{
    if (count <= 0)
        return 1;
    if (!clip || clip->kind < 1 || clip->kind > 3 || !proc)
        return 0;
    POINT outline[5];
    BYTE outlineTypes[5] = {8, 64, 64, 64, 72};
    const POINT* clipPoints = outline;
    const BYTE* clipTypes = outlineTypes;
    int clipCount = 5;
    if (clip->kind == 1) {
        clipPoints = clip->points;
        clipTypes = clip->types;
        clipCount = clip->points && clip->types ? std::max(clip->count, 0) : 0;
    } else if (clip->kind == 2) {
        const LONG a = clip->values[0], b = clip->values[1];
        if (clip->values[2] == 2) {
            const POINT band[5] = {{b, kUnbounded}, {b, -kUnbounded}, {a, -kUnbounded}, {a, kUnbounded}, {b, kUnbounded}};
            std::copy(band, band + 5, outline);
        } else {
            const POINT band[5] = {{-kUnbounded, b}, {kUnbounded, b}, {kUnbounded, a}, {-kUnbounded, a}, {-kUnbounded, b}};
            std::copy(band, band + 5, outline);
        }
    } else {
        const LONG* v = clip->values;
        const POINT rect[5] = {{v[0], v[1]}, {v[2], v[1]}, {v[2], v[3]}, {v[0], v[3]}, {v[0], v[1]}};
        std::copy(rect, rect + 5, outline);
    }
    GduEngineOutput result;
    GduEngineOperand subject, shape;
    bool ok = gduBuildOperand(subject, 0, points, types, count, false, kOperandPoints) &&
              gduBuildOperand(shape, 1, clipPoints, clipTypes, clipCount, true, kOperandPoints);
    bool openClip = false;
    for (const auto& c : shape.contours)
        openClip = openClip || !c.closed;
    if (ok && !openClip && !shape.contours.empty() && !combineStep(subject, shape, GduOpIntersection, result))
        ok = false;
    if (!ok || openClip) {
        result.points.clear();
        result.types.clear();
    }
    return proc(result.points.data(), result.types.data(), int(result.points.size()), userData) ? 1 : 0;
}

int GduCombinePolygons(const POINT* points, const BYTE* types, int count, INT* indexTable, int op,
                       POINT* outPoints, BYTE* outTypes, int* outCount, int* outFlag)
{
    *outCount = 0;
    *outFlag = 0;
    if (!points || !types || !indexTable || count <= 0)
        return 0;
    BusyCursor busy;
    const int previousGrid = GduSetClipGrid(GduClipGridCoarse);
    GduEngineOutput result;
    int ok = 1;
    if (op == GduOpThreeWay) {
        int ends[3] = {0, 0, 0};
        const int parts[3] = {GduOpIntersection, GduOpFirstMinusSecond, GduOpSecondMinusFirst};
        for (int k = 0; k < 3 && ok; ++k) {
            GduEngineOutput part;
            ok = combine(points, types, count, indexTable, parts[k], part);
            result.points.insert(result.points.end(), part.points.begin(), part.points.end());
            result.types.insert(result.types.end(), part.types.begin(), part.types.end());
            ends[k] = int(result.points.size());
            if (int(result.points.size()) > GduMaxClipPoints - 1)
                ok = 0;
        }
        if (ok) {
            indexTable[0] = 0;
            indexTable[1] = ends[0];
            indexTable[2] = ends[1];
            indexTable[3] = ends[2];
        }
    } else if (op >= GduOpUnion && op <= GduOpSecondMinusFirst) {
        ok = combine(points, types, count, indexTable, op, result);
    } else {
        ok = 0;
    }
    GduSetClipGrid(previousGrid);
    if (!ok || result.points.empty())
        return 0;
    std::copy(result.points.begin(), result.points.end(), outPoints);
    std::copy(result.types.begin(), result.types.end(), outTypes);
    *outCount = int(result.points.size());
    *outFlag = 1;
    return 1;
}

int GduCombinePolygonsUnmarked(const POINT* points, const BYTE* types, int count, INT* indexTable,
                               int op, POINT* outPoints, BYTE* outTypes, int* outCount, int* outFlag)
{
    int flag = GduCombinePolygons(points, types, count, indexTable, op, outPoints, outTypes, outCount, outFlag);
    if (flag)
        for (int i = 0; i < *outCount; ++i)
            if ((outTypes[i] & GduNodeClose) && gduKind(outTypes[i]) != 0)
                outTypes[i] &= static_cast<BYTE>(~GduNodeJoint);
    return flag;
}
