#include "imaging/imgscreen.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgdither.h"
#include "imaging/imgimage.h"
#include "tests/imaging/imgscreen_test_util.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// An RGB image whose pixel (x, y) is red 40 x + 20, green 60 y + 10, blue 7.
ImgImagePtr coordinateImage(LONG width, LONG height)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, width, height, 0, 0));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, y);
            p[0] = 7;
            p[1] = static_cast<BYTE>(60 * y + 10);
            p[2] = static_cast<BYTE>(40 * x + 20);
        }
    return image;
}

COLORREF colourAt(const ImgImage* image, LONG x, LONG y)
{
    const BYTE* p = ImgPixelAddress(image, x, y);
    return RGB(p[2], p[1], p[0]);
}

class ImgDisplayTest : public ::testing::Test {
protected:
    ImgScreenPtr screen{ImgCreateScreenContext()};
    void SetUp() override
    {
        ASSERT_TRUE(screen);
        screen->background[0] = 30, screen->background[1] = 20, screen->background[2] = 10; // RGB(10, 20, 30)
    }
    void useEightBitScreen(LONG mode)
    {
        screen->depth = 8;
        ASSERT_TRUE(ImgSetScreenColorTable(screen.get()));
        // A ditherer is made for the depth: the one of the deep screen is replaced.
        ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), IMG_DITHER_CLUSTER4));
        ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), mode));
    }
};

TEST_F(ImgDisplayTest, EnlargedImageLandsPixelForPixel)
{
    // 4 x 3 shown at 3:1 into 12 x 9 at (5, 5); image row 2 is the top screen row.
    Canvas canvas(30, 20);
    ImgImagePtr image = coordinateImage(4, 3);
    const RECT rect{5, 5, 16, 13};
    ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &rect, nullptr));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 5 && x <= 16 && y >= 5 && y <= 13;
            const COLORREF expected = inside ? colourAt(image.get(), (x - 5) / 3, 2 - (y - 5) / 3) : kWhite;
            ASSERT_EQ(expected, canvas.pixel(x, y)) << x << "," << y;
        }
}

TEST_F(ImgDisplayTest, PartOfTheImageReducedAndOneToOne)
{
    ImgImagePtr image = coordinateImage(6, 4);
    // Columns 2-5 of rows 1-2 at 1:1, then the whole image halved across.
    Canvas canvas(10, 10);
    const ImgRect part{2, 2, 5, 1};
    const RECT same{0, 0, 3, 1};
    ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &same, &part));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(colourAt(image.get(), 2 + x, 2 - y), canvas.pixel(x, y)) << x << "," << y;
    const RECT half{0, 3, 2, 6};
    ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &half, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(colourAt(image.get(), 2 * x, 3 - y), canvas.pixel(x, 3 + y)) << x << "," << y;
}

TEST_F(ImgDisplayTest, BackgroundAroundTheMappedArea)
{
    // The image's 2 x 2 pixels map to device (10, 10)-(13, 13); a request of (5, 5)-(24, 24)
    // is background on every side, the canvas outside the request untouched.
    Canvas canvas(30, 30);
    ImgImagePtr image = coordinateImage(2, 2);
    ContextPtr context(ImgCreatePaintContext());
    const ImgTileScale scale = displayGeometry({0, 1, 1, 0}, 4, 4, {10, 10}, context.get());
    ASSERT_TRUE(ImgDisplayRect(screen.get(), context.get(), canvas.dc(), 5, 5, 20, 20, image.get(), &scale, nullptr));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            COLORREF expected = kWhite;
            if (x >= 10 && x <= 13 && y >= 10 && y <= 13)
                expected = colourAt(image.get(), (x - 10) / 2, 1 - (y - 10) / 2);
            else if (x >= 5 && x <= 24 && y >= 5 && y <= 24)
                expected = RGB(10, 20, 30);
            ASSERT_EQ(expected, canvas.pixel(x, y)) << x << "," << y;
        }

    // A request beside the image: only background, and success.
    Canvas beside(30, 30);
    ASSERT_TRUE(ImgDisplayRect(screen.get(), context.get(), beside.dc(), 20, 20, 5, 5, image.get(), &scale, nullptr));
    EXPECT_EQ(RGB(10, 20, 30), beside.pixel(22, 22));
    EXPECT_EQ(kWhite, beside.pixel(12, 12));
}

TEST_F(ImgDisplayTest, PaintModeFourInvertsSoTwiceRestores)
{
    Canvas canvas(8, 8);
    canvas.fill(RGB(100, 150, 200));
    ImgImagePtr image = coordinateImage(4, 4);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetPaintMode(context.get(), 4);
    const ImgTileScale scale = displayGeometry({0, 3, 3, 0}, 8, 8, {0, 0}, context.get());
    ASSERT_TRUE(ImgDisplayRect(screen.get(), context.get(), canvas.dc(), 0, 0, 8, 8, image.get(), &scale, nullptr));
    const COLORREF once = canvas.pixel(0, 7);
    EXPECT_EQ(RGB(100 ^ 20, 150 ^ 10, 200 ^ 7), once);
    ASSERT_TRUE(ImgDisplayRect(screen.get(), context.get(), canvas.dc(), 0, 0, 8, 8, image.get(), &scale, nullptr));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(RGB(100, 150, 200), canvas.pixel(x, y)) << x << "," << y;
}

