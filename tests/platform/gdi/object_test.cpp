// GDI objects: stock objects, selection, deletion, GetObject, bitmaps bits and palettes.
#include "tests/support/canvas.h"

#include "platform/gdi/dc.h"

namespace {

TEST(Objects, StockObjectsHaveTheirKindsAndSurviveDeletion)
{
    struct Case {
        int index;
        DWORD type;
    };
    const Case cases[] = {{WHITE_BRUSH, OBJ_BRUSH}, {LTGRAY_BRUSH, OBJ_BRUSH}, {GRAY_BRUSH, OBJ_BRUSH},
                          {DKGRAY_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH},
                          {WHITE_PEN, OBJ_PEN}, {BLACK_PEN, OBJ_PEN}, {NULL_PEN, OBJ_PEN},
                          {DEFAULT_PALETTE, OBJ_PAL}, {DC_BRUSH, OBJ_BRUSH}, {DC_PEN, OBJ_PEN},
                          {SYSTEM_FONT, OBJ_FONT}, {ANSI_VAR_FONT, OBJ_FONT}, {DEFAULT_GUI_FONT, OBJ_FONT}};
    for (const Case& c : cases) {
        HGDIOBJ object = GetStockObject(c.index);
        ASSERT_NE(object, nullptr) << c.index;
        EXPECT_EQ(GetStockObject(c.index), object);
        EXPECT_EQ(GetObjectType(object), c.type) << c.index;
        EXPECT_TRUE(DeleteObject(object));
        EXPECT_EQ(GetObjectType(object), c.type) << c.index;
    }
    LOGBRUSH gray{};
    ASSERT_EQ(GetObject(GetStockObject(GRAY_BRUSH), sizeof gray, &gray), static_cast<int>(sizeof gray));
    EXPECT_EQ(gray.lbColor, RGB(128, 128, 128));
    EXPECT_EQ(GetStockObject(99), nullptr);
    // A new DC starts with the stock objects selected.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    EXPECT_FALSE(DeleteObject(dc)); // DCs go with DeleteDC
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    // Handles of other kinds are no DC: drawing with one fails and leaves the object alone.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    for (HGDIOBJ notDc : {static_cast<HGDIOBJ>(brush), GetStockObject(BLACK_PEN), static_cast<HGDIOBJ>(dc)}) {
        SetLastError(0);
        EXPECT_FALSE(PatBlt(static_cast<HDC>(notDc), 0, 0, 1, 1, PATCOPY));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(DeleteDC(static_cast<HDC>(notDc)));
    }
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, SelectObjectReturnsThePreviousObjectOfTheKind)
{
    Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(SelectObject(dc, old), pen);
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(nullptr, pen), nullptr);
    HRGN region = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(reinterpret_cast<intptr_t>(SelectObject(dc, region)), SIMPLEREGION);
    DeleteObject(region);
    DeleteObject(pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(nullptr));
}

TEST(Objects, DeletingASelectedObjectKeepsTheDcWorking)
{
    Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, brush);
    DeleteObject(brush);
    EXPECT_EQ(GetObjectType(brush), 0u);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 5, 5);
    EXPECT_EQ(canvas.pixel(1, 1), RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, old), brush); // the old handle comes back, dead
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(Objects, GetObjectDescribesPensBrushesAndBitmaps)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(9, 8, 7));
    LOGPEN lp{};
    EXPECT_EQ(GetObject(pen, 0, nullptr), static_cast<int>(sizeof(LOGPEN)));
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    DeleteObject(pen);

    LOGBRUSH lb{BS_SOLID, RGB(1, 1, 1), 0};
    const DWORD dashes[] = {4, 2};
    HPEN ext = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 6, &lb, 2, dashes);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(GetObjectType(ext), static_cast<DWORD>(OBJ_EXTPEN));
    std::vector<uint8_t> buffer(static_cast<size_t>(GetObject(ext, 0, nullptr)));
    ASSERT_GE(buffer.size(), sizeof(EXTLOGPEN) + sizeof(DWORD));
    GetObject(ext, static_cast<int>(buffer.size()), buffer.data());
    const auto* elp = reinterpret_cast<const EXTLOGPEN*>(buffer.data());
    EXPECT_EQ(elp->elpWidth, 6u);
    EXPECT_EQ(elp->elpNumEntries, 2u);
    EXPECT_EQ(elp->elpStyleEntry[1], 2u);
    DeleteObject(ext);
    // Cosmetic pens are one pixel wide; style counts go with PS_USERSTYLE only.
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 2, &lb, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, &lb, 2, dashes), nullptr);

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(5, 5, 5));
    LOGBRUSH got{};
    GetObject(hatch, sizeof got, &got);
    EXPECT_EQ(got.lbStyle, static_cast<UINT>(BS_HATCHED));
    EXPECT_EQ(got.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
    DeleteObject(hatch);
    EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
}

