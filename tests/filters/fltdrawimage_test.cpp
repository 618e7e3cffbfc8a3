#include "filters/fltdrawimage.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgdither.h"
#include "imaging/imgimage.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct ScreenRelease {
    void operator()(ImgScreenContext* screen) const { ImgDestroyScreenContext(screen); }
};
struct ImageRelease {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
struct PaintRelease {
    void operator()(ImgPaintContext* paint) const { ImgDestroyPaintContext(paint); }
};
using ScreenPtr = std::unique_ptr<ImgScreenContext, ScreenRelease>;
using ImagePtr = std::unique_ptr<ImgImage, ImageRelease>;
using PaintPtr = std::unique_ptr<ImgPaintContext, PaintRelease>;

constexpr COLORREF kBackground = RGB(10, 20, 30);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// An RGB image whose pixel (x, y) (row 0 at the bottom) is red 40 x + 20, green 60 y + 10,
// blue 7.
ImagePtr coordinateImage(LONG width, LONG height)
{
    ImagePtr image(ImgCreate(IMG_TYPE_RGB, width, height, 0, 0));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, y);
            p[0] = 7;
            p[1] = BYTE(60 * y + 10);
            p[2] = BYTE(40 * x + 20);
        }
    return image;
}

ImagePtr flatImage(DWORD type, LONG width, LONG height, BYTE value)
{
    ImagePtr image(ImgCreate(type, width, height, 0, 0));
    ImgFill(image.get(), value);
    return image;
}

COLORREF imageColour(const ImgImage* image, LONG x, LONG y)
{
    const BYTE* p = ImgPixelAddress(image, x, y);
    return RGB(p[2], p[1], p[0]);
}

// Places the image's top-left pixel at device (x, y), each image pixel covering scale x scale
// device pixels, image rows upward and device rows downward.
PaintPtr placement(const ImgImage* image, LONG x, LONG y, LONG scale)
{
    PaintPtr paint(ImgCreatePaintContext());
    ImgSetScale(paint.get(), scale * image->width, scale * image->height, image->width, -image->height);
    const ImgPoint origin{x, y}, offset{0, image->height - 1};
    ImgExchangeOrigin(nullptr, paint.get(), &origin);
    ImgExchangeOffset(nullptr, paint.get(), &offset);
    return paint;
}

std::string rows(const Canvas& canvas, const std::vector<std::pair<COLORREF, char>>& legend)
{
    std::string out;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const COLORREF c = canvas.pixel(x, y);
            char ch = '?';
            for (const auto& entry : legend)
                if (entry.first == c)
                    ch = entry.second;
            out += ch;
        }
        out += '\n';
    }
    return out;
}

class FltDrawImageTest : public ::testing::Test {
protected:
    ScreenPtr screen{ImgCreateScreenContext()};
    HPALETTE palette = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(screen);
        screen->background[0] = 30, screen->background[1] = 20, screen->background[2] = 10;
    }
    void TearDown() override
    {
        if (palette != nullptr)
            DeleteObject(palette);
    }
    // A device of the depth with the dither mode; 8-bit devices get the 236-colour palette.
    void useDevice(LONG depth, LONG mode)
    {
        screen->depth = depth;
        ASSERT_TRUE(ImgSetScreenColorTable(screen.get()));
        ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), mode == IMG_DITHER_CLUSTER4 ? IMG_DITHER_CLUSTER8
                                                                                    : IMG_DITHER_CLUSTER4));
        ASSERT_TRUE(ImgSetScreenDitherMode(screen.get(), mode));
        if (depth == 8) {
            std::vector<BYTE> block(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
            auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
            log->palVersion = 0x300;
            log->palNumEntries = 236;
            RGBQUAD colours[236];
            FltFillCubeColors(colours);
            for (int i = 0; i < 236; ++i)
                log->palPalEntry[i] = PALETTEENTRY{colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue, 0};
            palette = CreatePalette(log);
            screen->palette = palette;
        }
    }
};

TEST_F(FltDrawImageTest, ImageNarrowerThanTheRectangleGetsBackgroundStripsAround)
{
    // A 3 x 2 image at (2, 1) doubled, drawn into the whole 10 x 6 canvas.
    Canvas canvas(10, 6);
    ImagePtr image = coordinateImage(3, 2);
    PaintPtr paint = placement(image.get(), 2, 1, 2);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 10, 6, image.get()));
    const COLORREF a = imageColour(image.get(), 0, 1), b = imageColour(image.get(), 1, 1),
                   c = imageColour(image.get(), 2, 1), d = imageColour(image.get(), 0, 0),
                   e = imageColour(image.get(), 1, 0), f = imageColour(image.get(), 2, 0);
    EXPECT_EQ(rows(canvas, {{kBackground, '.'}, {a, 'a'}, {b, 'b'}, {c, 'c'}, {d, 'd'}, {e, 'e'}, {f, 'f'}}),
              "..........\n"
              "..aabbcc..\n"
              "..aabbcc..\n"
              "..ddeeff..\n"
              "..ddeeff..\n"
              "..........\n");
}

