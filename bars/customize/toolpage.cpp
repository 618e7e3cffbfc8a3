// The tool-bar page of the customisation sheet and its button bar.
#include "bars/customize/toolpage.h"

#include "bars/commandregistry.h"
#include "bars/customize/menulabel.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

#include <string>

// ---------------------------------------------------------------------------------------------
// WOrvexDialogToolBar

WOrvexDialogToolBar::WOrvexDialogToolBar() { m_sourceOnly = 1; }

void WOrvexDialogToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    if (pTarget == nullptr)
        return;
    for (WToolBarItem* item : Items()) {
        if (item->IsSeparator())
            continue;
        item->SetEnabled(TRUE);
        item->SetCheck(0);
    }
}

void WOrvexDialogToolBar::StartItemDrag(int x, int y)
{
    CPoint client(x, y);
    ScreenToClient(&client);
    WToolBarItem* item = CapturedItem() != nullptr ? CapturedItem() : ItemAt(client);
    if (item != nullptr && m_pPage != nullptr && m_pPage->m_description.m_hWnd != nullptr) {
        CString prompt;
        item->GetStatusText(prompt);
        m_pPage->m_description.SetWindowText(prompt);
    }
    WOrvexToolBar::StartItemDrag(x, y);
}

BOOL WOrvexDialogToolBar::InSheet(int x, int y) const
{
    if (m_pPage == nullptr || m_pPage->m_hWnd == nullptr)
        return FALSE;
    CWnd* sheet = m_pPage->GetParent();
    if (sheet == nullptr)
        return FALSE;
    CRect rect;
    sheet->GetWindowRect(&rect);
    return rect.PtInRect(CPoint(x, y));
}

void WOrvexDialogToolBar::DropItem(int x, int y)
{
    if (InSheet(x, y)) {
        // Dropped back onto the sheet: nothing changes.
        EndItemDrag();
        m_dragItem = nullptr;
        return;
    }
    WToolBarItem* item = m_dragItem;
    const CRect outline = m_floatDragRect;
    const BOOL overBar = BarNear(x, y, outline) != nullptr;
    WOrvexToolBar::DropItem(x, y);
    if (overBar || item == nullptr || ItemIndex(item) < 0)
        return;
    // Dropped into empty space: a new floating bar with a copy of the button.
    CFrameWnd* frame = m_frame != nullptr ? m_frame : BarGetMainFrame();
    if (frame == nullptr)
        return;
    CString caption;
    BarMakeUniqueName(frame, caption);
    BarList* list = BarListOf(frame);
    const int sizeMode = list != nullptr && !list->bars.empty() ? list->bars.front()->m_sizeMode : 0;
    BarCreateNew(frame, caption, sizeMode, outline.left - 6, outline.top - (::GetSystemMetrics(SM_CYSMCAPTION) + 4),
                 TRUE, item);
}

HCURSOR WOrvexDialogToolBar::SetItemDragCursor(int x, int y)
{
    if (m_itemDragging && InSheet(x, y))
        return ::SetCursor(BarModule().copyCursor);
    return WOrvexToolBar::SetItemDragCursor(x, y);
}

LRESULT WOrvexDialogToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        WToolBarItem* item = CapturedItem() != nullptr ? CapturedItem() : ItemAt(point);
        if (item != nullptr && !item->IsSeparator()) {
            ClientToScreen(&point);
            StartItemDrag(point.x, point.y);
        }
        return 0;
    }
    // The bar only offers its buttons for dragging: no clicks, no presses, no context menu.
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return 0;
    default:
        return WOrvexToolBar::WindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// WToolPage

IMPLEMENT_DYNAMIC(WToolPage, WProdPage)

BEGIN_MESSAGE_MAP(WToolPage, WProdPage)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnTreeSelChanged)
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_NCPAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

WToolPage::WToolPage(WCommandRegistry* registry) : WProdPage(IDD, 0, nullptr, 0, 0), m_pRegistry(registry)
{
    m_bar.m_pPage = this;
}

void WToolPage::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
    DDX_Control(pDX, IDC_CATEGORY_HINT, m_categoryHint);
    DDX_Control(pDX, IDC_DESCRIPTION, m_description);
}

BOOL WToolPage::OnInitDialog()
{
    WProdPage::OnInitDialog();
    CRect rect(0, 0, 0, 0);
    if (CWnd* frameControl = GetDlgItem(IDC_FRAME)) {
        frameControl->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    rect.left += 5;
    rect.top += 20;
    rect.right -= 5;
    rect.bottom -= 5;
    m_bar.m_frame = BarGetMainFrame();
    m_bar.CreateEx(0, AFX_WNDCONTROLBAR, nullptr, WS_CHILD | WS_VISIBLE, rect, this, AFX_IDW_TOOLBAR);
    m_bar.SetOwner(this);
    m_tree.SetOwner(this);
    ::SetWindowPos(m_bar.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const UiAppInfoRecord* info = UiGetAppInfo();
    m_tree.BuildFromMenu(m_pRegistry, info != nullptr ? info->menuResourceId : 0);
    return TRUE;
}

void WToolPage::OnContextMenu(CWnd* pWnd, CPoint point)
{
    if (m_tree.m_hWnd != nullptr) {
        CRect rect;
        m_tree.GetWindowRect(&rect);
        if (rect.PtInRect(point)) {
            m_tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tree.m_hWnd), MAKELPARAM(point.x, point.y));
            return;
        }
    }
    WProdPage::OnContextMenu(pWnd, point);
}

