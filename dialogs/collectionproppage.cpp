#include "dialogs/collectionproppage.h"

#include "dialogs/collectionhost.h"
#include "dialogs/importcollectiondlg.h"
#include "dialogs/objectsheet.h"
#include "document/backgroundpageframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/showdoc.h"
#include "document/showshell.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"
#include "views/backgroundsorterview.h"
#include "views/handoutview.h"
#include "views/layoutsorterview.h"
#include "views/layoutview.h"
#include "views/showview.h"
#include "views/speakerview.h"

namespace {

// The pages a view gives a layout or background: its page, or the pages selected in the page
// group it shows (the sorters).
std::vector<CPageFrame*> targetPagesOf(CShowView* pView)
{
    std::vector<CPageFrame*> targets;
    if (CPageFrame* pPage = pView->GetActivePage()) {
        targets.push_back(pPage);
        return targets;
    }
    CGroupFrame* pGroup = pView->GetActiveGroup();
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    for (int i = 0; pSelection && i < pSelection->GetChildCount(); ++i)
        if (auto* pPage = dynamic_cast<CPageFrame*>(pSelection->GetChildAt(i)))
            targets.push_back(pPage);
    return targets;
}

// Where a view's layouts come from, by the page kind it shows: handouts, speaker notes, else
// slides. The presentation's own layouts, the shared collection's, and the sorter of the kind.
struct LayoutSource {
    CGroupPageFrame* (CShowDoc::*pOwn)() const;
    CGroupPageFrame* (CShowDoc::*pShared)() const;
    CRuntimeClass* pSorter;
};

LayoutSource layoutSourceOf(const CShowView* pView)
{
    if (pView && (pView->IsKindOf(RUNTIME_CLASS(CHandoutView)) || pView->IsKindOf(RUNTIME_CLASS(CHandoutLayoutView))))
        return {&CShowDoc::GetHandoutLayoutGroup, &CShowDoc::GetHandoutLayoutGallery,
                RUNTIME_CLASS(CHandoutLayoutSorterView)};
    if (pView && (pView->IsKindOf(RUNTIME_CLASS(CSpeakerView)) || pView->IsKindOf(RUNTIME_CLASS(CSpeakerNoteLayoutView))))
        return {&CShowDoc::GetSpeakerNoteLayoutGroup, &CShowDoc::GetSpeakerNoteLayoutGallery,
                RUNTIME_CLASS(CSpeakerNoteLayoutSorterView)};
    return {&CShowDoc::GetSlideLayoutGroup, &CShowDoc::GetSlideLayoutGallery, RUNTIME_CLASS(CSlideLayoutSorterView)};
}

} // namespace

CString CollectionProgramDir()
{
    if (CShowShell* pShell = ShowShell())
        return pShell->GetProgramDir();
    char szBuffer[MAX_PATH + 2] = {};
    CfgGetNamedDir(szBuffer, MAX_PATH, "Vistelle");
    return szBuffer;
}

// ---------------------------------------------------------------------------------------------
// The base

IMPLEMENT_DYNAMIC(CCollectionPropPage, CShowPropertyPage)

// clang-format off
BEGIN_MESSAGE_MAP(CCollectionPropPage, CShowPropertyPage)
    ON_CBN_SELCHANGE(IDC_SOURCE, OnSourceChange)
    ON_CONTROL(CBN_SELENDOK, IDC_SOURCE, OnSourceEndOk)
    ON_BN_CLICKED(IDC_IMPORT, OnImport)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CCollectionPropPage::CCollectionPropPage(UINT nIDTemplate, int bWizardMode)
    : CShowPropertyPage(nIDTemplate, 0), m_bWizardMode(bWizardMode)
{
}

CThumbnailView* CCollectionPropPage::GetSortView() const
{
    return CollectionHostedView(m_hFrame);
}

CPageFrame* CCollectionPropPage::GetChosenPage() const
{
    CThumbnailView* pView = GetSortView();
    CGroupFrame* pGroup = pView ? pView->GetPageGroup() : nullptr;
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    return pSelection ? dynamic_cast<CPageFrame*>(pSelection->GetFirstChild()) : nullptr;
}

BOOL CCollectionPropPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    BuildFor(CObjectSheet::GetActiveView());
    return TRUE;
}

void CCollectionPropPage::OnDestroy()
{
    CollectionDestroyHost(m_hFrame);
    m_hFrame = nullptr;
    CShowPropertyPage::OnDestroy();
}

void CCollectionPropPage::BuildFor(CShowView* pView)
{
    // A view at the address of a closed one is another view: the hosted view went with the
    // closed one's presentation.
    if (pView == m_pForView && GetSortView())
        return;
    m_pForView = pView;
    if (!pView)
        return;
    CThumbnailView* pSortView = GetSortView();
    if (pSortView && pSortView->GetRuntimeClass() == GetSorterClass() &&
        pSortView->GetDocument() == pView->GetDocument())
        return;
    m_pForDoc = pView->GetDocument();
    const HWND hPrevious = m_hFrame;
    m_hFrame = CollectionHostView(this, IDC_PLACEHOLDER, GetSorterClass(), m_pForDoc);
    Reload();
    CollectionDestroyHost(hPrevious);
}

