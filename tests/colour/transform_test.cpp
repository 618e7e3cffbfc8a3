// Colour transform steps (weights and the pixel operation of each kind) and chains (ownership,
// order, removal by key, copies with their own tables, runs over pixels and colour values).
#include "tests/colour/colour_fixture.h"

#include "colour/colourfx.h"

#include <array>

using namespace colourtest;

namespace {

class TransformTest : public ColourTest {};

using Pixel = std::array<int, 3>; // red, green, blue

// Runs one pixel through a step and answers it as red, green, blue.
Pixel run(ColorTransformStep* step, Pixel in)
{
    BYTE pixel[3] = {static_cast<BYTE>(in[2]), static_cast<BYTE>(in[1]), static_cast<BYTE>(in[0])};
    EXPECT_TRUE(step->pixelProc(step, pixel, 1));
    return Pixel{pixel[2], pixel[1], pixel[0]};
}

BOOL failingProc(ColorTransformStep*, BYTE*, int)
{
    return FALSE;
}

TEST_F(TransformTest, WeightFollowsTheAmount)
{
    struct Case {
        int amount, weight;
    } cases[] = {{1000, 256}, {4000, 256}, {-1000, -256}, {-999, -249}, {999, 249},
                 {-3, 0},     {3, 0},      {0, 0},        {512, 128},   {-4, -1}};
    for (const auto& c : cases) {
        ColorTransformStep* step = ClrNewTransformStep(nullptr, c.amount, ClrStepTint);
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->weight, c.weight) << c.amount;
        EXPECT_EQ(step->inverseWeight, 256 - c.weight) << c.amount;
        EXPECT_EQ(step->key, 0u);
        ClrFreeTransformStep(step);
    }
}

