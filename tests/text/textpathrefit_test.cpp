// Text on a path refitted while it is edited: an edit places the characters from the edit on
// anew and keeps the places of those before it, reusing what the refit before found (glyphs,
// path, places). Whatever it keeps, the result must be where a fit of the whole edited text
// puts every character: each edit below, made in a story laid along a tight bend (so that
// letters are moved apart where they would overlap), is compared with a second story holding
// the edited text, fitted afresh.
#include "text/textstory.h"

#include "foundation/crv.h"
#include "tests/text/textfixture.h"
#include "text/texteditops.h"
#include "text/textenvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr WORD kLineBreak = 13;

struct Place {
    LONG horz, vert, rotation, distance, shift;
    bool operator==(const Place& o) const
    {
        return horz == o.horz && vert == o.vert && rotation == o.rotation && distance == o.distance &&
               shift == o.shift;
    }
};

std::ostream& operator<<(std::ostream& os, const Place& p)
{
    return os << "{" << p.horz << "%, " << p.vert << "%, " << p.rotation << ", at " << p.distance
              << ", shifted " << p.shift << "}";
}

// One step of an edit: the caret put at `at`, then a string typed there, or a character
// deleted before the caret; or the last typing undone.
constexpr LONG kUndo = -1;
struct Step {
    LONG at;
    std::u16string typed; // empty: Backspace
};

class PathRefitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(resources.Loaded());
        ASSERT_TRUE(fonts.Started());
        env = TxtCreateEnv(&host);
        ASSERT_NE(env, nullptr);
        // A half circle run counter-clockwise, the letters on its inside, three letter heights
        // round: neighbours there would overlap unless moved apart.
        const double radius = 3.0 * 12 * 254000 / 72.0;
        for (int degrees = -90; degrees <= 90; degrees += 5) {
            const double r = degrees * 3.14159265358979323846 / 180.0;
            arc.push_back(POINT{static_cast<LONG>(std::lround(radius * std::cos(r))),
                                static_cast<LONG>(std::lround(radius * std::sin(r)))});
            arcTypes.push_back(arcTypes.empty() ? BYTE{NodeMoveTo} : BYTE{NodeLineTo});
        }
    }
    void TearDown() override { TxtDestroyEnv(env); }

    // A single-paragraph story of the text (a CR in it a line break) in style 12.
    std::unique_ptr<CTextStory> Make(const std::string& text) const
    {
        auto story = std::make_unique<CTextStory>();
        story->ConstructEmpty(env, texttest::OneColumnFrame(), 12, TRUE);
        EXPECT_TRUE(story->valid());
        EXPECT_TRUE(story->InsertParagraph(
            1, std::make_unique<CTextPara>(env->paraContext, nullptr, text.c_str(), 12)));
        EXPECT_TRUE(story->RemoveParagraph(0));
        story->RelinkParagraphs();
        story->InvalidateLayout();
        return story;
    }
    ::testing::AssertionResult Fit(CTextStory& story, const TextPathFit& fit) const
    {
        if (!TxtFitToPath(&story, arc.data(), arcTypes.data(), static_cast<LONG>(arc.size()),
                          kTxtPathOpen, fit, FALSE))
            return ::testing::AssertionFailure() << "not fitted";
        return ::testing::AssertionSuccess();
    }
    static std::string Text(const CTextStory& story)
    {
        std::string s;
        const CTextPara& para = *story.Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i)
            s.push_back(static_cast<char>(para.CellAt(i)->code));
        return s;
    }
    static std::vector<Place> Places(CTextStory& story)
    {
        std::vector<Place> out;
        CTextPara& para = *story.Paragraph(0);
        for (LONG i = 0; i < para.length(); ++i) {
            const TextPlacement* p = para.PlacementAt(i);
            if (!p)
                return {};
            out.push_back({p->horzOffset, p->vertOffset, p->rotation, p->pathDistance, p->pathShift});
        }
        return out;
    }

    texttest::ResourceScope resources;
    texttest::FontListScope fonts{
        {{"Liberation Sans", false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic}}};
    TextHostCallbacks host{};
    CTextEnv* env = nullptr;
    std::vector<POINT> arc;
    std::vector<BYTE> arcTypes;
};

