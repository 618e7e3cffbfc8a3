// The per-thread message queue: posting, retrieval in the customary order (posted messages,
// input, WM_QUIT, WM_PAINT, WM_TIMER), filters, waiting, translation and dispatching.
#include "platform/window/queue_internal.h"

#include "platform/system/clock.h"
#include "platform/system/process.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/wndclass.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

struct Queues {
    std::mutex lock;
    std::map<DWORD, std::unique_ptr<QueueState>> byThread;
};

Queues& queues()
{
    static Queues q;
    return q;
}

QueueState* queueOf(DWORD thread, bool create)
{
    Queues& q = queues();
    std::lock_guard<std::mutex> guard(q.lock);
    auto it = q.byThread.find(thread);
    if (it != q.byThread.end())
        return it->second.get();
    if (!create)
        return nullptr;
    auto state = std::make_unique<QueueState>();
    QueueState* raw = state.get();
    q.byThread[thread] = std::move(state);
    return raw;
}

bool inRange(UINT msg, UINT first, UINT last)
{
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// The longest single wait while stuck waits are watched.
constexpr DWORD kStuckSliceMs = 100;

bool windowMatches(HWND msgWindow, HWND filter)
{
    if (!filter)
        return true;
    if (filter == reinterpret_cast<HWND>(-1))
        return msgWindow == nullptr;
    if (msgWindow == filter)
        return true;
    return IsChild(filter, msgWindow);
}

void wakeDriver()
{
    if (DisplayDriver* driver = WinGetDisplayDriver())
        driver->wake();
}

bool postTo(QueueState& q, const MSG& msg)
{
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.posted.push_back(msg);
    }
    q.wakeup.notify_all();
    wakeDriver();
    return true;
}

MSG makeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), POINT{0, 0}};
    GetCursorPos(&m.pt);
    return m;
}

