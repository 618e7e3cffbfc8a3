#include "imaging/imgtransform.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "tests/imaging/imgdraw_test_util.h"
#include "tests/imaging/imgtest_util.h"
#include "tests/imaging/imgvectorlevels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr BYTE kBackground = 0xEE;

// Grey images from rows of values in memory order (row 0, the bottom, first).
ImgImagePtr greyImage(const std::vector<std::vector<int>>& rows)
{
    ImgImagePtr image(ImgCreate(IMG_TYPE_GREY, static_cast<LONG>(rows[0].size()), static_cast<LONG>(rows.size()), 0, 0));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            *ImgPixelAddress(image.get(), static_cast<LONG>(x), static_cast<LONG>(y)) = static_cast<BYTE>(rows[y][x]);
    return image;
}

std::vector<std::vector<int>> greyRows(const ImgImage* image)
{
    std::vector<std::vector<int>> rows(image->height, std::vector<int>(image->width));
    for (LONG y = 0; y < image->height; ++y)
        for (LONG x = 0; x < image->width; ++x)
            rows[y][x] = *ImgPixelAddress(image, x, y);
    return rows;
}

ImgImagePtr background(DWORD type, LONG width, LONG height)
{
    ImgImagePtr image(ImgCreate(type, width, height, 0, 0));
    ImgFill(image.get(), kBackground);
    return image;
}

const std::vector<std::vector<int>> kSource = {{0, 100}, {200, 40}}; // S(0,0)=0, S(1,0)=100, S(0,1)=200, S(1,1)=40
constexpr int E = kBackground;

struct PixelCase {
    const char* name;
    ImgMatrix matrix;
    DWORD resample;
    std::vector<std::vector<int>> source;
    std::vector<std::vector<int>> expected; // 4 x 4, row 0 first
};

class ImgTransformPixels : public ::testing::TestWithParam<PixelCase> {};

TEST_P(ImgTransformPixels, WritesExactlyTheCoveredPixels)
{
    const PixelCase& c = GetParam();
    ImgImagePtr source = greyImage(c.source);
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), c.resample);
    const ImgMatrix& m = c.matrix;
    ASSERT_TRUE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, m.a, m.b, m.tx, m.c, m.d, m.ty));
    EXPECT_EQ(greyRows(destination.get()), c.expected);
}

// The general cases were worked by hand from the fixed-point walk: source column Y/2 and row
// (3 - X)/2 for the magnifying quarter turn; the last source row and column never blend.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImgTransformPixels,
    ::testing::Values(
        PixelCase{"IdentityIsAPaste", {1, 0, 0, 0, 1, 0}, 1, kSource,
                  {{0, 100, E, E}, {200, 40, E, E}, {E, E, E, E}, {E, E, E, E}}},
        PixelCase{"Translation", {1, 0, 1, 0, 1, 2}, 1, kSource,
                  {{E, E, E, E}, {E, E, E, E}, {E, 0, 100, E}, {E, 200, 40, E}}},
        PixelCase{"MirroredPasteThenMirror", {-1, 0, 3, 0, 1, 0}, 1, kSource,
                  {{E, E, 100, 0}, {E, E, 40, 200}, {E, E, E, E}, {E, E, E, E}}},
        PixelCase{"HalfTurnIsPasteMirrorAndFlip", {-1, 0, 1, 0, -1, 1}, 1, kSource,
                  {{40, 200, E, E}, {100, 0, E, E}, {E, E, E, E}, {E, E, E, E}}},
        PixelCase{"DoubledPaste", {2, 0, 0, 0, 2, 0}, 1, kSource,
                  {{0, 0, 100, 100}, {0, 0, 100, 100}, {200, 200, 40, 40}, {200, 200, 40, 40}}},
        PixelCase{"QuarterTurnUnitDivisor", {0, -1, 1, 1, 0, 0}, 1, {{1, 2, 3}, {4, 5, 6}},
                  {{4, 1, E, E}, {5, 2, E, E}, {6, 3, E, E}, {E, E, E, E}}},
        PixelCase{"MagnifiedQuarterTurnNearest", {0, -2, 3, 2, 0, 0}, 1, kSource,
                  {{200, 200, 0, 0}, {200, 200, 0, 0}, {40, 40, 100, 100}, {E, E, E, E}}},
        PixelCase{"MagnifiedQuarterTurnBilinear", {0, -2, 3, 2, 0, 0}, 2, kSource,
                  {{200, 200, 100, 0}, {200, 200, 85, 50}, {40, 40, 100, 100}, {E, E, E, E}}},
        // A negative determinant blends with weights of |m|, like its mirror image.
        PixelCase{"NegativeDeterminantBilinear", {0, 2, 0, 2, 0, 0}, 2, kSource,
                  {{0, 100, 200, 200}, {50, 85, 200, 200}, {100, 100, 40, 40}, {E, E, E, E}}},
        // Column 2 lies just beyond the mapped edge: it samples source row -0.5, which
        // truncates to 0, so the first row repeats there.
        PixelCase{"EdgeBeyondSampleRepeatsFirstRow", {0, -1, 1.5, 1, 0, 0}, 1, {{1, 2, 3}, {4, 5, 6}},
                  {{4, 1, 1, E}, {5, 2, 2, E}, {6, 3, 3, E}, {E, E, E, E}}}),
    [](const ::testing::TestParamInfo<PixelCase>& info) { return std::string(info.param.name); });

