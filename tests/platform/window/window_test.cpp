// Windows: classes, creation and destruction sequences, longs and subclassing, properties,
// text, enumeration, positions, placements, coordinates and hit testing.
#include "wintest.h"

#include <cstring>

namespace {

using Seq = std::vector<UINT>;

TEST_F(WindowTest, CreatingAVisibleOverlappedWindowSendsTheCreationSequence)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
    ASSERT_TRUE(w);
    Seq expected{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                 WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                 WM_SETFOCUS, WM_WINDOWPOSCHANGED};
    EXPECT_EQ(messagesOf(w, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                             WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                             WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}),
              expected);
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    // The client area is what the frame leaves: 4-pixel sizing frame, 19-pixel caption.
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 300 - 8);
    EXPECT_EQ(client.bottom, 200 - 8 - 19);
}

TEST_F(WindowTest, ChildCreationNotifiesTheParentAndDestructionRunsParentFirstThenChildrenUp)
{
    HWND parent = create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200);
    clearLog();
    HWND child = create(WS_CHILD, 5, 5, 50, 50, parent, 0, "LogWindow", 7);
    ASSERT_TRUE(child);
    EXPECT_EQ(messagesOf(child), (Seq{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const LoggedMessage* notify = last(parent, WM_PARENTNOTIFY);
    ASSERT_TRUE(notify);
    EXPECT_EQ(notify->wParam, MAKEWPARAM(WM_CREATE, 7));
    EXPECT_EQ(reinterpret_cast<HWND>(notify->lParam), child);

    clearLog();
    EXPECT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const LoggedMessage& m : log())
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY)
            order.emplace_back(m.hwnd, m.msg);
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, CreationStopsWhenNcCreateOrCreateRefuses)
{
    struct Case {
        UINT refuse;
        LRESULT answer;
        Seq after;
    };
    for (const Case& c : {Case{WM_NCCREATE, FALSE, Seq{WM_NCDESTROY}},
                          Case{WM_CREATE, -1, Seq{WM_DESTROY, WM_NCDESTROY}}}) {
        clearLog();
        handler() = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (msg != c.refuse)
                return false;
            *r = c.answer;
            return true;
        };
        EXPECT_EQ(create(WS_OVERLAPPED, 0, 0, 100, 100), nullptr);
        Seq tail = messagesOf(nullptr, {WM_DESTROY, WM_NCDESTROY});
        EXPECT_EQ(tail, c.after) << "refusing " << c.refuse;
    }
}

TEST_F(WindowTest, ClassesAreRegisteredOncePerModuleAndStayWhileWindowsExist)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 12;
    wc.lpszClassName = "TSL60_Ruler";
    ATOM atom = RegisterClass(&wc);
    ASSERT_NE(atom, 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(nullptr, "tsl60_ruler", &info));
    EXPECT_EQ(info.lpfnWndProc, &DefWindowProc);
    EXPECT_EQ(info.cbWndExtra, 12);

    HWND w = CreateWindow("TSL60_Ruler", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    char name[32];
    EXPECT_EQ(GetClassName(w, name, sizeof(name)), 11);
    EXPECT_STREQ(name, "TSL60_Ruler");
    EXPECT_FALSE(UnregisterClass("TSL60_Ruler", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("TSL60_Ruler", nullptr));
    EXPECT_EQ(CreateWindow("TSL60_Ruler", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowTest, ExtraBytesAndWindowLongsHoldTheirValuesAndRefuseBadOffsets)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.cbWndExtra = 12;
    wc.lpszClassName = "ExtraBytes";
    RegisterClass(&wc);
    HWND w = CreateWindow("ExtraBytes", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindowLong(w, 8), 0);
    EXPECT_EQ(SetWindowLong(w, 8, 0x12345678), 0);
    EXPECT_EQ(GetWindowLong(w, 8), 0x12345678);
    EXPECT_EQ(GetWindowWord(w, 8), 0x5678);
    EXPECT_EQ(GetWindowLong(w, 7), static_cast<LONG>(0x34567800)) << "unaligned reads see the bytes";
    SetLastError(0);
    EXPECT_EQ(GetWindowLong(w, 10), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(SetWindowLong(w, -100, 1), 0);
    SetWindowLongPtr(w, GWL_USERDATA, 99);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), 99);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & WS_POPUP, static_cast<DWORD>(WS_POPUP));
    DestroyWindow(w);
    UnregisterClass("ExtraBytes", nullptr);
}

std::vector<std::string>& subclassLog()
{
    static std::vector<std::string> l;
    return l;
}
WNDPROC g_previous = nullptr;

LRESULT CALLBACK subclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 5) {
        subclassLog().push_back("subclass");
        if (wParam == 1)
            return 42; // swallowed: the class procedure never sees it
    }
    return CallWindowProc(g_previous, hwnd, msg, wParam, lParam);
}