// Takes the next message for the filter, without waiting. TRUE when `out` holds one.
bool takeMessage(MSG* out, HWND filter, UINT first, UINT last, UINT flags)
{
    QueueState& q = WndQueue();
    bool remove = flags & PM_REMOVE;
    {
        std::lock_guard<std::mutex> guard(q.lock);
        for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
            if (!windowMatches(it->hwnd, filter) || !inRange(it->message, first, last))
                continue;
            *out = *it;
            if (remove)
                q.posted.erase(it);
            return true;
        }
    }
    Wnd* filterWnd = (filter && filter != reinterpret_cast<HWND>(-1)) ? WndGet(filter) : nullptr;
    if (filter != reinterpret_cast<HWND>(-1)) {
        // Taking an event sends messages (WM_MOUSEACTIVATE, WM_SETCURSOR) whose handlers may
        // take events themselves, so events are found again by serial number.
        auto drop = [&q](uint64_t serial) {
            for (auto it = q.input.begin(); it != q.input.end(); ++it)
                if (it->serial == serial) {
                    q.input.erase(it);
                    return;
                }
        };
        uint64_t after = 0;
        for (;;) {
            auto next = std::find_if(q.input.begin(), q.input.end(),
                                     [after](const InputEvent& e) { return e.serial > after; });
            if (next == q.input.end())
                break;
            InputEvent ev = *next;
            after = ev.serial;
            MSG msg{};
            bool eat = false;
            // First look without effects; an event that is taken leaves the queue before its
            // effects run, so nested loops in the handlers never see it again.
            bool found = WndInputMessage(ev, filterWnd, first, last, false, &msg, &eat);
            if (!found && !(eat && remove))
                continue;
            if (remove) {
                drop(ev.serial);
                eat = false;
                found = WndInputMessage(ev, filterWnd, first, last, true, &msg, &eat);
                if (!found)
                    continue;
            }
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && WndHasHooks(WH_KEYBOARD) &&
                WndCallHooks(WH_KEYBOARD, remove ? HC_ACTION : HC_NOREMOVE, msg.wParam, msg.lParam))
                continue;
            *out = msg;
            return true;
        }
    }
    if (q.quit && inRange(WM_QUIT, first, last) && !filterWnd) {
        *out = makeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove)
            q.quit = false;
        return true;
    }
    if (filter != reinterpret_cast<HWND>(-1) && inRange(WM_PAINT, first, last) &&
        (!filter || filterWnd)) {
        if (Wnd* w = WndFindPaint(filterWnd)) {
            *out = makeMsg(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    return WndTimerMessage(filterWnd, filter == reinterpret_cast<HWND>(-1), first, last, remove, out);
}

// The watch for stuck test programs (WinTestFailStuckWaits): its settings for the process, and
// per thread the waiting done since the thread last got a message that somebody sent it.
struct StuckWatch {
    std::mutex lock;
    std::function<void(const std::string&)> report;
    DWORD realMs = 0;
    DWORD virtualMs = 0;
};

StuckWatch& stuckWatch()
{
    static StuckWatch watch;
    return watch;
}

thread_local uint64_t t_waitedRealMs = 0;
thread_local uint64_t t_waitedVirtualMs = 0;

// Timers and painting come by themselves; anything else was sent by someone and ends the waiting.
void noteRetrieved(const MSG& msg)
{
    if (msg.message != WM_TIMER && msg.message != WM_PAINT) {
        t_waitedRealMs = 0;
        t_waitedVirtualMs = 0;
    }
}

bool retrieve(MSG* msg, HWND filter, UINT first, UINT last, UINT flags)
{
    WndCaretTick();
    if (DisplayDriver* driver = WinGetDisplayDriver())
        driver->pollEvents();
    if (!takeMessage(msg, filter, first, last, flags))
        return false;
    QueueState& q = WndQueue();
    if (flags & PM_REMOVE) {
        noteRetrieved(*msg);
        q.lastPos = MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y));
        q.lastTime = static_cast<LONG>(msg->time);
    }
    if (WndHasHooks(WH_GETMESSAGE))
        WndCallHooks(WH_GETMESSAGE, HC_ACTION, flags & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
    return true;
}

// Reports the thread as stuck when it has waited past the watch's limits (or `never` says that
// nothing can come at all); false when the watch is off.
bool checkStuck(bool never)
{
    std::function<void(const std::string&)> report;
    DWORD realMs = 0;
    DWORD virtualMs = 0;
    {
        StuckWatch& watch = stuckWatch();
        std::lock_guard<std::mutex> guard(watch.lock);
        report = watch.report;
        realMs = watch.realMs;
        virtualMs = watch.virtualMs;
    }
    if (!report)
        return false;
    if (never || t_waitedRealMs >= realMs || t_waitedVirtualMs >= virtualMs) {
        std::string what = "waited " + std::to_string(t_waitedRealMs) + " ms (virtual clock " +
                           std::to_string(t_waitedVirtualMs) + " ms) for a message that nobody sends";
        if (never)
            what += " (virtual clock, no timer, no input, empty queue)";
        report(what + ":\n" + WndDescribeModalState());
        t_waitedRealMs = 0;
        t_waitedVirtualMs = 0;
    }
    return true;
}

// Waits until something may have arrived or the next timer is due.
void waitForWork()
{
    WndPresent();
    DWORD timeout = WndTimerWait();
    if (DisplayDriver* driver = WinGetDisplayDriver())
        if (driver->waitEvents(timeout))
            return;
    if (ClockIsVirtual()) {
        if (timeout == INFINITE) {
            if (checkStuck(true))
                return;
            std::fprintf(stderr, "window system: waiting for a message that cannot come "
                                 "(virtual clock, no timer, no input, empty queue)\n");
            std::abort();
        }
        ClockAdvance(timeout);
        t_waitedVirtualMs += timeout;
        checkStuck(false);
        return;
    }
    // Under the watch, a wait lasts a slice at most, so a wait that never ends is seen.
    bool watched = false;
    {
        StuckWatch& watch = stuckWatch();
        std::lock_guard<std::mutex> guard(watch.lock);
        watched = static_cast<bool>(watch.report);
    }
    if (watched && (timeout == INFINITE || timeout > kStuckSliceMs))
        timeout = kStuckSliceMs;
    const auto start = std::chrono::steady_clock::now();
    {
        QueueState& q = WndQueue();
        std::unique_lock<std::mutex> guard(q.lock);
        if (!q.posted.empty())
            return;
        if (timeout == INFINITE)
            q.wakeup.wait(guard);
        else
            q.wakeup.wait_for(guard, std::chrono::milliseconds(timeout));
    }
    if (watched) {
        t_waitedRealMs += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - start)
                                                    .count());
        checkStuck(false);
    }
}

} // namespace

