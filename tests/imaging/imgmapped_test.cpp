#include "colour/colourfx.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgmapped.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MappedDeleter {
    void operator()(MappedImage* mapped) const { ImgFreeMappedImage(mapped); }
};
using MappedPtr = std::unique_ptr<MappedImage, MappedDeleter>;

struct ChainDeleter {
    void operator()(ColorTransformChain* chain) const { ClrFreeTransformChain(chain); }
};
using ChainPtr = std::unique_ptr<ColorTransformChain, ChainDeleter>;

// Temporary files of the engine go to a folder of this test.
class ImgMappedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("VISTELLE_TEST_TMP");
        std::string root = base != nullptr ? base : "/tmp";
        mkdir(root.c_str(), 0700);
        m_folder = root + "/mapped-" + std::to_string(getpid());
        mkdir(m_folder.c_str(), 0700);
        setenv("VISTELLE_TEMP", m_folder.c_str(), 1);
    }

    int filesInFolder() const
    {
        int count = 0;
        if (DIR* dir = opendir(m_folder.c_str())) {
            while (dirent* entry = readdir(dir))
                count += entry->d_name[0] != '.';
            closedir(dir);
        }
        return count;
    }

    std::string m_folder;
};

ChainPtr invertChain()
{
    ChainPtr chain(ClrNewTransformChain());
    ClrAddTransformStep(chain.get(), ClrNewTransformStep(nullptr, 0, ClrStepInvert));
    return chain;
}

} // namespace

TEST_F(ImgMappedTest, CreateAndFreeRemovesTheFile)
{
    EXPECT_EQ(ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(filesInFolder(), 0);
    MappedPtr mapped(ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 5, 3, 72, 72));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(filesInFolder(), 1);
    const ImgImage* image = mapped->image;
    EXPECT_EQ(image->pixels, mapped->view);
    for (DWORD i = 0; i < image->pixelBytes; ++i)
        ASSERT_EQ(image->pixels[i], 0);
    EXPECT_EQ(ImgGetMappedType(mapped.get()), IMG_TYPE_RGB);
    EXPECT_EQ(ImgGetMappedBitsPerPixel(mapped.get()), 24);
    ImgRect rect{};
    EXPECT_TRUE(ImgGetMappedRect(mapped.get(), &rect));
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 4);
    mapped.reset();
    EXPECT_EQ(filesInFolder(), 0);
}

TEST_F(ImgMappedTest, PutRowsUnpacksAndClips)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    MappedPtr mapped(ImgCreateMappedImage(IMG_TYPE_PALETTED, table.get(), 6, 2, 0, 0));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->image->bitsPerPixel, 8);
    const BYTE rows[2][4] = {{0x12, 0x34, 0x56, 0}, {0x9A, 0xBC, 0xDE, 0}};
    ASSERT_TRUE(ImgPutMappedRows(mapped.get(), 4, 4, 1, 0, 3, 2, &rows[0][0]));
    const BYTE expected[2][6] = {{0, 2, 3, 4, 0, 0}, {0, 0xA, 0xB, 0xC, 0, 0}};
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 6; ++x)
            EXPECT_EQ(*ImgPixelAddress(mapped->image, x, y), expected[y][x]) << x << "," << y;
    // Rows that run past the image are cut, not written beyond it.
    EXPECT_TRUE(ImgPutMappedRows(mapped.get(), 4, 4, 4, 1, 6, 2, &rows[0][0]));
    EXPECT_EQ(*ImgPixelAddress(mapped->image, 5, 1), 0x6);
    EXPECT_FALSE(ImgPutMappedRows(mapped.get(), 2, 4, 0, 0, 1, 1, &rows[0][0]));

    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 6, 2, 0, 0));
    ImgFill(grey.get(), 0);
    const BYTE values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(ImgPutRows(grey.get(), -2, 0, 8, 1, 8, values, 1));
    for (LONG x = 0; x < 6; ++x)
        EXPECT_EQ(*ImgPixelAddress(grey.get(), x, 0), 3 + x) << x;
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    ImgFill(bits.get(), 0);
    const BYTE pattern[4] = {0xA5, 0x80, 0, 0};
    ASSERT_TRUE(ImgPutRows(bits.get(), -3, 0, 11, 1, 4, pattern, 1));
    EXPECT_EQ(bits->pixels[0], 0x2C); // 1010 0101 1 from bit 3: 0010 1100
}

