// The paragraph sheet run from the resource library: OK without a change marks nothing and
// Cancel leaves the set; each change on the spacing, indents and tabs pages marks its group
// alone with the stored value; the spacing kind's conversions; mixed groups blank and, with the
// lock flag, disabled; the tab stops' limits and near stops; knobs and stops edited on the
// ruler strips.
#include "textui/parasheet.h"

#include "controls/nbx.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/text/textfixture.h"
#include "tests/textui/textuitest.h"
#include "textui/paraeffects.h"
#include "textui/paraindents.h"
#include "textui/paraspacing.h"
#include "textui/paratabs.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr LONG k24Points = 84667;
constexpr LONG kInch = 254000;
const char kSans[] = "Liberation Sans";
// A symbol font for the effects page's bullets.
const char kDingbats[] = "D050000L";
constexpr LONG k18Points = 63500;

class ParaSheetTest : public TextUiTest {
protected:
    // A paragraph of 24-point Sans, left aligned, 150 % of the point size between lines and
    // half of it before, hyphenated, with two tab stops and indents; every paragraph group
    // uniform.
    TextAttrSet uniformSet() const
    {
        TextAttrSet set{};
        set.marks = kTxtMarksParagraph | kTxtMarkFont | kTxtMarkSize;
        set.marks2 = kTxtMarks2Paragraph;
        set.font = texttest::FontListScope::NumberOf(kSans);
        set.size = k24Points;
        set.styleWord = kTxtFaceRegular;
        set.alignment = 0;
        set.letterSpacing = 0;
        set.wordSpacing = 1000000;
        set.lineSpacing = 1500000;
        set.spaceBefore = 500000;
        set.spacingUnit = 2;
        set.tabCount = 2;
        set.decimalTabChar = '.';
        set.tabOption = 3;
        set.tabStops[0] = {0, 0, kInch};
        set.tabStops[1] = {1, 1, 2 * kInch};
        set.firstIndent = kInch / 4;
        set.leftIndent = kInch / 2;
        set.rightIndent = 0;
        set.hyphenate = 1;
        set.hyphenMinWord = 6;
        set.hyphenZone = kInch / 4;
        return set;
    }
    // Runs the sheet (lengths in inches) with the steps; the last step should end it.
    BOOL run(TextAttrSet& set, std::vector<std::function<void(HWND)>> steps, BOOL bLock = FALSE)
    {
        m_owner.m_steps = std::move(steps);
        return ParaRunSheet(&set, FALSE, 1, bLock, m_owner.GetSafeHwnd());
    }
    static CPSheetPara* sheetOf(HWND hSheet) { return dynamic_cast<CPSheetPara*>(CWnd::FromHandlePermanent(hSheet)); }
    // The page's window, made the active page first.
    static HWND page(HWND hSheet, CPropertyPage* pPage)
    {
        sheetOf(hSheet)->SetActivePage(pPage);
        return pPage->GetSafeHwnd();
    }
    static HWND spacing(HWND hSheet) { return page(hSheet, sheetOf(hSheet)->GetSpacingPage()); }
    static HWND indents(HWND hSheet) { return page(hSheet, sheetOf(hSheet)->GetIndentsPage()); }
    static HWND tabs(HWND hSheet) { return page(hSheet, sheetOf(hSheet)->GetTabsPage()); }
    static HWND effects(HWND hSheet) { return page(hSheet, sheetOf(hSheet)->GetEffectsPage()); }
    // A left press on the effects page over the grid's cell of the row and column shown.
    static void clickCell(HWND hEffects, int nRow, int nColumn)
    {
        const ParaGridState& grid = sheetOf(::GetParent(hEffects))->Data().grid;
        RECT rect;
        ::GetWindowRect(::GetDlgItem(hEffects, CPageEffects::IDC_GRID), &rect);
        POINT at{rect.left + 1 + nColumn * (grid.cellWidth + 1) + grid.cellWidth / 2,
                 rect.top + 1 + nRow * (grid.cellHeight + 1) + grid.cellHeight / 2};
        ::ScreenToClient(hEffects, &at);
        ::SendMessage(hEffects, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    static void typeCode(HWND hEffects, const char* text)
    {
        ::SetDlgItemText(hEffects, CPageEffects::IDC_CODE, text);
        ::SendMessage(hEffects, WM_COMMAND, MAKEWPARAM(CPageEffects::IDC_CODE, EN_CHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hEffects, CPageEffects::IDC_CODE)));
    }
    static void ok(HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDOK, 0); }
    static void cancel(HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0); }
    static void pick(HWND hPage, int nId, int nIndex)
    {
        HWND hItem = ::GetDlgItem(hPage, nId);
        ::SendMessage(hItem, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hItem));
    }
    static bool shown(HWND hPage, int nId) { return NbxFromItem(hPage, nId)->IsValueShown() != FALSE; }
    static bool enabled(HWND hPage, int nId)
    {
        WNumbox* pBox = NbxFromItem(hPage, nId);
        HWND hItem = pBox ? pBox->GetSafeHwnd() : ::GetDlgItem(hPage, nId);
        return ::IsWindowEnabled(hItem) != FALSE;
    }
    // Types a position into the tab page's position combo as the user does.
    static void typePosition(HWND hTabs, const char* text)
    {
        ::SetDlgItemText(hTabs, CPageTabs::IDC_POSITION, text);
        ::SendMessage(hTabs, WM_COMMAND, MAKEWPARAM(CPageTabs::IDC_POSITION, CBN_EDITUPDATE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hTabs, CPageTabs::IDC_POSITION)));
    }
    static std::vector<LONG> positions(const TextAttrSet& set)
    {
        std::vector<LONG> out;
        for (int i = 0; i < set.tabCount; ++i)
            out.push_back(set.tabStops[i].position);
        return out;
    }

    // The strip's ruler, painted so that its knobs have their places, and its band.
    struct StripView {
        HWND hRuler;
        RulerSet* pSet;
        RECT band;
        // The ruler x of a position in the column: a quarter of the size at 300 pixels an inch.
        int X(LONG world) const { return band.left + static_cast<int>(std::lround(world * 75.0 / kInch)); }
        int TabRow() const { return band.bottom - 5; }
        RulerIndents Indents() const
        {
            RulerIndents indents;
            RulerGetIndents(pSet, &indents);
            return indents;
        }
    };
    static StripView stripOf(ParaRulerStrip& strip)
    {
        StripView view{strip.GetRulerWindow(), strip.GetRulerSet(), {}};
        ::UpdateWindow(view.hRuler);
        RulerGetBandRect(view.pSet, 1, &view.band);
        return view;
    }
    // A press, a move and a release on the ruler, in its pixels.
    static void dragOn(HWND hRuler, POINT from, POINT to)
    {
        ::SendMessage(hRuler, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        ::SendMessage(hRuler, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        ::SendMessage(hRuler, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
    static POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // One pixel of the strip in world units.
    static constexpr LONG kStripPixel = kInch / 75 + 1;

    texttest::FontListScope m_fonts{{{kSans, false, kFMStyleNormal}, {kDingbats, true, kFMStyleNormal}}};
};

TEST_F(ParaSheetTest, OkWithoutAChangeMarksNothingAndCancelLeavesTheSet)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        bool bOk;
    };
    for (const Case& c : {Case{"OK", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        const TextAttrSet before = set;
        // Every page is shown once before the sheet ends.
        const BOOL bResult = run(set, {[&](HWND hSheet) {
                                     spacing(hSheet);
                                     tabs(hSheet);
                                     indents(hSheet);
                                     c.bOk ? ok(hSheet) : cancel(hSheet);
                                 }});
        EXPECT_EQ(bResult, c.bOk ? TRUE : FALSE);
        if (c.bOk) {
            EXPECT_EQ(set.marks, 0u);
            EXPECT_EQ(set.marks2, 0u);
            EXPECT_EQ(set.lineSpacing, before.lineSpacing);
            EXPECT_EQ(set.leftIndent, before.leftIndent);
            EXPECT_EQ(positions(set), positions(before));
        } else {
            EXPECT_EQ(0, std::memcmp(&set, &before, sizeof set));
        }
    }
}

// Each change marks its own group and stores the value as the set holds it.
TEST_F(ParaSheetTest, EachChangeMarksItsGroupAlone)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
        DWORD dwMarks;
        std::function<void(const TextAttrSet&)> check;
    };
    const Case cases[] = {
        {"centre", [](HWND h) { ClickButton(spacing(h), 190); }, kTxtMarkAlignment,
         [](const TextAttrSet& s) { EXPECT_EQ(s.alignment, 2u); }},
        {"forced justification", [](HWND h) { ClickButton(spacing(h), 192); }, kTxtMarkAlignment,
         [](const TextAttrSet& s) { EXPECT_EQ(s.alignment, 5u); }},
        {"character spacing 12.5 %",
         [](HWND h) { TypeIntoBox(spacing(h), CPageSpacing::IDC_SPACING_A, "12.5", CPageSpacing::IDC_SPACING_C); },
         kTxtMarkLetterSpacing, [](const TextAttrSet& s) { EXPECT_EQ(s.letterSpacing, 125000); }},
        {"line spacing 120 %",
         [](HWND h) { TypeIntoBox(spacing(h), CPageSpacing::IDC_LINE, "120", CPageSpacing::IDC_SPACING_C); },
         kTxtMarkLineSpacing, [](const TextAttrSet& s) { EXPECT_EQ(s.lineSpacing, 1200000); }},
        {"hyphenation off", [](HWND h) { ClickButton(spacing(h), CPageSpacing::IDC_HYPHENATE); },
         kTxtMarkHyphenation, [](const TextAttrSet& s) { EXPECT_EQ(s.hyphenate, 0u); }},
        {"hyphenation zone 0.5 inch",
         [](HWND h) {
             TypeIntoBox(spacing(h), CPageSpacing::IDC_HYPHEN_DISTANCE, "0.5", CPageSpacing::IDC_SPACING_C);
         },
         kTxtMarkHyphenation, [](const TextAttrSet& s) { EXPECT_EQ(s.hyphenZone, kInch / 2); }},
        {"first line 1 inch",
         [](HWND h) { TypeIntoBox(indents(h), CPageIndents::IDC_FIRST, "1", CPageIndents::IDC_LEFT); },
         kTxtMarkFirstIndent, [](const TextAttrSet& s) { EXPECT_EQ(s.firstIndent, kInch); }},
        {"right indent 0.25 inch",
         [](HWND h) { TypeIntoBox(indents(h), CPageIndents::IDC_RIGHT, "0.25", CPageIndents::IDC_LEFT); },
         kTxtMarkRightIndent, [](const TextAttrSet& s) { EXPECT_EQ(s.rightIndent, kInch / 4); }},
        {"a stop at 3 inches",
         [](HWND h) {
             HWND hTabs = tabs(h);
             typePosition(hTabs, "3");
             ClickButton(hTabs, CPageTabs::IDC_SET);
         },
         kTxtMarkTabs, [](const TextAttrSet& s) { EXPECT_EQ(positions(s), (std::vector<LONG>{kInch, 2 * kInch, 3 * kInch})); }},
        {"clear all", [](HWND h) { ClickButton(tabs(h), CPageTabs::IDC_CLEAR_ALL); }, kTxtMarkTabs,
         [](const TextAttrSet& s) { EXPECT_EQ(s.tabCount, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        c.change(hSheet);
                        ok(hSheet);
                    }}));
        EXPECT_EQ(set.marks, c.dwMarks);
        EXPECT_EQ(set.marks2, 0u);
        c.check(set);
    }
}

