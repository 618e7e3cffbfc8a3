#include "imaging/imaging_internal.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgmirror.h"
#include "imaging/imgoperation.h"
#include "imaging/imgpaste.h"
#include "imaging/imgprogress.h"
#include "platform/system/littleendian.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

ImgImagePtr numberedGrey(LONG width, LONG height)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, width, height, 0, 0));
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x)
            *ImgPixelAddress(image.get(), x, y) = BYTE(10 * y + x);
    return image;
}

// A span mask whose every row selects the columns [first, last].
ImgSpanMask* columnsSelected(LONG width, LONG height, WORD first, WORD last)
{
    ImgSpanMask* mask = ImgCreateSpanMask(width, height);
    size_t rowSize = 4 + 2 * 3;
    mask->rows = static_cast<BYTE*>(ImgMemRealloc(mask->rows, rowSize * size_t(height)));
    mask->size = DWORD(rowSize * size_t(height));
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = mask->rows + rowSize * size_t(y);
        platform::LePut32(row, DWORD(rowSize));
        platform::LePut16(row + 4, first);
        platform::LePut16(row + 6, WORD(last - first + 1));
        platform::LePut16(row + 8, WORD(width - last - 1));
    }
    return mask;
}

} // namespace

TEST(ImgOperation, SameSizePasteClipsBothRectangles)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 5, 3, 0, 0));
    ImgFill(destination.get(), 0);
    ImgImagePtr source = numberedGrey(10, 3);
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), -3, 0, 10, 3, source.get(), 0, 0, 10, 3, IMG_OP_PASTE));
    for (LONG x = 0; x < 5; ++x)
        EXPECT_EQ(greyAt(destination.get(), x, 2), 20 + 3 + x) << x;
}

TEST(ImgOperation, UnknownOrEmptyAnswersZero)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 5, 3, 0, 0));
    ImgImagePtr source = numberedGrey(5, 3);
    EXPECT_FALSE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 5, 3, source.get(), 0, 0, 5, 3, 18));
    EXPECT_FALSE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 5, 3, source.get(), 0, 0, 5, 3, 0));
    EXPECT_FALSE(ImgApplyOperation(nullptr, destination.get(), 5, 0, 5, 3, source.get(), 0, 0, 5, 3, IMG_OP_PASTE));
}

TEST(ImgOperation, FlipIgnoresAGivenSource)
{
    ImgImagePtr image = numberedGrey(4, 3);
    ImgImagePtr other = numberedGrey(4, 3);
    ImgFill(other.get(), 99);
    ASSERT_TRUE(ImgApplyOperation(nullptr, image.get(), 0, 0, 4, 3, other.get(), 0, 0, 1, 1, IMG_OP_FLIP));
    EXPECT_EQ(greyAt(image.get(), 1, 0), 21);
    EXPECT_EQ(greyAt(image.get(), 1, 1), 11);
    EXPECT_EQ(greyAt(image.get(), 1, 2), 1);
    ASSERT_TRUE(ImgApplyOperation(nullptr, image.get(), 1, 0, 3, 1, nullptr, 0, 0, 0, 0, IMG_OP_MIRROR));
    EXPECT_EQ(greyAt(image.get(), 0, 0), 20);
    EXPECT_EQ(greyAt(image.get(), 1, 0), 23);
    EXPECT_EQ(greyAt(image.get(), 3, 0), 21);
}

TEST(ImgOperation, DestinationSelectionLimitsThePasteAndTheBitwiseOperations)
{
    // White grey over clear bits: the paste and XOR both set exactly the selected columns.
    for (LONG operation : {IMG_OP_PASTE, IMG_OP_XOR}) {
        ImgImagePtr destination(ImgCreate(IMG_TYPE_BIT, 10, 10, 0, 0));
        ImgFill(destination.get(), 0);
        ImgSetSpanMask(destination.get(), columnsSelected(10, 10, 2, 4));
        ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 10, 10, 0, 0));
        ImgFill(source.get(), 255);
        ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 10, 10, source.get(), 0, 0, 10, 10, operation));
        for (LONG y = 0; y < 10; ++y)
            for (LONG x = 0; x < 10; ++x)
                ASSERT_EQ(ImgReadIndex(destination.get(), x, y), x >= 2 && x <= 4 ? 1 : 0)
                    << "operation " << operation << " at " << x << "," << y;
    }
}