TEST_F(ImgMappedTest, PalettedTransformColoursComeFromTheTransformedTable)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    MappedPtr mapped(ImgCreateMappedImage(IMG_TYPE_PALETTED, table.get(), 4, 1, 0, 0));
    std::memset(mapped->image->pixels, 9, 4); // red
    ChainPtr chain = invertChain();
    EXPECT_EQ(ImgSetMappedTransform(mapped.get(), chain.get()), nullptr);
    ASSERT_NE(mapped->transformedTable, nullptr);
    ImgImagePtr target(ImgCreatePaletted(table.get(), 4, 1, 8, 1, 0, 0));
    ImgImagePtr compatible(ImgCreateCompatibleImage(mapped.get(), 4, 1));
    EXPECT_EQ(compatible->colorTable, mapped->transformedTable);
    ImgFill(target.get(), 0);
    ASSERT_TRUE(ImgPasteMappedImage(target.get(), 0, 0, 4, 1, mapped.get(), 0, 0));
    EXPECT_EQ(ImgReadIndex(target.get(), 0, 0), 14); // cyan, once
    EXPECT_EQ(mapped->image->colorTable, table.get());
    ImgSetMappedTransform(mapped.get(), nullptr);
    EXPECT_EQ(mapped->transformedTable, nullptr);
}

TEST_F(ImgMappedTest, ChannelTransformCoversExactlyThePastedRectangle)
{
    MappedPtr mapped(ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 3, 2, 0, 0));
    std::memset(mapped->image->pixels, 10, mapped->image->pixelBytes);
    ChainPtr chain = invertChain();
    ImgSetMappedTransform(mapped.get(), chain.get());
    ASSERT_TRUE(mapped->channelwise);
    ASSERT_NE(mapped->redTable, nullptr);
    ImgImagePtr target(ImgCreate(IMG_TYPE_RGB, 10, 10, 0, 0));
    ImgFill(target.get(), 77);
    ASSERT_TRUE(ImgPasteMappedImage(target.get(), 5, 5, 3, 2, mapped.get(), 0, 0));
    for (LONG y = 0; y < 10; ++y)
        for (LONG x = 0; x < 10; ++x) {
            bool inside = x >= 5 && x <= 7 && y >= 5 && y <= 6;
            ASSERT_EQ(*ImgPixelAddress(target.get(), x, y), inside ? 245 : 77) << x << "," << y;
        }
    ImgSetMappedTransform(mapped.get(), nullptr);
    EXPECT_EQ(mapped->redTable, nullptr);
    EXPECT_FALSE(mapped->channelwise);

    MappedPtr bits(ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, 8, 1, 0, 0));
    ImgSetMappedTransform(bits.get(), chain.get());
    EXPECT_EQ(bits->transform, chain.get());
    EXPECT_EQ(bits->redTable, nullptr);
    ImgImagePtr rgbFor(ImgCreateCompatibleRgbImage(bits.get(), 2, 2));
    EXPECT_EQ(rgbFor->type, IMG_TYPE_RGB);
}

TEST_F(ImgMappedTest, WrapPasteIntoAndScale)
{
    ImgImagePtr pal4(ImgCreate(IMG_TYPE_PAL16, 4, 4, 0, 0));
    EXPECT_EQ(ImgWrapImageAsMapped(pal4.get()), nullptr);
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    for (DWORD i = 0; i < grey->pixelBytes; ++i)
        grey->pixels[i] = BYTE(i * 10);
    MappedPtr wrapped(ImgWrapImageAsMapped(grey.get()));
    ASSERT_TRUE(wrapped);
    EXPECT_TRUE(wrapped->borrowedPixels);
    EXPECT_EQ(wrapped->image->pixels, grey->pixels);

    MappedPtr rgb(ImgCreateMappedLike(grey.get(), 4, 4));
    ASSERT_TRUE(rgb);
    MappedPtr colour(ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 4, 4, 0, 0));
    ASSERT_TRUE(ImgPasteIntoMapped(colour.get(), 0, 0, 4, 4, grey.get(), 0, 0));
    EXPECT_EQ(ImgPixelAddress(colour->image, 2, 1)[1], 60);

    ImgImagePtr view(ImgCreateImageLike(colour.get()));
    EXPECT_EQ(view->pixels, colour->image->pixels);
    view.reset(); // leaves the mapped pixels alone
    MappedPtr scaled(ImgScaleMappedImage(colour.get(), 8, 8));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(ImgPixelAddress(scaled->image, 5, 3)[0], 60);
}
