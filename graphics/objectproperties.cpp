#include "graphics/objectproperties.h"

#include "graphics/graphicselection.h"
#include "platform/framework/propertypage.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"

namespace {

constexpr UINT kApplicationTitle = 0xE000;

struct FrameState {
    WObjectPropertiesFrame* pFrame = nullptr;
};

FrameState& frameState()
{
    static FrameState state;
    return state;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(WObjectPropertySheet, WPropertySheet)

BEGIN_MESSAGE_MAP(WObjectPropertySheet, WPropertySheet)
    ON_COMMAND(ID_APPLY_NOW, OnApplyButton)
END_MESSAGE_MAP()

WObjectPropertySheet::WObjectPropertySheet(CWnd* pParent) : WPropertySheet(kApplicationTitle, pParent, 0) {}

WObjectPropertySheet::~WObjectPropertySheet()
{
    while (GetPageCount() > 0) {
        CPropertyPage* pPage = GetPage(GetPageCount() - 1);
        RemovePage(GetPageCount() - 1);
        delete pPage;
    }
}

void WObjectPropertySheet::sendApply()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, WObjectPropertiesFrame::ID_APPLY_ALL, 0);
}

void WObjectPropertySheet::closeFrame()
{
    if (CWnd* pFrame = GetParent(); pFrame && m_hWnd)
        pFrame->PostMessage(WM_CLOSE);
}

void WObjectPropertySheet::OnOK()
{
    CWnd* pApply = GetDlgItem(ID_APPLY_NOW);
    if (pApply && pApply->IsWindowEnabled())
        sendApply();
    if (!::IsWindow(m_hWnd))
        return;
    WPropertySheet::OnOK();
    closeFrame();
}

void WObjectPropertySheet::OnCancel()
{
    WPropertySheet::OnCancel();
    closeFrame();
}

void WObjectPropertySheet::OnApplyButton()
{
    HWND hSheet = m_hWnd;
    sendApply();
    if (::IsWindow(hSheet))
        if (CWnd* pApply = GetDlgItem(ID_APPLY_NOW))
            pApply->EnableWindow(FALSE);
}

// ---------------------------------------------------------------------------------------------
// The frame

BEGIN_MESSAGE_MAP(WObjectPropertiesFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

WObjectPropertiesFrame::WObjectPropertiesFrame() : m_pSheet(new WObjectPropertySheet(this)) {}

WObjectPropertiesFrame::~WObjectPropertiesFrame()
{
    delete m_pSheet;
}

WObjectPropertiesFrame* WObjectPropertiesFrame::GetCurrent()
{
    return frameState().pFrame;
}

WObjectPropertiesFrame* WObjectPropertiesFrame::Open(CWnd* pMainWnd, WGraphicSelection& selection,
                                                     FillAttrContext* pContext)
{
    WObjectPropertiesFrame* pFrame = frameState().pFrame;
    if (!pFrame) {
        pFrame = new WObjectPropertiesFrame;
        // The sheet gets its pages before its window, which shows them.
        selection.UpdatePropertySheet(pMainWnd, pFrame->m_pSheet, pContext);
        CString strTitle;
        AfxLoadString(IDS_TITLE, strTitle);
        if (!pFrame->Create(nullptr, strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 0, 0}, pMainWnd)) {
            // A frame whose window failed has deleted itself.
            return nullptr;
        }
        pFrame->CenterWindow();
        frameState().pFrame = pFrame;
    } else {
        selection.UpdatePropertySheet(pMainWnd, pFrame->m_pSheet, pContext);
        pFrame->fitToSheet();
    }
    if (!pFrame->IsWindowVisible())
        pFrame->ShowWindow(SW_SHOW);
    return pFrame;
}

void WObjectPropertiesFrame::Refresh(CWnd* pMainWnd, WGraphicSelection& selection, FillAttrContext* pContext)
{
    if (WObjectPropertiesFrame* pFrame = frameState().pFrame) {
        selection.UpdatePropertySheet(pMainWnd, pFrame->m_pSheet, pContext);
        pFrame->fitToSheet();
    }
}

int WObjectPropertiesFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_SYSMENU))
        return -1;
    fitToSheet();
    return 0;
}

void WObjectPropertiesFrame::fitToSheet()
{
    if (!m_pSheet->GetSafeHwnd())
        return;
    CRect rcSheet;
    m_pSheet->GetWindowRect(&rcSheet);
    CRect rcFrame(0, 0, rcSheet.Width(), rcSheet.Height());
    ::AdjustWindowRectEx(&rcFrame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rcFrame.Width(), rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_pSheet->SetWindowPos(nullptr, 0, 0, rcSheet.Width(), rcSheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void WObjectPropertiesFrame::OnSetFocus(CWnd*)
{
    if (m_pSheet->GetSafeHwnd())
        m_pSheet->SetFocus();
}

void WObjectPropertiesFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CMiniFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    if (m_pSheet->GetSafeHwnd())
        m_pSheet->SendMessage(WM_ACTIVATE, MAKEWPARAM(nState, bMinimized), reinterpret_cast<LPARAM>(pWndOther ? pWndOther->GetSafeHwnd() : nullptr));
}

void WObjectPropertiesFrame::PostNcDestroy()
{
    if (frameState().pFrame == this)
        frameState().pFrame = nullptr;
    delete this;
}
