#include "colourui/huewheel.h"

#include "colour/colourfx.h"
#include "colour/palette.h"
#include "colourui/cellswatch.h"
#include "colourui/colourui_internal.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943;
constexpr int kHueBlendSteps = 32;

struct Rgb {
    int blue;
    int green;
    int red;
};

// The RGB of an HLS colour of the wheel: lightness 127, the given hue and saturation.
Rgb wheelColour(int hue, BYTE saturation)
{
    const ColorValue hls{ClrModelHLS, ClrPaletteUser, 0,
                         {static_cast<BYTE>(hue & 0xFF), static_cast<BYTE>((hue >> 8) & 0xFF), 127, saturation}};
    ColorValue rgb{};
    ClrConvertColor(&rgb, ClrModelRGB, &hls);
    return Rgb{rgb.comp[0], rgb.comp[1], rgb.comp[2]};
}

class WheelImage {
public:
    WheelImage(ImgImage* image, int centreX, int centreY) : m_image(image), m_cx(centreX), m_cy(centreY)
    {
        m_centre = wheelColour(0, 0);
    }

    // One spoke from the centre to the rim point at offset (dx, dy), y up: a Bresenham line whose
    // pixels shade from the centre's grey to the rim colour by their step along the major axis.
    void spoke(int dx, int dy)
    {
        double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) / kRadiansPerDegree;
        int hue = static_cast<int>(angle);
        if (hue < 0)
            hue += 360;
        const Rgb rim = wheelColour(hue, 255);
        ClrUiWalkLine(0, 0, dx, dy, [&](int x, int y, int step, int major) {
            put(x, y, major == 0 ? m_centre : mix(rim, step, major));
        });
    }

private:
    Rgb mix(const Rgb& rim, int step, int major) const
    {
        return Rgb{m_centre.blue + (rim.blue - m_centre.blue) * step / major,
                   m_centre.green + (rim.green - m_centre.green) * step / major,
                   m_centre.red + (rim.red - m_centre.red) * step / major};
    }

    void put(int dx, int dy, const Rgb& colour)
    {
        const LONG x = m_cx + dx;
        const LONG y = m_cy + dy; // rows run bottom-up, so y grows upwards
        if (x < 0 || y < 0 || x >= m_image->width || y >= m_image->height)
            return;
        BYTE* pixel = ImgPixelAddress(m_image, x, y);
        pixel[0] = static_cast<BYTE>(colour.blue);
        pixel[1] = static_cast<BYTE>(colour.green);
        pixel[2] = static_cast<BYTE>(colour.red);
    }

    ImgImage* m_image;
    int m_cx;
    int m_cy;
    Rgb m_centre;
};

void fillImage(ImgImage* image, COLORREF colour)
{
    for (LONG y = 0; y < image->height; ++y) {
        for (LONG x = 0; x < image->width; ++x) {
            BYTE* pixel = ImgPixelAddress(image, x, y);
            pixel[0] = GetBValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetRValue(colour);
        }
    }
}

// Spokes to the rim of radius r by the midpoint circle walk, each rim point with its seven
// mirror images.
void drawSpokes(WheelImage& wheel, int r)
{
    int x = 0;
    int y = r;
    int decision = 1 - r;
    int deltaE = 3;
    int deltaSE = 5 - 2 * r;
    for (;;) {
        const int points[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
        for (const auto& point : points)
            wheel.spoke(point[0], point[1]);
        if (x >= y)
            break;
        if (decision < 0) {
            decision += deltaE;
            deltaSE += 2;
        } else {
            decision += deltaSE;
            deltaSE += 4;
            --y;
        }
        deltaE += 2;
        ++x;
    }
}

} // namespace

void ClrDrawHueWheel(ColorContext* context, HDC dc, const RECT* rect, LPARAM)
{
    if (dc == nullptr || rect == nullptr)
        return;
    const int w = std::abs(rect->right - rect->left);
    const int h = std::abs(rect->bottom - rect->top);
    const int r = std::min(w / 2, h / 2);
    DcSave saved(dc);
    PalSelectPalette(context, dc);

    ImgImage* image = ImgCreate(IMG_TYPE_RGB, w + 1, h + 1, 0, 0);
    if (image != nullptr) {
        fillImage(image, ::GetSysColor(COLOR_BTNFACE));
        WheelImage wheel(image, w / 2, h / 2);
        drawSpokes(wheel, r);

        HDC memory = ::CreateCompatibleDC(dc);
        HBITMAP bitmap = memory != nullptr ? ::CreateCompatibleBitmap(dc, w + 1, h + 1) : nullptr;
        if (bitmap != nullptr) {
            {
                DcSelect selected(memory, bitmap);
                if (ClrShowImagePixels(context, image, ClrModelRGB, memory, 0, 0, w + 1, h + 1))
                    ::BitBlt(dc, rect->left, rect->top, w + 1, h + 1, memory, 0, 0, SRCCOPY);
            }
            ::DeleteObject(bitmap);
        }
        if (memory != nullptr)
            ::DeleteDC(memory);
        ImgDestroy(image);
    }
}

int ClrGetBlendPathPoints(const RECT* rect, const ColorValue* first, const ColorValue* last, int blendMode,
                          POINT* out)
{
    if (rect == nullptr || first == nullptr || last == nullptr || out == nullptr)
        return 0;
    const int cx = (rect->left + rect->right) / 2;
    const int cy = (rect->top + rect->bottom) / 2;
    const int r = std::min(std::abs(rect->right - rect->left), std::abs(rect->bottom - rect->top)) / 2;

    // Inks take part through their process colours.
    ColorValue endColour = *first;
    ColorValue startColour = *last;
    if (endColour.model == ClrModelSpot)
        ClrConvertColor(&endColour, ClrModelCMYK, first);
    if (startColour.model == ClrModelSpot)
        ClrConvertColor(&startColour, ClrModelCMYK, last);

    const int steps = blendMode != 0 ? kHueBlendSteps : 1;
    for (int j = 0; j <= steps; ++j) {
        ColorValue blend{};
        ClrBlendColors(&blend, &endColour, &startColour, static_cast<DWORD>(j), static_cast<DWORD>(steps),
                       blendMode);
        ColorValue hsb{};
        ClrConvertColor(&hsb, ClrModelHSB, &blend);
        const int hue = static_cast<SHORT>(hsb.comp[0] | (hsb.comp[1] << 8));
        const int radius = hsb.comp[2] * r / 255;
        const double angle = -hue * kRadiansPerDegree;
        out[j].x = static_cast<LONG>(cx + radius * std::cos(angle));
        out[j].y = static_cast<LONG>(cy + radius * std::sin(angle));
    }

    // A hue blend is smoothed twice; the inner points average their neighbours.
    if (blendMode != 0) {
        for (int pass = 0; pass < 2; ++pass) {
            POINT previous = out[0];
            for (int k = 1; k <= kHueBlendSteps - 2; ++k) {
                const POINT before = out[k];
                out[k].x = (previous.x + out[k + 1].x) / 2;
                out[k].y = (previous.y + out[k + 1].y) / 2;
                previous = before;
            }
        }
    }
    return steps + 1;
}

void ClrDrawBlendPath(HDC dc, const RECT* rect, const ColorValue* first, const ColorValue* last, int blendMode)
{
    POINT points[CLR_BLEND_PATH_MAX_POINTS];
    const int count = ClrGetBlendPathPoints(rect, first, last, blendMode, points);
    if (dc == nullptr || count == 0)
        return;
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    {
        DcSelect selected(dc, pen);
        ::Polyline(dc, points, count);
    }
    ::DeleteObject(pen);
}
