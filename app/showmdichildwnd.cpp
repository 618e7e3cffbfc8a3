#include "app/showmdichildwnd.h"

#include "app/mainframe.h"
#include "app/preferencesstore.h"
#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CShowMDIChildWnd, CMDIChildWnd)

namespace {

int& windowCount()
{
    static int nCount = 0;
    return nCount;
}

CPreferencesStore* preferencesStore()
{
    CMainFrame* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return pMainFrame != nullptr ? pMainFrame->GetPreferencesStore() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CShowMDIChildWnd, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CShowMDIChildWnd::CShowMDIChildWnd() = default;

int CShowMDIChildWnd::GetWindowCount()
{
    return windowCount();
}

BOOL CShowMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.x = cs.y = cs.cx = cs.cy = 0;
    cs.style &= ~WS_VISIBLE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

void CShowMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (windowCount() == 1) {
        if (CPreferencesStore* pStore = preferencesStore())
            nCmdShow = std::atoi(pStore->m_strChildShowCommand);
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

BOOL CShowMDIChildWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return FALSE;
    // FIXME: page views are placed in a desktop page window (rulers, scroll bars, page tabs)
    // once the rulers of the editing tools exist; until then the view fills the frame.
    return CMDIChildWnd::OnCreateClient(lpcs, pContext);
}

int CShowMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ++windowCount();
    return 0;
}

void CShowMDIChildWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (--windowCount() > 0)
        return;
    CPreferencesStore* pStore = preferencesStore();
    if (pStore == nullptr)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    pStore->m_strChildShowCommand.Format("%u", placement.showCmd);
}

void CShowMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    // FIXME: on deactivation the bars' visibility is collected (BarIsVisible) and on a later
    // activation applied again (BarsApplyVisibility), once the tool-bar layer has them.
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
}
