#include "fills/attrhandle.h"

#include "platform/framework/archive.h"
#include "platform/framework/maps.h"

template <class Attr, class List>
CPtrList* WAttrHandle<Attr, List>::s_pLoadList = nullptr;
template <class Attr, class List>
CPtrList* WAttrHandle<Attr, List>::s_pPendingList = nullptr;

template <class Attr, class List>
WAttrHandle<Attr, List>::~WAttrHandle()
{
    if (s_pLoadList) {
        // A handle deleted inside the bracket (an owner that failed to load) must not be
        // visited at its end.
        while (POSITION pos = s_pLoadList->Find(this))
            s_pLoadList->RemoveAt(pos);
    }
    Bind(nullptr, FALSE);
}

template <class Attr, class List>
void WAttrHandle<Attr, List>::Bind(Attr* pAttr, BOOL bIntern)
{
    // Releasing first would delete an attribute that is bound again at once.
    if (pAttr && pAttr == m_pAttribute)
        return;
    if (Attr* pOld = m_pAttribute) {
        m_pAttribute = nullptr;
        if (--pOld->m_nRefCount <= 0 && !GetList()->Remove(pOld, TRUE))
            releaseUnlisted(pOld);
    }
    if (!pAttr)
        return;
    if (bIntern)
        pAttr = GetList()->Intern(pAttr);
    m_pAttribute = pAttr;
    ++pAttr->m_nRefCount;
}

template <class Attr, class List>
void WAttrHandle<Attr, List>::releaseUnlisted(Attr* pAttr)
{
    if (!s_pLoadList) {
        delete pAttr;
        return;
    }
    if (!s_pPendingList)
        s_pPendingList = new CPtrList(10);
    if (!s_pPendingList->Find(pAttr))
        s_pPendingList->AddTail(pAttr);
}

template <class Attr, class List>
BOOL WAttrHandle<Attr, List>::ReleaseUnheld(Attr* pAttr)
{
    if (pAttr->m_nRefCount > 0)
        return FALSE;
    const BOOL bNow = s_pLoadList == nullptr;
    releaseUnlisted(pAttr);
    return bNow;
}

template <class Attr, class List>
void WAttrHandle<Attr, List>::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pAttribute);
        return;
    }
    Attr* pAttr = nullptr;
    ar >> pAttr;
    Bind(pAttr, FALSE);
    if (pAttr && s_pLoadList)
        s_pLoadList->AddTail(this);
}

template <class Attr, class List>
BOOL WAttrHandle<Attr, List>::BeginLoad()
{
    if (s_pLoadList)
        return FALSE;
    s_pLoadList = new CPtrList(10);
    return TRUE;
}

template <class Attr, class List>
int WAttrHandle<Attr, List>::EndLoad()
{
    CPtrList* pLoadList = s_pLoadList;
    s_pLoadList = nullptr;
    // Attributes let go inside the bracket and not taken up again since are gone now, before
    // interning can merge the others away.
    if (CPtrList* pPending = s_pPendingList) {
        s_pPendingList = nullptr;
        while (!pPending->IsEmpty()) {
            Attr* pAttr = static_cast<Attr*>(pPending->RemoveHead());
            if (pAttr->m_nRefCount <= 0)
                delete pAttr;
        }
        delete pPending;
    }
    if (!pLoadList)
        return 1;
    CMapPtrToPtr map(10);
    while (!pLoadList->IsEmpty()) {
        auto* pHandle = static_cast<WAttrHandle*>(pLoadList->RemoveHead());
        Attr* pLoaded = pHandle->m_pAttribute;
        if (!pLoaded)
            continue;
        void* pMapped = nullptr;
        if (map.Lookup(pLoaded, pMapped)) {
            pHandle->m_pAttribute = static_cast<Attr*>(pMapped);
            continue;
        }
        // The handles' counts already sit on the loaded attribute; interning moves them all to
        // the member that survives.
        Attr* pInterned = pHandle->GetList()->Intern(pLoaded);
        map.SetAt(pLoaded, pInterned);
        pHandle->m_pAttribute = pInterned;
    }
    delete pLoadList;
    return 1;
}

template class WAttrHandle<WRefCountOutline, WRCOutlineList>;
template class WAttrHandle<WRefCountFill, WRCFillList>;
