// The message queue, timers, input, capture, focus, hooks and message boxes.
#include "wintest.h"

#include <thread>

namespace {

TEST_F(WindowTest, PeekWithoutRemovalLeavesTheMessageAndFiltersPickByRangeAndWindow)
{
    HWND a = create(WS_POPUP, 0, 0, 10, 10);
    HWND b = create(WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER + 1, 1, 0);
    PostMessage(b, WM_USER + 2, 2, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 3, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1)) << "still there";
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3)) << "(HWND)-1 takes thread messages only";
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndEndsGetMessage)
{
    HWND w = create(WS_POPUP, 0, 0, 10, 10);
    PostQuitMessage(3);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(WindowTest, RegisteredMessagesShareOneNumberPerName)
{
    UINT a = RegisterWindowMessage("commdlg_FindReplace");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("COMMDLG_FINDREPLACE"), a);
    EXPECT_NE(RegisterWindowMessage("another"), a);
}

TEST_F(WindowTest, ATimerOf55MsFires18TimesInOneVirtualSecond)
{
    HWND w = create(WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 42, 55, nullptr), 42u);
    run(1000, 1);
    EXPECT_EQ(count(w, WM_TIMER), 18);
    EXPECT_EQ(last(w, WM_TIMER)->wParam, 42u);
    // Coarser steps still give 18: the timer keeps to its period.
    clearLog();
    run(1000, 20);
    EXPECT_EQ(count(w, WM_TIMER), 18);
    EXPECT_TRUE(KillTimer(w, 42));
    clearLog();
    run(200);
    EXPECT_EQ(count(w, WM_TIMER), 0);
    EXPECT_FALSE(KillTimer(w, 42));
}

TEST_F(WindowTest, TimersCoalesceRunDownTo10MsAndCallTheirProcedures)
{
    HWND w = create(WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 1, 100, nullptr);
    platform::ClockAdvance(1000);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_TIMER), 1) << "missed periods give one message";
    KillTimer(w, 1);

    clearLog();
    SetTimer(w, 2, 1, nullptr);
    run(100, 5);
    EXPECT_EQ(count(w, WM_TIMER), 10) << "periods below 10 ms run at 10 ms";
    KillTimer(w, 2);

    static int calls;
    calls = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    run(1000);
    EXPECT_EQ(calls, 5);
    KillTimer(nullptr, id);
}

TEST_F(WindowTest, GetMessageOnTheVirtualClockWaitsForTheNextTimer)
{
    HWND w = create(WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 9, 500, nullptr);
    DWORD before = GetTickCount();
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(GetTickCount() - before, 500u);
}