TEST(ImgOperation, AutoPasteChoosesTheMemberByTheMasks)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ImgFill(destination.get(), 0);
    ImgMaskPlane* plane = ImgCreateMaskPlane(4, 1);
    const BYTE coverage[4] = {0, 51, 255, 128};
    std::memcpy(plane->bytes, coverage, 4);
    ImgSetMask(destination.get(), plane);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ImgFill(source.get(), 200);
    EXPECT_EQ(ImgAutoMaskFlags(destination.get(), source.get()), IMG_MASK_DEST_PLANE);
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 4, 1, source.get(), 0, 0, 4, 1, IMG_OP_PASTE_AUTO));
    const BYTE expected[4] = {0, 40, 200, 100};
    for (LONG x = 0; x < 4; ++x)
        EXPECT_EQ(greyAt(destination.get(), x, 0), expected[x]) << x;
    // The plain paste ignores the plane.
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 4, 1, source.get(), 0, 0, 4, 1, IMG_OP_PASTE));
    EXPECT_EQ(greyAt(destination.get(), 0, 0), 200);
}

TEST(ImgOperation, MaskedMembersNeedTheirMasks)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 9, 2, 0, 0));
    ImgFill(destination.get(), 1);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 9, 2, 0, 0));
    ImgFill(source.get(), 9);
    for (LONG op = IMG_OP_PASTE_MASKED; op <= IMG_OP_PASTE_ALL_MASKS; ++op)
        EXPECT_FALSE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 9, 2, source.get(), 0, 0, 9, 2, op)) << op;
    EXPECT_EQ(greyAt(destination.get(), 8, 1), 1);
}

TEST(ImgOperation, SourceSelectionPastesItsRunsOnly)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 12, 2, 0, 0));
    ImgFill(destination.get(), 1);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 12, 2, 0, 0));
    ImgFill(source.get(), 9);
    // Runs [0, 3) and [6, 9) in every row.
    ImgSpanMask* span = ImgCreateSpanMask(12, 2);
    const size_t rowSize = 4 + 2 * 5;
    span->rows = static_cast<BYTE*>(ImgMemRealloc(span->rows, 2 * rowSize));
    span->size = 2 * rowSize;
    for (int y = 0; y < 2; ++y) {
        BYTE* row = span->rows + y * rowSize;
        platform::LePut32(row, rowSize);
        const WORD runs[5] = {0, 3, 3, 3, 3};
        for (int k = 0; k < 5; ++k)
            platform::LePut16(row + 4 + 2 * k, runs[k]);
    }
    ImgSetSpanMask(source.get(), span);
    ASSERT_TRUE(
        ImgApplyOperation(nullptr, destination.get(), 0, 0, 12, 2, source.get(), 0, 0, 12, 2, IMG_OP_PASTE_SELECTED));
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 12; ++x)
            EXPECT_EQ(greyAt(destination.get(), x, y), (x < 3 || (x >= 6 && x < 9)) ? 9 : 1) << x << "," << y;
    // A scaled paste cannot clip by the source's selection.
    ImgFill(destination.get(), 1);
    EXPECT_FALSE(
        ImgApplyOperation(nullptr, destination.get(), 0, 0, 6, 1, source.get(), 0, 0, 12, 2, IMG_OP_PASTE_SELECTED));
    EXPECT_EQ(greyAt(destination.get(), 0, 0), 1);
}

TEST(ImgOperation, SourcePlaneIsTheOnlyMaskWithoutADestinationPlane)
{
    ImgImagePtr destination(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    ImgFill(destination.get(), 0);
    ImgImagePtr source(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    ImgFill(source.get(), 255);
    ImgMaskPlane* plane = ImgCreateMaskPlane(2, 1);
    plane->bytes[0] = 255;
    plane->bytes[1] = 102;
    ImgSetMask(source.get(), plane);
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 2, 1, source.get(), 0, 0, 2, 1,
                                  IMG_OP_PASTE_SOURCE_MASK_MASKED));
    EXPECT_EQ(ImgPixelAddress(destination.get(), 0, 0)[1], 255);
    EXPECT_EQ(ImgPixelAddress(destination.get(), 1, 0)[2], 102);
}

