// The tool bars dialog.
#include "bars/customize/toolbarsdialog.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"

#include <algorithm>
#include <cstdio>

BEGIN_MESSAGE_MAP(WToolBarsDialog, WProdDialog)
    ON_COMMAND(IDC_NEW, OnNew)
    ON_COMMAND(IDC_DELETE, OnDeleteOrReset)
    ON_COMMAND(IDC_CUSTOMIZE, OnCustomize)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnListClick)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_LIST, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST, OnEndLabelEdit)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(LVN_KEYDOWN, IDC_LIST, OnListKeyDown)
END_MESSAGE_MAP()

// Context help from the template's help-id map; no menu table, the help flag set.
WToolBarsDialog::WToolBarsDialog() : WProdDialog(IDD, 0, nullptr, TRUE, nullptr) {}

WToolBarsDialog::~WToolBarsDialog() = default;

void WToolBarsDialog::DoDataExchange(CDataExchange* pDX)
{
    WProdDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_SIZE_SMALL, m_sizeSmall);
    DDX_Control(pDX, IDC_SIZE_MEDIUM, m_sizeMedium);
    DDX_Control(pDX, IDC_SIZE_LARGE, m_sizeLarge);
    DDX_Control(pDX, IDC_DELETE, m_deleteButton);
}

