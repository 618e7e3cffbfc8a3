#include "imaging/imgconvert.h"
#include "imaging/imgmemory.h"
#include "platform/gdi/gdi.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Quad {
    BYTE blue, green, red;
};

// A packed DIB in engine memory with room for the rows; entries written as RGBQUADs.
void* makeDib(LONG width, LONG height, WORD bits, const std::vector<Quad>& colours, DWORD clrUsed = 0,
              size_t bitsBytes = 0)
{
    size_t rows = bitsBytes != 0 ? bitsBytes : size_t(((width * bits + 31) / 32) * 4) * size_t(height);
    size_t size = sizeof(BITMAPINFOHEADER) + 4 * colours.size() + rows;
    auto* block = static_cast<BYTE*>(ImgMemAlloc(size));
    std::memset(block, 0, size);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biSize = 40;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bits;
    header->biClrUsed = clrUsed;
    header->biXPelsPerMeter = 3780;
    header->biYPelsPerMeter = 2835;
    for (size_t i = 0; i < colours.size(); ++i) {
        block[40 + 4 * i] = colours[i].blue;
        block[40 + 4 * i + 1] = colours[i].green;
        block[40 + 4 * i + 2] = colours[i].red;
    }
    return block;
}

std::vector<Quad> greyRamp(int n)
{
    std::vector<Quad> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back({BYTE(i), BYTE(i), BYTE(i)});
    return colours;
}

std::vector<Quad> standard16()
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    std::vector<Quad> colours;
    const BYTE* e = ImgTableEntries(table.get());
    for (int i = 0; i < 16; ++i)
        colours.push_back({e[3 * i], e[3 * i + 1], e[3 * i + 2]});
    return colours;
}

} // namespace

TEST(ImgDib, WrappedFormats)
{
    struct Case {
        const char* name;
        WORD bits;
        std::vector<Quad> colours;
        DWORD type;
        WORD tableKind; // 0: no table
    };
    const std::vector<Case> cases = {
        {"24 bits", 24, {}, IMG_TYPE_RGB, 0},
        {"32 bits", 32, {}, IMG_TYPE_QUAD, 0},
        {"1 bit black white", 1, {{0, 0, 0}, {255, 255, 255}}, IMG_TYPE_BIT, 0},
        {"1 bit black red", 1, {{0, 0, 0}, {0, 0, 255}}, IMG_TYPE_PALETTED, IMG_TABLE_GENERAL},
        {"4 bits standard", 4, standard16(), IMG_TYPE_PALETTED, IMG_TABLE_STANDARD_16},
        {"8 bits grey ramp", 8, greyRamp(256), IMG_TYPE_GREY, 0},
        {"4 bits grey ramp stays paletted", 4, greyRamp(16), IMG_TYPE_PALETTED, IMG_TABLE_GREY_RAMP},
    };
    for (const Case& c : cases) {
        void* dib = makeDib(5, 3, c.bits, c.colours);
        ImgImagePtr image(ImgWrapPackedDib(dib));
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->type, c.type) << c.name;
        EXPECT_EQ(ImgGetColorTableKind(image->colorTable), c.tableKind) << c.name;
        EXPECT_EQ(image->bitsPerPixel, c.bits);
        EXPECT_EQ(image->pixels, static_cast<BYTE*>(dib) + 40 + 4 * c.colours.size()) << c.name;
        EXPECT_EQ(image->rowBytes, ((5 * c.bits + 31) / 32) * 4);
        EXPECT_EQ(image->xResolution, 3780000);
        EXPECT_EQ(image->dibHeader, nullptr);
        image.reset();
        ImgMemFree(dib);
    }
}

TEST(ImgDib, CreatedImageOwnsTheDib)
{
    void* dib = makeDib(4, 2, 8, greyRamp(256));
    ImgImagePtr image(ImgCreateFromPackedDib(dib));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->dibHeader, dib);
    image.reset(); // frees the DIB as well
    EXPECT_EQ(ImgMemSize(dib), 0u);
}

