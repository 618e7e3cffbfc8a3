// CPropertySheet: the sheet's window, its tab control, pages and buttons, page changes with
// the pages' say, applying, and the wizard's Back, Next and Finish.
#include "platform/framework/propertysheet.h"

#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/propertypage.h"

#include <algorithm>

namespace {

// Pixel metrics of the sheet's layout.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK;

} // namespace

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_WM_CREATE()
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_SHEET_HELP, OnHelp)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
    ON_MESSAGE(PSM_CHANGED, OnPageChanged)
    ON_MESSAGE(PSM_UNCHANGED, OnPageChanged)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_nStartPage(static_cast<int>(iSelectPage))
{
    m_pParentWnd = pParentWnd;
    AfxLoadString(nIDCaption, m_strCaption);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption), m_nStartPage(static_cast<int>(iSelectPage))
{
    m_pParentWnd = pParentWnd;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    if (m_hWnd == nullptr)
        return;
    int nPage = GetPageCount() - 1;
    if (!CreatePageWindow(pPage)) {
        m_pages.pop_back();
        return;
    }
    InsertTab(nPage);
    Layout();
}

void CPropertySheet::RemovePage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return;
    if (m_hWnd != nullptr) {
        if (CWnd* pTab = GetTabControl())
            pTab->SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nPage));
        pPage->DestroyWindow();
    }
    m_pages.erase(m_pages.begin() + nPage);
    pPage->m_pSheet = nullptr;
    if (m_nCurPage == nPage) {
        m_nCurPage = -1;
        if (m_hWnd != nullptr && !m_pages.empty())
            ShowPage(std::min(nPage, GetPageCount() - 1));
    } else if (m_nCurPage > nPage) {
        --m_nCurPage;
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const { return m_hWnd != nullptr ? m_nCurPage : m_nStartPage; }

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (GetPage(nPage) == nullptr)
        return FALSE;
    if (m_hWnd == nullptr) {
        m_nStartPage = nPage;
        return TRUE;
    }
    if (nPage == m_nCurPage)
        return TRUE;
    if (!LeaveActivePage())
        return FALSE;
    ShowPage(nPage);
    return TRUE;
}

void CPropertySheet::SetTitle(LPCSTR lpszText)
{
    m_strCaption = lpszText;
    if (m_hWnd != nullptr)
        SetWindowText(lpszText);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    m_dwWizButtons = dwFlags;
    if (m_hWnd != nullptr)
        UpdateWizardButtons();
}

void CPropertySheet::SetFinishText(LPCSTR lpszText)
{
    m_strFinishText = lpszText;
    m_dwWizButtons |= PSWIZB_FINISH;
    if (m_hWnd != nullptr) {
        SetDlgItemText(ID_WIZFINISH, lpszText);
        UpdateWizardButtons();
    }
}

void CPropertySheet::PressButton(int nButton)
{
    static const UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL, ID_SHEET_HELP};
    if (nButton < 0 || nButton >= static_cast<int>(sizeof(ids) / sizeof(ids[0])) || m_hWnd == nullptr)
        return;
    UINT nID = ids[nButton];
    HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(nID));
    // Posted, so that a page pressing a button from its own handler finishes that first.
    PostMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hWndButton));
}

void CPropertySheet::BuildTemplate(DWORD dwStyle)
{
    // The size is set when the pages are known (Layout).
    m_template = std::make_unique<platform::DlgTemplateWriter>(dwStyle, 0, 0, 0, 0, m_strCaption, "MS Sans Serif");
}

INT_PTR CPropertySheet::DoModal()
{
    BuildTemplate(kModalStyle);
    m_lpszTemplateName = nullptr;
    m_lpDialogTemplate = m_template->Get();
    return CDialog::DoModal();
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (dwStyle == static_cast<DWORD>(-1))
        dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_3DLOOK;
    BuildTemplate(dwStyle);
    m_lpszTemplateName = nullptr;
    if (!CreateIndirect(m_template->Get(), pParentWnd))
        return FALSE;
    if (dwExStyle != 0)
        ModifyStyleEx(0, dwExStyle);
    return TRUE;
}

int CPropertySheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitCommonControls();
    m_nCurPage = -1;
    HINSTANCE hInst = AfxGetInstanceHandle();
    auto font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    if (!m_bWizard) {
        HWND hWndTab = ::CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0,
                                        0, 0, m_hWnd, reinterpret_cast<HMENU>(AFX_IDC_TAB_CONTROL), hInst, nullptr);
        if (hWndTab == nullptr)
            return -1;
        ::SendMessage(hWndTab, WM_SETFONT, font, FALSE);
    }
    for (CPropertyPage* pPage : m_pages) {
        if (!CreatePageWindow(pPage))
            return -1;
    }
    for (int i = 0; i < GetPageCount(); ++i)
        InsertTab(i);

    struct Button {
        UINT nID;
        LPCSTR text;
        DWORD style;
    };
    static const Button normal[] = {{IDOK, "OK", BS_DEFPUSHBUTTON},
                                    {IDCANCEL, "Cancel", BS_PUSHBUTTON},
                                    {ID_APPLY_NOW, "&Apply Now", BS_PUSHBUTTON | WS_DISABLED},
                                    {ID_SHEET_HELP, "&Help", BS_PUSHBUTTON}};
    static const Button wizard[] = {{ID_WIZBACK, "< &Back", BS_PUSHBUTTON},
                                    {ID_WIZNEXT, "&Next >", BS_DEFPUSHBUTTON},
                                    {ID_WIZFINISH, "Finish", BS_PUSHBUTTON},
                                    {IDCANCEL, "Cancel", BS_PUSHBUTTON}};
    const Button* buttons = m_bWizard ? wizard : normal;
    size_t nButtons = m_bWizard ? sizeof(wizard) / sizeof(wizard[0]) : sizeof(normal) / sizeof(normal[0]);
    for (size_t i = 0; i < nButtons; ++i) {
        LPCSTR text = buttons[i].nID == ID_WIZFINISH && !m_strFinishText.IsEmpty() ? static_cast<LPCSTR>(m_strFinishText)
                                                                                  : buttons[i].text;
        HWND hWndButton = ::CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | buttons[i].style, 0, 0,
                                           kButtonWidth, kButtonHeight, m_hWnd,
                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(buttons[i].nID)), hInst, nullptr);
        if (hWndButton == nullptr)
            return -1;
        ::SendMessage(hWndButton, WM_SETFONT, font, FALSE);
    }
    Layout();
    UpdateApplyNow();
    if (!m_pages.empty())
        ShowPage(std::clamp(m_nStartPage, 0, GetPageCount() - 1));
    return 0;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_bWizard)
        UpdateWizardButtons();
    else
        SetDefID(IDOK);
    CenterWindow();
    return TRUE;
}

BOOL CPropertySheet::CreatePageWindow(CPropertyPage* pPage)
{
    pPage->m_pSheet = this;
    BOOL bCreated = pPage->m_lpDialogTemplate != nullptr ? pPage->CreateIndirect(pPage->m_lpDialogTemplate, this)
                                                         : pPage->Create(pPage->m_lpszTemplateName, this);
    if (!bCreated)
        return FALSE;
    // A page is a plain child of the sheet whatever frame its template asks for: its caption
    // is the text of its tab, never a title bar of its own inside the tab. The page keeps the
    // client size of its template.
    constexpr DWORD kFrameStyles = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    constexpr DWORD kFrameExStyles = WS_EX_DLGMODALFRAME;
    if ((pPage->GetStyle() & kFrameStyles) != 0 || (pPage->GetExStyle() & kFrameExStyles) != 0) {
        CRect client;
        pPage->GetClientRect(&client);
        pPage->ModifyStyle(kFrameStyles, 0);
        pPage->ModifyStyleEx(kFrameExStyles, 0);
        pPage->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // The sheet's keyboard handling reaches into the page; the page lies above the tab
    // control, which does not draw over it.
    pPage->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    pPage->ShowWindow(SW_HIDE);
    ::SetWindowPos(pPage->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (pPage->m_strCaption.IsEmpty())
        pPage->GetWindowText(pPage->m_strCaption);
    return TRUE;
}

void CPropertySheet::InsertTab(int nPage)
{
    CWnd* pTab = GetTabControl();
    CPropertyPage* pPage = GetPage(nPage);
    if (pTab == nullptr || pPage == nullptr)
        return;
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(pPage->m_strCaption));
    pTab->SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nPage), reinterpret_cast<LPARAM>(&item));
}

