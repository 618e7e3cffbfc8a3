// COrvexWizard: pages one at a time, the button row chosen by the pages' masks, Back and Next.
#include "dialogs/orvexwizard.h"

#include "foundation/look3d.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/propertypage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The caption and width (dialog units) of a button from its caption string.
void ParseCaption(const CString& text, CString& caption, int& nWidth)
{
    char szText[COrvexWizard::kCaptionChars + 1] = {};
    std::strncpy(szText, text, COrvexWizard::kCaptionChars);
    nWidth = COrvexWizard::kDefaultButtonWidth;
    if (char* pFeed = std::strchr(szText, '\n')) {
        *pFeed = '\0';
        nWidth = std::atoi(pFeed + 1);
    }
    caption = szText;
}

} // namespace

CRuntimeClass COrvexWizard::classCOrvexWizard = {
    "CPropertySheet", static_cast<int>(sizeof(COrvexWizard)), NON_SERIAL_SCHEMA, nullptr,
    RUNTIME_CLASS(CPropertySheet), nullptr};

CRuntimeClass* COrvexWizard::GetRuntimeClass() const { return &classCOrvexWizard; }

const COrvexWizard::ButtonInfo COrvexWizard::s_buttons[8] = {
    {BUTTON_BACK, ID_BACK, 21591},        {BUTTON_NEXT, ID_NEXT, 21534},   {BUTTON_6, ID_BUTTON6, 21536},
    {BUTTON_7, ID_BUTTON7, 21535},        {BUTTON_FINISH, ID_FINISH, 21537}, {BUTTON_OK, IDOK, 61984},
    {BUTTON_CANCEL, IDCANCEL, 61985},     {BUTTON_HELP, ID_HELP_BUTTON, 61987},
};

BEGIN_MESSAGE_MAP(COrvexWizard, CPropertySheet)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_COMMAND(ID_BACK, OnBack)
    ON_COMMAND(ID_NEXT, OnNext)
    ON_COMMAND(ID_BUTTON6, OnButton6)
    ON_COMMAND(ID_BUTTON7, OnButton7)
    ON_COMMAND(ID_FINISH, OnFinish)
END_MESSAGE_MAP()

COrvexWizard::COrvexWizard(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage), m_pageMasks(1), m_nCurrent(static_cast<int>(iSelectPage))
{
}

COrvexWizard::COrvexWizard(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage), m_pageMasks(1), m_nCurrent(static_cast<int>(iSelectPage))
{
}

void COrvexWizard::AddPage(CPropertyPage* pPage, UINT nButtonMask)
{
    if (pPage == nullptr)
        return;
    CPropertySheet::AddPage(pPage);
    int nPage = GetPageIndex(pPage);
    if (nPage < 0)
        return;
    m_pageMasks.resize(static_cast<size_t>(GetPageCount()) + 1);
    m_pageMasks[static_cast<size_t>(nPage)] = nButtonMask;
    m_nAllButtons |= nButtonMask;
    if (m_hWnd != nullptr && m_bHasActive)
        Layout();
}

INT_PTR COrvexWizard::DoModal()
{
    m_bModal = true;
    INT_PTR nResult = CPropertySheet::DoModal();
    m_bModal = false;
    return nResult;
}

BOOL COrvexWizard::PreTranslateMessage(MSG* pMsg)
{
    // No tab row: Ctrl+Tab does not turn the pages.
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL COrvexWizard::CreatePage(CPropertyPage* pPage)
{
    if (pPage->m_hWnd != nullptr)
        return TRUE;
    BOOL bCreated = pPage->m_lpDialogTemplate != nullptr ? pPage->CreateIndirect(pPage->m_lpDialogTemplate, this)
                                                         : pPage->Create(pPage->m_lpszTemplateName, this);
    if (!bCreated)
        return FALSE;
    // The wizard's keyboard handling reaches into the page.
    pPage->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    pPage->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL COrvexWizard::SetActivePage(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return FALSE;
    if (m_hWnd == nullptr) {
        m_nCurrent = nPage;
        return CPropertySheet::SetActivePage(nPage);
    }
    CPropertyPage* pOld = m_bHasActive ? GetPage(m_nCurrent) : nullptr;
    CRect rectOld;
    bool bHaveRect = false;
    if (pOld != nullptr && pOld->m_hWnd != nullptr) {
        pOld->GetWindowRect(&rectOld);
        ScreenToClient(&rectOld);
        bHaveRect = true;
        pOld->ShowWindow(SW_HIDE);
    }
    if (!CreatePage(pPage) || !pPage->OnSetActive()) {
        // The wizard keeps showing the page it had rather than none.
        if (pOld != nullptr && pOld->m_hWnd != nullptr)
            pOld->ShowWindow(SW_SHOW);
        return FALSE;
    }
    m_nCurrent = nPage;
    m_bHasActive = true;
    if (bHaveRect)
        pPage->SetWindowPos(nullptr, rectOld.left, rectOld.top, rectOld.Width(), rectOld.Height(),
                            SWP_NOACTIVATE | SWP_NOZORDER);
    pPage->ShowWindow(SW_SHOW);
    pPage->EnableWindow(TRUE);
    m_nCurrentMask = m_pageMasks[static_cast<size_t>(nPage)];
    for (const ButtonInfo& button : s_buttons)
        if (HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(button.nID)))
            ::ShowWindow(hWndButton, (m_nCurrentMask & button.nBit) ? SW_SHOW : SW_HIDE);
    Layout();
    UpdateDefaultButton();
    return TRUE;
}

RECT COrvexWizard::MapPageRect(int left, int top, int right, int bottom) const
{
    RECT rect{left, top, right, bottom};
    if (CPropertyPage* pPage = GetPage(m_nCurrent); pPage != nullptr && pPage->m_hWnd != nullptr)
        pPage->MapDialogRect(&rect);
    return rect;
}

void COrvexWizard::EnableButton(UINT nID, BOOL bEnable)
{
    if (HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(nID)))
        ::EnableWindow(hWndButton, bEnable);
    UpdateDefaultButton();
}

