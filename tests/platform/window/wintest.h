// The fixture of the window system tests: a virtual clock, a clean screen and a logging window
// class whose procedure records every message in order.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level or child window of the logging class ("LogWindow", white background,
    // CS_DBLCLKS) or of the plain class ("PlainWindow", no double-clicks).
    HWND create(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, DWORD exStyle = 0,
                const char* className = "LogWindow", int id = 0);

    // The messages logged for a window (all windows when null), optionally only these kinds.
    std::vector<UINT> messagesOf(HWND hwnd, std::initializer_list<UINT> only = {}) const;
    int count(HWND hwnd, UINT msg) const;
    const LoggedMessage* last(HWND hwnd, UINT msg) const;
    void clearLog() { log().clear(); }

    // Advances the virtual clock in steps, pumping after each.
    void run(DWORD ms, DWORD step = 10);
    static COLORREF screenPixel(int x, int y);

public:
    static std::vector<LoggedMessage>& log();
    // Per-window overrides of the logging procedure: return true when handled (with *result).
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
    static Handler& handler();
};
