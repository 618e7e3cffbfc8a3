#include "foundation/mem.h"
#include "imaging/imgmapped.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class PSPatternTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_configuration.IsReady()); }
    void TearDown() override { MemFree(m_bitmap); }

    // A pattern bitmap block: width and height in its second and third words, 1-bit rows from
    // byte 48, each rounded up to an even byte count.
    void bitmap(LONG width, LONG height, BYTE fill)
    {
        const LONG stride = ((width + 7) / 8 + 1) & ~1;
        m_bitmap = MemAlloc(0, 0, static_cast<DWORD>(48 + stride * height));
        BYTE* block = static_cast<BYTE*>(MemLock(m_bitmap, 0));
        std::memcpy(block + 4, &width, 4);
        std::memcpy(block + 8, &height, 4);
        std::memset(block + 48, fill, static_cast<size_t>(stride * height));
        MemUnlock(m_bitmap);
    }
    // A pattern of tiles `tile` world units square.
    FillTwoColorPattern pattern(LONG tile)
    {
        FillTwoColorPattern fill = {};
        fill.header.type = FillTypeTwoColorPattern;
        fill.pattern = m_bitmap;
        fill.tile.tileWidth = tile;
        fill.tile.tileHeight = tile;
        fill.foreground = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
        fill.background = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 100, 0}};
        return fill;
    }

    UdxTestConfiguration m_configuration;
    MemHandle m_bitmap = 0;
};

TEST_F(PSPatternTest, RowsAreHexStringsInArraysOfThirty)
{
    struct Case {
        LONG width;
        LONG height;
        const char* firstRow;
        size_t arrays;
    };
    const Case cases[] = {{10, 60, "<ffff>\r\n", 2}, {20, 3, "<ffffff>\r\n", 1}};
    for (const Case& c : cases) {
        MemFree(m_bitmap);
        bitmap(c.width, c.height, 0xFF);
        PSTestJob t;
        const FillTwoColorPattern fill = pattern(127000);
        PSSetFill(&t.job, &fill.header);
        EXPECT_NE(t.text.find(std::string("[") + c.firstRow), std::string::npos) << c.width;
        size_t arrays = 0;
        for (size_t at = t.text.find("\r\n[<"); at != std::string::npos; at = t.text.find("\r\n[<", at + 1))
            ++arrays;
        EXPECT_EQ(arrays, c.arrays) << c.width;
        EXPECT_NE(t.text.find("pinfo @p"), std::string::npos);
    }
}

TEST_F(PSPatternTest, BitmapTooShortForItsRowsIsNotWritten)
{
    bitmap(64, 64, 0);
    m_bitmap = MemReAlloc(m_bitmap, 60, 0);
    PSTestJob t;
    const FillTwoColorPattern fill = pattern(127000);
    PSSetFill(&t.job, &fill.header);
    EXPECT_EQ(t.text.find("BmpPat"), std::string::npos);
}

TEST_F(PSPatternTest, PatternTilesTheFilledArea)
{
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    // An 8 x 8 bitmap whose left half is set, tiled every 0.5 inch (36 points).
    bitmap(8, 8, 0xF0);
    const FillTwoColorPattern fill = pattern(127000);
    PSTestJob t;
    PSTestBeginPage(t);
    POINT points[5];
    BYTE types[5];
    const WorldRect rect{-254000, 254000, 254000, -254000};
    PSRectToPath(points, types, &rect);
    ASSERT_EQ(PSDrawPath(&t.job, 5, points, types, &fill.header, nullptr, &rect, 0), 1);
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    EXPECT_EQ(PSTestColourClass(page.AtPoint(9, 9)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(27, 9)), "yellow");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(45, 45)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(63, 45)), "yellow");
}

} // namespace

