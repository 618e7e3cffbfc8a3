#include "imaging/imgspan.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgcombine.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgpixelpaint.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

ColorValue indexColour(WORD index)
{
    ColorValue colour{};
    colour.model = IMG_MODEL_INDEX;
    colour.paletteType = 5;
    colour.comp[0] = static_cast<BYTE>(index);
    colour.comp[1] = static_cast<BYTE>(index >> 8);
    return colour;
}

// A row record of the given entries (gap, run, gap, ...).
std::vector<BYTE> record(const std::vector<WORD>& entries)
{
    std::vector<BYTE> bytes(4 + 2 * entries.size());
    const DWORD length = static_cast<DWORD>(bytes.size());
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, entries.data(), 2 * entries.size());
    return bytes;
}

struct GreyKernelCase {
    const char* name;
    int masks;
    BYTE opacity;
    std::vector<BYTE> m1, m2;
    std::vector<BYTE> before;
    BYTE colour;
    LONG combine;
    std::vector<BYTE> after;
};

TEST(ImgSpanKernelTest, GreyRunsByVariant)
{
    const GreyKernelCase cases[] = {
        {"one mask: 0, 128, 255", 1, 255, {0, 128, 255}, {}, {100, 100, 100}, 200, 0, {100, 150, 200}},
        {"two masks 255 x 128", 2, 255, {255}, {128}, {100}, 200, 0, {150}},
        {"two masks 128 x 128 weigh 64", 2, 255, {128}, {128}, {100}, 200, 0, {125}},
        {"two masks at opacity 128 weigh 32", 2, 128, {128}, {128}, {100}, 200, 0, {112}},
        // 2 x 254 x 254 / 65025 = 1; dividing by 255 twice would give 0.
        {"the triple product divided once", 2, 254, {2}, {254}, {0}, 255, 0, {1}},
        {"translucent without masks", 0, 128, {}, {}, {0}, 255, 0, {128}},
        // Code 9 writes the inverted colour whatever the pixel held.
        {"inversion", 0, 255, {}, {}, {10, 0}, 55, IMG_COMBINE_INVERT, {200, 200}},
        {"inversion at full weight through a mask", 1, 255, {255}, {}, {90}, 55, IMG_COMBINE_INVERT, {200}},
        {"count 0 writes nothing", 1, 255, {}, {}, {}, 200, 0, {}},
    };
    for (const GreyKernelCase& c : cases) {
        ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, std::max<LONG>(1, LONG(c.before.size())), 1, 0, 0));
        if (c.masks == 2)
            ImgSetMask(image.get(), ImgCreateMaskPlane(image->width, 1));
        ContextPtr context(ImgCreatePaintContext());
        ImgSetOpacity(context.get(), c.opacity);
        const ImgSpanKernel kernel = ImgSelectSpanKernel(context.get(), image.get(), c.masks >= 1);
        std::vector<BYTE> pixels = c.before;
        const ColorValue colour = greyColour(c.colour);
        EXPECT_EQ(1, kernel(pixels.data(), 0, &colour, c.m1.data(), c.m2.data(), c.opacity, LONG(pixels.size()),
                            c.combine))
            << c.name;
        EXPECT_EQ(c.after, pixels) << c.name;
    }
}

TEST(ImgSpanKernelTest, SingleChannelCodesOfTheColourTypes)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    BYTE pixels[6] = {1, 2, 3, 4, 5, 6};
    const ColorValue colour = rgbColour(90, 80, 70);
    ImgSelectSpanKernel(context.get(), rgb.get(), FALSE)(pixels, 0, &colour, nullptr, nullptr, 255, 2,
                                                         IMG_COMBINE_CHANNEL_0);
    const BYTE expected[6] = {70, 2, 3, 70, 5, 6};
    EXPECT_EQ(0, std::memcmp(expected, pixels, 6));

    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 1, 1, 0, 0));
    BYTE ink[4] = {10, 20, 30, 40};
    ColorValue four{};
    four.model = 3;
    four.comp[0] = 1, four.comp[1] = 2, four.comp[2] = 3, four.comp[3] = 99;
    ImgSelectSpanKernel(context.get(), quad.get(), FALSE)(ink, 0, &four, nullptr, nullptr, 255, 1, IMG_COMBINE_CHANNEL_3);
    const BYTE inkExpected[4] = {10, 20, 30, 99};
    EXPECT_EQ(0, std::memcmp(inkExpected, ink, 4));
}