TEST_F(WindowTest, ASubclassedProcedureSeesMessagesFirst)
{
    HWND w = create(WS_POPUP, 0, 0, 50, 50);
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(subclassProc)));
    ASSERT_TRUE(g_previous);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(w, GWL_WNDPROC)), &subclassProc);
    subclassLog().clear();
    clearLog();
    handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_USER + 5)
            return false;
        subclassLog().push_back("class");
        *r = 7;
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER + 5, 0, 0), 7);
    EXPECT_EQ(subclassLog(), (std::vector<std::string>{"subclass", "class"}));
    subclassLog().clear();
    EXPECT_EQ(SendMessage(w, WM_USER + 5, 1, 0), 42);
    EXPECT_EQ(subclassLog(), (std::vector<std::string>{"subclass"}));
    // Posted messages reach the subclass too.
    PostMessage(w, WM_USER + 5, 0, 0);
    subclassLog().clear();
    platform::WinPumpMessages();
    EXPECT_EQ(subclassLog(), (std::vector<std::string>{"subclass", "class"}));
}

TEST_F(WindowTest, PropertiesTextAndSearch)
{
    HWND w = create(WS_POPUP, 0, 0, 50, 50);
    int value = 5;
    EXPECT_TRUE(SetProp(w, "CTRLPROP", &value));
    EXPECT_EQ(GetProp(w, "ctrlprop"), &value);
    EXPECT_EQ(RemoveProp(w, "CTRLPROP"), &value);
    EXPECT_EQ(GetProp(w, "CTRLPROP"), nullptr);

    EXPECT_TRUE(SetWindowText(w, "Slide Sorter"));
    char buffer[6];
    EXPECT_EQ(GetWindowText(w, buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "Slide");
    EXPECT_EQ(GetWindowTextLength(w), 12);
    EXPECT_EQ(FindWindow("LogWindow", "Slide Sorter"), w);
    EXPECT_EQ(FindWindow(nullptr, "No such window"), nullptr);

    HWND a = create(WS_CHILD, 0, 0, 5, 5, w, 0, "LogWindow", 1);
    HWND b = create(WS_CHILD, 0, 0, 5, 5, w, 0, "PlainWindow", 2);
    EXPECT_EQ(GetDlgItem(w, 2), b);
    EXPECT_EQ(GetDlgCtrlID(a), 1);
    EXPECT_EQ(FindWindowEx(w, nullptr, "PlainWindow", nullptr), b);
    std::vector<HWND> seen;
    EnumChildWindows(w, [](HWND h, LPARAM p) {
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
        return TRUE;
    }, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{a, b})) << "children come in z-order, which is their creation order";
    EXPECT_EQ(GetParent(a), w);
    EXPECT_TRUE(IsChild(w, a));
}

TEST_F(WindowTest, AdjustWindowRectAddsTheFrameOfEachStyle)
{
    struct Case {
        DWORD style;
        DWORD exStyle;
        BOOL menu;
        RECT expected;
    };
    const Case cases[] = {
        {WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -23, 104, 104}},
        {WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -42, 104, 104}},
        {WS_POPUP | WS_CAPTION, 0, FALSE, {-3, -22, 103, 103}},
        {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 101, 101}},
        {WS_CHILD, WS_EX_CLIENTEDGE, FALSE, {-2, -2, 102, 102}},
        {WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, FALSE, {-3, -18, 103, 103}},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 100, 100};
        AdjustWindowRectEx(&r, c.style, c.menu, c.exStyle);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << std::hex << c.style << " " << c.exStyle << " -> " << std::dec
                                                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(WindowTest, ShowCommandsMinimiseMaximiseAndRestoreWithPlacement)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 300, 200);
    EXPECT_TRUE(ShowWindow(w, SW_SHOWMAXIMIZED));
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, -4);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXSCREEN) + 8);
    const LoggedMessage* size = last(w, WM_SIZE);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));

    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ASSERT_TRUE(GetWindowPlacement(w, &wp));
    EXPECT_EQ(sizeof(WINDOWPLACEMENT), 44u);
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(wp.rcNormalPosition.left, 50);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 260);

    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(last(w, WM_SIZE)->wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
    ShowWindow(w, SW_RESTORE);
    EXPECT_TRUE(IsZoomed(w)) << "a window minimised from maximised restores to maximised";
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.bottom, 260);
    EXPECT_TRUE(ShowWindow(w, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(ShowWindow(w, SW_HIDE));
}

TEST_F(WindowTest, DeferredPositionsApplyTogetherAndTheLastRequestPerWindowWins)
{
    HWND parent = create(WS_POPUP | WS_VISIBLE, 0, 0, 400, 400);
    std::vector<HWND> children;
    for (int i = 0; i < 10; ++i)
        children.push_back(create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 0, "LogWindow", i + 1));
    HDWP dwp = BeginDeferWindowPos(10);
    for (int i = 0; i < 10; ++i)
        dwp = DeferWindowPos(dwp, children[i], nullptr, i * 20, 5, 15, 15, SWP_NOZORDER);
    dwp = DeferWindowPos(dwp, children[0], nullptr, 300, 300, 15, 15, SWP_NOZORDER);
    ASSERT_TRUE(dwp);
    EXPECT_TRUE(EndDeferWindowPos(dwp));
    RECT r;
    GetWindowRect(children[3], &r);
    EXPECT_EQ(r.left, 60);
    GetWindowRect(children[0], &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_FALSE(EndDeferWindowPos(dwp)) << "a batch ends once";
}

TEST_F(WindowTest, CoordinatesMapBetweenWindowsAndTheScreen)
{
    HWND top = create(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 50, 300, 300);
    HWND child = create(WS_CHILD | WS_VISIBLE, 20, 30, 100, 100, top, 0, "LogWindow", 1);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 121);
    EXPECT_EQ(p.y, 81);
    POINT q{5, 5};
    MapWindowPoints(child, top, &q, 1);
    EXPECT_EQ(q.x, 25);
    EXPECT_EQ(q.y, 35);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(WindowFromPoint(POINT{130, 90}), child);
    EXPECT_EQ(WindowFromPoint(POINT{110, 60}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 35}), child);
    EnableWindow(child, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{130, 90}), top) << "disabled children let the point through";
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{25, 35}), child) << "but ChildWindowFromPoint finds them";
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{25, 35}, CWP_SKIPDISABLED), top);
}

