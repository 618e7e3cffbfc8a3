// The check-box tree: parents follow their children, ticks spread through subtrees, the mouse
// and Space toggle with a pressed look, the flat entry points and the drawn boxes.
#include "controls/imagetree.h"
#include "controls_fixture.h"

#include "tests/support/input.h"

#include <string>
#include <vector>

namespace {

constexpr int IDC_TREE = 520;

class ImageTreeTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        ::InitCommonControls();
        m_hTree = ::CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 200, 0, 200, 160,
                                   m_hDialog, reinterpret_cast<HMENU>(IDC_TREE), nullptr, nullptr);
        ASSERT_NE(m_hTree, nullptr);
        ASSERT_EQ(ImageTreeAttach(m_hDialog, IDC_TREE), 1);
        m_pTree = dynamic_cast<WImageTree*>(CWnd::FromHandlePermanent(m_hTree));
        ASSERT_NE(m_pTree, nullptr);
    }

    HTREEITEM insert(const char* text, int nCheck, HTREEITEM hParent = TVI_ROOT)
    {
        TVINSERTSTRUCT ins{};
        ins.hParent = hParent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>(text);
        HTREEITEM hItem = ImageTreeInsertItem(m_hDialog, IDC_TREE, &ins, nCheck);
        m_pTree->Expand(hParent == TVI_ROOT ? hItem : hParent, TVE_EXPAND);
        return hItem;
    }
    int check(HTREEITEM hItem) const { return ImageTreeGetCheck(m_hDialog, IDC_TREE, hItem); }
    UINT stateImage(HTREEITEM hItem) const { return m_pTree->GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12; }

    // A point on the item's check box: the first one of its row that the tree's hit test puts
    // on the state image.
    POINT boxPoint(HTREEITEM hItem) const
    {
        RECT rc{};
        EXPECT_TRUE(m_pTree->GetItemRect(hItem, &rc, FALSE));
        for (int x = rc.left; x < rc.right; ++x) {
            UINT flags = 0;
            if (m_pTree->HitTest(CPoint(x, (rc.top + rc.bottom) / 2), &flags) == hItem && (flags & TVHT_ONITEMSTATEICON))
                return POINT{x, (rc.top + rc.bottom) / 2};
        }
        ADD_FAILURE() << "no check box";
        return POINT{0, 0};
    }
    // The box's top-left corner on the tree's client area.
    POINT boxOrigin(HTREEITEM hItem) const
    {
        POINT pt = boxPoint(hItem);
        RECT rc{};
        m_pTree->GetItemRect(hItem, &rc, FALSE);
        const int nHeight = rc.bottom - rc.top;
        return POINT{pt.x, rc.top + (nHeight - 13) / 2};
    }
    COLORREF pixelAt(POINT origin, int dx, int dy) const
    {
        ::UpdateWindow(m_hTree);
        HDC dc = ::GetDC(m_hTree);
        COLORREF c = ::GetPixel(dc, origin.x + dx, origin.y + dy);
        ::ReleaseDC(m_hTree, dc);
        return c;
    }

    HWND m_hTree = nullptr;
    WImageTree* m_pTree = nullptr;
};

struct ParentCase {
    const char* name;
    std::vector<int> children;
    int expected;
};

TEST_F(ImageTreeTest, ParentFollowsItsChildrenAsTheyAreInserted)
{
    const ParentCase cases[] = {
        {"ticked, unticked, ticked", {1, 0, 1}, WImageTree::CHECK_MIXED},
        {"all ticked", {1, 1}, WImageTree::CHECK_ON},
        {"all unticked", {0, 0, 0}, WImageTree::CHECK_OFF},
        {"a child without a box counts as both", {2}, WImageTree::CHECK_MIXED},
        {"ticked and boxless", {1, 2}, WImageTree::CHECK_MIXED},
        {"no children keeps its own", {}, WImageTree::CHECK_ON},
    };
    for (const ParentCase& c : cases) {
        m_pTree->DeleteAllItems();
        HTREEITEM hParent = insert("parent", 1);
        for (int nCheck : c.children)
            insert("child", nCheck, hParent);
        EXPECT_EQ(check(hParent), c.expected) << c.name;
    }
}

