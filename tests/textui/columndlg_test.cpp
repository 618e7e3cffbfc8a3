// The column dialog: how count, width and gutter changes share the width among the columns
// (equal or not, the total kept or free), a layout never set, the count's limit, the rows
// scrolled over more than three columns, OK and Cancel.
#include "textui/columndlg.h"

#include "controls/nbx.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "tests/textui/textuitest.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr LONG kInch = 254000;

ColumnLayout Layout(std::vector<std::pair<double, double>> columns, bool bEqual = false)
{
    ColumnLayout layout{};
    layout.count = static_cast<LONG>(columns.size());
    layout.equal = bEqual ? 1 : 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        layout.columns[i][0] = static_cast<LONG>(columns[i].first * kInch);
        layout.columns[i][1] = static_cast<LONG>(columns[i].second * kInch);
    }
    return layout;
}

// Widths and gutters in inches, the last column's gutter left out.
std::vector<double> Shares(const CColumnDialog& dialog)
{
    std::vector<double> out;
    for (int i = 0; i < dialog.GetCount(); ++i) {
        out.push_back(dialog.GetWidth(i));
        if (i + 1 < dialog.GetCount())
            out.push_back(dialog.GetGutter(i));
    }
    return out;
}

void ExpectShares(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "item " << i;
}

