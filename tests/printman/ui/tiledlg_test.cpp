// The tiling dialog: enabling of the gap boxes, equal margins, even spacing, Cancel, its presets
// in the print profile and the save-preset dialog's questions.
#include "printman/ui/tiledlg.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "foundation/res.h"
#include "foundation/units.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"

#include <string>
#include <vector>

namespace printui {
namespace {

constexpr LONG kInch = 254000;

class TileDialogTest : public PrintUiTest {
protected:
    void SetUp() override
    {
        PrintUiTest::SetUp();
        m_job = m_request->Job;
        PrnRequestToJob(m_job, m_request);
        // A page 2 inches wide and 1 high on paper 10 inches wide and 8 high.
        m_job->PageRect = WorldRect{-kInch, kInch / 2, kInch, -kInch / 2};
        m_job->PaperWidth = 10 * kInch;
        m_job->PaperHeight = 8 * kInch;
        m_job->LayoutType = 1;
        m_job->PagesDown = m_job->PagesAcross = 1;
        m_job->MarginLeft = m_job->MarginRight = m_job->MarginTop = m_job->MarginBottom = kInch;
        m_job->GutterX = m_job->GutterY = kInch / 4;
        m_job->LayoutOption = m_job->NupRequested = 0;
    }

    INT_PTR run(std::function<void(HWND)> step)
    {
        Then(std::move(step));
        return PrvRunTileDialog(m_owner, m_job, &m_preset);
    }

    static void setValue(HWND dialog, int id, double value)
    {
        NbxSetValue(dialog, id, value, 0);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, NBXN_COMMIT), 0);
    }

    PrintJobBlock* m_job = nullptr;
    std::string m_preset;
};

TEST_F(TileDialogTest, OneBlockLeavesNoGapsToSetAndEvenSpacingFillsTheWidth)
{
    EXPECT_EQ(run([this](HWND dialog) {
                  ExpectTemplateLayout(dialog, PrvTileTemplate, "tiling");
                  EXPECT_FALSE(Enabled(dialog, 1011));
                  EXPECT_FALSE(Enabled(dialog, 1010));
                  setValue(dialog, 1014, 3);
                  EXPECT_TRUE(Enabled(dialog, 1011));
                  // Three blocks of 2 inches in the 8 inches between the margins.
                  Click(dialog, 1010);
                  EXPECT_EQ(m_job->GutterX, kInch);
                  EXPECT_FALSE(Enabled(dialog, 1011));
                  // Back to one across: the even gap keeps its value.
                  setValue(dialog, 1014, 1);
                  EXPECT_EQ(m_job->GutterX, kInch);
                  PressOk(dialog);
              }),
              IDOK);
    EXPECT_EQ(m_job->PagesAcross, 1);
}

TEST_F(TileDialogTest, EqualMarginsCarryTheLeftAndTopOverAndCancelPutsAllBack)
{
    EXPECT_EQ(run([this](HWND dialog) {
                  Click(dialog, 1004);
                  setValue(dialog, 1005, 2 * kInch);
                  EXPECT_EQ(m_job->MarginRight, 2 * kInch);
                  EXPECT_FALSE(Enabled(dialog, 1007));
                  setValue(dialog, 1013, 4);
                  Click(dialog, 1108);
                  Click(dialog, 1031);
                  PressCancel(dialog);
              }),
              IDCANCEL);
    EXPECT_EQ(m_job->MarginLeft, kInch);
    EXPECT_EQ(m_job->MarginRight, kInch);
    EXPECT_EQ(m_job->PagesDown, 1);
    EXPECT_EQ(m_job->LayoutOption, 0);
}

// A unit chosen in the margins' combo is all four margin boxes' unit, one chosen in the gaps'
// combo both gap boxes'; the values they show stay the same lengths.
TEST_F(TileDialogTest, AUnitChosenInAComboIsEveryBoxOfItsGroup)
{
    EXPECT_EQ(run([this](HWND dialog) {
                  struct Case {
                      int combo;
                      std::vector<int> boxes;
                      UnitType unit;
                  } cases[] = {{1003, {1005, 1006, 1007, 1008}, UNIT_MILLIMETRE},
                               {1102, {1011, 1012}, UNIT_POINT}};
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.combo);
                      UnitSelectUnit(dialog, c.combo, kUnitComboBox | kUnitStyleLong, c.unit);
                      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(c.combo, CBN_SELCHANGE),
                                  reinterpret_cast<LPARAM>(GetDlgItem(dialog, c.combo)));
                      for (int box : c.boxes) {
                          EXPECT_EQ(NbxGetUnit(dialog, box), c.unit) << box;
                          const LONG expected = box >= 1011 ? kInch / 4 : kInch;
                          EXPECT_NEAR(NbxGetValue(dialog, box, UNIT_NONE), expected, 1) << box;
                      }
                  }
                  PressCancel(dialog);
              }),
              IDCANCEL);
}

