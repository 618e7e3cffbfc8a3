// Raster operations: the ternary codes the program uses on monochrome and colour surfaces, and
// all sixteen binary modes on pixels, lines and fills.
#include "tests/support/canvas.h"

#include <functional>

namespace {

using Rop3 = std::function<uint32_t(uint32_t p, uint32_t s, uint32_t d)>;

struct Rop3Case {
    DWORD code;
    const char* name;
    Rop3 expected;
};

// What each code means, written from its description rather than from its bits.
const std::vector<Rop3Case>& rop3Cases()
{
    static const std::vector<Rop3Case> cases = {
        {SRCCOPY, "SRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {NOTSRCCOPY, "NOTSRCCOPY", [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {SRCINVERT, "SRCINVERT", [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {SRCAND, "SRCAND", [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {SRCPAINT, "SRCPAINT", [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        // Source 1 keeps the destination, source 0 paints the pattern.
        {0xB8074A, "PSDPxax", [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (~s & p); }},
        // Source 1 keeps the destination, source 0 paints the inverted pattern.
        {0x8B0666, "0x8B0666", [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (~s & ~p); }},
        // Source 1 keeps the destination, source 0 gives pattern XOR destination.
        {0x9A0709, "0x9A0709", [](uint32_t p, uint32_t s, uint32_t d) { return (s & d) | (~s & (p ^ d)); }},
        // Source 0 keeps the destination, source 1 gives pattern XOR destination.
        {0x6A01E9, "0x6A01E9", [](uint32_t p, uint32_t s, uint32_t d) { return (~s & d) | (s & (p ^ d)); }},
        {0xA803A9, "0xA803A9", [](uint32_t p, uint32_t s, uint32_t d) { return d & (p | s); }},
        // Source 1 paints the pattern, source 0 keeps the destination.
        {0xE20746, "0xE20746", [](uint32_t p, uint32_t s, uint32_t d) { return (s & p) | (~s & d); }},
    };
    return cases;
}

// Eight columns hold every combination of pattern, source and destination bits.
TEST(Rop3, TruthTablesOnMonochromeSurfaces)
{
    for (const Rop3Case& c : rop3Cases()) {
        Canvas dest(8, 1, 1);
        Canvas source(8, 1, 1);
        const WORD patternRows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
        HBITMAP patternBits = CreateBitmap(8, 8, 1, 1, patternRows);
        HBRUSH pattern = CreatePatternBrush(patternBits);
        uint8_t sourceBits[2] = {0xCC, 0};
        uint8_t destBits[2] = {0xAA, 0};
        SetBitmapBits(source.bitmap(), 2, sourceBits);
        SetBitmapBits(dest.bitmap(), 2, destBits);
        HGDIOBJ old = SelectObject(dest.dc(), pattern);
        ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 8, 1, source.dc(), 0, 0, c.code));
        SelectObject(dest.dc(), old);
        DeleteObject(pattern);
        DeleteObject(patternBits);
        uint8_t expected = static_cast<uint8_t>(c.expected(0xF0, 0xCC, 0xAA));
        EXPECT_EQ(dest.bits()[0], expected) << c.name;
    }
}

TEST(Rop3, TruthTablesOnColourSurfaces)
{
    const uint32_t p = 0x00A5F00F, s = 0x00CC33C3, d = 0x0096AA55; // raw XRGB values
    auto colour = [](uint32_t raw) { return RGB(raw >> 16, (raw >> 8) & 0xFF, raw & 0xFF); };
    for (const Rop3Case& c : rop3Cases()) {
        Canvas dest(4, 2);
        Canvas source(4, 2);
        RECT all{0, 0, 4, 2};
        HBRUSH fillD = CreateSolidBrush(colour(d));
        HBRUSH fillS = CreateSolidBrush(colour(s));
        FillRect(dest.dc(), &all, fillD);
        FillRect(source.dc(), &all, fillS);
        HBRUSH pattern = CreateSolidBrush(colour(p));
        HGDIOBJ old = SelectObject(dest.dc(), pattern);
        ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 4, 2, c.code));
        SelectObject(dest.dc(), old);
        for (HBRUSH b : {fillD, fillS, pattern})
            DeleteObject(b);
        EXPECT_EQ(dest.pixel(3, 1), colour(c.expected(p, s, d) & 0xFFFFFF)) << c.name;
    }
}