TEST(ColumnLayoutTest, ChangesShareTheWidthAsTheSettingsSay)
{
    struct Case {
        const char* name;
        ColumnLayout layout;
        bool bKeep;
        std::function<void(CColumnDialog&)> change;
        std::vector<double> shares; // width, gutter, width, ...
    };
    const Case cases[] = {
        {"a layout never set opens as a quarter inch", ColumnLayout{}, true, [](CColumnDialog&) {}, {0.25}},
        {"one to two, total kept", Layout({{3, 0}}), true, [](CColumnDialog& d) { d.ChangeCount(2); },
         {1.25, 0.5, 1.25}},
        {"one to two equal, total kept", Layout({{3, 0}}, true), true, [](CColumnDialog& d) { d.ChangeCount(2); },
         {1.25, 0.5, 1.25}},
        {"one to three, total free", Layout({{3, 0}}), false, [](CColumnDialog& d) { d.ChangeCount(3); },
         {3, 0.5, 0.25, 0.5, 0.25}},
        {"three to one, total kept", Layout({{2, 0.5}, {2, 0.5}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeCount(1); }, {7}},
        {"a wider first column takes from the following ones", Layout({{2, 0.5}, {2, 0.5}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeWidth(0, 3); }, {3, 0.5, 1.5, 0.5, 1.5}},
        {"then from the gutters", Layout({{2, 0.5}, {2, 0.5}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeWidth(0, 6.5); }, {6.5, 0.25, 0, 0.25, 0}},
        {"then from the columns before", Layout({{2, 0.5}, {2, 0.5}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeWidth(2, 6.5); }, {0.25, 0, 0.25, 0, 6.5}},
        {"a narrower last column widens the gutters", Layout({{2, 0.5}, {2, 0.5}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeWidth(2, 1); }, {2, 1, 2, 1, 1}},
        {"a single column with the total kept keeps its width", Layout({{3, 0}}), true,
         [](CColumnDialog& d) { d.ChangeWidth(0, 5); }, {3}},
        {"a wider column with the total free", Layout({{2, 0.5}, {2, 0}}), false,
         [](CColumnDialog& d) { d.ChangeWidth(1, 4); }, {2, 0.5, 4}},
        {"a wider equal gutter narrows every column", Layout({{2.25, 0.5}, {2.25, 0}}, true), true,
         [](CColumnDialog& d) { d.ChangeGutter(0, 1); }, {2, 1, 2}},
        {"a narrower gutter widens the columns after it", Layout({{2, 1}, {2, 0}}), true,
         [](CColumnDialog& d) { d.ChangeGutter(0, 0.5); }, {2, 0.5, 2.5}},
        {"gutters stop at 200 inches", Layout({{2, 1}, {2, 0}}), false,
         [](CColumnDialog& d) { d.ChangeGutter(0, 500); }, {2, 200, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumnDialog dialog(c.layout, nullptr, 1);
        dialog.SetKeepTotal(c.bKeep ? TRUE : FALSE);
        const double dTotal = dialog.GetTotal();
        c.change(dialog);
        ExpectShares(Shares(dialog), c.shares);
        if (c.bKeep && c.layout.count > 0) {
            EXPECT_NEAR(dialog.GetTotal(), dTotal, 1e-6);
        }
    }
}

TEST(ColumnLayoutTest, TheStoredLayoutIsInWholeWorldUnitsAndEndsWithoutAGutter)
{
    CColumnDialog dialog(Layout({{3, 0}}), nullptr, 1);
    dialog.SetKeepTotal(TRUE);
    dialog.ChangeCount(3);
    const ColumnLayout layout = dialog.GetLayout();
    EXPECT_EQ(layout.count, 3);
    EXPECT_EQ(layout.columns[2][1], 0);
    EXPECT_EQ(layout.columns[3][0], 0);
    LONG nTotal = 0;
    for (int i = 0; i < 3; ++i)
        nTotal += layout.columns[i][0] + layout.columns[i][1];
    // Truncating each share loses at most a unit apiece.
    EXPECT_NEAR(nTotal, 3 * kInch, 5);
}

class ColumnDialogTest : public TextUiTest {
protected:
    BOOL run(ColumnLayout& layout, std::vector<std::function<void(HWND)>> steps, UnitType* pUnit = nullptr)
    {
        m_owner.m_steps = std::move(steps);
        return ColumnRunDialog(&layout, m_owner.GetSafeHwnd(), pUnit);
    }
    static void close(HWND hDialog, int nId) { ::PostMessage(hDialog, WM_COMMAND, static_cast<WPARAM>(nId), 0); }
};

// A count of 9 is brought back to 8; OK takes the changed layout, Cancel leaves it.
TEST_F(ColumnDialogTest, OkTakesTheChangedLayoutAndCancelLeavesIt)
{
    for (int nButton : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(nButton == IDOK ? "OK" : "Cancel");
        ColumnLayout layout = Layout({{4, 0}});
        const ColumnLayout before = layout;
        double dShownCount = 0;
        const BOOL bResult = run(layout, {[&](HWND h) {
                                     TypeIntoBox(h, CColumnDialog::IDC_COUNT, "9", CColumnDialog::IDC_EQUAL);
                                     dShownCount = NbxGetValue(h, CColumnDialog::IDC_COUNT, 21);
                                     close(h, nButton);
                                 }});
        EXPECT_EQ(bResult, nButton == IDOK ? TRUE : FALSE);
        EXPECT_EQ(dShownCount, 8);
        if (nButton == IDOK) {
            EXPECT_EQ(layout.count, 8);
            EXPECT_EQ(layout.columns[7][1], 0);
        } else {
            EXPECT_EQ(0, std::memcmp(&layout, &before, sizeof layout));
        }
    }
}

// OK without a change leaves the caller's layout as it was, also a layout never set.
TEST_F(ColumnDialogTest, OkWithoutAChangeLeavesTheLayout)
{
    ColumnLayout layout{};
    ASSERT_TRUE(run(layout, {[&](HWND h) { close(h, IDOK); }}));
    EXPECT_EQ(layout.count, 0);
}

// Five columns: the scroll bar shows and moves the three rows; the last column's gutter is
// never shown nor editable.
TEST_F(ColumnDialogTest, RowsScrollOverMoreThanThreeColumns)
{
    ColumnLayout layout = Layout({{1, 0.25}, {1, 0.25}, {1, 0.25}, {1, 0.25}, {1, 0}});
    bool bScrollShown = false;
    char szRow[8] = {};
    bool bLastGutterShown = true, bLastGutterEnabled = true, bGutterShown = false;
    EXPECT_FALSE(run(layout, {[&](HWND h) {
                    bScrollShown = ::IsWindowVisible(::GetDlgItem(h, CColumnDialog::IDC_SCROLL)) != FALSE;
                    ::SendMessage(h, WM_VSCROLL, SB_PAGEDOWN,
                                  reinterpret_cast<LPARAM>(::GetDlgItem(h, CColumnDialog::IDC_SCROLL)));
                    ::GetDlgItemText(h, CColumnDialog::IDC_ROW1, szRow, sizeof szRow);
                    // Rows 3, 4 and 5: the third row's gutter box (349) is column 5's.
                    WNumbox* pLast = NbxFromItem(h, 349);
                    bLastGutterShown = pLast->IsValueShown() != FALSE;
                    bLastGutterEnabled = ::IsWindowEnabled(pLast->GetSafeHwnd()) != FALSE;
                    bGutterShown = NbxFromItem(h, CColumnDialog::IDC_GUTTER1)->IsValueShown() != FALSE;
                    close(h, IDCANCEL);
                }}));
    EXPECT_TRUE(bScrollShown);
    EXPECT_STREQ(szRow, "3");
    EXPECT_FALSE(bLastGutterShown);
    EXPECT_FALSE(bLastGutterEnabled);
    EXPECT_TRUE(bGutterShown);
}


// For a caller that keeps only the count, the dialog offers only the count: widths, gutters, the
// equal check box and the total's choice are disabled, and unequal columns with gutters open as
// equal columns over the same total without gutters. Three columns asked for over six inches
// give three of two inches each.
TEST_F(ColumnDialogTest, ACountOnlyDialogKeepsTheColumnsEqualWithoutGutters)
{
    ColumnLayout layout = Layout({{3, 0.5}, {2.5, 0}});
    std::vector<int> enabled;
    m_owner.m_steps = {[&](HWND h) {
        for (int nId : std::initializer_list<int>{CColumnDialog::IDC_WIDTH1, 347, 348, CColumnDialog::IDC_GUTTER1, 350, 349,
                        CColumnDialog::IDC_EQUAL, CColumnDialog::IDC_KEEP_TOTAL, CColumnDialog::IDC_FREE_TOTAL})
            if (::IsWindowEnabled(::GetDlgItem(h, nId)))
                enabled.push_back(nId);
        TypeIntoBox(h, CColumnDialog::IDC_COUNT, "3", CColumnDialog::IDC_EQUAL);
        close(h, IDOK);
    }};
    ASSERT_TRUE(ColumnRunDialog(&layout, m_owner.GetSafeHwnd(), nullptr, TRUE));
    EXPECT_EQ(enabled, std::vector<int>{}) << "only the count is offered";
    EXPECT_EQ(layout.count, 3);
    EXPECT_EQ(layout.equal, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(layout.columns[i][0], 2 * kInch, 3) << "column " << i;
        EXPECT_EQ(layout.columns[i][1], 0) << "column " << i;
    }
}
} // namespace