TEST(ImgDib, WhiteThenBlackStaysPaletted)
{
    void* dib = makeDib(8, 1, 1, {{255, 255, 255}, {0, 0, 0}});
    DWORD type = 0;
    LONG inverted = 0;
    ASSERT_TRUE(ImgClassifyPackedDib(static_cast<BITMAPINFOHEADER*>(dib), &type, nullptr, &inverted));
    EXPECT_EQ(type, IMG_TYPE_BIT);
    EXPECT_EQ(inverted, 1);
    ImgImagePtr image(ImgWrapPackedDib(dib));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, IMG_TYPE_PALETTED);
    BYTE r = 0, g = 0, b = 0;
    ImgGetColorTableEntry(image->colorTable, &r, &g, &b, 0);
    EXPECT_EQ(r, 255);
    image.reset();
    ImgMemFree(dib);
}

TEST(ImgDib, DamagedHeadersAreRefused)
{
    struct Case {
        const char* name;
        void (*damage)(BITMAPINFOHEADER*);
    };
    const Case cases[] = {
        {"16 bits without used count", [](BITMAPINFOHEADER* h) { h->biBitCount = 16; }},
        {"used count above 256", [](BITMAPINFOHEADER* h) { h->biClrUsed = 257; }},
        {"top-down rows", [](BITMAPINFOHEADER* h) { h->biHeight = -2; }},
        {"compressed", [](BITMAPINFOHEADER* h) { h->biCompression = 1; }},
        {"negative width", [](BITMAPINFOHEADER* h) { h->biWidth = -4; }},
        {"rows beyond the block", [](BITMAPINFOHEADER* h) { h->biHeight = 1000; }},
        {"header size too small", [](BITMAPINFOHEADER* h) { h->biSize = 20; }},
        {"huge width", [](BITMAPINFOHEADER* h) { h->biWidth = 0x7FFFFFFF; }},
        {"two planes", [](BITMAPINFOHEADER* h) { h->biPlanes = 2; }},
        {"no plane", [](BITMAPINFOHEADER* h) { h->biPlanes = 0; }},
    };
    for (const Case& c : cases) {
        void* dib = makeDib(4, 2, 8, greyRamp(256));
        c.damage(static_cast<BITMAPINFOHEADER*>(dib));
        EXPECT_EQ(ImgWrapPackedDib(dib), nullptr) << c.name;
        ImgMemFree(dib);
    }
    EXPECT_EQ(ImgWrapPackedDib(nullptr), nullptr);
}

TEST(ImgDib, ATablePassingTheBlockIsRefusedBeforeItIsRead)
{
    // 8-bit pixels without a used count take a table of 256 entries, which passes the block's
    // 16; in a sanitizer build reading it would be reported.
    void* dib = makeDib(4, 2, 8, greyRamp(16));
    EXPECT_EQ(ImgWrapPackedDib(dib), nullptr);
    ImgMemFree(dib);
}

TEST(ImgDib, CoreHeaderEntriesAreThreeBytes)
{
    const size_t size = 12 + 3 * 2 + 4;
    auto* block = static_cast<BYTE*>(ImgMemAlloc(size));
    std::memset(block, 0, size);
    auto* core = reinterpret_cast<BITMAPCOREHEADER*>(block);
    core->bcSize = 12;
    core->bcWidth = 8;
    core->bcHeight = 1;
    core->bcPlanes = 1;
    core->bcBitCount = 1;
    std::memset(block + 12 + 3, 255, 3);
    ImgImagePtr image(ImgWrapPackedDib(block));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, IMG_TYPE_BIT);
    EXPECT_EQ(image->pixels, block + 12 + 6);
    image.reset();
    ImgMemFree(block);
}

TEST(ImgDib, PasteIntoAPackedDibConvertsToItsFormat)
{
    void* dib = makeDib(4, 2, 8, greyRamp(256));
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 4, 2, 0, 0));
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 4; ++x) {
            BYTE* p = ImgPixelAddress(rgb.get(), x, y);
            p[0] = p[1] = p[2] = BYTE(40 * x + 100 * y);
        }
    ASSERT_TRUE(ImgPastePackedDib(nullptr, dib, rgb.get()));
    const BYTE* bits = static_cast<BYTE*>(dib) + 40 + 4 * 256;
    EXPECT_EQ(bits[3], 120);
    EXPECT_EQ(bits[4 + 2], 180);
    // A DIB smaller than the image takes nothing.
    ImgImagePtr large(ImgCreate(IMG_TYPE_RGB, 5, 2, 0, 0));
    EXPECT_FALSE(ImgPastePackedDib(nullptr, dib, large.get()));
    ImgMemFree(dib);
}
