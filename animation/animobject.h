// WAnimObject: the animation of one frame, which moves and scales it over time.
// Least needed so far: an animation without key tracks (no movement: its bounds at every time
// are its frame's rectangle); key tracks, playback and the stored form come with the animation
// subsystem.
#pragma once

#include "document/vistobject.h"
#include "foundation/worldrect.h"

class CFrame;
class WTime;

// The drawing environment's offset and scale record; scales in units of 10000000 = 100 percent.
struct WOffsetScaleRecord {
    LONG dx;
    LONG dy;
    LONG sx;
    LONG sy;
};

class WAnimObject : public WVistObject {
    DECLARE_DYNAMIC(WAnimObject)
public:
    static constexpr LONG kFullScale = 10000000;

    WAnimObject() = default;

    // Points the animation at the frame it moves (not counted).
    void SetFrame(CFrame* pFrame) { m_pFrame = pFrame; }
    CFrame* GetFrame() const { return m_pFrame; }

    // The frame's stored rectangle moved and scaled for that time.
    virtual void GetBoundsAt(WorldRect* pOut, const WTime* pTime);
    // Fills the record with the offset and scale at that time.
    virtual void TransformRectAt(WOffsetScaleRecord* pRecord, const WTime* pTime);
    // A new animation equal to this one (reference count 1), not yet pointed at a frame.
    virtual WAnimObject* Clone() const;

private:
    CFrame* m_pFrame = nullptr;
};
