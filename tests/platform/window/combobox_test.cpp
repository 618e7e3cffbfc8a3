// Combo boxes: the list drops down and selects with the keyboard and the mouse, CBN_
// notifications in order, extended UI, prefix search, the edit of drop-down and simple combo
// boxes, owner drawing through the combo box's parent and the CB_ replies.
#include "control_test.h"

#include "platform/system/files.h"

#include <cstdio>

namespace {

using Codes = std::vector<int>;

class ComboBoxTest : public ControlTest {
protected:
    HWND combo(DWORD style, std::initializer_list<const char*> items = {"apple", "banana", "cherry", "date"})
    {
        HWND cb = control("COMBOBOX", "", style | WS_TABSTOP, 10, 10, 150, 120, 110);
        for (const char* s : items)
            SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SetFocus(cb);
        platform::WinPumpMessages();
        clearNotifications();
        return cb;
    }
    // The pop-up list: the top-level "ComboLBox" window owned by the combo box.
    static HWND dropList(HWND cb)
    {
        for (HWND w = FindWindowEx(nullptr, nullptr, "ComboLBox", nullptr); w;
             w = FindWindowEx(nullptr, w, "ComboLBox", nullptr))
            if (GetWindow(w, GW_OWNER) == cb || GetWindow(w, GW_OWNER) == GetParent(cb))
                return w;
        return nullptr;
    }
    static std::string text(HWND hwnd) { return ControlTest::text(hwnd); }
    static bool dropped(HWND cb) { return SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    static LRESULT sel(HWND cb) { return SendMessage(cb, CB_GETCURSEL, 0, 0); }
};

TEST_F(ComboBoxTest, DropDownListOpensWithF4SelectsWithArrowsAndClosesWithEnter)
{
    HWND cb = combo(CBS_DROPDOWNLIST);
    RECT r;
    GetWindowRect(cb, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the window is the selection field only";
    SendMessage(cb, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(notifications(cb), Codes{}) << "CB_SETCURSEL does not notify";
    key(VK_F4);
    EXPECT_TRUE(dropped(cb));
    HWND list = dropList(cb);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, r.bottom) << "the list drops below the field";
    EXPECT_EQ(GetFocus(), cb);
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(sel(cb), 2);
    EXPECT_TRUE(dropped(cb));
    key(VK_RETURN);
    EXPECT_FALSE(dropped(cb));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(sel(cb), 2);
    EXPECT_EQ(text(cb), "cherry");
    EXPECT_EQ(notifications(cb),
              (Codes{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, EscapeClosesTheListAndRestoresTheSelection)
{
    HWND cb = combo(CBS_DROPDOWNLIST);
    SendMessage(cb, CB_SETCURSEL, 1, 0);
    platform::WinInjectKey(VK_MENU, true);
    key(VK_DOWN); // Alt+Down
    platform::WinInjectKey(VK_MENU, false);
    platform::WinPumpMessages();
    EXPECT_TRUE(dropped(cb));
    key(VK_DOWN);
    EXPECT_EQ(sel(cb), 2);
    key(VK_ESCAPE);
    EXPECT_FALSE(dropped(cb));
    EXPECT_EQ(sel(cb), 1);
    Codes codes = notifications(cb);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], CBN_SELENDCANCEL);
    EXPECT_EQ(codes.back(), CBN_CLOSEUP);
}

TEST_F(ComboBoxTest, ClosedListSelectsWithArrowsAndInitials)
{
    HWND cb = combo(CBS_DROPDOWNLIST);
    key(VK_DOWN);
    EXPECT_EQ(sel(cb), 0);
    key(VK_DOWN);
    EXPECT_EQ(sel(cb), 1);
    EXPECT_FALSE(dropped(cb));
    EXPECT_EQ(notifications(cb), (Codes{CBN_SELCHANGE, CBN_SELCHANGE}));
    type("d");
    EXPECT_EQ(sel(cb), 3);
    type("a");
    EXPECT_EQ(sel(cb), 0);
    EXPECT_EQ(text(cb), "apple");
    key(VK_END);
    EXPECT_EQ(sel(cb), 3);
}

TEST_F(ComboBoxTest, ExtendedUIDropsWithDownAndIgnoresF4)
{
    HWND cb = combo(CBS_DROPDOWNLIST);
    EXPECT_FALSE(SendMessage(cb, CB_GETEXTENDEDUI, 0, 0));
    SendMessage(cb, CB_SETEXTENDEDUI, TRUE, 0);
    EXPECT_TRUE(SendMessage(cb, CB_GETEXTENDEDUI, 0, 0));
    key(VK_F4);
    EXPECT_FALSE(dropped(cb));
    key(VK_DOWN);
    EXPECT_TRUE(dropped(cb));
    EXPECT_EQ(sel(cb), LB_ERR) << "dropping does not select";
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(sel(cb), 0);
}

TEST_F(ComboBoxTest, MouseDropsTheListAndChoosesAnItem)
{
    HWND cb = combo(CBS_DROPDOWNLIST);
    RECT field;
    GetClientRect(cb, &field);
    click(cb, field.right - 5, field.bottom / 2);
    ASSERT_TRUE(dropped(cb));
    HWND list = dropList(cb);
    RECT item;
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    click(list, 10, (item.top + item.bottom) / 2);
    EXPECT_FALSE(dropped(cb));
    EXPECT_EQ(sel(cb), 1);
    Codes codes = notifications(cb);
    EXPECT_EQ(codes, (Codes{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    // A press outside the dropped list closes it without a choice.
    SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(dropped(cb));
    clearNotifications();
    click(parent, 300, 250);
    EXPECT_FALSE(dropped(cb));
    EXPECT_EQ(sel(cb), 1);
    EXPECT_EQ(notifications(cb), (Codes{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, DropDownEditShowsTheChoiceAndReportsTyping)
{
    HWND cb = combo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    HWND edit = GetFocus();
    ASSERT_NE(edit, cb);
    EXPECT_EQ(GetParent(edit), cb);
    type("ch");
    EXPECT_EQ(text(cb), "ch");
    EXPECT_EQ(notifications(cb), (Codes{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    clearNotifications();
    key(VK_F4);
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_EQ(text(cb), "apple");
    EXPECT_EQ(notifications(cb), (Codes{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    DWORD start = 9, end = 9;
    SendMessage(cb, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    SendMessage(cb, CB_LIMITTEXT, 3, 0);
    SetWindowText(cb, "");
    type("abcdef");
    EXPECT_EQ(text(cb), "abc");
}

TEST_F(ComboBoxTest, SimpleComboKeepsItsListShown)
{
    HWND cb = combo(CBS_SIMPLE);
    EXPECT_FALSE(dropped(cb));
    HWND list = FindWindowEx(cb, nullptr, "ComboLBox", nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(sel(cb), 1);
    EXPECT_EQ(text(cb), "banana");
    key(VK_F4);
    EXPECT_FALSE(dropped(cb)) << "nothing to drop";
}

TEST_F(ComboBoxTest, FindAndSelectStrings)
{
    HWND cb = combo(CBS_DROPDOWNLIST | CBS_SORT, {"Zeta", "alpha", "Beta", "alphabet"});
    char buffer[32];
    SendMessage(cb, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "alpha");
    EXPECT_EQ(SendMessage(cb, CB_GETLBTEXTLEN, 3, 0), 4);
    EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ALPHA")), 0);
    EXPECT_EQ(SendMessage(cb, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>("alpha")), 1);
    EXPECT_EQ(SendMessage(cb, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("alpha")), 0);
    EXPECT_EQ(SendMessage(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("b")), 2);
    EXPECT_EQ(text(cb), "Beta");
    EXPECT_EQ(SendMessage(cb, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("q")), CB_ERR);
    EXPECT_EQ(sel(cb), 2);
    SendMessage(cb, CB_SETITEMDATA, 2, 77);
    EXPECT_EQ(SendMessage(cb, CB_GETITEMDATA, 2, 0), 77);
    EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(sel(cb), CB_ERR);
    EXPECT_EQ(text(cb), "");
    SendMessage(cb, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboBoxTest, DirectoryListingsFillTheList)
{
    std::filesystem::path dir = listingFolder("cbdir");
    HWND cb = combo(CBS_DROPDOWNLIST, {});
    std::string pattern = dir.string() + "\\*.dat";
    EXPECT_EQ(SendMessage(cb, CB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(pattern.c_str())), 2);
    EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 3);
    char entry[32];
    SendMessage(cb, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, "c.dat");
    // DlgDirListComboBox empties the list first.
    char before[MAX_PATH];
    GetCurrentDirectory(sizeof(before), before);
    char path[MAX_PATH];
    std::snprintf(path, sizeof(path), "%s\\*.txt", dir.string().c_str());
    EXPECT_TRUE(DlgDirListComboBox(parent, path, 110, 0, DDL_READWRITE));
    EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 2);
    SetCurrentDirectory(before);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST_F(ComboBoxTest, OwnerDrawnCombosMeasureAndDrawThroughTheirParent)
{
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
        if (h != parent)
            return false;
        if (msg == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measures.push_back(*m);
            m->itemHeight = 18;
            *r = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
            *r = TRUE;
            return true;
        }
        return false;
    };
    HWND cb = combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0].itemID, static_cast<UINT>(-1)) << "the selection field first";
    EXPECT_EQ(measures[0].CtlType, static_cast<UINT>(ODT_COMBOBOX));
    EXPECT_EQ(measures[1].itemID, 0u);
    EXPECT_EQ(measures[1].CtlID, 110u);
    EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
    for (LPARAM d : {100, 200})
        SendMessage(cb, CB_ADDSTRING, 0, d);
    SendMessage(cb, CB_SETCURSEL, 1, 0);
    draws.clear();
    UpdateWindow(cb);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().itemID, 1u);
    EXPECT_EQ(draws.back().itemData, 200u);
    EXPECT_TRUE(draws.back().itemState & ODS_COMBOBOXEDIT);
    EXPECT_EQ(draws.back().hwndItem, cb);
    draws.clear();
    key(VK_F4);
    platform::WinPumpMessages();
    int listDraws = 0;
    for (const DRAWITEMSTRUCT& d : draws)
        if (!(d.itemState & ODS_COMBOBOXEDIT)) {
            ++listDraws;
            EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX));
            EXPECT_EQ(d.CtlID, 110u);
            EXPECT_EQ(d.hwndItem, cb);
        }
    EXPECT_EQ(listDraws, 2);
    key(VK_ESCAPE);
    handler() = nullptr;
}

TEST_F(ComboBoxTest, TheParentColoursTheDroppedList)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (h != parent || msg != WM_CTLCOLORLISTBOX)
            return false;
        *r = reinterpret_cast<LRESULT>(red);
        return true;
    };
    HWND cb = combo(CBS_DROPDOWNLIST, {"x"});
    key(VK_F4);
    platform::WinPumpMessages();
    HWND list = dropList(cb);
    RECT lr;
    GetClientRect(list, &lr);
    EXPECT_EQ(pixel(list, lr.right - 3, lr.bottom - 2), RGB(255, 0, 0));
    key(VK_ESCAPE);
    handler() = nullptr;
    DeleteObject(red);
}

} // namespace
