// CFrame: every object placed on a page. A rectangle in world units (y up), a name, a life
// span on the presentation's timeline, an optional animation that moves and scales it, optional
// entry and exit transitions, a parent group and the owning document. CFrame itself draws
// nothing; it answers geometry, time and hit-test questions and stores itself.
#pragma once

#include "foundation/worldrect.h"
#include "objects/vistobject.h"
#include "platform/framework/cstring.h"

class CDocument;
class CRenderContext;
class CDrawObject;
class CGroupFrame;
class WAffineMatrix;
class WAnimObject;
class WBitmapObject;
class WFillHandle;
class WOutlineHandle;
class WTime;
class WTransition;
struct TextAnimationSettings;
struct TransitionSettings;

class CFrame : public WVistObject {
    DECLARE_SERIAL(CFrame)
public:
    // Undo attribute numbers of this class.
    enum : int {
        AttrEntrySteps = 104,
        AttrExitSteps = 108,
        AttrName = 116,
        AttrVisible = 136,
        AttrOptionFlag = 140,
        AttrRect = 148,
        AttrTemplateId = 180,
        AttrAnimation = 184,
        AttrStartTime = 196,
        AttrEndTime = 200,
        AttrEntryTransition = 204,
        AttrExitTransition = 208,
    };
    // Animation events handed to OnAnimEvent.
    enum : int {
        AnimEventStart = 1,
        AnimEventStop = 2,
        AnimEventUpdateFromOwner = 5,
        AnimEventContentChanged = 6,
        AnimEventEnd = 7,
        // Builds the pictures the frame plays from, ahead of its start, and changes nothing
        // else: the show hands it to the slide that comes next while it has time between frames.
        AnimEventPrepare = 8,
    };

    // Rectangle (-2, 2, 2, -2), visible, shown from 0:00:00 to 0:00:05.
    CFrame();
    // The WVistObject part, then CopyFrom.
    CFrame(const CFrame& other);
    CFrame& operator=(const CFrame&) = delete;
    // Deletes the times, releases the animation, transitions, thumbnail and snapshot.
    ~CFrame() override;

    // Undo hooks of the frame's members; other ids go to WVistObject.
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // Attaches the frame, then its animation, to the history; the animation's result when
    // there is one.
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    int GetKind() const override { return KindFrame; }
    BOOL IsKind(int nKind) const override { return nKind == KindFrame || nKind == KindVistObject; }
    int Draw(CDrawEnv* pEnv) override;
    // True while this frame or an ancestor is being stored or loaded.
    int IsSerializing() const override;
    int InitAttributeMap() override;
    // Owner links (ownerlink.cpp): linking records the owner's geometry; position (key 1) and
    // size (key 2) are taken over by undoable transforms; the owner's removal, hiding and
    // changes reach the frame's own observers.
    int SetOwner(WObject* pNewOwner) override;
    int ApplyOwnerAttribute(DWORD key, int bRelative) override;
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;

    // A new copy of the frame; null for a plain frame.
    virtual CFrame* Clone() const { return nullptr; }
    virtual int IsTemplate() const { return 0; }
    virtual int SetDocument(CDocument* pDocument);
    virtual void SetName(const CString& strName);
    // The name, or, for an unnamed frame, the prefix, a blank and the number.
    virtual void GetDisplayName(CString& rOut, const CString& strPrefix, int nNumber) const;
    virtual void GetName(CString& rOut) const { rOut = m_strName; }
    virtual int SetVisible(int bVisible);
    virtual int SetOptionFlag(int nFlag);
    // Observed by the new parent, unobserved by the old one; the document follows the parent.
    virtual int SetParent(CGroupFrame* pGroup);

    virtual void GetTopLeftAtTime(POINT* pOut, const WTime* pTime);
    virtual int MoveToAtTime(POINT pt, const WTime* pTime);
    virtual LONG GetLeftAtTime(const WTime* pTime);
    virtual LONG GetRightAtTime(const WTime* pTime);
    virtual LONG GetTopAtTime(const WTime* pTime);
    virtual LONG GetBottomAtTime(const WTime* pTime);
    // Without an animation or a time the stored rectangle changes and the parent's bounds
    // become dirty; with both, the animation keeps the rectangle for that time.
    virtual int SetRectAtTime(const WorldRect* pRect, const WTime* pTime);
    virtual void GetRectAtTime(WorldRect* pOut, const WTime* pTime);
    virtual void GetRect(WorldRect* pOut, const WTime* pTime);
    virtual void GetSizeAtTime(SIZE* pOut, const WTime* pTime);
    virtual void GetBaseRect(WorldRect* pOut, const WTime* pTime);
    virtual int SetBaseRect(const WorldRect* pRect, int bKeepWithAnimation);

