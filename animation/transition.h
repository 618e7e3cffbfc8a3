// WTransition: an entry or exit transition of a frame.
// Least needed so far: a counted object that frames hold and copy; effects, steps, durations
// and the stored form come with the animation subsystem.
#pragma once

#include "document/vistobject.h"

class WTransition : public WVistObject {
    DECLARE_DYNAMIC(WTransition)
public:
    WTransition() = default;

    // A new transition equal to this one (reference count 1).
    virtual WTransition* Clone() const { return new WTransition; }
};