void CPropertySheet::Layout()
{
    SIZE page{0, 0};
    for (CPropertyPage* pPage : m_pages) {
        CRect r;
        pPage->GetWindowRect(&r);
        page.cx = std::max(page.cx, static_cast<LONG>(r.Width()));
        page.cy = std::max(page.cy, static_cast<LONG>(r.Height()));
    }
    CRect area(kMargin, kMargin, kMargin + page.cx, kMargin + page.cy);
    int contentBottom = area.bottom;
    int contentRight = area.right;
    if (CWnd* pTab = GetTabControl()) {
        // The tabs stand in one row: the sheet is at least as wide as that row, so none is cut.
        const int nTabs = static_cast<int>(pTab->SendMessage(TCM_GETITEMCOUNT));
        RECT last{};
        if (nTabs > 0 && pTab->SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nTabs - 1), reinterpret_cast<LPARAM>(&last)))
            page.cx = std::max(page.cx, last.right);
        CRect tab(0, 0, page.cx, page.cy);
        pTab->SendMessage(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
        tab.OffsetRect(kMargin - tab.left, kMargin - tab.top);
        pTab->MoveWindow(&tab);
        // The display area of the tab control, in the sheet's coordinates.
        area = CRect(0, 0, tab.Width(), tab.Height());
        pTab->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        area.OffsetRect(tab.left, tab.top);
        contentBottom = tab.bottom;
        contentRight = tab.right;
    }
    for (CPropertyPage* pPage : m_pages)
        pPage->MoveWindow(area.left, area.top, page.cx, page.cy);

    // The buttons in a row at the bottom right, in creation order.
    std::vector<HWND> buttons;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(h);
        if (id == IDOK || id == IDCANCEL || id == ID_APPLY_NOW || id == ID_SHEET_HELP || id == ID_WIZBACK ||
            id == ID_WIZNEXT)
            buttons.push_back(h);
    }
    int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    int clientWidth = std::max(contentRight, kMargin + rowWidth) + kMargin;
    int y = contentBottom + kMargin;
    int x = clientWidth - kMargin - rowWidth;
    for (HWND h : buttons) {
        ::MoveWindow(h, x, y, kButtonWidth, kButtonHeight, TRUE);
        // Finish takes the place of Next.
        if (::GetDlgCtrlID(h) == ID_WIZNEXT)
            if (HWND hWndFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH))
                ::MoveWindow(hWndFinish, x, y, kButtonWidth, kButtonHeight, TRUE);
        x += kButtonWidth + kButtonGap;
    }
    CRect window(0, 0, clientWidth, y + kButtonHeight + kMargin);
    ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CPropertySheet::NotifyPage(CPropertyPage* pPage, UINT code, LPARAM lParam)
{
    if (pPage == nullptr || pPage->m_hWnd == nullptr)
        return 0;
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = 0;
    notify.hdr.code = code;
    notify.lParam = lParam;
    return pPage->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

BOOL CPropertySheet::LeaveActivePage()
{
    CPropertyPage* pPage = GetPage(m_nCurPage);
    return pPage == nullptr || NotifyPage(pPage, PSN_KILLACTIVE) == FALSE;
}

void CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return;
    CPropertyPage* pOld = GetPage(m_nCurPage);
    HWND hWndFocus = ::GetFocus();
    bool bFocusInOld = pOld != nullptr && pOld != pPage && ::IsChild(pOld->m_hWnd, hWndFocus);
    m_nCurPage = nPage;
    if (CWnd* pTab = GetTabControl())
        pTab->SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nPage));
    NotifyPage(pPage, PSN_SETACTIVE);
    if (m_hWnd == nullptr || pPage->m_hWnd == nullptr)
        return;
    pPage->ShowWindow(SW_SHOW);
    if (pOld != nullptr && pOld != pPage && pOld->m_hWnd != nullptr)
        pOld->ShowWindow(SW_HIDE);
    // The focus does not stay in a page that is hidden.
    if (bFocusInOld) {
        HWND hWndFirst = ::GetNextDlgTabItem(pPage->m_hWnd, nullptr, FALSE);
        HWND hWndTo = hWndFirst != nullptr ? hWndFirst : ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
        if (hWndTo != nullptr)
            SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndTo), TRUE);
    }
}

BOOL CPropertySheet::ApplyAll()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* pPage = GetPage(i);
        if (pPage->m_hWnd == nullptr)
            continue;
        LRESULT lResult = NotifyPage(pPage, PSN_APPLY);
        if (lResult == PSNRET_INVALID_NOCHANGEPAGE) {
            ShowPage(i);
            UpdateApplyNow();
            return FALSE;
        }
        if (lResult == PSNRET_INVALID) {
            UpdateApplyNow();
            return FALSE;
        }
    }
    UpdateApplyNow();
    return TRUE;
}

void CPropertySheet::UpdateApplyNow()
{
    HWND hWndApply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW);
    if (hWndApply == nullptr)
        return;
    bool bChanged = std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->IsModified(); });
    ::EnableWindow(hWndApply, bChanged);
}

