#include "app/showmdichildwnd.h"

#include "app/appids.h"
#include "app/mainframe.h"
#include "app/preferencesstore.h"
#include "app/vistellestatusbar.h"
#include "bars/toolbar/barmodule.h"
#include "dialogs/insertslidewizard.h"
#include "dialogs/pagesetupsheet.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"
#include "views/backgroundview.h"
#include "views/layoutview.h"
#include "views/masterview.h"
#include "views/pageview.h"
#include "views/viewids.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CShowMDIChildWnd, CMDIChildWnd)

namespace {

int& windowCount()
{
    static int nCount = 0;
    return nCount;
}

// The main frame's bars whose visibility each presentation window keeps.
constexpr int kWindowBars[] = {32986, 32987, 32988, 32989, 32990, 32991, 32992,
                               11550, 518,   11552, 11553, 901,   61224};
static_assert(sizeof kWindowBars / sizeof kWindowBars[0] == CShowMDIChildWnd::kBarCount);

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
    ON_COMMAND(ID_PAGE_SETUP, OnPageSetup)
    ON_UPDATE_COMMAND_UI(ID_PAGE_SETUP, OnUpdatePageSetup)
    ON_COMMAND(ID_INSERT_SLIDES, OnInsertSlides)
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
        // A stored command that shows no window (hidden, or text that is no command) would
        // open the presentation invisible: the requested command stands then.
        CPreferencesStore* pStore = preferencesStore();
        int nStored = pStore != nullptr ? std::atoi(pStore->m_strChildShowCommand) : 0;
        if (nStored >= SW_SHOWNORMAL && nStored <= SW_FORCEMINIMIZE)
            nCmdShow = nStored;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

BOOL CShowMDIChildWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr)
        return FALSE;
    // Page views sit in a desktop window that keeps their scroll bars; the background, master
    // and layout views in the one without page tabs.
    constexpr DWORD kDesktopStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;
    CRuntimeClass* pClass = pContext->m_pNewViewClass;
    if (pClass->IsDerivedFrom(RUNTIME_CLASS(CBackgroundView)) || pClass->IsDerivedFrom(RUNTIME_CLASS(CMasterView)) ||
        pClass->IsDerivedFrom(RUNTIME_CLASS(CLayoutView)))
        return m_simpleDesktop.Create(nullptr, nullptr, kDesktopStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST,
                                      pContext);
    if (pClass->IsDerivedFrom(RUNTIME_CLASS(CPageView)))
        return m_pageDesktop.Create(nullptr, nullptr, kDesktopStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST,
                                    pContext);
    return CMDIChildWnd::OnCreateClient(lpcs, pContext);
}

int CShowMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    ++windowCount();
    return 0;
}

BOOL CShowMDIChildWnd::DestroyWindow()
{
    // The show command is read while the window still shows as the user left it: the MDI
    // client restores a maximised child on its way out.
    if (m_hWnd != nullptr) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (::GetWindowPlacement(m_hWnd, &placement))
            m_nLastShowCommand = placement.showCmd;
    }
    return CMDIChildWnd::DestroyWindow();
}

void CShowMDIChildWnd::OnDestroy()
{
    CMDIChildWnd::OnDestroy();
    if (--windowCount() > 0)
        return;
    if (CPreferencesStore* pStore = preferencesStore())
        pStore->m_strChildShowCommand.Format("%u", m_nLastShowCommand);
}

void CShowMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd)
{
    // Each window brings back the bars it had: their state is collected when it loses the
    // activation and applied when it gets it again. The first activation finds nothing kept.
    CMainFrame* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
    } else if (!bActivate) {
        int nVisible = 0;
        int nHidden = 0;
        for (int nBarId : kWindowBars) {
            if (BarIsVisible(nBarId, pMainFrame))
                m_visibleBars[nVisible++] = nBarId;
            else
                m_hiddenBars[nHidden++] = nBarId;
        }
        m_visibleBars[nVisible] = 0;
        m_hiddenBars[nHidden] = 0;
    } else if (pMainFrame != nullptr) {
        BarShowBarSet(m_visibleBars, m_hiddenBars, pMainFrame);
    }
    CMDIChildWnd::OnMDIActivate(bActivate, pActivateWnd, pDeactivateWnd);
    // The status bar names the kind of the view that became active.
    if (bActivate && pMainFrame != nullptr && pMainFrame->GetStatusBar() != nullptr)
        pMainFrame->GetStatusBar()->SetViewName(GetActiveView());
}

// ---------------------------------------------------------------------------------------------
// Page setup and inserting slides

void CShowMDIChildWnd::OnPageSetup()
{
    auto* pView = dynamic_cast<CPageView*>(GetActiveView());
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pDoc)
        return;
    pView->SendMessage(WM_COMMAND, ID_SELECT_TOOL, 0);
    CPageSetupSheet sheet(pView);
    sheet.SetFormats(pDoc->GetPageFormats(), pDoc->GetSlideFormat(), pDoc->GetSpeakerNoteFormat(),
                     pDoc->GetHandoutFormat(), pDoc->GetSlideFormat());
    if (sheet.DoModal() == IDOK)
        pDoc->UpdateAllViews(nullptr, CShowView::HintPageFormats);
}

// Page setup belongs to the page views; the outline and the sorter offer none.
void CShowMDIChildWnd::OnUpdatePageSetup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(dynamic_cast<CPageView*>(GetActiveView()) != nullptr);
}

void CShowMDIChildWnd::OnInsertSlides()
{
    CInsertSlideWizard wizard(ResLoadString(CInsertSlideWizard::IDS_CAPTION), GetActiveView());
    wizard.DoModal();
}