void WinTestFailStuckWaits(std::function<void(const std::string&)> report, DWORD realMs, DWORD virtualMs)
{
    StuckWatch& watch = stuckWatch();
    std::lock_guard<std::mutex> guard(watch.lock);
    watch.report = std::move(report);
    watch.realMs = realMs;
    watch.virtualMs = virtualMs;
}

QueueState& WndQueue()
{
    return *queueOf(GetCurrentThreadId(), true);
}

QueueState* WndQueueOfThread(DWORD thread)
{
    return queueOf(thread, false);
}

namespace {

uint64_t nextInputSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

} // namespace

void WndQueueInput(const InputEvent& ev)
{
    WndUpdateAsyncKeys(ev);
    QueueState& q = *queueOf(WndDesktop()->threadId, true);
    q.input.push_back(ev);
    q.input.back().serial = nextInputSerial();
    q.wakeup.notify_all();
}

void WndQueueInputFirst(const InputEvent& ev)
{
    QueueState& q = *queueOf(WndDesktop()->threadId, true);
    q.input.push_front(ev);
    q.input.front().serial = nextInputSerial();
    q.wakeup.notify_all();
}

void WndQueueForget(HWND hwnd)
{
    QueueState& q = WndQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    for (auto it = q.posted.begin(); it != q.posted.end();)
        it = it->hwnd == hwnd ? q.posted.erase(it) : it + 1;
}

bool WndModalGet(MSG* msg, int filterCode)
{
    for (;;) {
        if (!GetMessage(msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg->wParam));
            return false;
        }
        if (!CallMsgFilter(msg, filterCode))
            return true;
    }
}

} // namespace platform

using namespace platform;

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> all;
        for (Wnd* c : WndDesktop()->children)
            all.push_back(c->handle);
        for (HWND h : all)
            if (Wnd* w = WndGet(h))
                WndSend(w, msg, wParam, lParam);
        return 0;
    }
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    // Every window lives on the user-interface thread; other threads may only post.
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return WndSend(w, msg, wParam, lParam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    if (w->threadId != GetCurrentThreadId())
        return PostMessage(hwnd, msg, wParam, lParam);
    SendMessage(hwnd, msg, wParam, lParam);
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
    if (hwnd == HWND_BROADCAST) {
        for (Wnd* c : WndDesktop()->children)
            PostMessage(c->handle, msg, wParam, lParam);
        return TRUE;
    }
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    return postTo(*queueOf(w->threadId, true), makeMsg(hwnd, msg, wParam, lParam));
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    QueueState* q = queueOf(threadId, threadId == GetCurrentThreadId());
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return postTo(*q, makeMsg(nullptr, msg, wParam, lParam));
}

void PostQuitMessage(int exitCode)
{
    QueueState& q = WndQueue();
    {
        std::lock_guard<std::mutex> guard(q.lock);
        q.quit = true;
        q.quitCode = exitCode;
    }
    wakeDriver();
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    if (!msg)
        return FALSE;
    if (retrieve(msg, hwnd, filterMin, filterMax, removeFlags))
        return TRUE;
    WndPresent();
    return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (!msg)
        return -1;
    for (;;) {
        if (retrieve(msg, hwnd, filterMin, filterMax, PM_REMOVE))
            return msg->message != WM_QUIT;
        waitForWork();
    }
}