LRESULT CPropertySheet::OnPageChanged(WPARAM, LPARAM)
{
    UpdateApplyNow();
    return 0;
}

void CPropertySheet::UpdateWizardButtons()
{
    HWND hWndBack = ::GetDlgItem(m_hWnd, ID_WIZBACK);
    HWND hWndNext = ::GetDlgItem(m_hWnd, ID_WIZNEXT);
    HWND hWndFinish = ::GetDlgItem(m_hWnd, ID_WIZFINISH);
    if (hWndBack != nullptr)
        ::EnableWindow(hWndBack, (m_dwWizButtons & PSWIZB_BACK) != 0);
    bool bFinish = (m_dwWizButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (hWndNext != nullptr) {
        ::ShowWindow(hWndNext, bFinish ? SW_HIDE : SW_SHOWNA);
        ::EnableWindow(hWndNext, (m_dwWizButtons & PSWIZB_NEXT) != 0);
    }
    if (hWndFinish != nullptr) {
        ::ShowWindow(hWndFinish, bFinish ? SW_SHOWNA : SW_HIDE);
        ::EnableWindow(hWndFinish, (m_dwWizButtons & PSWIZB_FINISH) != 0);
    }
    SetDefID(bFinish ? ID_WIZFINISH : ID_WIZNEXT);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
    CWnd* pTab = GetTabControl();
    if (pTab != nullptr && pNMHDR->hwndFrom == pTab->m_hWnd) {
        if (pNMHDR->code == TCN_SELCHANGING) {
            *pResult = !LeaveActivePage();
            return TRUE;
        }
        if (pNMHDR->code == TCN_SELCHANGE) {
            ShowPage(static_cast<int>(pTab->SendMessage(TCM_GETCURSEL)));
            return TRUE;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, wherever the focus is in the sheet.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0 && !m_bWizard &&
        m_hWnd != nullptr && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        int nCount = GetPageCount();
        if (nCount > 1 && LeaveActivePage()) {
            int step = ::GetKeyState(VK_SHIFT) < 0 ? nCount - 1 : 1;
            ShowPage((m_nCurPage + step) % nCount);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CPropertySheet::OnOK()
{
    if (m_bWizard) {
        if (m_dwWizButtons & PSWIZB_FINISH)
            OnWizardFinish();
        else if (m_dwWizButtons & PSWIZB_NEXT)
            OnWizardNext();
        return;
    }
    if (!LeaveActivePage() || !ApplyAll())
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    for (CPropertyPage* pPage : m_pages)
        NotifyPage(pPage, PSN_RESET);
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (LeaveActivePage())
        ApplyAll();
}

void CPropertySheet::OnHelp() { NotifyPage(GetPage(m_nCurPage), PSN_HELP); }

int CPropertySheet::WizardTarget(LRESULT lResult, int step) const
{
    if (lResult == -1)
        return -1;
    if (lResult == 0) {
        int nPage = m_nCurPage + step;
        return nPage >= 0 && nPage < GetPageCount() ? nPage : -1;
    }
    // A template id names the page to go to.
    for (int i = 0; i < GetPageCount(); ++i) {
        const CPropertyPage* pPage = GetPage(i);
        if (IS_INTRESOURCE(pPage->m_lpszTemplateName) && pPage->m_lpszTemplateName != nullptr &&
            reinterpret_cast<ULONG_PTR>(pPage->m_lpszTemplateName) == static_cast<ULONG_PTR>(lResult))
            return i;
    }
    return -1;
}

void CPropertySheet::OnWizardBack()
{
    if (!(m_dwWizButtons & PSWIZB_BACK))
        return;
    int nPage = WizardTarget(NotifyPage(GetPage(m_nCurPage), PSN_WIZBACK), -1);
    if (nPage >= 0 && LeaveActivePage())
        ShowPage(nPage);
}

void CPropertySheet::OnWizardNext()
{
    if (!(m_dwWizButtons & PSWIZB_NEXT))
        return;
    int nPage = WizardTarget(NotifyPage(GetPage(m_nCurPage), PSN_WIZNEXT), 1);
    if (nPage >= 0 && LeaveActivePage())
        ShowPage(nPage);
}

void CPropertySheet::OnWizardFinish()
{
    if (!(m_dwWizButtons & PSWIZB_FINISH))
        return;
    if (NotifyPage(GetPage(m_nCurPage), PSN_WIZFINISH) == FALSE)
        EndDialog(ID_WIZFINISH);
}
