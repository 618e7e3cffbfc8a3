// List boxes: sorted insertion, the three selection kinds by mouse and keyboard, prefix search,
// owner-drawn items (measure, draw, compare, delete), tab stops, horizontal extent, item data
// and directory listings.
#include "control_test.h"

#include "platform/gdi/font.h"
#include "platform/system/files.h"

#include <cstdio>

namespace {

using Codes = std::vector<int>;

class ListBoxTest : public ControlTest {
protected:
    HWND list(DWORD style, std::initializer_list<const char*> items = {}, int cy = 100)
    {
        HWND lb = control("LISTBOX", "", style | WS_BORDER, 10, 10, 150, cy, 200);
        for (const char* s : items)
            SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        platform::WinPumpMessages();
        clearNotifications();
        return lb;
    }
    static std::string item(HWND lb, int i)
    {
        char buffer[256] = "";
        SendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
    static std::vector<std::string> items(HWND lb)
    {
        std::vector<std::string> out;
        for (int i = 0; i < SendMessage(lb, LB_GETCOUNT, 0, 0); ++i)
            out.push_back(item(lb, i));
        return out;
    }
    // Client point in the middle of item i.
    static POINT at(HWND lb, int i)
    {
        RECT r;
        SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void clickItem(HWND lb, int i)
    {
        POINT p = at(lb, i);
        click(lb, p.x, p.y);
    }
    static std::vector<int> selection(HWND lb)
    {
        int buffer[32];
        LRESULT n = SendMessage(lb, LB_GETSELITEMS, 32, reinterpret_cast<LPARAM>(buffer));
        return std::vector<int>(buffer, buffer + std::max<LRESULT>(n, 0));
    }
};

TEST_F(ListBoxTest, SortedListsInsertInCaseInsensitiveOrder)
{
    HWND lb = list(LBS_SORT | LBS_NOTIFY, {"pear", "Apple", "banana"});
    EXPECT_EQ(items(lb), (std::vector<std::string>{"Apple", "banana", "pear"}));
    EXPECT_EQ(SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("BANANA2")), 2);
    // LB_INSERTSTRING does not sort; -1 appends; past the end fails.
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zz")), 0);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("aa")), 5);
    EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendMessage(lb, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 7, 0), LB_ERR);
}

TEST_F(ListBoxTest, FindStringSearchesPrefixesOrWholeTextsAfterTheStartRoundToIt)
{
    HWND lb = list(0, {"cat", "category", "dog", "Cat"});
    struct Case {
        UINT msg;
        int start;
        const char* text;
        LRESULT found;
    };
    for (const Case& c : {Case{LB_FINDSTRING, -1, "cat", 0}, Case{LB_FINDSTRING, 0, "cat", 1},
                          Case{LB_FINDSTRING, 1, "CAT", 3}, Case{LB_FINDSTRING, 3, "cat", 0},
                          Case{LB_FINDSTRINGEXACT, 0, "cat", 3}, Case{LB_FINDSTRINGEXACT, -1, "categ", LB_ERR},
                          Case{LB_FINDSTRING, -1, "x", LB_ERR}}) {
        EXPECT_EQ(SendMessage(lb, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
            << c.text << " from " << c.start;
    }
    EXPECT_EQ(SendMessage(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("do")), 2);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, SingleSelectionFollowsClicksAndKeys)
{
    HWND lb = list(LBS_NOTIFY, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}, 60);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    clickItem(lb, 1);
    EXPECT_EQ(GetFocus(), lb);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(lb), (Codes{LBN_SETFOCUS, LBN_SELCHANGE}));
    clearNotifications();
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    key(VK_UP);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(notifications(lb), (Codes{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));
    key(VK_END);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 9);
    EXPECT_GT(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0) << "the selection is scrolled into view";
    key(VK_HOME);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
    key(VK_NEXT);
    EXPECT_GT(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    // Typing an initial finds the next item that starts with it, round to the top.
    key(VK_HOME);
    type("t");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    type("t");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
    type("t");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 9);
    type("t");
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    clearNotifications();
    POINT p = at(lb, 1);
    doubleClick(lb, p.x, p.y);
    Codes codes = notifications(lb);
    EXPECT_NE(std::find(codes.begin(), codes.end(), LBN_DBLCLK), codes.end());
    // Without LBS_NOTIFY the parent hears no selection changes.
    DestroyWindow(lb);
    HWND quiet = list(0, {"a", "b"});
    clickItem(quiet, 1);
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(quiet), Codes{});
}