BOOL WToolBarsDialog::OnInitDialog()
{
    WProdDialog::OnInitDialog();
    m_list.ModifyStyle(0, LVS_SHOWSELALWAYS);
    if (m_stateImages.Create(IDB_STATE_IMAGES, 15, 7, RGB(0, 0, 255))) {
        m_stateImages.SetBkColor(::GetSysColor(COLOR_WINDOW));
        m_list.SetImageList(&m_stateImages, LVSIL_STATE);
    }
    m_list.InsertColumn(0, "");
    FillList(TRUE);
    if (m_list.GetItemCount() > 0) {
        m_list.SetFocus();
        SelectItem(0);
    }
    const BarModuleState& module = BarModule();
    CWnd* newButton = GetDlgItem(IDC_NEW);
    CWnd* customize = GetDlgItem(IDC_CUSTOMIZE);
    CWnd* buttons[] = {newButton, &m_deleteButton, customize};
    if (module.customDragLocked == 1) {
        for (CWnd* button : buttons) {
            if (button != nullptr && button->m_hWnd != nullptr) {
                button->SetWindowPos(nullptr, 10000, 10000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                button->ShowWindow(SW_HIDE);
            }
        }
    }
    // The Customize button follows the command's state in the frame.
    BOOL customizeEnabled = FALSE;
    if (customize != nullptr) {
        CCmdUI state;
        state.m_nID = IDC_CUSTOMIZE;
        state.m_pOther = customize;
        CWnd* target = m_pFrame != nullptr ? static_cast<CWnd*>(m_pFrame) : AfxGetMainWnd();
        if (target != nullptr)
            state.DoUpdate(target, TRUE);
        else
            customize->EnableWindow(FALSE);
        customizeEnabled = customize->IsWindowEnabled();
    }
    // Bars can be made, deleted and customised only while customising by dragging is allowed.
    if (!(module.customDragLocked == 0 && customizeEnabled)) {
        for (CWnd* button : buttons) {
            if (button != nullptr && button->m_hWnd != nullptr)
                button->EnableWindow(FALSE);
        }
    }
    return TRUE;
}

WOrvexToolBar* WToolBarsDialog::BarOf(int item) const
{
    return reinterpret_cast<WOrvexToolBar*>(m_list.GetItemData(item));
}

BOOL WToolBarsDialog::IsItemTicked(int item) const
{
    return (m_list.GetItemState(item, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(STATE_SHOW);
}

void WToolBarsDialog::AppendItem(LPCSTR text, WOrvexToolBar* bar, BOOL ticked)
{
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    item.iItem = m_list.GetItemCount();
    item.pszText = const_cast<LPSTR>(text);
    item.lParam = reinterpret_cast<LPARAM>(bar);
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(ticked ? STATE_SHOW : STATE_HIDE);
    m_list.InsertItem(&item);
}

void WToolBarsDialog::FillList(BOOL setRadios)
{
    m_list.DeleteAllItems();
    int firstSize = -1;
    BOOL mixed = FALSE;
    if (BarList* list = BarListOf(m_pFrame)) {
        for (WOrvexToolBar* bar : list->bars) {
            const BOOL visible = bar->m_hWnd != nullptr && bar->IsWindowVisible();
            if (bar->m_listedWhenVisible != 0 && !visible)
                continue;
            CString caption;
            bar->GetWindowText(caption);
            AppendItem(caption, bar, visible);
            if (firstSize < 0)
                firstSize = bar->m_sizeMode;
            else if (bar->m_sizeMode != firstSize)
                mixed = TRUE;
        }
    }
    FitColumn();
    if (!setRadios)
        return;
    m_sizeSmall.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    m_sizeMedium.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    m_sizeLarge.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    if (mixed || firstSize < 0)
        return;
    CWnd& radio = firstSize == 0 ? m_sizeSmall : firstSize == 1 ? m_sizeMedium : m_sizeLarge;
    radio.SendMessage(BM_SETCHECK, BST_CHECKED);
}

void WToolBarsDialog::FitColumn()
{
    int widest = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        widest = std::max(widest, m_list.GetStringWidth(m_list.GetItemText(i, 0)));
    m_list.SetColumnWidth(0, widest + 25);
}

void WToolBarsDialog::SelectItem(int item)
{
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(item, FALSE);
    m_list.RedrawItems(item, item);
}

void WToolBarsDialog::EditAgain(int item)
{
    m_list.SetFocus();
    m_list.EditLabel(item);
}

void WToolBarsDialog::OnNew()
{
    CString base = ResLoadString(IDS_NEW_NAME);
    CString name;
    for (int n = 1; n <= 999; ++n) {
        char text[300];
        std::snprintf(text, sizeof text, "%s%d", static_cast<LPCSTR>(base), n);
        name = text;
        LVFINDINFO find{};
        find.flags = LVFI_STRING;
        find.psz = text;
        if (m_list.FindItem(&find, -1) < 0)
            break;
    }
    AppendItem(name, nullptr, TRUE);
    const int item = m_list.GetItemCount() - 1;
    m_list.SetFocus();
    m_list.EditLabel(item);
}

void WToolBarsDialog::OnDeleteOrReset()
{
    const int item = SelectedItem();
    if (item < 0)
        return;
    WOrvexToolBar* bar = BarOf(item);
    if (bar != nullptr && bar->m_builtIn) {
        CString text = ResLoadString(IDS_RESET_ASK_1);
        text += m_list.GetItemText(item, 0);
        text += ResLoadString(IDS_RESET_ASK_2);
        if (AfxMessageBox(text, MB_OKCANCEL) == IDOK)
            bar->ResetItems();
        return;
    }
    if (bar != nullptr)
        m_pendingDeletes.push_back(bar);
    m_list.DeleteItem(item);
    const int count = m_list.GetItemCount();
    if (count > 0) {
        m_list.SetFocus();
        SelectItem(std::min(item, count - 1));
    }
}

void WToolBarsDialog::OnCustomize()
{
    m_customizeRequested = 1;
    OnOK();
}

void WToolBarsDialog::ToggleItem(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    const int state = IsItemTicked(item) ? STATE_HIDE : STATE_SHOW;
    m_list.SetItemState(item, INDEXTOSTATEIMAGEMASK(state), LVIS_STATEIMAGEMASK);
    m_list.RedrawItems(item, item);
}

void WToolBarsDialog::OnListClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    m_list.ScreenToClient(&point);
    UINT flags = 0;
    const int item = m_list.HitTest(point, &flags);
    if (item >= 0 && (flags & LVHT_ONITEMSTATEICON) != 0)
        ToggleItem(item);
}

void WToolBarsDialog::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == VK_SPACE)
        ToggleItem(SelectedItem());
}

void WToolBarsDialog::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLVDISPINFO* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    WOrvexToolBar* bar = BarOf(info->item.iItem);
    *pResult = FALSE;
    if (bar != nullptr && bar->m_builtIn) {
        AfxMessageBox(ResLoadString(IDS_BUILT_IN_NAME));
        *pResult = TRUE;
    }
}

void WToolBarsDialog::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // The list never takes the text itself: the item is changed here when the name is good.
    *pResult = FALSE;
    const NMLVDISPINFO* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    if (info->item.pszText == nullptr)
        return;
    const int item = info->item.iItem;
    CString name = info->item.pszText;
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty()) {
        AfxMessageBox(ResLoadString(IDS_EMPTY_NAME));
        EditAgain(item);
        return;
    }
    if (BarFindByCaption(name, m_pFrame) != nullptr) {
        CString text = ResLoadString(IDS_NAME_TAKEN_1);
        text += name;
        text += ResLoadString(IDS_NAME_TAKEN_2);
        AfxMessageBox(text);
        EditAgain(item);
        return;
    }
    m_list.SetItemText(item, 0, name);
    FitColumn();
    m_list.EnsureVisible(item, FALSE);
}

