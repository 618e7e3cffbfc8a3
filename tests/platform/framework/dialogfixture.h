// The fixture of the dialog tests: a virtual clock, cleared test answers, a visible top-level
// owner window that runs a test's steps while a modal dialog waits for input, injected keys, and a message pump that gives messages to PreTranslateMessage
// first, as the application's loop does (for modeless dialogs).
#pragma once

#include "platform/framework/thread.h"
#include "platform/framework/wnd.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

// An owner window that runs the next step each time a modal dialog it owns is idle
// (WM_ENTERIDLE, lParam the dialog), so that a test can look at and act on the dialog.
class CIdleOwnerWnd : public CWnd {
public:
    std::vector<std::function<void(HWND)>> m_steps;

protected:
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The window class of the owners the dialogs open over: it paints its background, so that a
// dialog closed over it leaves nothing behind in the screen shots of later dialogs.
inline LPCSTR DialogOwnerClass()
{
    return CWnd::AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_APPWORKSPACE));
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        platform::WinTestClearAnswers();
        ASSERT_TRUE(m_owner.CreateEx(0, DialogOwnerClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     640, 480, nullptr, nullptr));
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        Pump();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }

    // Keys pressed and released in order; a key of `withCtrl`/`withShift` is held down around it.
    static void Key(int vk, bool ctrl = false, bool shift = false) { testing_support::KeyStroke(vk, shift, ctrl); }
    static void Keys(std::initializer_list<int> keys)
    {
        for (int vk : keys)
            Key(vk);
    }
    // Types lower-case letters, digits, spaces and dots.
    static void Type(const char* text) { testing_support::KeyText(text); }
    // A click of the left button at client coordinates of a window (handled by Pump).
    static void Click(HWND hWnd, int x, int y)
    {
        testing_support::MousePress(hWnd, x, y);
        testing_support::MouseRelease(hWnd, x, y);
        Pump();
        testing_support::PassDoubleClickTime();
    }
    // Handles every message ready, PreTranslateMessage first.
    static void Pump()
    {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            if (msg.hwnd == nullptr || !AfxWalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }

    CIdleOwnerWnd m_owner;
};
