// The character sheet run from the resource library on a test font list: what it shows for a
// uniform and a mixed selection, that each change marks its attribute alone (one per page),
// the conversions of the size, scale, angle and spacing kind, Cancel, the units, the hidden
// shifts, the disabled mixed controls, the message without a text font, the line placement
// dialog, and the pages' controls at their templates' rectangles.
#include "textui/charsheet.h"

#include "controls/nbx.h"
#include "foundation/uiutil.h"
#include "platform/display/display.h"
#include "platform/framework/app.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/support/tempdir.h"
#include "tests/text/textfixture.h"
#include "tests/textui/textuitest.h"
#include "textui/algtab.h"
#include "textui/fonttab.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr LONG k24Points = 84667;
const char kSans[] = "Liberation Sans";
const char kSerif[] = "Liberation Serif";

// Every mark the sheet reads, as a selection of one formatting gives them.
constexpr DWORD kUniformMarks = 0x003FFFFCu;
constexpr DWORD kUniformMarks2 = kTxtMarks2LineTable | kTxtMarks2Kerning;

class CharSheetTest : public TextUiTest {
protected:
    // The font list's items are as high as the shared dialog font says.
    void SetUp() override
    {
        TextUiTest::SetUp();
        UiHelpersInit();
    }
    void TearDown() override
    {
        UiHelpersTerm();
        TextUiTest::TearDown();
    }
    // 24-point bold Sans, underlined once, centred, 150 % of the point size between lines and
    // half the size before paragraphs.
    TextAttrSet uniformSet() const
    {
        TextAttrSet set{};
        set.marks = kUniformMarks;
        set.marks2 = kUniformMarks2;
        set.font = texttest::FontListScope::NumberOf(kSans);
        set.size = k24Points;
        set.styleWord = kTxtFaceBold | (1u << 18);
        set.alignment = 2;
        set.wordSpacing = 1000000;
        set.lineSpacing = 1500000;
        set.spaceBefore = 500000;
        set.spacingUnit = 2;
        set.horzOffset = 2540;
        set.rotation = 15000000;
        for (int i = 0; i < kTxtLineRecordCount; ++i)
            set.lineTable[i] = TextLineRecord{0, -90909, 45455};
        return set;
    }
    // Runs the sheet with the steps; the options as the views pass them unless given.
    BOOL run(TextAttrSet& set, std::vector<std::function<void(HWND)>> steps, BYTE* pUnit = nullptr,
             BOOL bNoShifts = FALSE, BOOL bDisableMixed = FALSE, BOOL bNoScale = FALSE)
    {
        m_owner.m_steps = std::move(steps);
        BYTE nUnit = 4;
        return TxtRunCharacterSheet(&set, pUnit ? pUnit : &nUnit, bNoShifts, nullptr, m_owner.GetSafeHwnd(), FALSE,
                                    bDisableMixed, bNoScale);
    }
    static CPSheetChar* sheetOf(HWND hSheet)
    {
        return dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
    }
    static HWND fontPage(HWND hSheet) { return sheetOf(hSheet)->GetFontPage()->GetSafeHwnd(); }
    static HWND algPage(HWND hSheet) { return sheetOf(hSheet)->GetAlgPage()->GetSafeHwnd(); }
    static void ok(HWND hSheet) { ::PostMessage(hSheet, WM_COMMAND, IDOK, 0); }
    // Picks an item of a combo or list as the user does: the selection, then its notification.
    static void pick(HWND hPage, int nId, int nIndex, bool bList = false)
    {
        HWND hItem = ::GetDlgItem(hPage, nId);
        ::SendMessage(hItem, bList ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nId, bList ? LBN_SELCHANGE : CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hItem));
    }
    static int listIndexOf(HWND hPage, int nId, FontNumber font)
    {
        const int nCount = static_cast<int>(::SendDlgItemMessage(hPage, nId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
            if (::SendDlgItemMessage(hPage, nId, LB_GETITEMDATA, static_cast<WPARAM>(i), 0) == font)
                return i;
        return -1;
    }
    // Types into a number box and leaves it, which commits the value.
    static void typeInto(HWND hPage, int nId, const char* text)
    {
        TypeIntoBox(hPage, nId, text,
                    nId == CDlgFontTab::IDC_FONT_LIST ? CDlgFontTab::IDC_STYLE : CDlgFontTab::IDC_FONT_LIST);
    }
    static bool shown(HWND hPage, int nId) { return NbxFromItem(hPage, nId)->IsValueShown() != FALSE; }
    static LRESULT selection(HWND hPage, int nId) { return ::SendDlgItemMessage(hPage, nId, CB_GETCURSEL, 0, 0); }

    texttest::FontListScope m_fonts{{{kSans, false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic},
                                     {kSerif, false, kFMStyleNormal}}};
};

// OK without a change gives back the values with no mark; what the pages show depends on the
// marks that came in.
TEST_F(CharSheetTest, OkWithoutAChangeMarksNothingAndMixedValuesShowBlank)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        bool bUniform;
    };
    for (const Case& c : {Case{"uniform", true}, Case{"mixed", false}}) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = uniformSet();
        if (!c.bUniform) {
            set.marks = 0;
            set.marks2 = 0;
        }
        const TextAttrSet before = set;
        bool bSizeShown = false, bLineSpacingShown = false;
        LRESULT nStyle = -2, nLine1 = -2, nKind = -2;
        double dSize = 0;
        int nChecked = 0;
        EXPECT_TRUE(run(set, {[&](HWND hSheet) {
                        HWND hFont = fontPage(hSheet);
                        HWND hAlg = algPage(hSheet);
                        bSizeShown = shown(hFont, CDlgFontTab::IDC_SIZE_BOX);
                        dSize = NbxGetValue(hFont, CDlgFontTab::IDC_SIZE_BOX, 4);
                        nStyle = selection(hFont, CDlgFontTab::IDC_STYLE);
                        nLine1 = selection(hFont, CDlgFontTab::IDC_LINE1);
                        nKind = selection(hAlg, CDlgAlgTab::IDC_SPACING_KIND);
                        bLineSpacingShown = shown(hAlg, CDlgAlgTab::IDC_LINE_SPACING);
                        for (int nId = CDlgAlgTab::IDC_ALIGN_FIRST; nId <= CDlgAlgTab::IDC_ALIGN_LAST; ++nId)
                            if (::IsDlgButtonChecked(hAlg, nId) == BST_CHECKED)
                                nChecked = nId;
                        ok(hSheet);
                    }}));
        EXPECT_EQ(bSizeShown, c.bUniform);
        EXPECT_EQ(bLineSpacingShown, c.bUniform);
        if (c.bUniform) {
            EXPECT_DOUBLE_EQ(dSize, 24.0);
            // Sans offers normal, italic and bold: bold is the third.
            EXPECT_EQ(nStyle, 2);
            EXPECT_EQ(nLine1, 1);
            EXPECT_EQ(nKind, 2);
        } else {
            EXPECT_EQ(nStyle, -1);
            EXPECT_EQ(nLine1, -1);
            EXPECT_EQ(nKind, -1);
        }
        // The alignment handed in is checked either way (centre: button 97).
        EXPECT_EQ(nChecked, CDlgAlgTab::ButtonOfAlignment(2));
        EXPECT_EQ(set.marks, 0u);
        EXPECT_EQ(set.marks2 & 0xFu, 0u);
        EXPECT_EQ(set.size, before.size);
        EXPECT_EQ(set.styleWord, before.styleWord);
        EXPECT_EQ(set.lineSpacing, before.lineSpacing);
        EXPECT_EQ(0, std::memcmp(set.lineTable, before.lineTable, sizeof(set.lineTable)));
    }
}