TEST(ImgTransform, MaskHoleStopsBlendingAcrossIt)
{
    ImgImagePtr source = greyImage(kSource);
    ImgMaskPlane* mask = ImgCreateMaskPlane(2, 2);
    std::memset(mask->bytes, 255, static_cast<size_t>(mask->size));
    mask->bytes[mask->stride + 1] = 0; // (1, 1)
    ImgSetMask(source.get(), mask);
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), 2);
    ASSERT_TRUE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, 0, -2, 3, 2, 0, 0));
    std::vector<std::vector<int>> expected = {{200, 200, 0, 0}, {200, 200, 0, 0}, {40, 40, 100, 100}, {E, E, E, E}};
    EXPECT_EQ(greyRows(destination.get()), expected);
}

TEST(ImgTransform, RectangleLimitsTheWrittenPixels)
{
    ImgImagePtr source = greyImage({{1, 2, 3}, {4, 5, 6}});
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    ImgRect rect{1, 2, 3, 1};
    ASSERT_TRUE(ImgTransform(nullptr, source.get(), destination.get(), &rect, 0, -1, 1, 1, 0, 0));
    std::vector<std::vector<int>> expected = {{E, E, E, E}, {E, 2, E, E}, {E, 3, E, E}, {E, E, E, E}};
    EXPECT_EQ(greyRows(destination.get()), expected);
}

TEST(ImgTransform, SourceMappedOutsideTouchesNothing)
{
    ImgImagePtr source = greyImage(kSource);
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    for (const ImgMatrix& m : {ImgMatrix{0, -1, 1, 1, 0, 50}, ImgMatrix{0, -1, -20, 1, 0, 1}, ImgMatrix{1, 0, 9, 0, 1, 0}}) {
        ASSERT_TRUE(ImgTransform(nullptr, source.get(), destination.get(), nullptr, m.a, m.b, m.tx, m.c, m.d, m.ty));
        std::vector<std::vector<int>> untouched(4, std::vector<int>(4, E));
        EXPECT_EQ(greyRows(destination.get()), untouched);
    }
}

// Formats below a byte: the nibble and the bit of destination column 5, neighbours kept.
TEST(ImgTransform, SubBytePixelsKeepTheirNeighbours)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 16));
    ImgImagePtr nibbleSource(ImgCreatePaletted(table.get(), 1, 1, 4, 1, 0, 0));
    nibbleSource->pixels[0] = 0x70;
    ImgImagePtr nibbles(ImgCreatePaletted(table.get(), 8, 1, 4, 1, 0, 0));
    ImgFill(nibbles.get(), 0xAB);
    ASSERT_TRUE(ImgTransform(nullptr, nibbleSource.get(), nibbles.get(), nullptr, 1, 1e-9, 5, 0, 1, 0));
    EXPECT_EQ(nibbles->pixels[1], 0xAB);
    EXPECT_EQ(nibbles->pixels[2], 0xA7);
    EXPECT_EQ(nibbles->pixels[3], 0xAB);

    ImgImagePtr bitSource(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0));
    bitSource->pixels[0] = 0x00;
    ImgImagePtr bits = background(IMG_TYPE_BIT, 8, 1);
    ImgFill(bits.get(), 0xFF);
    ContextPtr bilinear(ImgCreatePaintContext());
    ImgSetResampleMode(bilinear.get(), 2); // 1-bit sources are always sampled nearest
    ASSERT_TRUE(ImgTransform(bilinear.get(), bitSource.get(), bits.get(), nullptr, 1, 1e-9, 5, 0, 1, 0));
    EXPECT_EQ(bits->pixels[0], 0xFB);
}

