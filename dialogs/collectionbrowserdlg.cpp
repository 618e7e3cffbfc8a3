#include "dialogs/collectionbrowserdlg.h"

#include "dialogs/collectionhost.h"
#include "dialogs/collectionproppage.h"
#include "document/backgroundpageframe.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/file.h"
#include "platform/framework/msgmap.h"
#include "platform/system/paths.h"
#include "platform/window/commctrl.h"
#include "views/showtool.h"
#include "views/sorterview.h"

namespace {

// The collections in loading order: the strings of their file names and tab captions.
struct Collection {
    UINT nFile;
    UINT nCaption;
};
constexpr Collection kCollections[CCollectionBrowserDlg::kCollectionCount] = {
    {324, 325}, {328, 329}, {326, 327}, {322, 323}, {321, 320},
};
// The order in which the collections are closed.
constexpr int kCloseOrder[CCollectionBrowserDlg::kCollectionCount] = {0, 1, 4, 2, 3};

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CCollectionBrowserDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnTabChange)
    ON_MESSAGE(WM_HELP, OnNoHelp)
    ON_MESSAGE(WM_CONTEXTMENU, OnNoHelp)
END_MESSAGE_MAP()
// clang-format on

CCollectionBrowserDlg::CCollectionBrowserDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

CCollectionBrowserDlg::~CCollectionBrowserDlg()
{
    closeCollections();
}

CString CCollectionBrowserDlg::CollectionPath(int nCollection)
{
    if (nCollection < 0 || nCollection >= kCollectionCount)
        return CString();
    CString strPath = CollectionProgramDir();
    strPath += ResLoadString(IDS_FOLDER);
    strPath += ResLoadString(kCollections[nCollection].nFile);
    strPath += ".";
    strPath += ResLoadString(IDS_EXTENSION);
    return strPath;
}

CSorterView* CCollectionBrowserDlg::GetSorter() const
{
    return dynamic_cast<CSorterView*>(CollectionHostedView(m_hSorterFrame));
}

int CCollectionBrowserDlg::CollectionOfTab(int nTab) const
{
    return nTab >= 0 && nTab < static_cast<int>(m_tabCollections.size()) ? m_tabCollections[nTab] : -1;
}

CShowDoc* CCollectionBrowserDlg::GetCollection(int nCollection) const
{
    return nCollection >= 0 && nCollection < kCollectionCount ? m_pCollections[nCollection] : nullptr;
}

BOOL CCollectionBrowserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    for (int i = 0; i < kCollectionCount; ++i) {
        const CString strPath = CollectionPath(i);
        // A missing file is told once, here; the open reports why an existing one fails.
        CFile probe;
        if (probe.Open(strPath, CFile::modeRead)) {
            probe.Close();
            m_pCollections[i] = CShowDoc::OpenScratchDocument(strPath);
        }
        if (!m_pCollections[i]) {
            CString strMessage;
            strMessage.Format(ResLoadString(IDS_OPEN_FAILED), platform::PathForUser(static_cast<LPCSTR>(strPath)).c_str());
            CString strCaption = ResLoadString(IDS_CAPTION);
            ::MessageBox(m_hWnd, strMessage, strCaption, MB_ICONWARNING);
            continue;
        }
        CString strCaption = ResLoadString(kCollections[i].nCaption);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = strCaption.GetBuffer(0);
        SendDlgItemMessage(IDC_TABS, TCM_INSERTITEM, m_tabCollections.size(), reinterpret_cast<LPARAM>(&item));
        strCaption.ReleaseBuffer();
        m_tabCollections.push_back(i);
    }
    if (m_tabCollections.empty()) {
        // Nothing to choose from: only Cancel remains.
        if (CWnd* pOk = GetDlgItem(IDOK))
            pOk->EnableWindow(FALSE);
        return FALSE;
    }
    CShowDoc* pFirst = m_pCollections[m_tabCollections.front()];
    // No idle time reaches the view while the dialog runs: the pictures are made now.
    CollectionMakeThumbnails(pFirst->GetSlideGroup(), pFirst->GetSlideFormat());
    m_hSorterFrame =
        CollectionHostView(this, IDC_PLACEHOLDER, RUNTIME_CLASS(CSorterView), pFirst);
    return TRUE;
}

void CCollectionBrowserDlg::showCollection(int nCollection)
{
    CSorterView* pSorter = GetSorter();
    CShowDoc* pDoc = GetCollection(nCollection);
    if (!pSorter || !pDoc)
        return;
    if (CDocument* pOld = pSorter->GetDocument(); pOld != pDoc) {
        if (pOld)
            pOld->RemoveView(pSorter);
        pDoc->AddView(pSorter);
    }
    CollectionMakeThumbnails(pDoc->GetSlideGroup(), pDoc->GetSlideFormat());
    pSorter->SetPageGroup(pDoc->GetSlideGroup());
    CreateTool(pSorter, ToolThumbnail, 0);
    // The tab control lies above the sorter and repaints its body over it when its tab changes:
    // it paints first, then the sorter whole, with its border and scroll bar.
    if (CWnd* pTabs = GetDlgItem(IDC_TABS))
        pTabs->UpdateWindow();
    pSorter->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
}

void CCollectionBrowserDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    UpdateData(TRUE);
    const int nTab = static_cast<int>(SendDlgItemMessage(IDC_TABS, TCM_GETCURSEL));
    showCollection(CollectionOfTab(nTab));
    *pResult = 0;
}

LRESULT CCollectionBrowserDlg::OnNoHelp(WPARAM, LPARAM)
{
    return 0;
}

void CCollectionBrowserDlg::OnOK()
{
    CSorterView* pSorter = GetSorter();
    CShowDoc* pDoc = pSorter ? pSorter->GetDocument() : nullptr;
    if (pDoc) {
        CPageFrame* pSlide = pDoc->GetCurrentSlide();
        CShowDoc::PrimeNewDocumentLook(pSlide ? dynamic_cast<CBackgroundPageFrame*>(pSlide->GetBackground()) : nullptr,
                                       pSlide ? pSlide->GetLayout() : nullptr);
    }
    showCollection(CollectionOfTab(0));
    CDialog::OnOK();
    closeCollections();
}

void CCollectionBrowserDlg::OnCancel()
{
    showCollection(CollectionOfTab(0));
    EndDialog(IDCANCEL);
    closeCollections();
}

void CCollectionBrowserDlg::closeCollections()
{
    for (int nCollection : kCloseOrder) {
        CShowDoc* pDoc = m_pCollections[nCollection];
        if (!pDoc)
            continue;
        m_pCollections[nCollection] = nullptr;
        pDoc->OnCloseDocument();
        delete pDoc;
    }
    m_hSorterFrame = nullptr;
}
