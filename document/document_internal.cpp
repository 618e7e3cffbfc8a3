#include "document/document_internal.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/gdi.h"

#include <memory>

namespace document_internal {

void RectUnion::Add(const WorldRect& rect)
{
    RECT r = NormalizedRect(rect);
    if (m_bFirst)
        m_union = r;
    else
        UnionRect(&m_union, &m_union, &r);
    m_bFirst = false;
}

CObject* ReadNewObject(CArchive& ar, const CRuntimeClass* pClass)
{
    DWORD nTag = 0;
    CRuntimeClass* pStoredClass = ar.ReadClass(pClass, nullptr, &nTag);
    if (!pStoredClass) {
        if (nTag == 0)
            return nullptr;
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    std::unique_ptr<CObject> pObject(pStoredClass->CreateObject());
    if (!pObject)
        AfxThrowArchiveException(CArchiveException::badClass);
    ar.MapObject(pObject.get());
    pObject->Serialize(ar);
    return pObject.release();
}

} // namespace document_internal
