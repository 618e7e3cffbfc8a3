// DIB palettes and conversions: palettes from colour tables and from the most frequent colours,
// the fixed fallback palette, bitmaps to DIBs and back, and depth conversions on both roads.
#include "objects/dibpalette.h"

#include "objects/dibrle.h"
#include "platform/system/globalmem.h"
#include "platform/window/window.h"
#include "tests/objects/dibtest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Rgb {
    BYTE r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

std::vector<Rgb> Entries(HPALETTE hPalette)
{
    PALETTEENTRY entries[256];
    UINT n = GetPaletteEntries(hPalette, 0, 256, entries);
    std::vector<Rgb> colours;
    for (UINT i = 0; i < n; ++i)
        colours.push_back(Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue});
    return colours;
}

DibBytes Le16(std::initializer_list<WORD> values)
{
    DibBytes bytes;
    for (WORD v : values) {
        bytes.push_back(static_cast<BYTE>(v));
        bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    return bytes;
}

DibBytes Le32(std::initializer_list<DWORD> values)
{
    DibBytes bytes;
    for (DWORD v : values)
        for (int k = 0; k < 4; ++k)
            bytes.push_back(static_cast<BYTE>(v >> (8 * k)));
    return bytes;
}

// A bit-field DIB: header, the three masks, then the pixels.
HGLOBAL MakeBitFieldDib(LONG nWidth, LONG nHeight, WORD nBitCount, const DWORD (&masks)[3], const DibBytes& pixels)
{
    DibBytes all = Le32({masks[0], masks[1], masks[2]});
    all.insert(all.end(), pixels.begin(), pixels.end());
    HGLOBAL hDib = MakeDib(nWidth, nHeight, nBitCount, BI_BITFIELDS, {}, all);
    static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib))->biSizeImage = static_cast<DWORD>(pixels.size());
    GlobalUnlock(hDib);
    return hDib;
}

