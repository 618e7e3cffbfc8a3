// The application's recent-colour picker on the format bar of the running program: the recent
// colours of the last run read from the profile and written back at the end, and a chosen
// colour given to the selection as a uniform fill in one undo step.
#include "tests/app/apptestsupport.h"

#include "app/recentcolorpicker.h"
#include "colour/palette.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/worldrect.h"
#include "tests/views/viewcmdtest.h"
#include "views/showview.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr UINT kFileNew = 33040;
constexpr LONG kUndoApplyFill = 61226;

class AppRecentColorTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        RecentColourResetState();
    }
    // The first picker the bars made.
    static CRecentColorPicker* BarPicker()
    {
        for (CRecentColourPicker* pPicker : RecentColourState().pickers)
            if (auto* pApp = dynamic_cast<CRecentColorPicker*>(pPicker))
                return pApp;
        return nullptr;
    }
    std::string ProfileText() const
    {
        std::ifstream in(ProfileHostPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AppRecentColorTest, TheLastRunsColoursComeBackAndGoBackToTheProfile)
{
    const struct {
        const char* stored;
        std::vector<int> ring;
        std::vector<int> shown;
        const char* saved;
    } rows[] = {
        {"", {0, 1, 2, 3}, {0, 1, 2, 3}, "RecentColors=0 1 2 3"},
        {"5 6", {5, 6, 2, 3}, {5, 6, 2, 3}, "RecentColors=5 6 2 3"},
        {"7 8 9 150", {7, 8, 9, 150}, {7, 8, 9, 0}, "RecentColors=7 8 9 150"},
        {"none", {0, 1, 2, 3}, {0, 1, 2, 3}, "RecentColors=0 1 2 3"},
    };
    for (const auto& row : rows) {
        RecentColourResetState();
        WriteProfile(std::string("[Preferences]\nRecentColors=") + row.stored + "\n");
        ASSERT_TRUE(Start()) << row.stored;
        EXPECT_EQ(CRecentColourPicker::RecentValues(), row.ring) << row.stored;
        CRecentColorPicker* pPicker = BarPicker();
        ASSERT_NE(pPicker, nullptr) << "the format bar holds the picker of command 904";
        EXPECT_EQ(pPicker->GetRecentValues(), row.shown) << row.stored;
        EXPECT_EQ(Exit(), 0);
        EXPECT_NE(ProfileText().find(row.saved), std::string::npos) << row.stored;
    }
}

TEST_F(AppRecentColorTest, AChosenColourFillsTheSelectionInOneUndoStepAndNothingWithoutOne)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    CShowDoc* pDoc = pView->GetDocument();
    CDrawObjectFrame* pShape = AddRedRectangle(pView, WorldRect{-500000, 500000, 500000, -500000});
    ASSERT_NE(pShape, nullptr);
    CRecentColorPicker* pPicker = BarPicker();
    ASSERT_NE(pPicker, nullptr);
    ColorValue entry{};
    ASSERT_TRUE(PalGetEntry(m_app->m_pColorContext, PalGetType(m_app->m_pColorContext), 7, &entry, nullptr, 0));
    const auto fillColour = [pShape] {
        const ColorValue* pColour = pShape->GetFill() ? pShape->GetFill()->GetUniformColor() : nullptr;
        return pColour ? *pColour : ColorValue{};
    };
    const ColorValue red = fillColour();

    // Nothing selected: the pickers and the ring change, the presentation does not.
    const LONG nStepBefore = viewtest::CurrentUndoName(pDoc);
    pPicker->SetValue(9, TRUE);
    ColorValue now = fillColour();
    EXPECT_EQ(std::memcmp(&red, &now, sizeof red), 0);
    EXPECT_EQ(viewtest::CurrentUndoName(pDoc), nStepBefore);
    EXPECT_EQ(CRecentColourPicker::RecentValues().back(), 9);

    pView->GetSelection()->Select(pShape, 1, 0, 1);
    pPicker->SetValue(7, TRUE);
    now = fillColour();
    EXPECT_EQ(std::memcmp(&entry, &now, sizeof entry), 0) << "palette entry 7";
    EXPECT_EQ(viewtest::CurrentUndoName(pDoc), kUndoApplyFill);
    pDoc->Undo(nullptr);
    now = fillColour();
    EXPECT_EQ(std::memcmp(&red, &now, sizeof red), 0) << "undo gives the red back";
}

} // namespace
