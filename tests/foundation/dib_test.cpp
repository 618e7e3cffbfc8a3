// Packed DIBs in global memory and their palettes.
#include "foundation/dib.h"

#include "foundation/ui.h"
#include "platform/gdi/dc.h"
#include "platform/system/globalmem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

TEST(Dib, HeaderSizesFollowTheRowRule)
{
    struct Case {
        LONG width, height;
        WORD bits;
        DWORD image, colours;
    };
    const Case cases[] = {
        {10, 3, 1, 12, 2}, {10, 3, 24, 96, 0}, {10, 3, 4, 24, 16}, {10, 3, 8, 36, 256}, {1, 1, 32, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        BITMAPINFOHEADER header;
        DibInitHeader(&header, c.width, c.height, c.bits);
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biSizeImage, c.image);
        EXPECT_EQ(DibColorCount(&header), c.colours);
        EXPECT_EQ(DibColorTableSize(&header), c.colours * 4);
        EXPECT_EQ(DibTotalSize(&header), 40 + c.colours * 4 + c.image);
        BYTE* base = reinterpret_cast<BYTE*>(&header);
        EXPECT_EQ(DibGetBits(&header), base + 40 + c.colours * 4);
        DWORD count = 99;
        RGBQUAD* table = DibGetColorTable(&header, &count, nullptr);
        EXPECT_EQ(count, c.colours);
        EXPECT_EQ(table, c.colours ? reinterpret_cast<RGBQUAD*>(base + 40) : nullptr);
    }
    BITMAPINFOHEADER used;
    DibInitHeader(&used, 4, 4, 8);
    used.biClrUsed = 5;
    EXPECT_EQ(DibColorCount(&used), 5u);
    EXPECT_EQ(DibTotalSize(nullptr), 0u);
}

TEST(Dib, BlocksAreCreatedCheckedAndFreed)
{
    HGLOBAL block = DibCreate(10, 3, 4);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 40u + 64 + 24);
    EXPECT_TRUE(GlobalFlags(block) & GMEM_DDESHARE);
    EXPECT_TRUE(DibIsValid(block));
    BITMAPINFOHEADER header;
    ASSERT_TRUE(DibCopyHeader(block, &header));
    EXPECT_EQ(header.biWidth, 10);
    EXPECT_EQ(header.biBitCount, 4);
    DibFreeGlobal(&block);
    EXPECT_EQ(block, nullptr);
    DibFreeGlobal(&block);
    EXPECT_FALSE(DibIsValid(nullptr));
    EXPECT_FALSE(DibCopyHeader(nullptr, &header));
}

TEST(Dib, PalettesFromTheColourTableOrTheFixedOne)
{
    HGLOBAL block = DibCreate(2, 2, 1);
    ASSERT_NE(block, nullptr);
    {
        BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
        RGBQUAD* table = DibGetColorTable(header, nullptr, nullptr);
        table[0] = {10, 20, 30, 0};
        table[1] = {200, 150, 100, 0};
        GlobalUnlock(block);
    }
    HPALETTE palette = DibPaletteFromBlock(block);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[2];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[0].peRed, 30);
    EXPECT_EQ(entries[0].peGreen, 20);
    EXPECT_EQ(entries[0].peBlue, 10);
    EXPECT_EQ(entries[1].peRed, 100);
    DeleteObject(palette);
    GlobalFree(block);

    BITMAPINFOHEADER trueColour;
    DibInitHeader(&trueColour, 2, 2, 24);
    palette = DibCreatePalette(&trueColour, nullptr);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY fixed[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, fixed), 256u);
    EXPECT_EQ(fixed[0].peRed, 0);
    EXPECT_EQ(fixed[7].peRed, 224);
    EXPECT_EQ(fixed[8].peGreen, 32);
    EXPECT_EQ(fixed[255].peBlue, 192);
    EXPECT_EQ(fixed[255].peGreen, 224);
    DeleteObject(palette);
    trueColour.biSize = 12;
    EXPECT_EQ(DibCreatePalette(&trueColour, nullptr), nullptr);

    HGLOBAL noTable = DibCreate(2, 2, 24);
    EXPECT_EQ(DibPaletteFromBlock(noTable), nullptr);
    GlobalFree(noTable);
}

// Blocks may come from outside: the helpers read no header or colour table beyond the block.
TEST(Dib, HelpersRefuseBlocksTooShortForWhatTheHeaderSays)
{
    BITMAPINFOHEADER header;
    DibInitHeader(&header, 2, 2, 8);
    const struct {
        const char* name;
        DWORD nColours; // colours used in the header
        size_t nBytes;  // of the block
        bool bValid;    // DibIsValid
    } cases[] = {
        {"a byte", 0, 1, false},
        {"header cut short", 0, sizeof header - 1, false},
        {"table cut short", 0, sizeof header + 255 * 4, true},
        {"colours used beyond the block", 0xFAFAFAFA, sizeof header + 64, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        header.biClrUsed = c.nColours;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, c.nBytes);
        ASSERT_NE(block, nullptr);
        std::memcpy(GlobalLock(block), &header, std::min(c.nBytes, sizeof header));
        GlobalUnlock(block);
        EXPECT_EQ(DibIsValid(block), c.bValid);
        BITMAPINFOHEADER copy;
        EXPECT_EQ(DibCopyHeader(block, &copy), c.nBytes >= sizeof header);
        EXPECT_EQ(DibPaletteFromBlock(block), nullptr);
        GlobalFree(block);
    }
}

TEST(Dib, FromBitmapCopiesThePixels)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, RGB(255, 0, 0));
    SetPixel(memory, 2, 1, RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);

    HGLOBAL block = DibFromBitmap(bitmap, false, 24, nullptr);
    ASSERT_NE(block, nullptr);
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(block));
    EXPECT_EQ(header->biWidth, 3);
    EXPECT_EQ(header->biHeight, 2);
    EXPECT_EQ(header->biBitCount, 24);
    EXPECT_EQ(GlobalSize(block), DibTotalSize(header));
    const BYTE* bits = DibGetBits(header);
    // Bottom row first: (2, 1) is the last pixel of the first row, (0, 0) the first of the second.
    EXPECT_EQ(bits[6], 255); // blue of (2, 1)
    EXPECT_EQ(bits[12 + 2], 255); // red of (0, 0)
    GlobalUnlock(block);
    GlobalFree(block);
    DeleteObject(bitmap);
}

TEST(Dib, ExplicitPaletteOnlyOnAPaletteScreen)
{
    EXPECT_EQ(UiCreateExplicitPalette(), nullptr);
    EXPECT_EQ(UiGetDisplayColorCount(), 16777216);
    platform::GdiScreen().paletteDevice = true;
    EXPECT_EQ(UiGetDisplayColorCount(), 256);
    HPALETTE palette = UiCreateExplicitPalette();
    platform::GdiScreen().paletteDevice = false;
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    EXPECT_EQ(entries[200].peRed, 200);
    EXPECT_EQ(entries[200].peFlags, PC_EXPLICIT);
    DeleteObject(palette);
}

} // namespace