UINT COrvexWizard::DefaultButton() const
{
    if (IsModeless())
        return 0;
    for (UINT nBit : {BUTTON_NEXT, BUTTON_FINISH, BUTTON_OK}) {
        if (!(m_nCurrentMask & nBit))
            continue;
        for (const ButtonInfo& button : s_buttons) {
            if (button.nBit != nBit)
                continue;
            HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(button.nID));
            if (hWndButton != nullptr && ::IsWindowEnabled(hWndButton))
                return button.nID;
        }
    }
    return 0;
}

void COrvexWizard::UpdateDefaultButton()
{
    if (m_hWnd != nullptr)
        SendMessage(DM_SETDEFID, DefaultButton());
}

void COrvexWizard::OnOK()
{
    // Without a default button Enter comes here; only a shown OK button ends the wizard so.
    if (HWND hWndOK = ::GetDlgItem(m_hWnd, IDOK);
        (m_nCurrentMask & BUTTON_OK) && hWndOK != nullptr && ::IsWindowEnabled(hWndOK))
        CPropertySheet::OnOK();
}

int COrvexWizard::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The window alone: the sheet's own tab row and buttons are not made.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE)) {
        for (int i = ::GetMenuItemCount(hMenu) - 1; i >= 0; --i) {
            UINT nID = ::GetMenuItemID(hMenu, i);
            if (nID != SC_MOVE && nID != SC_CLOSE)
                ::DeleteMenu(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        }
    }
    if (GetPage(m_nCurrent) != nullptr)
        SetActivePage(m_nCurrent);
    CPropertyPage* pPage = m_bHasActive ? GetPage(m_nCurrent) : nullptr;
    if (pPage != nullptr) {
        if (HFONT hFont = reinterpret_cast<HFONT>(pPage->SendMessage(WM_GETFONT))) {
            LOGFONT lf{};
            if (::GetObject(hFont, sizeof(lf), &lf) != 0)
                m_buttonFont.CreateFontIndirect(&lf);
        }
        RECT button = MapPageRect(4, 0, kDefaultButtonWidth, 14);
        m_nButtonGap = button.left;
        m_nButtonHeight = button.bottom;
        RECT margin = MapPageRect(0, 0, 4, 4);
        m_nMarginX = margin.right;
        m_nMarginY = margin.bottom;
    }
    if (!IsModeless() && !CreateButtons())
        return -1;
    CenterWindow();
    if (pPage != nullptr)
        pPage->SetFocus();
    return 0;
}

BOOL COrvexWizard::CreateButtons()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    for (size_t i = 0; i < std::size(s_buttons); ++i) {
        const ButtonInfo& button = s_buttons[i];
        if (!(m_nAllButtons & button.nBit))
            continue;
        CString text;
        CString caption;
        AfxLoadString(button.nCaption, text);
        ParseCaption(text, caption, m_buttonWidths[i]);
        HWND hWndButton = ::CreateWindowEx(0, "button", caption, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, 0, 0,
                                           0, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(button.nID)), hInst,
                                           nullptr);
        if (hWndButton == nullptr)
            return FALSE;
        if (m_buttonFont.m_hObject != nullptr)
            ::SendMessage(hWndButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_buttonFont.m_hObject), FALSE);
    }
    EnableButton(ID_HELP_BUTTON, FALSE);
    // A wizard with buttons always starts at its first page; Back and Next are set for it.
    if (GetPageCount() > 0)
        SetActivePage(0);
    if (m_nCurrent == 0)
        EnableButton(ID_BACK, FALSE);
    if (m_nCurrent == GetPageCount() - 1)
        EnableButton(ID_NEXT, FALSE);
    return TRUE;
}

