// The number box's value model, texts, units, notifications and context menu.
#include "controls_fixture.h"

#include "controls/fulledit.h"
#include "foundation/fndhooks.h"
#include "platform/system/codepage.h"
#include "platform/system/resource.h"

#include <algorithm>
#include <cmath>

namespace {

const UnitType kLengths[] = {UNIT_INCH, UNIT_MILLIMETRE, UNIT_POINT, -1};
constexpr double kInch = 254000;

class NumboxTest : public ControlsFixture {
protected:
    // The template's box joined to the caption, units label and units combo.
    void Joined(DWORD style)
    {
        m_nId = IDC_BOX;
        ASSERT_TRUE(Nb().Setup(nullptr, style, IDC_CAPTION, IDC_UNITS_LABEL, IDC_UNITS_COMBO, nullptr));
    }
    // A box on its own.
    void Made(DWORD style, NbxValidateProc callback = nullptr)
    {
        MakeBox(style, callback);
        m_nId = IDC_MADE_BOX;
    }
    // A length box from 0 to 10 inches showing inches.
    void Lengths(DWORD style = 0, double value = kInch)
    {
        Made(style);
        ASSERT_TRUE(Nb().SetRange(0, 10 * kInch, value, kLengths, UNIT_INCH, 0, 0, -1));
    }
    WNumbox& Nb() const { return Box(m_nId); }
    std::string Text() const { return BoxText(m_nId); }
    HWND Edit() const { return InlineEdit(m_nId); }
    void SetText(const char* text) { ::SetWindowText(Edit(), text); }
    std::string ItemText(int id) const
    {
        char text[64] = "";
        ::GetDlgItemText(m_hDialog, id, text, sizeof(text));
        return text;
    }

