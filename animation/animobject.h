// WAnimObject: the animation of one frame: where the frame is and how large it is at every
// moment of its life. A base offset and a base scale apply at all times; the embedded key
// tracks vary over time. Key times are relative to the frame's start time.
#pragma once

#include "animation/orientation.h"
#include "foundation/worldrect.h"

class CFrame;
class WAffineMatrix;
class WTime;

// The drawing environment's record in which nested frames accumulate their animation: an
// offset in world units and a scale per axis (10000000 = 100 percent).
struct WOffsetScaleRecord {
    LONG dx;
    LONG dy;
    LONG sx;
    LONG sy;
};
using AnimTransform = WOffsetScaleRecord;

// 1 (the start value): keys set by dragging or inserting are set on both tracks.
extern int AnimJointKeys;

class WAnimObject : public WAnimElement {
    DECLARE_SERIAL(WAnimObject)
public:
    static constexpr LONG kFullScale = 10000000;
    // The track value pointer of SetKeysAt and SetFromBounds that means "leave the track".
    static AnimPair* const kUnchangedTrack;
    // The whole embedded orientation as one undoable attribute.
    enum : int { AnimAttrOrientation = 300 };

    explicit WAnimObject(CFrame* pFrame = nullptr);
    WAnimObject(const WAnimObject&) = delete;
    WAnimObject& operator=(const WAnimObject&) = delete;
    ~WAnimObject() override;

    // Points the animation (and its tracks) at the frame and its time objects; not counted.
    void SetFrame(CFrame* pFrame);
    CFrame* GetFrame() const { return m_pFrame; }

    virtual AnimPair GetOffset() const { return m_offset; }
    // The base offset, plus the offset track when alive at the time.
    virtual AnimPair GetOffsetAt(const WTime* pTime);
    virtual AnimPair GetScale() const { return m_scale; }
    // The scale track alone at the time (frame 0 for null), whether alive or not.
    virtual AnimPair GetScaleAt(const WTime* pTime);
    virtual void SetOffset(AnimPair offset) { m_offset = offset; }
    virtual void SetOffsetKey(AnimPair value, const WTime& time);
    virtual void SetScale(AnimPair scale) { m_scale = scale; }
    virtual void SetScaleKey(AnimPair value, const WTime& time);
    virtual void ClearKeys();
    // Called after the keys changed; 0 here.
    virtual LONG OnKeysChanged() { return 0; }
    // Composes the base values and the tracks at the time (frame 0 for null) into the record.
    virtual void ComposeTransformAt(AnimTransform* pTransform, const WTime* pTime);
    // The record of this animation alone at the time: neutral, then composed.
    void TransformRectAt(AnimTransform* pTransform, const WTime* pTime);
    // On entry *pRect holds an offset and a scale (ox, oy, kx, ky) applied last to the frame's
    // rectangle, after the tracks at the time unless bBaseOnly.
    virtual void GetRectAt(const WTime* pTime, WorldRect* pRect, int bBaseOnly);
    // As GetRectAt from the frame's base rectangle, always with the tracks.
    virtual void GetBaseRectAt(WorldRect* pRect, const WTime* pTime);
    // The frame's rectangle with base offset and scale and the tracks at the time.
    virtual void GetBoundsAt(WorldRect* pOut, const WTime* pTime);
    // FALSE when not alive at the time; else whether the point lies in the bounds there.
    virtual BOOL HitTestAt(const WTime* pTime, POINT pt);
    // Turns a drag or resize by the matrix into animation data: without a time the base
    // offset and scale, at a time keys. For each track the out value is the undo data for
    // SetKeysAt: kUnchangedTrack when the track was left alone, null when a key was added,
    // else a new pair (the caller's to delete) holding the value replaced.
    virtual void SetFromBounds(const WAffineMatrix& matrix, const WTime* pTime,
                               AnimPair** ppOldOffset, AnimPair** ppOldScale);
    // For each track: (AnimPair*)-1 leaves it alone, null deletes the key at exactly the
    // time, anything else sets a key of that value. Returns OnKeysChanged.
    virtual LONG SetKeysAt(const WTime* pTime, const AnimPair* pOffset, const AnimPair* pScale);
    virtual LONG GetPathShapeId() const { return m_nPathShapeId; }
    virtual LONG SetPathShapeId(LONG nId);
    // Frame events of playback; nothing here. Returns 1.
    virtual int OnFrameEvent(int nEvent, LPARAM lParam);
    BOOL CopyFrom(const CObject* pOther) override;
    // A new object of the same class (reference count 1) equal to this one.
    virtual WAnimObject* Clone() const;

    BOOL IsEqual(const WAnimObject& other) const;
    void SetOrientation(const WOrientation& orientation);
    void GetOrientation(WOrientation* pOut) const;
    const WOrientation& Orientation() const { return m_orientation; }
    // Sets an offset key and a scale key at the time so that the bounds there become the
    // rectangle (the size taken against the frame's rectangle). Returns OnKeysChanged.
    LONG SetKeysFromRectAt(const WorldRect& rect, const WTime& time);
    // Sets keys at the time holding the values the tracks have there, as one undoable change.
    int InsertKeyAt(const WTime& time);

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // The element part, the orientation inline, base offset, base scale, the frame (a
    // back-reference to the frame being stored) and the path shape id.
    void Serialize(CArchive& ar) override;

private:
    // The time relative to the frame's start; times before it count as zero.
    WTime RelativeTime(const WTime& time) const;
    // The tracks at the time, then the record (ox, oy, kx, ky) held in *pRect.
    void ApplyTracksAndRecord(WorldRect rect, const WTime* pTime, WorldRect* pRect, int bTracks);

    AnimPair m_offset = {0, 0};
    AnimPair m_scale = {kFullScale, kFullScale};
    WOrientation m_orientation;
    CFrame* m_pFrame = nullptr;
    LONG m_nPathShapeId = 0;
};
