// The tree view: inserting (first, last, after, sorted), walking the hierarchy, stale handles,
// state images as check boxes, expanding by message, button, keys and double click with the
// parent's say, the caret by mouse and keys, deleting with notifications, sorting, label
// editing, the drop-target mark, the start of a drag, and the drawing of images and selection.
#include "commctrl_test.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

int idOf(HTREEITEM item)
{
    return static_cast<int>(reinterpret_cast<UINT_PTR>(item));
}

class TreeViewTest : public CommonControlTest {
protected:
    void make(DWORD style)
    {
        if (tv)
            DestroyWindow(tv);
        tv = control(WC_TREEVIEW, "", style | WS_TABSTOP, 10, 10, 220, 150, 80);
        ASSERT_NE(tv, nullptr);
        notices.clear();
    }
    // The tree of the tests: Shapes (Circle, Square), Text (Title), Lines.
    void fill(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT)
    {
        make(style);
        shapes = insert(TVI_ROOT, TVI_LAST, "Shapes", 1);
        circle = insert(shapes, TVI_LAST, "Circle", 11);
        square = insert(shapes, TVI_LAST, "Square", 12);
        textNode = insert(TVI_ROOT, TVI_LAST, "Text", 2);
        title = insert(textNode, TVI_LAST, "Title", 21);
        lines = insert(TVI_ROOT, TVI_LAST, "Lines", 3);
        notices.clear();
    }
    HTREEITEM insert(HTREEITEM parentItem, HTREEITEM after, const char* text, LPARAM param, UINT state = 0, UINT stateMask = 0)
    {
        TVINSERTSTRUCT in{};
        in.hParent = parentItem;
        in.hInsertAfter = after;
        in.item.mask = TVIF_TEXT | TVIF_PARAM | (stateMask ? TVIF_STATE : 0);
        in.item.pszText = const_cast<char*>(text);
        in.item.lParam = param;
        in.item.state = state;
        in.item.stateMask = stateMask;
        return reinterpret_cast<HTREEITEM>(SendMessage(tv, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&in)));
    }
    HTREEITEM next(UINT code, HTREEITEM from = nullptr) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(tv, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
    }
    std::string textOf(HTREEITEM item) const
    {
        char buffer[64] = {};
        TVITEM it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer;
        it.cchTextMax = sizeof(buffer);
        if (!SendMessage(tv, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)))
            return "<none>";
        return buffer;
    }
    std::vector<std::string> children(HTREEITEM parentItem) const
    {
        std::vector<std::string> out;
        for (HTREEITEM c = next(TVGN_CHILD, parentItem); c; c = next(TVGN_NEXT, c))
            out.push_back(textOf(c));
        return out;
    }
    std::vector<std::string> visible() const
    {
        std::vector<std::string> out;
        for (HTREEITEM c = next(TVGN_FIRSTVISIBLE); c; c = next(TVGN_NEXTVISIBLE, c))
            out.push_back(textOf(c));
        return out;
    }
    UINT stateOf(HTREEITEM item, UINT mask) const
    {
        TVITEM it{};
        it.mask = TVIF_STATE;
        it.hItem = item;
        it.stateMask = mask;
        SendMessage(tv, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it));
        return it.state & mask;
    }
    RECT rectOf(HTREEITEM item, bool label) const
    {
        RECT r{};
        std::memcpy(&r, &item, sizeof(item));
        if (!SendMessage(tv, TVM_GETITEMRECT, label, reinterpret_cast<LPARAM>(&r)))
            return RECT{-1, -1, -1, -1};
        return r;
    }
    void clickLabel(HTREEITEM item)
    {
        RECT r = rectOf(item, true);
        click(tv, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    BOOL expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(tv, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM caret() const { return next(TVGN_CARET); }

    HWND tv = nullptr;
    HTREEITEM shapes = nullptr, circle = nullptr, square = nullptr, textNode = nullptr, title = nullptr, lines = nullptr;
};

TEST_F(TreeViewTest, InsertingFirstLastAfterAndSortedAndWalkingTheHierarchy)
{
    fill();
    EXPECT_EQ(children(TVI_ROOT), (std::vector<std::string>{"Shapes", "Text", "Lines"}));
    EXPECT_EQ(children(shapes), (std::vector<std::string>{"Circle", "Square"}));
    insert(shapes, TVI_FIRST, "Arc", 0);
    insert(shapes, circle, "Curve", 0);
    insert(shapes, TVI_SORT, "Polygon", 0);
    EXPECT_EQ(children(shapes), (std::vector<std::string>{"Arc", "Circle", "Curve", "Polygon", "Square"}));
    EXPECT_EQ(next(TVGN_PARENT, square), shapes);
    EXPECT_EQ(next(TVGN_PARENT, shapes), nullptr) << "top-level items have no parent";
    EXPECT_EQ(next(TVGN_ROOT), shapes);
    EXPECT_EQ(next(TVGN_PREVIOUS, textNode), shapes);
    EXPECT_EQ(next(TVGN_NEXT, lines), nullptr);
    EXPECT_EQ(SendMessage(tv, TVM_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(insert(title, lines, "Nowhere", 0), nullptr) << "inserting after an item of another parent fails";

    TVITEM it{};
    it.mask = TVIF_PARAM | TVIF_CHILDREN;
    it.hItem = textNode;
    ASSERT_TRUE(SendMessage(tv, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    EXPECT_EQ(it.lParam, 2);
    EXPECT_EQ(it.cChildren, 1);
}

TEST_F(TreeViewTest, StaleHandlesAreRefused)
{
    fill();
    EXPECT_TRUE(SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(shapes)));
    for (HTREEITEM gone : {shapes, circle, square}) {
        EXPECT_EQ(textOf(gone), "<none>");
        EXPECT_FALSE(SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(gone)));
        EXPECT_FALSE(expand(gone, TVE_EXPAND));
        EXPECT_EQ(insert(gone, TVI_LAST, "Orphan", 0), nullptr);
        EXPECT_EQ(next(TVGN_NEXT, gone), nullptr);
        EXPECT_EQ(rectOf(gone, false).left, -1);
    }
    EXPECT_EQ(SendMessage(tv, TVM_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(textOf(reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(0xDEADBEEF))), "<none>");
}

TEST_F(TreeViewTest, StateImagesAreCheckBoxesReadAndHitOnTheirIcon)
{
    make(0);
    HIMAGELIST checks = solidImages(15, 15, {kGreen, kRed, kBlue, kGreen});
    EXPECT_EQ(SendMessage(tv, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(checks)), 0);
    HTREEITEM a = insert(TVI_ROOT, TVI_LAST, "Ticked", 0, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    HTREEITEM b = insert(TVI_ROOT, TVI_LAST, "Plain", 0);
    EXPECT_EQ(stateOf(a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(stateOf(b, TVIS_STATEIMAGEMASK), 0u);
    UpdateWindow(tv);
    RECT row = rectOf(a, false);
    int y = (row.top + row.bottom) / 2;
    EXPECT_EQ(pixel(tv, 5, y), kBlue) << "the state image stands at the start of the row";

    TVHITTESTINFO hit{};
    hit.pt = POINT{5, y};
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tv, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), a);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMSTATEICON));
    RECT label = rectOf(a, true);
    EXPECT_GE(label.left, 15) << "the label follows the state image";

    TVITEM it{};
    it.mask = TVIF_STATE;
    it.hItem = a;
    it.state = INDEXTOSTATEIMAGEMASK(1);
    it.stateMask = TVIS_STATEIMAGEMASK;
    EXPECT_TRUE(SendMessage(tv, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    UpdateWindow(tv);
    EXPECT_EQ(pixel(tv, 5, y), kRed);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(tv, TVM_GETIMAGELIST, TVSIL_STATE, 0)), checks);
    DestroyWindow(tv);
    tv = nullptr;
    EXPECT_EQ(ImageList_GetImageCount(checks), 4) << "the tree leaves its image lists to their owner";
    ImageList_Destroy(checks);
}

TEST_F(TreeViewTest, ExpandingShowsChildrenAndTheFirstExpandByMessageIsTold)
{
    fill();
    EXPECT_EQ(visible(), (std::vector<std::string>{"Shapes", "Text", "Lines"}));
    EXPECT_EQ(rectOf(circle, false).left, -1) << "a hidden item has no rectangle";
    EXPECT_TRUE(expand(shapes, TVE_EXPAND));
    EXPECT_EQ(visible(), (std::vector<std::string>{"Shapes", "Circle", "Square", "Text", "Lines"}));
    EXPECT_EQ(codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_FALSE(expand(shapes, TVE_EXPAND)) << "already expanded";
    EXPECT_FALSE(expand(lines, TVE_EXPAND)) << "nothing to expand";
    notices.clear();
    EXPECT_TRUE(expand(shapes, TVE_TOGGLE));
    EXPECT_TRUE(expand(shapes, TVE_EXPAND));
    EXPECT_TRUE(notices.empty()) << "later changes by message are not told";
    EXPECT_EQ(stateOf(shapes, TVIS_EXPANDED | TVIS_EXPANDEDONCE), static_cast<UINT>(TVIS_EXPANDED | TVIS_EXPANDEDONCE));

    answer = [](const Notice& n, NMHDR*) { return n.code == TVN_ITEMEXPANDING ? 1 : 0; };
    EXPECT_FALSE(expand(textNode, TVE_EXPAND)) << "the parent refused";
    EXPECT_EQ(stateOf(textNode, TVIS_EXPANDED), 0u);
}

TEST_F(TreeViewTest, ButtonsKeysAndDoubleClicksExpandAndCollapse)
{
    fill();
    RECT row = rectOf(shapes, false);
    RECT label = rectOf(shapes, true);
    // The button sits in the indent slot left of the label.
    int buttonX = label.left - 19 / 2 - 1;
    TVHITTESTINFO hit{};
    hit.pt = POINT{buttonX, (row.top + row.bottom) / 2};
    SendMessage(tv, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(hit.flags, static_cast<UINT>(TVHT_ONITEMBUTTON));
    click(tv, buttonX, (row.top + row.bottom) / 2);
    EXPECT_TRUE(stateOf(shapes, TVIS_EXPANDED));
    EXPECT_EQ(caret(), nullptr) << "the button does not select";
    click(tv, buttonX, (row.top + row.bottom) / 2);
    EXPECT_FALSE(stateOf(shapes, TVIS_EXPANDED));

    RECT t = rectOf(textNode, true);
    doubleClick(tv, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
    EXPECT_TRUE(stateOf(textNode, TVIS_EXPANDED)) << "a double click toggles";
    EXPECT_EQ(caret(), textNode);
    key(VK_LEFT);
    EXPECT_FALSE(stateOf(textNode, TVIS_EXPANDED)) << "Left collapses";
    key(VK_RIGHT);
    EXPECT_TRUE(stateOf(textNode, TVIS_EXPANDED)) << "Right expands";
    key(VK_RIGHT);
    EXPECT_EQ(caret(), title) << "then moves to the first child";
    key(VK_LEFT);
    EXPECT_EQ(caret(), textNode) << "Left on a leaf moves to the parent";
    key(VK_SUBTRACT);
    EXPECT_FALSE(stateOf(textNode, TVIS_EXPANDED));
    key(VK_ADD);
    EXPECT_TRUE(stateOf(textNode, TVIS_EXPANDED));
}

TEST_F(TreeViewTest, TheCaretMovesWithTheParentsSayAndTellsHow)
{
    fill();
    expand(shapes, TVE_EXPAND);
    notices.clear();
    clickLabel(square);
    EXPECT_EQ(caret(), square);
    ASSERT_EQ(of(TVN_SELCHANGED).size(), 1u);
    EXPECT_EQ(of(TVN_SELCHANGED)[0].item, idOf(square));
    EXPECT_EQ(of(TVN_SELCHANGED)[0].changed, static_cast<UINT>(TVC_BYMOUSE));
    EXPECT_EQ(stateOf(square, TVIS_SELECTED), static_cast<UINT>(TVIS_SELECTED));

    notices.clear();
    key(VK_DOWN);
    EXPECT_EQ(caret(), textNode);
    EXPECT_EQ(codes(), (std::vector<UINT>{TVN_KEYDOWN, TVN_SELCHANGING, TVN_SELCHANGED}));
    EXPECT_EQ(of(TVN_SELCHANGED)[0].changed, static_cast<UINT>(TVC_BYKEYBOARD));
    EXPECT_EQ(of(TVN_SELCHANGED)[0].oldState, static_cast<UINT>(idOf(square))) << "the old item is named";
    EXPECT_EQ(stateOf(square, TVIS_SELECTED), 0u);
    key(VK_HOME);
    EXPECT_EQ(caret(), shapes);
    key(VK_END);
    EXPECT_EQ(caret(), lines);

    answer = [](const Notice& n, NMHDR*) { return n.code == TVN_SELCHANGING ? 1 : 0; };
    key(VK_UP);
    EXPECT_EQ(caret(), lines) << "the parent refused";
    EXPECT_FALSE(SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(circle)));
    answer = nullptr;
    EXPECT_TRUE(SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(title)));
    EXPECT_TRUE(stateOf(textNode, TVIS_EXPANDED)) << "selecting a hidden item shows it";

    // Collapsing the caret's parent moves the caret up to it.
    expand(textNode, TVE_COLLAPSE);
    EXPECT_EQ(caret(), textNode);
}

TEST_F(TreeViewTest, DeletingTellsOfEachItemAndMovesTheCaret)
{
    fill();
    expand(shapes, TVE_EXPAND);
    SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(circle));
    notices.clear();
    EXPECT_TRUE(SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(circle)));
    EXPECT_EQ(caret(), square) << "to the next sibling";
    EXPECT_TRUE(SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(square)));
    EXPECT_EQ(caret(), shapes) << "to the parent when no sibling is left";
    std::vector<Notice> deleted = of(TVN_DELETEITEM);
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].item, idOf(circle));

    notices.clear();
    EXPECT_TRUE(SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_EQ(of(TVN_DELETEITEM).size(), 4u) << "Shapes, Text, Title and Lines";
    EXPECT_EQ(SendMessage(tv, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(caret(), nullptr);
    EXPECT_EQ(next(TVGN_ROOT), nullptr);
}

int CALLBACK byValueDescending(LPARAM a, LPARAM b, LPARAM)
{
    return static_cast<int>(b - a);
}

TEST_F(TreeViewTest, SortingChildrenByTextOrByTheCallersComparison)
{
    fill();
    insert(shapes, TVI_LAST, "arrow", 13);
    SendMessage(tv, TVM_SORTCHILDREN, FALSE, reinterpret_cast<LPARAM>(shapes));
    EXPECT_EQ(children(shapes), (std::vector<std::string>{"arrow", "Circle", "Square"}));
    SendMessage(tv, TVM_SORTCHILDREN, FALSE, 0);
    EXPECT_EQ(children(TVI_ROOT), (std::vector<std::string>{"Lines", "Shapes", "Text"}));
    TVSORTCB sort{shapes, byValueDescending, 0};
    EXPECT_TRUE(SendMessage(tv, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(children(shapes), (std::vector<std::string>{"arrow", "Square", "Circle"}));
}

TEST_F(TreeViewTest, LabelEditsEndWithTheParentsAnswer)
{
    fill(TVS_HASBUTTONS | TVS_EDITLABELS);
    struct Case {
        const char* name;
        int endKey;
        LRESULT take;
        const char* told;
        const char* after;
    };
    const Case cases[] = {
        {"Enter, taken", VK_RETURN, TRUE, "gap", "gap"},
        {"Enter, declined", VK_RETURN, FALSE, "gap", "Lines"},
        {"Escape cancels", VK_ESCAPE, TRUE, "<null>", "Lines"},
    };
    for (const Case& c : cases) {
        fill(TVS_HASBUTTONS | TVS_EDITLABELS);
        answer = [&](const Notice& n, NMHDR*) { return n.code == TVN_ENDLABELEDIT ? c.take : 0; };
        HWND edit = reinterpret_cast<HWND>(SendMessage(tv, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(lines)));
        ASSERT_NE(edit, nullptr) << c.name;
        EXPECT_EQ(caret(), lines) << "the edited item is selected";
        EXPECT_EQ(text(edit), "Lines");
        type("gap");
        key(c.endKey);
        ASSERT_EQ(of(TVN_ENDLABELEDIT).size(), 1u) << c.name;
        EXPECT_EQ(of(TVN_ENDLABELEDIT)[0].text, c.told) << c.name;
        EXPECT_EQ(textOf(lines), c.after) << c.name;
        EXPECT_FALSE(IsWindow(edit));
    }
    answer = [](const Notice& n, NMHDR*) { return n.code == TVN_BEGINLABELEDIT ? 1 : 0; };
    EXPECT_EQ(SendMessage(tv, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(shapes)), 0) << "refused";
    answer = nullptr;
    ASSERT_NE(SendMessage(tv, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(shapes)), 0);
    EXPECT_TRUE(SendMessage(tv, TVM_ENDEDITLABELNOW, TRUE, 0));
    EXPECT_EQ(of(TVN_ENDLABELEDIT).back().text, "<null>") << "ended now, cancelled";
}

TEST_F(TreeViewTest, ASecondClickOnTheCaretEditsAndADragIsToldWithItsStart)
{
    fill(TVS_HASBUTTONS | TVS_EDITLABELS);
    clickLabel(textNode);
    EXPECT_EQ(SendMessage(tv, TVM_GETEDITCONTROL, 0, 0), 0);
    clickLabel(textNode);
    EXPECT_NE(SendMessage(tv, TVM_GETEDITCONTROL, 0, 0), 0);
    key(VK_ESCAPE);

    RECT r = rectOf(lines, true);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    notices.clear();
    press(tv, p.x, p.y);
    moveTo(tv, p.x + 15, p.y + 15);
    release(tv, p.x + 15, p.y + 15);
    ASSERT_EQ(of(TVN_BEGINDRAG).size(), 1u);
    EXPECT_EQ(of(TVN_BEGINDRAG)[0].item, idOf(lines));
    EXPECT_EQ(of(TVN_BEGINDRAG)[0].point.x, p.x);

    make(TVS_DISABLEDRAGDROP);
    HTREEITEM only = insert(TVI_ROOT, TVI_LAST, "Only", 0);
    r = rectOf(only, true);
    press(tv, r.left + 2, r.top + 2);
    moveTo(tv, r.left + 40, r.top + 40);
    release(tv, r.left + 40, r.top + 40);
    EXPECT_TRUE(of(TVN_BEGINDRAG).empty());
}

TEST_F(TreeViewTest, TheDropTargetIsHighlightedInsteadOfTheCaret)
{
    fill();
    SetFocus(tv);
    SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(shapes));
    UpdateWindow(tv);
    RECT a = rectOf(shapes, true), b = rectOf(lines, true);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(pixel(tv, a.right - 2, (a.top + a.bottom) / 2), highlight);
    EXPECT_NE(pixel(tv, b.right - 2, (b.top + b.bottom) / 2), highlight);
    SendMessage(tv, TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(lines));
    EXPECT_EQ(next(TVGN_DROPHILITE), lines);
    UpdateWindow(tv);
    EXPECT_EQ(pixel(tv, b.right - 2, (b.top + b.bottom) / 2), highlight);
    EXPECT_NE(pixel(tv, a.right - 2, (a.top + a.bottom) / 2), highlight);
    SendMessage(tv, TVM_SELECTITEM, TVGN_DROPHILITE, 0);
    EXPECT_EQ(next(TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(caret(), shapes) << "the drop-target mark leaves the caret alone";
}

TEST_F(TreeViewTest, ImagesAndIndentPlaceTheLabelAndTheSelectedImageShowsOnTheCaret)
{
    fill(0);
    HIMAGELIST images = solidImages(16, 16, {kRed, kGreen});
    SendMessage(tv, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = lines;
    it.iImage = 0;
    it.iSelectedImage = 1;
    SendMessage(tv, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
    SendMessage(tv, TVM_SETINDENT, 0, 0);
    expand(shapes, TVE_EXPAND);
    EXPECT_EQ(rectOf(circle, true).left, rectOf(shapes, true).left) << "indent 0 puts children under their parent";
    SendMessage(tv, TVM_SETINDENT, 12, 0);
    EXPECT_EQ(SendMessage(tv, TVM_GETINDENT, 0, 0), 12);
    EXPECT_EQ(rectOf(circle, true).left, rectOf(shapes, true).left + 12);
    RECT row = rectOf(lines, false);
    int y = (row.top + row.bottom) / 2;
    UpdateWindow(tv);
    EXPECT_EQ(pixel(tv, 8, y), kRed);
    SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(lines));
    UpdateWindow(tv);
    EXPECT_EQ(pixel(tv, 8, y), kGreen);
    DestroyWindow(tv);
    tv = nullptr;
    ImageList_Destroy(images);
}

TEST_F(TreeViewTest, ManyRowsScrollToKeepTheCaretInView)
{
    make(0);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(insert(TVI_ROOT, TVI_LAST, ("row " + std::to_string(i)).c_str(), i));
    int page = static_cast<int>(SendMessage(tv, TVM_GETVISIBLECOUNT, 0, 0));
    ASSERT_LT(page, 40);
    SendMessage(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items[30]));
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[static_cast<size_t>(30 - page + 1)]);
    SendMessage(tv, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[0]);
    EXPECT_EQ(rectOf(items[0], false).top, 0);
    SendMessage(tv, TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(items[5]));
    EXPECT_EQ(next(TVGN_FIRSTVISIBLE), items[5]);
    EXPECT_EQ(next(TVGN_LASTVISIBLE), items[39]);
}

} // namespace

namespace {

TEST_F(TreeViewTest, DestroyingTheTreeDuringAnEditEndsTheEditOnce)
{
    fill(TVS_EDITLABELS);
    HWND edit = reinterpret_cast<HWND>(SendMessage(tv, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(lines)));
    ASSERT_NE(edit, nullptr);
    DestroyWindow(tv);
    tv = nullptr;
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_LE(of(TVN_ENDLABELEDIT).size(), 1u);
}

} // namespace

namespace {

TEST_F(TreeViewTest, ADragImageIsMadeForALiveItemOnly)
{
    fill();
    auto drag = reinterpret_cast<HIMAGELIST>(SendMessage(tv, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(lines)));
    ASSERT_NE(drag, nullptr);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(drag, &cx, &cy);
    RECT label = rectOf(lines, true);
    EXPECT_EQ(cx, label.right - label.left) << "the label's width without images";
    ImageList_Destroy(drag);
    SendMessage(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(lines));
    EXPECT_EQ(SendMessage(tv, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(lines)), 0);
}

} // namespace