struct BitKernelCase {
    const char* name;
    int masks;
    DWORD opacity;
    BYTE colourByte3;
    LONG aux, count;
    std::vector<BYTE> m1;
    BYTE before[2];
    BYTE after[2];
};

TEST(ImgSpanKernelTest, BitRuns)
{
    const BitKernelCase cases[] = {
        {"from bit 5, six bits", 0, 255, 1, 5, 6, {}, {0x00, 0x00}, {0x07, 0xE0}},
        {"clearing keeps the bits around", 0, 255, 0, 5, 6, {}, {0xFF, 0xFF}, {0xF8, 0x1F}},
        {"opacity 1 paints fully", 0, 1, 1, 0, 3, {}, {0x00, 0x00}, {0xE0, 0x00}},
        {"opacity 0 paints nothing", 0, 0, 1, 0, 3, {}, {0x00, 0x00}, {0x00, 0x00}},
        {"only the opacity's low byte counts", 0, 256, 1, 0, 3, {}, {0x00, 0x00}, {0x00, 0x00}},
        {"a mask byte's size beyond 0 does not matter", 1, 255, 1, 0, 4, {0, 1, 0, 200}, {0x00, 0x00}, {0x50, 0x00}},
    };
    for (const BitKernelCase& c : cases) {
        ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 16, 1, 0, 0));
        ContextPtr context(ImgCreatePaintContext());
        ImgSetOpacity(context.get(), static_cast<BYTE>(c.opacity == 255 ? 255 : 0));
        ColorValue colour{};
        colour.comp[3] = c.colourByte3;
        const LONG variant = ImgKernelVariant(c.masks, c.opacity == 255 ? BYTE{255} : BYTE{0});
        const ImgSpanKernel kernel = ImgSelectSpanKernel(context.get(), image.get(), c.masks == 1);
        ASSERT_EQ(variant, ImgSpanKernelVariant(context.get(), image.get(), c.masks == 1)) << c.name;
        BYTE bytes[2] = {c.before[0], c.before[1]};
        // The combine code plays no part: code 18 paints as code 0.
        kernel(bytes, static_cast<UINT_PTR>(c.aux), &colour, c.m1.data(), nullptr, c.opacity, c.count, 18);
        EXPECT_EQ(c.after[0], bytes[0]) << c.name;
        EXPECT_EQ(c.after[1], bytes[1]) << c.name;
    }
}

TEST(ImgSpanKernelTest, PalettedRuns)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgTablePtr cube(ImgCreateColorTable(IMG_TABLE_STANDARD_236, 236));
    ImgImagePtr image(ImgCreatePaletted(cube.get(), 3, 1, 8, 1, 0, 0));
    const ColorValue red = indexColour(180); // (255, 0, 0)
    BYTE pixels[3] = {0, 0, 0};
    EXPECT_EQ(1, ImgSelectSpanKernel(context.get(), image.get(), FALSE)(
                     pixels, reinterpret_cast<UINT_PTR>(cube.get()), &red, nullptr, nullptr, 255, 3, 18));
    EXPECT_EQ(180, pixels[2]) << "variant 0 stores the index under any code";

    const BYTE coverage[3] = {0, 128, 255};
    std::memset(pixels, 0, 3);
    ImgSelectSpanKernel(context.get(), image.get(), TRUE)(pixels, reinterpret_cast<UINT_PTR>(cube.get()), &red,
                                                          coverage, nullptr, 255, 3, 0);
    EXPECT_EQ(0, pixels[0]);
    EXPECT_EQ(3 * 36, pixels[1]); // red 128 on the cube
    EXPECT_EQ(180, pixels[2]);

    // A general table without its look-up stays as it is, even under full coverage.
    ImgTablePtr general(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgImagePtr plain(ImgCreatePaletted(general.get(), 3, 1, 8, 1, 0, 0));
    BYTE indices[3] = {2, 2, 2};
    const ColorValue one = indexColour(1);
    ImgSelectSpanKernel(context.get(), plain.get(), TRUE)(indices, reinterpret_cast<UINT_PTR>(general.get()), &one,
                                                          coverage, nullptr, 255, 3, 0);
    EXPECT_EQ(2, indices[2]);

    // Translucent paint onto a paletted image: the kernel that paints nothing.
    ImgSetOpacity(context.get(), 200);
    EXPECT_EQ(0, ImgSelectSpanKernel(context.get(), image.get(), FALSE)(pixels, 0, &red, nullptr, nullptr, 200, 3, 0));
}

