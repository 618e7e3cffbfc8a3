// The fixture of the plain-window control tests (slider, circle, scroll slider, repeat arrow
// buttons): a virtual clock, the shared dialog measures, the classes registered and a visible
// parent window (clipping its children, so that the pixels read are the controls' own) that records what its children tell it. Helpers inject mouse and keys at
// client coordinates and read pixels from the screen.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A message the parent received: WM_COMMAND (id, code), WM_NOTIFY (id, code), WM_HSCROLL and
// WM_VSCROLL (code, position), posted user messages (wParam, lParam) and keys (key, 0).
struct ParentMessage {
    UINT msg;
    long long first;
    long long second;
    HWND from;
};

class PlainControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND make(const char* className, DWORD style, int x, int y, int cx, int cy, int id);

    // The messages of one kind the parent received since the last clear.
    std::vector<ParentMessage> received(UINT msg) const;
    // The codes of the WM_COMMAND messages from the control with this id.
    std::vector<int> commands(int id) const;
    static void clear();

    static void press(HWND hwnd, int x, int y);
    static void moveTo(HWND hwnd, int x, int y);
    // Releases the button where it is (x, y only say where that is).
    static void release(HWND hwnd, int x, int y);
    static void click(HWND hwnd, int x, int y);
    static void key(int vk);
    // Types digits and a minus sign as key presses.
    static void typeKeys(const char* text);
    static void pump();
    // Advances the virtual clock in steps of 10 ms, handling messages after each.
    static void wait(DWORD ms);

    static COLORREF pixel(HWND hwnd, int x, int y);
    static std::string text(HWND hwnd);

    HWND parent = nullptr;
    HMODULE library = nullptr;
};
