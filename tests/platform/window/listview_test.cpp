// The list view: items and sub-items, finding and sorting, state changes asked of and told to
// the parent, selection by mouse and keys, check boxes as state images, label editing, columns
// under the header, scrolling, the start of a drag, and the drawing of report and icon views.
#include "commctrl_test.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class ListViewTest : public CommonControlTest {
protected:
    void make(DWORD style, std::initializer_list<const char*> names = {"Standard", "Drawing", "Text", "Zoom"})
    {
        if (lv)
            DestroyWindow(lv);
        lv = control(WC_LISTVIEW, "", style | WS_TABSTOP, 10, 10, 200, 120, 70);
        ASSERT_NE(lv, nullptr);
        int i = 0;
        for (const char* name : names) {
            add(i, name, 101 + i);
            ++i;
        }
        notices.clear();
    }
    int add(int at, const char* text, LPARAM param)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = at;
        item.pszText = const_cast<char*>(text);
        item.lParam = param;
        return static_cast<int>(SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    }
    int count() const { return static_cast<int>(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0)); }
    std::string textOf(int i, int sub = 0) const
    {
        char buffer[64] = {};
        LVITEM item{};
        item.iSubItem = sub;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        SendMessage(lv, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < count(); ++i)
            out.push_back(textOf(i));
        return out;
    }
    UINT state(int i, UINT mask = ~0u) const
    {
        return static_cast<UINT>(SendMessage(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(i), static_cast<LPARAM>(mask)));
    }
    BOOL setState(int i, UINT value, UINT mask)
    {
        LVITEM item{};
        item.state = value;
        item.stateMask = mask;
        return static_cast<BOOL>(SendMessage(lv, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)));
    }
    // The selected items, in order.
    std::vector<int> selection() const
    {
        std::vector<int> out;
        for (int i = -1; (i = static_cast<int>(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0;)
            out.push_back(i);
        return out;
    }
    int focused() const { return static_cast<int>(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED)); }
    RECT rectOf(int i, int part) const
    {
        RECT r{};
        r.left = part;
        SendMessage(lv, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    POINT centre(const RECT& r) const { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    void clickItem(int i, int part = LVIR_LABEL)
    {
        POINT p = centre(rectOf(i, part));
        click(lv, p.x, p.y);
    }
    void withKey(int vk, const std::function<void()>& action)
    {
        platform::WinInjectKey(vk, true);
        action();
        platform::WinInjectKey(vk, false);
        platform::WinPumpMessages();
    }

    HWND lv = nullptr;
};

TEST_F(ListViewTest, ItemsKeepTheirTextsValuesAndSubItemsAndInsertsAreTold)
{
    make(LVS_REPORT, {});
    EXPECT_EQ(add(0, "Zoom", 1), 0);
    EXPECT_EQ(add(0, "Text", 2), 0);
    EXPECT_EQ(add(99, "Standard", 3), 2) << "an index past the end appends";
    EXPECT_EQ(add(-1, "Bad", 4), -1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Text", "Zoom", "Standard"}));
    EXPECT_EQ(of(LVN_INSERTITEM).size(), 3u);

    LVITEM sub{};
    sub.iSubItem = 2;
    sub.pszText = const_cast<char*>("second column");
    EXPECT_TRUE(SendMessage(lv, LVM_SETITEMTEXT, 1, reinterpret_cast<LPARAM>(&sub)));
    EXPECT_EQ(textOf(1, 2), "second column");
    EXPECT_EQ(textOf(1, 1), "") << "a sub-item never set is empty";
    EXPECT_EQ(textOf(1), "Zoom");

    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = 2;
    EXPECT_TRUE(SendMessage(lv, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(item.lParam, 3);
    item.iItem = 3;
    EXPECT_FALSE(SendMessage(lv, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));

    char small[4];
    LVITEM cut{};
    cut.pszText = small;
    cut.cchTextMax = sizeof(small);
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&cut)), 3);
    EXPECT_STREQ(small, "Sta") << "texts are cut to the caller's buffer";
}

TEST_F(ListViewTest, DeletingTellsTheParentOfEachItemUnlessItDeclines)
{
    make(LVS_REPORT);
    EXPECT_TRUE(SendMessage(lv, LVM_DELETEITEM, 1, 0));
    EXPECT_FALSE(SendMessage(lv, LVM_DELETEITEM, 7, 0));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Standard", "Text", "Zoom"}));
    ASSERT_EQ(of(LVN_DELETEITEM).size(), 1u);
    EXPECT_EQ(of(LVN_DELETEITEM)[0].item, 1);

    for (bool decline : {false, true}) {
        make(LVS_REPORT);
        answer = [decline](const Notice& n, NMHDR*) { return n.code == LVN_DELETEALLITEMS && decline ? 1 : 0; };
        EXPECT_TRUE(SendMessage(lv, LVM_DELETEALLITEMS, 0, 0));
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(of(LVN_DELETEALLITEMS).size(), 1u);
        EXPECT_EQ(of(LVN_DELETEITEM).size(), decline ? 0u : 4u) << decline;
    }
}

TEST_F(ListViewTest, FindingItemsByValueAndText)
{
    make(LVS_REPORT, {"Standard", "Drawing", "Draw", "Zoom"});
    struct Case {
        const char* name;
        int start;
        UINT flags;
        const char* text;
        LPARAM param;
        int expected;
    };
    const Case cases[] = {
        {"by value", -1, LVFI_PARAM, nullptr, 103, 2},
        {"no such value", -1, LVFI_PARAM, nullptr, 7, -1},
        {"whole text, any case", -1, LVFI_STRING, "draw", 0, 2},
        {"a prefix", -1, LVFI_PARTIAL | LVFI_STRING, "dra", 0, 1},
        {"after the start", 1, LVFI_PARTIAL | LVFI_STRING, "dra", 0, 2},
        {"not before the start without wrapping", 2, LVFI_STRING, "standard", 0, -1},
        {"wrapping round", 2, LVFI_STRING | LVFI_WRAP, "standard", 0, 0},
    };
    for (const Case& c : cases) {
        LVFINDINFO find{};
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.param;
        EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(&find)), c.expected) << c.name;
    }
}

int CALLBACK byValueDescending(LPARAM a, LPARAM b, LPARAM sign)
{
    return static_cast<int>((b - a) * sign);
}

TEST_F(ListViewTest, SortingByStyleAndByTheCallersComparison)
{
    make(LVS_REPORT | LVS_SORTASCENDING, {"pear", "Apple", "fig", "banana"});
    EXPECT_EQ(texts(), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
    make(LVS_REPORT | LVS_SORTDESCENDING, {"pear", "Apple", "fig"});
    EXPECT_EQ(texts(), (std::vector<std::string>{"pear", "fig", "Apple"}));

    make(LVS_REPORT);
    setState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    EXPECT_TRUE(SendMessage(lv, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(byValueDescending)));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Zoom", "Text", "Drawing", "Standard"}));
    EXPECT_EQ(selection(), std::vector<int>{2}) << "the state goes with its item";
    EXPECT_EQ(focused(), 2);
}

TEST_F(ListViewTest, StateChangesAreAskedAndToldAndARefusalKeepsTheOldState)
{
    make(LVS_REPORT);
    EXPECT_TRUE(setState(2, LVIS_SELECTED, LVIS_SELECTED));
    ASSERT_EQ(codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED}));
    Notice changed = of(LVN_ITEMCHANGED)[0];
    EXPECT_EQ(changed.item, 2);
    EXPECT_EQ(changed.changed, static_cast<UINT>(LVIF_STATE));
    EXPECT_EQ(changed.oldState, 0u);
    EXPECT_EQ(changed.newState, static_cast<UINT>(LVIS_SELECTED));

    notices.clear();
    EXPECT_TRUE(setState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(notices.empty()) << "no change, no notification";

    answer = [](const Notice& n, NMHDR*) { return n.code == LVN_ITEMCHANGING ? 1 : 0; };
    EXPECT_FALSE(setState(0, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(state(0), 0u);
    EXPECT_EQ(codes(), (std::vector<UINT>{LVN_ITEMCHANGING}));
}

TEST_F(ListViewTest, OneItemHasTheFocusAndWithSingleSelectionOneIsSelected)
{
    for (bool single : {false, true}) {
        make(LVS_REPORT | (single ? LVS_SINGLESEL : 0));
        setState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        setState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EXPECT_EQ(focused(), 3) << single;
        EXPECT_EQ(selection(), single ? std::vector<int>{3} : (std::vector<int>{0, 3})) << single;
        EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), single ? 1 : 2);
    }
}

TEST_F(ListViewTest, ClicksSelectWithCtrlAndShiftAndTellTheParent)
{
    make(LVS_REPORT | LVS_SHOWSELALWAYS);
    clickItem(1);
    EXPECT_EQ(selection(), std::vector<int>{1});
    EXPECT_EQ(focused(), 1);
    ASSERT_EQ(of(NM_CLICK).size(), 1u);
    EXPECT_EQ(of(NM_CLICK)[0].item, 1);
    EXPECT_EQ(GetFocus(), lv);

    withKey(VK_CONTROL, [&] { clickItem(3); });
    EXPECT_EQ(selection(), (std::vector<int>{1, 3}));
    withKey(VK_CONTROL, [&] { clickItem(1); });
    EXPECT_EQ(selection(), std::vector<int>{3}) << "Ctrl toggles";
    withKey(VK_SHIFT, [&] { clickItem(0); });
    EXPECT_EQ(selection(), (std::vector<int>{0, 1})) << "Shift selects from the anchor, the last item clicked";
    withKey(VK_SHIFT, [&] { clickItem(3); });
    EXPECT_EQ(selection(), (std::vector<int>{1, 2, 3})) << "a Shift click leaves the anchor";
    clickItem(2);
    EXPECT_EQ(selection(), std::vector<int>{2}) << "a plain click selects the one item";

    notices.clear();
    click(lv, 100, 110); // below the items
    EXPECT_TRUE(selection().empty());
    ASSERT_EQ(of(NM_CLICK).size(), 1u);
    EXPECT_EQ(of(NM_CLICK)[0].item, -1);
}

TEST_F(ListViewTest, CheckBoxesAreStateImagesTheParentTogglesOnAClickOnTheStateIcon)
{
    make(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    HIMAGELIST checks = solidImages(15, 15, {kGreen, kRed, kBlue, kGreen});
    SendMessage(lv, LVM_SETIMAGELIST, LVSIL_STATE, reinterpret_cast<LPARAM>(checks));
    for (int i = 0; i < count(); ++i)
        setState(i, INDEXTOSTATEIMAGEMASK(i % 2 ? 3 : 2), LVIS_STATEIMAGEMASK);
    // The parent toggles between images 2 and 3, as a dialog with a check list does.
    answer = [this](const Notice& n, NMHDR*) {
        if (n.code != NM_CLICK)
            return 0;
        LVHITTESTINFO hit{};
        hit.pt = n.point;
        int i = static_cast<int>(SendMessage(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (i >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
            UINT now = state(i, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(3) ? 2 : 3;
            setState(i, INDEXTOSTATEIMAGEMASK(now), LVIS_STATEIMAGEMASK);
        }
        return 0;
    };
    UpdateWindow(lv);
    RECT box = rectOf(0, LVIR_BOUNDS);
    box.left += 2;
    POINT p{box.left + 7, (box.top + box.bottom) / 2};
    EXPECT_EQ(pixel(lv, p.x, p.y), kRed) << "state 2 draws the list's second image left of the label";
    click(lv, p.x, p.y);
    EXPECT_EQ(state(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(3));
    UpdateWindow(lv);
    EXPECT_EQ(pixel(lv, p.x, p.y), kBlue) << "state 3 the third";
    clickItem(1, LVIR_LABEL);
    EXPECT_EQ(state(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(3)) << "a click on the label leaves the box";
}

TEST_F(ListViewTest, ArrowKeysMoveTheFocusAndSelectionAndEveryKeyIsToldFirst)
{
    make(LVS_REPORT);
    SetFocus(lv);
    key(VK_DOWN);
    EXPECT_EQ(focused(), 0) << "the first key lands on the first item";
    key(VK_DOWN);
    key(VK_DOWN);
    EXPECT_EQ(selection(), std::vector<int>{2});
    key(VK_END);
    EXPECT_EQ(focused(), 3);
    key(VK_UP, true);
    EXPECT_EQ(selection(), (std::vector<int>{2, 3})) << "Shift extends from the anchor";
    key(VK_HOME);
    EXPECT_EQ(selection(), std::vector<int>{0});
    notices.clear();
    key(VK_SPACE);
    ASSERT_EQ(codes(), std::vector<UINT>{LVN_KEYDOWN});
    EXPECT_EQ(notices[0].item, VK_SPACE);
    EXPECT_EQ(SendMessage(lv, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(ListViewTest, LabelEditsAskTheParentAndItDecidesWhetherTheTextIsTaken)
{
    make(LVS_REPORT | LVS_EDITLABELS);
    struct Case {
        const char* name;
        int endKey;
        LRESULT take;
        const char* told;
        const char* after;
    };
    const Case cases[] = {
        {"Enter, taken", VK_RETURN, TRUE, "pan", "pan"},
        {"Enter, declined", VK_RETURN, FALSE, "pan", "Drawing"},
        {"Escape cancels", VK_ESCAPE, TRUE, "<null>", "Drawing"},
    };
    for (const Case& c : cases) {
        make(LVS_REPORT | LVS_EDITLABELS);
        answer = [&](const Notice& n, NMHDR*) { return n.code == LVN_ENDLABELEDIT ? c.take : 0; };
        HWND edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 1, 0));
        ASSERT_NE(edit, nullptr) << c.name;
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0)), edit);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(text(edit), "Drawing");
        type("pan"); // replaces the selected text
        key(c.endKey);
        ASSERT_EQ(of(LVN_ENDLABELEDIT).size(), 1u) << c.name;
        EXPECT_EQ(of(LVN_ENDLABELEDIT)[0].text, c.told) << c.name;
        EXPECT_EQ(of(LVN_ENDLABELEDIT)[0].item, 1) << c.name;
        EXPECT_EQ(textOf(1), c.after) << c.name;
        EXPECT_FALSE(IsWindow(edit)) << c.name;
        EXPECT_EQ(GetFocus(), lv) << c.name;
    }
}

TEST_F(ListViewTest, ARefusedEditNeverStartsAndAnEditCanRestartFromItsEnd)
{
    make(LVS_REPORT | LVS_EDITLABELS);
    answer = [](const Notice& n, NMHDR*) { return n.code == LVN_BEGINLABELEDIT ? 1 : 0; };
    EXPECT_EQ(SendMessage(lv, LVM_EDITLABEL, 0, 0), 0);
    EXPECT_EQ(of(LVN_BEGINLABELEDIT).size(), 1u);
    EXPECT_EQ(of(LVN_BEGINLABELEDIT)[0].text, "Standard");

    // An empty name is refused by starting the edit again on the same item.
    int restarts = 0;
    answer = [&](const Notice& n, NMHDR*) {
        if (n.code == LVN_ENDLABELEDIT && n.text.empty() && restarts++ == 0)
            SendMessage(lv, LVM_EDITLABEL, static_cast<WPARAM>(n.item), 0);
        return 0;
    };
    ASSERT_NE(SendMessage(lv, LVM_EDITLABEL, 2, 0), 0);
    key(VK_DELETE);
    key(VK_RETURN);
    HWND again = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(again, nullptr) << "the parent started a new edit from the end of the old one";
    EXPECT_EQ(GetFocus(), again);
    EXPECT_EQ(text(again), "Text");
    key(VK_ESCAPE);
    EXPECT_EQ(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListViewTest, ASecondClickOnTheSelectedLabelStartsAnEditAndF2Too)
{
    make(LVS_REPORT | LVS_EDITLABELS);
    clickItem(1);
    EXPECT_EQ(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
    clickItem(1);
    EXPECT_NE(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
    key(VK_ESCAPE);
    key(VK_F2);
    EXPECT_NE(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
    key(VK_ESCAPE);
}

TEST_F(ListViewTest, ColumnsSitUnderTheHeaderAndFollowItsDividers)
{
    make(LVS_REPORT);
    const char* titles[] = {"Name", "Size"};
    for (int c = 0; c < 2; ++c) {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<char*>(titles[c]);
        column.cx = 80;
        EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column)), c);
    }
    HWND header = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(IsWindowVisible(header));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 2);
    RECT headerRect;
    GetWindowRect(header, &headerRect);
    MapWindowPoints(nullptr, lv, reinterpret_cast<POINT*>(&headerRect), 2);
    EXPECT_EQ(headerRect.top, 0);
    EXPECT_GE(rectOf(0, LVIR_BOUNDS).top, headerRect.bottom) << "the first row lies below the header";
    EXPECT_EQ(rectOf(0, LVIR_BOUNDS).right, 160) << "a row spans the columns";

    // Dragging the first divider 20 pixels to the right widens the first column.
    press(header, 80, 5);
    moveTo(header, 100, 5);
    release(header, 100, 5);
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    EXPECT_EQ(rectOf(0, LVIR_BOUNDS).right, 180);
    ASSERT_EQ(of(HDN_ENDTRACK).size(), 1u) << "the list's parent hears the header";
    EXPECT_EQ(of(HDN_ENDTRACK)[0].newState, 100u);

    // The parent may refuse a new width.
    answer = [](const Notice& n, NMHDR*) { return n.code == HDN_BEGINTRACK ? 1 : 0; };
    press(header, 100, 5);
    moveTo(header, 130, 5);
    release(header, 100, 5);
    EXPECT_EQ(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0), 100);
    answer = nullptr;

    // A click on a title is a column click.
    notices.clear();
    click(header, 140, 5);
    ASSERT_EQ(of(LVN_COLUMNCLICK).size(), 1u);
    EXPECT_EQ(of(LVN_COLUMNCLICK)[0].item, 1);

    EXPECT_TRUE(SendMessage(lv, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE));
    int fitted = static_cast<int>(SendMessage(lv, LVM_GETCOLUMNWIDTH, 0, 0));
    int widest = static_cast<int>(SendMessage(lv, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("Standard")));
    EXPECT_GT(fitted, widest);
    EXPECT_LT(fitted, widest + 20) << "fitted to the widest label";
    EXPECT_TRUE(SendMessage(lv, LVM_DELETECOLUMN, 1, 0));
    EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 1);
}

TEST_F(ListViewTest, KeepingTheFocusInViewScrollsByRows)
{
    make(LVS_REPORT, {});
    for (int i = 0; i < 30; ++i)
        add(i, ("item " + std::to_string(i)).c_str(), i);
    int page = static_cast<int>(SendMessage(lv, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 2);
    ASSERT_LT(page, 30);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    SendMessage(lv, LVM_ENSUREVISIBLE, 20, FALSE);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 20 - page + 1);
    SendMessage(lv, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 0);
    int firstTop = rectOf(0, LVIR_BOUNDS).top;
    SendMessage(lv, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(rectOf(1, LVIR_BOUNDS).top, firstTop) << "the second row took the first one's place";
    SetFocus(lv);
    key(VK_END);
    EXPECT_EQ(SendMessage(lv, LVM_GETTOPINDEX, 0, 0), 30 - page);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(lv, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPos, 30 - page);
}

TEST_F(ListViewTest, DraggingAnItemTellsTheParentWhereItStarted)
{
    make(LVS_REPORT);
    POINT p = centre(rectOf(2, LVIR_LABEL));
    press(lv, p.x, p.y);
    moveTo(lv, p.x + 1, p.y + 1);
    EXPECT_TRUE(of(LVN_BEGINDRAG).empty()) << "within the drag distance";
    moveTo(lv, p.x + 20, p.y + 20);
    release(lv, p.x + 20, p.y + 20);
    ASSERT_EQ(of(LVN_BEGINDRAG).size(), 1u);
    EXPECT_EQ(of(LVN_BEGINDRAG)[0].item, 2);
    EXPECT_EQ(of(LVN_BEGINDRAG)[0].point.x, p.x);
    EXPECT_EQ(of(LVN_BEGINDRAG)[0].point.y, p.y);
}

TEST_F(ListViewTest, TheSelectedLabelIsHighlightedWhileTheListHasTheFocus)
{
    make(LVS_REPORT);
    clickItem(1);
    UpdateWindow(lv);
    RECT label = rectOf(1, LVIR_LABEL);
    RECT other = rectOf(2, LVIR_LABEL);
    // Between the text and the label's right end only the background shows.
    int x = label.right - 3;
    EXPECT_EQ(pixel(lv, x, (label.top + label.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(pixel(lv, x, (other.top + other.bottom) / 2), GetSysColor(COLOR_WINDOW));
    SetFocus(parent);
    UpdateWindow(lv);
    EXPECT_EQ(pixel(lv, x, (label.top + label.bottom) / 2), GetSysColor(COLOR_WINDOW))
        << "without LVS_SHOWSELALWAYS the selection hides with the focus";
}

TEST_F(ListViewTest, IconViewLaysItemsInRowsOfCellsWithTheLabelBelowTheImage)
{
    make(LVS_ICON, {});
    HIMAGELIST icons = solidImages(32, 32, {kRed, kGreen});
    SendMessage(lv, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    for (int i = 0; i < 5; ++i) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.pszText = const_cast<char*>("Icon");
        item.iImage = i % 2;
        SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    RECT a = rectOf(0, LVIR_BOUNDS), b = rectOf(1, LVIR_BOUNDS), c = rectOf(2, LVIR_BOUNDS);
    EXPECT_EQ(b.left, a.right) << "cells side by side";
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(c.left, 0) << "the third wraps to the next row of a 200-pixel list";
    EXPECT_EQ(c.top, a.bottom);
    RECT icon = rectOf(1, LVIR_ICON), label = rectOf(1, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_GT(label.top, icon.bottom - 1);
    UpdateWindow(lv);
    EXPECT_EQ(pixel(lv, icon.left + 16, icon.top + 16), kGreen);
    EXPECT_EQ(pixel(lv, rectOf(2, LVIR_ICON).left + 1, rectOf(2, LVIR_ICON).top + 1), kRed);

    LVHITTESTINFO hit{};
    hit.pt = POINT{icon.left + 3, icon.top + 3};
    EXPECT_EQ(SendMessage(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(LVHT_ONITEMICON));

    SetFocus(lv);
    key(VK_RIGHT);
    key(VK_DOWN);
    EXPECT_EQ(focused(), 2) << "down moves a row of two cells";
    DestroyWindow(lv);
    lv = nullptr;
    EXPECT_EQ(ImageList_GetImageCount(icons), 0) << "the list destroyed its image list";
}

} // namespace

namespace {

// Bad arguments from a caller: each is refused or bounded, and the list is unchanged.
TEST_F(ListViewTest, BadArgumentsAreRefusedOrBounded)
{
    make(LVS_REPORT);
    char buffer[8] = "keep";
    LVITEM item{};
    item.pszText = buffer;
    item.cchTextMax = -5;
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)), 0) << "a negative buffer size";
    EXPECT_STREQ(buffer, "keep");
    item.cchTextMax = sizeof(buffer);
    item.iSubItem = 100000;
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)), 0) << "a sub-item far out";
    EXPECT_FALSE(SendMessage(lv, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(SendMessage(lv, LVM_INSERTITEM, 0, 0), -1) << "no record";
    EXPECT_FALSE(SendMessage(lv, LVM_GETITEM, 0, 0));
    EXPECT_FALSE(SendMessage(lv, LVM_SORTITEMS, 0, 0)) << "no comparison";
    EXPECT_TRUE(SendMessage(lv, LVM_REDRAWITEMS, 0, 0x7FFFFFFF)) << "a range far past the items ends with them";
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    column.cx = 0x7FFFFFFF;
    SendMessage(lv, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    SendMessage(lv, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_GT(rectOf(0, LVIR_BOUNDS).right, 0) << "huge columns do not overflow the row";
    EXPECT_EQ(count(), 4);
}

} // namespace

namespace {

TEST_F(ListViewTest, DestroyingTheListDuringAnEditEndsTheEditOnce)
{
    make(LVS_REPORT | LVS_EDITLABELS);
    HWND edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 0, 0));
    ASSERT_NE(edit, nullptr);
    DestroyWindow(lv);
    lv = nullptr;
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_LE(of(LVN_ENDLABELEDIT).size(), 1u);
}

} // namespace

namespace {

TEST_F(ListViewTest, ADragImageHoldsTheItemsImageAndLabelOnATransparentGround)
{
    make(LVS_REPORT, {});
    HIMAGELIST images = solidImages(16, 16, {kRed, kGreen});
    SendMessage(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.pszText = const_cast<char*>("Moving");
    item.iImage = 1;
    SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    POINT at{-1, -1};
    auto drag = reinterpret_cast<HIMAGELIST>(SendMessage(lv, LVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(&at)));
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(at.x, rectOf(0, LVIR_ICON).left);
    EXPECT_EQ(ImageList_GetImageCount(drag), 1);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(drag, &cx, &cy);
    EXPECT_GT(cx, 16 + static_cast<int>(SendMessage(lv, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("Moving"))) - 1);
    HDC screen = GetDC(parent);
    RECT area{0, 200, 300, 240};
    FillRect(screen, &area, GetSysColorBrush(COLOR_BTNFACE));
    ImageList_Draw(drag, 0, screen, 0, 200, ILD_TRANSPARENT);
    ReleaseDC(parent, screen);
    EXPECT_EQ(pixel(parent, 8, 200 + cy / 2), kGreen) << "the item's image";
    EXPECT_EQ(pixel(parent, cx - 1, 200), GetSysColor(COLOR_BTNFACE)) << "transparent around the label";
    RECT label{16, 200, cx, 200 + cy};
    EXPECT_GT(countColour(parent, label, GetSysColor(COLOR_WINDOWTEXT)), 5) << "the label's text";
    EXPECT_EQ(SendMessage(lv, LVM_CREATEDRAGIMAGE, 5, 0), 0);
    ImageList_Destroy(drag);
}

} // namespace

namespace {

TEST_F(ListViewTest, ACallbackTextIsAskedOfTheParentWhenNeeded)
{
    make(LVS_REPORT, {});
    answer = [](const Notice& n, NMHDR* header) {
        if (n.code != LVN_GETDISPINFO)
            return 0;
        auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        std::snprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), "Slide %d", info->item.iItem + 1);
        return 0;
    };
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = LPSTR_TEXTCALLBACK;
    SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iItem = 1;
    SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(textOf(1), "Slide 2");
    LVITEM got{};
    got.mask = LVIF_TEXT;
    got.iItem = 0;
    SendMessage(lv, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.pszText, LPSTR_TEXTCALLBACK) << "the item keeps asking";
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = "slide 2";
    EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    notices.clear();
    InvalidateRect(lv, nullptr, TRUE);
    UpdateWindow(lv);
    EXPECT_GE(of(LVN_GETDISPINFO).size(), 2u) << "drawing asks for each item shown";
}

} // namespace
