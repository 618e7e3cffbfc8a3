// CToolTipCtrl: the framework object of a tool-tip control (TOOLTIPS_CLASS). Its window is a
// pop-up owned by the window it serves; that window relays its mouse messages to it.
#pragma once

#include "platform/framework/wnd.h"
#include "platform/window/commctrl.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    CToolTipCtrl() = default;

    // Makes the control's window owned by pParentWnd.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool: a whole child window (no rectangle and id 0: the window itself), or a rectangle of
    // pWnd's client area with an id. The text is copied.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate, 0); }
    void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
    int GetToolCount() const { return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0)); }
};