ImgTablePtr threeColourTable(bool withLookup)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 3));
    ImgSetColorTableEntry(table.get(), 0, 0, 0, 0);
    ImgSetColorTableEntry(table.get(), 1, 200, 200, 200);
    ImgSetColorTableEntry(table.get(), 2, 100, 100, 100);
    if (withLookup) {
        EXPECT_TRUE(ImgAttachColorLookup(table.get(), 1));
    }
    return table;
}

TEST(ImgTransform, PalettedBilinearBlendsColoursAndNeedsTheInverseLookup)
{
    for (bool withLookup : {true, false}) {
        ImgTablePtr table = threeColourTable(withLookup);
        ImgImagePtr source(ImgCreatePaletted(table.get(), 2, 2, 8, 1, 0, 0));
        ImgFill(source.get(), 0);
        *ImgPixelAddress(source.get(), 1, 0) = 1; // black beside light grey
        ImgImagePtr destination(ImgCreatePaletted(table.get(), 4, 4, 8, 1, 0, 0));
        ImgFill(destination.get(), 9);
        ContextPtr context(ImgCreatePaintContext());
        ImgSetResampleMode(context.get(), 2);
        ASSERT_TRUE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, 0, -2, 3, 2, 0, 0));
        // (3, 1) samples halfway between black and light grey: mid grey is entry 2.
        EXPECT_EQ(*ImgPixelAddress(destination.get(), 3, 1), withLookup ? 2 : 9);
        EXPECT_EQ(*ImgPixelAddress(destination.get(), 3, 3), 9);
    }
}

TEST(ImgTransform, FourChannelBilinearBlendsEveryByte)
{
    ImgImagePtr source(ImgCreate(IMG_TYPE_QUAD, 2, 2, 0, 0));
    const BYTE pixels[4][4] = {{0, 10, 20, 30}, {100, 110, 120, 130}, {200, 210, 220, 230}, {40, 50, 60, 70}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(ImgPixelAddress(source.get(), i % 2, i / 2), pixels[i], 4);
    ImgImagePtr destination = background(IMG_TYPE_QUAD, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), 2);
    ASSERT_TRUE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, 0, -2, 3, 2, 0, 0));
    const BYTE* blended = ImgPixelAddress(destination.get(), 2, 1);
    // Halfway in both directions from the four pixels, truncated at each step.
    EXPECT_EQ(std::vector<int>(blended, blended + 4), (std::vector<int>{85, 95, 105, 115}));
}

struct RefusalCase {
    const char* name;
    ImgMatrix matrix;
    DWORD resample;
    ImgRect rect;
    bool differentTypes;
};

class ImgTransformRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImgTransformRefusal, FailsAndLeavesTheDestination)
{
    const RefusalCase& c = GetParam();
    ImgImagePtr source = greyImage(kSource);
    ImgImagePtr destination = background(c.differentTypes ? IMG_TYPE_RGB : IMG_TYPE_GREY, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    ImgSetResampleMode(context.get(), c.resample);
    const ImgMatrix& m = c.matrix;
    EXPECT_FALSE(ImgTransform(context.get(), source.get(), destination.get(), &c.rect, m.a, m.b, m.tx, m.c, m.d, m.ty));
    std::vector<BYTE> untouched(destination->pixelBytes, kBackground);
    EXPECT_EQ(std::vector<BYTE>(destination->pixels, destination->pixels + destination->pixelBytes), untouched);
}

constexpr ImgRect kWhole{0, 3, 3, 0};
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ImgTransformRefusal,
    ::testing::Values(RefusalCase{"TypesDiffer", {1, 0, 0, 0, 1, 0}, 1, kWhole, true},
                      RefusalCase{"RightBeyondWidth", {1, 0, 0, 0, 1, 0}, 1, {0, 3, 4, 0}, false},
                      RefusalCase{"NegativeBottom", {1, 0, 0, 0, 1, 0}, 1, {0, 3, 3, -1}, false},
                      RefusalCase{"AxisAlignedZeroScale", {0, 0, 0, 0, 1, 0}, 1, kWhole, false},
                      RefusalCase{"SingularSkew", {1, 1, 0, 1, 1, 0}, 1, kWhole, false},
                      RefusalCase{"DeterminantBelowFixedPoint", {1e-5, 1e-5, 0, -1e-5, 1e-5, 0}, 1, kWhole, false},
                      RefusalCase{"NotFinite", {1, kNaN, 0, 0, 1, 0}, 1, kWhole, false},
                      RefusalCase{"BilinearBeyondDivisorLimit", {0, -40, 3, 40, 0, 0}, 2, kWhole, false},
                      RefusalCase{"NumeratorsBeyond32Bits", {0, -1, 1e6, 1, 0, 0}, 1, kWhole, false},
                      RefusalCase{"DivisorBeyond32Bits", {0, -400, 3, 400, 0, 0}, 1, kWhole, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(ImgTransform, MissingImagesAreRefused)
{
    ImgImagePtr image = greyImage(kSource);
    EXPECT_FALSE(ImgTransform(nullptr, nullptr, image.get(), nullptr, 1, 0, 0, 0, 1, 0));
    EXPECT_FALSE(ImgTransform(nullptr, image.get(), nullptr, nullptr, 1, 0, 0, 0, 1, 0));
}

BOOL stopAtOnce(LONG, LONG, LPARAM data)
{
    ++*reinterpret_cast<int*>(data);
    return FALSE;
}

TEST(ImgTransform, ProgressStopLeavesTheRowsNotDone)
{
    ImgImagePtr source = greyImage({{1, 2, 3}, {4, 5, 6}});
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    int calls = 0;
    context->progressProc = stopAtOnce;
    context->progressData = reinterpret_cast<LPARAM>(&calls);
    EXPECT_FALSE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, 0, -1, 1, 1, 0, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(greyRows(destination.get()), std::vector<std::vector<int>>(4, std::vector<int>(4, E)));
}

struct Report {
    LONG done;
    LONG total;
};

BOOL record(LONG done, LONG total, LPARAM data)
{
    reinterpret_cast<std::vector<Report>*>(data)->push_back({done, total});
    return TRUE;
}

TEST(ImgTransform, AxisAlignedMirrorReportsOneScaleOverItsPhasesAndRestoresTheContext)
{
    ImgImagePtr source = greyImage(kSource);
    ImgImagePtr destination = background(IMG_TYPE_GREY, 4, 4);
    ContextPtr context(ImgCreatePaintContext());
    std::vector<Report> reports;
    context->progressProc = record;
    context->progressData = reinterpret_cast<LPARAM>(&reports);
    ASSERT_TRUE(ImgTransform(context.get(), source.get(), destination.get(), nullptr, -1, 0, 3, 0, 1, 0));
    ASSERT_FALSE(reports.empty());
    for (const Report& r : reports)
        EXPECT_EQ(r.total, 256);
    EXPECT_EQ(reports.back().done, 256);
    EXPECT_EQ(context->progressProc, &record);
    EXPECT_EQ(context->progressData, reinterpret_cast<LPARAM>(&reports));
}

// --- Matrices and the rotation set-up -------------------------------------------------------

TEST(ImgMatrix, RightAnglesAreExact)
{
    struct {
        LONG degrees;
        BOOL ok;
        ImgMatrix expected;
    } cases[] = {
        {0, TRUE, {1, 0, 0, 0, 1, 0}},   {360, TRUE, {1, 0, 0, 0, 1, 0}}, {90, TRUE, {0, -1, 0, 1, 0, 0}},
        {180, TRUE, {-1, 0, 0, 0, -1, 0}}, {270, TRUE, {0, 1, 0, -1, 0, 0}}, {45, FALSE, {7, 7, 7, 7, 7, 7}},
        {-90, FALSE, {7, 7, 7, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        ImgMatrix m{7, 7, 7, 7, 7, 7};
        EXPECT_EQ(ImgRightAngleMatrix(&m, c.degrees), c.ok) << c.degrees;
        EXPECT_EQ(std::memcmp(&m, &c.expected, sizeof m), 0) << c.degrees;
    }
}

TEST(ImgMatrix, ConcatAppliesFirstThenSecondIntoEitherInput)
{
    ImgMatrix shift, turn, out;
    ImgTranslationMatrix(&shift, 5, 7);
    ImgRightAngleMatrix(&turn, 90);
    ImgConcatMatrix(&out, &shift, &turn); // (x + 5, y + 7) turned: (-(y + 7), x + 5)
    EXPECT_EQ(std::memcmp(&out, &(const ImgMatrix&)ImgMatrix{0, -1, -7, 1, 0, 5}, sizeof out), 0);
    ImgConcatMatrix(&shift, &shift, &turn);
    EXPECT_EQ(std::memcmp(&out, &shift, sizeof out), 0);
}

TEST(ImgMatrix, CornersInOrderTruncatedTowardZero)
{
    ImgMatrix m;
    ImgSetMatrix(&m, 0.5, 0, -0.75, 0, 1, 0);
    ImgPoint corners[4];
    ImgTransformCorners(corners, 4, 3, &m);
    const LONG expected[4][2] = {{0, 0}, {0, 2}, {0, 2}, {0, 0}}; // -0.75 and 0.75 both give 0
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_EQ(corners[i].y, expected[i][1]) << i;
    }
}

TEST(ImgRotationSetup, QuarterTurnUsesTheExactMatrix)
{
    struct {
        LONG angle;
        BOOL keep;
        LONG width, height;
        ImgMatrix matrix;
    } cases[] = {
        {90, FALSE, 50, 100, {0, -1, 49, 1, 0, 0}},
        {90, TRUE, 100, 50, {0, -1, 75, 1, 0, -25}},
        {450, FALSE, 50, 100, {0, -1, 49, 1, 0, 0}},
        {180, FALSE, 100, 50, {-1, 0, 99, 0, -1, 49}},
    };
    for (const auto& c : cases) {
        LONG width = 0, height = 0;
        ImgMatrix m;
        ImgRotationSetup(&width, &height, &m, 100, 50, c.angle, c.keep);
        EXPECT_EQ(width, c.width) << c.angle;
        EXPECT_EQ(height, c.height) << c.angle;
        EXPECT_EQ(std::memcmp(&m, &c.matrix, sizeof m), 0) << c.angle;
    }
}

TEST(ImgRotationSetup, TurnedImageFitsItsOutput)
{
    ImgImagePtr source = greyImage({{1, 2, 3}, {4, 5, 6}});
    LONG width = 0, height = 0;
    ImgMatrix m;
    ImgRotationSetup(&width, &height, &m, 3, 2, 90, FALSE);
    ImgImagePtr destination = background(IMG_TYPE_GREY, width, height);
    ASSERT_TRUE(ImgTransform(nullptr, source.get(), destination.get(), nullptr, m.a, m.b, m.tx, m.c, m.d, m.ty));
    EXPECT_EQ(greyRows(destination.get()), (std::vector<std::vector<int>>{{4, 1}, {5, 2}, {6, 3}}));
}

// --- Rotated copies ---------------------------------------------------------------------------

TEST(ImgRotateImage, TurnedCopiesByAngleAndSize)
{
    ImgImagePtr source = greyImage({{1, 2, 3}, {4, 5, 6}});
    const ColorValue background = greyColour(77);
    struct {
        const char* name;
        LONG angle;
        BOOL keep;
        const ColorValue* background;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {"quarter turn", 90, FALSE, nullptr, {{4, 1}, {5, 2}, {6, 3}}},
        {"full turn is none", 360, FALSE, nullptr, {{1, 2, 3}, {4, 5, 6}}},
        // Integer halves put the centre at (1, 1): row 0 turns to row 2, outside the copy.
        {"half turn kept in size", 180, TRUE, &background, {{77, 77, 77}, {6, 5, 4}}},
        {"half turn on zero bytes", 180, TRUE, nullptr, {{0, 0, 0}, {6, 5, 4}}},
    };
    for (const auto& c : cases) {
        ImgImagePtr turned(ImgRotateImageOnColour(nullptr, source.get(), c.angle, c.keep, c.background));
        ASSERT_NE(turned, nullptr) << c.name;
        EXPECT_EQ(greyRows(turned.get()), c.expected) << c.name;
    }
}

TEST(ImgRotateImage, SharesTheTableAndRefusesWhatItCannotTurn)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 4));
    ImgImagePtr paletted(ImgCreatePaletted(table.get(), 4, 2, 4, 1, 0, 0));
    ImgFill(paletted.get(), 0x12);
    ImgImagePtr turned(ImgRotateImage(nullptr, paletted.get(), 270, FALSE));
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->colorTable, table.get());
    EXPECT_EQ(turned->bitsPerPixel, 4);
    EXPECT_EQ(turned->width, 2);
    EXPECT_EQ(turned->height, 4);
    EXPECT_EQ(ImgRotateImage(nullptr, nullptr, 90, FALSE), nullptr);
    // A transform stopped by progress leaves no copy behind.
    ImgImagePtr grey = greyImage(kSource);
    ContextPtr context(ImgCreatePaintContext());
    int calls = 0;
    context->progressProc = stopAtOnce;
    context->progressData = reinterpret_cast<LPARAM>(&calls);
    EXPECT_EQ(ImgRotateImage(context.get(), grey.get(), 30, FALSE), nullptr);
    EXPECT_EQ(calls, 1);
}