TEST(ImgSpanKernelTest, Selection)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ImgSetOpacity(context.get(), 254);
    EXPECT_EQ(IMG_VARIANT_TRANSLUCENT, ImgSpanKernelVariant(context.get(), grey.get(), FALSE));
    ImgSetOpacity(context.get(), 255);
    ImgSetMask(grey.get(), ImgCreateMaskPlane(4, 1));
    EXPECT_EQ(IMG_VARIANT_TWO_MASKS, ImgSpanKernelVariant(context.get(), grey.get(), TRUE));
    EXPECT_EQ(IMG_VARIANT_MASK, ImgSpanKernelVariant(nullptr, grey.get(), FALSE)) << "no context counts as opaque";
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16));
    ImgImagePtr nibbles(ImgCreatePaletted(table.get(), 4, 1, 4, 1, 0, 0));
    BYTE byte = 0x12;
    const ColorValue colour = indexColour(3);
    EXPECT_EQ(0, ImgSelectSpanKernel(context.get(), nibbles.get(), FALSE)(&byte, 0, &colour, nullptr, nullptr, 255, 2, 0));
    EXPECT_EQ(0x12, byte);
}

TEST(ImgSpanTest, HorizontalClippingAndResults)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(8, 2);
    const ColorValue white = greyColour(255);
    EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), image.get(), 0, -5, 10, &white));
    EXPECT_EQ("........\n#####...\n", picture(image.get()));
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), image.get(), 1, -10, 10, &white));
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), image.get(), -1, 0, 3, &white));
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), image.get(), 2, 0, 3, &white));
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), image.get(), 1, 8, 3, &white));
    EXPECT_EQ(0, countSet(image.get()) - 5);

    // Paint mode 5: nothing on a 24-bit image (1), and 0 from the 1-bit painter.
    ImgSetPaintMode(context.get(), 5);
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 4, 1, 0, 0));
    ImgFill(rgb.get(), 9);
    const ColorValue red = rgbColour(255, 0, 0);
    EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), rgb.get(), 0, 0, 4, &red));
    EXPECT_EQ(9, rgb->pixels[2]);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), bits.get(), 0, 0, 4, &white));
}

TEST(ImgSpanTest, HorizontalThroughTheSelection)
{
    // Runs 10-19 and 30-39 selected; a span over 15-34 paints 15-19 and 30-34.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 48, 1, 0, 0));
    ImgFill(bits.get(), 0);
    ImgSetBitRun(bits->pixels, 10, 10, 1);
    ImgSetBitRun(bits->pixels, 30, 10, 1);
    ImgImagePtr image = blankGrey(48, 1);
    ImgSetSpanMask(image.get(), ImgSpanMaskFromImage(bits.get()));
    ContextPtr context(ImgCreatePaintContext());
    const ColorValue white = greyColour(255);
    EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), image.get(), 0, 15, 20, &white));
    EXPECT_EQ("...............#####..........#####.............\n", picture(image.get()));
}

struct BitSpanCase {
    const char* name;
    DWORD mode;
    BYTE colour;
    LONG first, length;
    BYTE before, after;
};

TEST(ImgSpanTest, BitSpansByPaintMode)
{
    const BitSpanCase cases[] = {
        {"and with a set bit changes nothing", 2, 255, 0, 8, 0xA5, 0xA5},
        {"and with a clear bit clears", 2, 0, 0, 8, 0xA5, 0x00},
        {"or with a set bit sets bits 3 and 4 only", 3, 255, 3, 2, 0x00, 0x18},
        {"xor inverts", 4, 255, 2, 4, 0xFF, 0xC3},
        {"plain paint", 1, 255, 3, 2, 0x00, 0x18},
    };
    for (const BitSpanCase& c : cases) {
        ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
        image->pixels[0] = c.before;
        ContextPtr context(ImgCreatePaintContext());
        ImgSetPaintMode(context.get(), c.mode);
        const ColorValue colour = greyColour(c.colour);
        ColorValue bit{};
        ImgColorToImageModel(&bit, image.get(), &colour);
        EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), image.get(), 0, c.first, c.length, &bit)) << c.name;
        EXPECT_EQ(c.after, image->pixels[0]) << c.name;
    }
}

