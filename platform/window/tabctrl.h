// The tab control's window procedure, for the class registration of InitCommonControls.
#pragma once

#include "platform/window/commctrl.h"

namespace platform {

// The class procedure of WC_TABCONTROL: a row of tabs above (TCS_BOTTOM: below) a framed
// display area. A click or an arrow key that changes the selection asks the parent first
// (TCN_SELCHANGING; a TRUE answer keeps the old tab) and tells it after (TCN_SELCHANGE);
// TCM_SETCURSEL changes it without notifications.
LRESULT CALLBACK TabCtrlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform
