// Words, sentences, caret steps and the text range.
#include "text/textpara.h"

#include "text/textparacontext.h"
#include "text/textrange.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A paragraph of the text; '*' at the start becomes a bullet cell, '|' a 13.
std::unique_ptr<CTextPara> Para(const char* text, CTextParaContext* context = nullptr)
{
    auto para = std::make_unique<CTextPara>(context, nullptr, "", -1);
    for (const char* p = text; *p; ++p) {
        if (*p == '*' && p == text)
            EXPECT_EQ(para->InsertChar(0, 0x2022, kCellKindBullet, nullptr, FALSE), 1);
        else
            EXPECT_TRUE(para->AppendChar(*p == '|' ? 13 : static_cast<WORD>(*p), FALSE, nullptr,
                                         FALSE));
    }
    return para;
}

struct BoundsCase {
    const char* text;
    LONG offset;
    LONG start;
    LONG end;
};

TEST(TextParaWordsTest, WordBounds)
{
    const BoundsCase cases[] = {
        {"ab  cd", 0, 0, 3},  {"ab  cd", 3, 0, 3},  {"ab  cd", 2, 0, 3}, {"ab  cd", 4, 4, 5},
        {"ab  cd", 5, 4, 5},  {"ab  cd", 99, 4, 5}, {"ab  cd", -3, 0, 3}, {"  x", 0, 0, 1},
        {"  x", 2, 2, 2},     {"", 0, -1, -1},      {"*ab c", 0, 0, 0},   {"*ab c", 1, 1, 3},
        {"*ab c", 2, 1, 3},   {"*ab c", 4, 4, 4},   {"a\tb", 1, 0, 1},
    };
    for (const BoundsCase& c : cases) {
        auto para = Para(c.text);
        LONG start = 7;
        LONG end = 7;
        para->WordBounds(c.offset, &start, &end);
        EXPECT_EQ(start, c.start) << '"' << c.text << "\" at " << c.offset;
        EXPECT_EQ(end, c.end) << '"' << c.text << "\" at " << c.offset;
    }
}

TEST(TextParaWordsTest, SentenceBounds)
{
    const BoundsCase cases[] = {
        {"Hi. Yo.", 0, 0, 4},   {"Hi. Yo.", 2, 0, 4},     {"Hi. Yo.", 3, 4, 7},
        {"Hi. Yo.", 5, 4, 7},   {"a.b c", 4, 0, 5},       {"One.|Two", 0, 0, 4},
        {"One.|Two", 6, 5, 8},  {"Why?!  Now", 8, 7, 10}, {"", 0, -1, -1},
    };
    for (const BoundsCase& c : cases) {
        auto para = Para(c.text);
        LONG start = 7;
        LONG end = 7;
        para->SentenceBounds(c.offset, &start, &end);
        EXPECT_EQ(start, c.start) << '"' << c.text << "\" at " << c.offset;
        EXPECT_EQ(end, c.end) << '"' << c.text << "\" at " << c.offset;
    }
}

TEST(TextParaWordsTest, CaretSteps)
{
    struct Case {
        const char* text;
        LONG kind;
        LONG offset;
        BOOL moves;
        LONG result;
    } const cases[] = {
        {"ab  cd ef", kTxtStepRight, 3, TRUE, 4},
        {"ab  cd ef", kTxtStepRight, 9, FALSE, 9},
        {"ab  cd ef", kTxtStepLeft, 9, TRUE, 8},
        {"ab  cd ef", kTxtStepLeft, 0, FALSE, 0},
        {"ab  cd ef", kTxtStepNextWord, 0, TRUE, 4},
        {"ab  cd ef", kTxtStepNextWord, 5, TRUE, 7},
        {"ab  cd ef", kTxtStepNextWord, 8, FALSE, 8},
        {"ab  cd ef", kTxtStepPreviousWord, 5, TRUE, 4},
        {"ab  cd ef", kTxtStepPreviousWord, 4, TRUE, 0},
        {"ab  cd ef", kTxtStepPreviousWord, 9, TRUE, 7},
        {"ab  cd ef", kTxtStepPreviousWord, 0, FALSE, 0},
        {"Hi. Yo.", kTxtStepSentenceStart, 5, TRUE, 4},
        {"Hi. Yo.", kTxtStepSentenceEnd, 1, TRUE, 4},
        {"", kTxtStepSentenceEnd, 0, TRUE, 0},
        {"ab", 5, 1, FALSE, 1},
    };
    for (const Case& c : cases) {
        auto para = Para(c.text);
        LONG offset = c.offset;
        EXPECT_EQ(para->StepCaret(offset, c.kind), c.moves)
            << '"' << c.text << "\" kind " << c.kind << " at " << c.offset;
        EXPECT_EQ(offset, c.result) << '"' << c.text << "\" kind " << c.kind << " at " << c.offset;
    }
}

