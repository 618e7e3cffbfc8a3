// What the default procedure does with the mouse and keyboard: move and size loops, caption
// buttons, scroll bars, context help; and the caret, cursors, system parameters and beeps.
#include "wintest.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

void press(int x, int y)
{
    platform::WinInjectMouseButton(VK_LBUTTON, true, x, y);
}

void release(int x, int y)
{
    platform::WinInjectMouseButton(VK_LBUTTON, false, x, y);
}

TEST_F(WindowTest, DraggingTheCaptionMovesTheWindowAndTheBorderSizesIt)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    press(250, 110);
    platform::WinInjectMouseMove(280, 130);
    platform::WinInjectMouseMove(300, 160);
    release(300, 160);
    platform::WinPumpMessages();
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(count(w, WM_ENTERSIZEMOVE), 1);
    EXPECT_EQ(count(w, WM_MOVING), 2);
    EXPECT_EQ(count(w, WM_EXITSIZEMOVE), 1);
    EXPECT_EQ(GetCapture(), nullptr);

    // The right border: WM_SIZING may change the proposed rectangle.
    handler() = [](HWND, UINT msg, WPARAM edge, LPARAM l, LRESULT*) {
        if (msg == WM_SIZING && edge == WMSZ_RIGHT) {
            RECT* r = reinterpret_cast<RECT*>(l);
            r->right = r->left + (r->right - r->left) / 10 * 10; // snap to tens
        }
        return false;
    };
    press(449, 250);
    platform::WinInjectMouseMove(506, 250);
    release(506, 250);
    platform::WinPumpMessages();
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 350);
    EXPECT_EQ(r.top, 150);
}

TEST_F(WindowTest, EscapeEndsAKeyboardMoveWhereItStarted)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    platform::WinInjectKey(VK_RIGHT, true);
    platform::WinInjectKey(VK_RIGHT, false);
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    SendMessage(w, WM_SYSCOMMAND, SC_MOVE, 0);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(count(w, WM_MOVING), 1) << "the arrow moved it before Escape";
}

TEST_F(WindowTest, CaptionButtonsActOnlyWhenReleasedOverThem)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    // Pressed on the maximise button but released elsewhere: nothing happens.
    press(368, 112);
    release(200, 200);
    platform::WinPumpMessages();
    EXPECT_FALSE(IsZoomed(w));
    press(368, 112);
    release(368, 112);
    platform::WinPumpMessages();
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(last(w, WM_SYSCOMMAND)->wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    // Double-clicking the caption restores.
    int captionY = 10;
    for (int i = 0; i < 2; ++i) {
        press(300, captionY);
        release(300, captionY);
    }
    platform::WinPumpMessages();
    EXPECT_FALSE(IsZoomed(w));
    // The close button closes through WM_SYSCOMMAND and WM_CLOSE.
    press(388, 112);
    release(388, 112);
    platform::WinPumpMessages();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, HoldingAScrollArrowRepeatsAndDraggingTheThumbTracks)
{
    HWND w = create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    handler() = [](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT*) {
        if (msg != WM_VSCROLL)
            return false;
        if (LOWORD(wParam) == SB_LINEDOWN)
            SetScrollPos(h, SB_VERT, GetScrollPos(h, SB_VERT) + 1, TRUE);
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
            SetScrollPos(h, SB_VERT, HIWORD(wParam), TRUE);
        return true;
    };
    // The loop's hook lets the button go after the third repeat.
    static int timers;
    timers = 0;
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM l) -> LRESULT {
        const MSG* m = reinterpret_cast<const MSG*>(l);
        if (code == MSGF_SCROLLBAR && m->message == WM_TIMER && ++timers == 3)
            release(190, 190);
        return 0;
    }, nullptr, GetCurrentThreadId());
    DWORD start = GetTickCount();
    press(190, 190); // the down arrow
    platform::WinPumpMessages();
    UnhookWindowsHookEx(hook);
    std::vector<WPARAM> codes;
    for (const LoggedMessage& m : log())
        if (m.msg == WM_VSCROLL)
            codes.push_back(LOWORD(m.wParam));
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetTickCount() - start, 600u) << "400 ms before repeating, then every 100 ms";
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 4);

    // The thumb of a 200-pixel bar with 10 of 100 in view: 168 pixels of track, a 17-pixel thumb
    // whose 151 pixels of travel cover positions 0 to 90.
    clearLog();
    SetScrollPos(w, SB_VERT, 0, TRUE);
    press(190, 20);
    platform::WinInjectMouseMove(190, 104);
    release(190, 104);
    platform::WinPumpMessages();
    const LoggedMessage* done = nullptr;
    for (const LoggedMessage& m : log())
        if (m.msg == WM_VSCROLL && LOWORD(m.wParam) == SB_THUMBPOSITION)
            done = &m;
    ASSERT_TRUE(done);
    EXPECT_EQ(HIWORD(done->wParam), 50);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 50);
}

