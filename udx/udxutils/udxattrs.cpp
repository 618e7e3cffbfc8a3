#include "udx/udxutils/udxattrs.h"

#include "colour/colourfx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void copyFill(const FillRecord* fill, UdxFillCopy* copy)
{
    const DWORD size = std::min<DWORD>(FillTypeMaxSize(fill->type), sizeof(copy->record));
    std::memset(&copy->record, 0, sizeof(copy->record));
    std::memcpy(&copy->record, fill, std::max<DWORD>(size, sizeof(FillRecord)));
}

void recolor(const ColorTransformChain* chain, ColorValue* colour)
{
    ColorValue result = *colour;
    if (ClrApplyTransformChainToColor(chain, colour, &result))
        *colour = result;
}

} // namespace

const FillRecord* UdxTransformFill(const FillRecord* fill, const AffineMatrix* matrix, UdxFillCopy* copy)
{
    if (!fill)
        return nullptr;
    copyFill(fill, copy);
    switch (fill->type) {
    case FillTypeFountain: {
        // The fountain's direction turns with the matrix; its centre is relative to the bounds,
        // which the caller maps.
        copy->record.angle += MatGetRotation(matrix);
        break;
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture: {
        auto* tile = reinterpret_cast<FillTileParams*>(reinterpret_cast<BYTE*>(&copy->record) + 8);
        if (!(tile->tileFlags & FillTileRelativeSize)) {
            float sx = 1, sy = 1;
            MatGetScale(matrix, &sx, &sy);
            tile->tileWidth = static_cast<LONG>(std::clamp(tile->tileWidth * double(sx), -2e9, 2e9));
            tile->tileHeight = static_cast<LONG>(std::clamp(tile->tileHeight * double(sy), -2e9, 2e9));
        }
        break;
    }
    default:
        break;
    }
    return copy->get();
}

const OutlineRecord* UdxTransformOutline(const OutlineRecord* outline, const AffineMatrix* matrix, OutlineRecord* copy)
{
    if (!outline)
        return nullptr;
    *copy = *outline;
    AffineMatrix linear = *matrix;
    linear.tx = linear.ty = 0;
    if (!(copy->flags & OutlineFollowsPenMatrix))
        MatSetIdentity(&copy->penMatrix);
    MatMultiply(&copy->penMatrix, &linear);
    copy->flags |= OutlineFollowsPenMatrix;
    return copy;
}

const FillRecord* UdxRecolorFill(const FillRecord* fill, const ColorTransformChain* chain, UdxFillCopy* copy)
{
    if (!fill)
        return nullptr;
    copyFill(fill, copy);
    BYTE* data = reinterpret_cast<BYTE*>(&copy->record);
    switch (fill->type) {
    case FillTypeUniform:
        recolor(chain, &reinterpret_cast<FillUniform*>(data)->color);
        break;
    case FillTypeFountain: {
        FillFountain& fountain = copy->record;
        const int stops = std::min<int>(fountain.stopCount, FILL_FOUNTAIN_MAX_STOPS);
        for (int i = 0; i < stops; ++i)
            recolor(chain, &fountain.stops[i].color);
        break;
    }
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt: {
        auto* pattern = reinterpret_cast<FillTwoColorPattern*>(data);
        recolor(chain, &pattern->foreground);
        recolor(chain, &pattern->background);
        break;
    }
    default:
        break;
    }
    return copy->get();
}

const OutlineRecord* UdxRecolorOutline(const OutlineRecord* outline, const ColorTransformChain* chain,
                                       OutlineRecord* copy)
{
    if (!outline)
        return nullptr;
    *copy = *outline;
    recolor(chain, &copy->color);
    return copy;
}