// 150 % of the point size of 24-point text is 36 points; back to percent of the point size it
// is 150 % again; between the two percentage kinds the numbers stay.
TEST_F(ParaSheetTest, ChangingTheSpacingKindConvertsTheShownValues)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        std::vector<int> kinds;
        double dShown;
        LONG nKind;
        LONG nLineSpacing;
    };
    const Case cases[] = {
        {"to points", {1}, 36.0, 1, 127000},
        {"to points and back", {1, 2}, 150.0, 2, 1500000},
        {"to percent of the character height", {0}, 150.0, 0, 1500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        double dShown = 0;
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hPage = spacing(hSheet);
                        for (int nKind : c.kinds)
                            pick(hPage, CPageSpacing::IDC_KIND, nKind);
                        dShown = NbxGetValue(hPage, CPageSpacing::IDC_LINE, c.nKind == 1 ? 4 : 21);
                        ok(hSheet);
                    }}));
        EXPECT_NEAR(dShown, c.dShown, 0.001);
        EXPECT_EQ(set.spacingUnit, c.nKind);
        // Up to the rounding of the size to whole world units (24 points are 84667).
        EXPECT_NEAR(set.lineSpacing, c.nLineSpacing, 10);
        EXPECT_EQ(set.marks, kTxtMarkSpacingUnit | kTxtMarkLineSpacing | kTxtMarkSpaceBefore | kTxtMarkSpaceAfter);
    }
}

