#include "imaging/imaging_internal.h"
#include "imaging/imgmask.h"
#include "imaging/imgoperation.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs an operation on two 1 x 1 images and returns the destination.
ImgImagePtr onePixel(ImgImagePtr destination, const ImgImage* source, LONG operation)
{
    EXPECT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 1, 1, source, 0, 0, 1, 1, operation));
    return destination;
}

ImgImagePtr rgbPixel(BYTE blue, BYTE green, BYTE red)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
    image->pixels[0] = blue;
    image->pixels[1] = green;
    image->pixels[2] = red;
    return image;
}

ImgImagePtr greyPixel(BYTE value)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
    image->pixels[0] = value;
    return image;
}

ImgImagePtr bitPixel(BYTE bit)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
    ImgFill(image.get(), 0);
    ImgWriteIndex(image.get(), 0, 0, bit);
    return image;
}

} // namespace

TEST(ImgBitwise, ColourAndGreyRules)
{
    ImgImagePtr grey15 = greyPixel(15);
    ImgImagePtr anded = onePixel(rgbPixel(30, 20, 10), grey15.get(), IMG_OP_AND);
    EXPECT_EQ(anded->pixels[0], 14);
    EXPECT_EQ(anded->pixels[1], 4);
    EXPECT_EQ(anded->pixels[2], 10);

    ImgImagePtr green = rgbPixel(0, 255, 0);
    ImgImagePtr andNot = onePixel(greyPixel(200), green.get(), IMG_OP_AND_NOT);
    EXPECT_EQ(andNot->pixels[0], 80);

    ImgImagePtr set = bitPixel(1);
    ImgImagePtr orBit = onePixel(rgbPixel(1, 2, 3), set.get(), IMG_OP_OR);
    EXPECT_EQ(orBit->pixels[2], 255);
    ImgImagePtr notBit = onePixel(greyPixel(9), set.get(), IMG_OP_INVERT_SOURCE);
    EXPECT_EQ(notBit->pixels[0], 0);
    ImgImagePtr notRgb = onePixel(greyPixel(9), green.get(), IMG_OP_INVERT_SOURCE);
    EXPECT_EQ(notRgb->pixels[0], (3 * 255 + 255) / 10);
}

TEST(ImgBitwise, BitDestinationThresholds)
{
    struct Case {
        const char* name;
        BYTE before;
        BYTE grey;
        LONG operation;
        BYTE after;
    };
    const Case cases[] = {
        {"NOT of 128 sets", 0, 128, IMG_OP_INVERT_SOURCE, 1},
        {"NOT of 129 clears", 1, 129, IMG_OP_INVERT_SOURCE, 0},
        {"OR of 128 sets a clear bit", 0, 128, IMG_OP_OR, 1},
        {"OR of 127 leaves it", 0, 127, IMG_OP_OR, 0},
        {"XOR of 200 inverts a set bit", 1, 200, IMG_OP_XOR, 0},
        {"XOR of 200 inverts a clear bit", 0, 200, IMG_OP_XOR, 1},
        {"XOR of 100 changes nothing", 1, 100, IMG_OP_XOR, 1},
        {"AND of a dark source clears", 1, 100, IMG_OP_AND, 0},
        {"AND NOT of a bright source clears", 1, 200, IMG_OP_AND_NOT, 0},
        {"AND NOT of a dark source keeps", 1, 100, IMG_OP_AND_NOT, 1},
    };
    for (const Case& c : cases) {
        ImgImagePtr source = greyPixel(c.grey);
        ImgImagePtr result = onePixel(bitPixel(c.before), source.get(), c.operation);
        EXPECT_EQ(ImgReadIndex(result.get(), 0, 0), c.after) << c.name;
    }
}