TEST(PaletteFromDib, EightBitTableWithColoursUsedZero)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0});
    HGLOBAL hDib = MakeRowsDib(4, 8, table, {{0, 1, 2, 3}});
    HPALETTE hPalette = PaletteFromDibHandle(hDib);
    ASSERT_NE(hPalette, nullptr);
    std::vector<Rgb> colours = Entries(hPalette);
    ASSERT_EQ(colours.size(), 256u);
    // Table entries are blue, green, red.
    EXPECT_EQ(colours[10], (Rgb{5, 245, 10}));
    EXPECT_EQ(DibHeader(hDib).biClrUsed, 256u);
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST(PaletteFromDib, SixteenBitsWithoutMasksCountsFiveFiveFive)
{
    // 4 x 2 pixels: five of a light colour, three of pure blue; 5-bit channels widen to 8 bits
    // with their low three bits clear.
    const WORD light = (30 << 10) | (29 << 5) | 27, blue = 31;
    HGLOBAL hDib = MakeDib(4, 2, 16, BI_RGB, {}, Le16({light, light, blue, light, blue, light, light, blue}));
    HPALETTE hPalette = PaletteFromDibHandle(hDib);
    ASSERT_NE(hPalette, nullptr);
    std::vector<Rgb> colours = Entries(hPalette);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[0], (Rgb{240, 232, 216}));
    EXPECT_EQ(colours[1], (Rgb{0, 0, 248}));
    EXPECT_EQ(DibHeader(hDib).biClrUsed, 0u);
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST(PaletteFromDib, SingleColourComesFirst)
{
    const DibBytes row = {77, 200, 13, 77, 200, 13, 77, 200, 13}; // blue, green, red
    HGLOBAL hDib = MakeRowsDib(3, 24, {}, {row, row});
    HPALETTE hPalette = PaletteFromDibHandle(hDib);
    ASSERT_NE(hPalette, nullptr);
    std::vector<Rgb> colours = Entries(hPalette);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[0], (Rgb{8, 200, 72}));
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST(PaletteFromDib, BrokenMaskGivesTheFixedPalette)
{
    const DWORD masks[3] = {0xFF0000, 0xF0F0, 0xFF};
    HGLOBAL hDib = MakeBitFieldDib(2, 1, 32, masks, Le32({0x123456, 0x123456}));
    HPALETTE hPalette = PaletteFromDibHandle(hDib);
    ASSERT_NE(hPalette, nullptr);
    std::vector<Rgb> colours = Entries(hPalette);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[9], (Rgb{32, 32, 0}));
    EXPECT_EQ(colours[255], (Rgb{224, 224, 192}));
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST(PaletteFromDib, WideMaskIsNarrowedToItsTopEightBits)
{
    // Ten bits of red: 0x3FF00000; red 0x2AB (1010101011b) keeps 10101010b.
    const DWORD masks[3] = {0x3FF00000, 0xFF00, 0xFF};
    HGLOBAL hDib = MakeBitFieldDib(1, 1, 32, masks, Le32({(0x2ABu << 20) | 0x4010}));
    HPALETTE hPalette = PaletteFromDibHandle(hDib);
    ASSERT_NE(hPalette, nullptr);
    EXPECT_EQ(Entries(hPalette)[0], (Rgb{0xA8, 0x40, 0x10}));
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST(PaletteFromDib, RefusesCoreHeadersAndPixelsOutsideTheBlock)
{
    HGLOBAL hDib = MakeRowsDib(4, 8, GreyTable(256), {{0, 1, 2, 3}});
    static_cast<BITMAPINFOHEADER*>(GlobalLock(hDib))->biSize = sizeof(BITMAPCOREHEADER);
    GlobalUnlock(hDib);
    EXPECT_EQ(PaletteFromDibHandle(hDib), nullptr);
    GlobalFree(hDib);
    // Rows promised by the header but missing from the block.
    HGLOBAL hShort = MakeDib(100, 100, 24, BI_RGB, {}, DibBytes(30, 1));
    EXPECT_EQ(PaletteFromDibHandle(hShort), nullptr);
    GlobalFree(hShort);
}

TEST(DefaultPalette332, Entries)
{
    HPALETTE hPalette = DefaultPalette332();
    std::vector<Rgb> colours = Entries(hPalette);
    ASSERT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(colours[75], (Rgb{96, 32, 64}));
    DeleteObject(hPalette);
}

class ScreenBitmap : public ::testing::Test {
protected:
    // A 6 x 3 bitmap of the screen's format: the left half red, the right half (3, 60, 250).
    void SetUp() override
    {
        HDC hScreen = GetDC(nullptr);
        m_hBitmap = CreateCompatibleBitmap(hScreen, 6, 3);
        ReleaseDC(nullptr, hScreen);
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdc, m_hBitmap);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                SetPixel(hdc, x, y, x < 3 ? RGB(255, 0, 0) : RGB(3, 60, 250));
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
    }
    void TearDown() override { DeleteObject(m_hBitmap); }

    HBITMAP m_hBitmap = nullptr;
};

TEST_F(ScreenBitmap, TwentyFourBitDibHoldsThePixels)
{
    HGLOBAL hDib = DibFromBitmap(m_hBitmap, BI_RGB, 24, nullptr);
    ASSERT_NE(hDib, nullptr);
    BITMAPINFOHEADER header = DibHeader(hDib);
    EXPECT_EQ(header.biWidth, 6);
    EXPECT_EQ(header.biHeight, 3);
    EXPECT_EQ(header.biSizeImage, 3u * 20);
    DibBytes pixels = DibPixels(hDib);
    EXPECT_EQ(DibBytes(pixels.begin(), pixels.begin() + 3), (DibBytes{0, 0, 255}));
    EXPECT_EQ(DibBytes(pixels.begin() + 15, pixels.begin() + 18), (DibBytes{250, 60, 3}));
    GlobalFree(hDib);
}

TEST_F(ScreenBitmap, EightBitDibThroughAPaletteAndBack)
{
    const std::vector<RGBQUAD> table = {{0, 0, 255, 0}, {250, 60, 3, 0}};
    HPALETTE hPalette = PaletteFromColorTable(table.data(), 2);
    HGLOBAL hDib = DibFromBitmap(m_hBitmap, BI_RGB, 8, hPalette);
    ASSERT_NE(hDib, nullptr);
    DibBytes pixels = DibPixels(hDib);
    EXPECT_EQ(DibBytes(pixels.begin(), pixels.begin() + 6), (DibBytes{0, 0, 0, 1, 1, 1}));

    HBITMAP hBack = BitmapFromDibWithPalette(hDib, hPalette);
    ASSERT_NE(hBack, nullptr);
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hBack);
    EXPECT_EQ(GetPixel(hdc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 5, 2), RGB(3, 60, 250));
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    DeleteObject(hBack);
    DeleteObject(hPalette);
    GlobalFree(hDib);
}

