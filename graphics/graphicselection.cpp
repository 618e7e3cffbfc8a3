// Selecting, hit testing through nested groups, deleting, combining and converting the
// selected objects.
#include "graphics/graphicselection.h"

#include "graphics/geocurve.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "graphics/transaction.h"
#include "graphics/transactionlist.h"

#include <memory>

IMPLEMENT_DYNAMIC(WGraphicSelection, WGraphicGroup)

WGraphicSelection::WGraphicSelection(WObject* pObserver, WTransactionList* pHistory, WGraphicGroup* pRootGroup)
    : WGraphicGroup(0), m_pObserver(pObserver), m_pHistory(pHistory), m_pRootGroup(pRootGroup)
{
}

WGraphicObject* WGraphicSelection::Clone() const
{
    auto* pClone = new WGraphicSelection(m_pObserver, m_pHistory, m_pRootGroup);
    pClone->CopyMembers(*this);
    pClone->m_members.AddTail(&m_members);
    pClone->m_bHasCentre = m_bHasCentre;
    pClone->m_centre = m_centre;
    pClone->m_bBoundsValid = m_bBoundsValid;
    pClone->m_pCurrentGroup = m_pCurrentGroup;
    return pClone;
}

int WGraphicSelection::Select(WGraphicObject* pObject, WGraphicGroup* pGroup, int bToggle)
{
    if (!pObject) {
        if (!bToggle) {
            RemoveAllMembers(0);
            m_pCurrentGroup = nullptr;
        }
        return 0;
    }
    if (ContainsMember(pObject)) {
        if (!bToggle)
            return 1;
        RemoveMember(pObject);
        return 0;
    }
    if (!bToggle)
        RemoveAllMembers(0);
    AddMember(pObject, 1);
    m_pCurrentGroup = pGroup;
    return 1;
}

void WGraphicSelection::SelectAll(const CRuntimeClass* pClass)
{
    RemoveAllMembers(0);
    m_pCurrentGroup = m_pRootGroup;
    if (!m_pRootGroup)
        return;
    const CObList& members = m_pRootGroup->GetMembers();
    for (POSITION position = members.GetHeadPosition(); position;) {
        auto* pMember = static_cast<WGraphicObject*>(members.GetNext(position));
        if (!pClass || pMember->GetRuntimeClass() == pClass)
            AddMember(pMember, 1);
    }
}

WGraphicGroup* WGraphicSelection::HitTestGroup(LONG x, LONG y) const
{
    if (!m_pCurrentGroup || m_pCurrentGroup == m_pRootGroup)
        return m_pRootGroup;
    WGraphicGroup* pReached = m_pRootGroup;
    while (pReached) {
        WGraphicObject* pHit = pReached->HitTestMembers(x, y, 1);
        pReached = dynamic_cast<WGraphicGroup*>(pHit);
        if (pReached == m_pCurrentGroup)
            return m_pCurrentGroup;
    }
    return m_pRootGroup;
}

WGraphicObject* WGraphicSelection::HitTestCurrentGroup(LONG x, LONG y, int nFlag, WGraphicGroup** ppGroup)
{
    WGraphicGroup* pGroup = HitTestGroup(x, y);
    if (ppGroup)
        *ppGroup = pGroup;
    return pGroup ? pGroup->HitTestMembers(x, y, nFlag) : nullptr;
}

WGraphicObject* WGraphicSelection::HitTestCurrentGroupInflated(LONG x, LONG y, LONG dx, LONG dy,
                                                               WGraphicGroup** ppGroup)
{
    WGraphicGroup* pGroup = HitTestGroup(x, y);
    if (ppGroup)
        *ppGroup = pGroup;
    return pGroup ? pGroup->HitTestMembersInflated(x, y, dx, dy) : nullptr;
}

int WGraphicSelection::HitTestPoint(LONG x, LONG y, int nFlag)
{
    WGraphicGroup* pGroup = nullptr;
    WGraphicObject* pHit = HitTestCurrentGroup(x, y, nFlag, &pGroup);
    return pHit && pGroup == m_pCurrentGroup && ContainsMember(pHit);
}

int WGraphicSelection::HitTest(LONG x, LONG y, LONG dx, LONG dy)
{
    WGraphicGroup* pGroup = nullptr;
    WGraphicObject* pHit = HitTestCurrentGroupInflated(x, y, dx, dy, &pGroup);
    return pHit && pGroup == m_pCurrentGroup && ContainsMember(pHit);
}

void WGraphicSelection::RemoveAllMembers(int bRelease)
{
    if (bRelease && m_pCurrentGroup) {
        for (POSITION position = m_members.GetHeadPosition(); position;)
            m_pCurrentGroup->RemoveMember(static_cast<WGraphicObject*>(m_members.GetNext(position)));
    }
    WGraphicGroup::RemoveAllMembers(bRelease);
}

WGraphicObject* WGraphicSelection::OnlyMember() const
{
    return m_members.GetCount() == 1 ? static_cast<WGraphicObject*>(m_members.GetHead()) : nullptr;
}

WGraphicObject* WGraphicSelection::FirstMember() const
{
    return m_members.IsEmpty() ? nullptr : static_cast<WGraphicObject*>(m_members.GetHead());
}

int WGraphicSelection::IsTransformed() const
{
    WGraphicObject* pOnly = OnlyMember();
    return pOnly ? pOnly->IsTransformed() : 0;
}

int WGraphicSelection::ResetTransform()
{
    WGraphicObject* pOnly = OnlyMember();
    return pOnly ? pOnly->ResetTransform() : 0;
}

