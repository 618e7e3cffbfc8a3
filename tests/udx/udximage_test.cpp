// Masks of shared images: applying, converting, removing and carrying them into size variants,
// and drawing a masked image through a memory-image pipeline.
#include "fills/fillrecords.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A 1-bit image whose left half is set.
ImgImage* leftHalf(LONG width, LONG height)
{
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, width, height, 0, 0);
    if (!bits)
        return nullptr;
    ImgFill(bits, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width / 2; ++x)
            ImgPixelAddress(bits, 0, y)[x / 8] |= BYTE(0x80 >> (x % 8));
    return bits;
}

class ImageMaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        MappedImage* master = ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 8, 2, 0, 0);
        ASSERT_NE(master, nullptr);
        m_image = UdxCreateImageFromMapped(master, nullptr);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override { UdxReleaseImage(m_image); }

    UdxTestLibrary m_library;
    UdxImage* m_image = nullptr;
};

} // namespace

TEST_F(ImageMaskTest, AOneBitMaskOfTheSameSizeIsTakenAndCanBeRemoved)
{
    ImgImage* bits = leftHalf(8, 2);
    ASSERT_NE(bits, nullptr);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(UdxSetImageMask(m_image, mask), 1);
    MappedImage* made = nullptr;
    UdxGetLargestImageVariant(m_image, &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(UdxTestBitRows(made->image), "####....\n"
                                           "####....\n");
    EXPECT_EQ(UdxSetImageMask(m_image, nullptr), 1);
    UdxGetLargestImageVariant(m_image, &made);
    EXPECT_EQ(made, nullptr);
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}

TEST_F(ImageMaskTest, AGreyMaskOfAnotherSizeIsScaledAndConverted)
{
    // 4 x 1 grey: white, white, black, black.
    ImgImage* grey = ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0);
    ASSERT_NE(grey, nullptr);
    const BYTE levels[4] = {255, 255, 0, 0};
    std::memcpy(ImgPixelAddress(grey, 0, 0), levels, 4);
    MappedImage* mask = ImgWrapImageAsMapped(grey);
    ASSERT_NE(mask, nullptr);
    MappedImage* old = reinterpret_cast<MappedImage*>(1);
    EXPECT_EQ(UdxApplyImageMask(m_image, mask, &old), 1);
    EXPECT_EQ(old, nullptr);
    MappedImage* made = nullptr;
    UdxGetLargestImageVariant(m_image, &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->image->type, IMG_TYPE_BIT);
    EXPECT_EQ(UdxTestBitRows(made->image), "####....\n"
                                           "####....\n");
    // Applying again hands the previous mask out.
    EXPECT_EQ(UdxApplyImageMask(m_image, nullptr, &old), 1);
    EXPECT_EQ(old, made);
    ImgFreeMappedImage(old);
    ImgFreeMappedImage(mask);
    ImgDestroy(grey);
}

TEST_F(ImageMaskTest, SizeVariantsGetTheMaskAtTheirOwnSize)
{
    MappedImage* small = ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 4, 1, 0, 0);
    ASSERT_NE(small, nullptr);
    m_image->variants.push_back({small, nullptr, 4, 1});
    ImgImage* bits = leftHalf(8, 2);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(UdxSetImageMask(m_image, mask), 1);
    MappedImage* variantMask = nullptr;
    UdxGetImageVariant(m_image, 4, 0, &variantMask);
    ASSERT_NE(variantMask, nullptr);
    EXPECT_EQ(variantMask->image->width, 4);
    EXPECT_EQ(UdxTestBitRows(variantMask->image), "##..\n");
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}

TEST_F(ImageMaskTest, AMaskedImageIsDrawnOnlyWhereTheMaskIsSet)
{
    // The master is black; its mask keeps the left half.
    ImgImage* bits = leftHalf(8, 2);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_EQ(UdxSetImageMask(m_image, mask), 1);
    MemorySinkBlock block = {};
    block.createMode = 1;
    block.kind = MemorySinkRgb;
    block.width = 8;
    block.height = 2;
    block.worldRect = {0, 200, 800, 0};
    WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
    ASSERT_NE(head, nullptr);
    const POINT corners[2] = {{0, 0}, {800, 200}};
    EXPECT_EQ(UdxDrawImage(head, m_image, corners), UdxOk);
    ImgImage* target = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
    EXPECT_EQ(ImgPixelAddress(target, 1, 1)[0], 0);
    EXPECT_EQ(ImgPixelAddress(target, 6, 1)[0], 255);
    UdxClose(head);
    ImgDestroy(block.image);
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}