TEST_F(ImageTreeTest, BoxlessItemReadsAsMixedAndHasNoStateImage)
{
    HTREEITEM hItem = insert("plain", 2);
    EXPECT_EQ(stateImage(hItem), 0u);
    EXPECT_EQ(check(hItem), WImageTree::CHECK_MIXED);
}

TEST_F(ImageTreeTest, SetCheckSpreadsThroughTheSubtreeAndUpdatesAncestors)
{
    HTREEITEM hRoot = insert("root", 0);
    HTREEITEM hA = insert("a", 0, hRoot);
    HTREEITEM hA1 = insert("a1", 0, hA);
    HTREEITEM hA2 = insert("a2", 1, hA);
    HTREEITEM hB = insert("b", 0, hRoot);
    HTREEITEM hB1 = insert("b1", 0, hB);
    ASSERT_EQ(check(hRoot), WImageTree::CHECK_MIXED);

    m_pTree->SetCheck(hA, WImageTree::CHECK_ON);
    EXPECT_EQ(check(hA1), WImageTree::CHECK_ON);
    EXPECT_EQ(check(hA2), WImageTree::CHECK_ON);
    EXPECT_EQ(check(hB1), WImageTree::CHECK_OFF) << "a sibling's subtree stays";
    EXPECT_EQ(check(hRoot), WImageTree::CHECK_MIXED);

    m_pTree->Toggle(hRoot); // mixed becomes ticked
    for (HTREEITEM h : {hRoot, hA, hA1, hA2, hB, hB1})
        EXPECT_EQ(check(h), WImageTree::CHECK_ON);
    m_pTree->Toggle(hB1);
    EXPECT_EQ(check(hB), WImageTree::CHECK_OFF);
    EXPECT_EQ(check(hRoot), WImageTree::CHECK_MIXED);
}

TEST_F(ImageTreeTest, ClickOnBoxShowsPressedThenTogglesAndNotifies)
{
    HTREEITEM hItem = insert("item", 0);
    POINT pt = boxPoint(hItem);
    testing_support::MousePress(m_hTree, pt.x, pt.y);
    Pump();
    EXPECT_EQ(stateImage(hItem), 4u) << "unticked, pressed";
    EXPECT_EQ(m_pTree->GetSelectedItem(), nullptr) << "the press does not select";
    testing_support::MouseRelease(m_hTree, pt.x, pt.y);
    Pump();
    EXPECT_EQ(stateImage(hItem), 2u);
    EXPECT_EQ(TakeCodes(IDC_TREE), std::vector<int>{WImageTree::NOTIFY_TOGGLED});
}

TEST_F(ImageTreeTest, ReleaseAwayFromTheBoxLeavesItUnchangedAndUnpressed)
{
    HTREEITEM hItem = insert("item", 1);
    POINT pt = boxPoint(hItem);
    testing_support::MousePress(m_hTree, pt.x, pt.y);
    Pump();
    testing_support::MouseMoveTo(m_hTree, pt.x + 60, pt.y + 40);
    Pump();
    EXPECT_EQ(stateImage(hItem), 2u) << "moving off shows the plain picture";
    testing_support::MouseMoveTo(m_hTree, pt.x, pt.y);
    Pump();
    EXPECT_EQ(stateImage(hItem), 5u) << "moving back shows it pressed again";
    testing_support::MouseMoveTo(m_hTree, pt.x + 60, pt.y + 40);
    testing_support::MouseRelease(m_hTree, pt.x + 60, pt.y + 40);
    Pump();
    EXPECT_EQ(check(hItem), WImageTree::CHECK_ON);
    EXPECT_EQ(stateImage(hItem), 2u);
    EXPECT_TRUE(TakeCodes(IDC_TREE).empty());
}