TEST_F(WindowTest, CaptureDeliversMouseMovesOutsideTheWindowEvenWithNoButtonDown)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 100, 100, 50, 50);
    platform::WinInjectMouseMove(10, 20);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_MOUSEMOVE), 0) << "without capture the desktop gets it";

    EXPECT_EQ(SetCapture(w), nullptr);
    EXPECT_EQ(GetCapture(), w);
    platform::WinInjectMouseMove(10, 20);
    platform::WinPumpMessages();
    const LoggedMessage* move = last(w, WM_MOUSEMOVE);
    ASSERT_TRUE(move);
    EXPECT_EQ(GET_X_LPARAM(move->lParam), -90);
    EXPECT_EQ(GET_Y_LPARAM(move->lParam), -80);
    EXPECT_EQ(move->wParam, 0u);

    platform::WinInjectMouseButton(VK_LBUTTON, true, 500, 500);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 500, 500);
    platform::WinPumpMessages();
    EXPECT_EQ(last(w, WM_LBUTTONDOWN)->wParam, static_cast<WPARAM>(MK_LBUTTON));
    EXPECT_TRUE(last(w, WM_LBUTTONUP));

    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(last(w, WM_CAPTURECHANGED)->lParam, 0);
    // WM_CANCELMODE ends the capture through the default procedure.
    SetCapture(w);
    SendMessage(w, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, FocusChangesSendKillAndSetFocusWithTheOtherWindow)
{
    HWND top = create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top, 0, "LogWindow", 1);
    HWND b = create(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top, 0, "LogWindow", 2);
    EXPECT_EQ(GetFocus(), top);
    clearLog();
    EXPECT_EQ(SetFocus(a), top);
    EXPECT_EQ(reinterpret_cast<HWND>(last(top, WM_KILLFOCUS)->wParam), a);
    EXPECT_EQ(reinterpret_cast<HWND>(last(a, WM_SETFOCUS)->wParam), top);
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(reinterpret_cast<HWND>(last(a, WM_KILLFOCUS)->wParam), b);
    EXPECT_EQ(reinterpret_cast<HWND>(last(b, WM_SETFOCUS)->wParam), a);
    EXPECT_EQ(GetFocus(), b);

    // Keys go to the focus window, with the customary key data.
    clearLog();
    platform::WinInjectKey(VK_F2, true);
    platform::WinInjectKey(VK_F2, false);
    platform::WinPumpMessages();
    ASSERT_TRUE(last(b, WM_KEYDOWN));
    EXPECT_EQ(last(b, WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_F2));
    EXPECT_EQ(static_cast<DWORD>(last(b, WM_KEYUP)->lParam) & 0xC0000001u, 0xC0000001u);

    // Disabling the focus window takes the focus away.
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(last(b, WM_KILLFOCUS));
    EXPECT_EQ(last(b, WM_ENABLE)->wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(WindowTest, ActivationMovesBetweenTopLevelWindowsAndClicksActivate)
{
    HWND a = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    EXPECT_EQ(GetActiveWindow(), b);
    clearLog();
    platform::WinInjectMouseButton(VK_LBUTTON, true, 50, 50);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 50, 50);
    platform::WinPumpMessages();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(LOWORD(last(a, WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
    EXPECT_EQ(LOWORD(last(b, WM_ACTIVATE)->wParam), WA_INACTIVE);
    EXPECT_EQ(last(a, WM_MOUSEACTIVATE)->lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_TRUE(last(a, WM_LBUTTONDOWN));
    EXPECT_EQ(GetTopWindow(nullptr), a) << "activation brings the window to the top";

    // A window answering MA_NOACTIVATEANDEAT stays inactive and never sees the click.
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (h != b || msg != WM_MOUSEACTIVATE)
            return false;
        *r = MA_NOACTIVATEANDEAT;
        return true;
    };
    clearLog();
    platform::WinInjectMouseButton(VK_LBUTTON, true, 250, 50);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 250, 50);
    platform::WinPumpMessages();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_FALSE(last(b, WM_LBUTTONDOWN));
    EXPECT_TRUE(last(b, WM_LBUTTONUP));
}

TEST_F(WindowTest, HandlersThatPumpWhileAnEventIsTakenLoseAndRepeatNothing)
{
    HWND a = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetActiveWindow(a);
    handler() = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (h != b || msg != WM_MOUSEACTIVATE)
            return false;
        platform::WinPumpMessages(); // takes the events queued behind the click
        *r = MA_ACTIVATE;
        return true;
    };
    platform::WinInjectMouseButton(VK_LBUTTON, true, 250, 50);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 250, 50);
    platform::WinInjectKey(VK_F3, true);
    platform::WinInjectKey(VK_F3, false);
    platform::WinPumpMessages();
    EXPECT_EQ(count(b, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(count(b, WM_LBUTTONUP), 1);
    EXPECT_EQ(count(a, WM_KEYDOWN) + count(b, WM_KEYDOWN), 1);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(WindowTest, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    HWND dbl = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND plain = create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, "PlainWindow");
    auto click = [](int x, int y) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, x, y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, x, y);
        platform::WinPumpMessages();
    };
    click(50, 50);
    click(51, 51);
    EXPECT_EQ(count(dbl, WM_LBUTTONDBLCLK), 1);
    click(50, 50);
    EXPECT_EQ(count(dbl, WM_LBUTTONDBLCLK), 1) << "a third click starts again";
    platform::ClockAdvance(GetDoubleClickTime() + 1);
    click(50, 50);
    EXPECT_EQ(count(dbl, WM_LBUTTONDBLCLK), 1) << "too slow";
    click(250, 50);
    click(250, 50);
    EXPECT_EQ(count(plain, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(count(plain, WM_LBUTTONDOWN), 2);
}

TEST_F(WindowTest, KeyStatesFollowTheMessagesTakenAndTranslateMakesCharacters)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    ASSERT_EQ(GetFocus(), w);
    platform::WinInjectKey(VK_SHIFT, true);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "GetKeyState changes when the message is taken";
    platform::WinInjectKey('A', true);
    platform::WinInjectKey('A', false);
    platform::WinInjectKey(VK_SHIFT, false);
    platform::WinInjectKey('2', true);
    platform::WinInjectKey('2', false);
    platform::WinPumpMessages();
    std::vector<WPARAM> chars;
    for (const LoggedMessage& m : log())
        if (m.hwnd == w && m.msg == WM_CHAR)
            chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A', '2'}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);

    struct Case {
        int vk;
        bool shift;
        bool ctrl;
        int ch; // -1: no character
    };
    const Case cases[] = {{'Q', false, false, 'q'}, {'Q', false, true, 17}, {'9', true, false, '('},
                          {VK_OEM_2, true, false, '?'}, {VK_RETURN, false, false, '\r'}, {VK_F5, false, false, -1},
                          {VK_OEM_4, false, true, 27}};
    for (const Case& c : cases) {
        BYTE keys[256] = {};
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG key{w, WM_KEYDOWN, static_cast<WPARAM>(c.vk), 1, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&key), c.ch >= 0) << c.vk;
        MSG out;
        if (c.ch >= 0) {
            ASSERT_TRUE(PeekMessage(&out, w, WM_CHAR, WM_CHAR, PM_REMOVE));
            EXPECT_EQ(out.wParam, static_cast<WPARAM>(c.ch)) << c.vk;
        }
    }
    BYTE clean[256] = {};
    SetKeyboardState(clean);

    // Characters no US key gives arrive as they are.
    clearLog();
    platform::WinInjectChar(0xE9);
    platform::WinPumpMessages();
    ASSERT_TRUE(last(w, WM_CHAR));
    EXPECT_EQ(last(w, WM_CHAR)->wParam, 0xE9u);
}

