// WActorGroupFrame: an actor made of cels. The group's children are the cels, in cel order; at
// any time only the current cel shows, carrying the group's animation (the actor's motion) while
// it draws, answers rectangle questions or handles playback events. The cel sequence picks the
// current cel by frame number; without one the cels take turns, one per frame.
#pragma once

#include "document/groupframe.h"

class WCelSequence;

class WActorGroupFrame : public CGroupFrame {
    DECLARE_SERIAL(WActorGroupFrame)
public:
    explicit WActorGroupFrame(int bWithSelection = 0) : CGroupFrame(bWithSelection) {}
    // The group copy without own selection, then a copy of the other's sequence.
    WActorGroupFrame(const WActorGroupFrame& other);
    // Deletes the sequence.
    ~WActorGroupFrame() override;

    int GetKind() const override { return KindActorGroupFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindActorGroupFrame || CGroupFrame::IsKind(nKind);
    }
    // The sequence (null allowed), then the group's stored form.
    void Serialize(CArchive& ar) override;
    int Draw(CDrawEnv* pEnv) override;
    CFrame* Clone() const override { return new WActorGroupFrame(*this); }
    // The current cel's rectangle at that time (carrying the actor's motion); (0, 0, 0, 0)
    // without a cel.
    void GetRectAtTime(WorldRect* pOut, const WTime* pTime) override;
    // The current cel's stored rectangle, or (0, 0, 0, 0).
    void GetRect(WorldRect* pOut, const WTime* pTime) override;
    // With a time the motion changes at that time; without one every cel is transformed.
    int Transform(const WAffineMatrix* pMatrix, const WTime* pTime) override;
    int UpdateForTime(CDrawEnv* pEnv) override;
    // The current cel when the actor is under the point at that time; only for an actor.
    CFrame* FindChildAt(POINT pt, SIZE size, const WTime* pTime) override;
    // The frame's own handling, then each cel carrying the motion until one fails.
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;
    // The actor draws only through Draw: 0, nothing built.
    int BuildSnapshot(CDrawEnv* /*pEnv*/, int /*nReason*/) override { return 0; }
    // Every cel shares the actor's life span.
    int SetStartTime(const WTime* pTime) override;
    int SetEndTime(const WTime* pTime) override;
    // The actor's rectangle is its current cel's: nothing to recompute.
    int RecalcBounds(const WTime* /*pTime*/) override { return 1; }

    WCelSequence* GetCelSequence() const { return m_pCelSequence; }
    // Stores the pointer (owned from then on; no undo record, no notification).
    void SetCelSequence(WCelSequence* pSequence) { m_pCelSequence = pSequence; }
    // The cel shown at a time: the first cel without a time, null without cels.
    CFrame* GetCurrentCel(const WTime* pTime);

private:
    WCelSequence* m_pCelSequence = nullptr;
};