    int m_nId = IDC_BOX;
};

TEST_F(NumboxTest, ValuesAreShownInTheUnitAndClampedToTheRange)
{
    Made(0);
    const struct {
        double minimum, maximum, value;
        UnitType unit;
        int precision;
        const char* text;
        double stored;
    } rows[] = {
        {0, 10 * kInch, kInch, UNIT_INCH, 0, "1.00000", kInch},
        {0, 10 * kInch, kInch, UNIT_MILLIMETRE, 0, "25.400", kInch},
        {0, 10 * kInch, kInch / 2, UNIT_INCH, 2, "0.50", kInch / 2},
        {0, 10 * kInch, 2 * kInch, UNIT_INCH, 10000, "2", 2 * kInch},
        {-kInch, kInch, -kInch / 4, UNIT_INCH, 0, "-0.25000", -kInch / 4},
        // Outside the range: the nearer end.
        {0, 10 * kInch, 11 * kInch, UNIT_INCH, 0, "10.00000", 10 * kInch},
        {kInch, 10 * kInch, -5 * kInch, UNIT_MILLIMETRE, 0, "25.400", kInch},
        // A range whose maximum lies below its minimum holds the maximum.
        {2 * kInch, kInch, 0, UNIT_INCH, 0, "1.00000", kInch},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ASSERT_TRUE(Nb().SetRange(row.minimum, row.maximum, row.value, kLengths, row.unit, 0, 0, -1));
        Nb().SetPrecision(row.precision);
        EXPECT_EQ(Text(), row.text);
        EXPECT_DOUBLE_EQ(Nb().GetValue(-1), row.stored);
        Nb().SetPrecision(0);
    }
}

TEST_F(NumboxTest, TypedTextIsReadInTheUnitAndClamped)
{
    Lengths();
    const struct {
        UnitType unit;
        const char* text;
        double value;
    } rows[] = {
        {UNIT_INCH, "2.5", 2.5 * kInch},
        {UNIT_INCH, "+3", 3 * kInch},
        {UNIT_MILLIMETRE, "50.8", 2 * kInch},
        {UNIT_POINT, "36", kInch / 2},
        {UNIT_INCH, "", 0},
        {UNIT_INCH, "-4", 0},
        {UNIT_INCH, "12", 10 * kInch},
        // Text a program put there that is no number reads as 0; a number too large for any
        // range reads as the maximum.
        {UNIT_INCH, "abc", 0},
        {UNIT_INCH, "1e400", 0},
        {UNIT_INCH, "99999999999999999999999999999999999999", 10 * kInch},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        ASSERT_TRUE(Nb().SetUnit(row.unit));
        SetText(row.text);
        EXPECT_NEAR(Nb().GetValue(-1), row.value, 1e-6);
    }
    // The unit argument converts the result.
    Nb().SetUnit(UNIT_INCH);
    SetText("2");
    EXPECT_NEAR(Nb().GetValue(UNIT_MILLIMETRE), 50.8, 1e-9);
    EXPECT_NEAR(Nb().GetValue(UNIT_POINT), 144, 1e-9);
}

TEST_F(NumboxTest, WithoutAUnitListTheBoxHoldsPlainNumbers)
{
    Made(0);
    EXPECT_TRUE(Nb().SetRange(1, 99, 7, nullptr, UNIT_INCH, 0, 0, -1));
    EXPECT_EQ(Nb().GetUnit(), 21);
    EXPECT_EQ(Text(), "7");
    EXPECT_TRUE(Nb().SetRange(1, 99, 7, nullptr, 22, 0, 0, -1));
    EXPECT_EQ(Nb().GetUnit(), 22);
    // A unit outside 1..22 keeps the values but fails.
    EXPECT_FALSE(Nb().SetRange(1, 99, 8, kLengths, 23, 0, 0, -1));
    EXPECT_DOUBLE_EQ(Nb().GetMaximum(-1), 99);
    EXPECT_FALSE(Nb().SetUnit(22));
    EXPECT_FALSE(Nb().SetUnit(0));
    EXPECT_EQ(Nb().GetUnit(), 22);
}

TEST_F(NumboxTest, SetRangeConvertsFromTheConvertUnit)
{
    Made(0);
    ASSERT_TRUE(Nb().SetRange(1, 20, 2, kLengths, UNIT_MILLIMETRE, 0, 0.5, UNIT_INCH));
    EXPECT_DOUBLE_EQ(Nb().GetMinimum(-1), kInch);
    EXPECT_DOUBLE_EQ(Nb().GetMaximum(UNIT_INCH), 20);
    EXPECT_DOUBLE_EQ(Nb().GetIncrement(-1), kInch / 2);
    EXPECT_EQ(Text(), "50.800");
}

TEST_F(NumboxTest, ScalesFactorsAndIncrements)
{
    Made(NBXS_FACTOR);
    ASSERT_TRUE(Nb().SetRange(0, 100, 10, nullptr, 21, 2.0, 0, -1));
    EXPECT_EQ(Nb().GetScale(WNumbox::SCALE_FACTOR), 2.0);
    Nb().SetPrecision(1);
    EXPECT_EQ(Text(), "20.0");
    SetText("30");
    EXPECT_DOUBLE_EQ(Nb().GetValue(-1), 15);
    EXPECT_TRUE(Nb().SetScale(WNumbox::SCALE_FACTOR, -0.0));
    EXPECT_EQ(Nb().GetScale(WNumbox::SCALE_FACTOR), 1.0);
    EXPECT_TRUE(Nb().SetScale(WNumbox::SCALE_RESOLUTION, 5e6));
    EXPECT_EQ(Nb().GetScale(WNumbox::SCALE_RESOLUTION), 5e6);
    EXPECT_EQ(Nb().GetScale(7), -1.0);
    // The increment stays within [0, maximum]; zero stands for the unit's default step.
    Nb().SetIncrement(500, -1);
    EXPECT_EQ(Nb().GetIncrement(-1), 100);
    Nb().SetIncrement(-3, -1);
    EXPECT_EQ(Nb().GetIncrement(-1), 1);
}

TEST_F(NumboxTest, NoRangeCheckStoresAndReturnsTheValue)
{
    Lengths(NBXS_NORANGE);
    EXPECT_TRUE(Nb().SetValue(25, UNIT_INCH));
    EXPECT_EQ(Text(), "25.00000");
    SetText("3");
    EXPECT_DOUBLE_EQ(Nb().GetValue(UNIT_INCH), 25);
}

TEST_F(NumboxTest, ACallbackDecidesTheRange)
{
    static std::vector<std::pair<UnitType, int>> calls;
    calls.clear();
    NbxValidateProc evenOnly = [](double* value, UnitType unit, int scale) -> BOOL {
        calls.emplace_back(unit, scale);
        double rounded = 2 * std::round(*value / 2);
        bool even = rounded == *value;
        *value = rounded;
        return even;
    };
    Made(NBXS_SCALEISRES, evenOnly);
    ASSERT_TRUE(Nb().SetRange(0, 100, 4, nullptr, 21, 7.9, 0, -1));
    SetText("7");
    Nb().SetValue(Nb().ReadText(TRUE), -1);
    EXPECT_TRUE(Nb().IsOutOfRange());
    EXPECT_EQ(Text(), "8");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(UnitType{21}, 7));
}