TEST(ImgBitwise, InvertInPlaceKeepsNeighbouringBits)
{
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 24, 2, 0, 0));
    std::memset(bits->pixels, 0x5A, bits->pixelBytes);
    ASSERT_TRUE(ImgApplyOperation(nullptr, bits.get(), 3, 0, 14, 2, nullptr, 0, 0, 0, 0, IMG_OP_INVERT));
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 24; ++x) {
            BYTE original = BYTE((0x5A >> (7 - x % 8)) & 1);
            BYTE expected = x >= 3 && x <= 16 ? BYTE(1 - original) : original;
            ASSERT_EQ(ImgReadIndex(bits.get(), x, y), expected) << x << "," << y;
        }
}

TEST(ImgBitwise, PalettedResultsTurnBackIntoIndices)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgSetColorTableEntry(table.get(), 0, 3, 2, 1); // red 3, green 2, blue 1
    ImgSetColorTableEntry(table.get(), 1, 1, 2, 3);
    ImgSetColorTableEntry(table.get(), 2, 2, 0, 2);
    ImgSetColorTableEntry(table.get(), 3, 3, 2, 3);
    ImgAttachColorLookup(table.get(), 1);
    auto run = [&](LONG operation) {
        ImgImagePtr destination(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0));
        ImgImagePtr source(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0));
        destination->pixels[0] = 0;
        source->pixels[0] = 1;
        EXPECT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 1, 1, source.get(), 0, 0, 1, 1, operation));
        return destination->pixels[0];
    };
    EXPECT_EQ(run(IMG_OP_XOR), 2);
    EXPECT_EQ(run(IMG_OP_OR), 3);

    // Without the standard table or a look-up the indices stay, except the black and white
    // rules of a 1-bit source, which write index 0.
    ImgTablePtr plain(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    ImgImagePtr destination(ImgCreatePaletted(plain.get(), 2, 1, 8, 1, 0, 0));
    destination->pixels[0] = 1;
    destination->pixels[1] = 1;
    ImgImagePtr source(ImgCreate(IMG_TYPE_BIT, 2, 1, 0, 0));
    ImgFill(source.get(), 0x80); // pixel 0 set, pixel 1 clear
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 2, 1, source.get(), 0, 0, 2, 1, IMG_OP_AND));
    EXPECT_EQ(destination->pixels[0], 1);
    EXPECT_EQ(destination->pixels[1], 0);

    ImgImagePtr cube(ImgCreate(IMG_TYPE_PAL236, 1, 1, 0, 0));
    cube->pixels[0] = 0; // black
    ImgImagePtr white = bitPixel(1);
    ASSERT_TRUE(ImgApplyOperation(nullptr, cube.get(), 0, 0, 1, 1, white.get(), 0, 0, 1, 1, IMG_OP_OR));
    EXPECT_EQ(cube->pixels[0], 215);
}

TEST(ImgBitwise, EmptySelectionChangesNothing)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 4, 2, 0, 0));
    ImgFill(destination.get(), 0x0F);
    ImgSetSpanMask(destination.get(), ImgCreateSpanMask(4, 2));
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 4, 2, 0, 0));
    ImgFill(source.get(), 0xF0);
    EXPECT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 4, 2, source.get(), 0, 0, 4, 2, IMG_OP_OR));
    EXPECT_EQ(destination->pixels[0], 0x0F);
    EXPECT_EQ(destination->pixels[7], 0x0F);
}

TEST(ImgBitwise, CubeIndexTable)
{
    struct Case {
        BYTE red, green, blue, index;
    };
    const Case cases[] = {{248, 248, 248, 235}, {249, 249, 249, 215}, {0, 0, 0, 0},   {1, 1, 1, 216},
                          {128, 128, 128, 226}, {230, 0, 0, 180},     {255, 255, 255, 215}, {0, 26, 77, 6 + 2}};
    for (const Case& c : cases)
        EXPECT_EQ(ImgCubeIndex(c.red, c.green, c.blue), c.index) << int(c.red) << "," << int(c.green) << "," << int(c.blue);
}

namespace {

BYTE bitOf(const BYTE* row, LONG bit)
{
    return BYTE((row[bit >> 3] >> (7 - (bit & 7))) & 1);
}

} // namespace

