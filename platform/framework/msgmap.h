// The message map macros. A class declares its map with DECLARE_MESSAGE_MAP() and defines it
// in its source file:
//
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_WM_CREATE()
//         ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
//     END_MESSAGE_MAP()
//
// Each entry holds a small function (a capture-less lambda made inside the class's own static
// member function, so it may call protected and private handlers) that unpacks the message and
// calls the handler with its customary signature.
#pragma once

#include "platform/framework/cmdtarget.h"

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, nullptr, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, _messageEntries}; \
        return &messageMap; \
    }

#define AFX_THIS_ static_cast<ThisClass*>(pTarget)
#define AFX_ENTRY_(msg, code, id, lastId, body) \
    {(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(lastId), nullptr, \
     [](CCmdTarget* pTarget, AFX_MSGCALL& call) { \
         (void)pTarget; \
         (void)call; \
         body; \
     }},

// Commands and update requests.
#define ON_COMMAND(id, memberFxn) AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, id, AFX_THIS_->memberFxn())
#define ON_COMMAND_EX(id, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, id, call.bHandled = AFX_THIS_->memberFxn(call.nID))
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, idLast, AFX_THIS_->memberFxn(call.nID))
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, idLast, call.bHandled = AFX_THIS_->memberFxn(call.nID))
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, \
               AFX_THIS_->memberFxn(static_cast<CCmdUI*>(call.pExtra)))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, \
               AFX_THIS_->memberFxn(static_cast<CCmdUI*>(call.pExtra)))

// Notifications of controls: WM_COMMAND codes and WM_NOTIFY codes.
#define ON_CONTROL(code, id, memberFxn) AFX_ENTRY_(WM_COMMAND, code, id, id, AFX_THIS_->memberFxn())
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY_(WM_COMMAND, code, id, idLast, AFX_THIS_->memberFxn(call.nID))
#define ON_NOTIFY(code, id, memberFxn) \
    AFX_ENTRY_(WM_NOTIFY, code, id, id, \
               AFX_THIS_->memberFxn(static_cast<AFX_NOTIFY*>(call.pExtra)->pNMHDR, \
                                    static_cast<AFX_NOTIFY*>(call.pExtra)->pResult))
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    AFX_ENTRY_(WM_NOTIFY, code, id, idLast, \
               AFX_THIS_->memberFxn(call.nID, static_cast<AFX_NOTIFY*>(call.pExtra)->pNMHDR, \
                                    static_cast<AFX_NOTIFY*>(call.pExtra)->pResult))
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)

// Any message, with the handler LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    AFX_ENTRY_(message, 0, 0, 0, call.lResult = AFX_THIS_->memberFxn(call.wParam, call.lParam))
// A message registered at run time; nMessageVariable is the UINT holding its number.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {0xC000, 0, 0, 0, &(nMessageVariable), \
     [](CCmdTarget* pTarget, AFX_MSGCALL& call) { \
         call.lResult = AFX_THIS_->memberFxn(call.wParam, call.lParam); \
     }},

// Window messages with their customary handlers.
#define AFX_WM_(msg, body) AFX_ENTRY_(msg, 0, 0, 0, body)
#define AFX_PT_ CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam))
#define AFX_UW_ static_cast<UINT>(call.wParam)
#define ON_WM_CREATE() \
    AFX_WM_(WM_CREATE, call.lResult = AFX_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam)))
#define ON_WM_DESTROY() AFX_WM_(WM_DESTROY, AFX_THIS_->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_(WM_NCDESTROY, AFX_THIS_->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WM_(WM_CLOSE, AFX_THIS_->OnClose())
#define ON_WM_SIZE() \
    AFX_WM_(WM_SIZE, AFX_THIS_->OnSize(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_MOVE() \
    AFX_WM_(WM_MOVE, AFX_THIS_->OnMove(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)))
#define ON_WM_PAINT() AFX_WM_(WM_PAINT, AFX_THIS_->OnPaint())
#define ON_WM_ERASEBKGND() \
    AFX_WM_(WM_ERASEBKGND, call.lResult = AFX_THIS_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(call.wParam))))
