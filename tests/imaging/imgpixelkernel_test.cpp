// Single pixels: the pixel kernels and their selection, the pixel setter at the opacities that
// matter for each pixel type, the pixel reader and the nearest grey entry of a table.
#include "imaging/imgnearest.h"
#include "imaging/imgpixelkernel.h"
#include "imaging/imgpixelpaint.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

ColorValue componentColour(BYTE c0, BYTE c1 = 0, BYTE c2 = 0, BYTE c3 = 0)
{
    ColorValue colour{};
    colour.comp[0] = c0;
    colour.comp[1] = c1;
    colour.comp[2] = c2;
    colour.comp[3] = c3;
    return colour;
}

ColorValue cmykColour(BYTE c, BYTE m, BYTE y, BYTE k)
{
    ColorValue colour = componentColour(c, m, y, k);
    colour.model = ClrModelCMYK255;
    colour.paletteType = 5;
    return colour;
}

// One 2 x 1 image of each kind, its table kept alive beside it.
struct PixelImage {
    ImgTablePtr table;
    ImgImagePtr image;
};

// An image's type, depth and, for paletted images, the kind of its standard table.
struct PixelKind {
    DWORD type;
    LONG bits;
    WORD tableKind;
};

PixelImage makePixelImage(const PixelKind& kind)
{
    PixelImage made;
    if (kind.type == IMG_TYPE_PALETTED) {
        made.table.reset(ImgCreateColorTable(kind.tableKind, 0));
        made.image.reset(ImgCreatePaletted(made.table.get(), 2, 1, kind.bits, 1, 0, 0));
    } else {
        made.image.reset(ImgCreate(kind.type, 2, 1, 0, 0));
    }
    ImgFill(made.image.get(), 0);
    return made;
}

} // namespace

// The setter at opacity 0, 1 and 255 for every pixel type. Channels blend by d + (s - d) x o /
// 255; a bit paints fully at any opacity above 0; a 4-bit index is written whatever the opacity;
// 8-bit indices do not blend, so translucent paint leaves them.
TEST(ImgSinglePixelTest, OpacityZeroOneAndFullForEveryType)
{
    struct Case {
        const char* name;
        PixelKind kind;
        std::vector<BYTE> before;
        ColorValue colour;
        BYTE opacity;
        std::vector<BYTE> after;
    };
    const ColorValue white = rgbColour(255, 255, 255);
    const Case cases[] = {
        {"grey full", {IMG_TYPE_GREY, 8, 0}, {100}, greyColour(200), 255, {200}},
        {"grey one", {IMG_TYPE_GREY, 8, 0}, {100}, greyColour(200), 1, {100}},
        {"grey none", {IMG_TYPE_GREY, 8, 0}, {100}, greyColour(200), 0, {100}},
        {"grey half", {IMG_TYPE_GREY, 8, 0}, {100}, greyColour(200), 128, {150}},
        {"rgb full", {IMG_TYPE_RGB, 24, 0}, {10, 20, 30}, rgbColour(250, 120, 0), 255, {0, 120, 250}},
        {"rgb one", {IMG_TYPE_RGB, 24, 0}, {10, 20, 30}, rgbColour(250, 120, 0), 1, {10, 20, 30}},
        {"rgb none", {IMG_TYPE_RGB, 24, 0}, {10, 20, 30}, rgbColour(250, 120, 0), 0, {10, 20, 30}},
        {"four channels full", {IMG_TYPE_QUAD, 32, 0}, {1, 2, 3, 4}, cmykColour(200, 100, 50, 25), 255,
         {200, 100, 50, 25}},
        {"four channels none", {IMG_TYPE_QUAD, 32, 0}, {1, 2, 3, 4}, cmykColour(200, 100, 50, 25), 0, {1, 2, 3, 4}},
        {"bit full", {IMG_TYPE_BIT, 1, 0}, {0x00}, white, 255, {0x80}},
        {"bit one", {IMG_TYPE_BIT, 1, 0}, {0x00}, white, 1, {0x80}},
        {"bit none", {IMG_TYPE_BIT, 1, 0}, {0x00}, white, 0, {0x00}},
        {"bit one clears", {IMG_TYPE_BIT, 1, 0}, {0xFF}, rgbColour(0, 0, 0), 1, {0x7F}},
        {"1-bit paletted full", {IMG_TYPE_PALETTED, 1, IMG_TABLE_BLACK_WHITE}, {0x00}, white, 255, {0x80}},
        {"1-bit paletted one", {IMG_TYPE_PALETTED, 1, IMG_TABLE_BLACK_WHITE}, {0x00}, white, 1, {0x80}},
        {"1-bit paletted none", {IMG_TYPE_PALETTED, 1, IMG_TABLE_BLACK_WHITE}, {0x00}, white, 0, {0x00}},
        // White is entry 15 of the 16 colours, written into the high nibble of pixel 0.
        {"4-bit full", {IMG_TYPE_PALETTED, 4, IMG_TABLE_STANDARD_16}, {0x00}, white, 255, {0xF0}},
        {"4-bit none", {IMG_TYPE_PALETTED, 4, IMG_TABLE_STANDARD_16}, {0x03}, white, 0, {0xF3}},
        // White is entry 215 of the 236 colours.
        {"8-bit full", {IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236}, {7}, white, 255, {215}},
        {"8-bit one", {IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236}, {7}, white, 1, {7}},
        {"8-bit none", {IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236}, {7}, white, 0, {7}},
    };
    for (const Case& c : cases) {
        PixelImage made = makePixelImage(c.kind);
        ImgImage* image = made.image.get();
        ASSERT_NE(image, nullptr) << c.name;
        std::memcpy(image->pixels, c.before.data(), c.before.size());
        EXPECT_TRUE(ImgSetPixel(image, 0, 0, &c.colour, c.opacity, 1, 0)) << c.name;
        EXPECT_EQ(std::vector<BYTE>(image->pixels, image->pixels + c.after.size()), c.after) << c.name;
    }
}

