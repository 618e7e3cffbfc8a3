// The part of a shape that a covered area does not cover, as an area (closed form) or as the
// pieces of its outline outside the area (open form), and the growing of the covered area by
// the shape.
#include "gdiutils/gduclip_internal.h"

#include <algorithm>

namespace {

constexpr int kOperandPoints = 13000;
constexpr int kResultPoints = 4095;

} // namespace

int GduSubtractCovered(POINT* coveredPoints, BYTE* coveredTypes, int* coveredCount,
                       int coveredCapacity, const POINT* shapePoints, const BYTE* shapeTypes,
                       int shapeCount, POINT* outPoints, BYTE* outTypes, int* outCount, int grow,
                       int closedForm)
{
    if (!coveredCount || !shapePoints || !shapeTypes || shapeCount < 0 || *coveredCount < 0)
        return 0;
    // Every subpath of a covered area with a close flag anywhere counts as closed.
    const int aCount = *coveredCount;
    std::vector<POINT> aPoints;
    std::vector<BYTE> aTypes;
    if (aCount > 0 && GduPathHasCloseFlag(coveredTypes, aCount)) {
        aPoints.resize(size_t(aCount) * 2 + 2);
        aTypes.resize(aPoints.size());
        int n = 0;
        GduCloseSubpaths(coveredPoints, coveredTypes, aCount, aPoints.data(), aTypes.data(), &n);
        aPoints.resize(size_t(n));
        aTypes.resize(size_t(n));
    }
    GduEngineOperand a, b;
    if (!gduBuildOperand(a, 0, aPoints.data(), aTypes.data(), int(aPoints.size()), false, kOperandPoints) ||
        !gduBuildOperand(b, 1, shapePoints, shapeTypes, shapeCount, false, kOperandPoints))
        return 0;
    GduEngineOutput result;
    result.capacity = kResultPoints;
    result.rounded = true;
    if (closedForm) {
        auto member = [&](GduEnginePoint p) { return gduInsideOperand(b, p) && !gduInsideOperand(a, p); };
        auto whole = [&](const GduEngineContour& c) {
            if (c.operand == 1)
                return c.closed && !gduInsideOperand(a, gduContourProbe(c));
            return c.closed && gduInsideOperand(b, gduContourProbe(c));
        };
        auto keepOpen = [](GduEnginePoint) { return false; };
        if (!gduRunEngine({&a, &b}, member, whole, keepOpen, result))
            return 0;
    } else {
        // The shape's outline is cut like an open path: its pieces outside the area are kept.
        for (auto& c : b.contours)
            c.closed = false;
        auto member = [](GduEnginePoint) { return false; };
        auto whole = [&](const GduEngineContour& c) {
            return c.operand == 1 && !gduInsideOperand(a, gduContourProbe(c));
        };
        auto keepOpen = [&](GduEnginePoint mid) {
            bool onEdge = false;
            bool inside = gduInsideOperand(a, mid, &onEdge);
            return !inside && !onEdge;
        };
        if (!gduRunEngine({&a, &b}, member, whole, keepOpen, result))
            return 0;
    }
    std::copy(result.points.begin(), result.points.end(), outPoints);
    std::copy(result.types.begin(), result.types.end(), outTypes);
    *outCount = int(result.points.size());
    if (!grow)
        return 1;
    if (aCount == 0) {
        if (shapeCount > coveredCapacity)
            return 0;
        std::copy(shapePoints, shapePoints + shapeCount, coveredPoints);
        std::copy(shapeTypes, shapeTypes + shapeCount, coveredTypes);
        *coveredCount = shapeCount;
        return 1;
    }
    GduEngineOperand shape;
    if (!gduBuildOperand(shape, 1, shapePoints, shapeTypes, shapeCount, false, kOperandPoints))
        return 0;
    GduEngineOutput grown;
    grown.capacity = std::min(coveredCapacity, 13000);
    grown.rounded = true;
    auto member = [&](GduEnginePoint p) { return gduInsideOperand(a, p) || gduInsideOperand(shape, p); };
    auto whole = [&](const GduEngineContour& c) {
        const GduEngineOperand& other = c.operand == 0 ? shape : a;
        return c.closed && !gduInsideOperand(other, gduContourProbe(c));
    };
    auto keepOpen = [](GduEnginePoint) { return false; };
    if (!gduRunEngine({&a, &shape}, member, whole, keepOpen, grown))
        return 0;
    std::copy(grown.points.begin(), grown.points.end(), coveredPoints);
    std::copy(grown.types.begin(), grown.types.end(), coveredTypes);
    *coveredCount = int(grown.points.size());
    return 1;
}
