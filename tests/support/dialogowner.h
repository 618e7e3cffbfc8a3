// A window that owns modal dialogs in tests: each time a dialog waits for input, the next step
// runs on it, so a test answers a dialog the code under test opens as a user would.
#pragma once

#include "platform/window/winuser.h"

#include <functional>
#include <vector>

namespace testing_support {

// One at a time.
class DialogOwner {
public:
    DialogOwner();
    // Steps for the dialogs an existing window owns (its procedure is put back at the end).
    explicit DialogOwner(HWND existing);
    ~DialogOwner();
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;
    HWND hwnd() const { return m_hwnd; }
    std::vector<std::function<void(HWND)>> steps;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_hwnd = nullptr;
    WNDPROC m_previous = nullptr;
    bool m_bOwnWindow = true;
};

} // namespace testing_support