TEST(Rop3, PatBltWithPatternAlignedToTheBrushOrigin)
{
    Canvas canvas(16, 1);
    const WORD rows[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}; // one bit per 8
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bits);
    SelectObject(canvas.dc(), brush);
    SetBrushOrgEx(canvas.dc(), 3, 0, nullptr);
    PatBlt(canvas.dc(), 0, 0, 16, 1, PATCOPY);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteObject(bits);
    // Mono pattern bits: 1 takes the background colour (white), 0 the text colour (black).
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(canvas.pixel(x, 0), (x - 3) % 8 == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;
}

struct Rop2Case {
    int mode;
    std::function<uint32_t(uint32_t pen, uint32_t dst)> expected;
};

std::vector<Rop2Case> rop2Cases()
{
    return {
        {R2_BLACK, [](uint32_t, uint32_t) { return 0u; }},
        {R2_NOTMERGEPEN, [](uint32_t p, uint32_t d) { return ~(p | d); }},
        {R2_MASKNOTPEN, [](uint32_t p, uint32_t d) { return ~p & d; }},
        {R2_NOTCOPYPEN, [](uint32_t p, uint32_t) { return ~p; }},
        {R2_MASKPENNOT, [](uint32_t p, uint32_t d) { return p & ~d; }},
        {R2_NOT, [](uint32_t, uint32_t d) { return ~d; }},
        {R2_XORPEN, [](uint32_t p, uint32_t d) { return p ^ d; }},
        {R2_NOTMASKPEN, [](uint32_t p, uint32_t d) { return ~(p & d); }},
        {R2_MASKPEN, [](uint32_t p, uint32_t d) { return p & d; }},
        {R2_NOTXORPEN, [](uint32_t p, uint32_t d) { return ~(p ^ d); }},
        {R2_NOP, [](uint32_t, uint32_t d) { return d; }},
        {R2_MERGENOTPEN, [](uint32_t p, uint32_t d) { return ~p | d; }},
        {R2_COPYPEN, [](uint32_t p, uint32_t) { return p; }},
        {R2_MERGEPENNOT, [](uint32_t p, uint32_t d) { return p | ~d; }},
        {R2_MERGEPEN, [](uint32_t p, uint32_t d) { return p | d; }},
        {R2_WHITE, [](uint32_t, uint32_t) { return 0xFFFFFFu; }},
    };
}

// Every mode applies alike to SetPixel, to a pen line and to a brush fill.
TEST(Rop2, AllModesOnPixelsLinesAndFills)
{
    const COLORREF pen = RGB(0x0F, 0x3C, 0xA5);
    const COLORREF dest = RGB(0x55, 0xF0, 0x33);
    for (const Rop2Case& c : rop2Cases()) {
        Canvas canvas(10, 3);
        RECT all{0, 0, 10, 3};
        HBRUSH background = CreateSolidBrush(dest);
        FillRect(canvas.dc(), &all, background);
        DeleteObject(background);
        HPEN linePen = CreatePen(PS_SOLID, 0, pen);
        HBRUSH fill = CreateSolidBrush(pen);
        HDC dc = canvas.dc();
        SelectObject(dc, linePen);
        SelectObject(dc, fill);
        SetROP2(dc, c.mode);
        SetPixel(dc, 0, 0, pen);
        MoveToEx(dc, 0, 1, nullptr);
        LineTo(dc, 10, 1);
        SelectObject(dc, GetStockObject(NULL_PEN));
        const POINT box[] = {{0, 2}, {10, 2}, {10, 3}, {0, 3}};
        Polygon(dc, box, 4);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(linePen);
        DeleteObject(fill);
        uint32_t expected = c.expected(pen, dest) & 0xFFFFFF;
        EXPECT_EQ(canvas.pixel(0, 0), expected) << "SetPixel, mode " << c.mode;
        EXPECT_EQ(canvas.pixel(5, 1), expected) << "LineTo, mode " << c.mode;
        EXPECT_EQ(canvas.pixel(5, 2), expected) << "Polygon, mode " << c.mode;
        EXPECT_EQ(GetROP2(dc), c.mode);
    }
}

} // namespace