// Groups that are mixed over the selection show blank; with the lock flag their controls are
// disabled, without it typing into one shows a value and marks the group.
TEST_F(ParaSheetTest, MixedGroupsShowBlankAndLockedOnesCannotBeEdited)
{
    ASSERT_TRUE(m_fonts.Started());
    for (BOOL bLock : {FALSE, TRUE}) {
        SCOPED_TRACE(bLock ? "locked" : "free");
        TextAttrSet set = uniformSet();
        set.marks &= ~(kTxtMarkLineSpacing | kTxtMarkAlignment | kTxtMarkLeftIndent);
        bool bLineShown = true, bLineEnabled = false, bAlignEnabled = false, bLeftShown = true;
        bool bLeftEnabled = false, bFirstEnabled = false;
        int nChecked = 0;
        ASSERT_TRUE(run(set,
                        {[&](HWND hSheet) {
                            HWND hPage = spacing(hSheet);
                            bLineShown = shown(hPage, CPageSpacing::IDC_LINE);
                            bLineEnabled = enabled(hPage, CPageSpacing::IDC_LINE);
                            bAlignEnabled = enabled(hPage, 190);
                            for (int nId = 189; nId <= 194; ++nId)
                                if (::IsDlgButtonChecked(hPage, nId) == BST_CHECKED)
                                    nChecked = nId;
                            if (!bLock)
                                TypeIntoBox(hPage, CPageSpacing::IDC_LINE, "110", CPageSpacing::IDC_SPACING_C);
                            HWND hIndents = indents(hSheet);
                            bLeftShown = shown(hIndents, CPageIndents::IDC_LEFT);
                            bLeftEnabled = enabled(hIndents, CPageIndents::IDC_LEFT);
                            bFirstEnabled = enabled(hIndents, CPageIndents::IDC_FIRST);
                            ok(hSheet);
                        }},
                        bLock));
        EXPECT_FALSE(bLineShown);
        EXPECT_FALSE(bLeftShown);
        EXPECT_EQ(nChecked, 0);
        EXPECT_EQ(bLineEnabled, !bLock);
        EXPECT_EQ(bAlignEnabled, !bLock);
        EXPECT_EQ(bLeftEnabled, !bLock);
        EXPECT_TRUE(bFirstEnabled);
        if (bLock) {
            EXPECT_EQ(set.marks, 0u);
        } else {
            EXPECT_EQ(set.marks, kTxtMarkLineSpacing);
            EXPECT_EQ(set.lineSpacing, 1100000);
        }
    }
}