int WGraphicSelection::GetTransform(WAffineMatrix* pMatrix) const
{
    WGraphicObject* pOnly = OnlyMember();
    return pOnly ? pOnly->GetTransform(pMatrix) : 0;
}

int WGraphicSelection::IsGeometryKindOf(const CRuntimeClass* pClass) const
{
    WGraphicObject* pFirst = FirstMember();
    return pFirst ? pFirst->IsGeometryKindOf(pClass) : 0;
}

WGeoShape* WGraphicSelection::CloneGeometry() const
{
    WGraphicObject* pFirst = FirstMember();
    return pFirst ? pFirst->CloneGeometry() : nullptr;
}

void WGraphicSelection::SetGeometry(const WGeoShape* pGeometry)
{
    if (WGraphicObject* pFirst = FirstMember())
        pFirst->SetGeometry(pGeometry);
}

void WGraphicSelection::SetEditGeometry(int bFlag, WGeoShape* pGeometry)
{
    if (WGraphicObject* pFirst = FirstMember())
        pFirst->SetEditGeometry(bFlag, pGeometry);
}

int WGraphicSelection::CanConvertToCurve() const
{
    if (m_members.IsEmpty())
        return 0;
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        if (!static_cast<WGraphicObject*>(m_members.GetNext(position))->CanConvertToCurve())
            return 0;
    }
    return 1;
}

int WGraphicSelection::CanBreakApart() const
{
    if (m_members.IsEmpty())
        return 0;
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        if (!static_cast<WGraphicObject*>(m_members.GetNext(position))->CanBreakApart())
            return 0;
    }
    return 1;
}

WGraphicObject* WGraphicSelection::ConvertToCurve()
{
    CObList selected(10), group(10);
    CopyMembersTo(selected);
    if (m_pCurrentGroup)
        m_pCurrentGroup->CopyMembersTo(group);
    CObList replaced(10);
    bool bChanged = false;
    for (POSITION position = selected.GetHeadPosition(); position;) {
        POSITION here = position;
        auto* pObject = static_cast<WGraphicObject*>(selected.GetNext(position));
        WGraphicObject* pCurve = pObject->ConvertToCurve();
        if (!pCurve || pCurve == pObject)
            continue;
        PrepareNewObject(pCurve);
        selected.SetAt(here, pCurve);
        bChanged = true;
        if (POSITION inGroup = group.Find(pObject)) {
            RecordCreation(pCurve);
            group.SetAt(inGroup, pCurve);
            replaced.AddTail(pObject);
        }
    }
    if (!bChanged)
        return this;
    WGraphicGroup::RemoveAllMembers(0);
    AppendMembers(selected, 0);
    if (m_pCurrentGroup) {
        m_pCurrentGroup->RemoveAllMembers(0);
        m_pCurrentGroup->AppendMembers(group, 0);
        // The current group's reference moved to the curves; the replaced objects live on in
        // the transaction for undo (or go now when there is no history).
        if (m_pCurrentGroup->OwnsMembers()) {
            for (POSITION position = replaced.GetHeadPosition(); position;)
                ReleaseForUndo(static_cast<WGraphicObject*>(replaced.GetNext(position)));
        }
    }
    return this;
}

int WGraphicSelection::CanCombine() const
{
    if (m_members.GetCount() < 2)
        return 0;
    for (POSITION position = m_members.GetHeadPosition(); position;) {
        if (!static_cast<WGraphicObject*>(m_members.GetNext(position))->HasPath())
            return 0;
    }
    return 1;
}

WGraphicObject* WGraphicSelection::Combine()
{
    if (!m_pCurrentGroup)
        return nullptr;
    // The selection is emptied before the objects go, so that no list refers to a deleted one.
    CObList combined(10);
    CopyMembersTo(combined);
    WGraphicGroup::RemoveAllMembers(0);
    auto* pPath = new WPath(10);
    for (POSITION position = combined.GetHeadPosition(); position;) {
        auto* pObject = static_cast<WGraphicObject*>(combined.GetNext(position));
        std::unique_ptr<WPath> pCopy(pObject->CopyPath());
        if (pCopy)
            pPath->AppendFrom(*pCopy, 0);
        m_pCurrentGroup->RemoveMember(pObject);
        ReleaseForUndo(pObject);
    }
    auto* pShape = new WGraphicShape(new WGeoCurve(pPath), TRUE, nullptr, nullptr);
    PrepareNewObject(pShape);
    RecordCreation(pShape);
    m_pCurrentGroup->AddMember(pShape, 0);
    AddMember(pShape, 0);
    return pShape;
}

WTransactionList* WGraphicSelection::GetReleaseHistory() const
{
    if (m_pCurrentGroup && m_pCurrentGroup->GetTransactionList())
        return m_pCurrentGroup->GetTransactionList();
    return m_pHistory;
}

void WGraphicSelection::PrepareNewObject(WGraphicObject* pObject) const
{
    if (m_pHistory)
        pObject->SetTransactionList(m_pHistory);
    if (m_pObserver)
        pObject->AddObserver(m_pObserver);
}

void WGraphicSelection::RecordCreation(WGraphicObject* pObject)
{
    WTransactionList* pHistory = pObject->GetTransactionList();
    if (!pHistory)
        return;
    pObject->RecordAttribute(AttrRefCount);
    WTransaction* pTransaction = pHistory->CurrentTransaction();
    WTransaction::Record* pRecord = pTransaction ? pTransaction->FindRecord(pObject) : nullptr;
    if (!pRecord)
        return;
    // The value recorded is the count of now; before the step the object did not exist.
    for (WTransaction::Entry& entry : *pRecord) {
        if (entry.nId == AttrRefCount)
            entry.value = 0;
    }
}