#define ON_WM_SETFOCUS() \
    AFX_WM_(WM_SETFOCUS, AFX_THIS_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_KILLFOCUS() \
    AFX_WM_(WM_KILLFOCUS, AFX_THIS_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_ACTIVATE() \
    AFX_WM_(WM_ACTIVATE, AFX_THIS_->OnActivate(LOWORD(call.wParam), \
                                               CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), \
                                               HIWORD(call.wParam)))
#define ON_WM_SHOWWINDOW() \
    AFX_WM_(WM_SHOWWINDOW, AFX_THIS_->OnShowWindow(static_cast<BOOL>(call.wParam), static_cast<UINT>(call.lParam)))
#define ON_WM_TIMER() AFX_WM_(WM_TIMER, AFX_THIS_->OnTimer(static_cast<UINT_PTR>(call.wParam)))
#define ON_WM_MOUSEMOVE() AFX_WM_(WM_MOUSEMOVE, AFX_THIS_->OnMouseMove(AFX_UW_, AFX_PT_))
#define ON_WM_LBUTTONDOWN() AFX_WM_(WM_LBUTTONDOWN, AFX_THIS_->OnLButtonDown(AFX_UW_, AFX_PT_))
#define ON_WM_LBUTTONUP() AFX_WM_(WM_LBUTTONUP, AFX_THIS_->OnLButtonUp(AFX_UW_, AFX_PT_))
#define ON_WM_LBUTTONDBLCLK() AFX_WM_(WM_LBUTTONDBLCLK, AFX_THIS_->OnLButtonDblClk(AFX_UW_, AFX_PT_))
#define ON_WM_RBUTTONDOWN() AFX_WM_(WM_RBUTTONDOWN, AFX_THIS_->OnRButtonDown(AFX_UW_, AFX_PT_))
#define ON_WM_RBUTTONUP() AFX_WM_(WM_RBUTTONUP, AFX_THIS_->OnRButtonUp(AFX_UW_, AFX_PT_))
#define ON_WM_KEYDOWN() \
    AFX_WM_(WM_KEYDOWN, AFX_THIS_->OnKeyDown(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_KEYUP() \
    AFX_WM_(WM_KEYUP, AFX_THIS_->OnKeyUp(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_CHAR() \
    AFX_WM_(WM_CHAR, AFX_THIS_->OnChar(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
// The control that scrolled comes typed as a scroll bar whatever it is (a slider or a spin
// button sends the same messages): the handlers compare it with their own controls and take it
// back as what it is, so the pointer is passed on without a checked downcast.
#define AFX_SCROLL_CONTROL_ reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)))
#define ON_WM_HSCROLL() \
    AFX_WM_(WM_HSCROLL, AFX_THIS_->OnHScroll(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)), \
                                             AFX_SCROLL_CONTROL_))
#define ON_WM_VSCROLL() \
    AFX_WM_(WM_VSCROLL, AFX_THIS_->OnVScroll(LOWORD(call.wParam), static_cast<short>(HIWORD(call.wParam)), \
                                             AFX_SCROLL_CONTROL_))
#define ON_WM_SETCURSOR() \
    AFX_WM_(WM_SETCURSOR, call.lResult = AFX_THIS_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                                               LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_CONTEXTMENU() \
    AFX_WM_(WM_CONTEXTMENU, AFX_THIS_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), AFX_PT_))
#define ON_WM_GETMINMAXINFO() \
    AFX_WM_(WM_GETMINMAXINFO, AFX_THIS_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(call.lParam)))
#define ON_WM_SYSCOMMAND() AFX_WM_(WM_SYSCOMMAND, AFX_THIS_->OnSysCommand(AFX_UW_, call.lParam))
#define ON_WM_INITMENUPOPUP() \
    AFX_WM_(WM_INITMENUPOPUP, AFX_THIS_->OnInitMenuPopup(reinterpret_cast<HMENU>(call.wParam), \
                                                         LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_QUERYNEWPALETTE() AFX_WM_(WM_QUERYNEWPALETTE, call.lResult = AFX_THIS_->OnQueryNewPalette())
#define ON_WM_PALETTECHANGED() \
    AFX_WM_(WM_PALETTECHANGED, AFX_THIS_->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_MDIACTIVATE() \
    AFX_WM_(WM_MDIACTIVATE, AFX_THIS_->OnMDIActivate(reinterpret_cast<HWND>(call.lParam) == AFX_THIS_->m_hWnd, \
                                                     CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), \
                                                     CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam))))
#define ON_WM_QUERYENDSESSION() AFX_WM_(WM_QUERYENDSESSION, call.lResult = AFX_THIS_->OnQueryEndSession())
#define ON_WM_ENDSESSION() AFX_WM_(WM_ENDSESSION, AFX_THIS_->OnEndSession(static_cast<BOOL>(call.wParam)))
#define ON_WM_MOUSEACTIVATE() \
    AFX_WM_(WM_MOUSEACTIVATE, call.lResult = AFX_THIS_->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                                                       LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_RBUTTONDBLCLK() AFX_WM_(WM_RBUTTONDBLCLK, AFX_THIS_->OnRButtonDblClk(AFX_UW_, AFX_PT_))
#define ON_WM_MBUTTONDOWN() AFX_WM_(WM_MBUTTONDOWN, AFX_THIS_->OnMButtonDown(AFX_UW_, AFX_PT_))
#define ON_WM_MBUTTONUP() AFX_WM_(WM_MBUTTONUP, AFX_THIS_->OnMButtonUp(AFX_UW_, AFX_PT_))
#define ON_WM_MOUSEWHEEL() \
    AFX_WM_(WM_MOUSEWHEEL, call.lResult = AFX_THIS_->OnMouseWheel(LOWORD(call.wParam), GET_WHEEL_DELTA_WPARAM(call.wParam), AFX_PT_))
#define ON_WM_SYSKEYDOWN() \
    AFX_WM_(WM_SYSKEYDOWN, AFX_THIS_->OnSysKeyDown(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_SYSKEYUP() \
    AFX_WM_(WM_SYSKEYUP, AFX_THIS_->OnSysKeyUp(AFX_UW_, LOWORD(call.lParam), HIWORD(call.lParam)))
#define ON_WM_CANCELMODE() AFX_WM_(WM_CANCELMODE, AFX_THIS_->OnCancelMode())
#define ON_WM_CAPTURECHANGED() \
    AFX_WM_(WM_CAPTURECHANGED, AFX_THIS_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
#define ON_WM_SYSCOLORCHANGE() AFX_WM_(WM_SYSCOLORCHANGE, AFX_THIS_->OnSysColorChange())
#define ON_WM_FONTCHANGE() AFX_WM_(WM_FONTCHANGE, AFX_THIS_->OnFontChange())
#define ON_WM_SETTINGCHANGE() \
    AFX_WM_(WM_SETTINGCHANGE, AFX_THIS_->OnSettingChange(AFX_UW_, reinterpret_cast<LPCSTR>(call.lParam)))
#define ON_WM_ACTIVATEAPP() \
    AFX_WM_(WM_ACTIVATEAPP, AFX_THIS_->OnActivateApp(static_cast<BOOL>(call.wParam), static_cast<DWORD>(call.lParam)))
#define ON_WM_ENABLE() AFX_WM_(WM_ENABLE, AFX_THIS_->OnEnable(static_cast<BOOL>(call.wParam)))
#define ON_WM_CHILDACTIVATE() AFX_WM_(WM_CHILDACTIVATE, AFX_THIS_->OnChildActivate())
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_WM_(WM_WINDOWPOSCHANGING, AFX_THIS_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_WM_(WM_WINDOWPOSCHANGED, AFX_THIS_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(call.lParam)))
#define ON_WM_NCHITTEST() AFX_WM_(WM_NCHITTEST, call.lResult = AFX_THIS_->OnNcHitTest(AFX_PT_))
#define ON_WM_NCACTIVATE() AFX_WM_(WM_NCACTIVATE, call.lResult = AFX_THIS_->OnNcActivate(static_cast<BOOL>(call.wParam)))
#define ON_WM_NCPAINT() AFX_WM_(WM_NCPAINT, AFX_THIS_->OnNcPaint())
#define ON_WM_NCLBUTTONDOWN() \
    AFX_WM_(WM_NCLBUTTONDOWN, AFX_THIS_->OnNcLButtonDown(AFX_UW_, AFX_PT_))
#define ON_WM_GETDLGCODE() AFX_WM_(WM_GETDLGCODE, call.lResult = AFX_THIS_->OnGetDlgCode())
#define ON_WM_DRAWITEM() \
    AFX_WM_(WM_DRAWITEM, AFX_THIS_->OnDrawItem(static_cast<int>(call.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(call.lParam)))
#define ON_WM_MEASUREITEM() \
    AFX_WM_(WM_MEASUREITEM, AFX_THIS_->OnMeasureItem(static_cast<int>(call.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(call.lParam)))
#define ON_WM_INITMENU() AFX_WM_(WM_INITMENU, AFX_THIS_->OnInitMenu(reinterpret_cast<HMENU>(call.wParam)))
#define ON_WM_MENUSELECT() \
    AFX_WM_(WM_MENUSELECT, AFX_THIS_->OnMenuSelect(LOWORD(call.wParam), HIWORD(call.wParam), reinterpret_cast<HMENU>(call.lParam)))
#define ON_WM_ENTERIDLE() \
    AFX_WM_(WM_ENTERIDLE, AFX_THIS_->OnEnterIdle(AFX_UW_, CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam))))
#define ON_WM_PARENTNOTIFY() AFX_WM_(WM_PARENTNOTIFY, AFX_THIS_->OnParentNotify(AFX_UW_, call.lParam))
// The colours of a child control (every WM_CTLCOLOR... message); nCtlColor is CTLCOLOR_...
#define AFX_CTLCOLOR_(msg) \
    AFX_WM_(msg, call.lResult = reinterpret_cast<LRESULT>(AFX_THIS_->OnCtlColor( \
                     CDC::FromHandle(reinterpret_cast<HDC>(call.wParam)), \
                     CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)), msg - WM_CTLCOLORMSGBOX)))
#define ON_WM_CTLCOLOR() \
    AFX_CTLCOLOR_(WM_CTLCOLORMSGBOX) AFX_CTLCOLOR_(WM_CTLCOLOREDIT) AFX_CTLCOLOR_(WM_CTLCOLORLISTBOX) \
    AFX_CTLCOLOR_(WM_CTLCOLORBTN) AFX_CTLCOLOR_(WM_CTLCOLORDLG) AFX_CTLCOLOR_(WM_CTLCOLORSCROLLBAR) \
    AFX_CTLCOLOR_(WM_CTLCOLORSTATIC)
