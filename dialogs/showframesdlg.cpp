#include "dialogs/showframesdlg.h"

#include "document/collection.h"
#include "document/framecollection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "views/showview.h"

#include <cstdio>
#include <map>

IMPLEMENT_DYNAMIC(CShowFramesDlg, CShowDialog)

BEGIN_MESSAGE_MAP(CShowFramesDlg, CShowDialog)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// The tree's margin inside the dialog's client area.
constexpr int kTreeMargin = 7;
// The kind code of chart items (content objects of embedded charts).
constexpr int kKindChartItem = 29;

struct LabelRule {
    int nKind;
    UINT nString;
};
// Kinds of frames that are not groups, tested in this order; any other frame reads IDS_OBJECT.
constexpr LabelRule kFrameLabels[] = {
    {KindBodyTextObject, CShowFramesDlg::IDS_BODY_TEXT}, {KindTitleTextObject, CShowFramesDlg::IDS_TITLE_TEXT},
    {KindTextObject, CShowFramesDlg::IDS_TEXT},          {kKindChartItem, CShowFramesDlg::IDS_CHART_ITEM},
    {KindOleObject, CShowFramesDlg::IDS_EMBEDDED},       {KindDrawObject, CShowFramesDlg::IDS_DRAWING},
};

// The label string of an unnamed frame; 0 for a group that is neither slide nor page. Groups
// are not numbered.
UINT labelOf(const CFrame* pFrame, bool* pNumbered)
{
    *pNumbered = false;
    if (pFrame->IsKind(KindGroupFrame)) {
        if (pFrame->IsKind(KindSlideFrame))
            return CShowFramesDlg::IDS_SLIDE;
        return pFrame->IsKind(KindPageFrame) ? static_cast<UINT>(CShowFramesDlg::IDS_PAGE) : 0U;
    }
    *pNumbered = true;
    for (const LabelRule& rule : kFrameLabels)
        if (pFrame->IsKind(rule.nKind))
            return rule.nString;
    return CShowFramesDlg::IDS_OBJECT;
}

} // namespace

CShowFramesDlg::CShowFramesDlg(CWnd* pParent) : CShowDialog(IDD, pParent) {}

CShowFramesDlg::~CShowFramesDlg()
{
    if (m_ppSlot && *m_ppSlot == this)
        *m_ppSlot = nullptr;
}

BOOL CShowFramesDlg::CreateFor(CShowFramesDlg** ppSlot)
{
    m_ppSlot = ppSlot;
    if (!CDialog::Create(IDD, m_pParentWnd))
        return FALSE;
    if (m_ppSlot)
        *m_ppSlot = this;
    return TRUE;
}

void CShowFramesDlg::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_tree);
}

BOOL CShowFramesDlg::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    m_tree.LoadStateImages();
    return TRUE;
}

void CShowFramesDlg::Refresh(CView* pActiveView)
{
    auto* pView = dynamic_cast<CShowView*>(pActiveView);
    if (!pView || !m_tree.GetSafeHwnd())
        return;
    CPageFrame* pPage = pView->GetActivePage();
    const int nCount = pPage ? pPage->GetChildCount() : 0;
    if (pPage != m_pListedPage || nCount != m_nChildCount) {
        m_nChildCount = nCount;
        m_tree.Empty();
        m_tree.SetRoot(pPage);
        if (pPage)
            listGroup(pPage, TVI_ROOT);
    }
    m_pListedPage = pPage;
}

void CShowFramesDlg::listGroup(CGroupFrame* pGroup, HTREEITEM hParent)
{
    if (!pGroup->IsKind(KindGroupFrame))
        return;
    // Unnamed frames are numbered per label within this group.
    std::map<UINT, int> numbers;
    CCollectionIterator it(pGroup->GetChildren(), TRUE);
    for (CObject* pObject = it.First(); pObject; pObject = it.Next()) {
        auto* pChild = dynamic_cast<CFrame*>(pObject);
        if (!pChild)
            continue;
        CString strLabel;
        pChild->GetName(strLabel);
        if (strLabel.IsEmpty()) {
            bool bNumbered = false;
            const UINT nString = labelOf(pChild, &bNumbered);
            CString strPrefix;
            if (nString)
                AfxLoadString(nString, strPrefix);
            if (bNumbered) {
                char number[16];
                std::snprintf(number, sizeof(number), " %d", ++numbers[nString]);
                strLabel = strPrefix + number;
            } else {
                strLabel = strPrefix;
            }
        }
        TVINSERTSTRUCT ins{};
        ins.hParent = hParent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT;
        ins.item.pszText = const_cast<char*>(static_cast<LPCSTR>(strLabel));
        HTREEITEM hItem = m_tree.InsertItem(&ins, pChild->IsVisible() ? WImageTree::CHECK_ON : WImageTree::CHECK_OFF, pChild);
        if (hItem && pChild->IsKind(KindGroupFrame))
            listGroup(static_cast<CGroupFrame*>(pChild), hItem);
    }
}

void CShowFramesDlg::OnSize(UINT nType, int cx, int cy)
{
    CShowDialog::OnSize(nType, cx, cy);
    if (m_tree.GetSafeHwnd())
        m_tree.SetWindowPos(nullptr, kTreeMargin, kTreeMargin, cx - 2 * kTreeMargin, cy - 2 * kTreeMargin,
                            SWP_NOACTIVATE | SWP_NOZORDER);
}

// A modeless dialog goes for good when closed; its owner finds its slot cleared.
void CShowFramesDlg::OnClose()
{
    DestroyWindow();
}

void CShowFramesDlg::OnCancel()
{
    DestroyWindow();
}

void CShowFramesDlg::PostNcDestroy()
{
    delete this;
}