TEST_F(PathRefitTest, EachEditPlacesTheTextAsAFitOfTheEditedTextDoes)
{
    const struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
        std::string edited;
    } cases[] = {
        {"a letter typed at the start", "MWMWMW", {{0, u"A"}}, "AMWMWMW"},
        {"a letter typed in the middle", "MWMWMW", {{3, u"A"}}, "MWMAWMW"},
        {"a letter typed at the end", "MWMWMW", {{6, u"A"}}, "MWMWMWA"},
        {"the first letter deleted", "MWMWMW", {{1, u""}}, "WMWMW"},
        {"a letter in the middle deleted", "MWMWMW", {{4, u""}}, "MWMMW"},
        {"the last letter deleted", "MWMWMW", {{6, u""}}, "MWMWM"},
        // A descender deepens the text's ink, which moves the baseline of centred text.
        {"letters with descenders typed one by one", "MWMWMW", {{2, u"gjy"}}, "MWgjyMWMW"},
        {"typed, then deleted back", "MWMWMW", {{2, u"AB"}, {4, u""}, {3, u""}}, "MWMWMW"},
        {"typed in two places", "MWMWMW", {{5, u"A"}, {1, u"B"}}, "MBWMWMAW"},
        {"a line break typed in the middle", "MWMWMW", {{3, std::u16string(1, kLineBreak)}},
         "MWM\rWMW"},
        {"a line break deleted", "MWM\rWMW", {{4, u""}}, "MWMWMW"},
        {"typed after a line break", "MWM\rWMW", {{5, u"A"}}, "MWM\rWAMW"},
        // Undo changes the text behind the refit's back: what it kept no longer stands.
        {"typed after an undo", "MWMWMW", {{3, u"AB"}, {kUndo, u""}, {5, u"C"}}, "MWMWMCW"},
    };
    struct Look {
        const char* name;
        LONG vertical;
    } const looks[] = {{"on the path", 4}, {"centred on the path", 3}};
    for (const Look& look : looks) {
        TextPathFit fit{};
        fit.words[kTxtFitVertical] = look.vertical;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + look.name);
            std::unique_ptr<CTextStory> story = Make(c.text);
            ASSERT_TRUE(Fit(*story, fit));
            TxtSetUndoLimit(story.get(), 100);
            (void)TxtEnableUndo(story.get(), TRUE);
            ASSERT_TRUE(TxtBeginEdit(story.get(), 1, -1, nullptr, FALSE, FALSE, 0));
            // A letter typed at the end and deleted again first, so that the edit works from
            // what the refits before it kept.
            const LONG end = static_cast<LONG>(c.text.size());
            TxtSetCaret(story.get(), nullptr, 0, end);
            ASSERT_EQ(TxtInsertChar(story.get(), 'x', nullptr, nullptr), kTxtEditDone);
            ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeletePrevious), kTxtEditDone);
            for (const Step& step : c.steps) {
                if (step.at == kUndo) {
                    ASSERT_TRUE(TxtUndo(story.get()));
                    continue;
                }
                TxtSetCaret(story.get(), nullptr, 0, step.at);
                if (step.typed.empty()) {
                    ASSERT_EQ(TxtDeleteChars(story.get(), nullptr, kTxtDeletePrevious), kTxtEditDone);
                }
                for (const char16_t ch : step.typed)
                    ASSERT_EQ(TxtInsertChar(story.get(), static_cast<WORD>(ch), nullptr, nullptr),
                              kTxtEditDone);
            }
            ASSERT_EQ(Text(*story), c.edited);

            std::unique_ptr<CTextStory> whole = Make(c.edited);
            ASSERT_TRUE(Fit(*whole, fit));
            const std::vector<Place> expected = Places(*whole);
            ASSERT_EQ(expected.size(), c.edited.size());
            EXPECT_EQ(Places(*story), expected);
            // The bend moves some letters apart, so the comparison covers the overlap search.
            bool moved = false;
            for (const Place& p : expected)
                moved = moved || p.shift != 0;
            EXPECT_TRUE(moved);
            TxtEndEdit(story.get(), nullptr, nullptr);
        }
    }
}

} // namespace
