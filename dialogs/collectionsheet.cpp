#include "dialogs/collectionsheet.h"

#include "dialogs/collectionproppage.h"
#include "dialogs/objectsheet.h"
#include "dialogs/sheetbuttons.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

namespace {

CCollectionSheetFrame*& currentFrame()
{
    static CCollectionSheetFrame* pFrame = nullptr;
    return pFrame;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The frame

// clang-format off
BEGIN_MESSAGE_MAP(CCollectionSheetFrame, CMiniFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()
// clang-format on

CCollectionSheetFrame* CCollectionSheetFrame::GetCurrent()
{
    return currentFrame();
}

CCollectionSheetFrame* CCollectionSheetFrame::Open(CWnd* pMainFrame)
{
    if (currentFrame())
        return currentFrame();
    auto* pFrame = new CCollectionSheetFrame;
    CString strTitle;
    AfxLoadString(IDS_TITLE, strTitle);
    // A frame whose window fails deletes itself.
    if (!pFrame->Create(nullptr, strTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU, RECT{0, 0, 0, 0}, pMainFrame))
        return nullptr;
    currentFrame() = pFrame;
    pFrame->CenterWindow();
    pFrame->ShowWindow(SW_SHOW);
    return pFrame;
}

int CCollectionSheetFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pSheet = new CCollectionSheet(this);
    if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE | WS_SYSMENU)) {
        // A sheet whose window came and went has deleted itself.
        m_pSheet = nullptr;
        return -1;
    }
    SheetFitFrame(this, m_pSheet);
    return 0;
}

void CCollectionSheetFrame::OnClose()
{
    CMiniFrameWnd::OnClose();
    if (currentFrame() == this)
        currentFrame() = nullptr;
}

void CCollectionSheetFrame::OnSetFocus(CWnd*)
{
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        m_pSheet->SetFocus();
}

void CCollectionSheetFrame::PostNcDestroy()
{
    if (currentFrame() == this)
        currentFrame() = nullptr;
    delete this;
}

// ---------------------------------------------------------------------------------------------
// The sheet

IMPLEMENT_DYNAMIC(CCollectionSheet, CShowPropertySheet)

// clang-format off
BEGIN_MESSAGE_MAP(CCollectionSheet, CShowPropertySheet)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND(IDCLOSE, OnCloseSheet)
    ON_COMMAND(ID_APPLY_NOW, OnApplyButton)
    ON_COMMAND(ID_SHEET_HELP, OnHelpButton)
END_MESSAGE_MAP()
// clang-format on

CCollectionSheet::CCollectionSheet(CWnd* pParent) : CShowPropertySheet(CCollectionSheetFrame::IDS_TITLE, pParent, 0)
{
    // The pages join before the window exists: the sheet's creation makes their windows.
    if (CObjectSheet::GetActiveView()) {
        m_pBackgroundPage = std::make_unique<CBackgroundPropPage>(0);
        m_pLayoutPage = std::make_unique<CLayoutPropPage>(0);
        AddPage(m_pBackgroundPage.get());
        AddPage(m_pLayoutPage.get());
    }
}

CCollectionSheet::~CCollectionSheet() = default;

int CCollectionSheet::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    SheetMakeFont(m_font);
    if (CShowPropertySheet::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (GetPageCount() > 0 && GetActiveIndex() < 0)
        SetActivePage(0);
    if (!SheetCreateButtons(this, m_buttons, SheetButtonCaptions{IDS_HELP, IDS_APPLY, IDS_CLOSE, IDS_OK}, &m_font))
        return -1;
    return 0;
}

void CCollectionSheet::PostNcDestroy()
{
    CShowPropertySheet::PostNcDestroy();
    delete this;
}

void CCollectionSheet::destroyFrame()
{
    if (CWnd* pFrame = GetParent())
        pFrame->DestroyWindow();
}

void CCollectionSheet::OnOK()
{
    if (CPropertyPage* pPage = GetActivePage())
        pPage->OnOK();
    destroyFrame();
}

void CCollectionSheet::OnCancel()
{
    destroyFrame();
}

void CCollectionSheet::OnCloseSheet()
{
    destroyFrame();
}

void CCollectionSheet::OnApplyButton()
{
    if (auto* pPage = dynamic_cast<CCollectionPropPage*>(GetActivePage()))
        pPage->ApplySelected();
}

void CCollectionSheet::OnHelpButton()
{
    if (CPropertyPage* pPage = GetActivePage())
        pPage->SendMessage(WM_COMMANDHELP);
}

LRESULT CCollectionSheet::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (!CObjectSheet::GetActiveView()) {
        destroyFrame();
        return 0;
    }
    if (auto* pPage = dynamic_cast<CCollectionPropPage*>(GetActivePage()))
        pPage->Refresh();
    return 0;
}
