// CDrawEnv: the drawing environment handed to every Draw.
// Least needed so far: the option bits, the time being drawn and the offset-and-scale record;
// the view, the render context and the output pipeline come with the views subsystem.
#pragma once

#include "platform/system/types.h"

class WTime;
struct WOffsetScaleRecord;

class CDrawEnv {
public:
    // Option bits.
    enum : DWORD {
        DrawSelected = 0x1,
        DrawThroughTransitions = 0x10000,
        ApplyAnimationRecord = 0x8000,
    };

    // Counts itself in the process-wide count of environments.
    CDrawEnv();
    CDrawEnv(const CDrawEnv&) = delete;
    CDrawEnv& operator=(const CDrawEnv&) = delete;

    // The number of environments constructed so far in this process.
    static LONG GetConstructedCount();

    DWORD m_nFlags = 0;
    // The time being drawn, or null (not owned).
    const WTime* m_pTime = nullptr;
    // The offset-and-scale record that animations fill, or null (not owned).
    WOffsetScaleRecord* m_pRecord = nullptr;
};