TEST_F(ScreenBitmap, RunLengthDibIsCompressedAfterFetching)
{
    HGLOBAL hDib = DibFromBitmap(m_hBitmap, BI_RLE8, 8, nullptr);
    // Two runs of three in each row: 3 x (2 + 2 + 2) + 2 bytes against 3 x 8.
    ASSERT_NE(hDib, nullptr);
    EXPECT_EQ(DibHeader(hDib).biCompression, static_cast<DWORD>(BI_RLE8));
    EXPECT_EQ(DibHeader(hDib).biSizeImage, 20u);
    GlobalFree(hDib);
    EXPECT_EQ(DibFromBitmap(m_hBitmap, BI_RLE8, 24, nullptr), nullptr);
}

TEST(ConvertDibDepth, RefusedTargetKeepsTheSource)
{
    HGLOBAL hDib = MakeRowsDib(4, 8, GreyTable(256), {{0, 1, 2, 3}});
    EXPECT_EQ(ConvertDibDepth(hDib, 8, BI_RLE4), nullptr);
    EXPECT_EQ(ConvertDibDepth(hDib, 24, BI_RLE8), nullptr);
    EXPECT_EQ(ConvertDibDepth(hDib, 7, BI_RGB), nullptr);
    EXPECT_EQ(DibGetBitCount(hDib), 8);
    GlobalFree(hDib);
}

TEST(ConvertDibDepth, EightToTwentyFourTakesThePaletteRoad)
{
    const std::vector<RGBQUAD> table = {{10, 20, 30, 0}, {200, 100, 50, 0}};
    // A table of two entries (colours used 2) and one row of pixels.
    HGLOBAL hDib = MakeDib(3, 1, 8, BI_RGB, table, {0, 1, 0, 0}, 2);
    HGLOBAL hOut = ConvertDibDepth(hDib, 24, BI_RGB);
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(GlobalSize(hDib), 0u);  // the source is freed
    EXPECT_EQ(DibPixels(hOut), (DibBytes{10, 20, 30, 200, 100, 50, 10, 20, 30, 0, 0, 0}));
    GlobalFree(hOut);
}

TEST(ConvertDibDepth, TwentyFourToSixteenTakesTheSectionRoad)
{
    // One pixel of pure red, one of (8, 16, 24): 5-5-5 keeps the top five bits.
    HGLOBAL hDib = MakeRowsDib(2, 24, {}, {{0, 0, 255, 24, 16, 8}});
    HGLOBAL hOut = ConvertDibDepth(hDib, 16, BI_RGB);
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(DibHeader(hOut).biBitCount, 16);
    EXPECT_EQ(DibHeader(hOut).biSizeImage, 4u);
    EXPECT_EQ(DibPixels(hOut), Le16({0x7C00, (1 << 10) | (2 << 5) | 3}));
    GlobalFree(hOut);
}

TEST(ConvertDibViaSections, OnlyUncompressedHighColour)
{
    HGLOBAL hEight = MakeRowsDib(4, 8, GreyTable(256), {{0, 1, 2, 3}});
    EXPECT_EQ(ConvertDibViaSections(hEight, BI_RGB, 24), nullptr);
    GlobalFree(hEight);
    HGLOBAL hDib = MakeRowsDib(2, 24, {}, {{0, 0, 255, 24, 16, 8}});
    EXPECT_EQ(ConvertDibViaSections(hDib, BI_BITFIELDS, 16), nullptr);
    EXPECT_EQ(ConvertDibViaSections(hDib, BI_RGB, 8), nullptr);
    HGLOBAL hOut = ConvertDibViaSections(hDib, BI_RGB, 32);
    ASSERT_NE(hOut, nullptr);
    EXPECT_EQ(DibPixels(hOut), Le32({0xFF0000, 0x081018}));
    EXPECT_NE(GlobalSize(hDib), 0u);  // the section road leaves the source to its caller
    GlobalFree(hOut);
    GlobalFree(hDib);
}

} // namespace