TEST_F(TransformTest, PixelOperationOfEachKind)
{
    ColorValue red200 = rgb(200, 0, 0), white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    ColorValue mixed = rgb(100, 0, 200), blue = rgb(0, 0, 255), green = rgb(0, 255, 0), red = rgb(255, 0, 0);
    struct Case {
        const char* what;
        int kind;
        const ColorValue* colour1;
        const ColorValue* colour2;
        int amount;
        Pixel in, out;
    } cases[] = {
        {"tint, full weight, gives colour 1", ClrStepTint, &red200, nullptr, 1000, {9, 80, 255}, {200, 0, 0}},
        {"tint, no weight, changes nothing", ClrStepTint, &red200, nullptr, 0, {9, 80, 255}, {9, 80, 255}},
        {"tint, part weight", ClrStepTint, &red200, nullptr, 500, {0, 100, 255}, {97, 51, 130}},
        {"tint without colour 1 goes to mid-grey", ClrStepTint, nullptr, nullptr, 1000, {0, 0, 0}, {128, 128, 128}},
        {"filter with white changes nothing", ClrStepFilter, &white, nullptr, 1000, {9, 80, 255}, {9, 80, 255}},
        {"filter with black at full weight", ClrStepFilter, &black, nullptr, 1000, {9, 80, 255}, {0, 0, 0}},
        {"filter, part weight", ClrStepFilter, &red200, nullptr, 512, {9, 80, 255}, {0, 0, 128}},
        {"filter, negative weight held at white", ClrStepFilter, &black, nullptr, -1000, {9, 80, 255}, {255, 255, 255}},
        {"invert", ClrStepInvert, nullptr, nullptr, 0, {9, 80, 255}, {246, 175, 0}},
        {"brighter", ClrStepBrightness, nullptr, nullptr, 400, {200, 10, 0}, {255, 110, 100}},
        {"darker", ClrStepBrightness, nullptr, nullptr, -400, {50, 150, 255}, {0, 50, 155}},
        {"colourise black", ClrStepColorize, &red200, nullptr, 0, {0, 0, 0}, {201, 1, 1}},
        {"colourise white", ClrStepColorize, &red200, nullptr, 0, {255, 255, 255}, {255, 255, 255}},
        {"colourise by the grey level", ClrStepColorize, &red200, nullptr, 0, {30, 60, 90}, {213, 59, 59}},
        {"spectrum at grey 0 is white", ClrStepSpectrum, nullptr, nullptr, 0, {0, 0, 0}, {255, 255, 255}},
        {"spectrum at grey 31", ClrStepSpectrum, nullptr, nullptr, 0, {31, 31, 31}, {0, 204, 255}},
        {"spectrum between two points", ClrStepSpectrum, nullptr, nullptr, 0, {50, 50, 50}, {51, 153, 229}},
        {"spectrum at grey 255 is white", ClrStepSpectrum, nullptr, nullptr, 0, {255, 255, 255}, {255, 255, 255}},
        {"spectrum shifted by the weight", ClrStepSpectrum, nullptr, nullptr, 124, {0, 0, 0}, {0, 204, 255}},
        {"spectrum wraps past 255", ClrStepSpectrum, nullptr, nullptr, 1000, {255, 255, 255}, {255, 255, 255}},
        {"two-colour ramp, dark end", ClrStepLinearRamp, &red, &blue, 0, {0, 0, 0}, {255, 0, 0}},
        {"two-colour ramp, light end", ClrStepLinearRamp, &red, &blue, 0, {255, 255, 255}, {0, 0, 255}},
        {"two-colour ramp, grey", ClrStepLinearRamp, &black, &white, 0, {100, 128, 156}, {128, 128, 128}},
        {"hue ramp falling", ClrStepHueFalling, &red, &green, 0, {128, 128, 128}, {0, 0, 255}},
        {"hue ramp rising", ClrStepHueRising, &red, &green, 0, {128, 128, 128}, {255, 255, 0}},
        {"add light", ClrStepAddLight, &mixed, nullptr, 512, {10, 10, 10}, {60, 10, 110}},
        {"add light capped at white", ClrStepAddLight, &mixed, nullptr, 1000, {200, 10, 100}, {255, 10, 255}},
        {"add light, negative weight", ClrStepAddLight, &mixed, nullptr, -400, {10, 10, 10}, {255, 10, 255}},
        {"kind 2 adds light", 2, &mixed, nullptr, 512, {10, 10, 10}, {60, 10, 110}},
        {"an unknown kind adds light", 42, &mixed, nullptr, 512, {10, 10, 10}, {60, 10, 110}},
    };
    for (const auto& c : cases) {
        ColorTransformStep* step = ClrNewTransformStepPair(c.colour1, c.amount, c.kind, c.colour2);
        ASSERT_NE(step, nullptr) << c.what;
        EXPECT_EQ(run(step, c.in), c.out) << c.what;
        ClrFreeTransformStep(step);
    }
}

TEST_F(TransformTest, StepColoursAreStoredAsRgb)
{
    ColorValue cyan = cmyk(100, 0, 0, 0);
    ColorTransformStep* step = ClrNewTransformStepPair(&cyan, 0, ClrStepLinearRamp, nullptr);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ((Pixel{step->red1, step->green1, step->blue1}), (Pixel{0, 255, 255}));
    EXPECT_EQ((Pixel{step->red2, step->green2, step->blue2}), (Pixel{0, 0, 0}));
    ClrFreeTransformStep(step);
}

TEST_F(TransformTest, RampStepBuildsItsTableOnceAndCopiesBuildTheirOwn)
{
    ColorValue black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    ColorTransformStep* step = ClrNewTransformStepPair(&black, 0, ClrStepLinearRamp, &white);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->table, nullptr);
    run(step, {1, 2, 3});
    COLORREF* table = step->table;
    ASSERT_NE(table, nullptr);
    run(step, {4, 5, 6});
    EXPECT_EQ(step->table, table) << "built once";

    ColorTransformStep* copy = ClrCopyTransformStep(step);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->table, nullptr);
    EXPECT_EQ(copy->kind, step->kind);
    EXPECT_EQ(copy->red2, 255);
    EXPECT_EQ(run(copy, {90, 90, 90}), (Pixel{90, 90, 90}));
    EXPECT_NE(copy->table, nullptr);
    EXPECT_NE(copy->table, table);

    ClrFreeTransformStepTable(step);
    EXPECT_EQ(step->table, nullptr);
    ClrFreeTransformStepTable(step); // no table: nothing
    ClrFreeTransformStep(step);
    ClrFreeTransformStep(copy);
    ClrFreeTransformStep(nullptr);
}

