// WAnimActor: the animation object the program creates whenever a frame becomes animated (an
// actor group moved at a time, a path applied, an imported animation, every piece of a text
// actor). Stored as the animation object is; outside its life it reports the first scale of its
// track rather than the value at the nearest frame.
#pragma once

#include "document/anim/animobject.h"

class WAnimActor : public WAnimObject {
    DECLARE_SERIAL(WAnimActor)
public:
    explicit WAnimActor(CFrame* pFrame = nullptr) : WAnimObject(pFrame) {}

    // Alive: the scale track at the frames since the start. Otherwise the first entry of the
    // scale table when it has entries (no rebuild), else 100 percent.
    AnimPair GetScaleAt(const WTime* pTime) override;
    // As CopyFrom, but only from an actor: null gives FALSE, another class is left alone and
    // gives TRUE.
    virtual BOOL CopyFromActor(const CObject* pOther);
    // A new object of the same class made by CopyFromActor.
    WAnimObject* Clone() const override;
};
