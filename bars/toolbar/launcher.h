// The application launcher: a menu of the programs named in section "Applications" of the shared
// configuration file, each drawn with a small icon, that starts the chosen one.
//
// A program is started only when its path (resolved against the configuration file's folder)
// names an existing executable file; it is started directly with no shell, and nothing on the
// command line is parsed. A program that is not such a file is left out of the menu.
#pragma once

#include "platform/framework/geometry.h"

class CWnd;

// At most this many programs are listed.
constexpr int kLauncherMaxEntries = 20;

// Builds the launcher menu, tracks it at the screen point for the window and starts the chosen
// program.
void RunLauncher(CPoint screen, CWnd* window);
// The owner-drawn items of the open launcher menu: measures (WM_MEASUREITEM) or draws
// (WM_DRAWITEM) them. FALSE when the message is not about the launcher menu.
BOOL LauncherMenuMessage(UINT message, LPARAM lParam);
