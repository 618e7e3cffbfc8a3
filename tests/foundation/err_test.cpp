#include "foundation/err.h"
#include "foundation/fndhooks.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

namespace {

class ErrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hooks.strings[20848] = "%s - Error %d in %s, line %d";
        hooks.strings[20849] = "Not enough memory.";
        hooks.strings[20850] = "Internal error.";
        hooks.strings[20851] = "Vistelle";
        ErrLoadTexts();
    }
    FndTestHooks hooks;
};

struct ErrCase {
    const char* file;
    int number;
    int line;
    const char* text;
    int flag;
    const char* caption;
    const char* body;
};

TEST_F(ErrTest, CaptionNamesTheModuleNumberAndLine)
{
    const ErrCase cases[] = {
        {"units.c", 1001, 272, nullptr, 0, "Vistelle - Error 1001 in UNITS, line 272", "Internal error."},
        {"listman", 5002, 12, "Lists", 0, "Lists - Error 5002 in LISTMAN, line 12", "Internal error."},
        {"mem.tar.gz", 1000, 1, nullptr, 1, "Vistelle - Error 1000 in MEM, line 1", "Not enough memory."},
        {"averyveryverylongname.c", 1, 2, nullptr, 0, "Vistelle - Error 1 in AVERYVERYVERYLO, line 2",
         "Internal error."},
    };
    for (const ErrCase& c : cases) {
        SCOPED_TRACE(c.file);
        hooks.boxes.clear();
        hooks.boxAnswer = 1;
        EXPECT_EQ(ErrReport(c.number, c.file, c.line, c.text, c.flag), 1);
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_EQ(hooks.boxes[0].caption, c.caption);
        EXPECT_EQ(hooks.boxes[0].text, c.body);
        EXPECT_EQ(hooks.boxes[0].style, kFndBoxIconHand | kFndBoxSystemModal);
    }
    EXPECT_EQ(hooks.beeps.size(), 4u);
}

TEST_F(ErrTest, CaptionIsCutAt79Characters)
{
    std::string longText(200, 'x');
    ErrReport(1, "a.c", 1, longText.c_str(), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].caption.size(), 79u);
}

TEST(ErrWithoutTexts, MissingTextsGiveEmptyCaptionAndBody)
{
    FndTestHooks hooks;
    ErrLoadTexts();
    hooks.boxAnswer = 0;
    EXPECT_EQ(ErrReport(1000, "mem.c", 3, nullptr, 1), 0);
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_EQ(hooks.boxes[0].caption, "");
    EXPECT_EQ(hooks.boxes[0].text, "");
}

} // namespace
