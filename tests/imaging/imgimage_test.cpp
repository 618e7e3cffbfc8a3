#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

TEST(ImgImage, CreateEachFormat)
{
    struct Case {
        DWORD type;
        LONG width, height;
        DWORD expectType;
        LONG bits, rowBytes;
        LONG tableCount;
    };
    const Case cases[] = {
        {IMG_TYPE_RGB, 5, 2, IMG_TYPE_RGB, 24, 16, -1},
        {IMG_TYPE_QUAD, 3, 2, IMG_TYPE_QUAD, 32, 12, -1},
        {IMG_TYPE_GREY, 5, 3, IMG_TYPE_GREY, 8, 8, -1},
        {IMG_TYPE_BIT, 1, 1, IMG_TYPE_BIT, 1, 4, -1},
        {IMG_TYPE_BIT, 33, 2, IMG_TYPE_BIT, 1, 8, -1},
        {IMG_TYPE_PAL236, 7, 2, IMG_TYPE_PALETTED, 8, 8, 236},
        {IMG_TYPE_PAL16, 9, 2, IMG_TYPE_PALETTED, 4, 8, 16},
        {IMG_TYPE_RGB, 0, 0, IMG_TYPE_RGB, 24, 0, -1},
    };
    for (const Case& c : cases) {
        ImgImagePtr image(ImgCreate(c.type, c.width, c.height, 72, 96));
        ASSERT_TRUE(image) << c.type;
        EXPECT_EQ(image->type, c.expectType);
        EXPECT_EQ(image->version, 1u);
        EXPECT_EQ(image->planes, 1);
        EXPECT_EQ(image->bitsPerPixel, c.bits);
        EXPECT_EQ(image->rowBytes, c.rowBytes) << c.type << " w " << c.width;
        EXPECT_EQ(image->pixelBytes, DWORD(c.rowBytes * c.height));
        EXPECT_EQ(image->xResolution, 72);
        EXPECT_EQ(image->yResolution, 96);
        EXPECT_EQ(ImgGetColorTableCount(image->colorTable), c.tableCount);
        EXPECT_EQ(image->flags, 0u);
        // Header and pixels are one block.
        EXPECT_EQ(image->pixels, reinterpret_cast<BYTE*>(image.get() + 1));
        EXPECT_TRUE(ImgFill(image.get(), 0x1A5));
        for (DWORD i = 0; i < image->pixelBytes; ++i)
            ASSERT_EQ(image->pixels[i], 0xA5);
    }
}

TEST(ImgImage, RefusedTypesAndSizes)
{
    for (DWORD type : {0u, 2u, 4u, 7u, 10u, 11u})
        EXPECT_EQ(ImgCreate(type, 4, 4, 0, 0), nullptr) << type;
    EXPECT_EQ(ImgCreate(IMG_TYPE_RGB, -1, 4, 0, 0), nullptr);
    EXPECT_EQ(ImgCreate(IMG_TYPE_RGB, 4, -1, 0, 0), nullptr);
    // Row and pixel sizes that overflow the 32-bit fields are refused before allocating.
    EXPECT_EQ(ImgCreate(IMG_TYPE_QUAD, INT_MAX, 1, 0, 0), nullptr);
    EXPECT_EQ(ImgCreate(IMG_TYPE_RGB, 65536, 65536, 0, 0), nullptr);
    EXPECT_EQ(ImgCreateOnBits(IMG_TYPE_GREY, 70000, 70000, 0, 0, nullptr), nullptr);
    EXPECT_EQ(ImgRowBytes(INT_MAX, 32), -1);
    EXPECT_FALSE(ImgDestroy(nullptr));
    EXPECT_FALSE(ImgFill(nullptr, 0));
}

TEST(ImgImage, PalettedCountChecks)
{
    ImgTablePtr three(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgTablePtr two(ImgCreateColorTable(IMG_TABLE_BLACK_WHITE, 0));
    EXPECT_EQ(ImgCreatePaletted(three.get(), 4, 4, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(ImgCreatePaletted(two.get(), 4, 4, 1, 2, 0, 0), nullptr);
    EXPECT_EQ(ImgCreatePaletted(nullptr, 4, 4, 8, 1, 0, 0), nullptr);
    ImgTablePtr big(ImgCreateColorTable(IMG_TABLE_GREY_RAMP, 0));
    EXPECT_EQ(ImgCreatePaletted(big.get(), 4, 4, 4, 1, 0, 0), nullptr);
    ImgImagePtr image(ImgCreatePaletted(three.get(), 9, 3, 4, 1, 0, 0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, IMG_TYPE_PALETTED);
    EXPECT_EQ(image->rowBytes, 8);
    EXPECT_EQ(image->flags, IMG_FLAG_SHARED_TABLE);
    image.reset();
    // The shared table outlives the image.
    EXPECT_TRUE(ImgSetColorTableEntry(three.get(), 2, 1, 2, 3));
}

TEST(ImgImage, OnBitsLeavesCallerMemoryAlone)
{
    BYTE bits[16];
    std::memset(bits, 0x33, sizeof bits);
    ImgImagePtr image(ImgCreateOnBits(IMG_TYPE_GREY, 4, 4, 0, 0, bits));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, bits);
    EXPECT_EQ(ImgPixelAddress(image.get(), 3, 2), bits + 2 * 4 + 3);
    ImgImagePtr pal(ImgCreateOnBits(IMG_TYPE_PAL16, 8, 4, 0, 0, bits));
    ASSERT_TRUE(pal);
    EXPECT_EQ(pal->bitsPerPixel, 4);
    EXPECT_EQ(pal->flags & IMG_FLAG_SHARED_TABLE, 0u);
    EXPECT_EQ(ImgPixelAddress(pal.get(), 5, 1), bits + 4 + 2);
}

TEST(ImgImage, PixelAddressByFormat)
{
    ImgImagePtr bit(ImgCreate(IMG_TYPE_BIT, 40, 3, 0, 0));
    EXPECT_EQ(ImgPixelAddress(bit.get(), 17, 2) - bit->pixels, 2 * 8 + 2);
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 5, 3, 0, 0));
    EXPECT_EQ(ImgPixelAddress(rgb.get(), 4, 1) - rgb->pixels, 16 + 12);
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 5, 3, 0, 0));
    EXPECT_EQ(ImgPixelAddress(quad.get(), 4, 2) - quad->pixels, 40 + 16);
    EXPECT_EQ(ImgPixelAddress(nullptr, 0, 0), nullptr);
}

