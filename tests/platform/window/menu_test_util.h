// What the menu and accelerator tests share.
#pragma once

#include "wintest.h"

#include <vector>

// The wParam of each WM_COMMAND logged for `hwnd`, in order.
inline std::vector<WPARAM> LoggedCommands(HWND hwnd)
{
    std::vector<WPARAM> out;
    for (const LoggedMessage& m : WindowTest::log())
        if (m.hwnd == hwnd && m.msg == WM_COMMAND)
            out.push_back(m.wParam);
    return out;
}