TEST_F(TileDialogTest, PresetsKeepTheirSettingsAndAnyCaseNamesThem)
{
    m_job->PagesDown = 2;
    m_job->PagesAcross = 3;
    m_job->GutterX = 12345;
    PrvSavePreset(m_job, "Cards");
    EXPECT_TRUE(PrvPresetExists("cards"));
    EXPECT_FALSE(PrvPresetExists("Card"));
    m_job->PagesDown = m_job->PagesAcross = 1;
    m_job->GutterX = 0;
    ASSERT_EQ(PrvLoadPreset(m_job, "CARDS"), 1);
    EXPECT_EQ(m_job->PagesDown, 2);
    EXPECT_EQ(m_job->PagesAcross, 3);
    EXPECT_EQ(m_job->GutterX, 12345);
    EXPECT_EQ(PrvLoadPreset(m_job, "Posters"), 0);
    PrvDeletePreset("Cards");
    EXPECT_TRUE(PrvListPresets().empty());
}

// The dialog opens on the preset the layout page chose (its list has a "no preset" entry first)
// and any notification of the list loads the preset shown, also without a change of selection.
TEST_F(TileDialogTest, TheChosenPresetIsShownAndTheListLoadsIt)
{
    m_job->PagesAcross = 3;
    m_job->GutterX = 12345;
    PrvSavePreset(m_job, "Cards");
    m_job->PagesAcross = 1;
    m_job->GutterX = kInch / 4;
    m_job->NupPresetIndex = 1;
    EXPECT_EQ(run([this](HWND dialog) {
                  char shown[32] = "";
                  GetDlgItemText(dialog, 1111, shown, sizeof shown);
                  EXPECT_STREQ(shown, "Cards");
                  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1111, CBN_CLOSEUP),
                              reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1111)));
                  EXPECT_EQ(m_job->PagesAcross, 3);
                  EXPECT_EQ(m_job->GutterX, 12345);
                  EXPECT_EQ(NbxGetValue(dialog, 1014, 16), 3.0);
                  PressOk(dialog);
              }),
              IDOK);
    EXPECT_EQ(m_preset, "Cards");
    PrvDeletePreset("Cards");
}

TEST_F(TileDialogTest, SavingAPresetAsksForANameAndBeforeReplacingOne)
{
    PrvSavePreset(m_job, "Cards");
    platform::WinTestAnswerMessageBox(m_title, IDNO);
    EXPECT_EQ(run([](HWND dialog) {
                  PostMessage(dialog, WM_COMMAND, 1112, 0);
                  ThenFirst([](HWND again) { PressOk(again); });
                  ThenFirst([](HWND save) {
                      SetDlgItemText(save, 1048, "");
                      SendMessage(save, WM_COMMAND, IDOK, 0);
                      EXPECT_TRUE(IsWindowVisible(save)) << "an empty name is refused";
                      SetDlgItemText(save, 1048, "cards");
                      PressOk(save);
                  });
              }),
              IDOK);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, ResLoadString(13008));
    EXPECT_NE(boxes[1].text.find("cards"), std::string::npos);
    // No keeps the stored preset; the list selects it by the name typed, and OK takes its entry.
    EXPECT_EQ(m_preset, "Cards");
    EXPECT_EQ(PrvListPresets(), std::vector<std::string>{"Cards"});
}

TEST_F(TileDialogTest, TheLayoutPagesPresetListAppliesAPresetAndDefaultResetsAndTheSheetsFollow)
{
    m_job->PagesDown = 2;
    m_job->PagesAcross = 3;
    PrvSavePreset(m_job, "Cards");
    m_job->PagesDown = m_job->PagesAcross = 1;
    Then([](HWND dialog) { PostMessage(dialog, WM_COMMAND, 5021, 0); });
    Then([](HWND options) {
        PrintJobBlock* job = PrnDlgJob(options);
        HWND layout = PrnTabsPage(options, PrnTabLayout);
        ASSERT_TRUE(layout);
        ASSERT_EQ(SendDlgItemMessage(layout, 5265, CB_GETCOUNT, 0, 0), 2);
        Choose(layout, 5265, 1);
        EXPECT_EQ(job->PagesDown, 2);
        EXPECT_EQ(job->PagesAcross, 3);
        EXPECT_STREQ(job->NupPresetName, "Cards");
        // The sheets the preview shows and the print walks are those of the grid chosen: six
        // pages a sheet, then one again.
        ASSERT_TRUE(job->Layout);
        EXPECT_EQ(job->Layout->PagesPerSheet, 6);
        Choose(layout, 5265, 0);
        EXPECT_EQ(job->PagesDown, 1);
        EXPECT_EQ(job->PagesAcross, 1);
        // The reset leaves no margin; the sheets built anew keep half the unprintable edge.
        EXPECT_EQ(job->MarginLeft, job->PrintableLeft / 2);
        EXPECT_EQ(job->Layout->PagesPerSheet, 1);
        Choose(layout, 5265, 1);
        PressOk(options);
    });
    Then([](HWND dialog) { PressCancel(dialog); });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

} // namespace
} // namespace printui
