// The custom layout editor run headless: a new grid size empties the cells, a cell picked in the
// grid takes a page number and a turn, Cancel puts the layout back, OK makes the layout the job's,
// and Save As stores it under a name (asking before it replaces one).
#include "printman/ui/layouteditor.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "foundation/res.h"
#include "printman/customlayout.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"

#include <string>
#include <vector>

namespace printui {
namespace {

constexpr int kGrid = 1051;
constexpr int kAcross = 1065;
constexpr int kTwoSided = 1071;
constexpr int kSide = 1069;
constexpr int kLayouts = 1080;
constexpr int kSaveAs = 1081;
constexpr int kPage = 1084;
constexpr int kTurn = 1087;
constexpr UnitType kPlainNumbers = 16;

std::string cells(const std::vector<PrnCellEntry>& entries)
{
    std::string out;
    for (const PrnCellEntry& e : entries)
        out += "(" + std::to_string(e.PageIndex) + "," + std::to_string(e.Rotation) + ")";
    return out;
}

class LayoutEditorTest : public PrintUiTest {
protected:
    void SetUp() override
    {
        PrintUiTest::SetUp();
        m_job = m_request->Job;
        PrnRequestToJob(m_job, m_request);
        m_job->LayoutType = 1;
        CustomLayout& c = m_job->CustomLayout;
        c.Across = 2;
        c.Down = 1;
        c.TwoSided = 1;
        c.FrontCells = {{1, 0}, {4, 180}};
        c.BackCells = {{2, 0}, {3, 0}};
    }

    INT_PTR run(std::function<void(HWND)> step)
    {
        Then(std::move(step));
        return PrnCustomEditor(m_owner, m_job);
    }

    static void setValue(HWND dialog, int id, double value)
    {
        NbxSetValue(dialog, id, value, kPlainNumbers);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, NBXN_COMMIT), 0);
    }

