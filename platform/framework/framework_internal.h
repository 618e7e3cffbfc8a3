// What the framework's own files share: the per-thread state of message dispatch.
#pragma once

#include "platform/window/winuser.h"

class CWnd;
class CException;

namespace platform {

struct AfxThreadState {
    // The message being handled (Default() sends it on).
    MSG lastSentMsg{};
    // The object whose window CreateEx is making; the creation hook attaches it.
    CWnd* pWndInit = nullptr;
    HHOOK hHookCbt = nullptr;
    int nHookDepth = 0;
};

AfxThreadState& AfxGetThreadState();

// Around a creation that goes through another window (the MDI client's WM_MDICREATE): the
// first window made on this thread after AfxHookWindowCreate is attached to pWnd and
// subclassed. AfxUnhookWindowCreate returns false when no window was made.
void AfxHookWindowCreate(CWnd* pWnd);
bool AfxUnhookWindowCreate();

// Reports an exception caught at a window procedure and gives the message's result.
LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg);

} // namespace platform

class CFrameWnd;
class IOleInPlaceFrame;

namespace platform {

// The frame side of in-place activation over a frame window (oleframe.cpp): its menu groups
// are the popups of hMenuInPlace before and after its separators (File, Window), its border
// space the frame's client area. One reference, owned by the caller.
IOleInPlaceFrame* AfxCreateInPlaceFrame(CFrameWnd* pFrame, HMENU hMenuInPlace);

} // namespace platform