// Values no list or control holds (a font outside the list, an unknown spacing kind and
// alignment) open blank and come back untouched.
TEST_F(CharSheetTest, ValuesOutsideTheControlsOpenBlankAndComeBackUntouched)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    set.font = 99;
    set.spacingUnit = 7;
    set.alignment = 9;
    const TextAttrSet before = set;
    LRESULT nFont = -2, nKind = -2;
    int nChecked = 0;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    nFont = ::SendDlgItemMessage(fontPage(hSheet), CDlgFontTab::IDC_FONT_LIST, LB_GETCURSEL, 0, 0);
                    nKind = selection(algPage(hSheet), CDlgAlgTab::IDC_SPACING_KIND);
                    for (int nId = CDlgAlgTab::IDC_ALIGN_FIRST; nId <= CDlgAlgTab::IDC_ALIGN_LAST; ++nId)
                        if (::IsDlgButtonChecked(algPage(hSheet), nId) == BST_CHECKED)
                            nChecked = nId;
                    ok(hSheet);
                }}));
    EXPECT_EQ(nFont, LB_ERR);
    EXPECT_EQ(nKind, -1);
    EXPECT_EQ(nChecked, 0);
    EXPECT_EQ(set.marks, 0u);
    EXPECT_EQ(set.font, 99);
    EXPECT_EQ(set.spacingUnit, 7);
    EXPECT_EQ(set.alignment, 9u);
    EXPECT_EQ(set.styleWord, before.styleWord);
}