TEST(ImgOperation, MaskWeightedBlendAcrossFormats)
{
    // (destination, source) pairs through a destination plane of one coverage value.
    auto blendInto = [](ImgImage* destination, const ImgImage* source, BYTE coverage) {
        ImgMaskPlane* plane = ImgCreateMaskPlane(destination->width, destination->height);
        ImgDestroyMaskPlane(ImgSetMask(destination, plane));
        std::memset(plane->bytes, coverage, size_t(plane->size));
        return ImgApplyOperation(nullptr, destination, 0, 0, 1, 1, source, 0, 0, 1, 1, IMG_OP_PASTE_MASKED);
    };
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
    rgb->pixels[0] = 10;
    rgb->pixels[1] = 20;
    rgb->pixels[2] = 30;
    ASSERT_TRUE(blendInto(grey.get(), rgb.get(), 255));
    EXPECT_EQ(grey->pixels[0], 22);

    ImgImagePtr bit(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
    ImgImagePtr grey200(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
    grey200->pixels[0] = 200;
    ImgFill(bit.get(), 0);
    ASSERT_TRUE(blendInto(bit.get(), grey200.get(), 128));
    EXPECT_EQ(ImgReadIndex(bit.get(), 0, 0), 0);
    ImgFill(bit.get(), 0xFF);
    ASSERT_TRUE(blendInto(bit.get(), grey200.get(), 128));
    EXPECT_EQ(ImgReadIndex(bit.get(), 0, 0), 1);

    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    ImgSetColorTableEntry(table.get(), 1, 255, 0, 0);
    ImgImagePtr pal(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0));
    pal->pixels[0] = 1;
    ImgImagePtr into(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0));
    ImgFill(into.get(), 7);
    ASSERT_TRUE(blendInto(into.get(), pal.get(), 255));
    EXPECT_EQ(into->pixels[0], 0);
    EXPECT_EQ(into->pixels[1], 0);
    EXPECT_EQ(into->pixels[2], 255);

    // A table with neither the standard kind nor a look-up takes no blended colours.
    ImgImagePtr palTarget(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0));
    palTarget->pixels[0] = 0;
    ASSERT_TRUE(blendInto(palTarget.get(), pal.get(), 255));
    EXPECT_EQ(palTarget->pixels[0], 0);
    ImgAttachColorLookup(table.get(), 1);
    ASSERT_TRUE(blendInto(palTarget.get(), pal.get(), 255));
    EXPECT_EQ(palTarget->pixels[0], 1);

    // 1-bit from paletted has no one-mask kernel: nothing changes, TRUE.
    ImgFill(bit.get(), 0);
    EXPECT_TRUE(blendInto(bit.get(), pal.get(), 255));
    EXPECT_EQ(ImgReadIndex(bit.get(), 0, 0), 0);
}

TEST(ImgOperation, ScaledRowCounts)
{
    struct Case {
        LONG s, d;
        std::vector<LONG> counts;
    };
    const std::vector<Case> cases = {
        {3, 4, {2, 1, 1}}, {2, 3, {2, 1}}, {5, 3, {1, 0, 1, 0, 1}}, {10, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {2, 4, {2, 2}}, {4, 4, {1, 1, 1, 1}}, {3, 7, {3, 2, 2}}, {4, 6, {2, 1, 2, 1}}, {6, 4, {1, 1, 0, 1, 0, 1}},
        // Source row 7 starts at 91 / 10 = 9 remainder 1: 2 x 1 < 7, so it is not raised.
        {10, 13, {2, 1, 1, 2, 1, 1, 1, 2, 1, 1}},
    };
    for (const Case& c : cases)
        for (LONG i = 0; i < c.s; ++i)
            EXPECT_EQ(ImgScaledRowCount(c.s, c.d, i), c.counts[size_t(i)]) << c.s << "->" << c.d << " row " << i;
}

TEST(ImgOperation, ScaledPasteByNearestPixel)
{
    ImgImagePtr source = numberedGrey(3, 5);
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 5, 3, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(nullptr, destination.get(), 0, 0, 5, 3, source.get(), 0, 0, 3, 5, IMG_OP_PASTE));
    // Columns 3 -> 5 copy 1, 2, 2; rows 5 -> 3 show rows 0, 2, 4.
    const BYTE columns[5] = {0, 1, 1, 2, 2};
    const BYTE rows[3] = {0, 2, 4};
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 5; ++x)
            EXPECT_EQ(greyAt(destination.get(), x, y), 10 * rows[y] + columns[x]) << x << "," << y;
}

