// DIBs: round trips through SetDIBits/GetDIBits at every depth, DIB sections, both row orders,
// both header kinds and both colour-table kinds.
#include "tests/support/canvas.h"

#include <cstring>

namespace {

// A BITMAPINFO with room for 256 colour entries.
struct DibHeader {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

size_t strideOf(int width, int bitCount)
{
    return (size_t(width) * bitCount + 31) / 32 * 4;
}

// Pixels that survive a trip through a 32-bit bitmap: indices into the table GetDIBits
// reports, or colours representable at the depth.
std::vector<uint8_t> samplePixels(int width, int height, int bitCount)
{
    size_t stride = strideOf(width, bitCount);
    std::vector<uint8_t> bits(stride * size_t(height), 0);
    unsigned seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * bitCount; x += 8) {
            seed = seed * 214013u + 2531011u;
            uint8_t byte = static_cast<uint8_t>(seed >> 16);
            if (bitCount == 16 && (x / 8) % 2 == 1)
                byte &= 0x7F; // the top bit of a 5-5-5 pixel is unused
            if (bitCount == 32 && (x / 8) % 4 == 3)
                byte = 0; // the unused byte of an XRGB pixel
            size_t bits8 = size_t(std::min(8, width * bitCount - x));
            byte = static_cast<uint8_t>(byte & (0xFF00 >> bits8));
            bits[size_t(y) * stride + size_t(x / 8)] = byte;
        }
    return bits;
}

class DibRoundTrip : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(DibRoundTrip, SetDIBitsThenGetDIBitsGivesTheSameBits)
{
    const int bitCount = std::get<0>(GetParam());
    const bool topDown = std::get<1>(GetParam());
    const int width = 13, height = 7;
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);

    // Ask for the table the bitmap will report at this depth, then use it to write.
    DibHeader dib;
    dib.header.biSize = sizeof(BITMAPINFOHEADER);
    dib.header.biWidth = width;
    dib.header.biHeight = topDown ? -height : height;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = static_cast<WORD>(bitCount);
    ASSERT_NE(GetDIBits(screen, bitmap, 0, height, nullptr, dib.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(dib.header.biSizeImage, strideOf(width, bitCount) * height);

    std::vector<uint8_t> in = samplePixels(width, height, bitCount);
    ASSERT_EQ(SetDIBits(screen, bitmap, 0, height, in.data(), dib.info(), DIB_RGB_COLORS), height);
    std::vector<uint8_t> out(in.size(), 0xEE);
    DibHeader back;
    back.header = dib.header;
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, height, out.data(), back.info(), DIB_RGB_COLORS), height);
    EXPECT_EQ(in, out) << bitCount << " bpp, top-down " << topDown;

    // The same bits drawn into a DIB section of that depth come back unchanged too.
    void* sectionBits = nullptr;
    HBITMAP section = CreateDIBSection(screen, dib.info(), DIB_RGB_COLORS, &sectionBits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(sectionBits, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, section);
    EXPECT_EQ(StretchDIBits(memory, 0, 0, width, height, 0, 0, width, height, in.data(), dib.info(),
                            DIB_RGB_COLORS, SRCCOPY), height);
    EXPECT_EQ(std::memcmp(sectionBits, in.data(), in.size()), 0) << bitCount << " bpp section";
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(section);
    DeleteObject(bitmap);
    DeleteDC(screen);
}

INSTANTIATE_TEST_SUITE_P(EveryDepth, DibRoundTrip,
                         ::testing::Combine(::testing::Values(1, 4, 8, 16, 24, 32), ::testing::Bool()));

// Bitmaps of 24 and 32 bits give and take exact colours in DIBs of both true-colour depths:
// blue, green, red in memory, a zero fourth byte at 32 bits and zero padding at the row's end.
TEST(Dib, TrueColourRowsCarryExactColoursBothWays)
{
    const COLORREF colours[2][3] = {{RGB(0x12, 0x34, 0x56), RGB(0xFE, 0x01, 0x80), RGB(0, 0, 0xFF)},
                                    {RGB(0xFF, 0xFF, 0xFF), RGB(1, 2, 3), RGB(0x80, 0, 0)}};
    for (int bitmapBits : {32, 24})
        for (int dibBits : {24, 32}) {
            SCOPED_TRACE(std::to_string(bitmapBits) + "-bit bitmap, " + std::to_string(dibBits) + "-bit DIB");
            const size_t stride = strideOf(3, dibBits);
            // Written by hand from the colours, top row first.
            std::vector<uint8_t> expected(stride * 2, 0);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    uint8_t* p = expected.data() + size_t(y) * stride + size_t(x) * (dibBits / 8);
                    p[0] = GetBValue(colours[y][x]);
                    p[1] = GetGValue(colours[y][x]);
                    p[2] = GetRValue(colours[y][x]);
                }
            DibHeader dib;
            dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, -2, 1, static_cast<WORD>(dibBits), BI_RGB,
                                          0, 0, 0, 0, 0};

