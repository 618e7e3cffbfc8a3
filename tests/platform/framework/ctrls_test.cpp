// The control wrappers: list and combo boxes, edits, and a bitmap button that draws the face
// of its state through the owner-draw message its parent passes on.
#include "apptest.h"
#include "controlparent.h"

#include "platform/framework/bitmapbutton.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/msgmap.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"

namespace {

// A parent that colours its static controls.
class CColouringParent : public CWnd {
public:
    CBrush m_brush{RGB(0, 160, 0)};
    UINT m_nLastKind = 99;

protected:
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        m_nLastKind = nCtlColor;
        if (nCtlColor != CTLCOLOR_STATIC)
            return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
        pDC->SetBkColor(RGB(0, 160, 0));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouringParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class CtrlsTest : public ControlParentTest {};

COLORREF ScreenPixel(CWnd* pWnd, int x, int y)
{
    POINT pt{x, y};
    pWnd->ClientToScreen(&pt);
    HDC hdc = ::GetDC(nullptr);
    COLORREF colour = ::GetPixel(hdc, pt.x, pt.y);
    ::ReleaseDC(nullptr, hdc);
    return colour;
}

} // namespace

TEST_F(CtrlsTest, ListAndComboBoxItems)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &m_parent, 10));
    EXPECT_EQ(list.AddString("beta"), 0);
    EXPECT_EQ(list.AddString("alpha"), 1);
    EXPECT_EQ(list.InsertString(0, "first"), 0);
    EXPECT_EQ(list.GetCount(), 3);
    list.SetItemData(2, 1234);
    EXPECT_EQ(list.GetItemData(2), 1234u);
    list.SetCurSel(1);
    EXPECT_EQ(list.GetCurSel(), 1);
    CString text;
    EXPECT_EQ(list.GetText(2, text), 5);
    EXPECT_EQ(text, "alpha");
    EXPECT_EQ(list.GetText(7, text), LB_ERR);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(list.FindStringExact(-1, "ALPHA"), 2);

    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 110, 100, 200), &m_parent, 11));
    combo.AddString("one");
    combo.AddString("two");
    EXPECT_EQ(combo.SelectString(-1, "tw"), 1);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.GetLBText(0, text), 3);
    EXPECT_EQ(text, "one");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(CtrlsTest, EditSelectionAndReplacement)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &m_parent, 12));
    edit.SetWindowText("hello world");
    edit.SetSel(6, 11);
    int nStart = 0, nEnd = 0;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 6);
    EXPECT_EQ(nEnd, 11);
    edit.ReplaceSel("there");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "hello there");
    EXPECT_TRUE(edit.GetModify());
}

TEST_F(CtrlsTest, BitmapButtonDrawsTheFaceOfItsState)
{
    HWND hButton = ::CreateWindowEx(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 50, 30,
                                    m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(13)), nullptr,
                                    nullptr);
    ASSERT_NE(hButton, nullptr);
    CBitmapButton button;
    ASSERT_TRUE(button.AutoLoad(13, &m_parent));
    CRect rect;
    button.GetClientRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(8, 6));
    button.Invalidate();
    platform::WinPumpMessages();
    EXPECT_EQ(ScreenPixel(&button, 3, 3), RGB(255, 0, 0));
    button.SetState(TRUE);
    platform::WinPumpMessages();
    EXPECT_EQ(ScreenPixel(&button, 3, 3), RGB(0, 0, 255));
}

TEST_F(CtrlsTest, ParentColoursItsStaticControl)
{
    CColouringParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "colours", WS_POPUP | WS_VISIBLE, 320, 0, 200, 100, nullptr, nullptr));
    CStatic label;
    ASSERT_TRUE(label.Create("", WS_VISIBLE | SS_LEFT, CRect(10, 10, 110, 40), &parent));
    label.Invalidate();
    platform::WinPumpMessages();
    EXPECT_EQ(parent.m_nLastKind, static_cast<UINT>(CTLCOLOR_STATIC));
    EXPECT_EQ(ScreenPixel(&label, 50, 15), RGB(0, 160, 0));
    parent.DestroyWindow();
}
