// WAnimObject: the animation of one frame: where the frame is and how large it is at every
// moment of its life. A base offset and a base scale apply at all times; the embedded key
// tracks vary over time. Key times are relative to the frame's start time.
#pragma once

#include "document/anim/orientation.h"
#include "foundation/worldrect.h"

class CDrawEnv;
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
    // Drawing of the frame's content by the animation itself: 1 when the animation drew it (or
    // hid it), 0 when the frame draws its content as usual; 0 here.
    virtual int Render(CDrawEnv* /*pEnv*/) { return 0; }
    // Frame events of playback; nothing here. Returns 1.
    virtual int OnFrameEvent(int nEvent, LPARAM lParam);
    BOOL CopyFrom(const CObject* pOther) override;
    // A new object of the same class (reference count 1) equal to this one.
    virtual WAnimObject* Clone() const;

    // Motion path display and key selection (animpath.cpp). Key values are displacements:
    // they are placed on the page by adding the origin, the frame's rectangle corner.
    //
    // The red path through the offset keys and a marker on every key (magenta offset, blue
    // scale, split when both fall on one time), when the environment has a view, an origin
    // (the environment's rectangle corner) and the object is alive at its time.
    void DrawPathAndKeys(CDrawEnv* pEnv);
    // Widens the rectangle (by the tolerance when thinner) and tests the offset keys against it
    // (strictly inside); with bSelect the hit keys join the key selection, which is emptied
    // first unless bExtend. TRUE when any key was hit.
    BOOL HitTestKeys(POINT origin, WorldRect* pRect, LONG nTolerance, int bSelect, int bExtend);
    // Whether a selected key lies in the rectangle (tolerance 0: the three-pixel marker size);
    // with bDeselect that key leaves the selection. FALSE without a key selection.
    BOOL HitSelectedKey(POINT origin, const WorldRect& rect, LONG nTolerance, int bDeselect);
    BOOL IsKeySelected(LONG nIndex) const;
    void ClearKeySelection();
    // Widens the rectangle (y up) to hold every offset key plus the origin. Returns 1.
    LONG UnionKeyPositions(WorldRect* pRect, POINT origin) const;
    // Invalidates, in the environment's window, the device area of the frame at the time.
    virtual void InvalidateAt(CDrawEnv* pEnv, int bWithPath, POINT origin, const WTime* pTime);
    // Invalidates the areas at the environment's previous and current times when the object
    // looks different at the two. Returns 1.
    virtual int InvalidateIfChanged(CDrawEnv* pEnv, int bWithPath, POINT origin);
    // The world length of three device pixels of the last path drawn (2 before the first):
    // the marker half-size and the path editor's default hit tolerance.
    static LONG GetMarkerHalfSize();

    BOOL IsEqual(const WAnimObject& other) const;
    void SetOrientation(const WOrientation& orientation);
    void GetOrientation(WOrientation* pOut) const;
    const WOrientation& Orientation() const { return m_orientation; }
    // Sets an offset key and a scale key at the time so that the bounds there become the
    // rectangle (the size taken against the frame's rectangle). Returns OnKeysChanged.
    LONG SetKeysFromRectAt(const WorldRect& rect, const WTime& time);
    // Sets keys at the time holding the values the tracks have there, as one undoable change.
    int InsertKeyAt(const WTime& time);
    // Removes the track's key at exactly that key time (relative to the frame's start) and
    // gives its value; an offset key's index leaves the key selection, later indexes moving
    // down. FALSE when the track has no key there.
    BOOL RemoveKey(const WTime& keyTime, int nTrack, AnimPair* pValue);
    // Sets the key again; an offset key's index joins the key selection, later indexes moving
    // up. The key's index.
    LONG RestoreKey(const WTime& keyTime, int nTrack, AnimPair value);

    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // The element part, the orientation inline, base offset, base scale, the frame (a
    // back-reference to the frame being stored) and the path shape id.
    void Serialize(CArchive& ar) override;

protected:
    WOrientation& OrientationRef() { return m_orientation; }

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
    // Selected offset key indexes, ascending; not stored.
    std::vector<LONG> m_keySelection;
};