struct FormatCase {
    const char* name;
    ImgImagePtr (*make)();
    COLORREF first;  // pixel (0, 0) of the image, shown at the bottom-left
    COLORREF second; // pixel (1, 0)
};

ImgImagePtr quadPair()
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_QUAD, 2, 1, 0, 0));
    const BYTE pixels[8] = {0, 0, 0, 0, 0, 0, 0, 255};
    std::memcpy(image->pixels, pixels, 8);
    return image;
}

ImgImagePtr bitPair()
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 2, 1, 0, 0));
    image->pixels[0] = 0x80;
    return image;
}

ImgImagePtr nibblePair()
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 3);
    ImgSetColorTableEntry(table, 1, 200, 100, 50);
    ImgSetColorTableEntry(table, 2, 0, 90, 180);
    ImgImagePtr image(ImgCreatePaletted(table, 2, 1, 4, 1, 0, 0));
    image->flags &= ~IMG_FLAG_SHARED_TABLE; // the image keeps the table
    image->pixels[0] = 0x12;
    return image;
}

ImgImagePtr greyPair()
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    image->pixels[0] = 0;
    image->pixels[1] = 255;
    return image;
}

TEST_F(ImgDisplayTest, EachFormatOnADeepScreen)
{
    const FormatCase cases[] = {
        {"four channels through the built-in conversion", quadPair, kWhite, RGB(0, 0, 0)},
        {"1 bit: clear black, set white", bitPair, kWhite, RGB(0, 0, 0)},
        {"4-bit paletted shows its entries", nibblePair, RGB(200, 100, 50), RGB(0, 90, 180)},
        {"grey", greyPair, RGB(0, 0, 0), kWhite},
    };
    for (const FormatCase& c : cases) {
        Canvas canvas(6, 3);
        ImgImagePtr image = c.make();
        ASSERT_TRUE(image) << c.name;
        const RECT rect{0, 0, 5, 2}; // 3:1 across, 3:1 down
        ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &rect, nullptr)) << c.name;
        EXPECT_EQ(c.first, canvas.pixel(1, 1)) << c.name;
        EXPECT_EQ(c.second, canvas.pixel(4, 1)) << c.name;
    }
}

TEST_F(ImgDisplayTest, GreyPreviewChannelShowsOneInk)
{
    // Channel 4: level i is blue 255, green 255, red i; black shows as cyan.
    screen->previewChannel = 4;
    Canvas canvas(2, 1);
    ImgImagePtr image = greyPair();
    const RECT rect{0, 0, 1, 0};
    ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &rect, nullptr));
    EXPECT_EQ(RGB(0, 255, 255), canvas.pixel(0, 0));
    EXPECT_EQ(kWhite, canvas.pixel(1, 0));
}

TEST_F(ImgDisplayTest, EightBitScreenReducesToTheStandardColours)
{
    // A colour of the cube stays exact under nearest colour and ordered dithering; a colour
    // between levels comes out as a cube colour.
    for (LONG mode : {IMG_DITHER_NEAREST, IMG_DITHER_BAYER, IMG_DITHER_DIFFUSION}) {
        useEightBitScreen(mode);
        ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
        const BYTE pixels[6] = {0, 0, 255, 60, 60, 60};
        std::memcpy(image->pixels, pixels, 6);
        Canvas canvas(2, 1);
        const RECT rect{0, 0, 1, 0};
        ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &rect, nullptr)) << mode;
        EXPECT_EQ(RGB(255, 0, 0), canvas.pixel(0, 0)) << mode;
        const COLORREF grey = canvas.pixel(1, 0);
        EXPECT_TRUE(GetRValue(grey) % 51 == 0 || GetRValue(grey) == GetGValue(grey)) << mode;
    }
}

TEST_F(ImgDisplayTest, FourBitScreenNearestOfSixteen)
{
    screen->depth = 4;
    ASSERT_TRUE(ImgSetScreenColorTable(screen.get()));
    ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), IMG_DITHER_CLUSTER4));
    ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), IMG_DITHER_NEAREST));
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 3, 1, 0, 0));
    const BYTE pixels[9] = {0, 0, 250, 100, 100, 100, 255, 255, 255};
    std::memcpy(image->pixels, pixels, 9);
    Canvas canvas(3, 1);
    const RECT rect{0, 0, 2, 0};
    ASSERT_TRUE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), &rect, nullptr));
    EXPECT_EQ(RGB(255, 0, 0), canvas.pixel(0, 0));
    EXPECT_EQ(RGB(128, 128, 128), canvas.pixel(1, 0));
    EXPECT_EQ(kWhite, canvas.pixel(2, 0));
}

TEST_F(ImgDisplayTest, MissingArguments)
{
    Canvas canvas(2, 2);
    ImgImagePtr image = greyPair();
    const RECT rect{0, 0, 1, 1};
    EXPECT_FALSE(ImgDisplayImage(nullptr, canvas.dc(), image.get(), &rect, nullptr));
    EXPECT_FALSE(ImgDisplayImage(screen.get(), canvas.dc(), nullptr, &rect, nullptr));
    EXPECT_FALSE(ImgDisplayImage(screen.get(), canvas.dc(), image.get(), nullptr, nullptr));
}

} // namespace
