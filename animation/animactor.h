// WAnimActor: the animation object the program creates whenever a frame becomes animated.
// Least needed so far: the class, which actor groups test for; its scale track and copying
// rules come with the animation subsystem.
#pragma once

#include "animation/animobject.h"

class WAnimActor : public WAnimObject {
    DECLARE_DYNAMIC(WAnimActor)
public:
    WAnimActor() = default;

    WAnimObject* Clone() const override { return new WAnimActor; }
};