    // Hit tests; a hidden frame is never hit.
    virtual int HitTest(const WorldRect* pRect, const WTime* pTime);
    virtual int IsInsideRect(const WorldRect* pRect, const WTime* pTime);
    // The point lies in the rectangle grown by size on each side; the left and lower edges
    // belong to it, the right and upper ones do not.
    virtual int HitTestInflated(POINT pt, SIZE size, const WTime* pTime);
    virtual int GetMatrix(WAffineMatrix* pOut);
    // Applies a matrix to the frame's rectangle (without a time) or records it in the
    // animation at that time. 0 when no animation can be made.
    virtual int Transform(const WAffineMatrix* pMatrix, const WTime* pTime);
    virtual int IsShape() { return 0; }
    virtual int SetReferencePoint(POINT /*pt*/) { return 0; }
    virtual void GetReferencePoint(POINT* pOut);
    virtual int NotifyChanged();
    // Steps the animation for a time tick; 1 without animation.
    virtual int UpdateForTime(CDrawEnv* pEnv);
    // The child under a point; groups answer, a frame answers null.
    virtual CFrame* FindChildAt(POINT pt, SIZE size, const WTime* pTime);
    virtual int OnAnimEvent(int nEvent, CDrawEnv* pEnv);
    virtual int Activate(int /*nVerb*/) { return 0; }
    // The fill or outline stops following the owner; groups and content frames apply it. The
    // frame takes the handle over (null for none).
    virtual int SetFill(WFillHandle* pFill);
    virtual int SetOutline(WOutlineHandle* pOutline);
    virtual WFillHandle* GetFill() { return nullptr; }
    virtual WOutlineHandle* GetOutline() { return nullptr; }
    virtual int IsShapeType1() { return 0; }
    virtual int IsShapeType2() { return 0; }
    virtual int IsShapeType3() { return 0; }
    virtual int CanBreakApart() { return 0; }
    virtual int BreakApart() { return 0; }
    virtual int CanConvertToCurve() { return 0; }
    virtual int ConvertToCurve() { return 0; }
    virtual int ReleaseSnapshot();
    // The frame's own time objects, not copies.
    virtual WTime* GetStartTime() const { return m_pStartTime; }
    virtual WTime* GetEndTime() const { return m_pEndTime; }
    virtual int SetStartTime(const WTime* pTime);
    virtual int SetEndTime(const WTime* pTime);
    // 1 for a null time; start <= time <= end.
    virtual int IsTimeWithin(const WTime* pTime) const;
    virtual int HasContent() { return 1; }
    // Frame timing: makes the frame's span lie within the other's; 0 for a null frame.
    virtual int FitTimesInto(CFrame* pOther);
    // Renders the frame into its snapshot when the environment asks for snapshots; 1 in the
    // base. nReason is 1 while drawing and 0 for an animation event; nothing reads it.
    virtual int BuildSnapshot(CDrawEnv* pEnv, int nReason);

