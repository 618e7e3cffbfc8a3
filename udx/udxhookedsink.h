// A sink that keeps the client's hook record for the pipeline (the PostScript sink and the
// resource scan): it exchanges the record and calls hooks A and B with its head.
#pragma once

#include "udx/udxsink.h"

class WUdxHookedSink : public WUdxSink {
public:
    explicit WUdxHookedSink(WUdxStage* head) : WUdxSink(head) {}

    // Copies the record in force to old and takes hooks (either may be null); answers 1.
    int ExchangeClientHooks(const UdxClientHooks* hooks, UdxClientHooks* old) override;
    // Hook A or B with this pipeline's head and the record's user data; a missing hook answers 0.
    UdxResult CallClientHookA(LONG value) override;
    UdxResult CallClientHookB(LONG value) override;

protected:
    // Calls a procedure of the record with this pipeline's head; a missing one answers 0.
    UdxResult callHook(UdxHookProc proc, WUdxHead* pipeline, LONG value) const;

    UdxClientHooks m_hooks = {};
};