TEST(Bitmaps, BitsRoundTripWithWordAlignedRows)
{
    struct Case {
        int width, bitCount, rowBytes;
    };
    const Case cases[] = {{1, 1, 2}, {16, 1, 2}, {17, 1, 4}, {33, 1, 6}, {3, 32, 12}};
    for (const Case& c : cases) {
        HBITMAP bitmap = CreateBitmap(c.width, 3, 1, static_cast<UINT>(c.bitCount), nullptr);
        BITMAP bm{};
        GetObject(bitmap, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidthBytes, c.rowBytes) << c.width;
        EXPECT_EQ(bm.bmBitsPixel, c.bitCount);
        LONG size = GetBitmapBits(bitmap, 0, nullptr);
        ASSERT_EQ(size, c.rowBytes * 3);
        std::vector<uint8_t> in(static_cast<size_t>(size));
        for (size_t i = 0; i < in.size(); ++i)
            in[i] = static_cast<uint8_t>(i * 37 + 11);
        EXPECT_EQ(SetBitmapBits(bitmap, static_cast<DWORD>(size), in.data()), size);
        std::vector<uint8_t> out(in.size());
        EXPECT_EQ(GetBitmapBits(bitmap, size, out.data()), size);
        EXPECT_EQ(in, out);
        // A short buffer gets what fits.
        EXPECT_EQ(GetBitmapBits(bitmap, 3, out.data()), 3);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(CreateBitmap(-1, 5, 1, 1, nullptr), nullptr);
    const uint8_t someBits[64] = {};
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, someBits), nullptr); // 8-bit device bits have no meaning here
    HBITMAP eight = CreateBitmap(4, 4, 1, 8, nullptr);
    BITMAP bm{};
    GetObject(eight, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    DeleteObject(eight);
    EXPECT_EQ(CreateBitmap(4, 4, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
}

TEST(Bitmaps, MonochromeBitmapSelectedIntoAMemoryDcMakesItMonochrome)
{
    const WORD rows[2] = {0x00C0, 0x0000}; // pixels 0 and 1 of row 0 white
    HBITMAP mono = CreateBitmap(4, 2, 1, 1, rows);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 9), CLR_INVALID);
    EXPECT_EQ(GetNearestColor(dc, RGB(100, 100, 100)), RGB(0, 0, 0));
    EXPECT_EQ(SelectObject(dc, old), mono);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(Palettes, NearestIndexAndEntries)
{
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } log{0x300, 3, {{0, 0, 0, 0}, {250, 10, 10, PC_NOCOLLAPSE}, {10, 10, 250, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(255, 0, 0)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 200)), 2u);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);
    PALETTEENTRY e[5]{};
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, e), 2u); // only what is there
    EXPECT_EQ(e[1].peBlue, 250);
    WORD count = 0;
    EXPECT_EQ(GetObject(palette, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);

    Canvas canvas(2, 2);
    HPALETTE old = SelectPalette(canvas.dc(), palette, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u); // true-colour screen: nothing to map
    EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(255, 0, 0)), RGB(255, 0, 0));
    SetPixel(canvas.dc(), 0, 0, PALETTEINDEX(2));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(10, 10, 250));

    // On a palette device the palette is realised and colours snap to it.
    platform::GdiScreen().paletteDevice = true;
    EXPECT_EQ(RealizePalette(canvas.dc()), 3u);
    EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(255, 0, 0)), RGB(250, 10, 10));
    EXPECT_NE(GetDeviceCaps(canvas.dc(), RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(canvas.dc(), SIZEPALETTE), 256);
    platform::GdiScreen().paletteDevice = false;

    SelectPalette(canvas.dc(), old, FALSE);
    DeleteObject(palette);
    LOGPALETTE bad{0x200, 1, {{0, 0, 0, 0}}};
    EXPECT_EQ(CreatePalette(&bad), nullptr);
}