// A plane of one row whose bytes are given, set on the image.
void setPlane(ImgImage* image, const std::vector<BYTE>& bytes)
{
    ImgMaskPlane* plane = ImgCreateMaskPlane(LONG(bytes.size()), 1);
    std::memcpy(plane->bytes, bytes.data(), bytes.size());
    ImgDestroyMaskPlane(ImgSetMask(image, plane));
}

TEST(ImgOperation, WeightedPasteWithinOneFormatStepsTowardTheSource)
{
    // d + (s - d) w / 255 truncating toward zero, with w a mask byte, the opacity, or their
    // product divided once (0 for a mask that does not take part).
    struct Case {
        const char* name;
        BYTE d, s, sourceMask, destinationMask, opacity, expected;
    };
    const Case cases[] = {
        {"a downward step truncates toward zero", 100, 0, 100, 0, 255, 61},
        {"opacity alone", 100, 0, 0, 0, 100, 61},
        {"mask and opacity", 100, 200, 255, 0, 128, 150},
        {"two masks", 0, 255, 200, 200, 255, 156},
        {"two masks and opacity, one division", 0, 255, 200, 200, 200, 123},
        {"the destination's plane alone", 255, 0, 0, 128, 255, 127},
    };
    for (const Case& c : cases) {
        ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
        ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
        destination->pixels[0] = c.d;
        source->pixels[0] = c.s;
        LONG operation = IMG_OP_PASTE;
        if (c.sourceMask != 0 && c.destinationMask != 0)
            operation = IMG_OP_PASTE_SOURCE_MASK_MASKED;
        else if (c.sourceMask != 0)
            operation = IMG_OP_PASTE_SOURCE_MASK;
        else if (c.destinationMask != 0)
            operation = IMG_OP_PASTE_MASKED;
        if (c.sourceMask != 0)
            setPlane(source.get(), {c.sourceMask});
        if (c.destinationMask != 0)
            setPlane(destination.get(), {c.destinationMask});
        ContextPtr context(ImgCreatePaintContext());
        ImgSetOpacity(context.get(), c.opacity);
        ASSERT_TRUE(ImgApplyOperation(context.get(), destination.get(), 0, 0, 1, 1, source.get(), 0, 0, 1, 1, operation))
            << c.name;
        EXPECT_EQ(destination->pixels[0], c.expected) << c.name;
    }
}