// The indents' unit applies to all three boxes and changes no stored value.
TEST_F(ParaSheetTest, TheIndentsUnitShowsEveryIndentInIt)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    double dFirst = 0, dLeft = 0;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    HWND hPage = indents(hSheet);
                    // The units of the combo: inch, millimetre, pica, point, ...
                    pick(hPage, CPageIndents::IDC_UNITS, 3);
                    dFirst = NbxGetValue(hPage, CPageIndents::IDC_FIRST, -1);
                    dLeft = NbxGetValue(hPage, CPageIndents::IDC_LEFT, -1);
                    EXPECT_EQ(NbxGetUnit(hPage, CPageIndents::IDC_LEFT), 4);
                    ok(hSheet);
                }}));
    EXPECT_DOUBLE_EQ(dFirst, kInch / 4);
    EXPECT_DOUBLE_EQ(dLeft, kInch / 2);
    EXPECT_EQ(set.marks, 0u);
}

// Tab stops: a stop a few world units from another replaces it; repeating at half an inch
// gives 32 stops; a 65th stop is refused with the warning; position 0 cannot be set; a leader
// spacing beyond 10 is put back.
TEST_F(ParaSheetTest, TabStopsKeepTheirLimits)
{
    ASSERT_TRUE(m_fonts.Started());
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    {
        SCOPED_TRACE("near stop");
        TextAttrSet set = uniformSet();
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hTabs = tabs(hSheet);
                        // 1.00002 inches: 254005 world units, 5 from the stop at 1 inch.
                        typePosition(hTabs, "1.00002");
                        ClickButton(hTabs, CPageTabs::IDC_SET);
                        ok(hSheet);
                    }}));
        EXPECT_EQ(positions(set), (std::vector<LONG>{254005, 2 * kInch}));
    }
    {
        SCOPED_TRACE("repeat");
        TextAttrSet set = uniformSet();
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hTabs = tabs(hSheet);
                        ClickButton(hTabs, CPageTabs::IDC_CLEAR_ALL);
                        ClickButton(hTabs, CPageTabs::IDC_REPEAT_BUTTON);
                        ok(hSheet);
                    }}));
        ASSERT_EQ(set.tabCount, 32);
        EXPECT_EQ(set.tabStops[0].position, kInch / 2);
        EXPECT_EQ(set.tabStops[31].position, 16 * kInch);
    }
    {
        SCOPED_TRACE("65th stop");
        TextAttrSet set = uniformSet();
        set.tabCount = kTxtMaxTabStops;
        for (int i = 0; i < kTxtMaxTabStops; ++i)
            set.tabStops[i] = {0, 0, (i + 1) * kInch};
        const std::vector<LONG> before = positions(set);
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hTabs = tabs(hSheet);
                        typePosition(hTabs, "0.5");
                        ClickButton(hTabs, CPageTabs::IDC_SET);
                        ok(hSheet);
                    }}));
        EXPECT_EQ(positions(set), before);
        EXPECT_EQ(platform::WinTestMessageBoxes().size(), nBoxes + 1);
    }
    {
        SCOPED_TRACE("position 0 and leader spacing 11");
        TextAttrSet set = uniformSet();
        bool bSetEnabled = true;
        char szSpacing[8] = {};
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hTabs = tabs(hSheet);
                        typePosition(hTabs, "0");
                        bSetEnabled = ::IsWindowEnabled(::GetDlgItem(hTabs, CPageTabs::IDC_SET)) != FALSE;
                        ::SetDlgItemText(hTabs, CPageTabs::IDC_LEADER_SPACING, "11");
                        ::GetDlgItemText(hTabs, CPageTabs::IDC_LEADER_SPACING, szSpacing, sizeof szSpacing);
                        ok(hSheet);
                    }}));
        EXPECT_FALSE(bSetEnabled);
        EXPECT_STREQ(szSpacing, "3");
        EXPECT_EQ(set.marks, 0u);
    }
}