TEST(Rects, HelpersFollowHalfOpenRectangles)
{
    RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, out{};
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    const RECT overlap{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&out, &overlap));
    RECT c{10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&out, &a, &c));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_EQ(out.right, 15);
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    RECT top{0, 0, 10, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_EQ(out.top, 4);
    EXPECT_EQ(MulDiv(7, 3, 2), 11);   // 10.5 rounds away from zero
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

} // namespace

namespace {

// RestoreDC brings back the selected objects, the bitmap included, and the attributes.
TEST(SaveDc, RestoresSelectedObjectsAndAttributes)
{
    Canvas first(4, 4);
    HDC dc = first.dc();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
    int level = SaveDC(dc);
    SelectObject(dc, red);
    HGDIOBJ firstBitmap = SelectObject(dc, second);
    SetROP2(dc, R2_XORPEN);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(1, 2, 3));
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), firstBitmap);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    PatBlt(dc, 0, 0, 4, 4, BLACKNESS); // lands in the first bitmap again
    EXPECT_EQ(first.pixel(1, 1), RGB(0, 0, 0));
    uint32_t pixel = 0xFFFFFFFF;
    GetBitmapBits(second, 4, &pixel);
    EXPECT_EQ(pixel, 0u);
    DeleteObject(second);
    DeleteObject(red);
}

} // namespace

namespace {

TEST(Bitmaps, CreateBitmapIndirectCopiesRowsOfAnyPitch)
{
    const uint8_t rows[3 * 4] = {0xC0, 0, 0, 0, 0x40, 0, 0, 0, 0x80, 0, 0, 0}; // 4-byte rows
    BITMAP bm{0, 3, 3, 4, 1, 1, const_cast<uint8_t*>(rows)};
    HBITMAP bitmap = CreateBitmapIndirect(&bm);
    ASSERT_NE(bitmap, nullptr);
    uint8_t bits[6] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, 6, bits), 6); // 2-byte rows inside
    EXPECT_EQ(bits[0], 0xC0);
    EXPECT_EQ(bits[2], 0x40);
    EXPECT_EQ(bits[4], 0x80);
    SIZE size{};
    EXPECT_TRUE(SetBitmapDimensionEx(bitmap, 30, 20, nullptr));
    EXPECT_TRUE(GetBitmapDimensionEx(bitmap, &size));
    EXPECT_EQ(size.cx, 30);
    DeleteObject(bitmap);
}

TEST(Dib, ColourTablesOfSelectedSectionsCanBeReadAndChanged)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{{sizeof(BITMAPINFOHEADER), 8, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    static_cast<uint8_t*>(bits)[0] = 0x80;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    const RGBQUAD red{0, 0, 255, 0};
    EXPECT_EQ(SetDIBColorTable(dc, 1, 1, &red), 1u);
    RGBQUAD table[2] = {};
    EXPECT_EQ(GetDIBColorTable(dc, 0, 5, table), 2u);
    EXPECT_EQ(table[1].rgbRed, 255);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetDIBColorTable(dc, 2, 1, table), 0u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(Region, SetRectRgnReplacesTheRegion)
{
    HRGN region = CreateEllipticRgn(0, 0, 10, 10);
    ASSERT_TRUE(SetRectRgn(region, 20, 20, 10, 10));
    RECT box{};
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 20);
    DeleteObject(region);
}

} // namespace
