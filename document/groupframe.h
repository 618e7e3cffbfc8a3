// CGroupFrame: a frame holding an ordered collection of child frames; the order is the
// z-order (the first child is at the back and drawn first). The group's rectangle is the union
// of its children's, and setting it scales them. A group may own a CFrameSelection of its
// selected children, which it keeps consistent as children are hidden, removed or inserted.
// Each child holds one reference from its group.
#pragma once

#include "document/frame.h"
#include "document/framecollection.h"

#include <functional>

class CFrameSelection;

class CGroupFrame : public CFrame {
    DECLARE_SERIAL(CGroupFrame)
public:
    explicit CGroupFrame(int bWithSelection = 0);
    // The frame part, then the group part as CopyFrom.
    CGroupFrame(const CGroupFrame& other);
    // Releases every child, then deletes the own selection and the collection.
    ~CGroupFrame() override;

    int GetKind() const override { return KindGroupFrame; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == KindGroupFrame || CFrame::IsKind(nKind);
    }
    // Passes selection upkeep of the group's own selection, then the frame's handling.
    void OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData) override;
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    int Draw(CDrawEnv* pEnv) override;
    CFrame* Clone() const override;
    int SetDocument(CDocument* pDocument) override;
    int SetRectAtTime(const WorldRect* pRect, const WTime* pTime) override;
    void GetRectAtTime(WorldRect* pOut, const WTime* pTime) override;
    int HitTestInflated(POINT pt, SIZE size, const WTime* pTime) override;
    int Transform(const WAffineMatrix* pMatrix, const WTime* pTime) override;
    int IsShape() override;
    int SetReferencePoint(POINT pt) override;
    void GetReferencePoint(POINT* pOut) override;
    WFillHandle* GetFill() override;
    WOutlineHandle* GetOutline() override;
    int IsShapeType1() override;
    int IsShapeType2() override;
    int IsShapeType3() override;
    // The child under the point, front to back; a hit inside a child group answers the child
    // group. Plain children are tested carrying the group's animation.
    CFrame* FindChildAt(POINT pt, SIZE size, const WTime* pTime) override;
    // Each child takes its time step carrying the group's animation; 0 when a child fails.
    int UpdateForTime(CDrawEnv* pEnv) override;
    // Gives the group the new start and end (recorded), then scales every child's start and
    // end, its transitions' durations and a text animation's two durations by the new length
    // over the old one (0 for a new length of 0). Returns 1.
    virtual int SetTimeRangeScaled(const WTime* pStart, const WTime* pEnd);
    int Activate(int /*nVerb*/) override { return 1; }
    // Each child gets its own copy of the handle (or null); the given handle is deleted.
    int SetFill(WFillHandle* pFill) override;
    int SetOutline(WOutlineHandle* pOutline) override;
    // Frame timing: the children are drawn into the group's snapshot (bitmap with a mask, or
    // recorded picture) when the environment asks for snapshots. A page builds none (0).
    int BuildSnapshot(CDrawEnv* pEnv, int nReason) override;
    // Playback events for the group, then for each child until one fails.
    int OnAnimEvent(int nEvent, CDrawEnv* pEnv) override;

    // Frame timing: moves the group to a new span and scales its children's times (absolute
    // times on the timeline) and transition durations by the same ratio. Returns 1.
    virtual int ScaleTimes(const WTime* pNewStart, const WTime* pNewEnd);
    // The union of the children's rectangles at that time becomes the group's rectangle.
    virtual int RecalcBounds(const WTime* pTime);
    virtual int RecalcBaseRect(const WTime* pTime);
    virtual int RemoveAll();
    // 0 for a null frame or one that is not a child.
    virtual int RemoveChild(CFrame* pFrame);
    // Inserts before the child pBefore (at the end when it is not a child); with bAdopt the
    // frame takes this group as parent and its undo history. 0 for a null frame or the group.
    virtual int InsertChild(CFrame* pFrame, CFrame* pBefore, int bAdopt);
    // The first child, depth-first from the back, that holds text.
    virtual CFrame* FindTextObject();
    virtual int HasText();
    // Adds every content frame holding text, descending into child groups, to the selection
    // (keeping its members, without notification). Returns 1.
    virtual int CollectTextFrames(CFrameSelection* pSelection);

    int IndexOfChild(const CFrame* pFrame) const;
    int GetChildCount() const { return m_pChildren ? m_pChildren->GetCount() : 0; }
    CFrame* GetFirstChild() const;
    CFrame* GetLastChild() const;
    CFrame* GetNextChild(const CFrame* pFrame) const;
    CFrame* GetPrevChild(const CFrame* pFrame) const;
    CFrame* GetChildAt(int nIndex) const;
    int HasChild(const CFrame* pFrame) const { return IndexOfChild(pFrame) >= 0; }
    // The match number n (from 0, from the back) among the children of that kind; the last
    // match when there are fewer; null when none.
    CFrame* GetNthChildOfKind(int n, int nKind) const;
    CFrame* FindByTemplateId(LONG nId) const;
    CFrame* FindByObjectNumber(LONG nNumber) const;
    // Calls the function for every non-group descendant, depth-first in z-order, until it
    // returns 0 (then 0).
    int ForEachLeaf(int (*pfn)(CFrame* pFrame, void* pArg), void* pArg);
    void CopyFrom(const CGroupFrame& other);

    // z-order moves; each returns 0 for a null child, else 1.
    int SendToBack(CFrame* pChild);
    int BringToFront(CFrame* pChild);
    int BringForward(CFrame* pChild, int nSteps);
    int SendBackward(CFrame* pChild, int nSteps);
    int MoveBefore(CFrame* pChild, CFrame* pBefore);

    const CFrameCollection* GetChildren() const { return m_pChildren; }
    CFrameSelection* GetOwnSelection() const { return m_pOwnSelection; }
    void SetBoundsDirty() { m_bBoundsDirty = 1; }

    // The frame part, the children collection, the own selection (or null) and three spare
    // values. Every child read gets the group's reference (and, for a group that adopts, the
    // group as parent).
    void Serialize(CArchive& ar) override;

protected:
    // While it lives, the child carries the group's animation in place of its own, which it
    // gets back afterwards (kept alive meanwhile). A group without animation lends nothing.
    class AnimationLoan {
    public:
        AnimationLoan(CGroupFrame* pGroup, CFrame* pChild);
        ~AnimationLoan();
        AnimationLoan(const AnimationLoan&) = delete;
        AnimationLoan& operator=(const AnimationLoan&) = delete;

    private:
        CGroupFrame* m_pGroup;
        CFrame* m_pChild;
        WAnimObject* m_pLent;
        WAnimObject* m_pChildOwn;
    };

    // 1 when children loaded from a file take this group as parent; 0 for a selection.
    int m_bAdoptsChildren = 1;

private:
    // The first child (from the back) that matches, or null.
    CFrame* FindChild(const std::function<bool(const CFrame*)>& match) const;
    // The first child's answer to a query, 0 for an empty group.
    int FirstChildAnswer(int (CFrame::*pfnQuery)()) const;
    // Takes the child out and puts it back before pBefore (at the end for null), keeping the
    // own selection as it was.
    int Reinsert(CFrame* pChild, CFrame* pBefore);

    CFrameCollection* m_pChildren;
    int m_bBoundsDirty = 1;
    CFrameSelection* m_pOwnSelection = nullptr;
    LONG m_nSpareD = 0;
    LONG m_nSpareE = 0;
    LONG m_nSpareF = 0;
};