TEST(TextParaWordsTest, StepWordMovesBothBounds)
{
    auto para = Para("ab  cd ef");
    LONG start = 0;
    LONG end = 3;
    ASSERT_TRUE(para->StepWord(&start, &end, TRUE));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 6);
    ASSERT_TRUE(para->StepWord(&start, &end, FALSE));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    EXPECT_FALSE(para->StepWord(&start, &end, FALSE));
    EXPECT_EQ(start, 0);

    // Only the start given: the end is found first.
    start = 5;
    end = -1;
    ASSERT_TRUE(para->StepWord(&start, &end, TRUE));
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 8);
    EXPECT_FALSE(para->StepWord(&start, &end, TRUE));

    start = end = -1;
    EXPECT_FALSE(para->StepWord(&start, &end, TRUE));
}

TEST(TextParaWordsTest, DoubleByteCharactersOnlyOnAJapaneseSystem)
{
    CTextEnv env;
    CTextParaContext context;
    context.env = &env;
    auto para = Para("a", &context);
    ASSERT_TRUE(para->AppendChar(0x3042, FALSE, nullptr, FALSE));
    ASSERT_TRUE(para->AppendChar('b', FALSE, nullptr, FALSE));
    EXPECT_FALSE(para->IsDoubleByte(1));
    env.flags = kTxtEnvJapanese;
    EXPECT_TRUE(para->IsDoubleByte(1));
    EXPECT_FALSE(para->IsDoubleByte(0));
    EXPECT_FALSE(para->IsDoubleByte(3));
    LONG start = 0;
    LONG end = 0;
    para->WordBounds(1, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
}

TEST(TextRangeTest, EndsAreOrderedByParagraphThenOffset)
{
    TextRange range;
    range.anchorPara = 2;
    range.anchorOffset = 1;
    range.caretPara = 1;
    range.caretOffset = 9;
    LONG para = 0;
    LONG offset = 0;
    range.GetStart(&para, &offset);
    EXPECT_EQ(para, 1);
    EXPECT_EQ(offset, 9);
    range.GetEnd(&para, &offset);
    EXPECT_EQ(para, 2);
    EXPECT_EQ(offset, 1);

    range.SetStart(0, 4); // the caret is the earlier end
    EXPECT_EQ(range.caretPara, 0);
    EXPECT_EQ(range.caretOffset, 4);
    range.SetEnd(3, 0);
    EXPECT_EQ(range.anchorPara, 3);

    TextRange copy;
    copy.Copy(range);
    copy.Collapse(TRUE);
    EXPECT_EQ(copy.anchorPara, 0);
    EXPECT_EQ(copy.anchorOffset, 4);
    EXPECT_EQ(copy.caretPara, 0);
    EXPECT_EQ(copy.caretOffset, 4);

    TextRange within;
    within.anchorPara = within.caretPara = 5;
    within.anchorOffset = 8;
    within.caretOffset = 3;
    within.Collapse(FALSE);
    EXPECT_EQ(within.anchorOffset, 8);
    EXPECT_EQ(within.caretOffset, 8);
    within.Clear();
    EXPECT_EQ(within.caretPara, 0);
    EXPECT_EQ(within.anchorOffset, 0);
}

} // namespace