TEST_F(TransformTest, SetupAfterStoredFields)
{
    ColorTransformStep step = {};
    step.kind = ClrStepInvert;
    step.amount = 2000;
    ClrSetupTransformStep(&step);
    EXPECT_EQ(step.weight, 256);
    EXPECT_EQ(run(&step, {0, 1, 2}), (Pixel{255, 254, 253}));
}

// A chain of steps made by kind (with no colours).
ColorTransformChain* chainOf(std::initializer_list<int> kinds)
{
    ColorTransformChain* chain = ClrNewTransformChain();
    for (int kind : kinds)
        EXPECT_TRUE(ClrAddTransformStep(chain, ClrNewTransformStep(nullptr, 400, kind)));
    return chain;
}

TEST_F(TransformTest, ChainHoldsAtMostTenSteps)
{
    ColorTransformChain* chain = ClrNewTransformChain();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(ClrGetTransformStepCount(chain), 0);
    for (int i = 0; i < CLR_CHAIN_MAX_STEPS; ++i)
        EXPECT_TRUE(ClrAddTransformStep(chain, ClrNewTransformStep(nullptr, 0, ClrStepInvert)));
    ColorTransformStep* extra = ClrNewTransformStep(nullptr, 0, ClrStepInvert);
    EXPECT_FALSE(ClrAddTransformStep(chain, extra));
    EXPECT_EQ(ClrGetTransformStepCount(chain), 10);
    ClrFreeTransformStep(extra); // refused: still the caller's

    ColorTransformStep* last = ClrPopTransformStep(chain);
    EXPECT_EQ(last, chain->steps[9]);
    EXPECT_EQ(ClrGetTransformStepCount(chain), 9);
    ClrFreeTransformStep(last);

    EXPECT_TRUE(ClrClearTransformChain(chain));
    EXPECT_EQ(ClrGetTransformStepCount(chain), 0);
    EXPECT_EQ(ClrPopTransformStep(chain), nullptr);
    EXPECT_EQ(ClrGetTransformStepCount(chain), 0);
    ClrFreeTransformChain(chain);
}

TEST_F(TransformTest, NullChainsAreAnswered)
{
    ColorTransformStep* step = ClrNewTransformStep(nullptr, 0, ClrStepInvert);
    EXPECT_FALSE(ClrAddTransformStep(nullptr, step));
    ClrFreeTransformStep(step);
    EXPECT_EQ(ClrPopTransformStep(nullptr), nullptr);
    EXPECT_FALSE(ClrClearTransformChain(nullptr));
    EXPECT_EQ(ClrGetTransformStepCount(nullptr), 0);
    ClrRemoveTransformSteps(nullptr, 1);
    EXPECT_EQ(ClrDuplicateTransformChain(nullptr), nullptr);
    EXPECT_FALSE(ClrTransformChainIsPerChannel(nullptr));
    BYTE pixel[3] = {1, 2, 3};
    EXPECT_FALSE(ClrApplyTransformChainToPixels(nullptr, pixel, 1));
    int r = 1, g = 2, b = 3;
    EXPECT_FALSE(ClrApplyTransformChain(nullptr, &r, &g, &b));
    ColorValue colour = rgb(1, 2, 3), result = rgb(9, 9, 9);
    EXPECT_FALSE(ClrApplyTransformChainToColor(nullptr, &colour, &result));
    EXPECT_EQ(result, rgb(9, 9, 9));
    ColorTransformChain* chain = ClrNewTransformChain();
    EXPECT_FALSE(ClrAppendTransformChain(chain, nullptr));
    EXPECT_FALSE(ClrAppendTransformChain(nullptr, chain));
    ClrFreeTransformChain(chain);
    ClrFreeTransformChain(nullptr);
}