// The kernels' own cases: weights by variant, bits at their position whatever the combine code,
// and paletted blends through the fixed table.
TEST(ImgPixelKernelTest, KernelsByVariant)
{
    ImgImagePtr grey = blankGrey(1, 1);
    const ColorValue paint = componentColour(200);
    struct GreyCase {
        bool masked;
        BYTE mask, opacity, after;
    } greyCases[] = {{false, 0, 255, 200}, {true, 128, 255, 150}, {false, 0, 0, 100}, {true, 255, 128, 150}};
    for (const GreyCase& c : greyCases) {
        BYTE pixel = 100;
        ImgSelectPixelKernelFor(ImgPixelFormat::Grey, c.masked, c.opacity)(&pixel, 0, &paint, &c.mask, c.opacity, 0);
        EXPECT_EQ(pixel, c.after) << int(c.mask) << " " << int(c.opacity);
    }

    struct BitCase {
        ColorValue colour;
        LONG combine;
        BYTE opacity, before, after;
    } bitCases[] = {
        {componentColour(0, 0, 0, 1), 0, 255, 0x00, 0x10},
        {componentColour(0, 0, 0, 0), 0, 255, 0xFF, 0xEF},
        {componentColour(0, 0, 0, 1), 18, 255, 0x10, 0x10}, // exclusive or paints like replace
        {componentColour(0, 0, 0, 1), 0, 1, 0x00, 0x10},
        {componentColour(0, 0, 0, 1), 0, 0, 0x00, 0x00},
    };
    for (const BitCase& c : bitCases) {
        BYTE pixel = c.before;
        ImgSelectPixelKernelFor(ImgPixelFormat::Bit, false, c.opacity)(&pixel, 3, &c.colour, nullptr, c.opacity,
                                                                         c.combine);
        EXPECT_EQ(pixel, c.after) << int(c.opacity) << " " << c.combine;
    }

    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 0));
    const UINT_PTR cubeAux = reinterpret_cast<UINT_PTR>(cube.get());
    const BYTE full = 255;
    const ImgPixelKernel blend = ImgSelectPixelKernelFor(ImgPixelFormat::Pal8, true, 255);
    struct IndexCase {
        BYTE colourIndex, after;
    } indexCases[] = {{36 * 5 + 6 * 2 + 1, 36 * 5 + 6 * 2 + 1}, {36 + 6 + 1, 220}};
    for (const IndexCase& c : indexCases) {
        BYTE pixel = 0;
        const ColorValue index = componentColour(c.colourIndex);
        blend(&pixel, cubeAux, &index, &full, 255, 0);
        EXPECT_EQ(pixel, c.after) << int(c.colourIndex);
    }
    ImgTablePtr general(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    BYTE pixel = 1;
    const ColorValue three = componentColour(3);
    blend(&pixel, reinterpret_cast<UINT_PTR>(general.get()), &three, &full, 255, 0);
    EXPECT_EQ(pixel, 1) << "a table without the cube or a look-up is left";
}