// Scrolled down in a short list, a list made taller scrolls back as far as its rows fill up.
TEST_F(ListBoxTest, AListMadeTallerShowsNoBlankRowsBelowItsLastItem)
{
    const int rowsShown[] = {5, 10, 14};
    for (int rows : rowsShown) {
        SCOPED_TRACE(rows);
        HWND lb = list(0, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}, 40);
        SendMessage(lb, LB_SETTOPINDEX, 8, 0);
        ASSERT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 8);
        const int itemHeight = static_cast<int>(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
        RECT window, client;
        GetWindowRect(lb, &window);
        GetClientRect(lb, &client);
        const int frame = (window.bottom - window.top) - (client.bottom - client.top);
        SetWindowPos(lb, nullptr, 0, 0, window.right - window.left, rows * itemHeight + frame,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), std::max(0, 10 - rows));
        DestroyWindow(lb);
    }
}

TEST_F(ListBoxTest, SelectedItemsAreDrawnHighlighted)
{
    HWND lb = list(LBS_MULTIPLESEL, {"a", "b", "c"});
    SendMessage(lb, LB_SETSEL, TRUE, 1);
    platform::WinPumpMessages();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    for (int i = 0; i < 3; ++i) {
        RECT r;
        SendMessage(lb, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(pixel(lb, r.right - 2, (r.top + r.bottom) / 2) == highlight, i == 1) << "item " << i;
    }
}

TEST_F(ListBoxTest, MultipleSelectionTogglesItems)
{
    HWND lb = list(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c", "d"});
    clickItem(lb, 0);
    clickItem(lb, 2);
    EXPECT_EQ(selection(lb), (std::vector<int>{0, 2}));
    clickItem(lb, 0);
    EXPECT_EQ(selection(lb), (std::vector<int>{2}));
    EXPECT_EQ(SendMessage(lb, LB_GETSELCOUNT, 0, 0), 1);
    // Arrows move the caret alone; the space bar toggles the caret's item.
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCARETINDEX, 0, 0), 1);
    EXPECT_EQ(selection(lb), (std::vector<int>{2}));
    key(VK_SPACE);
    EXPECT_EQ(selection(lb), (std::vector<int>{1, 2}));
    SendMessage(lb, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(selection(lb), std::vector<int>{});
    SendMessage(lb, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
    EXPECT_EQ(selection(lb), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(SendMessage(lb, LB_SETCURSEL, 0, 0), LB_ERR) << "single-selection only";
}

TEST_F(ListBoxTest, ExtendedSelectionUsesShiftAndControl)
{
    HWND lb = list(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
    clickItem(lb, 1);
    EXPECT_EQ(selection(lb), (std::vector<int>{1}));
    platform::WinInjectKey(VK_SHIFT, true);
    clickItem(lb, 3);
    platform::WinInjectKey(VK_SHIFT, false);
    EXPECT_EQ(selection(lb), (std::vector<int>{1, 2, 3}));
    platform::WinInjectKey(VK_CONTROL, true);
    clickItem(lb, 2);
    platform::WinInjectKey(VK_CONTROL, false);
    EXPECT_EQ(selection(lb), (std::vector<int>{1, 3}));
    clickItem(lb, 4);
    EXPECT_EQ(selection(lb), (std::vector<int>{4}));
    key(VK_UP, true);
    key(VK_UP, true);
    EXPECT_EQ(selection(lb), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(SendMessage(lb, LB_GETANCHORINDEX, 0, 0), 4);
    key(VK_UP);
    EXPECT_EQ(selection(lb), (std::vector<int>{1}));
    // Dragging extends from where the press started.
    POINT from = at(lb, 0);
    POINT to = at(lb, 2);
    press(lb, from.x, from.y);
    moveTo(lb, to.x, to.y);
    release(lb, to.x, to.y);
    EXPECT_EQ(selection(lb), (std::vector<int>{0, 1, 2}));
}

// Records the owner-draw messages the parent receives.
struct OwnerLog {
    std::vector<MEASUREITEMSTRUCT> measures;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<COMPAREITEMSTRUCT> compares;
    std::vector<DELETEITEMSTRUCT> deletes;
    int heightBase = 0; // variable items: height = base + data
};

void recordOwnerDraw(OwnerLog& log, HWND parent)
{
    WindowTest::handler() = [&log, parent](HWND h, UINT msg, WPARAM, LPARAM lParam, LRESULT* r) {
        if (h != parent)
            return false;
        switch (msg) {
        case WM_MEASUREITEM: {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            log.measures.push_back(*m);
            m->itemHeight = static_cast<UINT>(log.heightBase ? log.heightBase + static_cast<int>(m->itemData) : 20);
            *r = TRUE;
            return true;
        }
        case WM_DRAWITEM: log.draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); *r = TRUE; return true;
        case WM_COMPAREITEM: {
            auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
            log.compares.push_back(*c);
            *r = c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
            return true;
        }
        case WM_DELETEITEM: log.deletes.push_back(*reinterpret_cast<DELETEITEMSTRUCT*>(lParam)); *r = TRUE; return true;
        default: return false;
        }
    };
}

TEST_F(ListBoxTest, OwnerDrawnFixedListsMeasureOnceAndDrawEachVisibleItem)
{
    OwnerLog ol;
    recordOwnerDraw(ol, parent);
    HWND lb = control("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_NOTIFY, 10, 10, 150, 100, 6241);
    ASSERT_EQ(ol.measures.size(), 1u);
    EXPECT_EQ(ol.measures[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    EXPECT_EQ(ol.measures[0].CtlID, 6241u);
    EXPECT_EQ(ol.measures[0].itemID, 0u);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0), 20);
    for (ULONG_PTR d : {11, 22, 33})
        SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(d));
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 22) << "without LBS_HASSTRINGS the value is the data";
    SendMessage(lb, LB_SETCURSEL, 1, 0);
    ol.draws.clear();
    UpdateWindow(lb);
    ASSERT_EQ(ol.draws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = ol.draws[i];
        EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTBOX));
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemData, (i + 1) * 11u);
        EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(d.rcItem.top, static_cast<LONG>(i * 20));
        EXPECT_EQ((d.itemState & ODS_SELECTED) != 0, i == 1);
        EXPECT_EQ(d.hwndItem, lb);
    }
    // Deleting tells the owner, with the item's data.
    SendMessage(lb, LB_DELETESTRING, 0, 0);
    ASSERT_EQ(ol.deletes.size(), 1u);
    EXPECT_EQ(ol.deletes[0].itemData, 11u);
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(ol.deletes.size(), 3u);
    // Items without data go without a word; a list with strings tells about those with data.
    SendMessage(lb, LB_ADDSTRING, 0, 0);
    SendMessage(lb, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(ol.deletes.size(), 3u);
    HWND texts = list(0, {"a", "b"});
    SendMessage(texts, LB_SETITEMDATA, 1, 5);
    DestroyWindow(texts);
    ASSERT_EQ(ol.deletes.size(), 4u);
    EXPECT_EQ(ol.deletes.back().itemData, 5u);
    EXPECT_EQ(ol.deletes.back().itemID, 1u);
    handler() = nullptr;
}

TEST_F(ListBoxTest, OwnerDrawnVariableListsMeasureEachItem)
{
    OwnerLog ol;
    ol.heightBase = 10;
    recordOwnerDraw(ol, parent);
    HWND lb = control("LISTBOX", "", LBS_OWNERDRAWVARIABLE, 10, 10, 150, 100, 7);
    ol.measures.clear();
    for (LPARAM d : {5, 15, 25})
        SendMessage(lb, LB_ADDSTRING, 0, d);
    ASSERT_EQ(ol.measures.size(), 3u);
    EXPECT_EQ(ol.measures[2].itemID, 2u);
    EXPECT_EQ(ol.measures[2].itemData, 25u);
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 15 + 25);
    EXPECT_EQ(r.bottom - r.top, 35);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 1, 0), 25);
    POINT p{5, 20};
    EXPECT_EQ(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)), MAKELRESULT(1, 0));
    handler() = nullptr;
}

