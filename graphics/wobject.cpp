// The reference count and the observers of the graphics layer's objects.
#include "graphics/wobject.h"

#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WObject, CObject)

void WObject::Release()
{
    if (--m_nRefCount > 0)
        return;
    if (!m_observers.empty() && m_nNotify)
        NotifyObservers(PhaseGoingAway, ChangeDeleted, nullptr);
    delete this;
}

BOOL WObject::DeleteUnheld()
{
    // A loaded object starts with no reference of its own (see Serialize): one its holders
    // gave back entirely, or that none took, is freed here.
    if (m_nRefCount > 0)
        return FALSE;
    m_nRefCount = 1;
    Release();
    return TRUE;
}

void WObject::AddObserver(WObject* pObserver)
{
    if (IsNotifying()) {
        m_pending.push_back({pObserver, TRUE});
        return;
    }
    if (!pObserver)
        return;
    if (std::find(m_observers.begin(), m_observers.end(), pObserver) == m_observers.end())
        m_observers.push_back(pObserver);
    pObserver->OnNotify(this, PhaseAttached, ChangeGeneral);
}

void WObject::RemoveObserver(WObject* pObserver)
{
    if (IsNotifying()) {
        m_pending.push_back({pObserver, FALSE});
        return;
    }
    auto it = std::find(m_observers.begin(), m_observers.end(), pObserver);
    if (it != m_observers.end())
        m_observers.erase(it);
}

void WObject::OnNotifyWithData(WObject* /*pSender*/, int /*nPhase*/, int /*nChange*/,
                               void* /*pData*/)
{
}

void WObject::OnNotify(WObject* /*pSender*/, int /*nPhase*/, int /*nChange*/)
{
}

void WObject::NotifyObservers(int nPhase, int nChange, void* pData)
{
    // The list cannot change during the walk: every change is queued until the outermost walk
    // ends, so walking by index is safe even when an observer notifies again.
    ++m_nNotifyDepth;
    for (size_t i = 0; i < m_observers.size(); ++i) {
        WObject* pObserver = m_observers[i];
        if (!pObserver)
            continue;
        if (pData)
            pObserver->OnNotifyWithData(this, nPhase, nChange, pData);
        else
            pObserver->OnNotify(this, nPhase, nChange);
    }
    if (--m_nNotifyDepth == 0)
        ReplayPendingObservers();
}

void WObject::ReplayPendingObservers()
{
    // Each replayed request runs outside a walk, so it cannot queue further entries; the loop
    // still takes them one at a time in request order.
    while (!m_pending.empty()) {
        PendingObserver entry = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (entry.bAdd)
            AddObserver(entry.pObserver);
        else
            RemoveObserver(entry.pObserver);
    }
}

int WObject::IsObservedBy(const WObject* pObject, int bRecursive) const
{
    if (std::find(m_observers.begin(), m_observers.end(), pObject) != m_observers.end())
        return 1;
    if (!bRecursive)
        return 0;
    for (const WObject* pObserver : m_observers) {
        if (pObserver && pObserver->IsObservedBy(pObject, bRecursive))
            return 1;
    }
    return 0;
}

void WObject::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        m_nRefCount = 0;
}

void WObject::SwapObjectLists(CObList& listA, CObList& listB, int nChange, void* pData)
{
    if (m_nNotify)
        NotifyObservers(PhaseBefore, nChange, pData);
    int nFormerA = listA.GetCount();
    while (!listB.IsEmpty())
        listA.AddTail(listB.RemoveHead());
    for (int i = 0; i < nFormerA; ++i)
        listB.AddTail(listA.RemoveHead());
    if (m_nNotify)
        NotifyObservers(PhaseAfter, nChange, pData);
}

CObList* CopyObjectList(const CObList& list)
{
    CObList* pCopy = new CObList(10);
    pCopy->AddTail(&list);
    return pCopy;
}