TEST(ImgPixelKernelTest, SelectionByTypeMaskAndOpacity)
{
    PixelImage pal4 = makePixelImage({IMG_TYPE_PALETTED, 4, IMG_TABLE_STANDARD_16});
    PixelImage pal8 = makePixelImage({IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236});
    ImgImagePtr grey = blankGrey(2, 1);
    for (BYTE opacity : {BYTE{0}, BYTE{254}, BYTE{255}})
        EXPECT_EQ(ImgSelectPixelKernel(pal4.image.get(), opacity), &ImgPixelKernelNoop) << int(opacity);
    EXPECT_EQ(ImgSelectPixelKernel(pal8.image.get(), 254), &ImgPixelKernelNoop);
    EXPECT_NE(ImgSelectPixelKernel(pal8.image.get(), 255), &ImgPixelKernelNoop);
    EXPECT_EQ(ImgSelectPixelKernel(nullptr, 255), &ImgPixelKernelNoop);
    // A mask plane selects the masked variants.
    EXPECT_EQ(ImgSelectPixelKernel(grey.get(), 254), ImgSelectPixelKernelFor(ImgPixelFormat::Grey, false, 254));
    ImgSetMask(grey.get(), ImgCreateMaskPlane(2, 1));
    EXPECT_EQ(ImgSelectPixelKernel(grey.get(), 254), ImgSelectPixelKernelFor(ImgPixelFormat::Grey, true, 254));
    EXPECT_NE(ImgSelectPixelKernel(grey.get(), 254), ImgSelectPixelKernelFor(ImgPixelFormat::Grey, false, 254));
}

TEST(ImgSinglePixelTest, GetPixelByType)
{
    struct Case {
        const char* name;
        PixelKind kind;
        std::vector<BYTE> pixels;
        LONG x;
        WORD model;
        std::vector<BYTE> comp;
    };
    const Case cases[] = {
        {"rgb", {IMG_TYPE_RGB, 24, 0}, {1, 2, 3, 4, 5, 6}, 1, ClrModelRGB, {4, 5, 6}},
        {"grey", {IMG_TYPE_GREY, 8, 0}, {9, 77}, 1, ClrModelRGB, {77, 77, 77}},
        {"bit", {IMG_TYPE_BIT, 1, 0}, {0x40}, 1, ClrModelRGB, {255, 255, 255}},
        {"four channels", {IMG_TYPE_QUAD, 32, 0}, {0, 0, 0, 0, 10, 20, 30, 40}, 1, ClrModelCMYK255, {10, 20, 30, 40}},
        // Entry 1 of the two-entry table is white, at any bit of the byte.
        {"1-bit paletted", {IMG_TYPE_PALETTED, 1, IMG_TABLE_BLACK_WHITE}, {0x40}, 1, ClrModelRGB, {255, 255, 255}},
        // Pixel 0 is the high nibble: entry 9 of the 16 colours is bright red.
        {"4-bit paletted", {IMG_TYPE_PALETTED, 4, IMG_TABLE_STANDARD_16}, {0x9F}, 0, ClrModelRGB, {0, 0, 255}},
        {"8-bit paletted", {IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236}, {0, 43}, 1, ClrModelRGB, {51, 51, 51}},
    };
    for (const Case& c : cases) {
        PixelImage made = makePixelImage(c.kind);
        std::memcpy(made.image->pixels, c.pixels.data(), c.pixels.size());
        ColorValue out{};
        ASSERT_TRUE(ImgGetPixel(&out, made.image.get(), c.x, 0)) << c.name;
        EXPECT_EQ(out.model, c.model) << c.name;
        EXPECT_EQ(std::vector<BYTE>(out.comp, out.comp + c.comp.size()), c.comp) << c.name;
    }
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    ImgFill(rgb.get(), 0xAA);
    ColorValue out = cmykColour(1, 2, 3, 4);
    EXPECT_FALSE(ImgGetPixel(&out, rgb.get(), 2, 0));
    EXPECT_EQ(out.model, ClrModelRGB);
    EXPECT_EQ(out.comp[0] | out.comp[1] | out.comp[2], 0);
    EXPECT_FALSE(ImgGetPixel(&out, rgb.get(), -1, 0));
}