TEST_F(TransformTest, RemovingByKeyKeepsTheOthersInOrder)
{
    ColorTransformChain* chain = chainOf({ClrStepInvert, ClrStepTint, ClrStepBrightness, ClrStepFilter});
    ColorTransformStep* second = chain->steps[1];
    ColorTransformStep* fourth = chain->steps[3];
    chain->steps[0]->key = 77;
    chain->steps[2]->key = 77;
    ClrRemoveTransformSteps(chain, 77);
    ASSERT_EQ(ClrGetTransformStepCount(chain), 2);
    EXPECT_EQ(chain->steps[0], second);
    EXPECT_EQ(chain->steps[1], fourth);
    ClrRemoveTransformSteps(chain, 5); // no such key
    EXPECT_EQ(ClrGetTransformStepCount(chain), 2);
    ClrFreeTransformChain(chain);
}

TEST_F(TransformTest, StepsRunInChainOrderAndStopAtAFailure)
{
    // Brighten by 100, then invert: 20 -> 120 -> 135. The other order gives 235 -> 255.
    ColorTransformChain* chain = chainOf({ClrStepBrightness, ClrStepInvert});
    BYTE pixels[6] = {20, 20, 20, 200, 0, 100};
    EXPECT_TRUE(ClrApplyTransformChainToPixels(chain, pixels, 2));
    EXPECT_EQ((std::array<BYTE, 6>{pixels[0], pixels[1], pixels[2], pixels[3], pixels[4], pixels[5]}),
              (std::array<BYTE, 6>{135, 135, 135, 0, 155, 55}));

    int r = 10, g = 20, b = 30;
    EXPECT_TRUE(ClrApplyTransformChain(chain, &r, &g, &b));
    EXPECT_EQ((Pixel{r, g, b}), (Pixel{145, 135, 125}));

    // A failing step: the earlier steps' work stays in the pixels, the later steps do not run,
    // and single colours are left untouched.
    ColorTransformStep* failing = ClrNewTransformStep(nullptr, 0, ClrStepInvert);
    failing->pixelProc = failingProc;
    ClrAddTransformStep(chain, failing);
    ClrAddTransformStep(chain, ClrNewTransformStep(nullptr, 0, ClrStepInvert));
    BYTE pixel[3] = {20, 20, 20};
    EXPECT_FALSE(ClrApplyTransformChainToPixels(chain, pixel, 1));
    EXPECT_EQ(pixel[0], 135);
    r = 10, g = 20, b = 30;
    EXPECT_FALSE(ClrApplyTransformChain(chain, &r, &g, &b));
    EXPECT_EQ((Pixel{r, g, b}), (Pixel{10, 20, 30}));
    ColorValue colour = rgb(1, 2, 3), result = rgb(9, 9, 9);
    EXPECT_FALSE(ClrApplyTransformChainToColor(chain, &colour, &result));
    EXPECT_EQ(result, rgb(9, 9, 9));
    ClrFreeTransformChain(chain);
}

TEST_F(TransformTest, ColourValuesThroughAChain)
{
    ColorTransformChain* empty = ClrNewTransformChain();
    ColorTransformChain* invert = chainOf({ClrStepInvert});
    struct Case {
        const char* what;
        ColorTransformChain* chain;
        ColorValue source, expected;
    } cases[] = {
        {"empty chain: spot becomes RGB", empty, spot(185, 100), rgb(255, 0, 0)},
        {"empty chain: CMYK back through RGB", empty, cmyk(50, 0, 0, 0), cmyk(50, 0, 0, 0)},
        {"empty chain: HSB becomes RGB", empty, hsb(240, 255, 255), rgb(0, 0, 255)},
        {"inverted RGB", invert, rgb(10, 20, 30), rgb(245, 235, 225)},
        {"inverted CMYK stays CMYK", invert, cmyk(50, 0, 0, 0), cmyk(0, 50, 50, 50)},
        {"inverted CMYK-255", invert, cmyk255(0, 0, 0, 255), cmyk255(0, 0, 0, 0)},
        {"inverted CMY", invert, model3(ClrModelCMY, 255, 0, 0), model3(ClrModelCMY, 0, 255, 255)},
        {"inverted grey comes back as RGB", invert, grey(200), rgb(55, 55, 55)},
    };
    for (const auto& c : cases) {
        ColorValue result = {};
        EXPECT_TRUE(ClrApplyTransformChainToColor(c.chain, &c.source, &result)) << c.what;
        EXPECT_EQ(result, c.expected) << c.what << ": " << result;
    }
    ColorValue inPlace = rgb(10, 20, 30);
    EXPECT_TRUE(ClrApplyTransformChainToColor(invert, &inPlace, &inPlace));
    EXPECT_EQ(inPlace, rgb(245, 235, 225));

    BYTE pixel[3] = {1, 2, 3};
    EXPECT_TRUE(ClrApplyTransformChainToPixels(empty, pixel, 1));
    EXPECT_EQ(pixel[2], 3);
    ClrFreeTransformChain(empty);
    ClrFreeTransformChain(invert);
}

