// The text attributes page in a sheet: OK without a change gives nothing back, what each change
// marks, a font without the current style, the unit alone, graphic text's hidden buttons, the
// character sheet it opens, the alignment buttons' pictures, and how the user's edits go onto a
// full set for a sheet and a sheet's result comes back; the font combo's refill.
#include "textui/textpage.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "controls/nbx.h"
#include "controls/wpropertysheet.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "tests/text/textfixture.h"
#include "tests/textui/textuitest.h"
#include "tests/views/modalsteps.h"
#include "textui/charsheet.h"
#include "textui/fonttab.h"
#include "textui/textfontcombo.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char kSans[] = "Liberation Sans";
const char kSerif[] = "Liberation Serif";
constexpr LONG k24Points = 84667;

class TextPageTest : public TextUiTest {
protected:
    TextAttrSet boldSans() const
    {
        TextAttrSet set{};
        set.marks = kTxtMarkFont | kTxtMarkFace | kTxtMarkSize | kTxtMarkAlignment;
        set.font = texttest::FontListScope::NumberOf(kSans);
        set.styleWord = kTxtFaceBold;
        set.size = k24Points;
        set.alignment = 0;
        return set;
    }
    // Runs the page as paragraph text through TxtRunTextPage.
    BOOL run(TextAttrSet& set, ColumnLayout& columns, std::function<void(HWND)> step, BYTE* pUnit = nullptr)
    {
        m_owner.m_steps = {[step](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            step(pSheet->GetPage(0)->GetSafeHwnd());
            ::PostMessage(hSheet, WM_COMMAND, IDOK, 0);
        }};
        BYTE nUnit = 4;
        return TxtRunTextPage(&set, &columns, pUnit ? pUnit : &nUnit, m_owner.GetSafeHwnd());
    }
    static WTextPage* pageOf(HWND hPage) { return dynamic_cast<WTextPage*>(CWnd::FromHandlePermanent(hPage)); }
    static void pick(HWND hPage, int nId, int nIndex)
    {
        HWND hItem = ::GetDlgItem(hPage, nId);
        ::SendMessage(hItem, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(nId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hItem));
    }
    static void pickFont(HWND hPage, const char* pszFace)
    {
        WTextFontCombo* pCombo = pageOf(hPage)->GetFontCombo();
        ASSERT_TRUE(pCombo->SelectFont(texttest::FontListScope::NumberOf(pszFace)));
        ::SendMessage(hPage, WM_COMMAND, MAKEWPARAM(WTextPage::IDC_FONT, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
    }

    texttest::FontListScope m_fonts{{{kSans, false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic},
                                     {kSerif, false, kFMStyleNormal}}};
};

TEST_F(TextPageTest, EachChangeMarksWhatTheUserChanged)
{
    ASSERT_TRUE(m_fonts.Started());
    struct Case {
        const char* name;
        std::function<void(HWND)> change;
        DWORD dwMarks; // 0: nothing comes back
        std::function<void(const TextAttrSet&)> check;
    };
    const Case cases[] = {
        {"nothing", [](HWND) {}, 0, [](const TextAttrSet&) {}},
        {"right alignment", [](HWND h) { ClickButton(h, 335); }, kTxtMarkAlignment,
         [](const TextAttrSet& s) { EXPECT_EQ(s.alignment, 3u); }},
        {"a font without bold", [](HWND h) { pickFont(h, kSerif); }, kTxtMarkFont | kTxtMarkFace,
         [](const TextAttrSet& s) {
             EXPECT_EQ(s.font, texttest::FontListScope::NumberOf(kSerif));
             EXPECT_EQ(s.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceRegular));
         }},
        {"italic", [](HWND h) { pick(h, WTextPage::IDC_STYLE, 1); }, kTxtMarkFace,
         [](const TextAttrSet& s) { EXPECT_EQ(s.styleWord & kTxtStyleFace, static_cast<DWORD>(kTxtFaceItalic)); }},
        {"36 points", [](HWND h) { TypeIntoBox(h, WTextPage::IDC_SIZE_BOX, "36", WTextPage::IDC_STYLE); },
         kTxtMarkSize, [](const TextAttrSet& s) { EXPECT_EQ(s.size, 127000); }},
        // The units alone change no size: inches are the first unit.
        {"inches", [](HWND h) { pick(h, WTextPage::IDC_SIZE_UNITS, 0); }, 0, [](const TextAttrSet&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextAttrSet set = boldSans();
        const TextAttrSet before = set;
        ColumnLayout columns{};
        const BOOL bChanged = run(set, columns, c.change);
        EXPECT_EQ(bChanged, c.dwMarks != 0 ? TRUE : FALSE);
        if (c.dwMarks == 0) {
            EXPECT_EQ(0, std::memcmp(&set, &before, sizeof set));
            continue;
        }
        EXPECT_EQ(set.marks, c.dwMarks);
        c.check(set);
    }
}

// Graphic text has no paragraphs nor columns: their buttons hide and the mode is disabled; a
// paragraph text shows them.
TEST_F(TextPageTest, GraphicTextHidesTheParagraphAndColumnButtons)
{
    ASSERT_TRUE(m_fonts.Started());
    for (BOOL bGraphic : {TRUE, FALSE}) {
        SCOPED_TRACE(bGraphic ? "graphic" : "paragraph");
        WPropertySheet sheet("Text", &m_owner, 0);
        WTextPage page;
        const TextAttrSet set = boldSans();
        page.SetAttributes(&set, bGraphic, nullptr);
        sheet.AddPage(&page);
        bool bParagraph = false, bColumns = false, bMode = false, bCharacter = false;
        m_owner.m_steps = {[&](HWND hSheet) {
            HWND hPage = page.GetSafeHwnd();
            bParagraph = ::IsWindowVisible(::GetDlgItem(hPage, WTextPage::IDC_PARAGRAPH)) != FALSE;
            bColumns = ::IsWindowVisible(::GetDlgItem(hPage, WTextPage::IDC_COLUMNS)) != FALSE;
            bCharacter = ::IsWindowVisible(::GetDlgItem(hPage, WTextPage::IDC_CHARACTER)) != FALSE;
            bMode = ::IsWindowEnabled(::GetDlgItem(hPage, WTextPage::IDC_MODE)) != FALSE;
            ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
        }};
        sheet.DoModal();
        EXPECT_EQ(bParagraph, !bGraphic);
        EXPECT_EQ(bColumns, !bGraphic);
        EXPECT_EQ(bMode, !bGraphic);
        EXPECT_TRUE(bCharacter);
    }
}

// The character sheet opened from the page disables the groups that are mixed over the text
// (here the size) and leaves the others enabled; the scale value is not offered.
TEST_F(TextPageTest, TheCharacterSheetDisablesMixedGroupsAndOffersNoScale)
{
    ASSERT_TRUE(m_fonts.Started());
    TextAttrSet set = boldSans();
    set.marks &= ~kTxtMarkSize;
    ColumnLayout columns{};
    std::string states;
    run(set, columns, [&](HWND hPage) {
        viewtest::FrameIdleSteps idle(::GetParent(hPage));
        viewtest::sheetSteps().push_back([&](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPSheetChar*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            HWND hFont = pSheet->GetFontPage()->GetSafeHwnd();
            for (int nId : {CDlgFontTab::IDC_SIZE_BOX, CDlgFontTab::IDC_FONT_LIST, CDlgFontTab::IDC_STYLE})
                states += ::IsWindowEnabled(::GetDlgItem(hFont, nId)) ? 'E' : '.';
            states += ::IsWindowVisible(::GetDlgItem(hFont, CDlgFontTab::IDC_SCALE)) ? 'S' : '-';
            ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
        });
        ::SendMessage(::GetDlgItem(hPage, WTextPage::IDC_CHARACTER), BM_CLICK, 0, 0);
        EXPECT_TRUE(viewtest::sheetSteps().empty());
    });
    EXPECT_EQ(states, ".EE-");
}

// Every alignment button draws a picture of lines (black), none the grey mark of an empty
// tile: the owner draw of each goes into a 16 by 16 bitmap and the black pixels inside the
// button's frame are counted.
TEST_F(TextPageTest, EveryAlignmentButtonDrawsAPictureOfLines)
{
    ASSERT_TRUE(m_fonts.Started());
    WPropertySheet sheet("Text", &m_owner, 0);
    WTextPage page;
    const TextAttrSet set = boldSans();
    page.SetAttributes(&set, TRUE, nullptr);
    sheet.AddPage(&page);
    std::vector<int> blacks;
    m_owner.m_steps = {[&](HWND hSheet) {
        HWND hPage = page.GetSafeHwnd();
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        for (int nId : {333, 334, 335, 336, 338, 339}) {
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_BUTTON;
            draw.CtlID = static_cast<UINT>(nId);
            draw.itemAction = ODA_DRAWENTIRE;
            draw.hwndItem = ::GetDlgItem(hPage, nId);
            draw.hDC = hDC;
            draw.rcItem = RECT{0, 0, 16, 16};
            ::SendMessage(hPage, WM_DRAWITEM, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&draw));
            int nBlack = 0;
            // Inside the button's frame.
            for (int y = 2; y < 14; ++y)
                for (int x = 2; x < 14; ++x)
                    nBlack += ::GetPixel(hDC, x, y) == RGB(0, 0, 0);
            blacks.push_back(nBlack);
        }
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
        ::ReleaseDC(nullptr, hScreen);
        ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
    }};
    sheet.DoModal();
    ASSERT_EQ(blacks.size(), 6u);
    for (size_t i = 0; i < blacks.size(); ++i)
        EXPECT_GE(blacks[i], 20) << "button " << i << ": " << blacks[i];
}

// A sheet sees the loaded set with the user's edits on it; what a sheet marks comes back marked
// into the edited set, the scale too, and nothing else changes.
TEST(TextPageSets, EditsGoOntoTheFullSetAndResultsComeBack)
{
    TextAttrSet loaded{};
    loaded.marks = kTxtMarkFill | kTxtMarkSize | kTxtMarkLeftIndent;
    loaded.size = 1000;
    loaded.leftIndent = 5;
    loaded.styleWord = kTxtFaceBold | (1u << 18);
    TextAttrSet edited{};
    edited.marks = kTxtMarkFace | kTxtMarkAlignment;
    edited.styleWord = kTxtFaceItalic | (2u << 18);
    edited.alignment = 2;
    TextAttrSet target = loaded;
    WTextPage::OverlayEdits(target, edited);
    EXPECT_EQ(target.marks, kTxtMarkSize | kTxtMarkLeftIndent | kTxtMarkFace | kTxtMarkAlignment);
    // Only the face bits came over; the underline bits stay the loaded ones.
    EXPECT_EQ(target.styleWord, kTxtFaceItalic | (1u << 18));
    EXPECT_EQ(target.alignment, 2u);
    EXPECT_EQ(target.size, 1000);

    TextAttrSet returned{};
    returned.marks = kTxtMarkTabs | kTxtMarkLineSpacing;
    returned.marks2 = kTxtMarks2Kerning;
    returned.tabCount = 1;
    returned.tabStops[0] = {0, 1, 254000};
    returned.lineSpacing = 1200000;
    returned.kerning = 10;
    returned.size = 999;
    WTextPage::MergeResult(edited, returned);
    EXPECT_EQ(edited.marks, kTxtMarkFace | kTxtMarkAlignment | kTxtMarkTabs | kTxtMarkLineSpacing);
    EXPECT_EQ(edited.marks2, kTxtMarks2Kerning);
    EXPECT_EQ(edited.tabCount, 1);
    EXPECT_EQ(edited.tabStops[0].position, 254000);
    EXPECT_EQ(edited.lineSpacing, 1200000);
    EXPECT_EQ(edited.kerning, 10);
    EXPECT_EQ(edited.size, 0);
}

// The combo's refresh after an update fills the list again once the number of text fonts has
// changed, keeping the chosen font, but leaves it alone while the preview is open.
TEST_F(TextPageTest, TheFontComboRefillsWhenTheNumberOfTextFontsChanged)
{
    ASSERT_TRUE(m_fonts.Started());
    WTextFontCombo combo(WTextPage::IDC_FONT);
    ASSERT_TRUE(combo.Create(&m_owner, RECT{10, 10, 180, 210}));
    EXPECT_EQ(combo.GetCount(), 2);
    ASSERT_TRUE(combo.SelectFont(texttest::FontListScope::NumberOf(kSerif)));
    texttest::FontListScope more{{{kSans, false, kFMStyleNormal | kTxtFaceBold | kTxtFaceItalic},
                                  {kSerif, false, kFMStyleNormal},
                                  {"Noto Sans", false, kFMStyleNormal}}};
    ASSERT_TRUE(more.Started());
    combo.OnDropDown();
    ASSERT_NE(combo.GetPreview(), nullptr);
    combo.AfterUpdate();
    EXPECT_EQ(combo.GetCount(), 2) << "the preview is open";
    combo.OnCloseUp();
    combo.AfterUpdate();
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetFont(), texttest::FontListScope::NumberOf(kSerif));
    combo.DestroyWindow();
}

namespace {

// A font combo whose refresh follows the attributes it is given.
class FollowingFontCombo : public WTextFontCombo {
public:
    const TextAttrSet* GetCurrentAttrs(TextAttrSet& buffer) const override
    {
        buffer = attrs;
        return &buffer;
    }
    TextAttrSet attrs{};
};

} // namespace

// On a tool bar the combo is the bar's child, 170 by 200 pixels at the place given, hidden
// until the bar shows it, filled and attached under its command; the refresh keeps the
// selection where there are no current attributes and follows them where a combo has some.
TEST_F(TextPageTest, TheFontComboStandsOnAToolBarAndFollowsTheCurrentAttributes)
{
    ASSERT_TRUE(m_fonts.Started());
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Bars"));
    auto* bar = new WOrvexToolBar;
    ASSERT_TRUE(bar->Create(frame, 700, WOrvexToolBar::kStyleHidden));
    const FontNumber sans = texttest::FontListScope::NumberOf(kSans);
    const FontNumber serif = texttest::FontListScope::NumberOf(kSerif);
    {
        WTextFontCombo plain;
        plain.Attach(bar, TRUE, 33001, 33002, 0, 0, 12, 3);
        ASSERT_NE(plain.GetSafeHwnd(), nullptr);
        EXPECT_EQ(::GetParent(plain.GetSafeHwnd()), bar->GetSafeHwnd());
        CRect rect;
        plain.GetWindowRect(&rect);
        bar->ScreenToClient(&rect);
        EXPECT_EQ(rect.TopLeft(), CPoint(12, 3));
        EXPECT_EQ(rect.Width(), 170);
        EXPECT_FALSE(plain.IsWindowVisible());
        EXPECT_EQ(plain.GetCount(), 2);
        EXPECT_EQ(plain.GetCommandId(), 33001);
        EXPECT_TRUE(plain.IsFontCombo());
        ASSERT_TRUE(plain.SelectFont(serif));
        plain.AfterUpdate();
        EXPECT_EQ(plain.GetFont(), serif);
        plain.DestroyWindow();
    }
    {
        FollowingFontCombo following;
        following.Attach(bar, TRUE, 33001, 33002, 0, 0, 12, 3);
        ASSERT_TRUE(following.SelectFont(serif));
        following.attrs.marks = kTxtMarkFont;
        following.attrs.font = sans;
        following.AfterUpdate();
        EXPECT_EQ(following.GetFont(), sans);
        following.DestroyWindow();
    }
    if (BarList* list = BarListOf(frame))
        list->bars.clear();
    delete bar;
    frame->DestroyWindow();
}

// The preview hangs from the combo's bottom-right corner, and moves left or up where the screen
// ends.
TEST(TextFontPreview, HangsFromTheComboAndStaysOnTheScreen)
{
    struct Case {
        const char* name;
        RECT combo;
        RECT expected;
    };
    // Dialog units 8 high: 40 by 160 pixels; borders of 1.
    const Case cases[] = {
        {"room below right", {100, 100, 300, 120}, {299, 119, 459, 159}},
        {"at the right edge", {500, 100, 620, 120}, {341, 119, 501, 159}},
        {"at the bottom", {100, 450, 300, 470}, {299, 411, 459, 451}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = WPrevFnt::Placement(c.combo, 640, 480, 1, 1, 8);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

} // namespace
