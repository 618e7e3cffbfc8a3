#include "foundation/err.h"
#include "foundation/units.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The locale is read once, on the first unit call: from a win.ini of our own without an [intl]
// section, which gives the defaults ",", ".", "-" and a leading zero.
class UnitsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("VISTELLE_CONFIG_HOME", (FndTestTempDir() + "/config").c_str(), 1); }
    FndTestHooks hooks;
};

TEST_F(UnitsTest, EveryCodeConvertsBothWays)
{
    for (UnitType unit = 0; unit <= 22; ++unit) {
        SCOPED_TRACE(unit);
        for (double value : {0.0, 1.0, -2.5, 1234.5678}) {
            double internal = UnitToInternal(unit, 0, value);
            double back = UnitFromInternal(unit, 0, internal);
            if (unit == 20) {
                EXPECT_EQ(internal, 0.0);
                EXPECT_EQ(back, 0.0);
            } else {
                EXPECT_NEAR(back, value, 1e-9 * (1 + std::fabs(value)));
            }
        }
    }
    EXPECT_EQ(UnitToInternal(23, 0, 5), 0.0);
    EXPECT_EQ(UnitFromInternal(-1, 0, 5), 0.0);
}

TEST_F(UnitsTest, BaseUnitsOfTheUnits)
{
    struct Case {
        UnitType unit;
        double value;
        double internal;
    };
    const Case cases[] = {
        {1, 1, 254000},        {2, 1, 10000},       {3, 1, 42333.33333333333576}, {4, 72, 254000},
        {5, 1, 100000},        {7, 1, 3048000},     {8, 1, 1.609344e10},          {9, 1, 1e7},
        {10, 1, 1e10},         {12, 1, 45118.7},    {13, 1, 3759.2},              {14, 14, 254000},
        {15, 10, 254000},      {17, 10, 254000},    {18, 100, 254000},            {19, 1000, 254000},
        {0, 7, 7},             {11, 7, 7},          {16, 7, 7},                   {21, 7, 7},
        {22, 7, 7},            {20, 7, 0},          {6, 300, 254000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_NEAR(UnitToInternal(c.unit, 0, c.value), c.internal, 1e-6 * c.internal + 1e-9);
    }
    // Pixels at a given resolution (pixels per 10^10 base units).
    EXPECT_NEAR(UnitFromInternal(UNIT_PIXEL, 3937007.874, 254000), 100, 1e-6);
}

TEST_F(UnitsTest, ConvertAndPerUnit)
{
    EXPECT_NEAR(UnitConvert(UNIT_MILLIMETRE, UNIT_INCH, 0, 1), 25.4, 1e-12);
    EXPECT_NEAR(UnitConvert(UNIT_POINT, UNIT_PICA, 0, 1), 12, 1e-9);
    for (UnitType pass : {0, 11, 16, 21, 22}) {
        EXPECT_EQ(UnitConvert(pass, UNIT_INCH, 0, 3.5), 3.5);
        EXPECT_EQ(UnitConvert(UNIT_MILLIMETRE, pass, 0, 3.5), 3.5);
    }
    EXPECT_EQ(UnitConvertPerUnit(UNIT_MILLIMETRE, UNIT_INCH, 0.5), 0.0);
    EXPECT_NEAR(UnitConvertPerUnit(UNIT_MILLIMETRE, UNIT_INCH, 254), 10, 1e-9);
    EXPECT_EQ(UnitConvertPerUnit(20, UNIT_INCH, 5), 0.0);
}

TEST_F(UnitsTest, NudgeBySteps)
{
    double value = 254000;
    UnitNudge(UNIT_INCH, &value, 0, 2, TRUE, 0, 1);
    EXPECT_NEAR(value, 1.02 * 254000, 1e-6);
    UnitNudge(UNIT_INCH, &value, 1, 1, FALSE, 0, 1);
    EXPECT_NEAR(value, (1.02 - 0.05000000074505806) * 254000, 1e-6);
    double mm = 10000;
    UnitNudge(UNIT_MILLIMETRE, &mm, 2, 3, TRUE, 0, 0.5);
    EXPECT_NEAR(mm, 25000, 1e-6);
}

TEST_F(UnitsTest, FormatWithTheLocale)
{
    struct Case {
        double internal;
        UnitType unit;
        double resolution;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {254000, UNIT_INCH, 0, 0, "1.00000"},
        {254000, UNIT_MILLIMETRE, 0, 0, "25.400"},
        {63500, UNIT_PICA, 0, 0, "1,6"},
        {0.99 * 42333.33333333333576, UNIT_PICA, 0, 0, "1,0"},
        {-63500, UNIT_PICA, 0, 0, "-1,6"},
        {0.01 * 42333.33333333333576, UNIT_PICA, 0, 0, "0,0"},
        {45118.7 * 2.25, UNIT_CICERO, 0, 0, "2,3"},
        {254000, UNIT_PIXEL, 0, 0, "300"},
        {-0.0004 * 254000, UNIT_INCH, 0, 3, "0.000"},
        {-254000, UNIT_INCH, 0, 2, "-1.00"},
        {-0.5 * 254000, UNIT_INCH, 0, 1, "-0.5"},
        {1.7 * 254000, UNIT_INCH, 0, 10000, "1"},
        {-1.7 * 254000, UNIT_INCH, 0, 10000, "-1"},
        {-0.7 * 254000, UNIT_INCH, 0, 10000, "0"},
        {2.5, 16, 0, 0, "3"},
        {-0.5, 16, 0, 0, "0"},
        {-2.5, 22, 0, 0, "-2"},
        {1.999999 * 10000, UNIT_MILLIMETRE, 0, 0, "2.000"},
        {123.456, 0, 0, 0, "123.456"},
        {5, 20, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LPCSTR text = UnitFormatValue(c.internal, c.unit, c.resolution, c.decimals);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_STREQ(UnitFormat(254000, UNIT_INCH, 0), "1.00000");
}

TEST_F(UnitsTest, FormatOfABadCodeReportsIt)
{
    hooks.strings[20848] = "%s %d %s %d";
    ErrLoadTexts();
    std::string before = UnitFormat(254000, UNIT_INCH, 0);
    LPCSTR text = UnitFormatValue(1, 23, 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), before);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].caption.substr(0, 12), " 5002 UNITS ");
}

