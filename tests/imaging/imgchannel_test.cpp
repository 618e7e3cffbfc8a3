#include "imaging/imgchannel.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

TEST(ImgChannel, ExtractAndInsertByType)
{
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 3, 2, 0, 0));
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 3, 2, 0, 0));
    for (DWORD i = 0; i < rgb->pixelBytes; ++i)
        rgb->pixels[i] = BYTE(i);
    for (DWORD i = 0; i < quad->pixelBytes; ++i)
        quad->pixels[i] = BYTE(i);
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 3, 0, 0));
    ImgFill(grey.get(), 0xEE);

    ASSERT_TRUE(ImgExtractChannel(nullptr, grey.get(), 1, 1, 2, 2, rgb.get(), 1, 0, 2));
    EXPECT_EQ(*ImgPixelAddress(grey.get(), 1, 1), 5);                 // pixel (1, 0) byte 2
    EXPECT_EQ(*ImgPixelAddress(grey.get(), 2, 2), rgb->rowBytes + 8); // pixel (2, 1) byte 2
    EXPECT_EQ(*ImgPixelAddress(grey.get(), 0, 1), 0xEE);

    ASSERT_TRUE(ImgExtractChannel(nullptr, grey.get(), 0, 0, 1, 1, quad.get(), 0, 0, 2));
    EXPECT_EQ(*ImgPixelAddress(grey.get(), 0, 0), 255 - 2); // four channels are inverted

    *ImgPixelAddress(grey.get(), 3, 2) = 40;
    ASSERT_TRUE(ImgInsertChannel(nullptr, quad.get(), 2, 1, 1, 1, grey.get(), 3, 2, 3));
    EXPECT_EQ(ImgPixelAddress(quad.get(), 2, 1)[3], 215);
    ASSERT_TRUE(ImgInsertChannel(nullptr, rgb.get(), 0, 0, 1, 1, grey.get(), 3, 2, 1));
    EXPECT_EQ(rgb->pixels[1], 40);
}

TEST(ImgChannel, RefusedArguments)
{
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 3, 2, 0, 0));
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 3, 2, 0, 0));
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 3, 2, 0, 0));
    EXPECT_FALSE(ImgExtractChannel(nullptr, grey.get(), 0, 0, 3, 2, bits.get(), 0, 0, 0));
    EXPECT_FALSE(ImgExtractChannel(nullptr, rgb.get(), 0, 0, 3, 2, rgb.get(), 0, 0, 0));
    EXPECT_FALSE(ImgExtractChannel(nullptr, grey.get(), 0, 0, 3, 2, rgb.get(), 0, 0, 3));
    EXPECT_FALSE(ImgExtractChannel(nullptr, grey.get(), 1, 0, 3, 2, rgb.get(), 0, 0, 0));
    EXPECT_FALSE(ImgExtractChannel(nullptr, grey.get(), -1, 0, 2, 2, rgb.get(), 0, 0, 0));
    EXPECT_FALSE(ImgInsertChannel(nullptr, rgb.get(), 0, 1, 3, 2, grey.get(), 0, 0, 0));
    EXPECT_FALSE(ImgInsertChannel(nullptr, nullptr, 0, 0, 1, 1, grey.get(), 0, 0, 0));
}

// The grey side as a pointer and a row stride of the caller's own: a two-row buffer whose rows
// are 5 bytes apart, its second pixel of each row copied into channel 2.
TEST(ImgChannel, GreyFromThePointerAndStrideGivenIntoAChannel)
{
    const BYTE grey[10] = {0, 10, 0, 0, 0, 0, 20, 0, 0, 0};
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0));
    ImgFill(rgb.get(), 0x11);
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 2, 2, 0, 0));
    ImgFill(quad.get(), 0x11);
    ASSERT_TRUE(ImgCopyGreyToChannel(nullptr, rgb.get(), 1, 0, 1, 2, grey, 5, 1, 0, 2));
    EXPECT_EQ(ImgPixelAddress(rgb.get(), 1, 0)[2], 10);
    EXPECT_EQ(ImgPixelAddress(rgb.get(), 1, 1)[2], 20);
    EXPECT_EQ(ImgPixelAddress(rgb.get(), 1, 0)[1], 0x11) << "the other channels stay";
    EXPECT_EQ(ImgPixelAddress(rgb.get(), 0, 0)[2], 0x11) << "pixels outside stay";
    ASSERT_TRUE(ImgCopyGreyToChannel(nullptr, quad.get(), 0, 1, 1, 1, grey, 5, 1, 1, 3));
    EXPECT_EQ(ImgPixelAddress(quad.get(), 0, 1)[3], 255 - 20) << "four channels are inverted";

    // A 32-bit pixel whose third byte is 0 gives grey 255; a 24-bit one, 0.
    ImgImagePtr out(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    ImgPixelAddress(quad.get(), 0, 0)[2] = 0;
    ImgPixelAddress(rgb.get(), 0, 0)[2] = 0;
    ASSERT_TRUE(ImgCopyChannelToGrey(nullptr, out.get(), 0, 0, 1, 1, quad.get(), 0, 0, 2));
    ASSERT_TRUE(ImgCopyChannelToGrey(nullptr, out.get(), 1, 0, 1, 1, rgb.get(), 0, 0, 2));
    EXPECT_EQ(out->pixels[0], 255);
    EXPECT_EQ(out->pixels[1], 0);
}