// --- Row kernels ----------------------------------------------------------------------------

TEST(ImgSelectTransformKernel, ChoosesByFormatSamplingAndDivisor)
{
    ImgTablePtr table(ImgCreateColorTable(IMG_TABLE_GENERAL, 2));
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 1, 1, 0, 0)), quad(ImgCreate(IMG_TYPE_QUAD, 1, 1, 0, 0)),
        grey(ImgCreate(IMG_TYPE_GREY, 1, 1, 0, 0)), bit(ImgCreate(IMG_TYPE_BIT, 1, 1, 0, 0)),
        pal8(ImgCreatePaletted(table.get(), 1, 1, 8, 1, 0, 0)), pal4(ImgCreatePaletted(table.get(), 1, 1, 4, 1, 0, 0)),
        pal1(ImgCreatePaletted(table.get(), 1, 1, 1, 1, 0, 0));
    struct {
        const ImgImage* image;
        LONG m;
        BOOL bilinear;
        ImgTransformKernel expected;
    } cases[] = {
        {rgb.get(), 16384, TRUE, ImgSampleRow24Bilinear},    {rgb.get(), 16384, FALSE, ImgSampleRow24NearestUnit},
        {rgb.get(), 9000, FALSE, ImgSampleRow24Nearest},     {quad.get(), -16384, TRUE, ImgSampleRow32Bilinear},
        {quad.get(), -16384, FALSE, ImgSampleRow32Nearest},  {quad.get(), 16384, FALSE, ImgSampleRow32NearestUnit},
        {grey.get(), 5, TRUE, ImgSampleRow8Bilinear},        {grey.get(), 16384, FALSE, ImgSampleRow8NearestUnit},
        {pal8.get(), 100, TRUE, ImgSampleRowPaletteBilinear}, {pal8.get(), 100, FALSE, ImgSampleRow8Nearest},
        {pal4.get(), 16384, TRUE, ImgSampleRow4NearestUnit}, {pal4.get(), 3, FALSE, ImgSampleRow4Nearest},
        {pal1.get(), 3, TRUE, ImgSampleRow1Nearest},         {bit.get(), 16384, TRUE, ImgSampleRow1NearestUnit},
        {grey.get(), 0, FALSE, nullptr},                     {grey.get(), IMG_MAX_BILINEAR_DIVISOR + 1, TRUE, nullptr},
        {grey.get(), IMG_MAX_BILINEAR_DIVISOR, TRUE, ImgSampleRow8Bilinear},
        {bit.get(), IMG_MAX_BILINEAR_DIVISOR + 1, TRUE, ImgSampleRow1Nearest},
        {nullptr, 16384, FALSE, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ImgSelectTransformKernel(cases[i].image, cases[i].m, cases[i].bilinear), cases[i].expected) << i;
}