// One value changed on a page marks that attribute and no other, with the value the page
// stores for what the user did.
TEST_F(CharSheetTest, EachChangeMarksItsAttributeAlone)
{
    ASSERT_TRUE(m_fonts.Started());
    const FontNumber serif = texttest::FontListScope::NumberOf(kSerif);
    struct Case {
        const char* name;
        std::function<void(HWND hSheet)> change;
        DWORD dwMarks;
        DWORD dwMarks2;
        std::function<void(const TextAttrSet&)> check;
    };
    const Case cases[] = {
        {"a font without bold moves the style to its only one",
         [&](HWND hSheet) {
             HWND hPage = fontPage(hSheet);
             pick(hPage, CDlgFontTab::IDC_FONT_LIST, listIndexOf(hPage, CDlgFontTab::IDC_FONT_LIST, serif), true);
         },
         kTxtMarkFont | kTxtMarkFace, 0,
         [&](const TextAttrSet& set) {
             EXPECT_EQ(set.font, serif);
             EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kFMStyleNormal));
         }},
        {"italic chosen", [](HWND hSheet) { pick(fontPage(hSheet), CDlgFontTab::IDC_STYLE, 1); }, kTxtMarkFace, 0,
         [](const TextAttrSet& set) { EXPECT_EQ(set.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceItalic)); }},
        {"overline kind 3", [](HWND hSheet) { pick(fontPage(hSheet), CDlgFontTab::IDC_LINE2, 3); }, kTxtMarkOverline,
         0,
         [](const TextAttrSet& set) {
             EXPECT_EQ(set.styleWord & kTxtStyleOverline, 3u << 21);
             // The underline kind beside it stays.
             EXPECT_EQ(set.styleWord & kTxtStyleUnderline, 1u << 18);
         }},
        {"subscript", [](HWND hSheet) { pick(fontPage(hSheet), CDlgFontTab::IDC_POSITION, 2); }, kTxtMarkPosition, 0,
         [](const TextAttrSet& set) { EXPECT_EQ(set.styleWord & kTxtStylePosition, 2u << 27); }},
        {"36 points typed", [](HWND hSheet) { typeInto(fontPage(hSheet), CDlgFontTab::IDC_SIZE_BOX, "36"); },
         kTxtMarkSize, 0, [](const TextAttrSet& set) { EXPECT_EQ(set.size, 127000); }},
        {"a scale of 12 stores 10", [](HWND hSheet) { typeInto(fontPage(hSheet), CDlgFontTab::IDC_SCALE, "12"); }, 0,
         kTxtMarks2Kerning, [](const TextAttrSet& set) { EXPECT_EQ(set.kerning, 10); }},
        {"a scale of -12.5 stores -15",
         [](HWND hSheet) { typeInto(fontPage(hSheet), CDlgFontTab::IDC_SCALE, "-12.5"); }, 0, kTxtMarks2Kerning,
         [](const TextAttrSet& set) { EXPECT_EQ(set.kerning, -15); }},
        {"right aligned", [](HWND hSheet) { ::SendDlgItemMessage(algPage(hSheet), 98, BM_CLICK, 0, 0); },
         kTxtMarkAlignment, 0, [](const TextAttrSet& set) { EXPECT_EQ(set.alignment, 3u); }},
        {"an angle of 7.5 degrees", [](HWND hSheet) { typeInto(algPage(hSheet), CDlgAlgTab::IDC_ANGLE, "7.5"); },
         kTxtMarkRotation, 0, [](const TextAttrSet& set) { EXPECT_EQ(set.rotation, 7500000); }},
        {"word spacing 80 %", [](HWND hSheet) { typeInto(algPage(hSheet), CDlgAlgTab::IDC_WORD_SPACING, "80"); },
         kTxtMarkWordSpacing, 0, [](const TextAttrSet& set) { EXPECT_EQ(set.wordSpacing, 800000); }},
        {"a vertical shift in world units",
         [](HWND hSheet) { typeInto(algPage(hSheet), CDlgAlgTab::IDC_SHIFT2, "-5080"); }, kTxtMarkVertOffset, 0,
         [](const TextAttrSet& set) { EXPECT_EQ(set.vertOffset, -5080); }},
        {"150 % of the point size of 24 points become 36 points",
         [](HWND hSheet) { pick(algPage(hSheet), CDlgAlgTab::IDC_SPACING_KIND, 1); },
         kTxtMarkSpacingUnit | kTxtMarkLineSpacing | kTxtMarkSpaceBefore | kTxtMarkSpaceAfter, 0,
         [](const TextAttrSet& set) {
             EXPECT_EQ(set.spacingUnit, 1);
             EXPECT_EQ(set.lineSpacing, 127000);
             // Half the size before the paragraph.
             EXPECT_EQ(set.spaceBefore, 42334);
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
        EXPECT_EQ(set.marks2 & 0xFu, c.dwMarks2);
        c.check(set);
    }
}

