// The progress dialog window: the number, the text and the bar of the calling thread's
// progress, painted from its state, and the window calls the progress makes on it.
#pragma once

#include "foundation/prog.h"
#include "platform/window/winuser.h"

// Control ids of the progress dialog template.
constexpr int kProgIdNumber = 20545;
constexpr int kProgIdText = 20546;
constexpr int kProgIdBar = 20547;

// The dialog procedure of template kProgDialogTemplate.
INT_PTR CALLBACK ProgDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The window system's side of the progress (dialogs from the resource instance); install it
// with ProgSetDialogOps.
const ProgDialogOps* ProgGetWindowDialogOps();