TEST_F(ImageTreeTest, DoubleClickTogglesTwice)
{
    HTREEITEM hItem = insert("item", 1);
    POINT pt = boxPoint(hItem);
    for (int i = 0; i < 2; ++i) {
        testing_support::MousePress(m_hTree, pt.x, pt.y);
        testing_support::MouseRelease(m_hTree, pt.x, pt.y);
    }
    Pump();
    EXPECT_EQ(check(hItem), WImageTree::CHECK_ON);
    EXPECT_EQ(TakeCodes(IDC_TREE).size(), 2u);
}

TEST_F(ImageTreeTest, SpaceTogglesTheCaretItemOnly)
{
    HTREEITEM hItem = insert("item", 0);
    ::SetFocus(m_hTree);
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(check(hItem), WImageTree::CHECK_OFF) << "no caret item";
    EXPECT_TRUE(TakeCodes(IDC_TREE).empty());

    m_pTree->SelectItem(hItem);
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(check(hItem), WImageTree::CHECK_ON);
    EXPECT_EQ(stateImage(hItem), 2u);
    EXPECT_EQ(TakeCodes(IDC_TREE), std::vector<int>{WImageTree::NOTIFY_TOGGLED});
}

TEST_F(ImageTreeTest, TheToggleIsReportedBeforeTheReleaseIsHandled)
{
    HTREEITEM hItem = insert("item", 0);
    m_pTree->SelectItem(hItem);
    ::SendMessage(m_hTree, WM_KEYDOWN, VK_SPACE, 0);
    // Nothing is pumped: the parent has the notification when the key's release returns.
    ::SendMessage(m_hTree, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(TakeCodes(IDC_TREE), std::vector<int>{WImageTree::NOTIFY_TOGGLED});
    EXPECT_EQ(check(hItem), WImageTree::CHECK_ON);
}

TEST_F(ImageTreeTest, FlatEntryPointsRefuseOtherWindows)
{
    EXPECT_EQ(ImageTreeAttach(m_hDialog, IDC_TREE), 0) << "already attached";
    EXPECT_EQ(ImageTreeAttach(m_hDialog, 9999), 0);
    TVINSERTSTRUCT ins{};
    EXPECT_EQ(ImageTreeInsertItem(m_hDialog, IDC_OTHER_EDIT, &ins, 1), nullptr);
    EXPECT_EQ(ImageTreeGetCheck(m_hDialog, IDC_OTHER_EDIT, nullptr), 0);
    // Item id -1 names the tree window itself.
    EXPECT_NE(ImageTreeInsertItem(m_hTree, -1, &ins, 1), nullptr);
}

TEST_F(ImageTreeTest, BoxesAreDrawnFromThePictures)
{
    HTREEITEM hOff = insert("off", 0);
    HTREEITEM hOn = insert("on", 1);
    const POINT off = boxOrigin(hOff);
    const POINT on = boxOrigin(hOn);
    // The frame's top edge, the inside and the tick's lowest pixel.
    EXPECT_EQ(pixelAt(off, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(pixelAt(off, 6, 9), RGB(255, 255, 255));
    EXPECT_EQ(pixelAt(on, 6, 9), RGB(0, 0, 0));
    EXPECT_EQ(pixelAt(on, 3, 3), RGB(255, 255, 255));

    POINT pt = boxPoint(hOff);
    testing_support::MousePress(m_hTree, pt.x, pt.y);
    Pump();
    EXPECT_EQ(pixelAt(off, 3, 3), RGB(192, 192, 192)) << "pressed look";
    testing_support::MouseRelease(m_hTree, pt.x, pt.y);
    Pump();
    EXPECT_EQ(pixelAt(off, 6, 9), RGB(0, 0, 0)) << "ticked now";
}

} // namespace