TEST_F(ListBoxTest, SortedListsWithoutStringsAskTheOwnerToCompare)
{
    OwnerLog ol;
    recordOwnerDraw(ol, parent);
    HWND lb = control("LISTBOX", "", LBS_OWNERDRAWFIXED | LBS_SORT, 10, 10, 150, 100, 8);
    for (LPARAM d : {30, 10, 20})
        SendMessage(lb, LB_ADDSTRING, 0, d);
    std::vector<LRESULT> order;
    for (int i = 0; i < 3; ++i)
        order.push_back(SendMessage(lb, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30}));
    ASSERT_FALSE(ol.compares.empty());
    EXPECT_EQ(ol.compares[0].itemID1, static_cast<UINT>(-1)) << "the new item has no index yet";
    EXPECT_EQ(ol.compares[0].CtlType, static_cast<UINT>(ODT_LISTBOX));
    // Finding by data compares with the owner too.
    ol.compares.clear();
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1);
    ASSERT_FALSE(ol.compares.empty());
    EXPECT_EQ(ol.compares[0].itemID1, static_cast<UINT>(-1));
    EXPECT_EQ(ol.compares[0].itemData1, 20u);
    handler() = nullptr;
}

TEST_F(ListBoxTest, KeyboardInputGoesToTheOwnerFirstWhenAsked)
{
    LRESULT answer = -1;
    std::vector<WPARAM> asked;
    handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (h != parent || (msg != WM_VKEYTOITEM && msg != WM_CHARTOITEM))
            return false;
        asked.push_back(wParam);
        *r = answer;
        return true;
    };
    HWND lb = list(LBS_WANTKEYBOARDINPUT, {"a", "b", "c", "d"});
    SetFocus(lb);
    SendMessage(lb, LB_SETCURSEL, 0, 0);
    key(VK_DOWN); // -1: the list does its own handling
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(LOWORD(asked.back()), VK_DOWN);
    EXPECT_EQ(HIWORD(asked.back()), 0) << "the caret before the key";
    answer = -2; // handled by the owner
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
    answer = 3; // go to this item
    key(VK_HOME);
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
    handler() = nullptr;
}

