// Member list, stacking order, bounds, drawing, hit tests and the stored form of groups.
#include "graphics/graphicgroup.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

IMPLEMENT_SERIAL(WGraphicGroup, WGraphicObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The start of a union (y up): every real rectangle widens it.
constexpr WorldRect kEmptyUnion = {INT_MAX, INT_MIN, INT_MIN, INT_MAX};

void Widen(WorldRect* pUnion, const WorldRect& rect)
{
    pUnion->left = std::min(pUnion->left, rect.left);
    pUnion->top = std::max(pUnion->top, rect.top);
    pUnion->right = std::max(pUnion->right, rect.right);
    pUnion->bottom = std::min(pUnion->bottom, rect.bottom);
}

WGraphicObject* Member(CObject* pObject)
{
    return static_cast<WGraphicObject*>(pObject);
}

// Calls action(member) for every member of the list, front to back.
template <class Action>
void ForEachMember(const CObList& list, Action action)
{
    for (POSITION position = list.GetHeadPosition(); position;)
        action(Member(list.GetNext(position)));
}

// The same, back to front.
template <class Action>
void ForEachMemberBackwards(const CObList& list, Action action)
{
    for (POSITION position = list.GetTailPosition(); position;)
        action(Member(list.GetPrev(position)));
}

} // namespace

WGraphicGroup::WGraphicGroup() = default;

WGraphicGroup::WGraphicGroup(int bOwnsMembers) : m_bOwnsMembers(bOwnsMembers) {}

WGraphicGroup::~WGraphicGroup()
{
    ReleaseOwnedMembers();
}

void WGraphicGroup::ReleaseOwnedMembers()
{
    if (m_bOwnsMembers) {
        while (!m_members.IsEmpty())
            Member(m_members.RemoveHead())->Release();
    }
    m_members.RemoveAll();
}

void WGraphicGroup::ReleaseForUndo(WGraphicObject* pObject) const
{
    if (!pObject->GetTransactionList())
        pObject->SetTransactionList(GetReleaseHistory());
    pObject->RecordAttribute(AttrRefCount);
    pObject->Release();
}

template <class Change>
void WGraphicGroup::ChangeMemberList(Change change)
{
    RecordAttribute(AttrMembers);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeMembers, nullptr);
    change();
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeMembers, nullptr);
    m_bBoundsValid = 0;
}

void WGraphicGroup::AddObserver(WObject* pObserver, int bRecursive)
{
    WObject::AddObserver(pObserver);
    if (!bRecursive)
        return;
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        if (auto* pGroup = dynamic_cast<WGraphicGroup*>(pMember))
            pGroup->AddObserver(pObserver, bRecursive);
        else
            pMember->AddObserver(pObserver);
    });
}

WTransactionList* WGraphicGroup::SetTransactionList(WTransactionList* pHistory)
{
    WGraphicObject::SetTransactionList(pHistory);
    if (m_bOwnsMembers)
        ForEachMember(m_members, [&](WGraphicObject* pMember) { pMember->SetTransactionList(pHistory); });
    return pHistory;
}

WAttrValue WGraphicGroup::GetAttribute(int nId)
{
    switch (nId) {
    case AttrMembers:
        return reinterpret_cast<WAttrValue>(CopyObjectList(m_members));
    case AttrHasCentre:
        return static_cast<WAttrValue>(m_bHasCentre);
    case AttrCentre:
        return reinterpret_cast<WAttrValue>(new POINT(m_centre));
    default:
        return WGraphicObject::GetAttribute(nId);
    }
}

void WGraphicGroup::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrMembers:
        SwapObjectLists(m_members, *reinterpret_cast<CObList*>(*pValue), ChangeMembers, nullptr);
        m_bBoundsValid = 0;
        break;
    case AttrHasCentre: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        int bFormer = m_bHasCentre;
        m_bHasCentre = static_cast<int>(*pValue);
        *pValue = static_cast<WAttrValue>(bFormer);
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        break;
    }
    case AttrCentre:
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        std::swap(m_centre, *reinterpret_cast<POINT*>(*pValue));
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        break;
    default:
        WGraphicObject::SetAttribute(nId, pValue);
    }
}

void WGraphicGroup::FreeAttribute(int nId, WAttrValue value)
{
    switch (nId) {
    case AttrMembers:
        // Only the copied list: the members belong to whoever holds them.
        delete reinterpret_cast<CObList*>(value);
        break;
    case AttrHasCentre:
        break;
    case AttrCentre:
        delete reinterpret_cast<POINT*>(value);
        break;
    default:
        WGraphicObject::FreeAttribute(nId, value);
    }
}

