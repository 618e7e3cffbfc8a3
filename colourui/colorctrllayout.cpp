// The colour control's geometry, its cube picture and the line helpers of the pickers.
#include "colourui/colorctrl.h"

#include "colourui/cellswatch.h"
#include "colourui/colorctrl_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgscreen.h"

#include <algorithm>
#include <cstring>

namespace {

enum : DWORD {
    kPixelRgb = 1,
    kPixelCmyk = 3,
    kPixelGrey = 5,
};

int pixelBytes(const ImgImage* image)
{
    return image->type == kPixelCmyk ? 4 : 3;
}

// The picture pixel of the cube for the three axis values of the mode.
void putCubePixel(ColorCtrlState* s, int x, int y, int axis1, int axis2, int axis3)
{
    BYTE pixel[4] = {};
    if (s->mode == 5) {
        pixel[0] = static_cast<BYTE>(axis1); // cyan, magenta, yellow, no black
        pixel[1] = static_cast<BYTE>(axis2);
        pixel[2] = static_cast<BYTE>(axis3);
    } else if (s->mode == 2) {
        // The amounts of cyan, magenta and yellow as their complementary red, green and blue.
        pixel[0] = static_cast<BYTE>(255 - axis3);
        pixel[1] = static_cast<BYTE>(255 - axis2);
        pixel[2] = static_cast<BYTE>(255 - axis1);
    } else {
        pixel[0] = static_cast<BYTE>(axis3); // blue, green, red
        pixel[1] = static_cast<BYTE>(axis2);
        pixel[2] = static_cast<BYTE>(axis1);
    }
    ClrCtrlPutPixel(s, x, y, pixel);
}

} // namespace

void ClrCtrlSetRect(HWND hwnd, const RECT* rect)
{
    ColorCtrlState* s = ClrCtrlGetState(hwnd);
    if (s == nullptr || rect == nullptr)
        return;
    s->ctrlRect = *rect;
    ClrCtrlLayout(s);
}