void WToolBarsDialog::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMLISTVIEW* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if ((change->uChanged & LVIF_STATE) == 0 || m_deleteButton.m_hWnd == nullptr)
        return;
    const BOOL was = (change->uOldState & LVIS_SELECTED) != 0;
    const BOOL now = (change->uNewState & LVIS_SELECTED) != 0;
    if (was && !now) {
        m_deleteButton.SetWindowText(ResLoadString(IDS_DELETE));
        m_deleteButton.EnableWindow(FALSE);
    } else if (!was && now) {
        WOrvexToolBar* bar = BarOf(change->iItem);
        const BOOL reset = bar != nullptr && (bar->m_builtIn || bar->m_sourceOnly);
        m_deleteButton.SetWindowText(ResLoadString(reset ? IDS_RESET : IDS_DELETE));
        m_deleteButton.EnableWindow(bar == nullptr || !bar->m_sourceOnly);
    }
}

void WToolBarsDialog::OnOK()
{
    for (WOrvexToolBar* bar : m_pendingDeletes)
        BarDelete(bar);
    m_pendingDeletes.clear();

    int sizeMode = -1;
    if (m_sizeLarge.SendMessage(BM_GETCHECK) == BST_CHECKED)
        sizeMode = 2;
    else if (m_sizeMedium.SendMessage(BM_GETCHECK) == BST_CHECKED)
        sizeMode = 1;
    else if (m_sizeSmall.SendMessage(BM_GETCHECK) == BST_CHECKED)
        sizeMode = 0;

    const int count = m_list.GetItemCount();
    std::vector<int> show, hide;
    show.reserve(count + 1);
    hide.reserve(count + 1);
    int item = 0;
    for (; item < count; ++item) {
        WOrvexToolBar* bar = BarOf(item);
        if (bar == nullptr)
            break;
        if (sizeMode >= 0)
            bar->SetSizeMode(sizeMode);
        const BOOL ticked = IsItemTicked(item);
        const BOOL visible = bar->IsWindowVisible();
        if (ticked && !visible)
            show.push_back(bar->m_barId);
        else if (!ticked && visible)
            hide.push_back(bar->m_barId);
        const CString text = m_list.GetItemText(item, 0);
        CString caption;
        bar->GetWindowText(caption);
        CFrameWnd* floating = bar->IsFloating() ? bar->HoldingFrame() : nullptr;
        if (!bar->m_builtIn && caption != text) {
            bar->SetWindowText(text);
            if (floating != nullptr)
                floating->SetWindowText(text);
        }
        if (floating != nullptr)
            floating->RecalcLayout();
    }
    show.push_back(0);
    hide.push_back(0);
    BarShowBarSet(show.data(), hide.data(), m_pFrame);

    // The new bars follow the existing ones: each floats, placed down and to the right of the
    // one before while it stays on the screen.
    if (sizeMode < 0) {
        BarList* list = BarListOf(m_pFrame);
        sizeMode = list != nullptr && !list->bars.empty() ? list->bars.front()->m_sizeMode : 0;
    }
    CPoint position(100, 100);
    for (; item < count; ++item) {
        if (position.x + 2 * ::GetSystemMetrics(SM_CYCAPTION) < ::GetSystemMetrics(SM_CXFULLSCREEN))
            position.x += ::GetSystemMetrics(SM_CYSMCAPTION);
        if (position.y + 2 * ::GetSystemMetrics(SM_CYCAPTION) < ::GetSystemMetrics(SM_CYFULLSCREEN))
            position.y += ::GetSystemMetrics(SM_CYSMCAPTION);
        BarCreateNew(m_pFrame, m_list.GetItemText(item, 0), sizeMode, position.x, position.y,
                     IsItemTicked(item), nullptr);
    }
    EndDialog(IDOK);
    CFrameWnd* frame = m_pFrame != nullptr ? m_pFrame : BarGetMainFrame();
    if (frame != nullptr)
        frame->RecalcLayout();
}

void BarRunToolBarsDialog()
{
    CFrameWnd* frame = BarGetMainFrame();
    WToolBarsDialog dialog;
    dialog.m_pFrame = frame;
    if (dialog.DoModal() == IDOK && dialog.m_customizeRequested == 1 && frame != nullptr)
        frame->PostMessage(WM_COMMAND, MAKEWPARAM(WToolBarsDialog::IDC_CUSTOMIZE, 1), 0);
}
