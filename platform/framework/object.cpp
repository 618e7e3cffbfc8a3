#include "platform/framework/object.h"

#include "platform/framework/archive.h"

#include <cstring>

namespace {

// Head of the registry of serialisable classes. A plain pointer is constant-initialised, so
// registrations from any translation unit's static initialisers find it ready.
CRuntimeClass* s_pFirstRegisteredClass = nullptr;

} // namespace

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)),
                                       NON_SERIAL_SCHEMA, nullptr, nullptr, nullptr};

CObject::~CObject()
{
    CArchive::ForgetLoadedObject(this);
}

BOOL CObject::DeleteUnheld()
{
    delete this;
    return TRUE;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass) {
        if (pClass == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    for (CRuntimeClass* pClass = s_pFirstRegisteredClass; pClass; pClass = pClass->m_pNextClass) {
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    }
    return nullptr;
}

void CRuntimeClass::Register(CRuntimeClass* pClass)
{
    pClass->m_pNextClass = s_pFirstRegisteredClass;
    s_pFirstRegisteredClass = pClass;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

void CObject::Serialize(CArchive&)
{
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != NON_SERIAL_SCHEMA;
}