TEST_F(NumboxTest, TheCaptionNamesTheBoxWithoutMnemonicAndColon)
{
    Joined(0);
    CString caption;
    ASSERT_TRUE(Nb().GetCaptionText(caption));
    EXPECT_STREQ(caption, "Width  ");
    EXPECT_FALSE(Box(IDC_PLAIN_BOX).GetCaptionText(caption));
    EXPECT_STREQ(caption, "");
}

TEST_F(NumboxTest, TheRangeWarningNamesTheRangeAndTheValueHeld)
{
    Joined(NBXS_WARN);
    ASSERT_TRUE(Nb().SetRange(0, 10 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    Nb().SetValue(12, UNIT_INCH);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    const auto& box = platform::WinTestMessageBoxes()[0];
    EXPECT_EQ(box.caption, "Value out of range - Width  ");
    EXPECT_EQ(box.text, "Please enter a value from 0.00000 to 10.00000 Inches.\n\nThe value is now 10.00000 Inches.");
    EXPECT_EQ(box.type, UINT{MB_ICONEXCLAMATION | MB_OK});
    // A value in range asks nothing.
    Nb().SetValue(2, UNIT_INCH);
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
}

// The warning's text comes from the replaceable resource library: only "%s" and "%%" are
// taken from it; any other conversion, or a sixth text, gives the built-in text instead.
TEST_F(NumboxTest, AWarningTextWithOtherConversionsIsNotUsedAsAFormat)
{
    static const char* s_format = nullptr;
    FndHooks hooks{};
    hooks.loadString = [](UINT id, LPSTR buffer, int size) -> int {
        if (id == WNumbox::IDS_RANGE_WARNING) {
            lstrcpyn(buffer, s_format, size);
            return lstrlen(buffer);
        }
        return ::LoadString(AfxGetResourceHandle(), id, buffer, size);
    };
    FndSetHooks(&hooks);
    Made(NBXS_WARN);
    ASSERT_TRUE(Nb().SetRange(0, 2 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    const char* kBuiltIn = "Please enter a value from 0.00000 to 2.00000 Inches.\n\nThe value is now 2.00000 Inches.";
    const struct {
        const char* format;
        const char* text;
    } rows[] = {
        {"%s-%s %s (%s %s)", "0.00000-2.00000 Inches (2.00000 Inches)"},
        {"Between %s and %s: 100%%", "Between 0.00000 and 2.00000: 100%"},
        {"No texts", "No texts"},
        {"%d %s", kBuiltIn},
        {"%s %s %n", kBuiltIn},
        {"%s%s%s%s%s%s", kBuiltIn},
        {"50%", kBuiltIn},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        s_format = row.format;
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        Nb().SetValue(3, UNIT_INCH);
        ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
        EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, row.text);
    }
    FndSetHooks(nullptr);
}

TEST_F(NumboxTest, TheBoxEnablesAndShowsItsCompanionsAndLooksDisabled)
{
    Joined(0);
    ASSERT_TRUE(Nb().SetRange(0, 10 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    auto stripColour = [this]() {
        Nb().Invalidate();
        Nb().UpdateWindow();
        const RECT& strip = Nb().GetStripRect();
        HDC hdc = ::GetDC(Nb().m_hWnd);
        COLORREF colour = ::GetPixel(hdc, (strip.left + strip.right) / 2 - 2, strip.top);
        ::ReleaseDC(Nb().m_hWnd, hdc);
        return colour;
    };
    EXPECT_EQ(stripColour(), ::GetSysColor(COLOR_BTNSHADOW));
    Nb().Enable(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(Edit()));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_hDialog, IDC_CAPTION)));
    EXPECT_EQ(stripColour(), ::GetSysColor(COLOR_BTNFACE));
    Nb().Enable(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(Edit()));
    // Hiding and showing take the companions along.
    EXPECT_TRUE(NbxShow(m_hDialog, IDC_BOX, SW_HIDE));
    for (int id : {IDC_BOX, IDC_CAPTION, IDC_UNITS_LABEL, IDC_UNITS_COMBO})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(m_hDialog, id))) << id;
    EXPECT_FALSE(::IsWindowVisible(Edit()));
    Nb().Show(SW_SHOW);
    for (int id : {IDC_BOX, IDC_CAPTION, IDC_UNITS_LABEL, IDC_UNITS_COMBO})
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(m_hDialog, id))) << id;
    EXPECT_TRUE(::IsWindowVisible(Edit()));
}

