#include "fills/outlinepreview.h"

#include "fills/fillrecords.h"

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