// The readers by depth, each at both pixels of a two-pixel row.
TEST(ImgSinglePixelTest, ReadersOfOnePixel)
{
    PixelImage bit = makePixelImage({IMG_TYPE_BIT, 1, 0});
    bit.image->pixels[0] = 0x40;
    EXPECT_EQ(ImgTestBit(bit.image.get(), 0, 0), 0);
    EXPECT_EQ(ImgTestBit(bit.image.get(), 1, 0), 0x40) << "the byte masked with the pixel's bit";
    PixelImage nibbles = makePixelImage({IMG_TYPE_PALETTED, 4, IMG_TABLE_STANDARD_16});
    nibbles.image->pixels[0] = 0xAB;
    EXPECT_EQ(ImgGetNibble(nibbles.image.get(), 0, 0), 0xA);
    EXPECT_EQ(ImgGetNibble(nibbles.image.get(), 1, 0), 0xB);
    PixelImage bytes = makePixelImage({IMG_TYPE_PALETTED, 8, IMG_TABLE_STANDARD_236});
    bytes.image->pixels[0] = 7;
    bytes.image->pixels[1] = 200;
    EXPECT_EQ(ImgGetByte(bytes.image.get(), 0, 0), 7);
    EXPECT_EQ(ImgGetByte(bytes.image.get(), 1, 0), 200);

    PixelImage rgb = makePixelImage({IMG_TYPE_RGB, 24, 0});
    const BYTE rgbBytes[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(rgb.image->pixels, rgbBytes, sizeof rgbBytes);
    ColorValue out = cmykColour(9, 9, 9, 9);
    EXPECT_EQ(ImgGetRgbPixel(&out, rgb.image.get(), 1, 0), &out);
    EXPECT_EQ(out.model, ClrModelRGB);
    EXPECT_EQ(out.paletteType, 5);
    EXPECT_EQ(std::vector<BYTE>(out.comp, out.comp + 4), (std::vector<BYTE>{4, 5, 6, 0}));
    PixelImage quad = makePixelImage({IMG_TYPE_QUAD, 32, 0});
    const BYTE quadBytes[8] = {1, 2, 3, 4, 10, 20, 30, 40};
    std::memcpy(quad.image->pixels, quadBytes, sizeof quadBytes);
    EXPECT_EQ(ImgGetQuadPixel(&out, quad.image.get(), 1, 0), &out);
    EXPECT_EQ(out.model, ClrModelCMYK255);
    EXPECT_EQ(std::vector<BYTE>(out.comp, out.comp + 4), (std::vector<BYTE>{10, 20, 30, 40}));
}

TEST(ImgSinglePixelTest, NearestGreyEntry)
{
    ImgTablePtr sixteen(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 0));
    // The greys of the 16 colours are entries 0 (0), 7 (128), 8 (192) and 15 (255).
    const std::pair<int, LONG> cases[] = {{0, 0}, {63, 0}, {64, 0}, {65, 7}, {100, 7}, {160, 7},
                                          {161, 8}, {170, 8}, {223, 8}, {224, 15}, {255, 15}};
    for (const auto& [level, index] : cases)
        EXPECT_EQ(ImgNearestGreyEntry(sixteen.get(), level), index) << level;
    ImgTablePtr colours(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    ImgSetColorTableEntry(colours.get(), 0, 255, 0, 0);
    ImgSetColorTableEntry(colours.get(), 1, 0, 0, 255);
    EXPECT_EQ(ImgNearestGreyEntry(colours.get(), 100), 3);
}

// Picking maps the caller's point through the paint context (here caller units are half
// pixels, moved by an offset), leaves the pen there and reads the pixel under it.
TEST(ImgSinglePixelTest, PickColorReadsThePixelUnderTheMappedPoint)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 4, 3, 0, 0));
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 4; ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, y);
            p[0] = static_cast<BYTE>(10 * x), p[1] = static_cast<BYTE>(10 * y), p[2] = 200;
        }
    ContextPtr context(ImgCreatePaintContext());
    ASSERT_TRUE(ImgSetScale(context.get(), 2, 2, 1, 1));
    const ImgPoint offset{1, 0};
    ImgExchangeOffset(nullptr, context.get(), &offset);
    struct Case {
        const char* name;
        LONG x, y;
        BOOL found;
        ImgPoint pen;
        std::vector<BYTE> comp;
    } const cases[] = {
        // floor((5 + 0.5) / 2) + 1 = 3, floor(2.5 / 2) = 1.
        {"inside", 5, 2, TRUE, {3, 1}, {30, 10, 200}},
        {"the first pixel of the offset column", 0, 0, TRUE, {1, 0}, {10, 0, 200}},
        {"mapped past the last column", 6, 0, FALSE, {4, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        ColorValue out = cmykColour(1, 2, 3, 4);
        EXPECT_EQ(ImgPickColor(&out, context.get(), image.get(), c.x, c.y), c.found) << c.name;
        EXPECT_EQ(context->currentPoint.x, c.pen.x) << c.name;
        EXPECT_EQ(context->currentPoint.y, c.pen.y) << c.name;
        EXPECT_EQ(out.model, ClrModelRGB) << c.name;
        EXPECT_EQ(std::vector<BYTE>(out.comp, out.comp + 3), c.comp) << c.name;
    }
    // Without pixels nothing is read and the colour is left without a model.
    ImgImagePtr bare(ImgCreateOnBits(IMG_TYPE_RGB, 4, 3, 0, 0, nullptr));
    ColorValue out = cmykColour(1, 2, 3, 4);
    EXPECT_FALSE(ImgPickColor(&out, context.get(), bare.get(), 0, 0));
    EXPECT_EQ(out.model, 0);
}
