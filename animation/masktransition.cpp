#include "animation/masktransition.h"

IMPLEMENT_DYNAMIC(WMaskTransition, WTransition)

WMaskTransition::WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps,
                                 int nOption)
    : WTransition(duration, bEntry, nSteps)
{
    SetEffect(nEffect);
    // Construction records nothing: the transition has no undo history yet.
    SetOption(nOption);
}