WGraphicObject* WGraphicGroup::Clone() const
{
    WGraphicGroup* pClone = new WGraphicGroup;
    pClone->CopyMembers(*this);
    ForEachMember(m_members, [&](WGraphicObject* pMember) { pClone->m_members.AddTail(pMember->Clone()); });
    pClone->m_bHasCentre = m_bHasCentre;
    pClone->m_centre = m_centre;
    pClone->m_bBoundsValid = m_bBoundsValid;
    return pClone;
}

void WGraphicGroup::SetLink(DWORD dwLink, int bRecursive)
{
    WGraphicObject::SetLink(dwLink);
    if (!bRecursive)
        return;
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        if (auto* pGroup = dynamic_cast<WGraphicGroup*>(pMember))
            pGroup->SetLink(dwLink, bRecursive);
        else
            pMember->SetLink(dwLink);
    });
}

void WGraphicGroup::GetBounds(WorldRect* pRect) const
{
    if (m_bBoundsValid) {
        WGraphicObject::GetBounds(pRect);
        return;
    }
    WorldRect bounds = kEmptyUnion;
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        WorldRect r;
        pMember->GetBounds(&r);
        Widen(&bounds, r);
    });
    *pRect = bounds;
}

int WGraphicGroup::HitTest(LONG x, LONG y, LONG dx, LONG dy)
{
    return HitTestMembersInflated(x, y, dx, dy) != nullptr;
}

int WGraphicGroup::HitTestPoint(LONG x, LONG y, int bBoundsOnly)
{
    if (!bBoundsOnly)
        return HitTestMembers(x, y, 0) != nullptr;
    // The group's own bounds, inclusive at the smaller x and y, exclusive at the larger.
    WorldRect b;
    GetBounds(&b);
    return x >= std::min(b.left, b.right) && x < std::max(b.left, b.right) && y >= std::min(b.top, b.bottom) &&
           y < std::max(b.top, b.bottom);
}

int WGraphicGroup::IntersectsRect(const WorldRect& rect) const
{
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        if (Member(m_members.GetNext(position))->IntersectsRect(rect))
            return 1;
    }
    return 0;
}

int WGraphicGroup::GetPathNodes(std::vector<POINT>& points) const
{
    int bAny = 0;
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        if (pMember->GetPathNodes(points))
            bAny = 1;
    });
    return bAny;
}

void WGraphicGroup::MoveTo(LONG x, LONG y)
{
    WorldRect b;
    GetBounds(&b);
    Offset(x - b.left, y - b.top);
}

void WGraphicGroup::Offset(LONG dx, LONG dy)
{
    OffsetBounds(dx, dy);
    ForEachMember(m_members, [&](WGraphicObject* pMember) { pMember->Offset(dx, dy); });
    if (!m_bHasCentre)
        return;
    RecordAttribute(AttrCentre);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    m_centre.x += dx;
    m_centre.y += dy;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
}

int WGraphicGroup::Transform(const WAffineMatrix& matrix)
{
    ForEachMemberBackwards(m_members, [&](WGraphicObject* pMember) { pMember->Transform(matrix); });
    if (m_bHasCentre) {
        RecordAttribute(AttrCentre);
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        matrix.TransformPoints(&m_centre, 1);
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
    }
    m_bBoundsValid = 0;
    return 1;
}

WGraphicObject* WGraphicGroup::FrontMember() const
{
    return m_members.IsEmpty() ? nullptr : Member(m_members.GetHead());
}

WFillHandle* WGraphicGroup::GetFillHandle() const
{
    WGraphicObject* pFront = FrontMember();
    return pFront ? pFront->GetFillHandle() : nullptr;
}

WOutlineHandle* WGraphicGroup::GetOutlineHandle() const
{
    WGraphicObject* pFront = FrontMember();
    return pFront ? pFront->GetOutlineHandle() : nullptr;
}

void WGraphicGroup::SetFillHandle(WFillHandle* pHandle)
{
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        // A nested group copies for its own members and keeps nothing itself.
        if (pMember->IsKindOf(RUNTIME_CLASS(WGraphicGroup)))
            pMember->SetFillHandle(pHandle);
        else
            pMember->SetFillHandle(pHandle ? WFillHandle::WFillHandleCopy(*pHandle) : nullptr);
    });
}

