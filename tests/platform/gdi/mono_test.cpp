// Conversions between monochrome and colour in transfers.
#include "tests/support/canvas.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 255, 0);

TEST(MonoToColour, ZeroBitsTakeTheTextColourAndOneBitsTheBackground)
{
    Canvas mono(8, 1, 1);
    uint8_t bits[2] = {0xA0, 0}; // pixels 0 and 2 set
    SetBitmapBits(mono.bitmap(), 2, bits);
    Canvas colour(8, 1);
    SetTextColor(colour.dc(), kRed);
    SetBkColor(colour.dc(), kBlue);
    // The source DC's colours play no part.
    SetTextColor(mono.dc(), kGreen);
    SetBkColor(mono.dc(), kGreen);
    BitBlt(colour.dc(), 0, 0, 8, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour.pixel(0, 0), kBlue);
    EXPECT_EQ(colour.pixel(1, 0), kRed);
    EXPECT_EQ(colour.pixel(2, 0), kBlue);
    EXPECT_EQ(colour.pixel(3, 0), kRed);
}

TEST(MonoToColour, DefaultColoursKeepBlackAndWhite)
{
    Canvas mono(2, 1, 1);
    uint8_t bits[2] = {0x40, 0};
    SetBitmapBits(mono.bitmap(), 2, bits);
    Canvas colour(2, 1);
    BitBlt(colour.dc(), 0, 0, 2, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(colour.pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(colour.pixel(1, 0), RGB(255, 255, 255));
}

TEST(ColourToMono, TheSourceBackgroundColourBecomesOne)
{
    Canvas colour(4, 1);
    SetPixel(colour.dc(), 0, 0, kRed);
    SetPixel(colour.dc(), 1, 0, kBlue);
    SetPixel(colour.dc(), 2, 0, RGB(255, 255, 255));
    SetPixel(colour.dc(), 3, 0, RGB(0, 0, 0));
    SetBkColor(colour.dc(), kBlue);
    Canvas mono(4, 1, 1);
    BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
    // Only blue (the background colour) is white; even white becomes black.
    EXPECT_EQ(mono.bits()[0] & 0xF0, 0x40);
}

// A mask made by blitting colour onto monochrome, then used to cut a shape out of a colour
// image with SRCAND and fill it with SRCPAINT, the way the program composes images.
TEST(ColourToMono, MaskCompositionKeepsTheBackgroundOutsideTheShape)
{
    Canvas image(6, 1);
    RECT all{0, 0, 6, 1};
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(image.dc(), &all, magenta);
    DeleteObject(magenta);
    SetPixel(image.dc(), 2, 0, kRed);
    SetPixel(image.dc(), 3, 0, kGreen);
    SetBkColor(image.dc(), RGB(255, 0, 255)); // the transparent colour
    Canvas mask(6, 1, 1);
    BitBlt(mask.dc(), 0, 0, 6, 1, image.dc(), 0, 0, SRCCOPY);
    // Image: transparent pixels to black.
    SetBkColor(image.dc(), RGB(0, 0, 0));
    SetTextColor(image.dc(), RGB(255, 255, 255));
    BitBlt(image.dc(), 0, 0, 6, 1, mask.dc(), 0, 0, SRCAND);

    Canvas screen(6, 1);
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(screen.dc(), &all, grey);
    DeleteObject(grey);
    BitBlt(screen.dc(), 0, 0, 6, 1, mask.dc(), 0, 0, SRCAND); // default colours: 1 = white keeps
    BitBlt(screen.dc(), 0, 0, 6, 1, image.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(screen.pixel(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(screen.pixel(2, 0), kRed);
    EXPECT_EQ(screen.pixel(3, 0), kGreen);
    EXPECT_EQ(screen.pixel(5, 0), RGB(128, 128, 128));
}

TEST(ColourToMono, DrawingOnMonochromePicksTheNearerOfBlackAndWhite)
{
    Canvas mono(3, 1, 1);
    SetPixel(mono.dc(), 0, 0, RGB(200, 200, 200));
    SetPixel(mono.dc(), 1, 0, RGB(40, 40, 40));
    EXPECT_EQ(mono.pixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.pixel(1, 0), RGB(0, 0, 0));
}

TEST(ColourToMono, CompatibleBitmapOfAFreshMemoryDcIsMonochrome)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 2);
    DeleteObject(bitmap);
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    bitmap = CreateCompatibleBitmap(screen, 4, 4);
    GetObject(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(bitmap);
    DeleteDC(screen);
    DeleteDC(memory);
}

TEST(StretchModes, ShrinkingMonochromeKeepsBlackOrWhiteOrDropsRows)
{
    struct Case {
        int mode;
        COLORREF expected;
    };
    const Case cases[] = {{BLACKONWHITE, RGB(0, 0, 0)}, {WHITEONBLACK, RGB(255, 255, 255)},
                          {COLORONCOLOR, RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        Canvas mono(2, 1, 1);
        uint8_t bits[2] = {0x80, 0}; // white, black
        SetBitmapBits(mono.bitmap(), 2, bits);
        Canvas colour(1, 1);
        SetStretchBltMode(colour.dc(), c.mode);
        StretchBlt(colour.dc(), 0, 0, 1, 1, mono.dc(), 0, 0, 2, 1, SRCCOPY);
        EXPECT_EQ(colour.pixel(0, 0), c.expected) << c.mode;
    }
}

TEST(StretchModes, NegativeExtentsMirror)
{
    Canvas source(4, 1);
    for (int x = 0; x < 4; ++x)
        SetPixel(source.dc(), x, 0, RGB(x * 50, 0, 0));
    Canvas target(4, 1);
    StretchBlt(target.dc(), 3, 0, -4, 1, source.dc(), 0, 0, 4, 1, SRCCOPY);
    Canvas twice(4, 1);
    StretchBlt(twice.dc(), 0, 0, 4, 1, source.dc(), 3, 0, -4, 1, SRCCOPY);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(target.pixel(x, 0), RGB((3 - x) * 50, 0, 0)) << x;
        EXPECT_EQ(twice.pixel(x, 0), RGB((3 - x) * 50, 0, 0)) << x;
    }
}

// With COLORONCOLOR each destination pixel j of an extent (counted from its far end when
// mirrored) takes source pixel start + floor(j * source length / destination length), whether
// the whole extent is drawn or a clip lets only its middle through.
TEST(StretchModes, ColourOnColourTakesTheFirstSourcePixelOfEachBlock)
{
    struct Case {
        const char* name;
        int sx, sw, dw;    // source start and length, destination length (negative mirrors)
        int clipX, clipW;  // the columns of the destination the clip lets through
    };
    const Case cases[] = {
        {"shrunk", 2, 29, 17, 0, 40},
        {"enlarged", 1, 7, 31, 0, 40},
        {"shrunk, clipped to its middle", 0, 37, 23, 5, 11},
        {"enlarged, clipped to its middle", 3, 9, 38, 13, 17},
        {"shrunk and mirrored, clipped", 1, 33, -26, 4, 15},
        {"enlarged and mirrored", 0, 11, -37, 0, 40},
        {"shrunk by a ratio of whole numbers", 1, 36, 24, 0, 40},
        {"enlarged by a ratio of whole numbers", 2, 8, 32, 3, 30},
    };
    constexpr int kWidth = 40;
    Canvas source(kWidth, 1);
    for (int x = 0; x < kWidth; ++x)
        SetPixel(source.dc(), x, 0, RGB(x * 6, 255 - x * 6, x));
    for (const Case& c : cases) {
        Canvas target(kWidth, 1);
        PatBlt(target.dc(), 0, 0, kWidth, 1, BLACKNESS);
        SetStretchBltMode(target.dc(), COLORONCOLOR);
        IntersectClipRect(target.dc(), c.clipX, 0, c.clipX + c.clipW, 1);
        const int width = c.dw < 0 ? -c.dw : c.dw;
        const int left = c.dw < 0 ? width - 1 : 0;
        StretchBlt(target.dc(), left, 0, c.dw, 1, source.dc(), c.sx, 0, c.sw, 1, SRCCOPY);
        for (int x = 0; x < kWidth; ++x) {
            COLORREF expected = RGB(0, 0, 0);
            if (x < width && x >= c.clipX && x < c.clipX + c.clipW) {
                const int j = c.dw < 0 ? width - 1 - x : x;
                const int from = c.sx + j * c.sw / width;
                expected = RGB(from * 6, 255 - from * 6, from);
            }
            EXPECT_EQ(target.pixel(x, 0), expected) << c.name << ", pixel " << x;
        }
    }
}

} // namespace

namespace {

TEST(StretchModes, HalftoneAveragesTheColoursItShrinks)
{
    Canvas source(2, 2);
    SetPixel(source.dc(), 0, 0, RGB(200, 0, 0));
    SetPixel(source.dc(), 1, 0, RGB(0, 200, 0));
    SetPixel(source.dc(), 0, 1, RGB(0, 0, 200));
    SetPixel(source.dc(), 1, 1, RGB(0, 0, 0));
    Canvas target(1, 1);
    SetStretchBltMode(target.dc(), HALFTONE);
    StretchBlt(target.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(target.pixel(0, 0), RGB(50, 50, 50));
}

TEST(Patterns, ColourPatternBrushesKeepTheirColours)
{
    Canvas tile(2, 1);
    SetPixel(tile.dc(), 0, 0, kRed);
    SetPixel(tile.dc(), 1, 0, kBlue);
    SelectObject(tile.dc(), GetStockObject(WHITE_BRUSH));
    HBRUSH brush = CreatePatternBrush(tile.bitmap());
    Canvas canvas(4, 1);
    SetTextColor(canvas.dc(), kGreen); // only monochrome patterns use these
    SelectObject(canvas.dc(), brush);
    PatBlt(canvas.dc(), 0, 0, 4, 1, PATCOPY);
    EXPECT_EQ(canvas.pixel(2, 0), kRed);
    EXPECT_EQ(canvas.pixel(3, 0), kBlue);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

} // namespace

namespace {

// Scrolling within one surface: overlapping source and destination read the old pixels.
TEST(Blits, OverlappingCopiesWithinOneSurfaceReadTheOriginal)
{
    for (int bitCount : {1, 32}) {
        Canvas canvas(10, 10, bitCount);
        for (int x = 0; x < 10; ++x)
            SetPixel(canvas.dc(), x, 0, x % 3 ? RGB(0, 0, 0) : RGB(255, 255, 255));
        BitBlt(canvas.dc(), 0, 1, 10, 9, canvas.dc(), 0, 0, SRCCOPY); // down by one row
        BitBlt(canvas.dc(), 2, 0, 8, 10, canvas.dc(), 0, 0, SRCCOPY); // right by two columns
        // Rows 0 and 1 hold the pattern moved right; the rows below stay white.
        for (int y = 0; y < 10; ++y)
            for (int x = 2; x < 10; ++x)
                ASSERT_EQ(canvas.pixel(x, y), y < 2 && (x - 2) % 3 ? RGB(0, 0, 0) : RGB(255, 255, 255))
                    << bitCount << " bpp at " << x << "," << y;
    }
}

} // namespace
