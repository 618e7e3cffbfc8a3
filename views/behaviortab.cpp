#include "views/behaviortab.h"

#include "document/groupframe.h"
#include "platform/framework/app.h"
#include "views/pageview.h"
#include "views/showtool.h"

CUpdtTabViewBeh::CUpdtTabViewBeh(CPageView* pView, UINT nMenuId) : m_pView(pView)
{
    m_pRightClick = new CRTabClickViewMenuBeh(nMenuId);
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

BOOL CLTabClickViewBeh::Run()
{
    WClickTabBehavior::Run();
    if (m_nTabIndex == -1)
        return FALSE;
    if (!m_pView)
        return FALSE;
    CShowTool* pTool = m_pView->GetCurrentTool();
    if (!pTool)
        return FALSE;
    pTool->FinishEditing(m_pView);
    m_pView->SelectPage(m_nTabIndex);
    m_pView->Invalidate(TRUE);
    return TRUE;
}

void CRTabClickViewMenuBeh::GetMenu(CMenu* pMenu)
{
    pMenu->LoadMenu(m_nMenuId & 0xFFFF);
}