// The general nearest kernel divides by multiplying; over a ramp source the written value is
// the quotient itself, which must equal the truncating division for every divisor and sign.
TEST(ImgSampleRow8Nearest, QuotientsMatchTruncatingDivision)
{
    ImgImagePtr ramp(ImgCreate(IMG_TYPE_GREY, 256, 1, 0, 0));
    for (int x = 0; x < 256; ++x)
        ramp->pixels[x] = static_cast<BYTE>(x);
    const LONG divisors[] = {1, 3, 7, 255, 16383, 16385, 65536, 1 << 24, 2147483647, -1, -5, -16384, -2147483647};
    unsigned seed = 12345;
    for (LONG m : divisors) {
        for (int trial = 0; trial < 2000; ++trial) {
            seed = seed * 214013u + 2531011u;
            int64_t wanted = static_cast<int64_t>(seed % 256);
            int64_t numerator = wanted * m + (m > 0 ? 1 : -1) * static_cast<int64_t>((seed >> 8) % (m > 0 ? m : -int64_t{m}));
            if (numerator > INT32_MAX || numerator < -INT32_MAX)
                continue;
            BYTE out = 0xFF;
            ImgSampleRow8Nearest(&out, ramp.get(), 0, 0, 0, 0, static_cast<LONG>(numerator), 0, 0, 0, m);
            ASSERT_EQ(out, static_cast<BYTE>(numerator / m)) << "m " << m << " n " << numerator;
        }
    }
}