TEST_F(NumboxTest, ASecondSetUpKeepsTheCompanions)
{
    // A page sets its boxes up and their ranges again each time it is shown.
    for (DWORD style : {DWORD{0}, DWORD{NBXS_NOAUTOHSCROLL}}) {
        Joined(style);
        ASSERT_TRUE(Nb().SetRange(0, 10 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    }
    const HWND combo = ::GetDlgItem(m_hDialog, IDC_UNITS_COMBO);
    ASSERT_TRUE(::IsWindow(combo));
    EXPECT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
    for (int id : {IDC_CAPTION, IDC_UNITS_LABEL})
        EXPECT_TRUE(::IsWindow(::GetDlgItem(m_hDialog, id))) << id;
    Nb().Enable(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_hDialog, IDC_CAPTION)));
}

TEST_F(NumboxTest, UnitChangesKeepTheValue)
{
    Joined(0);
    ASSERT_TRUE(Nb().SetRange(0, 10 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    EXPECT_EQ(ItemText(IDC_UNITS_LABEL), "Inches");
    EXPECT_EQ(ItemText(IDC_UNITS_COMBO), "Inches");
    TakeCommands();

    // From the program: no notification.
    EXPECT_TRUE(Nb().SetUnit(UNIT_MILLIMETRE));
    EXPECT_EQ(Text(), "25.400");
    EXPECT_EQ(ItemText(IDC_UNITS_LABEL), "Millimeters");
    EXPECT_EQ(ItemText(IDC_UNITS_COMBO), "Millimeters");
    EXPECT_DOUBLE_EQ(Nb().GetValue(-1), kInch);

    // From the units combo's list: the combo's choice, no notification 18.
    HWND hCombo = ::GetDlgItem(m_hDialog, IDC_UNITS_COMBO);
    ::SendMessage(hCombo, CB_SETCURSEL, 2, 0);
    ::SendMessage(hCombo, WM_COMMAND, MAKEWPARAM(1000, 1), 0);
    EXPECT_EQ(Nb().GetUnit(), UNIT_POINT);
    EXPECT_EQ(Text(), "72.000");
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{});

    // From the context menu's units submenu: notification 18.
    Nb().SendMessage(WM_COMMAND, UNIT_INCH, 0);
    EXPECT_EQ(Text(), "1.00000");
    EXPECT_FALSE(Nb().FollowsDefaultUnit());
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{NBXN_UNITCHANGED});
    EXPECT_DOUBLE_EQ(Nb().GetValue(-1), kInch);
    // A code the box does not act on changes nothing.
    Nb().SendMessage(WM_COMMAND, 10, 0);
    EXPECT_EQ(Nb().GetUnit(), UNIT_INCH);
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{});
    // The default unit.
    Nb().SetUnit(UNIT_POINT);
    Nb().SendMessage(WM_COMMAND, WNumbox::ID_DEFAULT_UNIT, 0);
    EXPECT_EQ(Nb().GetUnit(), UNIT_INCH);
    EXPECT_TRUE(Nb().FollowsDefaultUnit());
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{NBXN_UNITCHANGED});
}

