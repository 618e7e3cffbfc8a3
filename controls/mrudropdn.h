// WMruDropDn: the pop-up of a recent-value picker, holding the grid of all values and, when the
// set-up asks for it, the "other" button under it. At most one is open in the process. It closes
// on a choice, Esc, Enter, any character, a click elsewhere (deactivation), the application's
// deactivation or the "other" button, and tells its control when its window is gone.
#pragma once

#include "controls/dropdngrid.h"
#include "platform/framework/wnd.h"

#include <memory>

class WGridDropDn;

class WMruDropDn : public CWnd {
    DECLARE_DYNCREATE(WMruDropDn)
public:
    enum { IDC_GRID = 154, IDC_OTHER = 177, IDD_DROPDOWN = 198 };

    WMruDropDn();
    ~WMruDropDn() override;

    using CWnd::Create;
    // A visible pop-up with a dialog frame at the screen rectangle, owned by the control.
    BOOL Create(const MruSetup& setup, DWORD gridStyle, const RECT& rect, WDropDnGrid* control, UINT id);

    WGridDropDn* GetGrid() const { return m_pGrid.get(); }
    CWnd* GetOtherButton() const { return m_pOther.get(); }
    WDropDnGrid* GetControl() const { return m_pControl; }
    BOOL m_closeOnDeactivate = TRUE;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    MruSetup m_setup{};
    DWORD m_gridStyle = 0;
    std::unique_ptr<WGridDropDn> m_pGrid;
    std::unique_ptr<CWnd> m_pOther;
    HWND m_hControl = nullptr;
    WDropDnGrid* m_pControl = nullptr;
};