TEST_F(TransformTest, CopiesOfChainsHaveTheirOwnSteps)
{
    ColorValue black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    ColorTransformChain* source = ClrNewTransformChain();
    ClrAddTransformStep(source, ClrNewTransformStepPair(&black, 0, ClrStepLinearRamp, &white));
    ClrAddTransformStep(source, ClrNewTransformStep(nullptr, 0, ClrStepInvert));
    source->steps[0]->key = 5;
    BYTE pixel[3] = {60, 60, 60};
    ClrApplyTransformChainToPixels(source, pixel, 1);
    ASSERT_NE(source->steps[0]->table, nullptr);

    ColorTransformChain* copy = ClrDuplicateTransformChain(source);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(ClrGetTransformStepCount(copy), 2);
    EXPECT_NE(copy->steps[0], source->steps[0]);
    EXPECT_EQ(copy->steps[0]->key, 5u);
    EXPECT_EQ(copy->steps[0]->table, nullptr);
    EXPECT_EQ(copy->steps[1]->kind, ClrStepInvert);
    BYTE again[3] = {60, 60, 60};
    EXPECT_TRUE(ClrApplyTransformChainToPixels(copy, again, 1));
    EXPECT_EQ(again[0], pixel[0]);
    EXPECT_NE(copy->steps[0]->table, source->steps[0]->table);

    // Appending: copies after the destination's own steps; those past ten are dropped.
    ColorTransformChain* nine = ClrNewTransformChain();
    for (int i = 0; i < 9; ++i)
        ClrAddTransformStep(nine, ClrNewTransformStep(nullptr, 0, ClrStepTint));
    EXPECT_TRUE(ClrAppendTransformChain(nine, source));
    ASSERT_EQ(ClrGetTransformStepCount(nine), 10);
    EXPECT_EQ(nine->steps[9]->kind, ClrStepLinearRamp);
    EXPECT_NE(nine->steps[9], source->steps[0]);
    EXPECT_EQ(ClrGetTransformStepCount(source), 2);

    ClrFreeTransformChain(source);
    ClrFreeTransformChain(copy);
    ClrFreeTransformChain(nine);
}

TEST_F(TransformTest, PerChannelChains)
{
    struct Case {
        std::initializer_list<int> kinds;
        BOOL perChannel;
    } cases[] = {
        {{}, TRUE},
        {{ClrStepTint, ClrStepFilter, ClrStepInvert, ClrStepBrightness, 2, 6, 99}, TRUE},
        {{ClrStepTint, ClrStepLinearRamp}, FALSE},
        {{ClrStepColorize}, FALSE},
        {{ClrStepSpectrum}, FALSE},
        {{ClrStepHueFalling}, FALSE},
        {{ClrStepInvert, ClrStepHueRising}, FALSE},
    };
    for (const auto& c : cases) {
        ColorTransformChain* chain = chainOf(c.kinds);
        EXPECT_EQ(ClrTransformChainIsPerChannel(chain), c.perChannel) << ClrGetTransformStepCount(chain);
        ClrFreeTransformChain(chain);
    }
}

} // namespace