TEST(ImgOperation, MaskedBitsAndTwoMaskIndicesAreCopiedNotBlended)
{
    // Bits: copied wherever the mask is not 0, a mask of 1 included.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    ImgImagePtr ones(ImgCreate(IMG_TYPE_BIT, 8, 1, 0, 0));
    ImgFill(bits.get(), 0);
    ImgFill(ones.get(), 0xFF);
    setPlane(ones.get(), {0, 1, 127, 128, 255, 0, 1, 0});
    ASSERT_TRUE(ImgApplyOperation(nullptr, bits.get(), 0, 0, 8, 1, ones.get(), 0, 0, 8, 1, IMG_OP_PASTE_SOURCE_MASK));
    EXPECT_EQ(bits->pixels[0], 0x7A); // 0111 1010
    // Through two masks only where both are not 0.
    ImgFill(bits.get(), 0);
    setPlane(bits.get(), {1, 1, 1, 0, 1, 1, 1, 1});
    ASSERT_TRUE(
        ImgApplyOperation(nullptr, bits.get(), 0, 0, 8, 1, ones.get(), 0, 0, 8, 1, IMG_OP_PASTE_SOURCE_MASK_MASKED));
    EXPECT_EQ(bits->pixels[0], 0x6A); // 0110 1010

    // Indices through two masks keep their numbers, though the tables differ.
    ImgTablePtr sourceTable(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgTablePtr destinationTable(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgSetColorTableEntry(sourceTable.get(), 3, 255, 0, 0);
    ImgImagePtr from(ImgCreatePaletted(sourceTable.get(), 2, 1, 8, 1, 0, 0));
    ImgImagePtr into(ImgCreatePaletted(destinationTable.get(), 2, 1, 8, 1, 0, 0));
    ImgFill(from.get(), 3);
    ImgFill(into.get(), 1);
    setPlane(from.get(), {9, 9});
    setPlane(into.get(), {200, 0});
    ASSERT_TRUE(
        ImgApplyOperation(nullptr, into.get(), 0, 0, 2, 1, from.get(), 0, 0, 2, 1, IMG_OP_PASTE_SOURCE_MASK_MASKED));
    EXPECT_EQ(into->pixels[0], 3);
    EXPECT_EQ(into->pixels[1], 1);
}

TEST(ImgOperation, TranslucentPasteOnlyForByteFormatsOfOneKind)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetOpacity(context.get(), 128);
    ImgImagePtr destination(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    ImgFill(destination.get(), 0);
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    ImgFill(source.get(), 255);
    ASSERT_TRUE(ImgApplyOperation(context.get(), destination.get(), 0, 0, 2, 1, source.get(), 0, 0, 2, 1, IMG_OP_PASTE));
    EXPECT_EQ(greyAt(destination.get(), 0, 0), 128);
    ImgImagePtr paletted(ImgCreate(IMG_TYPE_PAL236, 2, 1, 0, 0));
    ImgFill(paletted.get(), 3);
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0));
    ImgFill(rgb.get(), 255);
    EXPECT_TRUE(ImgApplyOperation(context.get(), paletted.get(), 0, 0, 2, 1, rgb.get(), 0, 0, 2, 1, IMG_OP_PASTE));
    EXPECT_EQ(paletted->pixels[0], 3);
}

TEST(ImgOperation, UnsupportedPairsAreRefused)
{
    ImgImagePtr quad(ImgCreate(IMG_TYPE_QUAD, 2, 2, 0, 0));
    ImgImagePtr grey = numberedGrey(2, 2);
    ImgImagePtr pal4(ImgCreate(IMG_TYPE_PAL16, 2, 2, 0, 0));
    ImgFill(quad.get(), 9);
    ImgFill(pal4.get(), 0x11);
    EXPECT_FALSE(ImgApplyOperation(nullptr, quad.get(), 0, 0, 2, 2, grey.get(), 0, 0, 2, 2, IMG_OP_PASTE));
    EXPECT_FALSE(ImgApplyOperation(nullptr, pal4.get(), 0, 0, 2, 2, grey.get(), 0, 0, 2, 2, IMG_OP_PASTE));
    EXPECT_EQ(quad->pixels[0], 9);
    EXPECT_EQ(pal4->pixels[0], 0x11);
}

TEST(ImgMirror, SubBytePixelsKeepTheirNeighbours)
{
    // 1 bit: rectangle 3..12 of a 16-pixel row.
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 16, 1, 0, 0));
    const BYTE before[2] = {0xB1, 0x2D}; // 1011 0001 0010 1101
    std::memcpy(bits->pixels, before, 2);
    ImgRect rect{3, 0, 12, 0};
    ASSERT_TRUE(ImgMirrorRect(nullptr, bits.get(), &rect));
    for (LONG x = 0; x < 16; ++x) {
        LONG from = x >= 3 && x <= 12 ? 15 - x : x;
        BYTE expected = BYTE((before[from / 8] >> (7 - from % 8)) & 1);
        EXPECT_EQ(ImgReadIndex(bits.get(), x, 0), expected) << x;
    }
    // 4 bits: pixels 1..4 of a 6-pixel row.
    ImgImagePtr nibbles(ImgCreate(IMG_TYPE_PAL16, 6, 1, 0, 0));
    for (LONG x = 0; x < 6; ++x)
        ImgWriteIndex(nibbles.get(), x, 0, BYTE(x + 1));
    ImgRect middle{1, 0, 4, 0};
    ASSERT_TRUE(ImgMirrorRect(nullptr, nibbles.get(), &middle));
    const BYTE mirrored[6] = {1, 5, 4, 3, 2, 6};
    for (LONG x = 0; x < 6; ++x)
        EXPECT_EQ(ImgReadIndex(nibbles.get(), x, 0), mirrored[x]) << x;
}