void WGraphicGroup::SetOutlineHandle(WOutlineHandle* pHandle)
{
    ForEachMember(m_members, [&](WGraphicObject* pMember) {
        if (pMember->IsKindOf(RUNTIME_CLASS(WGraphicGroup)))
            pMember->SetOutlineHandle(pHandle);
        else
            pMember->SetOutlineHandle(pHandle ? WOutlineHandle::WOutlineHandleCopy(*pHandle) : nullptr);
    });
}

void WGraphicGroup::GetCenter(POINT* pCenter) const
{
    if (m_members.GetCount() == 1) {
        FrontMember()->GetCenter(pCenter);
        return;
    }
    if (m_bHasCentre) {
        *pCenter = m_centre;
        return;
    }
    WorldRect b;
    GetBounds(&b);
    // Sums in 64 bits: the bounds of an empty group span the whole range.
    pCenter->x = static_cast<LONG>((std::int64_t(b.left) + b.right) / 2);
    pCenter->y = static_cast<LONG>((std::int64_t(b.top) + b.bottom) / 2);
}

void WGraphicGroup::SetCenter(LONG x, LONG y)
{
    if (m_members.GetCount() == 1) {
        FrontMember()->SetCenter(x, y);
        return;
    }
    RecordAttribute(AttrHasCentre);
    RecordAttribute(AttrCentre);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    m_bHasCentre = 1;
    m_centre = POINT{x, y};
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
}

void WGraphicGroup::Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
                         const OutlineRecord* pOutline)
{
    WorldRect bounds = kEmptyUnion, drawn = kEmptyUnion;
    ForEachMemberBackwards(m_members, [&](WGraphicObject* pMember) {
        pMember->Draw(pContext, pMatrix, pFill, pOutline);
        WorldRect r;
        pMember->GetBounds(&r);
        Widen(&bounds, r);
        Widen(&drawn, pMember->GetDrawnBounds());
    });
    SetBounds(bounds);
    SetDrawnBounds(drawn);
    m_bBoundsValid = 1;
}

void WGraphicGroup::DrawAlternate(WUdxHead* pContext, const WAffineMatrix* pMatrix)
{
    ForEachMemberBackwards(m_members, [&](WGraphicObject* pMember) { pMember->DrawAlternate(pContext, pMatrix); });
}

void WGraphicGroup::RemoveAllMembers(int bRelease)
{
    ChangeMemberList([&] {
        while (!m_members.IsEmpty()) {
            WGraphicObject* pMember = Member(m_members.RemoveHead());
            if (bRelease)
                ReleaseForUndo(pMember);
        }
    });
    RecordAttribute(AttrHasCentre);
    m_bHasCentre = 0;
}

void WGraphicGroup::BringForward(WGraphicObject* pMember, int bOneStep)
{
    POSITION position = m_members.Find(pMember);
    if (!position || position == m_members.GetHeadPosition())
        return;
    if (bOneStep) {
        m_members.GetPrev(position);
        MoveMemberInFront(pMember, Member(m_members.GetAt(position)));
    } else {
        MoveMemberInFront(pMember, FrontMember());
    }
}

void WGraphicGroup::SendBackward(WGraphicObject* pMember, int bOneStep)
{
    POSITION position = m_members.Find(pMember);
    if (!position || position == m_members.GetTailPosition())
        return;
    if (bOneStep) {
        m_members.GetNext(position);
        MoveMemberBehind(pMember, Member(m_members.GetAt(position)));
    } else {
        MoveMemberBehind(pMember, Member(m_members.GetTail()));
    }
}

void WGraphicGroup::MoveMemberBehind(WGraphicObject* pMember, WGraphicObject* pReference)
{
    RemoveMember(pMember);
    InsertMemberBehind(pMember, pReference);
}

void WGraphicGroup::MoveMemberInFront(WGraphicObject* pMember, WGraphicObject* pReference)
{
    RemoveMember(pMember);
    InsertMemberInFront(pMember, pReference);
}

void WGraphicGroup::InsertMemberBehind(WGraphicObject* pMember, WGraphicObject* pReference)
{
    if (!pMember)
        return;
    ChangeMemberList([&] {
        POSITION position = m_members.Find(pReference);
        if (position)
            m_members.InsertAfter(position, pMember);
        else
            m_members.AddTail(pMember);
    });
}

