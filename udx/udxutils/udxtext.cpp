#include "udx/udxutils/udxtext.h"

#include "fills/fillrecords.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Turns, places and maps a glyph's points.
void placeGlyph(POINT* points, int count, Angle rotation, const POINT& position, const AffineMatrix* matrix)
{
    if (rotation != 0) {
        AffineMatrix turn;
        MatSetIdentity(&turn);
        MatRotate(&turn, rotation);
        MatTransformPoints(points, &turn, count);
    }
    for (int i = 0; i < count; ++i) {
        points[i].x += position.x;
        points[i].y += position.y;
    }
    if (matrix)
        MatTransformPoints(points, matrix, count);
}

} // namespace

UdxResult UdxDrawGlyphsAsPaths(WUdxStage* target, FontHandle font, int count, const WORD* codes,
                               const POINT* positions, const AffineMatrix* matrix, Angle rotation,
                               const UdxAttributePair* pair, const WorldRect* bounds, WorldRect* extent)
{
    for (int i = 0; i < count; ++i) {
        POINT* points = nullptr;
        BYTE* types = nullptr;
        int nodes = 0;
        if (!FMBuildGlyphOutline(font, codes[i], &points, &types, &nodes))
            return UdxClipFailed;
        UdxResult result = UdxOk;
        if (nodes > 0) {
            placeGlyph(points, nodes, rotation, positions[i], matrix);
            for (int n = 1; n < nodes; ++n)
                types[n] &= static_cast<BYTE>(~UdxNodeGroup);
            result = target->DrawPath(pair, nodes, points, types, bounds, extent);
        }
        std::free(points);
        std::free(types);
        if (result != UdxOk)
            return UdxClipFailed;
    }
    return UdxOk;
}

bool UdxTextIsSmall(WUdxStage* stage, LONG size, const AffineMatrix* matrix, int limit)
{
    POINT vector[2] = {{0, 0}, {size, size}};
    if (matrix) {
        AffineMatrix linear = *matrix;
        linear.tx = linear.ty = 0;
        MatTransformPoints(vector, &linear, 2);
    }
    POINT device[2];
    if (!stage->WorldToDevice(2, vector, device))
        return false;
    const long long dx = std::llabs(static_cast<long long>(device[1].x) - device[0].x);
    const long long dy = std::llabs(static_cast<long long>(device[1].y) - device[0].y);
    return dx <= limit || dy <= limit;
}

UdxResult UdxDrawGreekedText(WUdxStage* target, FontHandle font, LONG size, int count, const WORD* codes,
                             const POINT* positions, const AffineMatrix* matrix, Angle rotation,
                             const UdxAttributePair* pair)
{
    if (count <= 0)
        return UdxOk;
    std::vector<int32_t> widths(static_cast<size_t>(count));
    if (!FMGetCharWidths(font, reinterpret_cast<const uint16_t*>(codes), count, widths.data()))
        std::fill(widths.begin(), widths.end(), size / 2);
    // A bar takes the fill, or the outline's colour when the text has only an outline.
    FillUniform bar = {};
    UdxAttributePair barPair = {nullptr, nullptr, nullptr, 0, nullptr};
    if (pair && pair->fill && pair->fill->type != FillTypeNone) {
        barPair.fill = pair->fill;
    } else if (pair && pair->outline) {
        bar.header.type = FillTypeUniform;
        bar.color = pair->outline->color;
        barPair.fill = &bar.header;
    } else {
        return UdxOk;
    }
    for (int i = 0; i < count; ++i) {
        const LONG height = size / 2;
        POINT points[5] = {{0, 0}, {widths[i], 0}, {widths[i], height}, {0, height}, {0, 0}};
        static const BYTE types[5] = {UdxNodeMove | UdxNodeClose | UdxNodeFill, UdxNodeLine, UdxNodeLine,
                                      UdxNodeLine, UdxNodeLine | UdxNodeClose};
        placeGlyph(points, 5, rotation, positions[i], matrix);
        UdxResult result = target->DrawPath(&barPair, 5, points, types, nullptr, nullptr);
        if (result != UdxOk)
            return result;
    }
    return UdxOk;
}

void UdxRunState::Begin(const UdxAttributePair* runPair, const AffineMatrix* runMatrix, const WorldRect* runBounds)
{
    pair = runPair ? *runPair : UdxAttributePair{};
    if (runMatrix)
        matrix = *runMatrix;
    else
        MatSetIdentity(&matrix);
    bounds = runBounds ? *runBounds : WorldRect{};
}