    // Replaces the animation (counted) and gives it the frame's history; unless bNoUndo the
    // change is recorded.
    void SetAnimObject(WAnimObject* pAnimation, int bNoUndo);
    WAnimObject* GetAnimObject() const { return m_pAnimation; }
    // Takes over the caller's references; nothing is recorded.
    void SetTransitions(WTransition* pEntry, WTransition* pExit);
    // Frame timing: a new mask transition (reference count 1, with the frame's undo history)
    // for an entry name id of the effect table; null for ids not in it.
    WTransition* CreateTransition(LONG nEffectId, int bEntry);
    // Replaces both transitions from the settings (recorded unless bNoUndo). Returns 1.
    int SetTransitionsFromSettings(const TransitionSettings* pSettings, int bNoUndo);
    // Gives a frame holding a text object a text animation made from the settings (recorded
    // unless bNoUndo); 0 for any other frame.
    int MakeTextActor(const TextAnimationSettings* pSettings, int bNoUndo);
    // Draws the picture as the transition shows it at a time, into pRect; 1 when the
    // transition is active there (it may show nothing), 0 when not or nothing can be drawn.
    int DrawThroughTransition(CDrawObject* pPicture, WTransition* pTransition, CDrawEnv* pEnv,
                              const WTime* pTime, const WorldRect* pRect, void* pOut);
    WTransition* GetEntryTransition() const { return m_pEntryTransition; }
    WTransition* GetExitTransition() const { return m_pExitTransition; }
    void SetTemplateId(LONG nId) { m_nTemplateId = nId; }
    LONG GetTemplateId() const { return m_nTemplateId; }
    int IsDescendantOf(const CGroupFrame* pGroup) const;
    void SetThumbnailDirty(int bDirty);
    // A bitmap becomes the thumbnail (taking over the caller's reference); null marks it dirty.
    void SetThumbnail(WBitmapObject* pBitmap);
    WBitmapObject* GetThumbnail() const { return m_pThumbnail; }
    int IsThumbnailDirty() const { return m_bThumbnailDirty; }
    // Stretches the thumbnail into the world rectangle on the render context, or, without a
    // clean thumbnail, draws a cross through the rectangle. 0 without a render context or when
    // the copy fails.
    int DrawThumbnail(CRenderContext* pContext, const WorldRect* pRect);
    // Replaces the snapshot (taking over the caller's reference) and drops every ancestor's.
    void SetSnapshot(CDrawObject* pSnapshot);
    CDrawObject* GetSnapshot() const { return m_pSnapshot; }
    // 1 when the snapshot was made in the high-quality (print-like) mode.
    int GetSnapshotMode() const { return m_nSnapshotMode; }
    void SetSnapshotMode(int nMode) { m_nSnapshotMode = nMode; }
    void CopyFrom(const CFrame& other);

    CGroupFrame* GetParent() const { return m_pParent; }
    CDocument* GetDocument() const { return m_pDocument; }
    int IsVisible() const { return m_bVisible; }
    int GetOptionFlag() const { return m_nOptionFlag; }
    const CString& GetNameRef() const { return m_strName; }

    // The WVistObject part, then the frame's items; subclasses append theirs.
    void Serialize(CArchive& ar) override;

protected:
    // Notifies (phase, 1006) with this frame as origin while notifying is on.
    void NotifyAttribute(int nPhase) { NotifyChange(nPhase, ChangeFrameAttribute); }
    // The common setter of the frame's int32 members: record, notify, store, notify.
    int SetIntMember(int nId, int& rMember, int nValue);
    // The parent's bounds follow a change of this frame's rectangle.
    void MarkParentBoundsDirty();
    // GetRectAtTime as a value.
    WorldRect RectAt(const WTime* pTime);

private:
    int* IntMember(int nId);
    WTime& TimeMember(int nId);
    // The animation no longer watches or points at this frame.
    void DetachAnimation(WAnimObject* pAnimation);

    int m_nEntrySteps = 30;
    int m_nExitSteps = 30;
    CDocument* m_pDocument = nullptr;
    CString m_strName;
    int m_bThumbnailDirty = 1;
    WBitmapObject* m_pThumbnail = nullptr;
    int m_bVisible = 1;
    int m_nOptionFlag = 1;
    CGroupFrame* m_pParent = nullptr;
    WorldRect m_rect = {-2, 2, 2, -2};
    WorldRect m_baseRect = {0, 0, 0, 0};
    int m_nTemplateId = 0;
    WAnimObject* m_pAnimation = nullptr;
    CDrawObject* m_pSnapshot = nullptr;
    // 1 when the snapshot was made in the high-quality mode (set by frame timing).
    int m_nSnapshotMode = 0;
    WTime* m_pStartTime;
    WTime* m_pEndTime;
    WTransition* m_pEntryTransition = nullptr;
    WTransition* m_pExitTransition = nullptr;
    POINT m_ownerTopLeft = {0, 0};
    SIZE m_ownerSize = {0, 0};
    LONG m_nOwnerRotation = 0;
    LONG m_nSpareC = 0;
};
