#include "imaging/imgrect.h"

#include <algorithm>

namespace {

constexpr ImgRect kEmptyRect{0, -1, -1, 0};

} // namespace

BOOL ImgIsRectEmpty(const ImgRect* rect)
{
    return rect->right < rect->left || rect->top < rect->bottom;
}

BOOL ImgEqualRects(const ImgRect* a, const ImgRect* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

void ImgSetRect(ImgRect* rect, LONG left, LONG top, LONG right, LONG bottom)
{
    *rect = ImgRect{left, top, right, bottom};
}

void ImgGetRect(ImgRect* rect, const ImgImage* image)
{
    if (rect == nullptr || image == nullptr)
        return;
    *rect = ImgRect{0, image->height - 1, image->width - 1, 0};
}

BOOL ImgOffsetRect(ImgRect* rect, LONG dx, LONG dy)
{
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL ImgInflateRect(ImgRect* rect, LONG dx, LONG dy)
{
    rect->left -= dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom -= dy;
    return TRUE;
}

void ImgNormalizeRect(ImgRect* out, const ImgRect* in)
{
    ImgRect result{std::min(in->left, in->right), std::max(in->top, in->bottom), std::max(in->left, in->right),
                   std::min(in->top, in->bottom)};
    *out = result;
}

BOOL ImgIntersectRects(ImgRect* out, const ImgRect* a, const ImgRect* b)
{
    ImgRect result = kEmptyRect;
    if (!ImgIsRectEmpty(a) && !ImgIsRectEmpty(b))
        result = ImgRect{std::max(a->left, b->left), std::min(a->top, b->top), std::min(a->right, b->right),
                         std::max(a->bottom, b->bottom)};
    if (out != nullptr)
        *out = result;
    return !ImgIsRectEmpty(&result);
}

BOOL ImgUnionRects(ImgRect* out, const ImgRect* a, const ImgRect* b)
{
    bool aEmpty = ImgIsRectEmpty(a), bEmpty = ImgIsRectEmpty(b);
    if (aEmpty && bEmpty)
        return FALSE;
    if (aEmpty || bEmpty) {
        *out = aEmpty ? *b : *a;
        return TRUE;
    }
    ImgRect result{std::min(a->left, b->left), std::max(a->top, b->top), std::max(a->right, b->right),
                   std::min(a->bottom, b->bottom)};
    *out = result;
    return !ImgIsRectEmpty(out);
}

BOOL ImgRectFromPoints(ImgRect* out, const ImgPoint* points, LONG n)
{
    if (n <= 0 || points == nullptr)
        return FALSE;
    ImgRect result{points[0].x, points[0].y, points[0].x, points[0].y};
    for (LONG i = 1; i < n; ++i) {
        if (points[i].x < result.left)
            result.left = points[i].x;
        else if (points[i].x > result.right)
            result.right = points[i].x;
        if (points[i].y < result.bottom)
            result.bottom = points[i].y;
        else if (points[i].y > result.top)
            result.top = points[i].y;
    }
    *out = result;
    return TRUE;
}
