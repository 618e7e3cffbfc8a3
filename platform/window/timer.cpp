// Timers on the platform clock. A due timer gives one WM_TIMER however many periods have passed
// (as on the original, timer messages do not pile up), and its next time stays on the grid of
// its period, so a 55 ms timer fires 18 times in a second however the clock is stepped.
#include "platform/window/wnd_internal.h"

#include "platform/system/clock.h"
#include "platform/system/process.h"

#include <algorithm>

namespace platform {

namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT period;
    DWORD due;
    TIMERPROC proc;
    DWORD thread;
};

struct TimerState {
    std::vector<Timer> timers;
    UINT_PTR nextThreadId = 0x7FF0;
};

TimerState& timerState()
{
    static TimerState s;
    return s;
}

// Milliseconds from now until `due` (0 when already due).
DWORD untilDue(DWORD due, DWORD now)
{
    LONG left = static_cast<LONG>(due - now);
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

} // namespace

bool WndTimerMessage(Wnd* filter, bool threadOnly, UINT first, UINT last, bool remove, MSG* out)
{
    if (!((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last)))
        return false;
    TimerState& s = timerState();
    DWORD now = GetTickCount();
    DWORD thread = GetCurrentThreadId();
    Timer* best = nullptr;
    for (Timer& t : s.timers) {
        if (t.thread != thread || static_cast<LONG>(now - t.due) < 0)
            continue;
        if (threadOnly && t.hwnd)
            continue;
        if (filter) {
            Wnd* w = WndGet(t.hwnd);
            if (!w || (w != filter && !WndIsDescendant(filter, w)))
                continue;
        }
        if (!best || static_cast<LONG>(t.due - best->due) < 0)
            best = &t;
    }
    if (!best)
        return false;
    *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, POINT{0, 0}};
    GetCursorPos(&out->pt);
    if (remove) {
        DWORD late = now - best->due;
        best->due += best->period * (late / best->period + 1);
    }
    return true;
}

DWORD WndTimerWait()
{
    TimerState& s = timerState();
    DWORD now = GetTickCount();
    DWORD thread = GetCurrentThreadId();
    DWORD wait = WndCaretWait();
    for (const Timer& t : s.timers)
        if (t.thread == thread)
            wait = std::min(wait, untilDue(t.due, now));
    return wait;
}

void WndTimersForget(Wnd* w)
{
    auto& list = timerState().timers;
    list.erase(std::remove_if(list.begin(), list.end(), [w](const Timer& t) { return t.hwnd == w->handle; }),
               list.end());
}

} // namespace platform

using namespace platform;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd && !WndCheck(hwnd))
        return 0;
    TimerState& s = timerState();
    // Periods below 10 ms run at 10 ms, as on the original.
    UINT period = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    DWORD due = GetTickCount() + period;
    for (Timer& t : s.timers)
        if (t.hwnd == hwnd && t.id == id && t.thread == GetCurrentThreadId()) {
            t.period = period;
            t.due = due;
            t.proc = proc;
            return hwnd ? (id ? id : 1) : id;
        }
    if (!hwnd) {
        // Timers without a window get an id of their own.
        do
            id = ++s.nextThreadId;
        while (std::any_of(s.timers.begin(), s.timers.end(), [id](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
    s.timers.push_back(Timer{hwnd, id, period, due, proc, GetCurrentThreadId()});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    auto& list = timerState().timers;
    auto it = std::find_if(list.begin(), list.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == list.end())
        return FALSE;
    list.erase(it);
    return TRUE;
}
