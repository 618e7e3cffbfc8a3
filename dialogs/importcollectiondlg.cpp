#include "dialogs/importcollectiondlg.h"

#include "dialogs/collectionhost.h"
#include "dialogs/objectsheet.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/msgmap.h"
#include "views/backgroundsorterview.h"
#include "views/showview.h"

IMPLEMENT_DYNAMIC(CImportCollectionDlg, CShowDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CImportCollectionDlg, CShowDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND_EX(IDC_IMPORT, OnImport)
    ON_COMMAND_EX(IDC_IMPORT_ALT, OnImport)
END_MESSAGE_MAP()
// clang-format on

CImportCollectionDlg::CImportCollectionDlg(LPCSTR lpszFileName, CWnd* pParentWnd)
    : CShowDialog(IDD, pParentWnd), m_strFileName(lpszFileName)
{
}

CImportCollectionDlg::~CImportCollectionDlg()
{
    closeScratch();
}

CThumbnailView* CImportCollectionDlg::GetSourceView() const
{
    return CollectionHostedView(m_hSourceFrame);
}

BOOL CImportCollectionDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    if (CObjectSheet::GetActiveView())
        m_pScratchDoc = CShowDoc::OpenScratchDocument(m_strFileName);
    if (!m_pScratchDoc) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_hSourceFrame =
        CollectionHostView(this, IDC_PLACEHOLDER, GetViewClass(), m_pScratchDoc);
    if (CThumbnailView* pView = GetSourceView())
        PrepareView(pView);
    return TRUE;
}

CGroupFrame* CImportCollectionDlg::GetImportSource(CThumbnailView* pView)
{
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc ? pDoc->GetSlideBackgroundGroup() : nullptr;
}

int CImportCollectionDlg::ImportInto(CShowView* pTarget, CFrameSelection* pSelection, int)
{
    CShowDoc* pDoc = pTarget ? pTarget->GetDocument() : nullptr;
    if (!pDoc || !pSelection)
        return 0;
    auto* pImport = new CImportCollectionTransaction(pSelection, pDoc->GetSlideBackgroundGroup(), pDoc);
    pDoc->BeginUndoStep(IDS_UNDO_IMPORT);
    pImport->Do(nullptr);
    pDoc->AddTransaction(pImport);
    pDoc->UpdateAllViews(nullptr);
    return 1;
}

CRuntimeClass* CImportCollectionDlg::GetViewClass()
{
    return RUNTIME_CLASS(CBackgroundSorterView);
}

void CImportCollectionDlg::PrepareView(CThumbnailView*)
{
    CollectionMakeThumbnails(m_pScratchDoc->GetSlideBackgroundGroup(), m_pScratchDoc->GetSlideFormat());
}

void CImportCollectionDlg::TakePickedPage()
{
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_IMPORT, BN_CLICKED), 0);
}

BOOL CImportCollectionDlg::OnImport(UINT nId)
{
    CGroupFrame* pSource = GetImportSource(GetSourceView());
    CFrameSelection none;
    CFrameSelection* pPicked = pSource && pSource->GetOwnSelection() ? pSource->GetOwnSelection() : &none;
    ImportInto(CObjectSheet::GetActiveView(), pPicked, nId == IDC_IMPORT ? 0 : 1);
    EndDialog(static_cast<int>(nId));
    return TRUE;
}

void CImportCollectionDlg::OnClose()
{
    closeScratch();
    CShowDialog::OnClose();
}

void CImportCollectionDlg::OnDestroy()
{
    // The copies the import made do not refer to the file's pages: the document can go.
    closeScratch();
    CShowDialog::OnDestroy();
}

void CImportCollectionDlg::closeScratch()
{
    if (!m_pScratchDoc)
        return;
    CShowDoc* pDoc = m_pScratchDoc;
    m_pScratchDoc = nullptr;
    pDoc->OnCloseDocument();
    delete pDoc;
    m_hSourceFrame = nullptr;
}