void COrvexWizard::Layout()
{
    CPropertyPage* pPage = GetPage(m_nCurrent);
    if (pPage == nullptr || pPage->m_hWnd == nullptr)
        return;
    CRect rectPage;
    pPage->GetWindowRect(&rectPage);
    int nVisible = 0;
    int nButtonsWidth = 0;
    int widths[8] = {};
    for (size_t i = 0; i < std::size(s_buttons); ++i) {
        if (!(m_nCurrentMask & s_buttons[i].nBit) || ::GetDlgItem(m_hWnd, static_cast<int>(s_buttons[i].nID)) == nullptr)
            continue;
        int nDlu = m_buttonWidths[i] != 0 ? m_buttonWidths[i] : kDefaultButtonWidth;
        widths[i] = MapPageRect(0, 0, nDlu, 0).right;
        nButtonsWidth += widths[i];
        ++nVisible;
    }
    int nClientWidth = 2 * m_nMarginX + rectPage.Width() + 3;
    if (nVisible > 0)
        nClientWidth = std::max(nClientWidth, 2 * m_nMarginX + nButtonsWidth + (nVisible - 1) * m_nButtonGap);
    int nClientHeight = m_nMarginY + rectPage.Height();
    if (HasButtonRow())
        nClientHeight += 2 * m_nMarginY + m_nButtonHeight + 4;
    CRect rectWindow(0, 0, nClientWidth, nClientHeight);
    ::AdjustWindowRectEx(&rectWindow, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rectWindow.Width(), rectWindow.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pPage->MoveWindow(m_nMarginX + 1, m_nMarginY, nClientWidth - 2 * m_nMarginX - 3, rectPage.Height());
    if (IsModeless())
        return;
    // Right-aligned in their fixed order; Back touches Next when both are shown.
    int x = nClientWidth - m_nMarginX - nButtonsWidth - (nVisible > 0 ? (nVisible - 1) * m_nButtonGap : 0);
    int y = nClientHeight - m_nMarginY - m_nButtonHeight;
    bool bBackTouchesNext = (m_nCurrentMask & BUTTON_BACK) && (m_nCurrentMask & BUTTON_NEXT);
    for (size_t i = 0; i < std::size(s_buttons); ++i) {
        if (widths[i] == 0)
            continue;
        HWND hWndButton = ::GetDlgItem(m_hWnd, static_cast<int>(s_buttons[i].nID));
        int nShift = s_buttons[i].nBit == BUTTON_BACK && bBackTouchesNext ? m_nButtonGap : 0;
        ::MoveWindow(hWndButton, x + nShift, y, widths[i], m_nButtonHeight, TRUE);
        x += widths[i] + m_nButtonGap;
    }
    Invalidate();
}

BOOL COrvexWizard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The dialog manager keeps a default button only from here on, not while the window is
    // being made.
    UpdateDefaultButton();
    // The focus went to the active page when the window was made.
    return FALSE;
}

void COrvexWizard::OnPaint()
{
    CPaintDC dc(this);
    CPropertyPage* pPage = m_bHasActive ? GetPage(m_nCurrent) : nullptr;
    if (pPage == nullptr || pPage->m_hWnd == nullptr || !HasButtonRow())
        return;
    CRect rect;
    pPage->GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.InflateRect(1, 1);
    dc.SetBkMode(TRANSPARENT);
    const HDC hdc = dc.GetSafeHdc();
    {
        UiPen shadow(hdc, ::GetSysColor(COLOR_BTNSHADOW));
        UiLine(hdc, rect.left, rect.bottom, rect.right - 1, rect.bottom);
    }
    UiPen highlight(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    UiLine(hdc, rect.right - 1, rect.bottom + 1, rect.left, rect.bottom + 1);
}

void COrvexWizard::OnBack()
{
    if (m_nCurrent <= 0)
        return;
    int nOld = m_nCurrent;
    BOOL bBackWas = ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_BACK));
    BOOL bNextWas = ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_NEXT));
    if (nOld == GetPageCount() - 1)
        EnableButton(ID_NEXT, TRUE);
    if (!SetActivePage(nOld - 1)) {
        // The page stayed: so do the buttons.
        EnableButton(ID_BACK, bBackWas);
        EnableButton(ID_NEXT, bNextWas);
        return;
    }
    if (nOld == 1)
        EnableButton(ID_BACK, FALSE);
}

void COrvexWizard::OnNext()
{
    int nCount = GetPageCount();
    if (m_nCurrent >= nCount - 1)
        return;
    int nOld = m_nCurrent;
    BOOL bBackWas = ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_BACK));
    BOOL bNextWas = ::IsWindowEnabled(::GetDlgItem(m_hWnd, ID_NEXT));
    if (nOld == 0)
        EnableButton(ID_BACK, TRUE);
    if (!SetActivePage(nOld + 1)) {
        EnableButton(ID_BACK, bBackWas);
        EnableButton(ID_NEXT, bNextWas);
        return;
    }
    if (nOld + 2 == nCount)
        EnableButton(ID_NEXT, FALSE);
}

void COrvexWizard::OnButton6() { OnNext(); }

void COrvexWizard::OnButton7() { CPropertySheet::OnCancel(); }

void COrvexWizard::OnFinish() { CPropertySheet::OnOK(); }