// A blank (mixed) box that is typed into shows its value and marks its attribute; a font with a
// single style disables the style combo and its label.
TEST_F(CharSheetTest, TypingIntoAMixedBoxAndAOneStyleFont)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    set.marks &= ~kTxtMarkSize;
    const FontNumber serif = texttest::FontListScope::NumberOf(kSerif);
    bool bShownAfter = false;
    std::string styleEnabled;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    HWND hPage = fontPage(hSheet);
                    typeInto(hPage, CDlgFontTab::IDC_SIZE_BOX, "36");
                    bShownAfter = shown(hPage, CDlgFontTab::IDC_SIZE_BOX);
                    for (int nId : {CDlgFontTab::IDC_STYLE, CDlgFontTab::IDC_STYLE_LABEL})
                        styleEnabled += ::IsWindowEnabled(::GetDlgItem(hPage, nId)) ? 'E' : '.';
                    pick(hPage, CDlgFontTab::IDC_FONT_LIST, listIndexOf(hPage, CDlgFontTab::IDC_FONT_LIST, serif), true);
                    for (int nId : {CDlgFontTab::IDC_STYLE, CDlgFontTab::IDC_STYLE_LABEL})
                        styleEnabled += ::IsWindowEnabled(::GetDlgItem(hPage, nId)) ? 'E' : '.';
                    ok(hSheet);
                }}));
    EXPECT_TRUE(bShownAfter);
    EXPECT_EQ(styleEnabled, "EE..");
    EXPECT_TRUE(set.marks & kTxtMarkSize);
    EXPECT_EQ(set.size, 127000);
}

// Switching to points and back gives the percentage again, within rounding.
TEST_F(CharSheetTest, SpacingKindThereAndBackKeepsTheSpacing)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    double dPoints = 0;
    ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                    HWND hPage = algPage(hSheet);
                    pick(hPage, CDlgAlgTab::IDC_SPACING_KIND, 1);
                    dPoints = NbxGetValue(hPage, CDlgAlgTab::IDC_LINE_SPACING, 4);
                    pick(hPage, CDlgAlgTab::IDC_SPACING_KIND, 2);
                    ok(hSheet);
                }}));
    EXPECT_NEAR(dPoints, 36.0, 0.001);
    EXPECT_EQ(set.spacingUnit, 2);
    EXPECT_NEAR(set.lineSpacing, 1500000, 100);
    EXPECT_NEAR(set.spaceBefore, 500000, 20);
}

TEST_F(CharSheetTest, CancelLeavesTheSetAsItWas)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    const TextAttrSet before = set;
    BYTE nUnit = 2;
    EXPECT_FALSE(run(set,
                     {[](HWND hSheet) {
                         pick(fontPage(hSheet), CDlgFontTab::IDC_STYLE, 0);
                         typeInto(fontPage(hSheet), CDlgFontTab::IDC_SIZE_BOX, "9");
                         ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
                     }},
                     &nUnit));
    EXPECT_EQ(0, std::memcmp(&set, &before, sizeof(set)));
    EXPECT_EQ(nUnit, 2);
}