TEST(ImgMirror, FlipOfBitsKeepsTheBitsAroundTheRectangle)
{
    // Columns 3-20 of three rows of 32 bits: rows 0 and 2 change places there, row 1 stays.
    const BYTE rows[3][4] = {{0xB3, 0x5C, 0xE1, 0x96}, {0x6D, 0xA5, 0x3C, 0xD2}, {0x0F, 0xF0, 0x55, 0xAA}};
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 32, 3, 0, 0));
    for (LONG y = 0; y < 3; ++y)
        std::memcpy(ImgPixelAddress(bits.get(), 0, y), rows[y], 4);
    ImgRect rect{3, 2, 20, 0};
    ASSERT_TRUE(ImgFlipRect(nullptr, bits.get(), &rect));
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 32; ++x) {
            const LONG from = x >= 3 && x <= 20 ? 2 - y : y;
            EXPECT_EQ(ImgReadIndex(bits.get(), x, y), (rows[from][x / 8] >> (7 - x % 8)) & 1) << x << "," << y;
        }
}

TEST(ImgMirror, FlipExchangesRowPartsOnly)
{
    ImgImagePtr nibbles(ImgCreate(IMG_TYPE_PAL16, 16, 2, 0, 0));
    for (LONG x = 0; x < 16; ++x) {
        ImgWriteIndex(nibbles.get(), x, 0, BYTE(x % 16));
        ImgWriteIndex(nibbles.get(), x, 1, BYTE(15 - x % 16));
    }
    ImgRect rect{1, 1, 6, 0};
    ASSERT_TRUE(ImgFlipRect(nullptr, nibbles.get(), &rect));
    for (LONG x = 0; x < 16; ++x) {
        bool inside = x >= 1 && x <= 6;
        EXPECT_EQ(ImgReadIndex(nibbles.get(), x, 0), inside ? 15 - x : x) << x;
        EXPECT_EQ(ImgReadIndex(nibbles.get(), x, 1), inside ? x : 15 - x) << x;
    }
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 3, 0, 0));
    for (LONG y = 0; y < 3; ++y)
        std::memset(ImgPixelAddress(rgb.get(), 0, y), y + 1, 6);
    ImgRect all{0, 2, 1, 0};
    ASSERT_TRUE(ImgFlipRect(nullptr, rgb.get(), &all));
    EXPECT_EQ(*ImgPixelAddress(rgb.get(), 1, 0), 3);
    EXPECT_EQ(*ImgPixelAddress(rgb.get(), 1, 1), 2);
    EXPECT_EQ(*ImgPixelAddress(rgb.get(), 1, 2), 1);
    ImgTablePtr four(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgImagePtr twoBits(ImgCreatePaletted(four.get(), 4, 2, 2, 1, 0, 0));
    ImgRect any{0, 1, 3, 0};
    EXPECT_FALSE(ImgFlipRect(nullptr, twoBits.get(), &any));
    EXPECT_FALSE(ImgMirrorRect(nullptr, twoBits.get(), &any));
}

TEST(ImgProgressReports, AbortAndChunks)
{
    static std::vector<LONG> done;
    static int answerFalseAt = -1;
    ContextPtr context(ImgCreatePaintContext());
    context->progressProc = [](LONG d, LONG, LPARAM) {
        done.push_back(d);
        return static_cast<int>(done.size()) != answerFalseAt ? TRUE : FALSE;
    };
    done.clear();
    answerFalseAt = 1;
    ImgProgress progress;
    ImgProgressInit(&progress, context.get(), 100);
    int rows = 0;
    while (ImgProgressStep(&progress))
        ++rows;
    EXPECT_EQ(rows, 4);

    done.clear();
    answerFalseAt = -1;
    ImgProgressInit(&progress, context.get(), 107);
    for (int i = 0; i < 107; ++i)
        ASSERT_TRUE(ImgProgressStep(&progress));
    ASSERT_GE(done.size(), 2u);
    EXPECT_EQ(done[0], 7);
    EXPECT_EQ(done[1], 12);
    EXPECT_EQ(done.back(), 107);
}