void WToolPage::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    FillFromSelection();
}

void WToolPage::FillFromSelection()
{
    m_description.SetWindowText("");
    HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return;
    HTREEITEM parent = m_tree.GetParentItem(item);
    if (parent != nullptr) {
        const CString category = m_tree.GetLabel(parent);
        const CString name = m_tree.GetLabel(item);
        std::string description;
        if (m_pRegistry != nullptr && m_pRegistry->GetItemDescription(category, name, description))
            m_description.SetWindowText(description.c_str());
        m_categoryHint.ShowWindow(SW_HIDE);
        FillCategoryItem();
        return;
    }
    const CString name = m_tree.GetLabel(item);
    if (m_pRegistry != nullptr && m_pRegistry->HasCategory(name)) {
        m_bar.ClearItems();
        LayoutBar();
        m_categoryHint.ShowWindow(SW_SHOW);
        m_categoryHint.Invalidate();
        return;
    }
    m_categoryHint.ShowWindow(SW_HIDE);
    FillFromMenu(name);
}

void WToolPage::FillFromMenu(const CString& menuName)
{
    m_bar.ClearItems();
    const UiAppInfoRecord* info = UiGetAppInfo();
    CMenu menu;
    if (info != nullptr && info->menuResourceId != 0 && menu.LoadMenu(info->menuResourceId)) {
        const int count = static_cast<int>(menu.GetMenuItemCount());
        for (int i = 0; i < count; ++i) {
            CString label;
            menu.GetMenuString(static_cast<UINT>(i), label, MF_BYPOSITION);
            if ((GetMenuLabelFlags(label) & MENULABEL_TOOLBAR) == 0)
                continue;
            StripMenuLabel(label, STRIP_AMPERSANDS | STRIP_TAB);
            CMenu* popup = menu.GetSubMenu(i);
            if (label != menuName || popup == nullptr)
                continue;
            const int entries = static_cast<int>(popup->GetMenuItemCount());
            for (int e = 0; e < entries; ++e) {
                CString entry;
                popup->GetMenuString(static_cast<UINT>(e), entry, MF_BYPOSITION);
                if (entry.IsEmpty())
                    m_bar.InsertItemById(m_bar.GetItemCount(), 0, nullptr);
                else if (GetMenuLabelFlags(entry) & MENULABEL_TOOLBAR)
                    m_bar.InsertItemById(m_bar.GetItemCount(), static_cast<int>(popup->GetMenuItemID(e)), nullptr);
            }
        }
    }
    LayoutBar();
    if (m_bar.m_frame != nullptr)
        m_bar.OnUpdateCmdUI(m_bar.m_frame, FALSE);
}

void WToolPage::FillCategoryItem()
{
    // A category item would be offered as forty pictures of command id 1 carrying the category
    // and item names; the item catalogue has no button kind for that id, so the bar stays empty.
    m_bar.ClearItems();
    LayoutBar();
}

void WToolPage::LayoutBar()
{
    m_bar.RecalcSizes();
    m_bar.LayoutClient();
}

void WToolPage::BeginCustomising()
{
    if (BarModule().customising != 0)
        return;
    BarModule().customising = 1;
    if (CWnd* main = AfxGetMainWnd())
        main->EnableWindow(TRUE);
    BarIdleOnce();
}

void WToolPage::EndCustomising()
{
    if (BarModule().customising != 1)
        return;
    BarModule().customising = 0;
    // The main window goes back to being the disabled owner of a sheet that is still up. When
    // the sheet itself is going (its end hid it and enabled its owner before the pages are
    // destroyed), the main window is left enabled, or nothing would take the mouse afterwards.
    CWnd* sheet = GetParent();
    if (sheet != nullptr && sheet->IsWindowVisible()) {
        if (CWnd* main = AfxGetMainWnd())
            main->EnableWindow(FALSE);
        sheet->EnableWindow(TRUE);
    }
    BarIdleOnce();
}

void WToolPage::OnWindowPosChanged(WINDOWPOS* pPos)
{
    WProdPage::OnWindowPosChanged(pPos);
    if (pPos->flags & SWP_SHOWWINDOW)
        BeginCustomising();
    else if (pPos->flags & SWP_HIDEWINDOW)
        EndCustomising();
}

void WToolPage::OnNcPaint()
{
    WProdPage::OnNcPaint();
    if (m_firstPaintPending) {
        m_firstPaintPending = 0;
        BeginCustomising();
    }
}

void WToolPage::OnDestroy()
{
    EndCustomising();
    WProdPage::OnDestroy();
}