// A unit outside 1 to 13 shows the size in points, and points come back.
TEST_F(CharSheetTest, UnitsOutsideTheRangeShowPoints)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        BYTE nIn;
        UnitType nShown;
        BYTE nOut;
    };
    for (const Case& c : {Case{0, 4, 4}, Case{14, 4, 4}, Case{2, 2, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.nIn));
        TextAttrSet set = uniformSet();
        BYTE nUnit = c.nIn;
        UnitType nShown = 0;
        ASSERT_TRUE(run(set,
                        {[&](HWND hSheet) {
                            nShown = NbxGetUnit(fontPage(hSheet), CDlgFontTab::IDC_SIZE_BOX);
                            ok(hSheet);
                        }},
                        &nUnit));
        EXPECT_EQ(nShown, c.nShown);
        EXPECT_EQ(nUnit, c.nOut);
    }
}

TEST_F(CharSheetTest, WithoutShiftsTheyAreHiddenAndComeBackZeroAndUnmarked)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    bool bVisible = true;
    bool bScaleVisible = true;
    ASSERT_TRUE(run(
        set,
        {[&](HWND hSheet) {
            bVisible = ::IsWindowVisible(::GetDlgItem(algPage(hSheet), CDlgAlgTab::IDC_SHIFT1)) ||
                       ::IsWindowVisible(::GetDlgItem(algPage(hSheet), CDlgAlgTab::IDC_ANGLE));
            bScaleVisible = ::IsWindowVisible(::GetDlgItem(fontPage(hSheet), CDlgFontTab::IDC_SCALE)) != FALSE;
            ok(hSheet);
        }},
        nullptr, TRUE, FALSE, TRUE));
    EXPECT_FALSE(bVisible);
    EXPECT_FALSE(bScaleVisible);
    EXPECT_EQ(set.horzOffset, 0);
    EXPECT_EQ(set.vertOffset, 0);
    EXPECT_EQ(set.rotation, 0);
    EXPECT_EQ(set.marks & (kTxtMarkHorzOffset | kTxtMarkVertOffset | kTxtMarkRotation), 0u);
}

// With the disable-mixed option the controls of mixed attributes are disabled, the others not.
TEST_F(CharSheetTest, DisableMixedDisablesOnlyTheMixedGroups)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = uniformSet();
    set.marks &= ~(kTxtMarkSize | kTxtMarkAlignment);
    std::string states;
    ASSERT_TRUE(run(
        set,
        {[&](HWND hSheet) {
            HWND hFont = fontPage(hSheet);
            HWND hAlg = algPage(hSheet);
            for (auto [hPage, nId] : {std::pair{hFont, static_cast<int>(CDlgFontTab::IDC_SIZE_BOX)},
                                      std::pair{hFont, static_cast<int>(CDlgFontTab::IDC_SIZE_UNITS)},
                                      std::pair{hFont, static_cast<int>(CDlgFontTab::IDC_LINE1)},
                                      std::pair{hAlg, 96}, std::pair{hAlg, 101},
                                      std::pair{hAlg, static_cast<int>(CDlgAlgTab::IDC_WORD_SPACING)}})
                states += ::IsWindowEnabled(::GetDlgItem(hPage, nId)) ? 'E' : '.';
            ok(hSheet);
        }},
        nullptr, FALSE, TRUE));
    EXPECT_EQ(states, "..E..E");
}

