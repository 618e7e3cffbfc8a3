// CShowMDIChildWnd: the frame of every presentation window inside the main frame. It puts the
// view into the desktop page window its kind needs, remembers the show state (normal or
// maximised) of the last presentation window across sessions, and remembers per window which
// tool bars were visible, so that switching windows brings each window's bars back. It runs
// the page setup sheet and the insert-slide wizard for its view.
#pragma once

#include "app/desktoppageview.h"
#include "platform/framework/mdi.h"

class CShowMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(CShowMDIChildWnd)
public:
    CShowMDIChildWnd();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The only presentation window opens as the last one closed (normal or maximised).
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;

    // Presentation windows open now.
    static int GetWindowCount();
    // The number of main-frame bars whose visibility each window keeps.
    static constexpr int kBarCount = 13;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    // The page setup sheet over the presentation's page formats, for a page view, with the
    // view's pick tool made current first; OK updates the views with the page-format hint.
    void OnPageSetup();
    void OnUpdatePageSetup(CCmdUI* pCmdUI);
    // The insert-slide wizard, which inserts the slides itself when it is finished.
    void OnInsertSlides();

    DECLARE_MESSAGE_MAP()

private:
    // The desktop windows that hold a page view; the view kind picks one.
    CDesktopSimpleView m_simpleDesktop;
    WDesktopPageView m_pageDesktop;
    // The bars this window keeps shown or hidden: the ids that were visible and those that
    // were hidden when it was last deactivated, each list ended by 0.
    int m_visibleBars[kBarCount + 1] = {};
    int m_hiddenBars[kBarCount + 1] = {};
    BOOL m_bFirstActivation = TRUE;
    // The show command the window had when it was asked to go.
    UINT m_nLastShowCommand = SW_SHOWNORMAL;
};