            Canvas source(3, 2, bitmapBits);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    SetPixel(source.dc(), x, y, colours[y][x]);
            std::vector<uint8_t> out(expected.size(), 0xEE);
            ASSERT_EQ(GetDIBits(source.dc(), source.bitmap(), 0, 2, out.data(), dib.info(), DIB_RGB_COLORS), 2);
            EXPECT_EQ(expected, out);

            Canvas target(3, 2, bitmapBits);
            ASSERT_EQ(SetDIBits(target.dc(), target.bitmap(), 0, 2, expected.data(), dib.info(), DIB_RGB_COLORS), 2);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(GetPixel(target.dc(), x, y), colours[y][x]) << x << "," << y;
        }
}

TEST(Dib, BottomUpRowsComeFirstInMemoryFromTheBottom)
{
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[8] = {0, 0, 255, 0, 255, 0, 0, 0}; // row 0 (bottom) red, row 1 (top) blue
    Canvas canvas(1, 2);
    SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 2, 0, 0, 0, 2, bits, dib.info(), DIB_RGB_COLORS);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.pixel(0, 1), RGB(255, 0, 0));
}

TEST(Dib, CoreHeadersAndPaletteIndicesAreRead)
{
    struct {
        BITMAPCOREHEADER header;
        RGBTRIPLE colours[2];
    } core{{sizeof(BITMAPCOREHEADER), 2, 1, 1, 1}, {{0, 0, 255}, {255, 0, 0}}};
    uint8_t bits[4] = {0x40, 0, 0, 0}; // pixel 0 -> entry 0 (red), pixel 1 -> entry 1 (blue)
    Canvas canvas(2, 1);
    StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&core),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 0), RGB(0, 0, 255));

    // DIB_PAL_COLORS: the table holds indices into the DC's palette.
    struct {
        BITMAPINFOHEADER header;
        WORD indices[2];
    } pal{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {13, 16}};
    StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&pal),
                  DIB_PAL_COLORS, SRCCOPY);
    // Entries 13 and 16 of the default palette are red and blue.
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 0), RGB(0, 0, 255));
}