// The general bilinear kernel divides each blend by multiplying too; its output must equal the
// blend by truncating division for divisors up to the limit, at the weights' ends and between,
// with the extreme channel values that make the largest numerators.
TEST(ImgSampleRow8Bilinear, BlendsMatchTruncatingDivision)
{
    const LONG divisors[] = {2, 3, 7, 255, 16383, 16385, 65536, 99991, (1 << 24) - 1, 1 << 24};
    const BYTE corners[][4] = {{0, 255, 255, 0}, {255, 255, 255, 254}, {1, 254, 0, 255}, {200, 13, 77, 255}};
    unsigned seed = 99;
    for (LONG m : divisors)
        for (const BYTE* c : corners) {
            // Bottom row c[0], c[1]; the row above c[2], c[3].
            ImgImagePtr square = greyImage({{c[0], c[1]}, {c[2], c[3]}});
            const int64_t weights[] = {0, 1, m / 2, m - 1};
            for (int64_t fx : weights)
                for (int64_t fy : weights) {
                    seed = seed * 214013u + 2531011u;
                    const int64_t gx = fx == m / 2 ? int64_t(seed % uint32_t(m)) : fx;
                    BYTE out = 0;
                    ImgSampleRow8Bilinear(&out, square.get(), 0, 0, 0, 0, static_cast<LONG>(gx), static_cast<LONG>(fy),
                                          0, 0, m);
                    const int64_t left = ((m - fy) * c[0] + fy * c[2]) / m;
                    const int64_t right = ((m - fy) * c[1] + fy * c[3]) / m;
                    ASSERT_EQ(out, ((m - gx) * left + gx * right) / m) << "m " << m << " x " << gx << " y " << fy;
                }
        }
}

// The four-channel kernel blends a pixel's channels side by side while every numerator and the
// multiplier that divides it fit 32 bits (divisors up to 2^23), and channel by channel beyond,
// at every vector level.
// Each channel of a 2 x 2 source takes corner values of its own; the output must equal the blend
// by truncating division on both sides of that bound, at random weights and at their ends.
TEST(ImgSampleRow32Bilinear, EveryChannelMatchesTruncatingDivisionAcrossTheVectorBound)
{
    // Per channel: bottom left, bottom right, top left, top right.
    const BYTE corners[4][4] = {{0, 255, 255, 0}, {255, 255, 255, 254}, {1, 254, 0, 255}, {200, 13, 77, 255}};
    ImgImagePtr square(ImgCreate(IMG_TYPE_QUAD, 2, 2, 0, 0));
    for (int corner = 0; corner < 4; ++corner)
        for (int c = 0; c < 4; ++c)
            ImgPixelAddress(square.get(), corner % 2, corner / 2)[c] = corners[c][corner];
    struct Divisors {
        LONG m;
        const char* side;
    } const table[] = {
        {3, "vector"},           {10485, "vector (a turn scaled by 0.8)"}, {16383, "vector"},
        {(1 << 23) - 1, "vector"}, {1 << 23, "vector, the largest"},        {(1 << 23) + 1, "bytes"},
        {(1 << 24) - 1, "bytes"},  {1 << 24, "bytes, the limit"},
    };
    unsigned seed = 7;
    for (const Divisors& d : table) {
        const int64_t m = d.m;
        for (int trial = 0; trial < 64; ++trial) {
            seed = seed * 214013u + 2531011u;
            const int64_t fx = trial < 4 ? (trial & 1) * (m - 1) : int64_t(seed % uint32_t(m));
            seed = seed * 214013u + 2531011u;
            const int64_t fy = trial < 4 ? (trial >> 1) * (m - 1) : int64_t(seed % uint32_t(m));
            for (ImgVectorLevel level : ImgTestVectorLevels()) {
                BYTE out[4] = {};
                ImgSampleRow32BilinearAt(level, out, square.get(), 0, 0, 0, 0, static_cast<LONG>(fx),
                                         static_cast<LONG>(fy), 0, 0, d.m);
                for (int c = 0; c < 4; ++c) {
                    const BYTE* v = corners[c];
                    const int64_t left = ((m - fy) * v[0] + fy * v[2]) / m;
                    const int64_t right = ((m - fy) * v[1] + fy * v[3]) / m;
                    ASSERT_EQ(out[c], ((m - fx) * left + fx * right) / m) << "m " << m << " (" << d.side << ") x " << fx
                                                                           << " y " << fy << " channel " << c
                                                                           << " level " << int(level);
                }
            }
        }
    }
}

