// WGraphicGroup: a graphic object made of an ordered list of other graphic objects, acted on as
// one. The first member is the front-most: drawing goes from the last member to the first, hit
// tests from the first to the last. Changes of the member list and of the centre are undoable.
//
// A group normally owns its members (one reference each, given back when the group goes); a
// selection refers to its members only. Adding a member takes no reference: the caller hands its
// own over. When an undoable action gives back a member's reference (deleting or combining
// selected objects), the reference is first recorded (AttrRefCount) in the current transaction,
// so the object survives for undo and goes with the transaction otherwise.
#pragma once

#include "graphics/graphicobject.h"

class WGraphicGroup : public WGraphicObject {
    DECLARE_SERIAL(WGraphicGroup)
public:
    enum : int {
        // Value word: a copy of the member list (a CObList the group owns until freed).
        AttrMembers = 1400,
        // Value word: the has-centre flag.
        AttrHasCentre = 1401,
        // Value word: a heap copy of the centre (a POINT).
        AttrCentre = 1402,
    };
    enum : int { ChangeMembers = 3 };

    // An empty group that owns its members, with valid (empty) bounds.
    WGraphicGroup();
    // Releases every member, first to last, when the group owns them.
    ~WGraphicGroup() override;

    using WObject::AddObserver;
    // With bRecursive also adds the observer to every member, recursively.
    void AddObserver(WObject* pObserver, int bRecursive);
    // Also attaches every member when the group owns its members.
    WTransactionList* SetTransactionList(WTransactionList* pHistory) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // A new owning group of clones of every member, in order.
    WGraphicObject* Clone() const override;
    using WGraphicObject::SetLink;
    // With bRecursive also sets the link word of every member, recursively.
    void SetLink(DWORD dwLink, int bRecursive);
    // The stored bounds while they are valid, else the union of the members' bounds.
    void GetBounds(WorldRect* pRect) const override;
    int HitTest(LONG x, LONG y, LONG dx, LONG dy) override;
    // With bBoundsOnly the group's own bounds are tested, else the members' shapes.
    int HitTestPoint(LONG x, LONG y, int bBoundsOnly) override;
    int IntersectsRect(const WorldRect& rect) const override;
    // Asks every member; 1 when at least one answered 1.
    int GetPathNodes(std::vector<POINT>& points) const override;
    void MoveTo(LONG x, LONG y) override;
    void Offset(LONG dx, LONG dy) override;
    int Transform(const WAffineMatrix& matrix) override;
    // The first member's handles; null for an empty group.
    WFillHandle* GetFillHandle() const override;
    WOutlineHandle* GetOutlineHandle() const override;
    // Every member gets a handle of its own sharing the given attribute (none for null). Unlike
    // a shape, the group does not take the handle: the caller keeps and deletes it.
    void SetFillHandle(WFillHandle* pHandle) override;
    void SetOutlineHandle(WOutlineHandle* pHandle) override;
    // A group of one member answers for that member.
    void GetCenter(POINT* pCenter) const override;
    void SetCenter(LONG x, LONG y) override;
    // Draws the members back to front and takes their union as bounds and drawn bounds; the
    // bounds are then valid until the member list or the members change through the group.
    void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
              const OutlineRecord* pOutline) override;
    void DrawAlternate(WUdxHead* pContext, const WAffineMatrix* pMatrix) override;

    // Empties the list; with bRelease every member's reference is given back. The explicit
    // centre is cleared.
    virtual void RemoveAllMembers(int bRelease);
    // Moves a member one place towards the front (bOneStep) or to the very front.
    virtual void BringForward(WGraphicObject* pMember, int bOneStep);
    // Moves a member one place towards the back (bOneStep) or to the very back.
    virtual void SendBackward(WGraphicObject* pMember, int bOneStep);
    virtual void MoveMemberBehind(WGraphicObject* pMember, WGraphicObject* pReference);
    virtual void MoveMemberInFront(WGraphicObject* pMember, WGraphicObject* pReference);
    // Directly behind the reference, or at the back when the reference is no member.
    virtual void InsertMemberBehind(WGraphicObject* pMember, WGraphicObject* pReference);
    // Directly in front of the reference, or at the front when the reference is no member.
    virtual void InsertMemberInFront(WGraphicObject* pMember, WGraphicObject* pReference);

    // At the back (bAtBack) or the front; null is ignored.
    void AddMember(WGraphicObject* pMember, int bAtBack);
    // Puts the source's objects (or clones of them), in their order, in front of the members.
    void AppendMembers(const CObList& source, int bClone);
    void AppendMembers(const WGraphicGroup& source, int bClone);
    void RemoveMember(WGraphicObject* pMember);
    int ContainsMember(const WGraphicObject* pObject) const;
    // The front-most member hit, or null.
    WGraphicObject* HitTestMembers(LONG x, LONG y, int nFlag);
    WGraphicObject* HitTestMembersInflated(LONG x, LONG y, LONG dx, LONG dy);
    void CopyMembersTo(CObList& list) const;
    // Becomes a copy of the source's members (clones with bClone) and centre.
    void CopyGroupFrom(const WGraphicGroup& source, int bClone, int bOwns);

    const CObList& GetMembers() const { return m_members; }
    int GetMemberCount() const { return m_members.GetCount(); }
    // The member at a zero-based position from the front, or null.
    WGraphicObject* GetMemberAt(int nIndex) const;
    int OwnsMembers() const { return m_bOwnsMembers; }
    int HasCentre() const { return m_bHasCentre; }
    int IsBoundsValid() const { return m_bBoundsValid; }

    // The graphic object part, owns members, has centre and the centre (int32 each), then a
    // 16-bit count and each member as an archived object, front to back. The loaded group owns
    // the members it read; its bounds are recomputed until it is drawn.
    void Serialize(CArchive& ar) override;

protected:
    explicit WGraphicGroup(int bOwnsMembers);

    // Gives back one reference of an object that an undoable action drops: the current
    // transaction of its history keeps it alive for undo. An object that was never attached
    // (added after its group was) is attached to GetReleaseHistory first.
    void ReleaseForUndo(WGraphicObject* pObject) const;
    // The history of the drawing the released objects belong to: the group's own.
    virtual WTransactionList* GetReleaseHistory() const { return GetTransactionList(); }

    int m_bOwnsMembers = 1;
    CObList m_members{10};
    int m_bHasCentre = 0;
    POINT m_centre = {0, 0};
    int m_bBoundsValid = 1;

private:
    // Records the member list and brackets the change with the change-3 notifications; the
    // bounds are no longer valid afterwards.
    template <class Change>
    void ChangeMemberList(Change change);
    void ReleaseOwnedMembers();
    WGraphicObject* FrontMember() const;
};
