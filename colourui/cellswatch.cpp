#include "colourui/cellswatch.h"

#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"

#include <cstring>
#include <vector>

namespace {

// Sets every pixel of the image to the same bytes (3 for RGB, 4 for CMYK).
void fillPixels(ImgImage* image, const BYTE* pixel, int bytes)
{
    for (LONG y = 0; y < image->height; ++y) {
        BYTE* row = image->pixels + static_cast<size_t>(y) * static_cast<size_t>(image->rowBytes);
        for (LONG x = 0; x < image->width; ++x)
            std::memcpy(row + static_cast<size_t>(x) * static_cast<size_t>(bytes), pixel, static_cast<size_t>(bytes));
    }
}

} // namespace

BOOL ClrChooseCellImage(const ColorValue* colour, ColorValue* shown, BOOL* cmyk)
{
    if (colour == nullptr || colour->model == ClrModelNone)
        return FALSE;
    *shown = *colour;
    if (colour->model == ClrModelSpot) {
        const int ink = colour->comp[0] | (colour->comp[1] << 8);
        if (!ClrGetInkColor(ink, shown))
            return FALSE;
        *cmyk = shown->model != ClrModelRGB;
        return TRUE;
    }
    *cmyk = colour->model == ClrModelCMYK || colour->model == ClrModelCMYK255;
    return TRUE;
}

BOOL ClrFillCellSwatch(ColorContext* context, ImgImage* rgbImage, ImgImage* cmykImage, HDC dc, const RECT* rect,
                       const ColorValue* colour)
{
    if (dc == nullptr || rect == nullptr)
        return FALSE;
    ColorValue shown{};
    BOOL cmyk = FALSE;
    if (!ClrChooseCellImage(colour, &shown, &cmyk))
        return FALSE;
    ImgImage* image = cmyk ? cmykImage : rgbImage;
    const LONG width = rect->right - rect->left;
    const LONG height = rect->bottom - rect->top;
    if (image == nullptr || image->pixels == nullptr || width <= 0 || height <= 0 || image->width < width ||
        image->height < height)
        return FALSE;

    const int model = cmyk ? ClrModelCMYK255 : ClrModelRGB;
    ColorValue pixel{};
    ClrConvertColor(&pixel, model, &shown);
    if (pixel.model != model)
        return FALSE;
    fillPixels(image, pixel.comp, cmyk ? 4 : 3);

    return ClrShowImagePixels(context, image, model, dc, rect->left, rect->top, width, height);
}

BOOL ClrShowImagePixels(ColorContext* context, const ImgImage* image, int model, HDC dc, int x, int y, LONG width,
                        LONG height)
{
    // Both kinds of image are shown as 24-bit bottom-up rows corrected for the display.
    const int stride = ClrRgbRowStride(image->width);
    std::vector<BYTE> rows(static_cast<size_t>(stride) * static_cast<size_t>(image->height));
    if (!ClrConvertPixelRows(context, image->pixels, model, rows.data(), ClrPurposeDisplay, image->width,
                             image->height))
        return FALSE;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = image->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return ::SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                               static_cast<UINT>(image->height), rows.data(), &info, DIB_RGB_COLORS) != 0;
}