TEST(Dib, MalformedHeadersAreRefused)
{
    struct Case {
        const char* defect;
        BITMAPINFOHEADER header;
    };
    const Case cases[] = {
        {"zero_width", {sizeof(BITMAPINFOHEADER), 0, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"two_planes", {sizeof(BITMAPINFOHEADER), 4, 4, 2, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"odd_depth", {sizeof(BITMAPINFOHEADER), 4, 4, 1, 7, BI_RGB, 0, 0, 0, 0, 0}},
        {"compressed", {sizeof(BITMAPINFOHEADER), 4, 4, 1, 8, BI_RLE8, 0, 0, 0, 0, 0}},
        {"short_header", {20, 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0}},
        {"huge", {sizeof(BITMAPINFOHEADER), 0x7FFFFFFF, 0x7FFFFFFF, 1, 32, BI_RGB, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        DibHeader dib;
        dib.header = c.header;
        void* bits = nullptr;
        EXPECT_EQ(CreateDIBSection(nullptr, dib.info(), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << c.defect;
        EXPECT_EQ(bits, nullptr) << c.defect;
    }
}

TEST(Dib, DrawingIntoABottomUpSectionWritesItsMemory)
{
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, dib.info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    SetPixel(dc, 1, 0, RGB(1, 2, 3)); // top row = last row in memory
    GdiFlush();
    const auto* words = static_cast<const uint32_t*>(bits);
    EXPECT_EQ(words[2 * 4 + 1], 0x010203u);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(section, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST(Dib, GetDIBitsToMonochromePicksTheNearestColour)
{
    Canvas canvas(3, 1);
    SetPixel(canvas.dc(), 0, 0, RGB(250, 250, 250));
    SetPixel(canvas.dc(), 1, 0, RGB(20, 20, 20));
    SetPixel(canvas.dc(), 2, 0, RGB(255, 255, 255));
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[4] = {};
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 1, bits, dib.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[0], 0xA0);
    EXPECT_EQ(dib.colours[0].rgbRed, 0);
    EXPECT_EQ(dib.colours[1].rgbRed, 255);
}

// Runs of one colour and changes between them, each pixel its own nearest entry.
TEST(Dib, GetDIBitsToMonochromeFollowsRunsAndTheirChanges)
{
    const COLORREF light = RGB(250, 250, 250), dark = RGB(20, 20, 20);
    const COLORREF row[8] = {light, light, dark, light, dark, dark, light, light};
    Canvas canvas(8, 1);
    for (int x = 0; x < 8; ++x)
        SetPixel(canvas.dc(), x, 0, row[x]);
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t bits[4] = {};
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 1, bits, dib.info(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(bits[0], 0xD3);
}

} // namespace

namespace {

TEST(Dib, StretchDIBitsMirrorsOnNegativeExtents)
{
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t bits[3] = {0x0000FF, 0x00FF00, 0xFF0000}; // blue, green, red
    Canvas canvas(3, 1);
    StretchDIBits(canvas.dc(), 2, 0, -3, 1, 0, 0, 3, 1, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 0), RGB(0, 0, 255));
}

TEST(Dib, SetDIBitsToDevicePlacesABandOfScans)
{
    // A 1x4 bottom-up DIB of which only scans 1 and 2 are passed.
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const uint32_t band[2] = {0x111111, 0x222222}; // scan 1, scan 2
    Canvas canvas(1, 4);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 4, 0, 0, 1, 2, band, dib.info(), DIB_RGB_COLORS), 2);
    // Scan 0 is the bottom row (3), so scans 1 and 2 land on rows 2 and 1.
    EXPECT_EQ(canvas.pixel(0, 2), RGB(0x11, 0x11, 0x11));
    EXPECT_EQ(canvas.pixel(0, 1), RGB(0x22, 0x22, 0x22));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(0, 3), RGB(255, 255, 255));
}

TEST(Dib, CreateDIBitmapInitialisesAColourBitmap)
{
    DibHeader dib;
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    dib.colours[0] = RGBQUAD{0, 0, 255, 0};
    dib.colours[1] = RGBQUAD{255, 0, 0, 0};
    const uint8_t bits[4] = {1, 0, 0, 0};
    HBITMAP bitmap = CreateDIBitmap(nullptr, &dib.header, CBM_INIT, bits, dib.info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm{};
    GetObject(bitmap, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    uint32_t pixels[2] = {};
    GetBitmapBits(bitmap, sizeof pixels, pixels);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x0000FFu); // blue
    EXPECT_EQ(pixels[1] & 0xFFFFFF, 0xFF0000u); // red
    DeleteObject(bitmap);
}

TEST(Dib, DibPatternBrushesReadColoursOrPaletteIndices)
{
    struct {
        BITMAPINFOHEADER header;
        WORD indices[2];
        uint32_t rows[8];
    } packed{{sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {13, 14}, {}};
    for (uint32_t& r : packed.rows)
        r = 0x80; // first pixel of each row uses entry 1
    HBRUSH brush = CreateDIBPatternBrushPt(&packed, DIB_PAL_COLORS);
    ASSERT_NE(brush, nullptr);
    Canvas canvas(8, 1);
    SelectObject(canvas.dc(), brush);
    PatBlt(canvas.dc(), 0, 0, 8, 1, PATCOPY);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(0, 255, 0)); // default palette entry 14
    EXPECT_EQ(canvas.pixel(1, 0), RGB(255, 0, 0)); // entry 13
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    EXPECT_EQ(CreateDIBPatternBrushPt(&packed, 7), nullptr);
}

} // namespace

namespace {

// With a palette of the program's selected into the DC, an 8-bit GetDIBits reports that
// palette as its colour table and maps pixels to it.
TEST(Dib, EightBitGetDIBitsUsesTheSelectedPalette)
{
    struct {
        WORD version, count;
        PALETTEENTRY entries[2];
    } log{0x300, 2, {{10, 20, 30, 0}, {200, 100, 50, 0}}};
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&log));
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    HPALETTE old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    Canvas canvas(2, 1);
    SetPixel(canvas.dc(), 0, 0, RGB(200, 100, 50));
    SetPixel(canvas.dc(), 1, 0, RGB(12, 22, 28));
    for (UINT usage : {DIB_RGB_COLORS, DIB_PAL_COLORS}) {
        DibHeader dib;
        dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
        uint8_t bits[4] = {};
        ASSERT_EQ(GetDIBits(screen, canvas.bitmap(), 0, 1, bits, dib.info(), usage), 1);
        EXPECT_EQ(bits[0], 1) << usage;
        EXPECT_EQ(bits[1], 0) << usage;
        if (usage == DIB_RGB_COLORS) {
            EXPECT_EQ(dib.colours[1].rgbRed, 200);
            EXPECT_EQ(dib.colours[1].rgbBlue, 50);
        } else {
            const auto* indices = reinterpret_cast<const WORD*>(dib.colours);
            EXPECT_EQ(indices[1], 1);
        }
    }
    SelectPalette(screen, old, FALSE);
    DeleteDC(screen);
    DeleteObject(palette);
}

} // namespace

namespace {

// 16-bit DIBs with the 5-6-5 masks: read, written by GetDIBits, and as DIB sections.
TEST(Dib, SixteenBitFieldsWithFiveSixFiveMasks)
{
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF800, 0x07E0, 0x001F}};
    const uint16_t pixels[2] = {0xF800, 0x07E0}; // red, green
    Canvas canvas(2, 1);
    StretchDIBits(canvas.dc(), 0, 0, 2, 1, 0, 0, 2, 1, pixels, reinterpret_cast<BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(1, 0), RGB(0, 255, 0));

    decltype(info) back{};
    back.header = info.header;
    uint16_t out[2] = {};
    ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 1, out, reinterpret_cast<BITMAPINFO*>(&back),
                        DIB_RGB_COLORS), 1);
    EXPECT_EQ(back.header.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    EXPECT_EQ(back.masks[1], 0x07E0u);
    EXPECT_EQ(out[0], 0xF800);
    EXPECT_EQ(out[1], 0x07E0);

    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    SetPixel(dc, 1, 0, RGB(0, 0, 255));
    EXPECT_EQ(static_cast<const uint16_t*>(bits)[1], 0x001F);
    DIBSECTION ds{};
    GetObject(section, sizeof ds, &ds);
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);

    info.masks[1] = 0x0FE0; // not a layout we know
    EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

} // namespace
