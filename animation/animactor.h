// WAnimActor: the animation object the program creates whenever a frame becomes animated.
// Stored as the animation object is.
#pragma once

#include "animation/animobject.h"

class WAnimActor : public WAnimObject {
    DECLARE_SERIAL(WAnimActor)
public:
    WAnimActor() = default;
};