TEST(ImgSpanTest, PalettedSpans)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgTablePtr vga(ImgCreateColorTable(IMG_TABLE_STANDARD_16, 16));
    // 4 bits: four pixels from pixel 1 write the low half of byte 0, byte 1 and the high half
    // of byte 2.
    ImgImagePtr nibbles(ImgCreatePaletted(vga.get(), 8, 1, 4, 1, 0, 0));
    ImgFill(nibbles.get(), 0);
    const ColorValue nine = indexColour(9);
    EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), nibbles.get(), 0, 1, 4, &nine));
    const BYTE expected[4] = {0x09, 0x99, 0x90, 0x00};
    EXPECT_EQ(0, std::memcmp(expected, nibbles->pixels, 4));
    ImgSetPaintMode(context.get(), 3);
    EXPECT_EQ(0, ImgPaintHorizontalSpan(context.get(), nibbles.get(), 0, 0, 1, &nine)) << "only plain paint";

    // 1-bit paletted images paint as bits with the index: 1 sets.
    ImgSetPaintMode(context.get(), 1);
    ImgTablePtr two(ImgCreateColorTable(IMG_TABLE_BLACK_WHITE, 2));
    ImgImagePtr bits(ImgCreatePaletted(two.get(), 8, 1, 1, 1, 0, 0));
    ImgFill(bits.get(), 0);
    EXPECT_EQ(1, ImgPaintHorizontalSpan(context.get(), bits.get(), 0, 2, 3, &nine));
    EXPECT_EQ(0x38, bits->pixels[0]);
}

TEST(ImgSpanTest, VerticalSpan)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(3, 6);
    const ColorValue white = greyColour(255);
    EXPECT_EQ(1, ImgPaintVerticalSpan(context.get(), image.get(), 1, -2, 5, &white));
    EXPECT_EQ("...\n...\n...\n.#.\n.#.\n.#.\n", picture(image.get()));
    EXPECT_EQ(0, ImgPaintVerticalSpan(context.get(), image.get(), 3, 0, 2, &white));
    EXPECT_EQ(0, ImgPaintVerticalSpan(context.get(), image.get(), 0, 6, 2, &white));
    EXPECT_EQ(0, ImgPaintVerticalSpan(context.get(), image.get(), 0, -4, 4, &white));
}

TEST(ImgSpanTest, NibbleRuns)
{
    BYTE row[3] = {0xAB, 0xCD, 0xEF};
    ImgFillNibbleRun(row, 1, 2, 0x3);
    const BYTE expected[3] = {0xA3, 0x3D, 0xEF};
    EXPECT_EQ(0, std::memcmp(expected, row, 3));
}

TEST(ImgSpanFindTest, RunsOfARecord)
{
    // An all-clear row of 48: one gap entry.
    const std::vector<BYTE> clear = record({48});
    LONG start = -7, length = -7;
    EXPECT_EQ(-1, ImgSpanFind(clear.data(), 0, &start, &length));

    // Gap 10, run 10, gap 10, run 10.
    const std::vector<BYTE> two = record({10, 10, 10, 10});
    EXPECT_EQ(1, ImgSpanFind(two.data(), 0, &start, &length));
    EXPECT_EQ(10, start);
    EXPECT_EQ(10, length);
    EXPECT_EQ(3, ImgSpanFind(two.data(), 20, &start, &length)) << "a run ending at x is not returned";
    EXPECT_EQ(30, start);
    EXPECT_EQ(3, ImgSpanFind(two.data(), 25, &start, &length)) << "from a gap, the next run";
    EXPECT_EQ(-1, ImgSpanFind(two.data(), 40, &start, &length));
    LONG delta = 0;
    EXPECT_EQ(3, ImgSpanNext(two.data(), &delta, &length, 1));
    EXPECT_EQ(20, delta);
    EXPECT_EQ(-1, ImgSpanNext(two.data(), &delta, &length, 3));

    // A row whose first pixel is set starts with a gap of 0.
    const std::vector<BYTE> leading = record({0, 5});
    EXPECT_EQ(1, ImgSpanFind(leading.data(), 0, &start, &length));
    EXPECT_EQ(0, start);
}

} // namespace
