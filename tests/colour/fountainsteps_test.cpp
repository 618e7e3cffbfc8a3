// Fountain step colours: linear, hue and custom ramps, the mid-point split, step counts, the
// colour-value and CMYK forms, and blends of two colours.
#include "tests/colour/colour_fixture.h"

#include "colour/colourfx.h"
#include "platform/system/littleendian.h"

#include <vector>

using namespace colourtest;

namespace {

// A fountain description with room for every stop, as the fill records hold it.
struct Fountain {
    std::vector<BYTE> bytes = std::vector<BYTE>(CLR_FOUNTAIN_STOPS + CLR_FOUNTAIN_MAX_STOPS * CLR_FOUNTAIN_STOP_SIZE);

    Fountain(int steps, int blend) { set(CLR_FOUNTAIN_STEPS, steps), set(CLR_FOUNTAIN_BLEND, blend); }
    Fountain& set(int position, int value)
    {
        platform::LePut16(bytes.data() + position, static_cast<WORD>(value));
        return *this;
    }
    Fountain& midPoint(int percent) { return set(CLR_FOUNTAIN_MID_SWITCH, 1).set(CLR_FOUNTAIN_MID_POINT, percent); }
    Fountain& stop(const ColorValue& colour, int position)
    {
        int index = static_cast<SHORT>(platform::LeGet16(bytes.data() + CLR_FOUNTAIN_STOP_COUNT));
        BYTE* at = bytes.data() + CLR_FOUNTAIN_STOPS + index * CLR_FOUNTAIN_STOP_SIZE;
        ClrWriteColorValue(&colour, at);
        platform::LePut16(at + 12, static_cast<WORD>(position));
        return set(CLR_FOUNTAIN_STOP_COUNT, index + 1);
    }
    const BYTE* data() const { return bytes.data(); }
};

class FountainStepsTest : public ColourTest {
protected:
    // The step references of a fountain (empty when the call fails).
    std::vector<COLORREF> refs(const Fountain& fountain, int offered, BOOL paletteRelative = FALSE)
    {
        MemHandle handle = 0xDEAD;
        if (!ClrGetFountainStepRefs(paletteRelative, fountain.data(), offered, &handle)) {
            EXPECT_EQ(handle, 0u);
            return {};
        }
        auto* p = static_cast<const COLORREF*>(MemLock(handle, 0));
        std::vector<COLORREF> out(p, p + MemSize(handle) / sizeof(COLORREF));
        MemFree(handle);
        return out;
    }
    std::vector<ColorValue> colours(const Fountain& fountain, int offered, bool cmykForm = false)
    {
        MemHandle handle = 0xDEAD;
        BOOL ok = cmykForm ? ClrGetFountainStepColorsCMYK(FALSE, fountain.data(), offered, &handle)
                           : ClrGetFountainStepColors(FALSE, fountain.data(), offered, &handle);
        if (!ok) {
            EXPECT_EQ(handle, 0u);
            return {};
        }
        auto* p = static_cast<const ColorValue*>(MemLock(handle, 0));
        std::vector<ColorValue> out(p, p + MemSize(handle) / sizeof(ColorValue));
        MemFree(handle);
        return out;
    }
};

// The red byte of each reference.
std::vector<int> reds(const std::vector<COLORREF>& refs)
{
    std::vector<int> out;
    for (COLORREF ref : refs)
        out.push_back(static_cast<int>(ref & 0xFF));
    return out;
}

TEST_F(FountainStepsTest, LinearRampsAndTheMidPointSplit)
{
    ColorValue black = rgb(0, 0, 0), red = rgb(255, 0, 0);
    struct Case {
        const char* what;
        int steps, midSwitch, midPoint;
        std::vector<int> expected; // red byte of every entry
    } cases[] = {
        {"even ramp of 3 truncates the middle", 3, 0, 50, {0, 127, 255}},
        {"mid-point 30: halfway at entry 3", 10, 1, 30, {0, 42, 85, 127, 148, 170, 191, 212, 233, 255}},
        {"mid-point 100: halfway at entry 8", 10, 1, 100, {0, 15, 31, 47, 63, 79, 95, 111, 127, 255}},
        {"mid-point 0: halfway at entry 1", 10, 1, 0, {0, 127, 143, 159, 175, 191, 207, 223, 239, 255}},
        {"switch off ignores the mid-point", 10, 0, 30, {0, 28, 56, 85, 113, 141, 170, 198, 226, 255}},
        {"damaged mid-point below 0 held like 0", 10, 1, -40, {0, 127, 143, 159, 175, 191, 207, 223, 239, 255}},
        {"two steps are the ends", 2, 1, 30, {0, 255}},
        {"one step is the first colour", 1, 0, 50, {0}},
    };
    for (const auto& c : cases) {
        std::vector<COLORREF> out(c.steps, 0xEEEEEEEE);
        EXPECT_TRUE(ClrMakeLinearRamp(FALSE, &black, &red, c.steps, c.midSwitch, c.midPoint, out.data()));
        EXPECT_EQ(reds(out), c.expected) << c.what;
        for (COLORREF ref : out)
            EXPECT_EQ(ref & 0xFFFFFF00u, 0u) << c.what; // green and blue stay 0, no flag
    }
}

TEST_F(FountainStepsTest, StepCountFromTheFountainOrTheCaller)
{
    Fountain own = Fountain(256, 0).stop(rgb(0, 0, 0), 0).stop(rgb(255, 255, 255), 100);
    std::vector<COLORREF> out = refs(own, 7);
    ASSERT_EQ(out.size(), 256u);
    for (int k = 0; k < 256; ++k)
        ASSERT_EQ(out[k], RGB(k, k, k)) << k; // a 256-step grey ramp hits every level once

    Fountain offered = Fountain(0, 0).stop(rgb(0, 0, 0), 0).stop(rgb(255, 255, 255), 100);
    EXPECT_EQ(refs(offered, 2), (std::vector<COLORREF>{0x000000, 0xFFFFFF}));
    EXPECT_EQ(refs(offered, 1), (std::vector<COLORREF>{0x000000}));
    EXPECT_TRUE(refs(offered, 0).empty()) << "no count at all";
    EXPECT_TRUE(refs(offered, -5).empty()) << "a negative count";

    Fountain noStops(4, 0);
    EXPECT_TRUE(refs(noStops, 4).empty()) << "a fountain without stops has no colours";
}

// A fountain of two steps is its two ends; of one step, its first colour alone (entry 0 is
// always the first colour), in every blend that runs between two ends and in each of the three
// forms. A custom blend's last step is the last stop, so its one step is that stop.
TEST_F(FountainStepsTest, AFountainOfOneOrTwoStepsShowsItsEnds)
{
    const ColorValue red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    struct Case {
        const char* what;
        int blend, steps;
        std::vector<COLORREF> expected;
    } cases[] = {
        {"direct, two steps", 0, 2, {RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"direct, one step", 0, 1, {RGB(255, 0, 0)}},
        {"hue falling, two steps", 1, 2, {RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"hue falling, one step", 1, 1, {RGB(255, 0, 0)}},
        {"hue rising, two steps", 2, 2, {RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"hue rising, one step", 2, 1, {RGB(255, 0, 0)}},
        {"custom, two steps", 3, 2, {RGB(255, 0, 0), RGB(0, 255, 0)}},
        {"custom, one step", 3, 1, {RGB(0, 255, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Fountain f = Fountain(c.steps, c.blend).stop(red, 0).stop(green, 100);
        EXPECT_EQ(refs(f, 50), c.expected);
        std::vector<ColorValue> expectedValues;
        for (COLORREF ref : c.expected)
            expectedValues.push_back(rgb(GetRValue(ref), GetGValue(ref), GetBValue(ref)));
        EXPECT_EQ(colours(f, 50), expectedValues);
    }
    // The CMYK form, whatever the blend.
    const Fountain two = Fountain(2, 1).stop(cmyk(100, 0, 0, 0), 0).stop(cmyk(0, 0, 100, 20), 100);
    EXPECT_EQ(colours(two, 50, true), (std::vector<ColorValue>{cmyk(100, 0, 0, 0), cmyk(0, 0, 100, 20)}));
    const Fountain one = Fountain(1, 0).stop(cmyk(100, 0, 0, 0), 0).stop(cmyk(0, 0, 100, 20), 100);
    EXPECT_EQ(colours(one, 50, true), (std::vector<ColorValue>{cmyk(100, 0, 0, 0)}));
}

TEST_F(FountainStepsTest, PaletteRelativeReferences)
{
    Fountain f = Fountain(3, 0).stop(rgb(0, 0, 0), 0).stop(rgb(0, 0, 200), 100);
    EXPECT_EQ(refs(f, 0, TRUE), (std::vector<COLORREF>{0x02000000, 0x02640000, 0x02C80000}));
}

TEST_F(FountainStepsTest, HueRampsGoRoundTheCircle)
{
    ColorValue red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    // Hues raised by 360 keep their colour; equal hues start (falling) or end (rising) at 359.
    COLORREF hue359 = RGB(255, 0, 4);
    struct Case {
        const char* what;
        ColorValue first, last;
        int direction;
        COLORREF entries[3];
    } cases[] = {
        {"rising from red to green passes yellow", red, green, 2, {RGB(255, 0, 0), RGB(255, 255, 0), RGB(0, 255, 0)}},
        {"falling from red to green passes blue", red, green, 1, {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)}},
        {"falling from green to red passes yellow", green, red, 1, {RGB(0, 255, 0), RGB(255, 255, 0), RGB(255, 0, 0)}},
        {"equal hues falling go 359 degrees round", red, red, 1, {hue359, RGB(0, 255, 255), RGB(255, 0, 0)}},
        {"equal hues rising go 359 degrees round", red, red, 2, {RGB(255, 0, 0), RGB(0, 255, 251), hue359}},
    };
    for (const auto& c : cases) {
        COLORREF out[3] = {};
        EXPECT_TRUE(ClrMakeHueRamp(FALSE, &c.first, &c.last, 3, 1, 50, c.direction, out));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out[k], c.entries[k]) << c.what << ", entry " << k;
    }

    // Through the fountain: blend modes 1 and 2 are the two directions.
    EXPECT_EQ(refs(Fountain(3, 1).stop(red, 0).stop(green, 100), 0)[1], RGB(0, 0, 255));
    EXPECT_EQ(refs(Fountain(3, 2).stop(red, 0).stop(green, 100), 0)[1], RGB(255, 255, 0));
}

TEST_F(FountainStepsTest, CustomRampSamplesAFineRamp)
{
    // 50 steps over one percent each: fine entries 0, 2, 4 ... 96, then the last stop.
    std::vector<COLORREF> out = refs(Fountain(50, 3).stop(rgb(0, 0, 0), 0).stop(rgb(255, 0, 0), 100), 0);
    ASSERT_EQ(out.size(), 50u);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(out[i], static_cast<COLORREF>(2 * i * 255 / 100)) << i;
    EXPECT_EQ(out[49], 255u);

    // A span of one percent repeats the earlier stop for that percent.
    Fountain narrow = Fountain(101, 3).stop(rgb(255, 0, 0), 0).stop(rgb(0, 255, 0), 1).stop(rgb(0, 0, 255), 100);
    out = refs(narrow, 0);
    ASSERT_EQ(out.size(), 101u);
    EXPECT_EQ(out[0], RGB(255, 0, 0));
    EXPECT_EQ(out[1], RGB(255, 0, 0));
    EXPECT_EQ(out[2], RGB(0, 255, 0));
    EXPECT_EQ(out[100], RGB(0, 0, 255));

    // More than 101 steps take two fine entries a percent.
    out = refs(Fountain(0, 3).stop(rgb(0, 0, 0), 0).stop(rgb(200, 0, 0), 100), 150);
    ASSERT_EQ(out.size(), 150u);
    EXPECT_EQ(out[75], static_cast<COLORREF>(100 * 200 / 200)); // fine entry 100 of 200
    EXPECT_EQ(out[149], 200u);
}

TEST_F(FountainStepsTest, DamagedCustomStopsStayInsideTheirRamp)
{
    struct Case {
        const char* what;
        Fountain fountain;
        COLORREF last;
    } cases[] = {
        {"positions beyond 100",
         Fountain(20, 3).stop(rgb(0, 0, 0), 0).stop(rgb(9, 0, 0), 60000).stop(rgb(7, 0, 0), 100), RGB(7, 0, 0)},
        {"stops ending short of 100", Fountain(20, 3).stop(rgb(0, 0, 0), 0).stop(rgb(40, 0, 0), 50), RGB(40, 0, 0)},
        {"positions falling", Fountain(20, 3).stop(rgb(0, 0, 0), 80).stop(rgb(60, 0, 0), 10), RGB(60, 0, 0)},
        {"a single stop", Fountain(20, 3).stop(rgb(0, 30, 0), 0), RGB(0, 30, 0)},
    };
    for (auto& c : cases) {
        std::vector<COLORREF> out = refs(c.fountain, 0);
        ASSERT_EQ(out.size(), 20u) << c.what;
        EXPECT_EQ(out.back(), c.last) << c.what;
    }
    // A stop count past the record's room reads the 101 stops it has.
    Fountain many = Fountain(5, 3).stop(rgb(0, 0, 0), 0).stop(rgb(255, 0, 0), 100);
    many.set(CLR_FOUNTAIN_STOP_COUNT, 30000);
    EXPECT_EQ(refs(many, 0).size(), 5u);
}

TEST_F(FountainStepsTest, ColourValuesTakeTheFountainsModel)
{
    // Spot to RGB: RGB values; grey to CMYK: CMYK values from the last stop's model.
    std::vector<ColorValue> out = colours(Fountain(3, 0).stop(spot(185, 100), 0).stop(rgb(0, 0, 0), 100), 0);
    ASSERT_EQ(out.size(), 3u);
    for (const ColorValue& c : out)
        EXPECT_EQ(c.model, ClrModelRGB) << c;
    EXPECT_EQ(out[2], rgb(0, 0, 0));

    out = colours(Fountain(3, 0).stop(grey(0), 0).stop(cmyk(0, 0, 0, 0), 100), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], cmyk(0, 0, 0, 100));
    EXPECT_EQ(out[1], cmyk(0, 0, 0, 50));
    EXPECT_EQ(out[2], cmyk(0, 0, 0, 0));

    out = colours(Fountain(2, 0).stop(hsb(0, 255, 255), 0).stop(rgb(0, 0, 255), 100), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], hsb(240, 255, 255));
    EXPECT_EQ(out[1].paletteType, ClrPaletteUser);
    EXPECT_EQ(out[1].entry, 0u);

    EXPECT_TRUE(colours(Fountain(0, 0).stop(rgb(1, 2, 3), 0), 0).empty());
}

TEST_F(FountainStepsTest, CmykStepsRunStraightBetweenTheEnds)
{
    // The blend mode (hue, here) and the mid-point are not consulted.
    Fountain f = Fountain(3, 1).midPoint(10).stop(rgb(255, 255, 255), 0).stop(cmyk(100, 50, 0, 21), 100);
    std::vector<ColorValue> out = colours(f, 0, true);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], cmyk(0, 0, 0, 0));
    EXPECT_EQ(out[1], cmyk(50, 25, 0, 10));
    EXPECT_EQ(out[2], cmyk(100, 50, 0, 21));

    EXPECT_TRUE(colours(Fountain(0, 0).stop(rgb(1, 2, 3), 0), 0, true).empty());
}

TEST_F(FountainStepsTest, BlendingTwoColours)
{
    ColorValue black = rgb(0, 0, 0), white = rgb(255, 255, 255), red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    struct Case {
        const char* what;
        ColorValue end, start;
        DWORD numerator, denominator;
        int direction;
        ColorValue expected;
    } cases[] = {
        {"tints of one ink: the rounded mean", spot(185, 51), spot(185, 20), 1, 2, 0, spot(185, 36)},
        {"direct RGB halfway rounds up", white, black, 1, 2, 0, rgb(128, 128, 128)},
        {"at fraction 0 the start", white, red, 0, 5, 0, red},
        {"at fraction 1 the end", white, red, 5, 5, 0, white},
        {"no denominator gives the start", white, red, 3, 0, 0, red},
        {"CMYK components", cmyk(100, 0, 50, 0), cmyk(0, 100, 0, 0), 1, 4, 0, cmyk(25, 75, 13, 0)},
        {"the end's model", grey(255), black, 1, 2, 0, grey(128)},
        {"hue rising from the start (direction 1)", green, red, 1, 2, 1, rgb(255, 255, 0)},
        {"hue falling from the start (direction 2)", green, red, 1, 2, 2, rgb(0, 0, 255)},
        {"a spot end gives RGB", spot(185, 100), white, 0, 1, 0, white},
    };
    for (const auto& c : cases) {
        ColorValue result = {};
        ClrBlendColors(&result, &c.end, &c.start, c.numerator, c.denominator, c.direction);
        EXPECT_EQ(result, c.expected) << c.what << ": " << result;
    }
    // The result may be one of the inputs.
    ColorValue inPlace = white;
    ClrBlendColors(&inPlace, &inPlace, &black, 1, 2, 0);
    EXPECT_EQ(inPlace, rgb(128, 128, 128));
}

} // namespace
