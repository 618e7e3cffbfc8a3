// CDialog: the framework object of a dialog box made by the dialog manager from a template of
// the resource module (or one in memory). Its window is subclassed as it is made, so the
// message map sees every message, WM_INITDIALOG (OnInitDialog) included.
//
// Modeless: Create; the dialog takes its keys when the message loop's PreTranslateMessage
// reaches it. Modal: DoModal disables the owner, runs the framework's own loop (each message
// goes to the PreTranslateMessage of its window and the windows above it up to the dialog,
// then to IsDialogMessage; the owner gets WM_ENTERIDLE while it waits) and returns the value
// EndDialog gave. OK runs the data exchange
// (UpdateData) and ends with IDOK only when it succeeds; Cancel ends with IDCANCEL.
//
// A test's answer registered for the template id (WinTestAnswerDialog) ends DoModal at once
// without a window.
#pragma once

#include "platform/framework/wnd.h"
#include "platform/window/dialog.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // Modeless creation from a template of the resource module or from memory.
    virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal use of a template in memory (kept by the caller until DoModal returns).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // IDOK, IDCANCEL or what EndDialog was given; -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Focus and default button.
    void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    // The template the dialog is made from: a name (or MAKEINTRESOURCE id) of the resource
    // module, or one in memory.
    LPCSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // The window that owns a modal dialog: the parent given, else the application's main window.
    HWND PreModal();
    // Makes the window (modeless or for the modal loop) from whichever template is set.
    BOOL CreateDlgWindow(HWND hWndParent);
    // A modeless window owned by the parent given (else the one set, else the main window).
    BOOL CreateModeless(CWnd* pParentWnd);
    // The modal loop: TRUE when EndDialog ended it, FALSE at WM_QUIT (posted again).
    BOOL RunModalLoop();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void CenterModalDialog(const CRect& before, DWORD dwStyleBefore);

    DECLARE_MESSAGE_MAP()

private:
    bool m_bEnded = false;
    int m_nModalResult = -1;
};

// The dialog procedure of framework dialogs: everything is left to the message map and the
// default dialog procedure.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