void CCollectionPropPage::SetShownGroup(CGroupFrame* pGroup, DWORD nFlags)
{
    m_pShownGroup = pGroup;
    if (CThumbnailView* pView = GetSortView()) {
        pView->SetPageGroup(nullptr);
        pView->SetViewFlags(nFlags);
    }
}

void CCollectionPropPage::Reload()
{
    CThumbnailView* pView = GetSortView();
    if (!pView)
        return;
    pView->SetPageGroup(m_pShownGroup);
    if (!m_bWizardMode || !m_pShownGroup)
        return;
    // The wizard shows every picture at once.
    CShowView* pActive = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pActive ? pActive->GetDocument() : nullptr;
    CollectionMakeThumbnails(m_pShownGroup, pDoc ? pDoc->GetSlideFormat() : nullptr);
    pView->SetPageGroup(m_pShownGroup);
}

int CCollectionPropPage::ApplyChosenTo(CShowDoc* pDoc, const std::vector<CPageFrame*>& targets)
{
    CPageFrame* pChoice = GetChosenPage();
    if (!pDoc || !pChoice)
        return 0;
    // A page of a collection joins the presentation's own pages first, so that the pages given
    // it never point outside the presentation.
    CGroupFrame* pOwn = GetOwnGroup();
    if (pOwn && !pOwn->HasChild(pChoice)) {
        auto* pImport = new CImportCollectionTransaction(pChoice, pOwn, pDoc);
        if (!pImport->Do(nullptr)) {
            delete pImport;
            return 0;
        }
        pDoc->AddTransaction(pImport);
        pChoice = dynamic_cast<CPageFrame*>(pImport->GetFirstImported());
        if (!pChoice)
            return 0;
    }
    for (CPageFrame* pTarget : targets)
        ApplyChoice(pTarget, pChoice);
    pDoc->UpdateAllViews(nullptr);
    return 1;
}

BOOL CCollectionPropPage::CanDelete()
{
    UpdateData(TRUE);
    return m_nSourceIndex == 0;
}

int CCollectionPropPage::ApplySelected()
{
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    // Nothing picked opens no undo step.
    if (!pDoc || !GetChosenPage())
        return 0;
    if (!m_bWizardMode)
        pDoc->BeginUndoStep(GetUndoNameId());
    ApplyChosenTo(pDoc, targetPagesOf(pView));
    return 1;
}

void CCollectionPropPage::OnOK()
{
    ApplySelected();
    CShowPropertyPage::OnOK();
}

void CCollectionPropPage::Refresh()
{
    CShowView* pActive = CObjectSheet::GetActiveView();
    if (!pActive)
        return;
    CThumbnailView* pView = GetSortView();
    if (!pView || pView->GetDocument() != pActive->GetDocument())
        BuildFor(pActive);
    else
        // The view makes its missing pictures at idle time; in a floating sheet it hears of
        // idle time only from here.
        pView->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

void CCollectionPropPage::OnSourceChange()
{
    m_nPreviousIndex = m_nSourceIndex;
    UpdateData(TRUE);
    Reload();
}

void CCollectionPropPage::OnImport()
{
    CShowShell* pShell = ShowShell();
    CString strName;
    if (!pShell || !pShell->PromptFileName(strName, TRUE, 2))
        return;
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc)
        return;
    // Paths name files case-insensitively here: any spelling of the presentation's own file is
    // refused.
    if (strName.CompareNoCase(pDoc->GetPathName()) == 0) {
        AfxMessageBox(IDS_SAME_FILE);
        return;
    }
    CImportCollectionDlg dialog(strName, this);
    dialog.DoModal();
}

// ---------------------------------------------------------------------------------------------
// The layout page

IMPLEMENT_DYNAMIC(CLayoutPropPage, CCollectionPropPage)

// clang-format off
BEGIN_MESSAGE_MAP(CLayoutPropPage, CCollectionPropPage)
    ON_BN_CLICKED(IDC_OWN_LAYOUTS, OnLayoutSource)
    ON_BN_CLICKED(IDC_SHARED_LAYOUTS, OnLayoutSource)
END_MESSAGE_MAP()
// clang-format on

BOOL CLayoutPropPage::OnInitDialog()
{
    CCollectionPropPage::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CLayoutPropPage::DoDataExchange(CDataExchange* pDX)
{
    CCollectionPropPage::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OWN_LAYOUTS, m_nLayoutSource);
}

void CLayoutPropPage::OnLayoutSource()
{
    UpdateData(TRUE);
    Reload();
}

void CLayoutPropPage::Refresh()
{
    CCollectionPropPage::Refresh();
    BuildFor(CObjectSheet::GetActiveView());
}

