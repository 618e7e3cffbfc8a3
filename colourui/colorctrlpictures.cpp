// The cached pictures of the wheel, plane and disc modes (3, 7, 9, 10) and their markers. The
// pictures are made off screen, pixel by pixel, and shown on every paint; markers go over them
// in exclusive-or.
#include "colourui/colorctrl.h"

#include "colour/cms.h"
#include "colourui/colorctrl_internal.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/text.h"

#include <cstring>
#include <vector>

namespace {

// Strings of the six hue labels, corner n lying at hue 60n degrees.
constexpr UINT kHueLabels[6] = {14486, 14485, 14487, 14483, 14488, 14484};

void rgbOfHsb(int hue, int saturation, int brightness, BYTE* pixel)
{
    BYTE red = 0, green = 0, blue = 0;
    ClrHsbToRgbParts(hue, saturation, brightness, &red, &green, &blue);
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

void rgbOfHls(int hue, int lightness, int saturation, BYTE* pixel)
{
    BYTE red = 0, green = 0, blue = 0;
    ClrHlsToRgbParts(hue, lightness, saturation, &red, &green, &blue);
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

// A fresh picture for the mode: background everywhere, nothing in the mask.
bool preparePicture(ColorCtrlState* s)
{
    if (!ClrCtrlEnsurePicture(s, 1))
        return false;
    ClrCtrlClearPicture(s);
    return true;
}

// One spoke of the ring or disc to the offset (x, y) from the centre, y up.
void spoke(ColorCtrlState* s, int cx, int cy, int x, int y)
{
    const int hue = ClrCtrlAngleOf(x, y);
    BYTE rim[3] = {};
    BYTE centre[3] = {};
    int fromX = 0, fromY = 0, toX = x, toY = y;
    if (s->mode == 3) {
        rgbOfHsb(hue, 255, 255, rim);
        std::memcpy(centre, rim, 3);
        // Only the outer rim of the ring.
        if (x >= 0) {
            fromX = x - 4;
            fromY = y >= 0 ? y - 4 : y + 4;
        } else {
            fromX = x;
            fromY = y;
            toX = x + 4;
            toY = y >= 0 ? y - 4 : y + 4;
        }
    } else {
        const int lightness = s->curColor.comp[2];
        rgbOfHls(hue, lightness, 255, rim);
        rgbOfHls(0, lightness, 0, centre);
    }
    if (fromX > toX) {
        std::swap(fromX, toX);
        std::swap(fromY, toY);
    }
    // The shade of a pixel is its distance from the centre along the major axis over the end
    // point's distance on that axis.
    const bool alongX = std::abs(x) >= std::abs(y);
    const int end = std::abs(alongX ? x : y);
    ClrUiWalkLine(fromX, fromY, toX - fromX, toY - fromY, [&](int px, int py, int, int) {
        const int t = std::abs(alongX ? px : py);
        BYTE pixel[3];
        for (int i = 0; i < 3; ++i)
            pixel[i] = static_cast<BYTE>(end > 0 ? centre[i] + (rim[i] - centre[i]) * t / end : rim[i]);
        ClrCtrlPutPixel(s, cx + px, cy - py, pixel);
    });
}

void eightSpokes(ColorCtrlState* s, int cx, int cy, int x, int y)
{
    const POINT points[8] = {{y, x}, {-y, x}, {y, -x}, {-y, -x}, {x, y}, {-x, y}, {x, -y}, {-x, -y}};
    for (const POINT& p : points)
        spoke(s, cx, cy, p.x, p.y);
}

void computeHexagon(ColorCtrlState* s)
{
    const int r = s->wheelRadius - 6;
    for (int n = 0; n < 6; ++n) {
        const double angle = -60.0 * n * kClrCtrlRadiansPerDegree;
        s->hexPoints[n] = {s->wheelX + static_cast<int>(r * std::cos(angle)),
                           s->wheelY + static_cast<int>(r * std::sin(angle))};
    }
    const int U = UiGetDialogUnitHeight();
    const POINT* c = s->hexPoints;
    s->labelPoints[0] = {c[0].x - 14, c[0].y - U / 2};
    s->labelPoints[1] = {c[1].x - 10, c[1].y + 1};
    s->labelPoints[2] = {c[2].x + 1, c[2].y + 1};
    s->labelPoints[3] = {c[3].x + 5, c[3].y - U / 2};
    s->labelPoints[4] = {c[4].x + 1, c[4].y - U};
    s->labelPoints[5] = {c[5].x - 10, c[5].y - U};
}

void drawHueLabels(ColorCtrlState* s, HDC dc)
{
    const int U = UiGetDialogUnitHeight();
    if (!(3 * U / 2 < s->wheelRadius - 8))
        return;
    DcSelect font(dc, UiGetDialogFont());
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    const UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    for (int n = 0; n < 6; ++n) {
        LPCSTR label = ResLoadString(kHueLabels[n]);
        if (label[0] != '\0')
            ::TextOut(dc, s->labelPoints[n].x, s->labelPoints[n].y, label, 1);
    }
    ::SetTextAlign(dc, oldAlign);
    ::SetBkColor(dc, oldBack);
    ::SetTextColor(dc, oldText);
}

} // namespace

void ClrCtrlUpdatePicture(ColorCtrlState* s)
{
    bool stale = false;
    if (s->picture == nullptr || s->picture->width != s->picWidth || s->picture->height != s->picHeight) {
        ImgDestroy(s->picture);
        ImgDestroy(s->pictureMask);
        s->picture = s->pictureMask = nullptr;
        s->renderedMode = 0;
        stale = true;
    }
    ColorValue face{};
    ClrCtrlInitFaceColor(&face);
    if (std::memcmp(face.comp, s->bgColor.comp, 3) != 0) {
        s->bgColor = face;
        stale = true;
    }
    if (s->renderedMode != s->mode)
        stale = true;
    switch (s->mode) {
    case 3:
        ClrCtrlMakeHsbPicture(s);
        break;
    case 7:
    case 9:
        ClrCtrlMakePlane(s, s->curColor.comp[0]);
        break;
    case 10:
        ClrCtrlMakeDisc(s, s->curColor.comp[2]);
        break;
    case 1:
    case 2:
    case 5:
        if (stale)
            ClrCtrlRenderCube(s);
        break;
    case 6:
    case 8:
    case 15:
        // The ramp itself is drawn at paint time; the picture is only the background.
        if (stale && preparePicture(s))
            s->renderedMode = s->mode;
        break;
    default:
        break;
    }
}

void ClrCtrlMakePlane(ColorCtrlState* s, int value)
{
    if (!preparePicture(s))
        return;
    ImgImage*& rowImage = s->mode == 7 ? s->rowImageLab : s->rowImageYiq;
    if (rowImage == nullptr)
        rowImage = ImgCreate(1, s->picWidth, 1, 0, 0);
    if (rowImage == nullptr)
        return;
    const int r = s->discRadius;
    const int first = std::max(0, static_cast<int>(s->discX) - r);
    const int last = std::min(static_cast<int>(s->picWidth), static_cast<int>(s->discX) + r);
    std::vector<BYTE> converted(static_cast<size_t>(rowImage->rowBytes));
    for (int i = 5; i <= s->picHeight - 6; ++i) {
        const int q = s->picHeight > 10 ? 255 * (i - 5) / (s->picHeight - 10) : 0;
        for (int x = first; x < last; ++x) {
            const int j = x - (s->discX - r);
            const int p = r > 0 ? 255 * j / (2 * r) : 0;
            BYTE* pixel = ImgPixelAddress(rowImage, x, 0);
            if (s->mode == 7) {
                pixel[0] = static_cast<BYTE>(value);
                pixel[1] = static_cast<BYTE>(p - 128);
                pixel[2] = static_cast<BYTE>(q - 128);
            } else {
                const ColorValue yiq{ClrModelYIQ, ClrPaletteUser, 0,
                                     {static_cast<BYTE>(value), static_cast<BYTE>(p), static_cast<BYTE>(q), 0}};
                ColorValue rgb{};
                ClrConvertColor(&rgb, ClrModelRGB, &yiq);
                std::memcpy(pixel, rgb.comp, 3);
            }
        }
        // The Lab row is converted as a whole; when the layer cannot, the row keeps its bytes.
        if (s->mode == 7 && CmsLabToRgbRows(nullptr, converted.data(), rowImage->pixels, s->picWidth, 1))
            std::memcpy(rowImage->pixels, converted.data(), converted.size());
        for (int x = first; x < last; ++x)
            ClrCtrlPutPixel(s, x, s->picHeight - 1 - i, ImgPixelAddress(rowImage, x, 0));
    }
    s->renderedMode = s->mode;
}

void ClrCtrlMakeHsbPicture(ColorCtrlState* s)
{
    if (!preparePicture(s))
        return;
    const int a = s->squareHalf;
    const int b = 2 * a;
    ColorValue hsb{};
    ClrCtrlConvertColor(s->colorContext, &hsb, ClrModelHSB, &s->curColor);
    const int hue = ClrCtrlHueOf(&hsb);
    // The filled half is a right triangle: the pure hue at the bottom left, white at the top
    // left, black at the bottom right.
    for (int k = 0; k < b; ++k) {
        for (int i = 0; i < b - k; ++i) {
            BYTE pixel[3];
            rgbOfHsb(hue, static_cast<int>(255.0 * (b - k - i) / (b - i)), static_cast<int>(255.0 * (b - i) / b),
                     pixel);
            ClrCtrlPutPixel(s, s->squareX - a + i, s->squareY - a + b - 1 - k, pixel);
        }
    }
    s->renderedMode = 3;
    ClrCtrlMakeDisc(s, 0);
}

void ClrCtrlMakeDisc(ColorCtrlState* s, int value)
{
    int cx = s->wheelX, cy = s->wheelY, R = s->wheelRadius;
    if (s->mode == 10) {
        if (!preparePicture(s))
            return;
        cx = s->discX;
        cy = s->discY;
        R = ClrCtrlLightnessRadius(s->discRadius, value, 1);
    }
    // The midpoint circle; every rim point gets a spoke, so the hue is computed once per rim point.
    int x = 0;
    int y = R;
    int d = 1 - R;
    int east = 3;
    int southEast = 5 - 2 * R;
    for (const POINT& p : {POINT{R, 0}, POINT{-R, 0}, POINT{0, R}, POINT{0, -R}})
        spoke(s, cx, cy, p.x, p.y);
    while (x < y) {
        if (d < 0) {
            ++x;
            d += east;
            east += 2;
            southEast += 2;
        } else {
            d += southEast;
            ++x;
            eightSpokes(s, cx, cy, x, y); // before the diagonal step: no holes in the disc
            --y;
            east += 2;
            southEast += 4;
        }
        eightSpokes(s, cx, cy, x, y);
    }
    s->renderedMode = s->mode;
}

BOOL ClrCtrlDrawOverlay(ColorCtrlState* s, HDC dc, const ColorValue* colour)
{
    const int mode = s->mode;
    if (mode != 3 && mode != 7 && mode != 9 && mode != 10)
        return FALSE;
    DcRop2 xorMode(dc, R2_XORPEN);
    const COLORREF white = RGB(255, 255, 255);
    POINT p{};
    ClrCtrlColorToPoint(s, &p, colour);
    if (mode == 10) {
        UiPen pen(dc, white);
        UiPolyline(dc, {POINT{s->discX, s->discY}, p});
    }
    const RECT box = {p.x - 4, p.y - 4, p.x + 4, p.y + 4};
    ClrCtrlDrawBox(dc, &box, white, FALSE);
    if (mode == 7)
        ::SendMessage(::GetParent(s->hwnd), CCN_MARKERDRAWN, 0, 0);
    if (mode != 3)
        return TRUE;

    if (s->hexDirty) {
        s->hexDirty = FALSE;
        computeHexagon(s);
    }
    const int f = s->wheelRadius - 2;
    const double angle = -ClrCtrlHueOf(colour) * kClrCtrlRadiansPerDegree;
    const POINT q{s->wheelX + static_cast<int>(f * std::cos(angle)), s->wheelY + static_cast<int>(f * std::sin(angle))};
    const RECT cross = {q.x - 4, q.y - 4, q.x + 4, q.y + 4};
    ClrCtrlDrawBox(dc, &cross, white, TRUE);
    const RECT handle = {q.x - 2, q.y - 2, q.x + 2, q.y + 2};
    ClrCtrlDrawBox(dc, &handle, white, FALSE);
    {
        UiPen pen(dc, white);
        const POINT* c = s->hexPoints;
        UiPolyline(dc, {c[0], c[1], c[2], c[3], c[4], c[5], c[0]});
    }
    drawHueLabels(s, dc);
    return TRUE;
}

void ClrCtrlDrawBox(HDC dc, const RECT* rect, COLORREF colour, BOOL cross)
{
    UiPen pen(dc, colour);
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    if (!cross) {
        UiPolyline(dc, {{l, b}, {r, b}, {r, t}, {l, t}, {l, b}});
        return;
    }
    UiPolyline(dc, {{l, t}, {r + 1, b + 1}});
    UiPolyline(dc, {{r, t}, {l - 1, b + 1}});
}
