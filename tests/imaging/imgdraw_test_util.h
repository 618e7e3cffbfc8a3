// Small helpers for the drawing tests: grey canvases, colours and pictures of set pixels.
#pragma once

#include "imaging/imgfillstyle.h"
#include "imaging/imgmask.h"
#include "imaging/imgrect.h"
#include "tests/imaging/imgtest_util.h"

#include <cstring>

#include <string>

inline ColorValue greyColour(BYTE level)
{
    ColorValue colour{};
    colour.model = ClrModelGrey;
    colour.paletteType = 5;
    colour.comp[0] = level;
    return colour;
}

inline ColorValue rgbColour(BYTE red, BYTE green, BYTE blue)
{
    ColorValue colour{};
    colour.model = ClrModelRGB;
    colour.paletteType = 5;
    colour.comp[0] = blue;
    colour.comp[1] = green;
    colour.comp[2] = red;
    return colour;
}

// A grey image of the given size with every pixel 0.
inline ImgImagePtr blankGrey(LONG width, LONG height)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, width, height, 0, 0));
    if (image)
        ImgFill(image.get(), 0);
    return image;
}

// Gives the context a fill style of the kind with one stop colour and the fill rule.
inline void setStyle(ImgPaintContext* context, DWORD kind, const ColorValue& colour, LONG rule = 0)
{
    ImgDestroyGradient(ImgSetGradient(
        context, ImgCreateGradient(kind, 0, 1, &colour, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr, rule)));
}

// The grey image as text, top row first: '#' for a non-zero pixel, '.' for zero.
inline std::string picture(const ImgImage* image)
{
    std::string text;
    for (LONG y = image->height - 1; y >= 0; --y) {
        for (LONG x = 0; x < image->width; ++x)
            text += image->pixels[y * image->rowBytes + x] != 0 ? '#' : '.';
        text += '\n';
    }
    return text;
}

inline BYTE greyAt(const ImgImage* image, LONG x, LONG y)
{
    return image->pixels[y * image->rowBytes + x];
}

inline int countSet(const ImgImage* image)
{
    int n = 0;
    for (LONG y = 0; y < image->height; ++y)
        for (LONG x = 0; x < image->width; ++x)
            n += greyAt(image, x, y) != 0;
    return n;
}
