#include "objects/vistobject.h"

#include "document/attributemap.h"
#include "document/document_internal.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(WVistObject, WUndoableObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The module's state: the number the last object was given.
struct VistObjectState {
    LONG nLastObjectNumber = 0;
};

VistObjectState& objectState()
{
    static VistObjectState state;
    return state;
}

WVistObject* asVistObject(WObject* pObject)
{
    if (pObject && pObject->IsKindOf(RUNTIME_CLASS(WVistObject)))
        return static_cast<WVistObject*>(pObject);
    return nullptr;
}

} // namespace

WVistObject::WVistObject() : m_nObjectNumber(++objectState().nLastObjectNumber)
{
}

WVistObject::WVistObject(const WVistObject& other)
    : WUndoableObject(), m_nObjectNumber(++objectState().nLastObjectNumber)
{
    CopyFrom(other);
}

WVistObject::~WVistObject()
{
    delete m_pAttributeMap;
    m_pAttributeMap = nullptr;
    WVistObject::SetOwner(nullptr);
}

void WVistObject::NotifyChange(int nPhase, int nChange)
{
    if (m_nNotify)
        NotifyObservers(nPhase, nChange, static_cast<WObject*>(this));
}

WAttrValue WVistObject::GetAttribute(int nId)
{
    switch (nId) {
    case AttrOwner:
        return reinterpret_cast<WAttrValue>(m_pOwner);
    case AttrOwnerChanged:
        return m_bOwnerChanged;
    case AttrAttributeMap:
        return reinterpret_cast<WAttrValue>(m_pAttributeMap ? new WAttributeMap(*m_pAttributeMap)
                                                            : nullptr);
    default:
        return WUndoableObject::GetAttribute(nId);
    }
}

void WVistObject::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrOwner: {
        WObject* pFormer = m_pOwner;
        SetOwner(reinterpret_cast<WObject*>(*pValue));
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        return;
    }
    case AttrOwnerChanged: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeFrameAttribute, nullptr);
        WAttrValue former = m_bOwnerChanged;
        m_bOwnerChanged = static_cast<int>(*pValue);
        *pValue = former;
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeFrameAttribute, nullptr);
        return;
    }
    case AttrAttributeMap: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        WAttributeMap* pFormer = m_pAttributeMap;
        m_pAttributeMap = reinterpret_cast<WAttributeMap*>(*pValue);
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        return;
    }
    default:
        WUndoableObject::SetAttribute(nId, pValue);
    }
}

void WVistObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrAttributeMap)
        delete reinterpret_cast<WAttributeMap*>(value);
    else if (nId != AttrOwner && nId != AttrOwnerChanged)
        WUndoableObject::FreeAttribute(nId, value);
}

void WVistObject::OnNotifyWithData(WObject* /*pSender*/, int nPhase, int nChange, void* pData)
{
    WObject* pOrigin = OriginOf(pData);
    if (pOrigin && pOrigin == m_pOwner) {
        if (nChange == ChangeFrameRemoving)
            SetOwner(nullptr);
        else if (!m_bOwnerChanged && nPhase == PhaseAfter)
            SetOwnerChanged(1);
        return;
    }
    if (m_nNotify)
        NotifyObservers(nPhase, nChange, pData);
}

int WVistObject::Draw(CDrawEnv* /*pEnv*/)
{
    UpdateFromOwner();
    return 1;
}

int WVistObject::SetOwner(WObject* pNewOwner)
{
    if (pNewOwner == m_pOwner)
        return 1;
    RecordAttribute(AttrOwner);
    // The new owner is held before the old one is let go: when only the old owner held the
    // new one, releasing it first would free the new owner.
    AddReference(pNewOwner);
    if (WObject* pOldOwner = m_pOwner) {
        m_pOwner = nullptr;
        pOldOwner->RemoveObserver(this);
        pOldOwner->Release();
    }
    m_pOwner = pNewOwner;
    if (!pNewOwner)
        return 1;
    pNewOwner->AddObserver(this);
    SetOwnerChanged(1);
    if (!m_pAttributeMap) {
        RecordAttribute(AttrAttributeMap);
        CreateAttributeMap();
    }
    return 1;
}