TEST_F(WindowTest, ContextHelpModeSendsHelpForTheClickedControlToItsParent)
{
    HWND dlg = create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 200, 150, nullptr, WS_EX_CONTEXTHELP);
    HWND control = create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, dlg, 0, "LogWindow", 1101);
    POINT inside{20, 15};
    ClientToScreen(control, &inside);
    press(inside.x, inside.y);
    release(inside.x, inside.y);
    SendMessage(dlg, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    const LoggedMessage* atControl = last(control, WM_HELP);
    const LoggedMessage* atParent = last(dlg, WM_HELP);
    ASSERT_TRUE(atControl);
    ASSERT_TRUE(atParent);
    const HELPINFO* info = reinterpret_cast<const HELPINFO*>(atParent->lParam);
    EXPECT_EQ(info->iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(info->iCtrlId, 1101);
    EXPECT_EQ(info->hItemHandle, reinterpret_cast<HANDLE>(control));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, RightClicksAndTheKeyboardAskForContextMenusThroughTheParent)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 0, "LogWindow", 1);
    platform::WinInjectMouseButton(VK_RBUTTON, true, 20, 20);
    platform::WinInjectMouseButton(VK_RBUTTON, false, 20, 20);
    platform::WinPumpMessages();
    const LoggedMessage* menu = last(top, WM_CONTEXTMENU);
    ASSERT_TRUE(menu);
    EXPECT_EQ(reinterpret_cast<HWND>(menu->wParam), child);
    EXPECT_EQ(menu->lParam, MAKELPARAM(20, 20));
    SetFocus(child);
    clearLog();
    platform::WinInjectKey(VK_APPS, true, true);
    platform::WinInjectKey(VK_APPS, false, true);
    platform::WinPumpMessages();
    ASSERT_TRUE(last(top, WM_CONTEXTMENU));
    EXPECT_EQ(last(top, WM_CONTEXTMENU)->lParam, -1) << "the keyboard form has no position";
}

TEST_F(WindowTest, TheCaretBlinksOnTheClockAndHidesWhilePainting)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 10));
    SetCaretPos(20, 20);
    EXPECT_EQ(screenPixel(20, 25), kWhite) << "a new caret is hidden";
    ShowCaret(w);
    EXPECT_EQ(screenPixel(20, 25), RGB(0, 0, 0));
    run(GetCaretBlinkTime(), 10);
    EXPECT_EQ(screenPixel(20, 25), kWhite);
    run(GetCaretBlinkTime(), 10);
    EXPECT_EQ(screenPixel(20, 25), RGB(0, 0, 0));
    // Painting over the caret does not leave an inverted copy behind.
    InvalidateRect(w, nullptr, TRUE);
    platform::WinPumpMessages();
    EXPECT_EQ(screenPixel(20, 25), RGB(0, 0, 0));
    HideCaret(w);
    EXPECT_EQ(screenPixel(20, 25), kWhite);
    run(2000, 10);
    EXPECT_EQ(screenPixel(20, 25), kWhite) << "a hidden caret does not blink";
    ShowCaret(w);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_EQ(screenPixel(20, 25), kWhite);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(WindowTest, CursorsFollowTheClassAndTheFrameAndTheMouseStaysInItsClip)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    platform::WinInjectMouseMove(250, 200);
    platform::WinPumpMessages();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    platform::WinInjectMouseMove(101, 200);
    platform::WinPumpMessages();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(last(w, WM_SETCURSOR)->lParam, MAKELPARAM(HTLEFT, WM_MOUSEMOVE));
    EXPECT_EQ(LoadCursor(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCE(0x5010)), nullptr)
        << "cursors of modules come from the resource library";

    RECT clip{200, 200, 300, 300};
    ClipCursor(&clip);
    SetCursorPos(10, 10);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 200);
    ClipCursor(nullptr);
    SetCursorPos(150, 180);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(150, 180)));
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(WindowTest, SystemParametersRememberTheirSwitchesAndBeepsAreRecorded)
{
    BOOL value = TRUE;
    EXPECT_TRUE(SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0));
    EXPECT_TRUE(SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &value, 0));
    EXPECT_TRUE(value);
    SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
    SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &value, 0);
    EXPECT_FALSE(value);
    RECT work{};
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_FALSE(SystemParametersInfo(0x7777, 0, nullptr, 0));

    SystemParametersInfo(SPI_SETBEEP, FALSE, nullptr, 0);
    SystemParametersInfo(SPI_GETBEEP, 0, &value, 0);
    EXPECT_FALSE(value);
    SystemParametersInfo(SPI_SETBEEP, TRUE, nullptr, 0);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(0xFFFFFFFF);
    EXPECT_EQ(platform::WinTestBeeps(), (std::vector<UINT>{MB_ICONEXCLAMATION, 0xFFFFFFFF}));

    struct Metric {
        int index;
        int value;
    };
    for (const Metric& m : {Metric{SM_CYVSCROLL, 16}, Metric{SM_CXBORDER, 1}, Metric{SM_CYCAPTION, 19},
                            Metric{SM_CXDLGFRAME, 3}, Metric{SM_CYMENU, 19}, Metric{SM_CXHTHUMB, 16},
                            Metric{SM_CXMENUCHECK, 13}, Metric{SM_DBCSENABLED, 0}})
        EXPECT_EQ(GetSystemMetrics(m.index), m.value) << m.index;
}