namespace {

// A vector pattern whose picture's rectangle, 100000 units square, is one tile of the same size.
FillPatternTile pictureTiles()
{
    FillPatternTile fill = {};
    fill.header.type = FillTypeVectorPattern;
    fill.tile.tileWidth = 100;
    fill.tile.tileHeight = 100;
    fill.tile.tileFlags = FillTileRelativeSize;
    fill.tileRect[0] = 0;
    fill.tileRect[1] = 100000;
    fill.tileRect[2] = 100000;
    fill.tileRect[3] = 0;
    return fill;
}

// Fills the whole 2 x 2 inch page with the fill; the engine's result.
int fillPage(PSTestJob& t, const FillRecord* fill)
{
    POINT points[5];
    BYTE types[5];
    const WorldRect rect{-254000, 254000, 254000, -254000};
    PSRectToPath(points, types, &rect);
    return PSDrawPath(&t.job, 5, points, types, fill, nullptr, &rect, 0);
}

// The picture of a vector pattern: a black square in the lower-left quarter of its rectangle.
void drawPicture(PrnJob* job, DWORD, void*)
{
    FillUniform black = {};
    black.header.type = FillTypeUniform;
    black.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    POINT points[5];
    BYTE types[5];
    const WorldRect square{0, 50000, 50000, 0};
    PSRectToPath(points, types, &square);
    PSDrawPath(job, 5, points, types, &black.header, nullptr, &square, 0);
}

TEST_F(PSPatternTest, VectorPatternTilesItsPicture)
{
    const FillPatternTile fill = pictureTiles();
    PSTestJob t;
    t.job.DrawCallback = drawPicture;
    t.job.PSOptions = PSOptLevel2;
    PSTestBeginPage(t);
    ASSERT_EQ(fillPage(t, &fill.header), 1);
    EXPECT_EQ(t.state.ArrayMode, 0);
    EXPECT_NE(t.text.find("/UseLevel2 true def"), std::string::npos);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // Tiles of 100000 units (28.35 points) from the page's lower-left corner; the square
    // fills the lower-left half of each tile in both directions.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(5, 5)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(20, 5)), "white");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(33, 33)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(33, 20)), "white");
}

} // namespace

namespace {

// The picture of a vector pattern: a black grey-scale image over the lower-left quarter of its
// rectangle and a one-bit mask image over the upper-right quarter.
struct ImagePicture {
    MappedImage* grey = nullptr;
    MappedImage* mask = nullptr;
};

void drawImagePicture(PrnJob* job, DWORD, void* data)
{
    const auto* picture = static_cast<const ImagePicture*>(data);
    const LONG lowerLeft[4] = {0, 50000, 50000, 0};
    PSDrawImage(job, picture->grey, 2, -2, lowerLeft, nullptr, nullptr, nullptr);
    const LONG upperRight[4] = {50000, 100000, 100000, 50000};
    OutlineRecord ink = {};
    OutlineRecordInitDefault(&ink, TRUE);
    ink.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {100, 0, 0, 0}};
    PSDrawMaskImage(job, picture->mask, 2, -2, upperRight, nullptr, nullptr, &ink);
}

// Images inside a vector pattern's picture carry their own rows, so each tile draws them.
TEST(PSPatternImageTest, ImagesOfAVectorPatternsPictureAreTiled)
{
    UdxTestConfiguration configuration;
    ASSERT_TRUE(configuration.IsReady());
    ImagePicture picture;
    picture.grey = ImgCreateMappedImage(5, nullptr, 2, 2, 72, 72);
    picture.mask = ImgCreateMappedImage(6, nullptr, 2, 2, 72, 72);
    ASSERT_NE(picture.grey, nullptr);
    ASSERT_NE(picture.mask, nullptr);
    const BYTE black[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ImgPutMappedRows(picture.grey, 8, 4, 0, 0, 2, 2, black));
    ASSERT_TRUE(ImgPutMappedRows(picture.mask, 1, 4, 0, 0, 2, 2, black));
    const FillPatternTile fill = pictureTiles();
    PSTestJob t;
    t.job.DrawCallback = drawImagePicture;
    t.job.CallbackData = &picture;
    PSTestBeginPage(t);
    ASSERT_EQ(fillPage(t, &fill.header), 1);
    EXPECT_EQ(t.state.ArrayMode, 0);
    ImgFreeMappedImage(picture.grey);
    ImgFreeMappedImage(picture.mask);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // Tiles of 28.35 points from the page's lower-left corner: the grey image in the lower-left
    // quarter of every tile, nothing in the upper-left quarter.
    for (double tile : {0.0, 28.35, 56.7}) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(PSTestColourClass(page.AtPoint(tile + 5, tile + 5)), "black");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(tile + 5, tile + 20)), "white");
        EXPECT_NE(PSTestColourClass(page.AtPoint(tile + 20, tile + 20)), "black");
    }
}

} // namespace
