#include "dialogs/frameobjectproppage.h"

#include "dialogs/animpreviewhost.h"
#include "dialogs/objectsheet.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "views/animpreview.h"
#include "views/showview.h"
#include "views/slideview.h"

IMPLEMENT_DYNAMIC(CFrameObjectPropPage, CShowPropertyPage)

BEGIN_MESSAGE_MAP(CFrameObjectPropPage, CShowPropertyPage)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFrameObjectPropPage::CFrameObjectPropPage(CShowView* pView, UINT nIDTemplate, UINT nIDCaption)
    : CShowPropertyPage(nIDTemplate, nIDCaption), m_pSelection(new CFrameSelection), m_pView(pView)
{
    m_pDoc = pView ? pView->GetDocument() : nullptr;
}

CFrameObjectPropPage::~CFrameObjectPropPage()
{
    ReleasePreviewCopies(m_pPreviewCopies);
    m_pSelection->DeselectAll(0);
    m_pSelection->Release();
}

BOOL CFrameObjectPropPage::OnInitDialog()
{
    const BOOL bResult = CShowPropertyPage::OnInitDialog();
    m_pSelection->DeselectAll(0);
    m_pPreviewed = nullptr;
    m_pCurrentPage = nullptr;
    CShowView* pView = CObjectSheet::GetActiveView();
    if (pView && pView->IsKindOf(RUNTIME_CLASS(CSlideView))) {
        if (CFrameSelection* pActive = pView->GetSelection())
            m_pSelection->CopyFrom(*pActive);
        if (m_pSelection->GetChildCount() > 0) {
            m_pPreviewed = m_pSelection->GetChildAt(0);
        } else if (m_pDoc) {
            m_pCurrentPage = m_pDoc->GetCurrentSlide();
            m_pPreviewed = m_pCurrentPage;
        }
    }
    buildPreview();
    return bResult;
}

void CFrameObjectPropPage::buildPreview()
{
    AnimPreviewHostCreate(&m_preview, this, IDC_PREVIEW_PANE, m_pDoc, m_pSelection);
}

CAnimPreview* CFrameObjectPropPage::GetPreview() const
{
    return AnimPreviewHostView(m_preview);
}

void CFrameObjectPropPage::destroyPreview()
{
    AnimPreviewHostDetach(m_preview);
    // The preview may be the last view of its presentation, which then closes: nothing of it
    // may be held after that.
    ReplacePreviewCopies(nullptr);
    m_pSelection->DeselectAll(0);
    m_pPreviewed = nullptr;
    m_pCurrentPage = nullptr;
    AnimPreviewHostDestroy(&m_preview);
}

void CFrameObjectPropPage::StopPreview()
{
    if (CAnimPreview* pPreview = GetSafeHwnd() ? GetPreview() : nullptr)
        pPreview->Stop();
}

BOOL CFrameObjectPropPage::OnSetActive()
{
    if (!CShowPropertyPage::OnSetActive())
        return FALSE;
    if (CAnimPreview* pPreview = m_bPlayPreview ? GetPreview() : nullptr)
        pPreview->PlayForward();
    return TRUE;
}

BOOL CFrameObjectPropPage::OnKillActive()
{
    // Leaving the page validates nothing.
    StopPreview();
    return TRUE;
}

void CFrameObjectPropPage::RefreshFromSelection(BOOL)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    // The page's document may have closed, and a new presentation may live where it lived:
    // the same address is the same document only while the preview, one of its views, is
    // still there showing it.
    CAnimPreview* pPreview = GetSafeHwnd() && pDoc ? GetPreview() : nullptr;
    const bool bPreviewGone = GetSafeHwnd() && pDoc && (!pPreview || pPreview->GetDocument() != pDoc);
    if (pDoc == m_pDoc && !bPreviewGone)
        return;
    // The preview's copies and frames belong to the old document.
    destroyPreview();
    m_pDoc = pDoc;
    m_pView = pView;
    if (GetSafeHwnd())
        buildPreview();
}

LONG CFrameObjectPropPage::DisplayFrames(const CFrame* pFrame)
{
    const WTime* pStart = pFrame->GetStartTime();
    const WTime* pEnd = pFrame->GetEndTime();
    return pStart && pEnd ? pEnd->GetTotalFrames() - pStart->GetTotalFrames() : -1;
}

void CFrameObjectPropPage::WarnDoesNotFit()
{
    CString strWarning;
    AfxLoadString(IDS_DOES_NOT_FIT, strWarning);
    AfxMessageBox(strWarning, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CFrameObjectPropPage::TakeViewSelection(BOOL bForced)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    CFrameSelection* pViewSelection =
        pView && pView->IsKindOf(RUNTIME_CLASS(CSlideView)) ? pView->GetSelection() : nullptr;
    if (!m_hWnd || !pViewSelection || (!bForced && m_pSelection->IsEqual(*pViewSelection)))
        return FALSE;
    m_pSelection->CopyFrom(*pViewSelection);
    return TRUE;
}

void CFrameObjectPropPage::SetPreviewFrame(CFrame* pFrame)
{
    CAnimPreview* pPreview = GetPreview();
    if (!pFrame || !pPreview)
        return;
    pPreview->SetSource(pFrame);
    pPreview->Invalidate(TRUE);
}

void CFrameObjectPropPage::PlayPreview(DWORD dwPlayMode)
{
    AnimPreviewHostPlay(m_preview, dwPlayMode);
}

CFrameSelection* CFrameObjectPropPage::MakePreviewCopies(const CFrameSelection* pSelection, CPageFrame* pPage)
{
    if (!pSelection)
        return nullptr;
    auto* pCopies = new CFrameSelection;
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pMember = pSelection->GetChildAt(i);
        CFrame* pCopy = pMember ? pMember->Clone() : nullptr;
        if (!pCopy)
            continue;
        // A picture cached from the member shows it as it was, not with the settings the page
        // gives the copy.
        if (pCopy->GetSnapshot())
            pCopy->SetSnapshot(nullptr);
        // The copy lies on the page as the member does, so that it is drawn and played there.
        pCopy->SetOwner(pPage);
        pCopies->Select(pCopy, 1, 0, 1);
        pCopy->SetDocument(pMember->GetDocument());
        // The selection holds its own reference.
        pCopy->Release();
    }
    return pCopies;
}

void CFrameObjectPropPage::ReleasePreviewCopies(CFrameSelection* pSelection)
{
    if (!pSelection)
        return;
    pSelection->DeselectAll(0);
    pSelection->Release();
}

void CFrameObjectPropPage::ReplacePreviewCopies(CFrameSelection* pCopies)
{
    ReleasePreviewCopies(m_pPreviewCopies);
    m_pPreviewCopies = pCopies;
}

void CFrameObjectPropPage::OnDestroy()
{
    destroyPreview();
    CShowPropertyPage::OnDestroy();
}
