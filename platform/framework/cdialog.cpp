// CDialog: creation through the dialog manager with the framework's creation hook, the modal
// loop, and the OK and Cancel handling.
#include "platform/framework/cdialog.h"

#include "platform/framework/app.h"
#include "platform/framework/framework_internal.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/thread.h"
#include "platform/window/commctrl.h"
#include "platform/window/testhooks.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    m_lpDialogTemplate = nullptr;
    return CreateModeless(pParentWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    return CreateModeless(pParentWnd);
}

BOOL CDialog::CreateModeless(CWnd* pParentWnd)
{
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    return CreateDlgWindow(AfxGetSafeHwnd(pParent));
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::CreateDlgWindow(HWND hWndParent)
{
    if (m_lpDialogTemplate == nullptr && m_lpszTemplateName == nullptr)
        return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    // Templates may hold common controls (lists, trees, tabs ...): their classes are there for
    // every dialog, whichever dialog comes first.
    ::InitCommonControls();
    // The dialog window is the first window made: the hook subclasses it before its first
    // message, so WM_INITDIALOG reaches the message map.
    platform::AfxHookWindowCreate(this);
    HWND hWnd = m_lpDialogTemplate != nullptr
                    ? ::CreateDialogIndirectParam(hInst, m_lpDialogTemplate, hWndParent, AfxDlgProc, 0)
                    : ::CreateDialogParam(hInst, m_lpszTemplateName, hWndParent, AfxDlgProc, 0);
    platform::AfxUnhookWindowCreate();
    return hWnd != nullptr && hWnd == m_hWnd;
}

HWND CDialog::PreModal()
{
    CWnd* pParent = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    HWND hWnd = AfxGetSafeHwnd(pParent);
    // A modal dialog is owned by a top-level window, which it disables.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

INT_PTR CDialog::DoModal()
{
    INT_PTR answer = 0;
    if (m_lpDialogTemplate == nullptr && IS_INTRESOURCE(m_lpszTemplateName) && m_lpszTemplateName != nullptr &&
        platform::WinTestDialogAnswer(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)), &answer))
        return answer;

    HWND hWndParent = PreModal();
    bool bEnableParent = hWndParent != nullptr && ::IsWindowEnabled(hWndParent);
    if (bEnableParent)
        ::EnableWindow(hWndParent, FALSE);
    m_bEnded = false;
    m_nModalResult = -1;
    if (CreateDlgWindow(hWndParent) && !m_bEnded) {
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
        HWND hWndFocus = ::GetFocus();
        if (hWndFocus != m_hWnd && !::IsChild(m_hWnd, hWndFocus))
            ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
        RunModalLoop();
    }
    // The owner is enabled before the dialog goes, so that activation returns to it. EndDialog
    // hid the dialog while the owner was still disabled, which left no window active: the owner
    // takes activation back, or the keyboard would reach nothing until the next click.
    if (bEnableParent && ::IsWindow(hWndParent))
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::IsWindow(hWndParent)) {
        const HWND active = ::GetActiveWindow();
        if (active == nullptr || active == m_hWnd)
            ::SetActiveWindow(hWndParent);
    }
    if (m_hWnd != nullptr) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        DestroyWindow();
    }
    return m_nModalResult;
}

BOOL CDialog::RunModalLoop()
{
    BOOL bEnded = TRUE;
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    bool bIdleMessages = !(GetStyle() & DS_NOIDLEMSG);
    MSG msg;
    while (!m_bEnded && m_hWnd != nullptr) {
        // The owner hears when the dialog waits for input, as with the dialog manager's loop.
        if (bIdleMessages && hWndOwner != nullptr && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::SendMessage(hWndOwner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            if (m_bEnded || m_hWnd == nullptr)
                break;
        }
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            bEnded = FALSE;
            break;
        }
        // Only the dialog's own windows translate messages; the owner's accelerators and the
        // like stay quiet while it is modal.
        bool bOwn = msg.hwnd != nullptr && m_hWnd != nullptr && (msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd));
        if (!bOwn || !AfxWalkPreTranslateTree(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    return bEnded;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_hWnd != nullptr)
        ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (m_hWnd == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr)
        ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The dialog procedure prepares the controls first (that of a common dialog fills them);
    // the framework's own procedure does nothing here.
    Default();
    CRect before;
    GetWindowRect(&before);
    const DWORD dwStyleBefore = GetStyle();
    const LRESULT result = OnInitDialog();
    CenterModalDialog(before, dwStyleBefore);
    return result;
}

void CDialog::CenterModalDialog(const CRect& before, DWORD dwStyleBefore)
{
    // A modal dialog that its initialisation left where its template put it is centred over
    // its owner: most templates say nothing of their place and would open at the owner's
    // top left corner. Shown, child and moved dialogs and those of a still enabled owner (not
    // modal) stay where they are.
    if (m_hWnd == nullptr || (dwStyleBefore & WS_VISIBLE) || (GetStyle() & (WS_VISIBLE | WS_CHILD)))
        return;
    CRect after;
    GetWindowRect(&after);
    if (after.left != before.left || after.top != before.top)
        return;
    HWND hWndOwner = ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner))
        return;
    CenterWindow();
}

BOOL CDialog::OnInitDialog()
{
    // The controls show the members' values; a failure here has nothing to report yet.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