// A whole row of a turned and scaled walk, its middle run unchecked, through a source of noise:
// every pixel equals the blend by truncating division of its four source pixels, at every
// vector level, for divisors of either sign on both sides of the vector bound.
TEST(ImgSampleRow32Bilinear, TurnedRowsMatchTruncatingDivisionAtEveryLevel)
{
    constexpr LONG kSize = 48, kColumns = 40;
    ImgImagePtr source(ImgCreate(IMG_TYPE_QUAD, kSize, kSize, 0, 0));
    unsigned seed = 31;
    for (LONG y = 0; y < kSize; ++y)
        for (LONG x = 0; x < kSize; ++x)
            for (int c = 0; c < 4; ++c) {
                seed = seed * 214013u + 2531011u;
                ImgPixelAddress(source.get(), x, y)[c] = static_cast<BYTE>(seed >> 16);
            }
    for (LONG m : {10485, -10485, 16383, (1 << 23) + 1, -(1 << 24)}) {
        const int64_t size = m < 0 ? -int64_t{m} : m;
        // From (3 + 1/3, 5 + 2/7) by (0.7, 0.4) a column, numerators of the divisor's sign.
        const int64_t nx = 3 * int64_t{m} + m / 3, ny = 5 * int64_t{m} + 2 * (m / 7);
        const int64_t dnx = 7 * (m / 10), dny = 4 * (m / 10);
        for (ImgVectorLevel level : ImgTestVectorLevels()) {
            std::vector<BYTE> row(4 * kColumns, kBackground);
            ImgSampleRow32BilinearAt(level, row.data(), source.get(), 0, kColumns - 1, 0, kColumns - 1, LONG(nx),
                                     LONG(ny), LONG(dnx), LONG(dny), m);
            for (LONG X = 0; X < kColumns; ++X) {
                const int64_t ax = (nx + X * dnx) * (m < 0 ? -1 : 1), ay = (ny + X * dny) * (m < 0 ? -1 : 1);
                const int64_t fx = ax % size, fy = ay % size;
                const BYTE* low = ImgPixelAddress(source.get(), LONG(ax / size), LONG(ay / size));
                const BYTE* high = ImgPixelAddress(source.get(), LONG(ax / size), LONG(ay / size) + 1);
                for (int c = 0; c < 4; ++c) {
                    const int64_t left = ((size - fy) * low[c] + fy * high[c]) / size;
                    const int64_t right = ((size - fy) * low[4 + c] + fy * high[4 + c]) / size;
                    ASSERT_EQ(row[size_t(4 * X + c)], ((size - fx) * left + fx * right) / size)
                        << "m " << m << " column " << X << " channel " << c << " level " << int(level);
                }
            }
        }
    }
}

TEST(ImgSampleRow8Nearest, CheckedRunsSkipSamplesOutsideTheSource)
{
    ImgImagePtr ramp(ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0));
    for (int x = 0; x < 4; ++x)
        ramp->pixels[x] = static_cast<BYTE>(10 + x);
    BYTE row[8];
    std::memset(row, 0xEE, sizeof row);
    // Columns 0..7 sample (-5 + 3X) / 3: -1 is skipped, -2/3 truncates to column 0, and
    // columns 4 and 5 lie beyond the source.
    ImgSampleRow8Nearest(row, ramp.get(), 0, 7, 7, 7, -5, 0, 3, 0, 3);
    EXPECT_EQ(std::vector<int>(row, row + 8), (std::vector<int>{0xEE, 10, 10, 11, 12, 13, 0xEE, 0xEE}));
}

} // namespace
