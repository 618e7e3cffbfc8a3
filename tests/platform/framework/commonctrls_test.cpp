// The framework objects of the common controls: the image list owns its list, and the tree,
// list, slider, spin and progress wrappers reach their controls' items and values.
#include "apptest.h"
#include "controlparent.h"

#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"

namespace {

class CommonCtrlsTest : public ControlParentTest {};

TEST_F(CommonCtrlsTest, TheImageListObjectOwnsItsList)
{
    HIMAGELIST handle = nullptr;
    {
        CImageList images;
        ASSERT_TRUE(images.Create(4, 4, ILC_MASK, 2, 1));
        handle = images.GetSafeHandle();
        CBitmap strip;
        ASSERT_TRUE(strip.CreateBitmap(8, 4, 1, 32, nullptr));
        EXPECT_EQ(images.Add(&strip, RGB(0, 0, 255)), 0);
        EXPECT_EQ(images.GetImageCount(), 2);
        EXPECT_EQ(ImageList_GetImageCount(handle), 2);
    }
    EXPECT_EQ(ImageList_GetImageCount(handle), 0) << "destroyed with the object";
    CImageList kept;
    kept.Create(4, 4, ILC_MASK, 1, 1);
    HIMAGELIST detached = kept.Detach();
    kept.DeleteImageList();
    EXPECT_TRUE(ImageList_Destroy(detached)) << "a detached list is the caller's";
}

TEST_F(CommonCtrlsTest, TheTreeWrapperInsertsWalksAndReadsItems)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 200, 150), &m_parent, 101));
    HTREEITEM root = tree.InsertItem("Group");
    HTREEITEM a = tree.InsertItem("Beta", root, TVI_SORT);
    HTREEITEM b = tree.InsertItem("Alpha", 1, 2, root, TVI_SORT);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), b) << "sorted";
    EXPECT_EQ(tree.GetNextSiblingItem(b), a);
    EXPECT_EQ(tree.GetParentItem(a), root);
    EXPECT_TRUE(tree.ItemHasChildren(root));
    EXPECT_EQ(tree.GetItemText(a), "Beta");
    EXPECT_TRUE(tree.SetItemText(a, "Gamma"));
    EXPECT_EQ(tree.GetItemText(a), "Gamma");
    tree.SetItemData(a, 77);
    EXPECT_EQ(tree.GetItemData(a), 77u);
    tree.SetItemState(a, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);
    EXPECT_EQ(tree.GetItemState(a, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    int image = 0, selected = 0;
    EXPECT_TRUE(tree.GetItemImage(b, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 2);
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(a, &r, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(r.CenterPoint(), &flags), a);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    EXPECT_EQ(tree.GetCount(), 3u);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(CommonCtrlsTest, TheListWrapperHandlesColumnsItemsAndStates)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 250, 150), &m_parent, 102));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60), 1);
    EXPECT_EQ(list.GetColumnWidth(1), 60);
    EXPECT_EQ(list.InsertItem(0, "first"), 0);
    EXPECT_EQ(list.InsertItem(1, "second", 0), 1);
    EXPECT_TRUE(list.SetItemText(1, 1, "12 KB"));
    EXPECT_EQ(list.GetItemText(1, 1), "12 KB");
    EXPECT_EQ(list.GetItemText(0, 0), "first");
    list.SetItemData(1, 5);
    EXPECT_EQ(list.GetItemData(1), 5u);
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = "SECOND";
    EXPECT_EQ(list.FindItem(&find), 1);
    CRect r;
    ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_BOUNDS));
    EXPECT_EQ(list.HitTest(r.CenterPoint()), 0);
    EXPECT_NE(list.GetHeaderCtrl(), nullptr);
}

TEST_F(CommonCtrlsTest, SliderSpinAndProgressWrappersKeepTheirValues)
{
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE | TBS_ENABLESELRANGE, CRect(0, 0, 200, 30), &m_parent, 103));
    slider.SetRange(10, 90);
    slider.SetPos(200);
    EXPECT_EQ(slider.GetPos(), 90);
    slider.SetSelection(20, 40);
    int lo = 0, hi = 0;
    slider.GetSelection(lo, hi);
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, 40);

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_VISIBLE, CRect(0, 40, 60, 60), &m_parent, 104));
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_VISIBLE | UDS_SETBUDDYINT, CRect(60, 40, 76, 60), &m_parent, 105));
    spin.SetBuddy(&buddy);
    spin.SetRange(0, 50);
    spin.SetPos(12);
    CString text;
    buddy.GetWindowText(text);
    EXPECT_EQ(text, "12");
    spin.GetRange(lo, hi);
    EXPECT_EQ(hi, 50);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_VISIBLE, CRect(0, 70, 200, 90), &m_parent, 106));
    progress.SetRange32(0, 10);
    progress.SetStep(3);
    progress.StepIt();
    progress.OffsetPos(2);
    EXPECT_EQ(progress.GetPos(), 5);
}

} // namespace