void ClrCtrlGetChildRect(HWND parent, HWND child, RECT* rect)
{
    ::GetWindowRect(child, rect);
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    ::ScreenToClient(parent, &corners[0]);
    ::ScreenToClient(parent, &corners[1]);
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void ClrCtrlLayout(ColorCtrlState* s)
{
    const int W = s->ctrlRect.right - s->ctrlRect.left + 1;
    const int H = s->ctrlRect.bottom - s->ctrlRect.top + 1;
    s->picWidth = s->palAreaWidth = W;
    s->picHeight = s->palAreaHeight = H;

    const int R = std::min((W - 30) / 2, (H - 10) / 2);
    s->discRadius = R;
    s->discX = R + 4;
    s->discY = H / 2;

    s->squareHalf = W > H ? H / 2 - 10 : W / 2 - 8;
    s->squareX = R + 12;
    s->squareY = H / 2;
    s->wheelRadius = s->squareHalf / 2;
    s->wheelX = R + 12 + s->wheelRadius + 5;
    s->wheelY = H / 4 + 5;
    s->hexDirty = TRUE;

    RECT& slider = s->sliderRect;
    slider.left = 2 * R + 12;
    slider.top = 6;
    slider.bottom = H - 6;
    slider.right = W - 5 - slider.left > (2 * R) / 7 ? slider.left + (2 * R) / 7 : W - 5;

    // The ramp modes make the control as wide as the slider's right edge + 5; the ramp is
    // centred in that width, in client coordinates.
    const int centre = (slider.right + 5) / 2;
    s->rampRect = {centre - 40, 5, centre + 40, H - 6};

    const int t = (H - 24) / 2 + 12;
    const int q = (t - 12) / 2;
    s->cubePoints[0] = {R + 4, 12};
    s->cubePoints[1] = {R + 4, t};
    s->cubePoints[2] = {9, t + q};
    s->cubePoints[3] = {2 * R - 1, t + q};
    s->cubePoints[4] = {R + 4, t + 2 * q};
    s->cubePoints[5] = {9, q + 12};
    s->cubePoints[6] = {2 * R - 1, q + 12};
}

BOOL ClrCtrlEnsurePicture(ColorCtrlState* s, DWORD pixelType)
{
    ImgImage* picture = s->picture;
    if (picture != nullptr &&
        (picture->type != pixelType || picture->width != s->picWidth || picture->height != s->picHeight)) {
        ImgDestroy(picture);
        s->picture = nullptr;
    }
    if (s->picture == nullptr) {
        ImgDestroy(s->pictureMask);
        s->pictureMask = nullptr;
        s->renderedMode = 0;
        if (s->picWidth <= 0 || s->picHeight <= 0)
            return FALSE;
        s->picture = ImgCreate(pixelType, s->picWidth, s->picHeight, 0, 0);
        s->pictureMask = ImgCreate(kPixelGrey, s->picWidth, s->picHeight, 0, 0);
        if (s->picture == nullptr || s->pictureMask == nullptr) {
            ImgDestroy(s->picture);
            ImgDestroy(s->pictureMask);
            s->picture = s->pictureMask = nullptr;
            return FALSE;
        }
    }
    return TRUE;
}

void ClrCtrlClearPicture(ColorCtrlState* s)
{
    ImgImage* picture = s->picture;
    BYTE background[4] = {};
    if (picture->type == kPixelCmyk) {
        ColorValue cmyk{};
        ClrConvertColor(&cmyk, ClrModelCMYK255, &s->bgColor);
        std::memcpy(background, cmyk.comp, 4);
    } else {
        std::memcpy(background, s->bgColor.comp, 3);
    }
    const int bytes = pixelBytes(picture);
    for (LONG y = 0; y < picture->height; ++y)
        for (LONG x = 0; x < picture->width; ++x)
            std::memcpy(ImgPixelAddress(picture, x, y), background, static_cast<size_t>(bytes));
    ImgFill(s->pictureMask, 0);
}

void ClrCtrlPutPixel(ColorCtrlState* s, int x, int y, const BYTE* pixel)
{
    ImgImage* picture = s->picture;
    if (picture == nullptr || x < 0 || y < 0 || x >= picture->width || y >= picture->height)
        return;
    const LONG row = picture->height - 1 - y; // rows run bottom-up
    std::memcpy(ImgPixelAddress(picture, x, row), pixel, static_cast<size_t>(pixelBytes(picture)));
    *ImgPixelAddress(s->pictureMask, x, row) = 255;
}

void ClrCtrlGetPickerUnits(int* width, int* height)
{
    *width = 74;
    *height = 72;
}

BOOL ClrCtrlRenderCube(ColorCtrlState* s)
{
    if (!ClrCtrlEnsurePicture(s, s->mode == 5 ? kPixelCmyk : kPixelRgb))
        return FALSE;
    ClrCtrlClearPicture(s);
    const POINT top = s->cubePoints[0];
    const POINT origin = s->cubePoints[1];
    const POINT left = s->cubePoints[2];
    const POINT right = s->cubePoints[3];
    const POINT bottom = s->cubePoints[4];

    // Faces A and B: axis 1 swept upwards, the line towards the left or right point.
    const int n = origin.y - top.y;
    for (int i = 0; i <= n; ++i) {
        const int axis1 = n > 0 ? i * 255 / n : 0;
        ClrUiWalkLine(origin.x, origin.y - i, left.x - origin.x, left.y - origin.y,
                 [&](int x, int y, int walked, int length) {
                     putCubePixel(s, x, y, axis1, length > 0 ? walked * 255 / length : 0, 0);
                 });
        ClrUiWalkLine(origin.x, origin.y - i, right.x - origin.x, right.y - origin.y,
                 [&](int x, int y, int walked, int length) {
                     putCubePixel(s, x, y, axis1, 0, length > 0 ? walked * 255 / length : 0);
                 });
    }
    // Face C, spanned by axes 2 and 3 from the origin, both running diagonally: lines swept along
    // one diagonal and walked along the other would leave holes between them, so each pixel of
    // the face is mapped back onto the two axes instead.
    const int d = origin.x - left.x; // both axes run d across and q down
    const int q = left.y - origin.y;
    if (d > 0 && q > 0) {
        for (int y = origin.y; y <= bottom.y; ++y) {
            for (int x = left.x; x <= right.x; ++x) {
                const int across = (x - origin.x) * q;
                const int down = (y - origin.y) * d;
                const int axis2 = 255 * (down - across) / (2 * d * q);
                const int axis3 = 255 * (down + across) / (2 * d * q);
                if (axis2 >= 0 && axis2 <= 255 && axis3 >= 0 && axis3 <= 255)
                    putCubePixel(s, x, y, 0, axis2, axis3);
            }
        }
    }
    s->renderedMode = s->mode;
    return TRUE;
}

int ClrCtrlLineY(int x, int x1, int y1, int x2, int y2)
{
    if (x1 == x2)
        return 0;
    return (y2 - y1) * x1 / (x1 - x2) + x * (y1 - y2) / (x1 - x2) + y1;
}

BOOL ClrCtrlIntersectLines(POINT* out, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    const bool firstVertical = x1 == x2;
    const bool secondVertical = x3 == x4;
    const int slope1 = firstVertical ? 0x7FFF : (y2 - y1) * 10000 / (x2 - x1);
    const int slope2 = secondVertical ? 0x7FFF : (y4 - y3) * 10000 / (x4 - x3);
    if ((firstVertical && secondVertical) || slope1 == slope2)
        return FALSE;
    int x = 0;
    if (firstVertical) {
        x = x1;
    } else if (secondVertical) {
        x = x3;
    } else {
        const double m1 = static_cast<double>(y2 - y1) / (x2 - x1);
        const double m2 = static_cast<double>(y4 - y3) / (x4 - x3);
        x = static_cast<int>(((y4 - m2 * x4) - (y2 - m1 * x2)) / (m1 - m2));
    }
    out->x = x;
    out->y = firstVertical ? ClrCtrlLineY(x, x3, y3, x4, y4) : ClrCtrlLineY(x, x1, y1, x2, y2);
    return TRUE;
}

POINT ClrCtrlPointAlong(int x1, int y1, int x2, int y2, int i, int, int n)
{
    if (n == 0)
        return POINT{x1, y1};
    return POINT{x1 + (x2 - x1) * i / n, y1 + (y2 - y1) * i / n};
}

int ClrCtrlValueAlong(int x1, int y1, int x2, int y2, int x, int y, int a, int b)
{
    if (x1 == x2 || (y1 != y2 && std::abs(y1 - y2) >= std::abs(x1 - x2)))
        return y2 == y1 ? a : a + (b - a) * (y - y1) / (y2 - y1);
    return a + (b - a) * (x - x1) / (x2 - x1);
}

BOOL ClrCtrlShowImage(ColorCtrlState* s, HDC dc, const ImgImage* image, int x, int y, int width, int height)
{
    if (image == nullptr || width <= 0 || height <= 0)
        return FALSE;
    width = std::min<int>(width, image->width);
    height = std::min<int>(height, image->height);
    if (s->displayTarget != nullptr) {
        const RECT device = {x, y, x + width - 1, y + height - 1};
        const ImgRect source = {0, height - 1, width - 1, 0};
        return ImgDisplayImage(s->displayTarget, dc, image, &device, &source);
    }
    const int model = image->type == kPixelCmyk ? ClrModelCMYK255 : ClrModelRGB;
    return ClrShowImagePixels(s->colorContext, image, model, dc, x, y, width, height);
}