TEST_F(ListBoxTest, ListsShrinkToWholeItemsUnlessToldNot)
{
    HWND whole = list(0, {"a"}, 100);
    HWND exact = list(LBS_NOINTEGRALHEIGHT, {"a"}, 100);
    LRESULT h = SendMessage(whole, LB_GETITEMHEIGHT, 0, 0);
    RECT r;
    GetClientRect(whole, &r);
    EXPECT_EQ(r.bottom % h, 0);
    EXPECT_GT(r.bottom, 100 - 2 - h);
    GetClientRect(exact, &r);
    EXPECT_EQ(r.bottom, 100 - 2) << "the border only";
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItem)
{
    HWND lb = list(LBS_SORT, {"b", "c"});
    SendMessage(lb, LB_SETITEMDATA, 0, 0x1234);
    SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 0x1234);
    EXPECT_EQ(SendMessage(lb, LB_SETITEMDATA, 5, 1), LB_ERR);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 5, 0), LB_ERR);
}

TEST_F(ListBoxTest, TabStopsPlaceColumnsInDialogUnits)
{
    HWND plain = list(0, {"a\tb"});
    HWND tabbed = list(LBS_USETABSTOPS, {"a\tb"});
    MoveWindow(tabbed, 10, 120, 150, 100, TRUE);
    int stop = 40; // dialog units
    SendMessage(tabbed, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    platform::WinPumpMessages();
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    // Past the first character, the tabbed list shows nothing until its column.
    HDC dc = GetDC(tabbed);
    TEXTMETRIC tm{};
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &tm);
    ReleaseDC(tabbed, dc);
    int column = 1 + stop * tm.tmAveCharWidth / 4;
    ASSERT_LT(column, 140);
    EXPECT_EQ(countColour(tabbed, RECT{tm.tmAveCharWidth * 2, 0, column - 1, 14}, ink), 0);
    EXPECT_GT(countColour(tabbed, RECT{column, 0, column + tm.tmAveCharWidth * 2, 14}, ink), 0);
    EXPECT_EQ(countColour(plain, RECT{column, 0, column + tm.tmAveCharWidth * 2, 14}, ink), 0);
}