TEST_F(WindowTest, HooksSeeCreationKeysAndModalLoopMessages)
{
    static std::vector<int> created;
    created.clear();
    HHOOK cbt = SetWindowsHookEx(WH_CBT, [](int code, WPARAM w, LPARAM l) -> LRESULT {
        if (code == HCBT_CREATEWND)
            created.push_back(1);
        return CallNextHookEx(nullptr, code, w, l);
    }, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(cbt);
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    EXPECT_EQ(created.size(), 1u);
    EXPECT_TRUE(UnhookWindowsHookEx(cbt));
    EXPECT_FALSE(UnhookWindowsHookEx(cbt));

    // A keyboard hook answering non-zero swallows the key.
    HHOOK keys = SetWindowsHookEx(WH_KEYBOARD, [](int, WPARAM vk, LPARAM) -> LRESULT { return vk == VK_F9; },
                                  nullptr, GetCurrentThreadId());
    clearLog();
    platform::WinInjectKey(VK_F9, true);
    platform::WinInjectKey(VK_F8, true);
    platform::WinPumpMessages();
    EXPECT_EQ(messagesOf(w, {WM_KEYDOWN}).size(), 1u);
    EXPECT_EQ(last(w, WM_KEYDOWN)->wParam, static_cast<WPARAM>(VK_F8));
    UnhookWindowsHookEx(keys);
    platform::WinInjectKey(VK_F9, false);
    platform::WinInjectKey(VK_F8, false);
    platform::WinPumpMessages();
}

TEST_F(WindowTest, AMessageBoxIsAnsweredByTheRegisteredTestAnswer)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    platform::WinTestAnswerMessageBox("Vistelle", IDNO);
    EXPECT_EQ(MessageBox(owner, "Save changes?", "Vistelle", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(platform::WinTestMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].text, "Save changes?");
    EXPECT_EQ(platform::WinTestMessageBoxes()[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(WindowTest, AShownMessageBoxIsModalAndAnswersTheKeyboard)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // A message-filter hook looks inside the box's loop: the owner is disabled there.
    static HWND s_owner;
    static int s_seen;
    static bool s_ownerDisabled;
    s_owner = owner;
    s_seen = 0;
    s_ownerDisabled = false;
    HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, [](int code, WPARAM, LPARAM) -> LRESULT {
        if (code == MSGF_MESSAGEBOX) {
            ++s_seen;
            s_ownerDisabled = !IsWindowEnabled(s_owner);
        }
        return 0;
    }, nullptr, GetCurrentThreadId());
    // Enter presses the default button, here the second one.
    platform::WinInjectKey(VK_RETURN, true);
    platform::WinInjectKey(VK_RETURN, false);
    EXPECT_EQ(MessageBox(owner, "Replace the file?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
    UnhookWindowsHookEx(hook);
    EXPECT_GT(s_seen, 0);
    EXPECT_TRUE(s_ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(FindWindow("MessageBoxWindow", nullptr), nullptr);
    // An owner hears when the box is idle; here it answers by pressing Tab and Space.
    handler() = [&](HWND h, UINT msg, WPARAM code, LPARAM, LRESULT*) {
        if (h == owner && msg == WM_ENTERIDLE && code == MSGF_DIALOGBOX) {
            platform::WinInjectKey(VK_TAB, true);
            platform::WinInjectKey(VK_TAB, false);
            platform::WinInjectKey(VK_SPACE, true);
            platform::WinInjectKey(VK_SPACE, false);
        }
        return false;
    };
    EXPECT_EQ(MessageBox(owner, "Retry?", "Question", MB_RETRYCANCEL), IDCANCEL);
    handler() = nullptr;
    platform::WinPumpMessages();
    // Escape cancels where there is a Cancel button; Y answers Yes by its mnemonic.
    platform::WinInjectKey(VK_ESCAPE, true);
    EXPECT_EQ(MessageBox(owner, "Continue?", "Question", MB_YESNOCANCEL), IDCANCEL);
    platform::WinInjectKey(VK_ESCAPE, false);
    platform::WinInjectKey('Y', true);
    EXPECT_EQ(MessageBox(owner, "Continue?", "Question", MB_YESNO), IDYES);
    platform::WinInjectKey('Y', false);
    platform::WinPumpMessages();
}

} // namespace

namespace {

TEST_F(WindowTest, AnotherThreadMayPostButNotSendAndAPostWakesAWaitingLoop)
{
    platform::ClockUseReal();
    HWND w = create(WS_POPUP, 0, 0, 10, 10);
    platform::WinPumpMessages();
    LRESULT sent = 1;
    DWORD sendError = 0;
    std::thread worker([&]() {
        sent = SendMessage(w, WM_USER + 7, 0, 0);
        sendError = GetLastError();
        PostMessage(w, WM_USER + 8, 8, 0);
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, w, WM_USER + 8, WM_USER + 8));
    worker.join();
    EXPECT_EQ(msg.wParam, 8u);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(sendError, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(count(w, WM_USER + 7), 0);
}

} // namespace