// The effects page: a bullet picked in the grid with its size; none clears both effects; the
// second effect's measurements; each writes its own marks.
TEST_F(ParaSheetTest, TheEffectsPageWritesTheChosenEffect)
{
    ASSERT_TRUE(m_fonts.Started());
    const FontNumber nDingbats = texttest::FontListScope::NumberOf(kDingbats);
    struct Case {
        const char* name;
        bool bInputBullet;
        std::function<void(HWND)> change;
        DWORD dwMarks;
        DWORD dwMarks2;
        std::function<void(const TextAttrSet&)> check;
    };
    const Case cases[] = {
        {"a bullet from the grid", false,
         [](HWND h) {
             HWND hPage = effects(h);
             ClickButton(hPage, CPageEffects::IDC_BULLET);
             clickCell(hPage, 1, 2);
             TypeIntoBox(hPage, CPageEffects::IDC_SIZE_BOX, "18", CPageEffects::IDC_SHIFT_BOX);
         },
         kTxtMarkBullet, 0,
         [&](const TextAttrSet& s) {
             EXPECT_EQ(s.bulletOn, 1u);
             EXPECT_EQ(s.bulletFont.font, nDingbats);
             EXPECT_EQ(s.bulletFont.styleWord, 64u);
             // The dingbats start at 33: the eighth cell is code 40.
             EXPECT_EQ(s.bulletChar, 40);
             EXPECT_EQ(s.bulletFont.size, k18Points);
         }},
        {"the bullet's indent", true,
         [](HWND h) { TypeIntoBox(effects(h), CPageEffects::IDC_INDENT_BOX, "36", CPageEffects::IDC_SIZE_BOX); },
         kTxtMarkBulletIndent, 0, [](const TextAttrSet& s) { EXPECT_EQ(s.bulletIndent, kInch / 2); }},
        {"none clears both", true, [](HWND h) { ClickButton(effects(h), CPageEffects::IDC_NONE); },
         kTxtMarkBullet, kTxtMarks2Effect,
         [](const TextAttrSet& s) {
             EXPECT_EQ(s.bulletOn, 0u);
             EXPECT_EQ(s.effectBlock[kParaEffectOn], 0);
         }},
        {"the second effect", false,
         [](HWND h) {
             HWND hPage = effects(h);
             ClickButton(hPage, CPageEffects::IDC_SECOND);
             TypeIntoBox(hPage, CPageEffects::IDC_SHIFT_BOX, "-9", CPageEffects::IDC_SIZE_BOX);
         },
         0, kTxtMarks2Effect,
         [](const TextAttrSet& s) {
             EXPECT_EQ(s.effectBlock[kParaEffectOn], 1);
             EXPECT_EQ(s.effectBlock[kParaEffectShift], -kInch / 8);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        if (c.bInputBullet) {
            set.bulletOn = 1;
            set.bulletFont.font = nDingbats;
            set.bulletChar = 50;
            set.marks |= kTxtMarkBullet;
        }
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        c.change(hSheet);
                        ok(hSheet);
                    }}));
        EXPECT_EQ(set.marks, c.dwMarks);
        EXPECT_EQ(set.marks2, c.dwMarks2);
        c.check(set);
    }
}

