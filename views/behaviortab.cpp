#include "views/behaviortab.h"

#include "document/groupframe.h"
#include "platform/framework/app.h"
#include "views/pageview.h"
#include "views/showtool.h"

CUpdtTabViewBeh::CUpdtTabViewBeh(CPageView* pView, UINT nMenuId) : m_pView(pView)
{
    m_pRightClick = new CRTabClickViewMenuBeh(nMenuId, pView);
    m_pLeftClick = new CLTabClickViewBeh(pView);
    m_pDoubleClick = nullptr;
}

CUpdtTabViewBeh::~CUpdtTabViewBeh()
{
    delete m_pRightClick;
    delete m_pLeftClick;
    delete m_pDoubleClick;
}

int CUpdtTabViewBeh::GetTabCount(int /*nReserved*/)
{
    CGroupFrame* pGroup = m_pView ? m_pView->GetPageGroup() : nullptr;
    return pGroup ? pGroup->GetChildCount() : 0;
}

BOOL CUpdtTabViewBeh::GetTabLabel(int nIndex, CString* pLabel, int /*nReserved*/)
{
    CGroupFrame* pGroup = m_pView ? m_pView->GetPageGroup() : nullptr;
    CFrame* pPage = pGroup ? pGroup->GetChildAt(nIndex) : nullptr;
    if (!pPage || !pLabel)
        return FALSE;
    const CString prefix = m_pView->GetViewTitle();
    pPage->GetDisplayName(*pLabel, prefix, nIndex + 1);
    const int nRoom = prefix.GetLength() + 4;
    if (pLabel->GetLength() > nRoom) {
        CString ellipsis;
        AfxLoadString(kEllipsisId, ellipsis);
        const int nKeep = nRoom - ellipsis.GetLength();
        *pLabel = pLabel->Left(nKeep > 0 ? nKeep : 0) + ellipsis;
    }
    return TRUE;
}

int CUpdtTabViewBeh::GetCurrentTab(int /*nReserved*/)
{
    if (!m_pView)
        return -1;
    const int nCurrent = m_pView->GetCurrentPageIndex();
    const int nCount = GetTabCount(0);
    if (nCurrent < nCount)
        return nCurrent;
    // The last pages went: the last one left becomes current.
    if (nCount > 0)
        m_pView->SelectPage(nCount - 1);
    return nCount - 1;
}

namespace {

// The current tool finishes its edit, then the page of the tab is shown; FALSE without a tab, a
// view or a current tool.
BOOL showTabPage(CPageView* pView, int nTabIndex)
{
    if (nTabIndex == -1 || !pView)
        return FALSE;
    CShowTool* pTool = pView->GetCurrentTool();
    if (!pTool)
        return FALSE;
    pTool->FinishEditing(pView);
    pView->SelectPage(nTabIndex);
    pView->Invalidate(TRUE);
    return TRUE;
}

} // namespace

BOOL CLTabClickViewBeh::Run()
{
    WClickTabBehavior::Run();
    return showTabPage(m_pView, m_nTabIndex);
}

BOOL CRTabClickViewMenuBeh::Run()
{
    WClickTabBehavior::Run();
    showTabPage(m_pView, m_nTabIndex);
    return WRPopupMenuBehavior::Run();
}

void CRTabClickViewMenuBeh::GetMenu(CMenu* pMenu)
{
    pMenu->LoadMenu(m_nMenuId & 0xFFFF);
}