TEST_F(FltDrawImageTest, RectangleOutsideTheImageIsAllBackground)
{
    Canvas canvas(8, 4);
    ImagePtr image = coordinateImage(2, 2);
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 4, 0, 4, 4, image.get()));
    EXPECT_EQ(rows(canvas, {{kBackground, '.'}, {kWhite, 'w'}}),
              "wwww....\n"
              "wwww....\n"
              "wwww....\n"
              "wwww....\n");
}

TEST_F(FltDrawImageTest, PalettedImageShowsItsOwnColours)
{
    // The general renderer hands the image's own table to the device: an index means the
    // colour of the image's entry, not of the standard table's.
    Canvas canvas(2, 1);
    ImgColorTable* table = ImgCreateColorTable(4, 2);
    ImgSetColorTableEntry(table, 0, 200, 30, 40);
    ImgSetColorTableEntry(table, 1, 5, 250, 60);
    ImagePtr image(ImgCreatePaletted(table, 2, 1, 8, 1, 0, 0));
    ImgPixelAddress(image.get(), 0, 0)[0] = 0;
    ImgPixelAddress(image.get(), 1, 0)[0] = 1;
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 2, 1, image.get()));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(200, 30, 40));
    EXPECT_EQ(canvas.pixel(1, 0), RGB(5, 250, 60));
    image.reset();
    ImgDestroyColorTable(table);
}

TEST_F(FltDrawImageTest, PaintModesMeetTheDeviceWithTheirOperation)
{
    struct Case {
        const char* name;
        DWORD mode;
        COLORREF expected; // image (0x30, 0x0F, 0xF0) over the canvas (0x50, 0xF0, 0x0F)
    };
    const Case cases[] = {
        {"copy", 1, RGB(0x30, 0x0F, 0xF0)},
        {"and", 2, RGB(0x10, 0x00, 0x00)},
        {"or", 3, RGB(0x70, 0xFF, 0xFF)},
        {"xor", 4, RGB(0x60, 0xFF, 0xFF)},
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 2);
        canvas.fill(RGB(0x50, 0xF0, 0x0F));
        ImagePtr image(ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0));
        for (LONG y = 0; y < 2; ++y)
            for (LONG x = 0; x < 2; ++x) {
                BYTE* p = ImgPixelAddress(image.get(), x, y);
                p[0] = 0xF0, p[1] = 0x0F, p[2] = 0x30;
            }
        PaintPtr paint = placement(image.get(), 0, 0, 1);
        ImgSetPaintMode(paint.get(), c.mode);
        ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 2, 2, image.get())) << c.name;
        EXPECT_EQ(canvas.pixel(1, 1), c.expected) << c.name;
    }
}

TEST_F(FltDrawImageTest, ReducedDevicesShowTheirOwnColours)
{
    // Flat images whose colour the device holds exactly come out unchanged whatever renderer
    // and reduction the device, dither mode and image type choose.
    struct Case {
        const char* name;
        LONG depth, mode;
        DWORD type;
        BYTE value; // every pixel byte
        COLORREF expected;
    };
    const Case cases[] = {
        {"light grey diffused onto 16 colours", 4, IMG_DITHER_DIFFUSION, IMG_TYPE_RGB, 192, RGB(192, 192, 192)},
        {"white ordered onto 16 colours", 4, IMG_DITHER_BAYER, IMG_TYPE_GREY, 255, kWhite},
        {"no ink onto 16 colours", 4, IMG_DITHER_BAYER, IMG_TYPE_QUAD, 0, kWhite},
        {"cube colour diffused onto 236 colours", 8, IMG_DITHER_DIFFUSION, IMG_TYPE_RGB, 153, RGB(153, 153, 153)},
        {"grey 13 ordered onto the greys of 236 colours", 8, IMG_DITHER_BAYER, IMG_TYPE_RGB, 13, RGB(13, 13, 13)},
        {"grey nearest on 236 colours", 8, IMG_DITHER_CLUSTER4, IMG_TYPE_GREY, 255, kWhite},
        {"full ink onto 236 colours", 8, IMG_DITHER_BAYER, IMG_TYPE_QUAD, 255, kBlack},
        {"white diffused onto one bit", 1, IMG_DITHER_DIFFUSION, IMG_TYPE_RGB, 255, kWhite},
        {"black ordered onto one bit", 1, IMG_DITHER_BAYER, IMG_TYPE_GREY, 0, kBlack},
        {"black one-bit image on 236 colours", 8, IMG_DITHER_BAYER, IMG_TYPE_BIT, 0, kBlack},
    };
    for (const Case& c : cases) {
        useDevice(c.depth, c.mode);
        Canvas canvas(9, 5);
        ImagePtr image = flatImage(c.type, 3, 2, c.value);
        PaintPtr paint = placement(image.get(), 1, 1, 2);
        ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 9, 5, image.get())) << c.name;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) {
                const bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 4;
                EXPECT_EQ(canvas.pixel(x, y), inside ? c.expected : kBackground) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST_F(FltDrawImageTest, CubeColourOrderedOntoTheDeviceTableStaysExact)
{
    useDevice(8, IMG_DITHER_BAYER);
    Canvas canvas(4, 2);
    ImagePtr image(ImgCreate(IMG_TYPE_RGB, 4, 2, 0, 0));
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 4; ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, y);
            p[0] = 255, p[1] = 153, p[2] = 51;
        }
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 4, 2, image.get()));
    EXPECT_EQ(rows(canvas, {{RGB(51, 153, 255), 'c'}}), "cccc\ncccc\n");
}