int WVistObject::UpdateFromOwner()
{
    if (WVistObject* pOwner = asVistObject(m_pOwner))
        pOwner->UpdateFromOwner();
    if (m_bApplyingOwner || !m_bOwnerChanged)
        return 1;
    return ApplyOwnerAttributes(1);
}

DWORD WVistObject::FindAttribute(DWORD key) const
{
    DWORD value = 0;
    if (m_pAttributeMap && m_pAttributeMap->Lookup(key, value))
        return value;
    return 0;
}

int WVistObject::SetAttributeValue(DWORD key, DWORD value)
{
    DWORD former;
    if (!m_pAttributeMap || !m_pAttributeMap->Lookup(key, former))
        return 0;
    RecordAttribute(AttrAttributeMap);
    m_pAttributeMap->SetAt(key, value);
    return 1;
}

int WVistObject::SetAllAttributeValues(DWORD value)
{
    if (!m_pAttributeMap)
        return 1;
    // Setting a value never inserts a key, so the walk sees every key once.
    POSITION pos = m_pAttributeMap->GetStartPosition();
    while (pos) {
        DWORD key, former;
        m_pAttributeMap->GetNextAssoc(pos, key, former);
        SetAttributeValue(key, value);
    }
    return 1;
}

int WVistObject::InitAttributeMap()
{
    return AddAttributeKey(KeyPresence, 0);
}

int WVistObject::ApplyOwnerAttribute(DWORD /*key*/, int /*bRelative*/)
{
    return 1;
}

int WVistObject::AddAttributeKey(DWORD key, DWORD value)
{
    RecordAttribute(AttrAttributeMap);
    if (!m_pAttributeMap)
        m_pAttributeMap = new WAttributeMap;
    m_pAttributeMap->SetAt(key, value);
    return 1;
}

int WVistObject::CreateAttributeMap()
{
    if (m_pAttributeMap)
        return 0;
    m_pAttributeMap = new WAttributeMap;
    return InitAttributeMap();
}

void WVistObject::SetOwnerChanged(int bChanged)
{
    RecordAttribute(AttrOwnerChanged);
    m_bOwnerChanged = bChanged;
}

int WVistObject::ApplyOwnerAttributes(int bRelative)
{
    if (!m_pAttributeMap)
        return 1;
    // Applying an attribute may change the map's values but never its keys; walk a copy so
    // that an undo record of the map during the walk cannot disturb it.
    WAttributeMap keys(*m_pAttributeMap);
    POSITION pos = keys.GetStartPosition();
    while (pos) {
        DWORD key, value;
        keys.GetNextAssoc(pos, key, value);
        if (value)
            ApplyOneOwnerAttribute(key, bRelative);
    }
    SetOwnerChanged(0);
    return 1;
}

int WVistObject::ApplyOneOwnerAttribute(DWORD key, int bRelative)
{
    if (!m_pOwner)
        return 1;
    m_bApplyingOwner = 1;
    ApplyOwnerAttribute(key, bRelative);
    m_bApplyingOwner = 0;
    return 1;
}

void WVistObject::CopyFrom(const WVistObject& other)
{
    if (&other == this)
        return;
    SetOwner(other.m_pOwner);
    m_bOwnerChanged = other.m_bOwnerChanged;
    m_bSerializing = other.m_bSerializing;
    m_bApplyingOwner = other.m_bApplyingOwner;
    delete m_pAttributeMap;
    m_pAttributeMap = other.m_pAttributeMap ? new WAttributeMap(*other.m_pAttributeMap) : nullptr;
}

void WVistObject::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    WUndoableObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pAttributeMap);
        ar << static_cast<LONG>(m_bOwnerChanged);
        WVistObject* pOwner = asVistObject(m_pOwner);
        ar << static_cast<const CObject*>(pOwner && pOwner->IsSerializing() ? pOwner : nullptr);
        ar << m_nObjectNumber;
        return;
    }
    CObject* pMap = ar.ReadNewObject(RUNTIME_CLASS(WAttributeMap));
    delete m_pAttributeMap;
    m_pAttributeMap = static_cast<WAttributeMap*>(pMap);
    LONG nOwnerChanged;
    ar >> nOwnerChanged;
    m_bOwnerChanged = nOwnerChanged;
    auto* pOwner = static_cast<WVistObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WVistObject)));
    document_internal::RequireSafeOwner(this, pOwner);
    SetOwner(pOwner);
    ar >> m_nSavedObjectNumber;
}
