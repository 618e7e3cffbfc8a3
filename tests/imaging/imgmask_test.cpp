#include "imaging/imgmask.h"

#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImgMaskPlaneFromImage, OnlyGreyImagesGiveTheirRowsAndBytes)
{
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 5, 3, 0, 0));
    for (DWORD i = 0; i < grey->pixelBytes; ++i)
        grey->pixels[i] = static_cast<BYTE>(i * 7);
    ImgMaskPlane* plane = ImgMaskPlaneFromImage(grey.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->width, 5);
    EXPECT_EQ(plane->height, 3);
    EXPECT_EQ(plane->stride, 8);
    EXPECT_EQ(plane->size, 24);
    EXPECT_EQ(std::vector<BYTE>(plane->bytes, plane->bytes + 24), std::vector<BYTE>(grey->pixels, grey->pixels + 24));
    ImgDestroyMaskPlane(plane);

    for (DWORD type : {IMG_TYPE_RGB, IMG_TYPE_QUAD, IMG_TYPE_BIT}) {
        ImgImagePtr other(ImgCreate(type, 5, 3, 0, 0));
        EXPECT_EQ(ImgMaskPlaneFromImage(other.get()), nullptr) << type;
    }
    EXPECT_EQ(ImgMaskPlaneFromImage(nullptr), nullptr);
}

TEST(ImgFillMaskPlane, SetsEveryByteUpToTheOddEnd)
{
    ImgMaskPlane* plane = ImgCreateMaskPlane(3, 1); // stride 4, size 4
    plane->size = 3; // a size that is not a multiple of four
    plane->bytes[3] = 9;
    EXPECT_TRUE(ImgFillMaskPlane(plane, 0x1AB));
    EXPECT_EQ(std::vector<BYTE>(plane->bytes, plane->bytes + 4), (std::vector<BYTE>{0xAB, 0xAB, 0xAB, 9}));
    EXPECT_FALSE(ImgFillMaskPlane(nullptr, 0));
    ImgDestroyMaskPlane(plane);
}

TEST(ImgWrapMaskPlane, HeaderOverThePlaneIsFreedAlone)
{
    ImgMaskPlane* plane = ImgCreateMaskPlane(5, 2);
    ImgFillMaskPlane(plane, 200);
    ImgImage* wrapped = ImgWrapMaskPlane(plane);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->type, IMG_TYPE_GREY);
    EXPECT_EQ(wrapped->bitsPerPixel, 8);
    EXPECT_EQ(wrapped->rowBytes, plane->stride);
    EXPECT_EQ(static_cast<LONG>(wrapped->pixelBytes), plane->size);
    EXPECT_EQ(wrapped->pixels, plane->bytes);
    EXPECT_EQ(wrapped->colorTable, nullptr);
    EXPECT_EQ(wrapped->mask, nullptr);
    EXPECT_TRUE(ImgDestroy(wrapped));
    EXPECT_EQ(plane->bytes[9], 200); // the plane's bytes are still its own
    EXPECT_TRUE(ImgDestroyMaskPlane(plane));
    EXPECT_EQ(ImgWrapMaskPlane(nullptr), nullptr);
}

} // namespace
