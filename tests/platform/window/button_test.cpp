// Buttons: clicks and BN_CLICKED, the check cycles of the automatic styles, radio groups, the
// keyboard, owner drawing, dialog codes and the drawn look.
#include "control_test.h"

namespace {

using Codes = std::vector<int>;

TEST_F(ControlTest, PushButtonNotifiesTheParentOnlyWhenReleasedOverIt)
{
    HWND b = control("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    ASSERT_TRUE(b);
    press(b, 10, 10);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    moveTo(b, 200, 200); // off the button: it pops up
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    release(b, 200, 200);
    EXPECT_EQ(notifications(b), Codes{});

    click(b, 40, 12);
    ASSERT_EQ(notifications(b), Codes{BN_CLICKED});
    const LoggedMessage* m = last(parent, WM_COMMAND);
    EXPECT_EQ(m->wParam, MAKEWPARAM(1, BN_CLICKED));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlTest, AutomaticButtonsCycleTheirCheckOnEachClick)
{
    struct Case {
        DWORD style;
        std::vector<LRESULT> after; // check after each of three clicks
    };
    for (const Case& c : {Case{BS_AUTOCHECKBOX, {1, 0, 1}}, Case{BS_AUTO3STATE, {1, 2, 0}},
                          Case{BS_CHECKBOX, {0, 0, 0}}, Case{BS_3STATE, {0, 0, 0}}}) {
        HWND b = control("BUTTON", "Check", c.style, 10, 10, 120, 20, 2);
        clearNotifications();
        for (LRESULT expected : c.after) {
            click(b, 5, 10);
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), expected) << "style " << c.style;
        }
        EXPECT_EQ(notifications(b), (Codes{BN_CLICKED, BN_CLICKED, BN_CLICKED}));
        DestroyWindow(b);
    }
}

TEST_F(ControlTest, SetCheckKeepsIndeterminateForThreeStateButtonsOnly)
{
    HWND two = control("BUTTON", "a", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
    HWND three = control("BUTTON", "b", BS_AUTO3STATE, 10, 40, 100, 20, 2);
    HWND push = control("BUTTON", "c", BS_PUSHBUTTON, 10, 70, 100, 20, 3);
    SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ControlTest, AutomaticRadioButtonsClearTheRestOfTheirGroupOnly)
{
    HWND a1 = control("BUTTON", "a1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 100, 20, 11);
    HWND a2 = control("BUTTON", "a2", BS_AUTORADIOBUTTON, 10, 30, 100, 20, 12);
    HWND a3 = control("BUTTON", "a3", BS_AUTORADIOBUTTON, 10, 50, 100, 20, 13);
    HWND b1 = control("BUTTON", "b1", BS_AUTORADIOBUTTON | WS_GROUP, 10, 80, 100, 20, 21);
    HWND b2 = control("BUTTON", "b2", BS_AUTORADIOBUTTON, 10, 100, 100, 20, 22);
    SendMessage(a1, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(b1, BM_SETCHECK, BST_CHECKED, 0);
    clearNotifications();

    click(a3, 5, 10);
    EXPECT_EQ(SendMessage(a1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(a2, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(a3, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(b1, BM_GETCHECK, 0, 0), 1) << "another group";
    EXPECT_EQ(notifications(a3), Codes{BN_CLICKED});

    click(b2, 5, 10);
    EXPECT_EQ(SendMessage(b1, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(a3, BM_GETCHECK, 0, 0), 1);

    // Reached by the keyboard (focus without a mouse press), an automatic radio checks itself.
    SetFocus(a2);
    EXPECT_EQ(SendMessage(a2, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(a3, BM_GETCHECK, 0, 0), 0);
}

TEST_F(ControlTest, SpaceBarPressesTheFocusedButton)
{
    HWND b = control("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 24, 5);
    HWND check = control("BUTTON", "Box", BS_AUTOCHECKBOX, 10, 40, 80, 24, 6);
    SetFocus(b);
    clearNotifications();
    platform::WinInjectKey(VK_SPACE, true);
    platform::WinPumpMessages();
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(notifications(b), Codes{});
    platform::WinInjectKey(VK_SPACE, false);
    platform::WinPumpMessages();
    EXPECT_EQ(notifications(b), Codes{BN_CLICKED});

    SetFocus(check);
    key(VK_SPACE);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    // BM_CLICK acts like a click.
    SendMessage(check, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(notifications(check), (Codes{BN_CLICKED, BN_CLICKED}));
}

TEST_F(ControlTest, DisabledButtonsIgnoreClicks)
{
    HWND b = control("BUTTON", "No", BS_AUTOCHECKBOX | WS_DISABLED, 10, 10, 80, 24, 5);
    click(b, 5, 10);
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(notifications(b), Codes{});
}

TEST_F(ControlTest, ButtonsAnswerTheirDialogCodes)
{
    struct Case {
        DWORD style;
        LRESULT code;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                          Case{BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
                          Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                          Case{BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                          Case{BS_AUTOCHECKBOX, DLGC_BUTTON}, Case{BS_GROUPBOX, DLGC_STATIC},
                          Case{BS_OWNERDRAW, DLGC_BUTTON}}) {
        HWND b = control("BUTTON", "x", c.style, 0, 0, 50, 20, 1);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    // BM_SETSTYLE turns a push button into the default one.
    HWND b = control("BUTTON", "x", BS_PUSHBUTTON, 0, 0, 50, 20, 1);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ControlTest, OwnerDrawnButtonsAskTheParentWithTheirState)
{
    std::vector<DRAWITEMSTRUCT>& draws = recordDrawItems();
    HWND b = control("BUTTON", "", BS_OWNERDRAW, 10, 10, 60, 30, 1112);
    draws.clear();
    press(b, 5, 5);
    bool selectedSeen = false;
    for (const DRAWITEMSTRUCT& d : draws)
        selectedSeen |= d.itemAction == ODA_SELECT && (d.itemState & ODS_SELECTED) && (d.itemState & ODS_FOCUS);
    EXPECT_TRUE(selectedSeen);
    release(b, 5, 5);
    EXPECT_EQ(notifications(b), Codes{BN_CLICKED});

    EnableWindow(b, FALSE);
    draws.clear();
    UpdateWindow(b);
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().itemState & ODS_DISABLED);
}

TEST_F(ControlTest, ButtonsDrawTheirStates)
{
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    HWND def = control("BUTTON", "", BS_DEFPUSHBUTTON, 10, 10, 60, 24, 1);
    HWND check = control("BUTTON", "", BS_AUTOCHECKBOX, 10, 50, 60, 20, 2);
    platform::WinPumpMessages();
    EXPECT_EQ(pixel(def, 0, 0), frame) << "default push buttons have a dark frame";
    EXPECT_EQ(pixel(def, 30, 12), face);

    RECT box{0, 3, 13, 16};
    const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(countColour(check, RECT{2, 5, 11, 14}, mark), 0);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_GT(countColour(check, box, mark), 10) << "a tick in the box";
}

} // namespace