TEST_F(ListBoxTest, HorizontalExtentSetsTheScrollRange)
{
    HWND lb = list(WS_HSCROLL, {"wide"});
    EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    SendMessage(lb, LB_SETHORIZONTALEXTENT, 600, 0);
    EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 600);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(lb, SB_HORZ, &si);
    EXPECT_EQ(si.nMax, 599);
    SendMessage(lb, WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_GT(GetScrollPos(lb, SB_HORZ), 0);
}

TEST_F(ListBoxTest, DirectoryListingsAddFilesAndBracketedFolders)
{
    std::filesystem::path dir = listingFolder("lbdir");
    char before[MAX_PATH];
    GetCurrentDirectory(sizeof(before), before); // DlgDirList changes it
    HWND lb = list(0);
    std::string pattern = dir.string() + "\\*.txt";
    EXPECT_GE(SendMessage(lb, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str())), 0);
    EXPECT_EQ(items(lb), (std::vector<std::string>{"a.txt", "b.txt"}));
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    SendMessage(lb, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(items(lb), (std::vector<std::string>{"a.txt", "b.txt", "[..]", "[sub]"}));
    SendMessage(lb, LB_RESETCONTENT, 0, 0);
    SendMessage(lb, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(items(lb), (std::vector<std::string>{"[..]", "[sub]"}));

    // DlgDirList fills the list of a dialog and DlgDirSelectEx reads a folder choice back.
    SetWindowLongPtr(lb, GWLP_ID, 300);
    char path[MAX_PATH];
    std::snprintf(path, sizeof(path), "%s\\*.dat", dir.string().c_str());
    EXPECT_TRUE(DlgDirList(parent, path, 300, 0, DDL_DIRECTORY));
    EXPECT_STREQ(path, "*.dat");
    EXPECT_EQ(items(lb), (std::vector<std::string>{"c.dat", "[..]", "[sub]"}));
    SendMessage(lb, LB_SETCURSEL, 2, 0);
    char chosen[32];
    EXPECT_TRUE(DlgDirSelectEx(parent, chosen, sizeof(chosen), 300));
    EXPECT_STREQ(chosen, "sub\\");
    SendMessage(lb, LB_SETCURSEL, 0, 0);
    EXPECT_FALSE(DlgDirSelectEx(parent, chosen, sizeof(chosen), 300));
    EXPECT_STREQ(chosen, "c.dat");
    std::snprintf(path, sizeof(path), "%s/missing\\*.*", dir.string().c_str());
    EXPECT_FALSE(DlgDirList(parent, path, 300, 0, 0));

    SetCurrentDirectory(before);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace
