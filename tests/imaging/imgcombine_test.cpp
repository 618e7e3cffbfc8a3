#include "imaging/imgcombine.h"
#include "imaging/imgpaste.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ImgCombine, ChannelFormulas)
{
    const int pure = IMG_COMBINE_PURE;
    struct Case {
        int d, s;
        LONG code;
        int w;
        int expected;
    };
    const Case cases[] = {
        {200, 100, 1, pure, 255},   {200, 100, 1, 128, 250},  {200, 100, 2, pure, 45},
        {100, 100, 2, pure, 0},     {100, 0, 2, 255, 0},      {200, 100, 3, pure, 78},
        {200, 100, 3, 255, 79},     // the weighted product truncates toward zero
        {200, 0, 4, pure, 255},     {200, 100, 4, pure, 254}, // 510 keeps its low 8 bits
        {100, 200, 4, 255, 127},    {100, 0, 4, 51, 131},     {100, 200, 5, pure, 200},
        {100, 200, 5, 128, 150},    {100, 200, 6, 128, 100},  {200, 100, 6, 128, 150},
        {100, 200, 8, pure, 200},   {200, 55, 9, pure, 200},  {0, 55, 9, 128, 100},
        {30, 100, 17, pure, 70},    {200, 100, 17, 128, 150}, {0xF0, 0x3C, 18, pure, 0xCC},
        {0xF0, 0x3C, 19, pure, 0xFC}, {0xF0, 0x3C, 20, pure, 0x30}, {100, 30, 21, pure, 70},
        {30, 100, 21, pure, 0},     {0, 255, 0, 128, 128},    {255, 0, 0, 128, 127},
        {255, 0, 0, 127, 128},      {100, 0, 0, 100, 61},     {100, 7, 99, pure, 7},
        {100, 7, -3, pure, 7},      {100, 7, 12, pure, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImgCombineChannel(c.d, c.s, c.code, c.w), c.expected)
            << "d " << c.d << " s " << c.s << " code " << c.code << " w " << c.w;
    // A zero weight leaves every per-channel code's destination.
    for (LONG code = 0; code <= 21; ++code)
        EXPECT_EQ(ImgCombineChannel(77, 201, code, 0), 77) << code;
}

TEST(ImgCombine, WeightsOfTheVariants)
{
    EXPECT_EQ(ImgCombineWeight(0, 0, 0, 255), IMG_COMBINE_PURE);
    EXPECT_EQ(ImgCombineWeight(0, 0, 0, 254), 254);
    EXPECT_EQ(ImgCombineWeight(1, 100, 0, 255), 100);
    EXPECT_EQ(ImgCombineWeight(1, 100, 0, 128), 100 * 128 / 255);
    EXPECT_EQ(ImgCombineWeight(2, 200, 100, 255), 200 * 100 / 255);
    // One division of the triple product: 200 x 200 x 200 / 65025 = 123, where dividing twice
    // would give 122.
    EXPECT_EQ(ImgCombineWeight(2, 200, 200, 200), 123);
    EXPECT_EQ(ImgStepTwoWeights(255, 0, 255, 128), 128);
    EXPECT_EQ(ImgStepThreeWeights(255, 0, 255, 255, 128), 128);
}

TEST(ImgCombine, WholePixelCodesOfRgb)
{
    struct Case {
        const char* name;
        BYTE d[3];
        BYTE s[3];
        LONG code;
        int w;
        BYTE expected[3];
    };
    const Case cases[] = {
        {"lighter takes the whole source", {10, 20, 200}, {250, 0, 0}, 5, IMG_COMBINE_PURE, {250, 0, 0}},
        {"darker keeps the brighter pixel", {10, 20, 200}, {250, 0, 0}, 6, IMG_COMBINE_PURE, {10, 20, 200}},
        {"darker takes the darker source", {10, 20, 200}, {5, 5, 5}, 6, IMG_COMBINE_PURE, {5, 5, 5}},
        {"luminance multiply", {100, 100, 100}, {0, 255, 0}, 7, IMG_COMBINE_PURE, {60, 60, 60}},
        {"blue only", {1, 2, 3}, {9, 9, 9}, 13, IMG_COMBINE_PURE, {9, 2, 3}},
        {"red only", {1, 2, 3}, {9, 9, 9}, 15, IMG_COMBINE_PURE, {1, 2, 9}},
        {"code 16 all channels", {1, 2, 3}, {9, 9, 9}, 16, IMG_COMBINE_PURE, {9, 9, 9}},
        {"add per channel", {200, 10, 0}, {100, 10, 5}, 1, IMG_COMBINE_PURE, {255, 20, 5}},
        {"brightness from the source", {0, 0, 255}, {100, 100, 100}, 12, IMG_COMBINE_PURE, {0, 0, 100}},
        {"hue at weight 0 still passes through HSB", {52, 227, 119}, {0, 0, 0}, 10, 0, {53, 227, 119}},
    };
    for (const Case& c : cases) {
        BYTE d[3];
        std::memcpy(d, c.d, 3);
        ImgCombineRgb(d, c.s, c.code, c.w);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(d[k], c.expected[k]) << c.name << " channel " << k;
    }
}

TEST(ImgCombine, FourChannelCodes)
{
    struct Case {
        LONG code;
        BYTE d[4];
        BYTE s[4];
        BYTE expected[4];
    };
    const Case cases[] = {
        {1, {200, 200, 200, 200}, {100, 100, 100, 100}, {45, 45, 45, 45}},
        {2, {200, 200, 200, 200}, {100, 100, 100, 100}, {255, 255, 255, 255}},
        {16, {1, 2, 3, 4}, {9, 9, 9, 9}, {1, 2, 3, 9}},
        {8, {100, 50, 0, 0}, {50, 100, 0, 0}, {50, 50, 0, 0}},
        {20, {0xF0, 0, 0, 0}, {0x3C, 0, 0, 0}, {0x30, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        BYTE d[4];
        std::memcpy(d, c.d, 4);
        ImgCombineQuad(d, c.s, c.code, IMG_COMBINE_PURE);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(d[k], c.expected[k]) << "code " << c.code << " channel " << k;
    }
    // Lighter compares the 24-bit conversions: no ink is brighter than full black ink.
    BYTE d[4] = {0, 0, 0, 255};
    const BYTE paper[4] = {0, 0, 0, 0};
    ImgCombineQuad(d, paper, 5, IMG_COMBINE_PURE);
    EXPECT_EQ(d[3], 0);
    BYTE e[4] = {0, 0, 0, 0};
    const BYTE ink[4] = {0, 0, 0, 255};
    ImgCombineQuad(e, ink, 5, IMG_COMBINE_PURE);
    EXPECT_EQ(e[3], 0);
}

TEST(ImgCombine, HsbConversions)
{
    struct Case {
        BYTE red, green, blue;
        int hue, saturation, brightness;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0}, {255, 0, 0, 0, 255, 255}, {0, 0, 255, 240, 255, 255},
        {0, 255, 0, 120, 255, 255}, {255, 255, 0, 60, 255, 255}, {100, 100, 100, 0, 0, 100},
    };
    for (const Case& c : cases) {
        ColorValue hsb{};
        ImgRgbToHsb(&hsb, c.red, c.green, c.blue);
        EXPECT_EQ(hsb.model, ClrModelHSB);
        EXPECT_EQ(static_cast<SHORT>(hsb.comp[0] | hsb.comp[1] << 8), c.hue) << int(c.red) << "," << int(c.blue);
        EXPECT_EQ(hsb.comp[2], c.saturation);
        EXPECT_EQ(hsb.comp[3], c.brightness);
        ColorValue rgb{};
        ImgHsbToRgb(&rgb, &hsb);
        EXPECT_EQ(rgb.model, ClrModelRGB);
        EXPECT_EQ(rgb.comp[0], c.blue);
        EXPECT_EQ(rgb.comp[1], c.green);
        EXPECT_EQ(rgb.comp[2], c.red);
    }
    ColorValue grey{};
    grey.comp[0] = 123;
    grey.comp[3] = 77;
    ColorValue out{};
    ImgHsbToRgb(&out, &grey);
    EXPECT_EQ(out.comp[0], 77);
    EXPECT_EQ(out.comp[1], 77);
    EXPECT_EQ(out.comp[2], 77);
}

TEST(ImgCombine, PasteUsesTheBlendCode)
{
    // RGB onto RGB with code 1 (add): pure at full opacity, weighted below it; grey code 2.
    struct Case {
        DWORD type;
        BYTE opacity;
        DWORD code;
        BYTE d[3], s[3], expected[3];
    };
    const Case cases[] = {
        {IMG_TYPE_RGB, 255, 1, {200, 10, 0}, {100, 10, 5}, {255, 20, 5}},
        {IMG_TYPE_RGB, 128, 1, {200, 10, 0}, {100, 10, 5}, {250, 15, 2}},
        {IMG_TYPE_GREY, 255, 2, {200}, {100}, {45}},
        {IMG_TYPE_GREY, 255, 0, {200}, {100}, {100}},
    };
    for (const Case& c : cases) {
        ContextPtr context(ImgCreatePaintContext());
        ImgSetOpacity(context.get(), c.opacity);
        ImgSetBlendCode(context.get(), c.code);
        ImgImagePtr destination(ImgCreate(c.type, 1, 1, 0, 0));
        ImgImagePtr source(ImgCreate(c.type, 1, 1, 0, 0));
        int bytes = c.type == IMG_TYPE_RGB ? 3 : 1;
        std::memcpy(destination->pixels, c.d, bytes);
        std::memcpy(source->pixels, c.s, bytes);
        ImgRect rect{0, 0, 0, 0};
        ASSERT_TRUE(ImgPasteRect(context.get(), destination.get(), &rect, source.get(), &rect, 0));
        for (int k = 0; k < bytes; ++k)
            EXPECT_EQ(destination->pixels[k], c.expected[k]) << "code " << c.code << " opacity " << int(c.opacity);
    }
}

} // namespace
