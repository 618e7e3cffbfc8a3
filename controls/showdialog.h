// CShowDialog: the base of the program's own dialogs. To the framework's dialog it adds
// what's-this help for single controls, in three forms that all end in a help request whose
// id is made from the dialog's run-time class name (its help base, dialoghelp.h) and the
// control's id:
// - a right click on a control opens popup 11 of menu 270, whose item (ID_WHATS_THIS) asks for
//   the help of that control;
// - the title bar's question-mark button followed by a click on a control, and F1 while a
//   control has the focus, arrive as WM_HELP for that control;
// - F1 handled by the framework's command help (WM_COMMANDHELP) shows the dialog's topic.
// A control gets popup help (HELP_CONTEXTPOPUP, base x 65536 + id); a static text or the
// dialog's background gets the dialog's topic (HELP_CONTEXT, 0x20000 + template id). Requests
// go through the window's help operation (CWnd::WinHelp) with the application's help file.
#pragma once

#include "controls/dialoghelp.h"
#include "platform/framework/cdialog.h"

class CShowDialog : public CDialog {
    DECLARE_DYNAMIC(CShowDialog)
public:
    // The what's-this command of the popup menu.
    static constexpr UINT ID_WHATS_THIS = kDialogHelpWhatsThis;

    // The template comes from the resource library by number.
    CShowDialog(UINT nIDTemplate, CWnd* pParentWnd);

protected:
    // Adds the question-mark button once the window exists; -1 when creation failed.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    // WM_HELP: the help of the request's window (HELPINFO_WINDOW only).
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    // WM_CONTEXTMENU: the what's-this menu over a control.
    LRESULT OnWhatsThisMenu(WPARAM wParam, LPARAM lParam);
    // ID_WHATS_THIS: the help of the control at the help point.
    void OnWhatsThis();
    // WM_COMMANDHELP (the framework's F1): the dialog's topic.
    LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    // The point whose control a request is about: screen coordinates when set, the dialog's
    // client coordinates once ID_WHATS_THIS has looked it up.
    LONG m_nHelpPointX = 0;
    LONG m_nHelpPointY = 0;
    // Set while the framework's F1 help runs: the WM_HELP that the same key press brings is
    // ignored once.
    BOOL m_bSkipHelp = FALSE;

    DECLARE_MESSAGE_MAP()
};