void WGraphicGroup::InsertMemberInFront(WGraphicObject* pMember, WGraphicObject* pReference)
{
    if (!pMember)
        return;
    ChangeMemberList([&] {
        POSITION position = m_members.Find(pReference);
        if (position)
            m_members.InsertBefore(position, pMember);
        else
            m_members.AddHead(pMember);
    });
}

void WGraphicGroup::AddMember(WGraphicObject* pMember, int bAtBack)
{
    if (!pMember)
        return;
    ChangeMemberList([&] {
        if (bAtBack)
            m_members.AddTail(pMember);
        else
            m_members.AddHead(pMember);
    });
}

void WGraphicGroup::AppendMembers(const CObList& source, int bClone)
{
    if (source.IsEmpty() || !source.GetHead())
        return;
    ChangeMemberList([&] {
        ForEachMemberBackwards(source, [&](WGraphicObject* pObject) {
            m_members.AddHead(bClone ? pObject->Clone() : pObject);
        });
    });
}

void WGraphicGroup::AppendMembers(const WGraphicGroup& source, int bClone)
{
    AppendMembers(source.m_members, bClone);
}

void WGraphicGroup::RemoveMember(WGraphicObject* pMember)
{
    POSITION position = m_members.Find(pMember);
    if (!position)
        return;
    ChangeMemberList([&] { m_members.RemoveAt(position); });
}

int WGraphicGroup::ContainsMember(const WGraphicObject* pObject) const
{
    return m_members.Find(const_cast<WGraphicObject*>(pObject)) != nullptr;
}

WGraphicObject* WGraphicGroup::HitTestMembers(LONG x, LONG y, int nFlag)
{
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        WGraphicObject* pMember = Member(m_members.GetNext(position));
        if (pMember->HitTestPoint(x, y, nFlag))
            return pMember;
    }
    return nullptr;
}

WGraphicObject* WGraphicGroup::HitTestMembersInflated(LONG x, LONG y, LONG dx, LONG dy)
{
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        WGraphicObject* pMember = Member(m_members.GetNext(position));
        if (pMember->HitTest(x, y, dx, dy))
            return pMember;
    }
    return nullptr;
}

void WGraphicGroup::CopyMembersTo(CObList& list) const
{
    list.RemoveAll();
    list.AddTail(&m_members);
}

void WGraphicGroup::CopyGroupFrom(const WGraphicGroup& source, int bClone, int bOwns)
{
    if (&source == this)
        return;
    RemoveAllMembers(0);
    AppendMembers(source, bClone);
    m_bOwnsMembers = bOwns;
    m_bHasCentre = source.m_bHasCentre;
    m_centre = source.m_centre;
    m_bBoundsValid = source.m_bBoundsValid;
}

WGraphicObject* WGraphicGroup::GetMemberAt(int nIndex) const
{
    POSITION position = m_members.FindIndex(nIndex);
    return position ? Member(m_members.GetAt(position)) : nullptr;
}

void WGraphicGroup::Serialize(CArchive& ar)
{
    WGraphicObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_bOwnsMembers) << LONG(m_bHasCentre) << m_centre.x << m_centre.y;
        ar << WORD(m_members.GetCount());
        ForEachMember(m_members, [&](WGraphicObject* pMember) { ar.WriteObject(pMember); });
        return;
    }
    ReleaseOwnedMembers();
    LONG nOwns = 0, nHasCentre = 0;
    WORD nCount = 0;
    ar >> nOwns >> nHasCentre >> m_centre.x >> m_centre.y >> nCount;
    // The group holds the only reference to what it reads, so it owns its members whatever
    // the stored flag says; a failed load then releases the members read so far.
    m_bOwnsMembers = 1;
    m_bHasCentre = nHasCentre ? 1 : 0;
    m_bBoundsValid = 0;
    // Every member takes at least a two-byte tag.
    ar.EnsureAvailable(ULONGLONG(nCount) * 2);
    for (WORD i = 0; i < nCount; ++i) {
        // A member must be an object of its own: a back-reference would put an object owned
        // elsewhere (or the group itself) into the list.
        CObject* pObject = ar.ReadNewObject(RUNTIME_CLASS(WGraphicObject));
        if (!pObject)
            AfxThrowArchiveException(CArchiveException::badIndex);
        WGraphicObject* pMember = Member(pObject);
        ++pMember->m_nRefCount;
        m_members.AddTail(pMember);
    }
}
