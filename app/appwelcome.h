// The welcome screen and the about box of the application: the shared foundation's screens
// filled with the application's pictures and texts.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// Shows the welcome screen over the owner with the start-up's show command; nonzero when one
// was shown (a hidden or minimised start shows none).
int AppShowWelcome(HWND hOwner, int nCmdShow);
// Closes the welcome screen shown by AppShowWelcome; nothing when none is shown.
void AppCloseWelcome();
// Runs the about box over the owner; its drive line reports the drive of the active view's
// document (the current drive without one). The about box's result.
int AppShowAbout(HWND hOwner);
