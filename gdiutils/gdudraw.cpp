// One drawing of a path with its fill and outline on a device context, and the bracket of a text
// run whose fill cannot be painted glyph by glyph.
#include "gdiutils/gdiutils_internal.h"

namespace {

bool isComplexFill(WORD type)
{
    return type == FillTypeFountain || (type >= 7 && type <= 11);
}

// Puts the previous drawn-bounds pointer back on every return.
class DrawnBoundsScope {
public:
    // With a rectangle the drawing widens it; without one the current pointer stays.
    explicit DrawnBoundsScope(WorldRect* rect) : m_previous(gduState().drawnBounds)
    {
        if (rect)
            gduState().drawnBounds = rect;
    }
    ~DrawnBoundsScope() { GduSetDrawnBounds(m_previous); }
    DrawnBoundsScope(const DrawnBoundsScope&) = delete;
    DrawnBoundsScope& operator=(const DrawnBoundsScope&) = delete;

private:
    WorldRect* m_previous;
};

} // namespace

int GduDrawPathOnDC(GduDrawContext* context, int count, const POINT* points, const BYTE* types,
                    const FillRecord* fill, const OutlineRecord* outline, int,
                    const WorldRect* fillBounds, WorldRect* touched)
{
    if (count < 2)
        return 1;
    if (touched)
        *touched = {2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
    DrawnBoundsScope scope(touched);
    const bool drawOutline = outline && !(outline->flags & 1);
    // A step that fails does not keep the others from drawing; the result reports it.
    bool ok = true;
    if (drawOutline && (outline->flags & OutlineBehindFill))
        ok = GduDrawOutline(context, types, points, count, outline, context->flattenLevel,
                            context->miterLimit, nullptr, nullptr) != 0;
    if (fill && fill->type != FillTypeNone) {
        if (isComplexFill(fill->type) && !fillBounds)
            return 0;
        if (GduPathHasCloseFlag(types, count) && !GduFillPathOnDC(context, count, points, types, fill, fillBounds))
            ok = false;
    }
    if (drawOutline && !(outline->flags & OutlineBehindFill) &&
        !GduDrawOutline(context, types, points, count, outline, context->flattenLevel, context->miterLimit,
                        nullptr, nullptr))
        ok = false;
    if (touched && touched->left <= touched->right) {
        if (touched->left == touched->right) {
            --touched->left;
            ++touched->right;
        }
        if (touched->top == touched->bottom) {
            ++touched->top;
            --touched->bottom;
        }
    }
    return ok ? 1 : 0;
}

int GduTextRunComplexFill(GduDrawContext* context, const WorldRect* bounds, const FillRecord* fill,
                          int begin)
{
    if (!fill || !bounds || !isComplexFill(fill->type))
        return 0;
    POINT box[5];
    GduRectToPoints(bounds->left, bounds->top, bounds->right, bounds->bottom, box, nullptr);
    INT counts[2] = {5, 0};
    return GduDrawComplexFill(context, box, 5, bounds, bounds, fill, 0, counts, 1, begin ? 1 : 0);
}