// In effects-only mode the sheet has the effects page alone and takes only the bullet and the
// indents of the set; what the page writes comes back as in the full sheet.
TEST_F(ParaSheetTest, TheEffectsOnlySheetHasTheEffectsPageAlone)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    set.bulletOn = 1;
    set.bulletFont.font = texttest::FontListScope::NumberOf(kDingbats);
    set.bulletChar = 50;
    CPSheetPara sheet(TRUE, "Effects", &m_owner);
    sheet.Load(set, FALSE, TRUE, 1, FALSE);
    EXPECT_EQ(sheet.GetPageCount(), 1);
    EXPECT_EQ(sheet.GetSpacingPage(), nullptr);
    EXPECT_EQ(sheet.GetTabsPage(), nullptr);
    EXPECT_EQ(sheet.GetIndentsPage(), nullptr);
    ASSERT_NE(sheet.GetEffectsPage(), nullptr);
    const TextAttrSet& loaded = sheet.Data().result;
    EXPECT_EQ(loaded.firstIndent, kInch / 4);
    EXPECT_EQ(loaded.leftIndent, kInch / 2);
    EXPECT_EQ(loaded.lineSpacing, 0);
    EXPECT_EQ(loaded.tabCount, 0);
    EXPECT_EQ(loaded.hyphenate, 0u);
    EXPECT_EQ(loaded.bulletChar, 50);
    m_owner.m_steps = {[](HWND hSheet) {
        HWND hPage = page(hSheet, sheetOf(hSheet)->GetEffectsPage());
        TypeIntoBox(hPage, CPageEffects::IDC_INDENT_BOX, "36", CPageEffects::IDC_SIZE_BOX);
        ok(hSheet);
    }};
    ASSERT_EQ(sheet.DoModal(), IDOK);
    TextAttrSet result{};
    sheet.GetResult(&result);
    EXPECT_EQ(result.marks, kTxtMarkBulletIndent);
    EXPECT_EQ(result.bulletIndent, kInch / 2);
}

