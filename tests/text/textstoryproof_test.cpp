// Proofing passes over a story: sentences go to the proofing engine one by one, a pass from the
// caret asks whether to go on from the start and then checks only what it had not checked, and
// the user's changes land in the paragraph that stopped, the edited text standing for the
// sentence the engine showed and not for the rest of the paragraph.
#include "text/textproof.h"

#include "text/texteditops.h"
#include "text/textpara.h"
#include "text/textstory.h"
#include "tests/text/textfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An engine that records what it is given and answers from a script.
class ScriptedProofer final : public TextProofer {
public:
    LONG CheckText(HWND, const char* text) override
    {
        checked.push_back(text);
        const std::string t = text;
        if (!stopAt.empty() && t.find(stopAt) != std::string::npos && !stopped) {
            stopped = true;
            copyLength = static_cast<LONG>(t.size());
            return kTxtProofStopped;
        }
        return kTxtProofGoOn;
    }
    BOOL AskQuestion(UINT) override
    {
        ++questions;
        return answerYes;
    }
    LONG EndCheck(BOOL) override { return 0; }
    void GetErrorRange(LONG* start, LONG* end) override
    {
        *start = errorStart;
        *end = errorEnd;
    }
    void GetDeleteRange(LONG* start, LONG* end) override
    {
        *start = errorStart;
        *end = errorEnd;
    }
    void GetReplacement(std::string& text) override { text = replacement; }
    void GetEditedText(std::string& text) override { text = edited; }
    LONG CheckedLength() override { return copyLength; }
    LONG ApplyAction() override { return kTxtProofGoOn; }

    std::vector<std::string> checked;
    std::string stopAt;
    bool stopped = false;
    BOOL answerYes = TRUE;
    int questions = 0;
    LONG errorStart = 0, errorEnd = 0, copyLength = 0;
    std::string replacement, edited;
};

class StoryProofTest : public ::testing::Test {
protected:
    void SetUp() override { m_stories.env->proofer = &m_proofer; }
    void TearDown() override { m_stories.env->proofer = nullptr; }
    std::unique_ptr<CTextStory> story(const std::vector<std::string>& texts)
    {
        return m_stories.Make(texttest::OneColumnFrame(), texts, FALSE);
    }
    static std::string text(CTextStory& s, LONG paragraph)
    {
        CTextPara* para = s.Paragraph(paragraph);
        std::vector<WORD> codes(static_cast<size_t>(para->length()) + 1);
        const LONG n = para->GetPlainText(codes.data());
        return std::string(codes.begin(), codes.begin() + n);
    }
    // Steps the pass until it ends.
    LONG run(CTextStory& s, LONG scope)
    {
        LONG result = 0;
        for (int guard = 0; guard < 50; ++guard) {
            result = TxtProofNext(&s, nullptr, nullptr, scope, FALSE);
            if (result != kTxtProofGoOn)
                break;
        }
        return result;
    }

    texttest::StandInStories m_stories;
    ScriptedProofer m_proofer;
};

TEST_F(StoryProofTest, WholeStoryGoesSentenceBySentence)
{
    auto s = story({"One two. Three four.", "", "Five."});
    ASSERT_EQ(TxtProofBegin(s.get(), 0), 1);
    EXPECT_EQ(run(*s, 0), kTxtProofDone);
    EXPECT_EQ(m_proofer.checked, (std::vector<std::string>{"One two. ", "Three four.", "Five."}));
    EXPECT_EQ(m_proofer.questions, 0);
}

TEST_F(StoryProofTest, EmptyStoryIsDoneAtOnce)
{
    auto s = story({""});
    TxtProofBegin(s.get(), 0);
    EXPECT_EQ(TxtProofNext(s.get(), nullptr, nullptr, 0, FALSE), kTxtProofDone);
    EXPECT_TRUE(m_proofer.checked.empty());
}

TEST_F(StoryProofTest, FromTheCaretAsksToGoOnFromTheStart)
{
    struct Case {
        const char* name;
        LONG caretParagraph;
        BOOL answer;
        int questions;
        std::vector<std::string> checked;
    } cases[] = {
        {"caret in the third of four, go on", 2, TRUE, 1, {"C c.", "D d.", "A a.", "B b."}},
        {"caret in the third of four, stop", 2, FALSE, 1, {"C c.", "D d."}},
        {"caret in the first never asks", 0, TRUE, 0, {"A a.", "B b.", "C c.", "D d."}},
    };
    for (const Case& c : cases) {
        m_proofer = ScriptedProofer{};
        m_proofer.answerYes = c.answer;
        auto s = story({"A a.", "B b.", "C c.", "D d."});
        TxtSetCaret(s.get(), nullptr, c.caretParagraph, 0);
        TxtProofBegin(s.get(), kTxtProofFromCaret);
        EXPECT_EQ(run(*s, kTxtProofFromCaret), kTxtProofDone) << c.name;
        EXPECT_EQ(m_proofer.questions, c.questions) << c.name;
        EXPECT_EQ(m_proofer.checked, c.checked) << c.name;
    }
}

TEST_F(StoryProofTest, ChangeReplacesTheErrorAndThePassGoesOn)
{
    auto s = story({"This is teh body. Next one."});
    m_proofer.stopAt = "teh";
    m_proofer.errorStart = 8;
    m_proofer.errorEnd = 11;
    m_proofer.replacement = "the";
    TxtProofBegin(s.get(), 0);
    ASSERT_EQ(TxtProofNext(s.get(), nullptr, nullptr, 0, FALSE), kTxtProofStopped);
    EXPECT_EQ(TxtProofApply(s.get(), 4), kTxtProofGoOn);
    EXPECT_EQ(text(*s, 0), "This is the body. Next one.");
    // After the user's action the sentence that stopped is done; the next one follows.
    EXPECT_EQ(TxtProofNext(s.get(), nullptr, nullptr, 0, TRUE), kTxtProofDone);
    EXPECT_EQ(m_proofer.checked.back(), "Next one.");
}

TEST_F(StoryProofTest, EditedContextReplacesOnlyTheSentenceShown)
{
    auto s = story({"Teh one. Two two."});
    m_proofer.stopAt = "Teh";
    m_proofer.edited = "The one. ";
    TxtProofBegin(s.get(), 0);
    ASSERT_EQ(TxtProofNext(s.get(), nullptr, nullptr, 0, FALSE), kTxtProofStopped);
    TxtProofApply(s.get(), 2);
    EXPECT_EQ(text(*s, 0), "The one. Two two.");
}

TEST_F(StoryProofTest, DeleteRemovesTheProposedPart)
{
    auto s = story({"The the cat."});
    m_proofer.stopAt = "the";
    m_proofer.errorStart = 3;
    m_proofer.errorEnd = 7;
    TxtProofBegin(s.get(), 0);
    ASSERT_EQ(TxtProofNext(s.get(), nullptr, nullptr, 0, FALSE), kTxtProofStopped);
    TxtProofApply(s.get(), 6);
    EXPECT_EQ(text(*s, 0), "The cat.");
}

} // namespace