BOOL WaitMessage()
{
    MSG msg;
    if (!retrieve(&msg, nullptr, 0, 0, PM_NOREMOVE))
        waitForWork();
    return TRUE;
}

DWORD GetQueueStatus(UINT flags)
{
    QueueState& q = WndQueue();
    UINT bits = 0;
    {
        std::lock_guard<std::mutex> guard(q.lock);
        if (!q.posted.empty())
            bits |= QS_POSTMESSAGE;
    }
    for (const InputEvent& ev : q.input)
        bits |= ev.kind == InputEvent::Key || ev.kind == InputEvent::Char ? QS_KEY
              : ev.kind == InputEvent::MouseMove ? QS_MOUSEMOVE
                                                 : QS_MOUSEBUTTON;
    if (WndFindPaint(nullptr))
        bits |= QS_PAINT;
    if (WndTimerWait() == 0)
        bits |= QS_TIMER;
    bits &= flags;
    return MAKELONG(bits, bits);
}

BOOL GetInputState()
{
    return !WndQueue().input.empty();
}

DWORD GetMessagePos()
{
    return static_cast<DWORD>(WndQueue().lastPos);
}

LONG GetMessageTime()
{
    return WndQueue().lastTime;
}

BOOL InSendMessage()
{
    return FALSE;
}

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WndAddAtom(name);
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    Wnd* w = WndCheck(msg->hwnd);
    if (!w)
        return 0;
    if (msg->message == WM_PAINT) {
        // The frame is painted first, and both it and an internal paint count as done even when
        // the procedure only validates (so it gets no endless WM_PAINT).
        w->internalPaint = false;
        if (w->framePending) {
            w->framePending = false;
            WndSend(w, WM_NCPAINT, 1, 0);
            if (!(w = WndGet(msg->hwnd)))
                return 0;
        }
    }
    return WndSend(w, msg->message, msg->wParam, msg->lParam);
}

// ---------------------------------------------------------------------------------------------
// Translation of keys into characters, for the US keyboard layout.

namespace {

int characterOf(int vk, bool shift, bool ctrl, bool caps)
{
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return vk - 'A' + 1;
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (ctrl) {
        switch (vk) {
        case VK_OEM_4: return 27;
        case VK_OEM_5: return 28;
        case VK_OEM_6: return 29;
        case VK_RETURN: return '\n';
        case VK_BACK: return 0x7F;
        case VK_SPACE: return ' ';
        default: return -1;
        }
    }
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + vk - VK_NUMPAD0;
    struct Pair {
        int vk;
        char plain;
        char shifted;
    };
    static const Pair pairs[] = {
        {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},    {VK_BACK, 8, 8},
        {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 27, 27},        {VK_MULTIPLY, '*', '*'},
        {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},    {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},     {VK_OEM_1, ';', ':'},       {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'},  {VK_OEM_MINUS, '-', '_'},   {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},      {VK_OEM_3, '`', '~'},       {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},       {VK_OEM_7, '\'', '"'},
    };
    for (const Pair& p : pairs)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    return -1;
}

} // namespace

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int vk = static_cast<int>(msg->wParam);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = GetKeyState(VK_CAPITAL) & 1;
    int ch = characterOf(vk, shift, ctrl, caps);
    if (ch < 0)
        return FALSE;
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG m = *msg;
    m.message = charMsg;
    m.wParam = static_cast<WPARAM>(static_cast<unsigned char>(ch));
    QueueState& q = WndQueue();
    std::lock_guard<std::mutex> guard(q.lock);
    // The character comes next, before anything posted earlier.
    q.posted.push_front(m);
    return TRUE;
}
