#include "platform/framework/thread.h"

#include "platform/framework/app.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/framework_internal.h"
#include "platform/framework/wnd.h"
#include "platform/window/display.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

thread_local CWinThread* t_pThread = nullptr;

// The quit that ended the message loop was the end of the session: every modal loop has given
// way to it. The quit stays pending, so that nothing shown on the way out waits for an answer:
// no question can be answered any more. Every document closes as it is, its file untouched,
// and then the main window closes as usual (settling what it keeps); one that stays is ended.
void endSession(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    pApp->CloseAllDocuments(TRUE);
    if (pApp->m_pMainWnd == nullptr)
        return;
    HWND hWnd = pApp->m_pMainWnd->m_hWnd;
    ::SendMessage(hWnd, WM_CLOSE, 0, 0);
    if (::IsWindow(hWnd))
        ::DestroyWindow(hWnd);
}

} // namespace

CWinThread::CWinThread()
{
    if (t_pThread == nullptr)
        t_pThread = this;
}

CWinThread::~CWinThread()
{
    if (t_pThread == this)
        t_pThread = nullptr;
}

CWinThread* AfxGetThread() { return t_pThread; }

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        while (bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) {
                if (platform::WinTakeSessionEnd())
                    endSession(static_cast<int>(m_msgCur.wParam));
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL AfxWalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd)) {
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Thread messages have no window to ask.
    if (pMsg->hwnd == nullptr)
        return FALSE;
    CWnd* pMainWnd = GetMainWnd();
    if (AfxWalkPreTranslateTree(pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr, pMsg))
        return TRUE;
    // A message of another top-level window (a modeless dialog) still lets the main window see
    // it, so that its accelerators work there too.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
        CWnd* pTop = CWnd::FromHandle(pMsg->hwnd)->GetTopLevelParent();
        if (pTop != nullptr && pTop->m_hWnd != pMainWnd->m_hWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // A mouse move to the same place and a paint leave the idle state alone. A timer's tick does
    // not: what it changed (an animation that stopped playing, say) shows in the command
    // states only after an idle update. The caret blinks without a timer message.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_nMsgLast == pMsg->message && m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
            pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    if (lCount == 1) {
        CWnd::DeleteTempMap();
        return FALSE;
    }
    return FALSE;
}

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    if (pMsg->message == WM_CREATE)
        return -1;
    if (pMsg->message == WM_PAINT) {
        // The window would otherwise be asked to paint again at once.
        ::ValidateRect(pMsg->hwnd, nullptr);
        return 0;
    }
    // The user has been told already.
    if (e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return 0;
    UINT nIDP = AFX_IDP_INTERNAL_FAILURE;
    if (pMsg->message == WM_COMMAND && pMsg->lParam == 0)
        nIDP = AFX_IDP_COMMAND_FAILURE;
    if (e->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        nIDP = AFX_IDP_FAILED_MEMORY_ALLOC;
    AfxMessageBox(nIDP, MB_ICONEXCLAMATION);
    return 0;
}

namespace platform {

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg)
{
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr)
        return pThread->ProcessWndProcException(e, pMsg);
    // Without a thread object the same rules apply through a plain one.
    CWinThread fallback;
    return fallback.ProcessWndProcException(e, pMsg);
}

} // namespace platform
