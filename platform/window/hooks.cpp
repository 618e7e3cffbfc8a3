// Hooks of the kinds the program installs: message filters of modal loops, keyboard, messages
// taken from the queue, and the computer-based-training events (window creation, activation,
// focus). Hooks are per thread; the newest hook of a kind is called first.
#include "platform/window/wnd_internal.h"

#include "platform/system/process.h"

#include <algorithm>

namespace platform {

namespace {

struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC proc;
    DWORD thread;
};

struct HookState {
    std::vector<Hook> hooks; // newest first
    uintptr_t next = 0x50000;
};

HookState& hookState()
{
    static HookState s;
    return s;
}

LRESULT callFrom(size_t index, int kind, int code, WPARAM wParam, LPARAM lParam)
{
    auto& hooks = hookState().hooks;
    DWORD thread = GetCurrentThreadId();
    for (size_t i = index; i < hooks.size(); ++i)
        if (hooks[i].kind == kind && hooks[i].thread == thread)
            return hooks[i].proc(code, wParam, lParam);
    return 0;
}

} // namespace

LRESULT WndCallHooks(int idHook, int code, WPARAM wParam, LPARAM lParam)
{
    return callFrom(0, idHook, code, wParam, lParam);
}

bool WndHasHooks(int idHook)
{
    DWORD thread = GetCurrentThreadId();
    const auto& hooks = hookState().hooks;
    return std::any_of(hooks.begin(), hooks.end(),
                       [&](const Hook& h) { return h.kind == idHook && h.thread == thread; });
}

} // namespace platform

using namespace platform;

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId)
{
    if (idHook != WH_MSGFILTER && idHook != WH_KEYBOARD && idHook != WH_GETMESSAGE && idHook != WH_CBT) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_FILTER_PROC);
        return nullptr;
    }
    HookState& s = hookState();
    HHOOK handle = reinterpret_cast<HHOOK>(s.next += 4);
    s.hooks.insert(s.hooks.begin(), Hook{handle, idHook, proc, threadId ? threadId : GetCurrentThreadId()});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    auto& hooks = hookState().hooks;
    auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto& hooks = hookState().hooks;
    for (size_t i = 0; i < hooks.size(); ++i)
        if (hooks[i].handle == hook)
            return callFrom(i + 1, hooks[i].kind, code, wParam, lParam);
    return 0;
}

BOOL CallMsgFilter(LPMSG msg, int code)
{
    if (!msg || !WndHasHooks(WH_MSGFILTER))
        return FALSE;
    return WndCallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) ? TRUE : FALSE;
}