TEST_F(NumboxTest, TheContextMenuFollowsTheStyle)
{
    auto menuOf = [this](DWORD style, UnitType unit) {
        Made(style);
        Nb().SetRange(0, 10 * kInch, kInch, unit == 21 ? nullptr : kLengths, unit, 0, 0, -1);
        return Nb().MakeContextMenu();
    };
    auto items = [](HMENU hMenu) {
        std::vector<UINT> ids;
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i)
            ids.push_back(::GetMenuItemID(hMenu, i));
        return ids;
    };
    const UINT kSub = static_cast<UINT>(-1);
    const UINT kSep = 0;
    const struct {
        DWORD style;
        UnitType unit;
        std::vector<UINT> popup;
        std::vector<UINT> units;
        UINT checked;
    } rows[] = {
        {0, UNIT_MILLIMETRE, {53248, 53251, kSub, kSep, 53252}, {1, 2, 4}, 2},
        {NBXS_NOPOPUPEDIT, UNIT_INCH, {53251, kSub, kSep, 53252}, {1, 2, 4}, 1},
        {NBXS_NOUNITMENU, UNIT_INCH, {53248, 53251, kSep, 53252}, {}, 0},
        {0, 21, {53248, 53251, kSep, 53252}, {}, 0},
        {NBXS_DEFAULTUNIT, UNIT_POINT, {53248, 53251, kSub, kSep, 53252}, {50, kSep, 1, 2, 4}, 50},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.style);
        HMENU hMenu = menuOf(row.style, row.unit);
        ASSERT_NE(hMenu, nullptr);
        HMENU hPopup = ::GetSubMenu(hMenu, 0);
        EXPECT_EQ(items(hPopup), row.popup);
        HMENU hUnits = nullptr;
        for (int i = 0; i < ::GetMenuItemCount(hPopup); ++i)
            if (::GetSubMenu(hPopup, i) != nullptr)
                hUnits = ::GetSubMenu(hPopup, i);
        if (row.units.empty()) {
            EXPECT_EQ(hUnits, nullptr);
        } else {
            ASSERT_NE(hUnits, nullptr);
            EXPECT_EQ(items(hUnits), row.units);
            for (UINT id : row.units) {
                if (id == kSep)
                    continue;
                EXPECT_EQ((::GetMenuState(hUnits, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == row.checked) << id;
            }
        }
        ::DestroyMenu(hMenu);
    }
    // After a unit is chosen from the menu the default unit is no longer checked.
    Nb().SendMessage(WM_COMMAND, UNIT_MILLIMETRE, 0);
    HMENU hMenu = Nb().MakeContextMenu();
    HMENU hUnits = ::GetSubMenu(::GetSubMenu(hMenu, 0), 2);
    EXPECT_TRUE(::GetMenuState(hUnits, UNIT_MILLIMETRE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(hUnits, 50, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(hMenu);
}

TEST_F(NumboxTest, TypingIsRefusedUnlessTheTextStaysANumber)
{
    Lengths();
    ::SetFocus(Edit());
    Pump();
    ::SendMessage(Edit(), EM_SETSEL, 0, -1);
    TakeCommands();
    platform::WinTestClearAnswers();
    Type("2");
    Pump();
    EXPECT_EQ(Text(), "2");
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{NBXN_TYPED});
    Type("x");
    Pump();
    EXPECT_EQ(Text(), "2");
    EXPECT_EQ(platform::WinTestBeeps().size(), 1u);
    Type(".5");
    Pump();
    EXPECT_EQ(Text(), "2.5");
    Type(".");
    Pump();
    EXPECT_EQ(Text(), "2.5");
    EXPECT_EQ(platform::WinTestBeeps().size(), 2u);
    // Leaving the box commits the typed value.
    TakeCommands();
    ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
    Pump();
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{NBXN_COMMIT});
    EXPECT_DOUBLE_EQ(Nb().GetValue(-1), 2.5 * kInch);
    EXPECT_EQ(Text(), "2.50000");
}

TEST_F(NumboxTest, EnterCommitsAndPressesTheDefaultButton)
{
    Lengths(NBXS_WARN);
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ::SetFocus(Edit());
    ::SendMessage(Edit(), EM_SETSEL, 0, -1);
    Type("12");
    Pump();
    TakeCommands();
    Key(VK_RETURN);
    Pump();
    // The typed value met the range check (and its warning) first.
    EXPECT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(Text(), "10.00000");
    std::vector<Command> commands = TakeCommands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], Command(m_nId, NBXN_COMMIT));
    EXPECT_EQ(commands[1], Command(IDOK, 0));
    // Escape asks the dialog to cancel.
    Key(VK_ESCAPE);
    Pump();
    commands = TakeCommands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0], Command(IDCANCEL, 0));
}

