// Steps that a test runs on the modal windows a frame owns: each time one waits for input (the
// frame's WM_ENTERIDLE) the next step gets the modal window; one waiting without a step is a
// failure and is cancelled.
#pragma once

#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace viewtest {

inline std::vector<std::function<void(HWND)>>& sheetSteps()
{
    static std::vector<std::function<void(HWND)>> steps;
    return steps;
}

inline WNDPROC& frameIdleNext()
{
    static WNDPROC proc = nullptr;
    return proc;
}

inline LRESULT CALLBACK frameIdleProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND hSheet = reinterpret_cast<HWND>(lParam);
        if (sheetSteps().empty()) {
            ADD_FAILURE() << "a modal window waits without a step";
            ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        const std::function<void(HWND)> step = sheetSteps().front();
        sheetSteps().erase(sheetSteps().begin());
        step(hSheet);
        return 0;
    }
    return ::CallWindowProc(frameIdleNext(), hWnd, message, wParam, lParam);
}

// For its life the frame window runs the steps on the modal windows it owns.
class FrameIdleSteps {
public:
    explicit FrameIdleSteps(HWND hFrame) : m_hFrame(hFrame)
    {
        sheetSteps().clear();
        frameIdleNext() = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&frameIdleProc)));
    }
    ~FrameIdleSteps() { ::SetWindowLongPtr(m_hFrame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameIdleNext())); }
    FrameIdleSteps(const FrameIdleSteps&) = delete;
    FrameIdleSteps& operator=(const FrameIdleSteps&) = delete;

private:
    HWND m_hFrame;
};

} // namespace viewtest