CGroupFrame* CLayoutPropPage::GetOwnGroup()
{
    return m_pForDoc ? (m_pForDoc->*layoutSourceOf(m_pForView).pOwn)() : nullptr;
}

CGroupFrame* CLayoutPropPage::GetCollectionGroup(LPCSTR)
{
    return m_pForDoc ? (m_pForDoc->*layoutSourceOf(m_pForView).pShared)() : nullptr;
}

CRuntimeClass* CLayoutPropPage::GetSorterClass()
{
    return layoutSourceOf(m_pForView).pSorter;
}

void CLayoutPropPage::ApplyChoice(CPageFrame* pTarget, CPageFrame* pChoice)
{
    if (auto* pLayout = dynamic_cast<CLayoutPageFrame*>(pChoice))
        pTarget->ChangeLayout(pLayout, 1);
}

void CLayoutPropPage::Reload()
{
    if (m_nLayoutSource == 1) {
        // As for backgrounds: the view lets go of the group shown before the gallery loads.
        SetShownGroup(nullptr, FLAGS_COLLECTION);
        SetShownGroup(GetCollectionGroup(""), FLAGS_COLLECTION);
    }
    else
        SetShownGroup(GetOwnGroup(), FLAGS_OWN);
    CCollectionPropPage::Reload();
}

// ---------------------------------------------------------------------------------------------
// The background page

IMPLEMENT_DYNAMIC(CBackgroundPropPage, CCollectionPropPage)

BOOL CBackgroundPropPage::OnInitDialog()
{
    CCollectionPropPage::OnInitDialog();
    FillSources();
    return TRUE;
}

void CBackgroundPropPage::DoDataExchange(CDataExchange* pDX)
{
    CCollectionPropPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_SOURCE, m_nSourceIndex);
}

void CBackgroundPropPage::FillSources()
{
    SendDlgItemMessage(IDC_SOURCE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(IDS_OWN_BACKGROUNDS)));
    CString strPattern = CollectionProgramDir() + ResLoadString(IDS_FOLDER) + ResLoadString(IDS_FILE_PATTERN);
    SendDlgItemMessage(IDC_SOURCE, CB_DIR, DDL_READONLY, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strPattern)));
    UpdateData(FALSE);
}

CGroupFrame* CBackgroundPropPage::GetOwnGroup()
{
    if (!AfxGetMainWnd())
        return nullptr;
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc ? pDoc->GetSlideBackgroundGroup() : nullptr;
}

CGroupFrame* CBackgroundPropPage::GetCollectionGroup(LPCSTR lpszName)
{
    if (!AfxGetMainWnd())
        return nullptr;
    CShowView* pView = CObjectSheet::GetActiveView();
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    return pDoc ? pDoc->GetBackgroundGallery(lpszName) : nullptr;
}

CRuntimeClass* CBackgroundPropPage::GetSorterClass()
{
    return RUNTIME_CLASS(CBackgroundSorterView);
}

void CBackgroundPropPage::ApplyChoice(CPageFrame* pTarget, CPageFrame* pChoice)
{
    pTarget->SetBackground(pChoice);
}

void CBackgroundPropPage::Reload()
{
    const int nSelected = static_cast<int>(SendDlgItemMessage(IDC_SOURCE, CB_GETCURSEL));
    if (nSelected > 0) {
        const CString strName = sourceText(nSelected);
        const CString strPath = CollectionProgramDir() + ResLoadString(IDS_FOLDER) + strName;
        CShowShell* pShell = ShowShell();
        if (pShell && pShell->IsDocumentOpen(strPath)) {
            CString strMessage;
            strMessage.Format(ResLoadString(IDS_ALREADY_OPEN), static_cast<LPCSTR>(strName));
            ::MessageBox(m_hWnd, strMessage, AfxGetApp()->m_pszAppName, MB_ICONINFORMATION);
            SendDlgItemMessage(IDC_SOURCE, CB_SETCURSEL, m_nPreviousIndex);
            m_nSourceIndex = m_nPreviousIndex;
        }
    }
    if (m_nSourceIndex > 0) {
        // Loading a collection replaces the document's gallery and frees the one shown so far,
        // which the view must have let go of first: the replacement redraws the views.
        SetShownGroup(nullptr, FLAGS_COLLECTION);
        SetShownGroup(GetCollectionGroup(sourceText(m_nSourceIndex)), FLAGS_COLLECTION);
    }
    else
        SetShownGroup(GetOwnGroup(), FLAGS_OWN);
    CCollectionPropPage::Reload();
}

CString CBackgroundPropPage::sourceText(int nEntry)
{
    const int nLength = static_cast<int>(SendDlgItemMessage(IDC_SOURCE, CB_GETLBTEXTLEN, nEntry));
    CString text;
    if (nLength <= 0)
        return text;
    SendDlgItemMessage(IDC_SOURCE, CB_GETLBTEXT, nEntry, reinterpret_cast<LPARAM>(text.GetBuffer(nLength + 1)));
    text.ReleaseBuffer();
    return text;
}
