// Printing helpers for packed DIBs: device bitmaps and stretched drawing.
#include "foundation/dibdraw.h"

#include "foundation/dib.h"
#include "platform/system/globalmem.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A packed DIB in global memory, freed with the guard.
class DibBlock {
public:
    DibBlock(LONG width, LONG height, WORD bits) : m_block(DibCreate(width, height, bits)) {}
    ~DibBlock() { DibFreeGlobal(&m_block); }
    HGLOBAL get() const { return m_block; }
    BITMAPINFOHEADER* lock() { return static_cast<BITMAPINFOHEADER*>(GlobalLock(m_block)); }
    void unlock() { GlobalUnlock(m_block); }

private:
    HGLOBAL m_block;
};

TEST(DibDraw, TwoColourDibsBecomeTopDownMonochromeBitmaps)
{
    // 10 wide: DIB rows take 4 bytes, device bitmap rows 2.
    DibBlock dib(10, 2, 1);
    BITMAPINFOHEADER* header = dib.lock();
    ASSERT_NE(header, nullptr);
    RGBQUAD* table = DibGetColorTable(header, nullptr, nullptr);
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{255, 255, 255, 0};
    BYTE* bits = DibGetBits(header);
    std::memset(bits, 0, header->biSizeImage);
    bits[0] = 0x80;     // bottom row: pixel 0 set
    bits[4 + 1] = 0x40; // top row: pixel 9 set
    dib.unlock();
    Canvas canvas(10, 2);
    HBITMAP bitmap = DibToBitmap(canvas.dc(), dib.get());
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    GetObject(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 8, 0), RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(DibDraw, ColourDibsAreMadeAndDrawn)
{
    DibBlock dib(2, 2, 24);
    BITMAPINFOHEADER* header = dib.lock();
    BYTE* bits = DibGetBits(header);
    std::memset(bits, 0, header->biSizeImage);
    bits[0] = 255; // bottom-left blue
    bits[8 + 5] = 255; // top-right red (row 1, pixel 1, byte 2)
    dib.unlock();
    Canvas canvas(8, 8);
    HBITMAP bitmap = DibToBitmap(canvas.dc(), dib.get());
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(canvas.dc());
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);

    EXPECT_EQ(DibStretchDraw(canvas.dc(), 0, 0, 8, 8, 0, 0, 2, 2, dib.get(), SRCCOPY), 1);
    EXPECT_EQ(canvas.pixel(0, 7), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(7, 0), RGB(255, 0, 0));
    EXPECT_EQ(DibStretchDraw(canvas.dc(), 0, 0, 8, 8, 0, 0, 2, 2, nullptr, SRCCOPY), 0);
    EXPECT_EQ(DibToBitmap(canvas.dc(), nullptr), nullptr);
}

} // namespace
