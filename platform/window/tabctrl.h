// The common controls' window procedures and class registrations, for InitCommonControls.
#pragma once

#include "platform/window/commctrl.h"

namespace platform {

// The class procedure of WC_TABCONTROL: a row of tabs above (TCS_BOTTOM: below) a framed
// display area. A click or an arrow key that changes the selection asks the parent first
// (TCN_SELCHANGING; a TRUE answer keeps the old tab) and tells it after (TCN_SELCHANGE);
// TCM_SETCURSEL changes it without notifications.
LRESULT CALLBACK TabCtrlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the tool-tip control's class (tooltip.cpp).
void ToolTipRegisterClass();

} // namespace platform