TEST_F(NumboxTest, OnAPageEnterAndEscapeGoToTheDialogAroundIt)
{
    // A page of a property sheet: a child dialog that takes part in its parent's navigation and
    // has no buttons of its own. A page that saw these keys as commands would neither close the
    // sheet nor stay unchanged.
    HWND hPage = ::CreateWindowEx(WS_EX_CONTROLPARENT, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, m_hDialog,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(hPage, nullptr);
    HWND hBox = ::CreateWindowEx(0, kNumboxClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 22, hPage,
                                 reinterpret_cast<HMENU>(IDC_MADE_BOX), nullptr, nullptr);
    ASSERT_NE(hBox, nullptr);
    WNumbox* box = NbxFromItem(hPage, IDC_MADE_BOX);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Setup(nullptr, 0, -1, -1, -1, nullptr));
    ASSERT_TRUE(box->SetRange(0, 10 * kInch, kInch, kLengths, UNIT_INCH, 0, 0, -1));
    HWND hEdit = ::GetDlgItem(hBox, WNumbox::IDC_INLINE_EDIT);
    const struct {
        int key;
        Command command;
    } rows[] = {{VK_RETURN, Command(IDOK, 0)}, {VK_ESCAPE, Command(IDCANCEL, 0)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        ::SetFocus(hEdit);
        Pump();
        TakeCommands();
        Key(row.key);
        Pump();
        const std::vector<Command> commands = TakeCommands();
        EXPECT_NE(std::find(commands.begin(), commands.end(), row.command), commands.end());
    }
    ::DestroyWindow(hPage);
}

TEST_F(NumboxTest, ABoxWithoutValueShowsNothingAndReadsZero)
{
    Lengths(0, 3 * kInch);
    Nb().SetValueShown(FALSE);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(Nb().IsValueShown());
    Nb().SetValueShown(TRUE);
    EXPECT_EQ(Text(), "3.00000");
    Nb().SetValueShown(FALSE);
    EXPECT_DOUBLE_EQ(Nb().GetValue(-1), 0);
}

TEST_F(NumboxTest, ThePopupEditCommitsWhenLeftAndNotOnEscape)
{
    Lengths();
    Nb().SendMessage(WM_COMMAND, WNumbox::ID_POPUP_EDIT, 0);
    Pump();
    WFullEdit* popup = Nb().GetPopupEdit();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->m_hWnd, nullptr);
    char text[32] = "";
    ::GetWindowText(popup->m_hWnd, text, sizeof(text));
    EXPECT_STREQ(text, "1.00000");
    EXPECT_EQ(::GetFocus(), popup->m_hWnd);
    // It lies below the inline edit, twice as wide.
    RECT inlineRect, popupRect;
    ::GetWindowRect(Edit(), &inlineRect);
    ::GetWindowRect(popup->m_hWnd, &popupRect);
    EXPECT_EQ(popupRect.top, inlineRect.bottom + 1);
    EXPECT_EQ(popupRect.right - popupRect.left, 2 * (inlineRect.right - inlineRect.left));

    ::SendMessage(popup->m_hWnd, EM_SETSEL, 0, -1);
    Type("4");
    Pump();
    TakeCommands();
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Text(), "1.00000");
    EXPECT_TRUE(TakeCodes(m_nId).empty());

    Nb().SendMessage(WM_COMMAND, WNumbox::ID_POPUP_EDIT, 0);
    popup = Nb().GetPopupEdit();
    ::SendMessage(popup->m_hWnd, EM_SETSEL, 0, -1);
    Type("4");
    Pump();
    TakeCommands();
    ::SetFocus(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT));
    Pump();
    EXPECT_EQ(Text(), "4.00000");
    EXPECT_FALSE(::IsWindow(popup->m_hWnd));
    // The parent hears of the committed value once, as from the inline edit.
    EXPECT_EQ(TakeCodes(m_nId), std::vector<int>{NBXN_COMMIT});
}

TEST_F(NumboxTest, HelpFromTheMenuReachesTheParentAsTheBoxsRequest)
{
    static HELPINFO received;
    received = HELPINFO{};
    struct CHelpParent : public CWnd {
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_HELP) {
                received = *reinterpret_cast<HELPINFO*>(lParam);
                return TRUE;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    } parent;
    ASSERT_TRUE(parent.SubclassWindow(m_hDialog));
    Nb().SendMessage(WM_COMMAND, WNumbox::ID_HELP_BOX, 0);
    parent.UnsubclassWindow();
    EXPECT_EQ(received.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(received.iCtrlId, IDC_BOX);
    EXPECT_EQ(received.hItemHandle, Nb().m_hWnd);
}

TEST_F(NumboxTest, FlatEntryPointsIgnoreItemsThatAreNoNumberBox)
{
    EXPECT_EQ(NbxFromItem(m_hDialog, IDC_OTHER_EDIT), nullptr);
    EXPECT_FALSE(NbxSetup(m_hDialog, IDC_OTHER_EDIT, 0, -1, -1, -1, nullptr));
    EXPECT_FALSE(NbxSetValue(m_hDialog, IDC_OTHER_EDIT, 1, -1));
    EXPECT_EQ(NbxGetValue(m_hDialog, 999, -1), 0.0);
    EXPECT_EQ(NbxGetUnit(m_hDialog, IDC_UNIT_BOX), 0);
    NbxEnable(m_hDialog, IDC_OTHER_EDIT, FALSE);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_hDialog, IDC_OTHER_EDIT)));

    // On a number box they act.
    ASSERT_TRUE(NbxSetup(m_hDialog, IDC_PLAIN_BOX, 0, -1, -1, -1, nullptr));
    ASSERT_TRUE(NbxSetRange(m_hDialog, IDC_PLAIN_BOX, 0, 10 * kInch, 0, kLengths, UNIT_INCH, 0, 0, -1));
    EXPECT_TRUE(NbxSetScaleUnit(m_hDialog, IDC_PLAIN_BOX, UNIT_MILLIMETRE, 0));
    EXPECT_EQ(NbxGetUnit(m_hDialog, IDC_PLAIN_BOX), UNIT_MILLIMETRE);
    EXPECT_TRUE(NbxSetValue(m_hDialog, IDC_PLAIN_BOX, 2, UNIT_INCH));
    EXPECT_NEAR(NbxGetValue(m_hDialog, IDC_PLAIN_BOX, UNIT_MILLIMETRE), 50.8, 1e-9);
    NbxSetMaximum(m_hDialog, IDC_PLAIN_BOX, 1, UNIT_INCH);
    EXPECT_EQ(BoxText(IDC_PLAIN_BOX), "25.400");
    NbxEnable(m_hDialog, IDC_PLAIN_BOX, FALSE);
    EXPECT_FALSE(::IsWindowEnabled(InlineEdit(IDC_PLAIN_BOX)));
}

TEST_F(NumboxTest, TheClassIsRegisteredOnceForAllUsers)
{
    // The fixture registered it: a second user finds the box's own class.
    EXPECT_EQ(NbxRegisterClass(), TRUE);
    EXPECT_TRUE(NbxUnregisterClass());
    WNDCLASS wc{};
    EXPECT_TRUE(::GetClassInfo(AfxGetResourceHandle(), kNumboxClassName, &wc));
    EXPECT_EQ(wc.style, UINT{0x83});
}

} // namespace
