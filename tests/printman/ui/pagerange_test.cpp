// Typed page ranges: the pages of valid, reversed, stepped and parity ranges, numbers beyond the
// document, and the texts refused with their messages.
#include "printman/ui/pagerange.h"

#include "foundation/res.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RangeCase {
    const char* name;
    const char* text;
    LONG n;
    LONG parity;
    PrnRangeResult result;
    std::vector<LONG> pages;
};

// Typed text longer than the edit takes: the number after the 63rd character is not read.
const std::string kLongText = std::string(62, ' ') + "5 6";

const RangeCase kCases[] = {
    {"OpenEnd", "3-", 10, PrnParityAll, PrnRangeOk, {3, 4, 5, 6, 7, 8, 9, 10}},
    {"OpenStart", "-4", 10, PrnParityAll, PrnRangeOk, {1, 2, 3, 4}},
    {"Reversed", "8-5", 10, PrnParityAll, PrnRangeOk, {8, 7, 6, 5}},
    {"EveryOtherFromEven", "2~", 10, PrnParityAll, PrnRangeOk, {2, 4, 6, 8, 10}},
    {"EveryOtherFromOdd", "1~", 10, PrnParityAll, PrnRangeOk, {1, 3, 5, 7, 9}},
    {"EveryOtherToEven", "1~10", 10, PrnParityAll, PrnRangeOk, {1, 3, 5, 7, 9}},
    {"EveryOtherReversed", "9~3", 10, PrnParityAll, PrnRangeOk, {9, 7, 5, 3}},
    {"BlankBetweenNumbers", "5 6", 10, PrnParityAll, PrnRangeOk, {5, 6}},
    {"DuplicatesKept", "1,1", 10, PrnParityAll, PrnRangeOk, {1, 1}},
    {"Separators", "1.2:3;4", 10, PrnParityAll, PrnRangeOk, {1, 2, 3, 4}},
    {"RangeThenList", "1-3,5", 10, PrnParityAll, PrnRangeOk, {1, 2, 3, 5}},
    {"OddOfARange", "1-6", 10, PrnParityOdd, PrnRangeOk, {1, 3, 5}},
    {"EvenOfARange", "1-6", 10, PrnParityEven, PrnRangeOk, {2, 4, 6}},
    {"SteppedIgnoresParity", "2~6", 10, PrnParityOdd, PrnRangeOk, {2, 4, 6}},
    {"SingleOfTheWrongParity", "2,3", 10, PrnParityOdd, PrnRangeOk, {3}},
    {"SixDigitsAreTwoNumbers", "100005", 10, PrnParityAll, PrnRangeOk, {5}},
    {"EndBeyondTheDocument", "8-99", 10, PrnParityAll, PrnRangeOk, {8, 9, 10}},
    {"StartBeyondTheDocument", "12-9", 10, PrnParityAll, PrnRangeOk, {10, 9}},
    {"StartBelowOne", "0-2", 10, PrnParityAll, PrnRangeOk, {1, 2}},
    {"OnlyTheFirst63Characters", kLongText.c_str(), 10, PrnParityAll, PrnRangeOk, {5}},
    {"BeyondTheDocument", "12", 10, PrnParityAll, PrnRangeNoPage, {}},
    {"Empty", "", 10, PrnParityAll, PrnRangeNoPage, {}},
    {"OnlySeparators", ",,", 10, PrnParityAll, PrnRangeNoPage, {}},
    {"NoPageOfTheParity", "2", 10, PrnParityOdd, PrnRangeNoPage, {}},
    {"ForeignCharacter", "3a", 10, PrnParityAll, PrnRangeForeignCharacter, {}},
    {"ForeignAfterPages", "1,2/3", 10, PrnParityAll, PrnRangeForeignCharacter, {}},
    {"NoPagesAtAll", "1-", 0, PrnParityAll, PrnRangeNoPage, {}},
};

class PageRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PageRangeTest, GivesThePagesTyped)
{
    const RangeCase& c = GetParam();
    std::vector<LONG> pages{99};
    char bad = 0;
    EXPECT_EQ(PrnParseRangeList(c.text, c.n, c.parity, &pages, &bad), c.result);
    EXPECT_EQ(pages, c.pages);
    if (c.result == PrnRangeForeignCharacter) {
        EXPECT_TRUE(bad == 'a' || bad == '/');
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, PageRangeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// The dialog's messages: the foreign character named in its text, no page, both captioned with
// the job's title; a valid range shows nothing.
TEST(PageRangeMessageTest, RefusedRangesSayWhy)
{
    UdxTestConfiguration configuration;
    ASSERT_TRUE(configuration.IsReady());
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    std::vector<LONG> pages;
    EXPECT_EQ(PrnParseRange(nullptr, "Deck", "3a", 10, PrnParityAll, &pages), 0);
    EXPECT_EQ(PrnParseRange(nullptr, "Deck", "12", 10, PrnParityAll, &pages), 0);
    EXPECT_EQ(PrnParseRange(nullptr, "Deck", "2-3", 10, PrnParityAll, &pages), 1);
    EXPECT_EQ(pages, (std::vector<LONG>{2, 3}));
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Deck");
    EXPECT_NE(boxes[0].text.find("'a'"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[1].text, ResLoadString(12478));
    EXPECT_TRUE(boxes[0].type & MB_ICONERROR);
    platform::WinTestClearAnswers();
}

} // namespace
