// CWinThread: a thread's message loop with idle processing. Run pumps messages, giving each to
// PreTranslateMessage first (the windows from the message's window up to the main window, then
// the thread), and calls OnIdle while the queue is empty: pass 0 updates the user-interface
// items of the main window and its descendants (WM_IDLEUPDATECMDUI), pass 1 deletes the
// temporary handle objects.
#pragma once

#include "platform/framework/cmdtarget.h"

class CException;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    virtual BOOL InitInstance();
    // The message loop; returns ExitInstance's code when WM_QUIT arrives.
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Gets and dispatches one message; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
    // TRUE while there is more idle work for a higher lCount.
    virtual BOOL OnIdle(LONG lCount);
    // Whether the message ends an idle period (mouse moves that do not move do not).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Reports an exception a window procedure caught and gives the message's result.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    // The current message of the loop.
    MSG m_msgCur{};

private:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

// The thread object of the calling thread (the application on the user-interface thread).
CWinThread* AfxGetThread();
// Gives a message to the PreTranslateMessage of the windows from its window up to hWndStop.
BOOL AfxWalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
