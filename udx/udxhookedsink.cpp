#include "udx/udxhookedsink.h"

#include "udx/udxhead.h"

int WUdxHookedSink::ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old)
{
    if (old)
        *old = m_hooks;
    if (hooks)
        m_hooks = *hooks;
    return 1;
}

UdxResult WUdxHookedSink::callHook(UdxHookProc proc, WUdxHead* pipeline, LONG value) const
{
    return proc ? proc(pipeline, value, m_hooks.user) : UdxOk;
}

UdxResult WUdxHookedSink::CallClientHookA(LONG value)
{
    return callHook(m_hooks.hookA, static_cast<WUdxHead*>(m_pHead), value);
}

UdxResult WUdxHookedSink::CallClientHookB(LONG value)
{
    return callHook(m_hooks.hookB, static_cast<WUdxHead*>(m_pHead), value);
}