TEST_F(WindowTest, DefaultHitTestingFindsTheFramePartsOfACaptionedWindow)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    struct Case {
        int x;
        int y;
        LRESULT hit;
    };
    // Window-relative points: frame 4, caption rows 4..22, buttons 16 wide at the right.
    const Case cases[] = {
        {150, 100, HTCLIENT + 0},  {150, 12, HTCAPTION}, {8, 12, HTSYSMENU},   {288, 12, HTCLOSE},
        {268, 12, HTMAXBUTTON},    {252, 12, HTMINBUTTON}, {1, 100, HTLEFT},   {298, 100, HTRIGHT},
        {150, 1, HTTOP},           {150, 198, HTBOTTOM}, {1, 1, HTTOPLEFT},    {298, 198, HTBOTTOMRIGHT},
        {400, 400, HTNOWHERE},
    };
    for (const Case& c : cases) {
        LRESULT hit = SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(100 + c.x, 100 + c.y));
        EXPECT_EQ(hit, c.hit) << c.x << "," << c.y;
    }
}

TEST_F(WindowTest, WindowScrollBarsClampPositionsAndTakeClientSpace)
{
    HWND w = create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 200);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 200 - 16);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 200, 0};
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), 90) << "the position stops at max - page + 1";
    EXPECT_EQ(SetScrollPos(w, SB_VERT, -5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0);
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 99);
    // An empty range hides the bar and gives the space back.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
}

} // namespace

namespace {

TEST_F(WindowTest, ZOrderKeepsTopmostWindowsAboveAndOwnedWindowsAboveTheirOwner)
{
    HWND a = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HWND topmost = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
    HWND owned = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, a);
    HWND b = create(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), topmost) << "a newer plain window stays below the topmost one";
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), b);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), owned) << "the owned window comes up with its owner";
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
    SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLong(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
}

TEST_F(WindowTest, ScrollingWithChildrenMovesTheChildren)
{
    HWND parent = create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 0, "LogWindow", 1);
    platform::WinPumpMessages();
    ScrollWindowEx(parent, 5, 40, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 50);
    clearLog();
    platform::WinPumpMessages();
    EXPECT_EQ(count(child, WM_PAINT), 1);
}

} // namespace

namespace {

// A system colour change tells each top-level window, which passes it on to its children as it
// sees fit, and asks every window to paint again.
TEST_F(WindowTest, ChangingASystemColourTellsTheTopLevelWindowsAndRepaintsThem)
{
    HWND top = create(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200);
    HWND child = create(WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, top, 0, "LogWindow", 7);
    ASSERT_TRUE(top && child);
    ValidateRect(top, nullptr);
    ValidateRect(child, nullptr);
    clearLog();
    const INT index = COLOR_BTNFACE;
    const COLORREF old = GetSysColor(index);
    const COLORREF face = RGB(20, 200, 40);
    ASSERT_TRUE(SetSysColors(1, &index, &face));
    EXPECT_EQ(messagesOf(top, {WM_SYSCOLORCHANGE}), (Seq{WM_SYSCOLORCHANGE}));
    EXPECT_TRUE(messagesOf(child, {WM_SYSCOLORCHANGE}).empty());
    RECT update;
    EXPECT_TRUE(GetUpdateRect(top, &update, FALSE));
    EXPECT_TRUE(GetUpdateRect(child, &update, FALSE));
    SetSysColors(1, &index, &old);
}

} // namespace