// A code typed from another page of the grid scrolls its row to the top, never past the last
// full page; a code outside the font's range is not taken, though the bullet is marked.
TEST_F(ParaSheetTest, TheEffectsGridFollowsATypedCode)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    LONG nShownAfterTyping = -1, nSelected = -1, nShownAtTheEnd = -1, nLastShown = -1;
    WORD wFirst = 0, wLast = 0;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    HWND hPage = effects(hSheet);
                    ClickButton(hPage, CPageEffects::IDC_BULLET);
                    const ParaSheetData& data = sheetOf(hSheet)->Data();
                    wFirst = data.glyphRange.first;
                    wLast = data.glyphRange.last;
                    typeCode(hPage, std::to_string(wFirst + 62).c_str());
                    nShownAfterTyping = data.grid.firstShown;
                    nSelected = data.grid.selected;
                    typeCode(hPage, std::to_string(wLast).c_str());
                    nShownAtTheEnd = data.grid.firstShown;
                    nLastShown = 5 * (data.grid.count / 5 - 5 + 1);
                    typeCode(hPage, std::to_string(wLast + 1).c_str());
                    ok(hSheet);
                }}));
    EXPECT_EQ(wFirst, 33);
    EXPECT_GT(wLast, wFirst + 100);
    EXPECT_EQ(nShownAfterTyping, 60);
    EXPECT_EQ(nSelected, 62);
    EXPECT_EQ(nShownAtTheEnd, nLastShown);
    EXPECT_EQ(set.marks, kTxtMarkBullet);
    EXPECT_EQ(set.bulletChar, wLast);
}

// With the lock flag and no bullet in the input, choosing the bullet leaves the font and grid
// disabled; without symbol fonts nothing can be chosen.
TEST_F(ParaSheetTest, TheEffectsPageEnablesWhatMayBeEdited)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    set.marks &= ~kTxtMarkBullet;
    bool bFont = true, bGrid = true, bSize = true;
    ASSERT_TRUE(run(set,
                    {[&](HWND hSheet) {
                        HWND hPage = effects(hSheet);
                        ClickButton(hPage, CPageEffects::IDC_BULLET);
                        bFont = enabled(hPage, CPageEffects::IDC_FONT);
                        bGrid = enabled(hPage, CPageEffects::IDC_GRID);
                        bSize = enabled(hPage, CPageEffects::IDC_SIZE_BOX);
                        ok(hSheet);
                    }},
                    TRUE));
    EXPECT_FALSE(bFont);
    EXPECT_FALSE(bGrid);
    EXPECT_FALSE(bSize);
}

} // namespace
namespace {

// The ruler strips: a knob dragged on the indents page's strip marks only its indent and shows
// it in its box; on the tabs page a stop dragged along the strip moves, one dragged off it goes
// and a click adds one, each marking the tab block and listed; Cancel after a drag leaves the
// set as it was.
TEST_F(ParaSheetTest, TheRulerStripsEditIndentsAndTabStops)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
        DWORD dwMarks;
        std::function<void(const TextAttrSet&)> check;
    };
    const auto near = [](LONG got, LONG want) { return std::labs(got - want) <= kStripPixel; };
    const Case cases[] = {
        {"first-line knob an inch right",
         [](HWND h) {
             HWND hPage = indents(h);
             const StripView strip = stripOf(sheetOf(h)->GetIndentsPage()->GetRulerStrip());
             const POINT from = centre(strip.Indents().FirstLineKnob);
             dragOn(strip.hRuler, from, POINT{from.x + 75, from.y});
             // The box shows what the set now holds, to the box's ten-thousandth of an inch.
             EXPECT_TRUE(shown(hPage, CPageIndents::IDC_FIRST));
             EXPECT_NEAR(NbxGetValue(hPage, CPageIndents::IDC_FIRST, -1), sheetOf(h)->Data().result.firstIndent,
                         kInch / 10000.0);
         },
         kTxtMarkFirstIndent,
         [&](const TextAttrSet& s) {
             EXPECT_TRUE(near(s.firstIndent, kInch / 4 + kInch)) << s.firstIndent;
             EXPECT_EQ(s.leftIndent, kInch / 2);
         }},
        {"left knob dragged past the column's start stops at 0",
         [](HWND h) {
             indents(h);
             const StripView strip = stripOf(sheetOf(h)->GetIndentsPage()->GetRulerStrip());
             const POINT from = centre(strip.Indents().LeftKnob);
             dragOn(strip.hRuler, from, POINT{from.x - 200, from.y});
         },
         kTxtMarkLeftIndent, [](const TextAttrSet& s) { EXPECT_EQ(s.leftIndent, 0); }},
        {"stop at 2 inches dragged to 2.5 inches",
         [](HWND h) {
             HWND hPage = tabs(h);
             const StripView strip = stripOf(sheetOf(h)->GetTabsPage()->GetRulerStrip());
             dragOn(strip.hRuler, POINT{strip.X(2 * kInch), strip.TabRow()},
                    POINT{strip.X(2 * kInch + kInch / 2), strip.TabRow()});
             EXPECT_EQ(::SendDlgItemMessage(hPage, CPageTabs::IDC_POSITION, CB_GETCOUNT, 0, 0), 2);
         },
         kTxtMarkTabs,
         [&](const TextAttrSet& s) {
             ASSERT_EQ(s.tabCount, 2);
             EXPECT_EQ(s.tabStops[0].position, kInch);
             EXPECT_TRUE(near(s.tabStops[1].position, 2 * kInch + kInch / 2)) << s.tabStops[1].position;
             // The moved stop keeps its kind and its leader.
             EXPECT_EQ(s.tabStops[1].kind, 1);
             EXPECT_EQ(s.tabStops[1].leader, 1);
         }},
        {"stop at 2 inches dragged off the strip",
         [](HWND h) {
             HWND hPage = tabs(h);
             const StripView strip = stripOf(sheetOf(h)->GetTabsPage()->GetRulerStrip());
             dragOn(strip.hRuler, POINT{strip.X(2 * kInch), strip.TabRow()},
                    POINT{strip.X(2 * kInch), strip.band.bottom + 30});
             EXPECT_EQ(::SendDlgItemMessage(hPage, CPageTabs::IDC_POSITION, CB_GETCOUNT, 0, 0), 1);
         },
         kTxtMarkTabs, [](const TextAttrSet& s) { EXPECT_EQ(positions(s), (std::vector<LONG>{kInch})); }},
        {"a click at 3 inches adds a stop",
         [](HWND h) {
             tabs(h);
             const StripView strip = stripOf(sheetOf(h)->GetTabsPage()->GetRulerStrip());
             const POINT at{strip.X(3 * kInch), strip.TabRow()};
             dragOn(strip.hRuler, at, at);
         },
         kTxtMarkTabs,
         [&](const TextAttrSet& s) {
             ASSERT_EQ(s.tabCount, 3);
             EXPECT_TRUE(near(s.tabStops[2].position, 3 * kInch)) << s.tabStops[2].position;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        c.change(hSheet);
                        ok(hSheet);
                    }}));
        EXPECT_EQ(set.marks, c.dwMarks);
        c.check(set);
    }

    // Cancel after a drag on the strip takes nothing.
    TextAttrSet set = uniformSet();
    const TextAttrSet before = set;
    EXPECT_FALSE(run(set, {[&](HWND hSheet) {
        cases[0].change(hSheet);
        cancel(hSheet);
    }}));
    EXPECT_EQ(0, std::memcmp(&set, &before, sizeof set));
}