// 1-bit runs of every length up to three bytes between every pair of bit numbers, for each
// operator: the bits of the run follow the operator and every bit around it stays.
TEST(ImgBitwise, BitRunsAtAnyAlignment)
{
    struct Operator {
        LONG operation;
        BYTE (*rule)(BYTE d, BYTE s);
    };
    const Operator operators[] = {
        {IMG_OP_AND, [](BYTE d, BYTE s) { return BYTE(d & s); }},
        {IMG_OP_OR, [](BYTE d, BYTE s) { return BYTE(d | s); }},
        {IMG_OP_XOR, [](BYTE d, BYTE s) { return BYTE(d ^ s); }},
        {IMG_OP_AND_NOT, [](BYTE d, BYTE s) { return BYTE(d & (1 - s)); }},
        {IMG_OP_INVERT_SOURCE, [](BYTE, BYTE s) { return BYTE(1 - s); }},
    };
    const BYTE sourceBytes[4] = {0xB3, 0x5C, 0xE1, 0x96}, destinationBytes[4] = {0x6D, 0xA5, 0x3C, 0xD2};
    ImgImagePtr source(ImgCreate(IMG_TYPE_BIT, 32, 1, 0, 0));
    ImgImagePtr destination(ImgCreate(IMG_TYPE_BIT, 32, 1, 0, 0));
    std::memcpy(source->pixels, sourceBytes, 4);
    for (const Operator& op : operators)
        for (LONG sx = 0; sx < 8; ++sx)
            for (LONG dx = 0; dx < 8; ++dx)
                for (LONG n = 1; n <= 24; ++n) {
                    std::memcpy(destination->pixels, destinationBytes, 4);
                    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), dx, 0, n, 1, source.get(), sx, 0, n, 1,
                                                  op.operation));
                    for (LONG x = 0; x < 32; ++x) {
                        const BYTE before = bitOf(destinationBytes, x);
                        const BYTE expected =
                            x >= dx && x < dx + n ? op.rule(before, bitOf(sourceBytes, sx + x - dx)) : before;
                        ASSERT_EQ(bitOf(destination->pixels, x), expected)
                            << "operation " << op.operation << " source bit " << sx << " destination bit " << dx
                            << " count " << n << " pixel " << x;
                    }
                }
}

TEST(ImgBitwise, ScaledOperandsTakeTheNearestSourcePixel)
{
    // Two grey columns 0x0F and 0xF0 shown over four: OR gives each half its column.
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ImgFill(destination.get(), 0x01);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    source->pixels[0] = 0x0F;
    source->pixels[1] = 0xF0;
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 4, 1, source.get(), 0, 0, 2, 1, IMG_OP_OR));
    const BYTE expected[4] = {0x0F, 0x0F, 0xF1, 0xF1};
    for (LONG x = 0; x < 4; ++x)
        EXPECT_EQ(destination->pixels[x], expected[x]) << x;
}

TEST(ImgBitwise, UnsupportedPairsAreRefused)
{
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 1, 1, 0, 0));
    ImgImagePtr pal4(ImgCreate(IMG_TYPE_PAL16, 2, 1, 0, 0));
    ImgImagePtr grey = greyPixel(7);
    ImgFill(quad.get(), 9);
    ImgFill(pal4.get(), 0x12);
    EXPECT_FALSE(ImgApplyOperation(nullptr, quad.get(), 0, 0, 1, 1, grey.get(), 0, 0, 1, 1, IMG_OP_XOR));
    EXPECT_FALSE(ImgApplyOperation(nullptr, pal4.get(), 0, 0, 1, 1, grey.get(), 0, 0, 1, 1, IMG_OP_AND));
    EXPECT_FALSE(ImgApplyOperation(nullptr, pal4.get(), 0, 0, 2, 1, nullptr, 0, 0, 0, 0, IMG_OP_INVERT));
    EXPECT_EQ(quad->pixels[0], 9);
    EXPECT_EQ(pal4->pixels[0], 0x12);
}