TEST_F(WindowTest, TaskModalMessageBoxesDisableEveryWindowOfTheThread)
{
    HWND a = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    static HWND s_a, s_b;
    static bool s_bothDisabled;
    s_a = a;
    s_b = b;
    s_bothDisabled = false;
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        if (code == MSGF_MESSAGEBOX)
            s_bothDisabled = !IsWindowEnabled(s_a) && !IsWindowEnabled(s_b);
        return 0;
    }, nullptr, GetCurrentThreadId());
    platform::WinInjectKey(VK_RETURN, true);
    EXPECT_EQ(MessageBox(nullptr, "Printing stopped.", "Print", MB_OK | MB_TASKMODAL | MB_ICONHAND), IDOK);
    platform::WinInjectKey(VK_RETURN, false);
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(s_bothDisabled);
    EXPECT_TRUE(IsWindowEnabled(a));
    EXPECT_TRUE(IsWindowEnabled(b));
    EXPECT_EQ(platform::WinTestBeeps(), (std::vector<UINT>{MB_ICONHAND}));
}

} // namespace

namespace {

TEST_F(WindowTest, OwnedWindowsHideWithAMinimisedOwnerAndReturnWithIt)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    HWND rollup = create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 0, 100, 100, frame);
    HWND hidden = create(WS_POPUP | WS_CAPTION, 400, 200, 100, 100, frame);
    SetActiveWindow(frame);
    ShowWindow(frame, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(rollup));
    EXPECT_EQ(last(rollup, WM_SHOWWINDOW)->lParam, SW_PARENTCLOSING);
    EXPECT_NE(GetActiveWindow(), rollup) << "activation does not go to a window that is leaving";
    ShowWindow(frame, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(rollup));
    EXPECT_EQ(last(rollup, WM_SHOWWINDOW)->lParam, SW_PARENTOPENING);
    EXPECT_FALSE(IsWindowVisible(hidden)) << "windows hidden before stay hidden";
}

TEST_F(WindowTest, AltF4ClosesTheActiveWindowThroughSystemKeys)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    platform::WinInjectKey(VK_MENU, true);
    platform::WinInjectKey(VK_F4, true);
    platform::WinInjectKey(VK_F4, false);
    platform::WinInjectKey(VK_MENU, false);
    platform::WinPumpMessages();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_GE(GetKeyState(VK_MENU), 0);
}

TEST_F(WindowTest, TheWheelGoesToTheFocusAndUpToParentsThatWantIt)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = create(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, 0, "LogWindow", 1);
    SetFocus(child);
    platform::WinInjectMouseWheel(-WHEEL_DELTA, 150, 150);
    platform::WinPumpMessages();
    ASSERT_TRUE(last(child, WM_MOUSEWHEEL));
    const LoggedMessage* atTop = last(top, WM_MOUSEWHEEL);
    ASSERT_TRUE(atTop);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(atTop->wParam), -WHEEL_DELTA);
    EXPECT_EQ(atTop->lParam, MAKELPARAM(150, 150));
}

TEST_F(WindowTest, ALockedDesktopLetsOnlyTheLockDcDrawUntilUnlocked)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    ASSERT_TRUE(LockWindowUpdate(GetDesktopWindow()));
    HDC dc = GetDC(w);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    EXPECT_EQ(screenPixel(5, 5), kWhite);
    // The tracking DC of a locked desktop draws across windows.
    dc = GetDCEx(GetDesktopWindow(), nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 50, nullptr);
    LineTo(dc, 300, 50);
    ReleaseDC(GetDesktopWindow(), dc);
    EXPECT_EQ(screenPixel(50, 50), RGB(0, 0, 0));
    LockWindowUpdate(nullptr);
    platform::WinPumpMessages();
    EXPECT_EQ(screenPixel(50, 50), kWhite) << "unlocking repaints the screen";
    EXPECT_EQ(screenPixel(250, 50), GetSysColor(COLOR_BACKGROUND));
}

} // namespace