    // A click in the grid window 5 pixels into cell (column, row).
    static void clickCell(HWND dialog, int column, int row)
    {
        HWND grid = GetDlgItem(dialog, kGrid);
        RECT client{};
        GetClientRect(grid, &client);
        const PrintJobBlock* job = PrnDlgJob(dialog);
        const int w = client.right - 80, h = client.bottom - 60;
        const int cellW = w / job->CustomLayout.Across, cellH = h / job->CustomLayout.Down;
        const int x = 40 + column * cellW + 5, y = 20 + row * cellH + 5;
        SendMessage(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }

    PrintJobBlock* m_job = nullptr;
};

TEST_F(LayoutEditorTest, ANewGridSizeEmptiesBothSidesAndCancelPutsTheLayoutBack)
{
    EXPECT_EQ(run([](HWND dialog) {
                  const PrintJobBlock* job = PrnDlgJob(dialog);
                  EXPECT_TRUE(Checked(dialog, kTwoSided));
                  EXPECT_TRUE(Enabled(dialog, kSide));
                  setValue(dialog, kAcross, 3);
                  EXPECT_EQ(cells(job->CustomLayout.FrontCells), "(-5,0)(-5,0)(-5,0)");
                  EXPECT_EQ(cells(job->CustomLayout.BackCells), "(-5,0)(-5,0)(-5,0)");
                  // One side: no back, no side button.
                  Click(dialog, kTwoSided);
                  EXPECT_TRUE(job->CustomLayout.BackCells.empty());
                  EXPECT_FALSE(Enabled(dialog, kSide));
                  PressCancel(dialog);
              }),
              IDCANCEL);
    EXPECT_EQ(m_job->CustomLayout.Across, 2);
    EXPECT_EQ(cells(m_job->CustomLayout.FrontCells), "(1,0)(4,180)");
    EXPECT_EQ(cells(m_job->CustomLayout.BackCells), "(2,0)(3,0)");
    EXPECT_EQ(m_job->LayoutType, 1);
}

TEST_F(LayoutEditorTest, ACellPickedInTheGridTakesAPageAndATurn)
{
    EXPECT_EQ(run([](HWND dialog) {
                  const PrintJobBlock* job = PrnDlgJob(dialog);
                  // The second front cell: its page and turn are shown.
                  clickCell(dialog, 1, 0);
                  EXPECT_EQ(NbxGetValue(dialog, kPage, kPlainNumbers), 4.0);
                  EXPECT_EQ(SendDlgItemMessage(dialog, kTurn, CB_GETCURSEL, 0, 0), 1);
                  // Page 0 empties the cell; the turn upright.
                  setValue(dialog, kPage, 0);
                  Choose(dialog, kTurn, 0);
                  EXPECT_EQ(cells(job->CustomLayout.FrontCells), "(1,0)(-5,0)");
                  // The back's first cell.
                  Click(dialog, kSide);
                  clickCell(dialog, 0, 0);
                  setValue(dialog, kPage, 4);
                  Choose(dialog, kTurn, 1);
                  EXPECT_EQ(cells(job->CustomLayout.BackCells), "(4,180)(3,0)");
                  // A click beside the grid picks nothing: the page box changes no cell.
                  SendMessage(GetDlgItem(dialog, kGrid), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                  setValue(dialog, kPage, 1);
                  EXPECT_EQ(cells(job->CustomLayout.BackCells), "(4,180)(3,0)");
                  PressOk(dialog);
              }),
              IDOK);
    EXPECT_EQ(m_job->LayoutType, PrnLayoutCustom);
}

TEST_F(LayoutEditorTest, TheGridShowsPageNumbersAndTurns)
{
    EXPECT_EQ(run([](HWND dialog) {
                  HWND grid = GetDlgItem(dialog, kGrid);
                  // Cell 0 emptied: no number; cell 1 keeps page 4, turned.
                  clickCell(dialog, 0, 0);
                  setValue(dialog, kPage, 0);
                  clickCell(dialog, 1, 0);
                  UpdateWindow(grid);
                  RECT client{};
                  GetClientRect(grid, &client);
                  const int w = client.right - 80, h = client.bottom - 60;
                  HDC screen = GetDC(nullptr);
                  auto at = [&](int x, int y) {
                      POINT p{x, y};
                      ClientToScreen(grid, &p);
                      return GetPixel(screen, p.x, p.y);
                  };
                  // Anything dark around a cell's centre is its number.
                  auto numbered = [&](int column) {
                      const int cx = 40 + column * (w / 2) + w / 4, cy = 20 + h / 2;
                      for (int y = cy - 8; y <= cy + 8; ++y)
                          for (int x = cx - 8; x <= cx + 8; ++x)
                              if (at(x, y) == RGB(0, 0, 0))
                                  return true;
                      return false;
                  };
                  EXPECT_FALSE(numbered(0));
                  EXPECT_TRUE(numbered(1));
                  // The turn markers 6 pixels in from the top right corners: upright cell 0's
                  // triangle is wide at its base, turned cell 1's at its top.
                  const int right0 = 40 + w / 2 - 6, right1 = 40 + w - 6, top = 20 + 6;
                  EXPECT_EQ(at(right0 - 7, top + 7), RGB(0, 0, 0));
                  EXPECT_EQ(at(right0 - 7, top + 1), RGB(255, 255, 255));
                  EXPECT_EQ(at(right1 - 7, top + 1), RGB(0, 0, 0));
                  EXPECT_EQ(at(right1 - 7, top + 7), RGB(255, 255, 255));
                  ReleaseDC(nullptr, screen);
                  PressCancel(dialog);
              }),
              IDCANCEL);
}

TEST_F(LayoutEditorTest, SaveAsStoresTheLayoutAndAsksBeforeReplacingOne)
{
    CustomLayout stored;
    stored.Across = 3;
    stored.FrontCells = {{1, 0}, {2, 0}, {3, 0}};
    ASSERT_EQ(PrnCustomSave(&stored, "Wide"), 1);
    platform::WinTestAnswerMessageBox(m_title, IDNO);
    EXPECT_EQ(run([](HWND dialog) {
                  // An empty name is refused; a new one is stored.
                  PostMessage(dialog, WM_COMMAND, kSaveAs, 0);
                  ThenFirst([](HWND again) {
                      // The stored name answered No: the stored layout stays, the name is taken.
                      PostMessage(again, WM_COMMAND, kSaveAs, 0);
                      ThenFirst([](HWND last) { PressOk(last); });
                      ThenFirst([](HWND save) {
                          SetDlgItemText(save, 1048, "wide");
                          PressOk(save);
                      });
                  });
                  ThenFirst([](HWND save) {
                      SetDlgItemText(save, 1048, "");
                      SendMessage(save, WM_COMMAND, IDOK, 0);
                      EXPECT_TRUE(IsWindowVisible(save)) << "an empty name is refused";
                      SetDlgItemText(save, 1048, "Card");
                      PressOk(save);
                  });
              }),
              IDOK);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, ResLoadString(13008));
    EXPECT_NE(boxes[1].text.find("wide"), std::string::npos);
    EXPECT_EQ(PrnCustomNames(), (std::vector<std::string>{"Wide", "Card"}));
    CustomLayout card, wide;
    ASSERT_EQ(PrnCustomLoad(&card, "Card"), 1);
    EXPECT_EQ(cells(card.FrontCells), "(1,0)(4,180)");
    ASSERT_EQ(PrnCustomLoad(&wide, "Wide"), 1);
    EXPECT_EQ(wide.Across, 3);
    EXPECT_STREQ(m_job->LayoutName, "Wide"); // the stored name the combo shows
    EXPECT_EQ(m_job->LayoutType, PrnLayoutCustom);
}

} // namespace
} // namespace printui