TEST_F(FltDrawImageTest, NearestColourOnEightBitsHandsTheColoursToTheDevice)
{
    // Dither mode 1 leaves the colour matching to the device: a colour off the 236 table stays.
    useDevice(8, IMG_DITHER_NEAREST);
    Canvas canvas(2, 2);
    ImagePtr image = coordinateImage(2, 2);
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 2, 2, image.get()));
    EXPECT_EQ(canvas.pixel(1, 0), imageColour(image.get(), 1, 1));
    EXPECT_EQ(canvas.pixel(0, 1), imageColour(image.get(), 0, 0));
}

TEST_F(FltDrawImageTest, OneBitDeviceDrawsTheImageUpright)
{
    // A grey image black in its top row and white below, on a 1-bit device.
    useDevice(1, IMG_DITHER_BAYER);
    Canvas canvas(4, 3);
    ImagePtr image = flatImage(IMG_TYPE_GREY, 4, 3, 255);
    std::memset(ImgPixelAddress(image.get(), 0, 2), 0, 4);
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 4, 3, image.get()));
    EXPECT_EQ(rows(canvas, {{kBlack, 'X'}, {kWhite, '.'}}),
              "XXXX\n"
              "....\n"
              "....\n");
}

TEST_F(FltDrawImageTest, PalettedImageOfOtherDepthOnFewColoursDrawsOnlyTheBackground)
{
    useDevice(4, IMG_DITHER_BAYER);
    Canvas canvas(4, 2);
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16);
    ImagePtr image(ImgCreatePaletted(table, 2, 2, 4, 1, 0, 0));
    ImgFill(image.get(), 0);
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    ASSERT_TRUE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 4, 2, image.get()));
    EXPECT_EQ(rows(canvas, {{kBackground, '.'}, {kWhite, 'w'}}),
              "ww..\n"
              "ww..\n");
    image.reset();
    ImgDestroyColorTable(table);
}

TEST_F(FltDrawImageTest, MissingArgumentsFail)
{
    Canvas canvas(2, 2);
    ImagePtr image = coordinateImage(2, 2);
    PaintPtr paint = placement(image.get(), 0, 0, 1);
    EXPECT_FALSE(FltDrawImageOnDevice(nullptr, paint.get(), canvas.dc(), 0, 0, 2, 2, image.get()));
    EXPECT_FALSE(FltDrawImageOnDevice(screen.get(), nullptr, canvas.dc(), 0, 0, 2, 2, image.get()));
    EXPECT_FALSE(FltDrawImageOnDevice(screen.get(), paint.get(), canvas.dc(), 0, 0, 2, 2, nullptr));
}

TEST(FltAlignSourceRectTest, AlignsToBytesAndScaleFactors)
{
    struct Case {
        const char* name;
        DWORD type;
        LONG deviceX, deviceY, sourceX, sourceY; // scale terms
        FltSourceRect in;
        LONG x, y, width, height;
    };
    const Case cases[] = {
        {"one bit to whole bytes", IMG_TYPE_BIT, 1, 1, 1, 1, {3, 0, 5, 4}, 0, 0, 16, 4},
        {"one bit already whole grows a byte", IMG_TYPE_BIT, 1, 1, 1, 1, {8, 0, 8, 4}, 8, 0, 16, 4},
        {"shrunk by three", IMG_TYPE_RGB, 1, 1, 3, 3, {4, 7, 4, 2}, 3, 6, 6, 3},
        {"enlarged rows take one more", IMG_TYPE_GREY, 1, 2, 1, 1, {2, 5, 3, 3}, 2, 3, 3, 5},
        {"cut to the image", IMG_TYPE_RGB, 1, 1, 1, 1, {30, 10, 9, 9}, 30, 10, 2, 6},
    };
    for (const Case& c : cases) {
        ImagePtr image(ImgCreate(c.type, 32, 16, 0, 0));
        PaintPtr paint(ImgCreatePaintContext());
        ImgSetScale(paint.get(), c.deviceX, c.deviceY, c.sourceX, c.sourceY);
        FltSourceRect r = c.in;
        FltAlignSourceRect(&r, paint.get(), image.get());
        EXPECT_EQ(r.x, c.x) << c.name;
        EXPECT_EQ(r.y, c.y) << c.name;
        EXPECT_EQ(r.width, c.width) << c.name;
        EXPECT_EQ(r.height, c.height) << c.name;
    }
}

} // namespace
