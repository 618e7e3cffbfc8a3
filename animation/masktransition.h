// WMaskTransition: the transition that draws, through a one-bit mask of each step.
// Least needed so far: the transition that frames create from their transition settings; the
// painters of the effects' masks come with the animation subsystem.
#pragma once

#include "animation/transition.h"

class WMaskTransition : public WTransition {
    DECLARE_DYNAMIC(WMaskTransition)
public:
    WMaskTransition() = default;
    // A transition of that effect number, duration, sense (1 entry), steps and option.
    WMaskTransition(int nEffect, const WTime& duration, int bEntry, int nSteps, int nOption);
    WMaskTransition(const WMaskTransition& other) = default;

    WTransition* Clone() const override { return new WMaskTransition(*this); }
    // FIXME: RenderMaskAt paints the masks of the 38 drawing effects with the animation
    // subsystem; until then a mask transition gives no mask, as a plain transition.
};