// The line placement dialog relative to a font size of 254000 world units shows a thickness of
// 12700 as 5 %, and OK stores millionths of the size.
TEST_F(CharSheetTest, LinePlacementsSwitchToPercentOfTheFontSize)
{
    TextLineRecord placements[kLinePlacements] = {{1, -12700, 12700}, {1, -25400, 25400}, {1, 0, 12700},
                                                   {1, -25400, 12700}};
    double dThickness = 0;
    m_owner.m_steps.push_back([&](HWND hDialog) {
        HWND hCombo = ::GetDlgItem(hDialog, CDlgLinePlacement::IDC_KIND);
        ::SendMessage(hCombo, CB_SETCURSEL, 1, 0);
        ::SendMessage(hDialog, WM_COMMAND, MAKEWPARAM(CDlgLinePlacement::IDC_KIND, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(hCombo));
        dThickness = NbxGetValue(hDialog, CDlgLinePlacement::kThicknessBox[0], -1);
        ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
    });
    NbxRegisterClass();
    const HINSTANCE hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(m_library);
    CDlgLinePlacement dialog(placements, 254000, "Underline", &m_owner);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    AfxSetResourceHandle(hPrevious);
    NbxUnregisterClass();
    EXPECT_NEAR(dThickness, 5.0, 1e-9);
    EXPECT_TRUE(dialog.IsChanged());
    EXPECT_EQ(placements[0].unit, 0);
    EXPECT_EQ(placements[0].thickness, 50000);
    EXPECT_EQ(placements[0].offset, -50000);
    EXPECT_EQ(placements[1].thickness, 100000);
}

// Each page, saved as a picture, has its controls where its template places them, and the font
// page's preview shows the sample in black on white.
TEST_F(CharSheetTest, PagesShowTheirControlsAtTheTemplateRectangles)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Control {
        int nId;
        RECT units; // left, top, width, height in dialog units
    };
    struct Page {
        const char* name;
        bool bFont;
        std::vector<Control> controls;
    };
    const Page pages[] = {
        {"font",
         true,
         {{106, {7, 18, 110, 84}}, {82, {210, 18, 53, 13}}, {56, {206, 48, 14, 13}}, {108, {7, 148, 256, 36}}}},
        {"alignment", false, {{96, {14, 20, 76, 10}}, {86, {170, 8, 60, 13}}, {79, {90, 152, 60, 13}}}},
    };
    const std::string folder = testing_support::TestTempDir();
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        TextAttrSet set = uniformSet();
        std::string saved;
        int nInk = 0;
        ASSERT_TRUE(run(set, {[&](HWND hSheet) {
                        if (!page.bFont)
                            sheetOf(hSheet)->SetActivePage(1);
                        HWND hPage = page.bFont ? fontPage(hSheet) : algPage(hSheet);
                        ::UpdateWindow(hSheet);
                        ::RedrawWindow(hSheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                        for (const Control& control : page.controls) {
                            SCOPED_TRACE(control.nId);
                            // The dialog manager maps a control's place and size apart.
                            RECT place = {control.units.left, control.units.top, control.units.right,
                                          control.units.bottom};
                            ::MapDialogRect(hPage, &place);
                            const RECT expected = {place.left, place.top, place.left + place.right,
                                                   place.top + place.bottom};
                            RECT actual{};
                            HWND hItem = ::GetDlgItem(hPage, control.nId);
                            ASSERT_NE(hItem, nullptr);
                            EXPECT_TRUE(::IsWindowVisible(hItem));
                            ::GetWindowRect(hItem, &actual);
                            ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&actual), 2);
                            EXPECT_EQ(actual.left, expected.left);
                            EXPECT_EQ(actual.top, expected.top);
                            EXPECT_EQ(actual.right, expected.right);
                            EXPECT_EQ(actual.bottom, expected.bottom);
                        }
                        saved = folder + "/" + page.name + ".png";
                        EXPECT_TRUE(platform::DisplaySaveScreenPng(saved.c_str()));
                        if (page.bFont) {
                            // Black ink inside the preview's white area.
                            RECT preview{};
                            ::GetWindowRect(::GetDlgItem(hPage, CDlgFontTab::IDC_PREVIEW), &preview);
                            HDC hdc = ::GetDC(nullptr);
                            for (int y = preview.top + 2; y < preview.bottom - 2; ++y)
                                for (int x = preview.left + 2; x < preview.right - 2; ++x)
                                    nInk += ::GetPixel(hdc, x, y) == RGB(0, 0, 0) ? 1 : 0;
                            ::ReleaseDC(nullptr, hdc);
                        }
                        ok(hSheet);
                    }}));
        EXPECT_FALSE(testing_support::ReadHostFile(saved).empty());
        if (page.bFont) {
            EXPECT_GT(nInk, 20);
        }
    }
}

// Without a font for text the sheet does not open: a message says why.
TEST(CharSheetNoFontTest, NoTextFontShowsTheMessageAndAnswersFalse)
{
    texttest::ResourceScope resources;
    ASSERT_TRUE(resources.Loaded());
    texttest::FontListScope fonts{{{"Symbol Only", true, kFMStyleNormal}}};
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    TextAttrSet set{};
    set.size = k24Points;
    const TextAttrSet before = set;
    EXPECT_FALSE(TxtRunCharacterSheet(&set, nullptr, FALSE, nullptr, nullptr, FALSE, FALSE, TRUE));
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, "No font for text is installed.");
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].caption, "Vistelle");
    EXPECT_EQ(0, std::memcmp(&set, &before, sizeof(set)));
    platform::WinTestClearAnswers();
}

} // namespace