TEST(ImgOperation, SmoothScalingAveragesAndInterpolates)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), 2);
    // 4 x 4 -> 2 x 2: area averages of 2 x 2 blocks.
    ImgImagePtr source(ImgCreate(IMG_TYPE_GREY, 4, 4, 0, 0));
    const BYTE values[4][4] = {{0, 100, 8, 8}, {100, 200, 8, 8}, {40, 40, 0, 255}, {40, 40, 255, 0}};
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            *ImgPixelAddress(source.get(), x, y) = values[y][x];
    ImgImagePtr half(ImgCreate(IMG_TYPE_GREY, 2, 2, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(context.get(), half.get(), 0, 0, 2, 2, source.get(), 0, 0, 4, 4, IMG_OP_PASTE));
    EXPECT_EQ(greyAt(half.get(), 0, 0), 100);
    EXPECT_EQ(greyAt(half.get(), 1, 0), 8);
    EXPECT_EQ(greyAt(half.get(), 0, 1), 40);
    EXPECT_EQ(greyAt(half.get(), 1, 1), 127);

    // 1 x 2 -> 1 x 4: the first row repeats while the phase is under the destination size,
    // then the rows are interpolated, then the last row repeats.
    ImgImagePtr two(ImgCreate(IMG_TYPE_GREY, 1, 2, 0, 0));
    *ImgPixelAddress(two.get(), 0, 0) = 0;
    *ImgPixelAddress(two.get(), 0, 1) = 200;
    ImgImagePtr four(ImgCreate(IMG_TYPE_GREY, 1, 4, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(context.get(), four.get(), 0, 0, 1, 4, two.get(), 0, 0, 1, 2, IMG_OP_PASTE));
    const BYTE expected[4] = {0, 0, 100, 200};
    for (LONG y = 0; y < 4; ++y)
        EXPECT_EQ(greyAt(four.get(), 0, y), expected[y]) << y;

    // A one-row source is scaled by nearest pixel whatever the mode.
    ImgImagePtr row(ImgCreate(IMG_TYPE_GREY, 2, 1, 0, 0));
    *ImgPixelAddress(row.get(), 0, 0) = 10;
    *ImgPixelAddress(row.get(), 1, 0) = 250;
    ImgImagePtr wide(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(context.get(), wide.get(), 0, 0, 4, 1, row.get(), 0, 0, 2, 1, IMG_OP_PASTE));
    EXPECT_EQ(greyAt(wide.get(), 1, 0), 10);
    EXPECT_EQ(greyAt(wide.get(), 2, 0), 250);
}

TEST(ImgOperation, SmoothScalingOfBitsGoesThroughGrey)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), 2);
    ImgImagePtr bits(ImgCreate(IMG_TYPE_BIT, 2, 2, 0, 0));
    ImgFill(bits.get(), 0);
    ImgWriteIndex(bits.get(), 0, 0, 1);
    ImgWriteIndex(bits.get(), 0, 1, 1);
    ImgWriteIndex(bits.get(), 1, 1, 1);
    ImgImagePtr one(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
    ImgFill(one.get(), 0);
    ASSERT_TRUE(ImgApplyOperation(context.get(), one.get(), 0, 0, 1, 1, bits.get(), 0, 0, 2, 2, IMG_OP_PASTE));
    EXPECT_EQ(ImgReadIndex(one.get(), 0, 0), 1); // 3 of 4 set: grey 191
    ImgImagePtr grey(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0));
    ASSERT_TRUE(ImgApplyOperation(context.get(), grey.get(), 0, 0, 1, 1, bits.get(), 0, 0, 2, 2, IMG_OP_PASTE));
    EXPECT_EQ(greyAt(grey.get(), 0, 0), 191);
}