// The arrow buttons scroll the strip by an eighth of an inch of text, never to the left of the
// column's start.
TEST_F(ParaSheetTest, TheArrowButtonsScrollTheStripWithinItsColumn)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    std::vector<LONG> origins;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    HWND hPage = indents(hSheet);
                    RulerSet* pSet = sheetOf(hSheet)->GetIndentsPage()->GetRulerStrip().GetRulerSet();
                    const auto origin = [&] {
                        POINT point{0, 0};
                        RulerGetOrigin(pSet, &point);
                        origins.push_back(point.x);
                    };
                    origin();
                    for (int nButton : {ParaRulerStrip::IDC_SCROLL_LEFT, ParaRulerStrip::IDC_SCROLL_RIGHT,
                                        ParaRulerStrip::IDC_SCROLL_RIGHT, ParaRulerStrip::IDC_SCROLL_LEFT}) {
                        ClickButton(hPage, nButton);
                        origin();
                    }
                    ok(hSheet);
                }}));
    ASSERT_EQ(origins.size(), 5u);
    const LONG step = 38; // 0.125 inch at 300 pixels an inch
    EXPECT_EQ(origins[1], origins[0]) << "already at the start";
    EXPECT_EQ(origins[2], origins[0] - step);
    EXPECT_EQ(origins[3], origins[0] - 2 * step);
    EXPECT_EQ(origins[4], origins[0] - step);
    EXPECT_EQ(set.marks, 0u);
}

} // namespace