TEST_F(UnitsTest, ParseTypedNumbers)
{
    struct Case {
        const char* text;
        UnitType unit;
        int result;
        double value;
    };
    const Case cases[] = {
        {"1.25", UNIT_INCH, 1, 1.25},
        {"1.25 ", UNIT_INCH, 0, 1.25},
        {"05", UNIT_INCH, 0, 0},
        {"-", UNIT_INCH, 1, 0},
        {"", UNIT_INCH, 1, 0},
        {"0.5", UNIT_INCH, 1, 0.5},
        {".5", UNIT_INCH, 1, 0.5},
        {"-1.5", UNIT_INCH, 1, -1.5},
        {"-1.5 ", UNIT_INCH, 0, -1.5},
        {"+ 3", UNIT_MILLIMETRE, 1, 3},
        {"- 3.", UNIT_MILLIMETRE, 1, -3},
        {"1.25-", UNIT_INCH, 1, -1.25},
        {"1.25 +", UNIT_INCH, 1, 1.25},
        {"1.25 - ", UNIT_INCH, 1, -1.25},
        {"1.2x", UNIT_INCH, 0, 1.2},
        {"abc", UNIT_INCH, 0, 0},
        {"2,6", UNIT_PICA, 1, 2.5},
        {"-2,6", UNIT_PICA, 1, -2.5},
        {"2,-6", UNIT_PICA, 1, 1.5},
        {"2", UNIT_PICA, 1, 2},
        {"2.6", UNIT_PICA, 0, 2},
        {"1,3", UNIT_CICERO, 1, 1.25},
        {"12", UNIT_PIXEL, 1, 12},
        {"12 ", UNIT_PIXEL, 0, 12},
        {"-12 ", UNIT_PIXEL, 1, -12},
        {"1.5", UNIT_PIXEL, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        double value = -99;
        EXPECT_EQ(UnitParseText(c.text, c.unit, &value), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    EXPECT_EQ(UnitParseText("7", UNIT_INCH, nullptr), 1);
}

TEST_F(UnitsTest, NamesListsAndSeparators)
{
    hooks.strings[20857] = "in";
    hooks.strings[20858] = "inch";
    hooks.strings[20859] = "inches";
    hooks.strings[20899] = "1/10 in";
    EXPECT_STREQ(UnitGetName(UNIT_INCH, 1), "in");
    EXPECT_STREQ(UnitGetName(UNIT_INCH, 2), "inch");
    EXPECT_STREQ(UnitGetName(UNIT_INCH, 4), "inches");
    EXPECT_STREQ(UnitGetName(UNIT_INCH, 3), "");
    EXPECT_STREQ(UnitGetName(15, 1), "1/10 in");
    EXPECT_STREQ(UnitGetName(16, 1), "");
    char name[16] = "x";
    UnitCopyName(UNIT_INCH, name);
    EXPECT_STREQ(name, "in");

    const UnitType* list = UnitGetUnitList(8);
    ASSERT_NE(list, nullptr);
    std::vector<UnitType> units;
    for (; *list != -1; ++list)
        units.push_back(*list);
    EXPECT_EQ(units, (std::vector<UnitType>{1, 2, 3, 4, 12, 13, 7, 8, 5, 9, 10}));
    EXPECT_EQ(UnitGetUnitList(4)[0], 21);
    EXPECT_EQ(UnitGetUnitList(3), nullptr);

    char separator[4];
    EXPECT_EQ(UnitGetSeparator(UNIT_INCH, separator), 1);
    EXPECT_STREQ(separator, ".");
    EXPECT_EQ(UnitGetSeparator(UNIT_CICERO, separator), 1);
    EXPECT_STREQ(separator, ",");
    EXPECT_EQ(UnitGetSeparator(UNIT_PIXEL, separator), 0);
    EXPECT_STREQ(separator, "");
}

} // namespace