TEST(ImgImage, DuplicateIsDeep)
{
    ImgImagePtr source(ImgCreate(IMG_TYPE_PAL236, 6, 3, 10, 20));
    for (DWORD i = 0; i < source->pixelBytes; ++i)
        source->pixels[i] = BYTE(i * 7);
    ImgMaskPlane* plane = ImgCreateMaskPlane(6, 3);
    std::memset(plane->bytes, 0x80, plane->size);
    EXPECT_EQ(ImgSetMask(source.get(), plane), nullptr);
    EXPECT_EQ(ImgSetSpanMask(source.get(), ImgCreateSpanMask(6, 3)), nullptr);

    ImgImagePtr copy(ImgDuplicate(source.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::memcmp(copy->pixels, source->pixels, source->pixelBytes), 0);
    EXPECT_NE(copy->colorTable, source->colorTable);
    EXPECT_EQ(copy->flags & IMG_FLAG_SHARED_TABLE, 0u);
    EXPECT_EQ(std::memcmp(ImgTableEntries(copy->colorTable), ImgTableEntries(source->colorTable), 3 * 236), 0);
    ASSERT_NE(copy->mask, nullptr);
    EXPECT_NE(copy->mask, source->mask);
    EXPECT_EQ(copy->mask->bytes[copy->mask->size - 1], 0x80);
    ASSERT_NE(copy->spanMask, nullptr);
    EXPECT_EQ(copy->spanMask->size, 18u);
    EXPECT_EQ(copy->dibHeader, nullptr);
    // Each owns its parts: destroying the source leaves the copy whole.
    source.reset();
    EXPECT_EQ(ImgGetColorTableCount(copy->colorTable), 236);
}

TEST(ImgImage, AnImageOfAnotherSizeSharesTheTableAndIsReleasedAlone)
{
    ImgImagePtr source(ImgCreate(IMG_TYPE_PAL16, 6, 3, 10, 20));
    ImgImage* similar = ImgCreateImageOfSize(source.get(), 11, 2);
    ASSERT_TRUE(similar);
    EXPECT_EQ(similar->colorTable, source->colorTable);
    EXPECT_EQ(similar->flags, IMG_FLAG_SHARED_TABLE);
    EXPECT_EQ(similar->bitsPerPixel, 4);
    EXPECT_EQ(similar->width, 11);
    EXPECT_EQ(similar->xResolution, 10);
    EXPECT_EQ(ImgCreateImageOfSize(nullptr, 1, 1), nullptr);
    // Releasing it leaves the shared table to the source.
    EXPECT_EQ(ImgReleaseImage(similar), TRUE);
    EXPECT_EQ(ImgGetColorTableCount(source->colorTable), 16);
    EXPECT_EQ(ImgReleaseImage(nullptr), FALSE);
}

TEST(ImgImage, SettersHandBackThePreviousMasks)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    ImgMaskPlane* first = ImgCreateMaskPlane(4, 4);
    ImgMaskPlane* second = ImgCreateMaskPlane(4, 4);
    EXPECT_EQ(ImgSetMask(image.get(), first), nullptr);
    EXPECT_EQ(ImgSetMask(image.get(), second), first);
    EXPECT_EQ(ImgGetMask(image.get()), second);
    ImgDestroyMaskPlane(first);
    EXPECT_EQ(ImgSetMask(nullptr, first), nullptr);
    EXPECT_EQ(ImgGetSpanMask(nullptr), nullptr);
}

TEST(ImgMask, PlaneAndSpanMaskSizes)
{
    ImgMaskPlane* plane = ImgCreateMaskPlane(5, 3);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->stride, 8);
    EXPECT_EQ(plane->size, 24);
    ImgDestroyMaskPlane(plane);
    ImgSpanMask* mask = ImgCreateSpanMask(10, 3);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->size, 18u);
    EXPECT_EQ(mask->rows[0], 6);
    EXPECT_EQ(mask->rows[6], 6);
    EXPECT_EQ(ImgCreateSpanMask(10, 65536), nullptr);
    EXPECT_TRUE(ImgDestroySpanMask(mask));
    EXPECT_TRUE(ImgDestroySpanMask(nullptr));
}
