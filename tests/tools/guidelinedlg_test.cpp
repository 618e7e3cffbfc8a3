// The guideline sheet, made modeless over a frame: positions typed into a page are added,
// moved and deleted with the changes reported as they happen, duplicates within 500 world units
// refused, far positions clamped, a unit change reformats the list only, the clear button
// empties both pages, the check boxes report their new state and Cancel reports itself. The
// position edit's text check on its own.
#include "tests/views/viewtest.h"

#include "foundation/units.h"
#include "platform/window/winuser.h"
#include "tools/guidelinedlg.h"
#include "tools/unitedit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace viewtest {
namespace {

constexpr LONG kInch = 254000;

// Keeps every change the sheet reports.
class RecordingSheet : public WGuideLineDlg {
public:
    explicit RecordingSheet(const UnitType* pUnits)
        : WGuideLineDlg(nullptr, pUnits, UNIT_INCH, UNIT_INCH, 1, 0, 0, 0)
    {
    }
    void OnGuidelineChange(int nKind, const Record* pRecord) override
    {
        changes.push_back({nKind, pRecord ? pRecord->position : 0, pRecord ? pRecord->page : -1});
    }
    struct Change {
        int nKind;
        LONG position;
        LONG kind;
    };
    std::vector<Change> changes;
};

class GuidelineSheetTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_units = {UNIT_INCH, UNIT_MILLIMETRE, -1};
        m_pSheet = std::make_unique<RecordingSheet>(m_units.data());
    }
    void TearDown() override
    {
        if (m_pSheet && m_pSheet->GetSafeHwnd())
            m_pSheet->DestroyWindow();
        m_pSheet.reset();
        ViewTest::TearDown();
    }
    void open()
    {
        ASSERT_TRUE(m_pSheet->Create(m_pFrame));
        Pump();
    }
    HWND page(int nKind) { return m_pSheet->GetPage(nKind).GetSafeHwnd(); }
    void press(HWND hWnd, int nId)
    {
        ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hWnd, nId)));
        Pump();
    }
    // Types the text into the page's position edit (marking it modified) and presses a button.
    void enter(int nKind, const char* pszText, int nButton)
    {
        HWND hEdit = ::GetDlgItem(page(nKind), CGuidePage::IdEdit);
        ::SetWindowText(hEdit, pszText);
        ::SendMessage(hEdit, EM_SETMODIFY, TRUE, 0);
        press(page(nKind), nButton);
    }
    std::vector<LONG> positions(int nKind)
    {
        std::vector<LONG> out;
        GuidelineList& list = m_pSheet->GetPage(nKind).GetList();
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(list.GetAt(i).position);
        return out;
    }
    std::string listText(int nKind, int nIndex)
    {
        char buffer[64] = {};
        ::SendMessage(::GetDlgItem(page(nKind), CGuidePage::IdList), LB_GETTEXT, static_cast<WPARAM>(nIndex),
                             reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    std::vector<UnitType> m_units;
    std::unique_ptr<RecordingSheet> m_pSheet;
};

TEST_F(GuidelineSheetTest, PositionsWithin500UnitsOfAGuidelineAreRefusedAndFarOnesClamped)
{
    open();
    struct Case {
        const char* text;
        std::vector<LONG> after;
    };
    const Case cases[] = {
        {"1", {kInch}},
        {"1", {kInch}},
        {"1.001", {kInch}},               // 254 units away
        {"1.002", {kInch, kInch + 508}},  // 508 units away
        {"1000", {kInch, kInch + 508, CGuidePage::kPositionLimit}},
        {"-1000", {kInch, kInch + 508, CGuidePage::kPositionLimit, -CGuidePage::kPositionLimit}},
    };
    for (const Case& c : cases) {
        enter(0, c.text, CGuidePage::IdAdd);
        EXPECT_EQ(positions(0), c.after) << c.text;
    }
    // Four additions reported, each a horizontal record.
    ASSERT_EQ(m_pSheet->changes.size(), 4u);
    for (const RecordingSheet::Change& change : m_pSheet->changes) {
        EXPECT_EQ(change.nKind, WGuideLineDlg::ChangeAdded);
        EXPECT_EQ(change.kind, 0);
    }
    EXPECT_TRUE(positions(1).empty());
}

TEST_F(GuidelineSheetTest, AMoveDeletesAndAddsUnlessTheNewPositionMatchesAnEntry)
{
    GuidelineRecord record;
    record.page = 1;
    record.position = kInch;
    m_pSheet->AddGuideline(record);
    open();
    ::SendMessage(::GetDlgItem(page(1), CGuidePage::IdList), LB_SETCURSEL, 0, 0);
    // Its own position plus 100 units matches the old entry: nothing happens.
    enter(1, "1.0004", CGuidePage::IdMove);
    EXPECT_EQ(positions(1), std::vector<LONG>{kInch});
    EXPECT_TRUE(m_pSheet->changes.empty());
    ::SendMessage(::GetDlgItem(page(1), CGuidePage::IdList), LB_SETCURSEL, 0, 0);
    enter(1, "2", CGuidePage::IdMove);
    EXPECT_EQ(positions(1), std::vector<LONG>{2 * kInch});
    ASSERT_EQ(m_pSheet->changes.size(), 2u);
    EXPECT_EQ(m_pSheet->changes[0].nKind, WGuideLineDlg::ChangeDeleted);
    EXPECT_EQ(m_pSheet->changes[0].position, kInch);
    EXPECT_EQ(m_pSheet->changes[1].nKind, WGuideLineDlg::ChangeAdded);
    EXPECT_EQ(m_pSheet->changes[1].position, 2 * kInch);
    // Delete takes the selected entry.
    ::SendMessage(::GetDlgItem(page(1), CGuidePage::IdList), LB_SETCURSEL, 0, 0);
    press(page(1), CGuidePage::IdDelete);
    EXPECT_TRUE(positions(1).empty());
    EXPECT_EQ(m_pSheet->changes.back().nKind, WGuideLineDlg::ChangeDeleted);
}

TEST_F(GuidelineSheetTest, AUnitChangeReformatsTheListWithoutChangingTheGuidelines)
{
    GuidelineRecord record;
    record.position = kInch;
    m_pSheet->AddGuideline(record);
    open();
    const std::string inches = listText(0, 0);
    ::SendMessage(::GetDlgItem(page(0), CGuidePage::IdUnit), CB_SETCURSEL, 1, 0);
    ::SendMessage(page(0), WM_COMMAND, MAKEWPARAM(CGuidePage::IdUnit, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(::GetDlgItem(page(0), CGuidePage::IdUnit)));
    Pump();
    const std::string millimetres = listText(0, 0);
    EXPECT_NE(inches, millimetres);
    EXPECT_NE(millimetres.find("25.4"), std::string::npos) << millimetres;
    EXPECT_EQ(positions(0), std::vector<LONG>{kInch});
    EXPECT_TRUE(m_pSheet->changes.empty());
}

TEST_F(GuidelineSheetTest, TheSheetsOwnControlsReportTheirChanges)
{
    for (int nKind : {0, 1}) {
        GuidelineRecord record;
        record.page = nKind;
        record.position = kInch;
        m_pSheet->AddGuideline(record);
    }
    open();
    // The show box starts checked; a click unchecks it and reports that.
    press(m_pSheet->GetSafeHwnd(), WGuideLineDlg::IdShow);
    EXPECT_EQ(m_pSheet->IsDlgButtonChecked(WGuideLineDlg::IdShow), 0u);
    press(m_pSheet->GetSafeHwnd(), WGuideLineDlg::IdSnap);
    EXPECT_EQ(m_pSheet->IsDlgButtonChecked(WGuideLineDlg::IdSnap), 1u);
    press(m_pSheet->GetSafeHwnd(), WGuideLineDlg::IdDeleteAll);
    EXPECT_TRUE(positions(0).empty());
    EXPECT_TRUE(positions(1).empty());
    std::vector<int> kinds;
    for (const RecordingSheet::Change& change : m_pSheet->changes)
        kinds.push_back(change.nKind);
    EXPECT_EQ(kinds, (std::vector<int>{WGuideLineDlg::ChangeShowCleared, WGuideLineDlg::ChangeSnapSet,
                                       WGuideLineDlg::ChangePageCleared, WGuideLineDlg::ChangePageCleared,
                                       WGuideLineDlg::ChangeAllCleared}));
    press(m_pSheet->GetSafeHwnd(), IDCANCEL);
    EXPECT_EQ(m_pSheet->changes.back().nKind, WGuideLineDlg::ChangeCancelled);
}

TEST_F(GuidelineSheetTest, TheSheetsOwnControlsWriteInTheSheetsFont)
{
    open();
    HWND hSheet = m_pSheet->GetSafeHwnd();
    const LRESULT font = ::SendMessage(::GetDlgItem(hSheet, IDOK), WM_GETFONT, 0, 0);
    ASSERT_NE(font, 0);
    for (int nId : {WGuideLineDlg::IdShow, WGuideLineDlg::IdSnap, WGuideLineDlg::IdDeleteAll}) {
        HWND hControl = ::GetDlgItem(hSheet, nId);
        ASSERT_NE(hControl, nullptr) << nId;
        EXPECT_EQ(::SendMessage(hControl, WM_GETFONT, 0, 0), font) << nId;
    }
}

// The clear button takes Cancel's old place and the check boxes the left of the button row:
// none of the row's buttons lies under a check box, where it could not be seen or clicked.
TEST_F(GuidelineSheetTest, TheButtonRowIsClearOfTheCheckBoxes)
{
    open();
    HWND hSheet = m_pSheet->GetSafeHwnd();
    auto rectOf = [&](int nId) {
        RECT rect{0, 0, 0, 0};
        ::GetWindowRect(::GetDlgItem(hSheet, nId), &rect);
        return rect;
    };
    for (int nBox : {WGuideLineDlg::IdShow, WGuideLineDlg::IdSnap})
        for (int nButton : {static_cast<int>(WGuideLineDlg::IdDeleteAll), IDOK, IDCANCEL}) {
            const RECT box = rectOf(nBox);
            const RECT button = rectOf(nButton);
            RECT common{0, 0, 0, 0};
            EXPECT_FALSE(::IntersectRect(&common, &box, &button)) << nBox << " covers " << nButton;
        }
}

TEST_F(GuidelineSheetTest, TypingAValidNumberEnablesAddAndMoveOnlyWithAnEntrySelected)
{
    open();
    HWND hPage = page(0);
    HWND hEdit = ::GetDlgItem(hPage, CGuidePage::IdEdit);
    auto enabled = [&](int nId) { return ::IsWindowEnabled(::GetDlgItem(hPage, nId)) != 0; };
    EXPECT_FALSE(enabled(CGuidePage::IdAdd));
    ::SendMessage(hEdit, WM_CHAR, '2', 0);
    EXPECT_TRUE(enabled(CGuidePage::IdAdd));
    EXPECT_FALSE(enabled(CGuidePage::IdMove));
    // A letter after a point fails the check: the buttons stay, the letter is typed.
    ::SendMessage(hEdit, WM_CHAR, '.', 0);
    ::SendMessage(hEdit, WM_CHAR, 'x', 0);
    EXPECT_TRUE(enabled(CGuidePage::IdAdd));
    char text[16] = {};
    ::GetWindowText(hEdit, text, sizeof text);
    EXPECT_STREQ(text, "2.x");
}

TEST(UnitEditCheckText, NumbersAndPairsOfWholeNumbers)
{
    struct Case {
        const char* text;
        int nMode;
        int nResult;
        LONG nSecond;
    };
    const Case cases[] = {
        {"12.5", 0, 1, 0},
        {"12.5x", 0, 0, 0},
        {"12x", 0, 1, 0}, // nothing after the integer part is looked at without a point
        {".5", 0, 1, 0},
        {".", 0, 0, 0},
        {"-", 0, 0, 0},
        {" - 3 ", 0, 1, 0},
        {"3, 4", 1, 1, 4},
        {"3 4", 1, 1, 4},
        {"3,-7", 1, 1, -7},
        {"3, 4x", 1, 0, 4},
        {", 4", 1, 0, 0},
    };
    for (const Case& c : cases) {
        LONG nSecond = 0;
        EXPECT_EQ(UnitEditCheckText(c.text, c.nMode, &nSecond), c.nResult) << c.text;
        if (c.nResult) {
            EXPECT_EQ(nSecond, c.nSecond) << c.text;
        }
    }
}

} // namespace
} // namespace viewtest
