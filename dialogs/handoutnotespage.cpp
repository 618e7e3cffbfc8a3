#include "dialogs/handoutnotespage.h"

#include "dialogs/collectionframewnd.h"
#include "dialogs/objectsheet.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "views/pageview.h"

IMPLEMENT_DYNAMIC(CHandoutNotesPage, CShowPropertyPage)

BEGIN_MESSAGE_MAP(CHandoutNotesPage, CShowPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CPageView* activePageView()
{
    return dynamic_cast<CPageView*>(CObjectSheet::GetActiveView());
}

} // namespace

CHandoutNotesPage::CHandoutNotesPage(UINT nIDTemplate, CRuntimeClass* pViewClass)
    : CShowPropertyPage(nIDTemplate, 0), m_pViewClass(pViewClass)
{
}

CWnd* CHandoutNotesPage::GetMiniature() const
{
    return m_hMiniature ? CWnd::FromHandlePermanent(m_hMiniature) : nullptr;
}

void CHandoutNotesPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Check(pDX, IDC_FOOTER, m_bFooter);
    DDX_Check(pDX, IDC_HEADER, m_bHeader);
}

BOOL CHandoutNotesPage::OnInitDialog()
{
    m_bLoading = TRUE;
    CShowPropertyPage::OnInitDialog();
    m_hMiniature = nullptr;
    m_pShownPage = nullptr;
    CPageView* pView = activePageView();
    if (pView && GetDlgItem(IDC_MINIATURE)) {
        m_hMiniatureFrame = CCollectionFrameWnd::EmbedPageView(this, IDC_MINIATURE, m_pViewClass, pView, &m_hMiniature);
        load(FALSE);
    }
    SetModified(FALSE);
    m_bLoading = FALSE;
    return TRUE;
}

void CHandoutNotesPage::load(BOOL bForced)
{
    CPageView* pView = activePageView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    CPageFrame* pPage = pDoc ? CurrentPage(pDoc) : nullptr;
    if (!pPage || (pPage == m_pShownPage && !bForced))
        return;
    m_pShownPage = pPage;
    m_strName = pPage->GetNameRef();
    m_bFooter = pPage->IsSecondaryHFShown();
    m_bHeader = pPage->IsPrimaryHFShown();
    const BOOL bWasLoading = m_bLoading;
    m_bLoading = TRUE;
    UpdateData(FALSE);
    m_bLoading = bWasLoading;
    if (CWnd* pMiniature = GetMiniature()) {
        pMiniature->Invalidate(TRUE);
        pMiniature->UpdateWindow();
    }
    SetModified(FALSE);
}

void CHandoutNotesPage::RefreshFromSelection(BOOL bForced)
{
    if (m_hWnd)
        load(bForced);
}

BOOL CHandoutNotesPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const WORD nCode = HIWORD(wParam);
    if (!m_bLoading && (nCode == BN_CLICKED || nCode == EN_CHANGE))
        SetModified(TRUE);
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

void CHandoutNotesPage::Apply()
{
    CPageView* pView = activePageView();
    if (!IsModified() || !pView || !m_hWnd)
        return;
    CPageFrame* pPage = CurrentPage(pView->GetDocument());
    if (!pPage)
        return;
    UpdateData(TRUE);
    pPage->SetName(m_strName);
    pPage->ShowSecondaryHF(m_bFooter);
    pPage->ShowPrimaryHF(m_bHeader);
    SetModified(FALSE);
}

void CHandoutNotesPage::OnOK()
{
    Apply();
    CShowPropertyPage::OnOK();
}

void CHandoutNotesPage::OnDestroy()
{
    CCollectionFrameWnd::DestroyHost(m_hMiniatureFrame);
    m_hMiniatureFrame = nullptr;
    m_hMiniature = nullptr;
    CShowPropertyPage::OnDestroy();
}
