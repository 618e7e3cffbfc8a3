// Records that the transition and text-animation property pages fill and frames apply
// (CFrame::SetTransitionsFromSettings).
#pragma once

#include "platform/system/types.h"

class WTime;

// The transition settings: an effect id of 0 means no transition; a null duration leaves the
// new transition's default (two seconds).
struct TransitionSettings {
    LONG nEntryId;
    LONG nExitId;
    LONG nEntrySteps;
    LONG nExitSteps;
    const WTime* pEntryDuration;
    const WTime* pExitDuration;
    LONG nEntryOption;
    LONG nExitOption;
};

// The text animation settings handed to a text actor: values 1 to 4, the two durations in
// frames (5 and 6), value 7, the mode (8) and values 9 to 12.
struct TextAnimationSettings {
    LONG values[12];
};
