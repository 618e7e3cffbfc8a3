#include "document/framecollection.h"

#include "document/frame.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(CFrameCollection, CCollection, VERSIONABLE_SCHEMA | 1)

CFrame* CFrameCollection::GetFrameAt(int nIndex) const
{
    return static_cast<CFrame*>(GetAt(nIndex));
}

CCollection& CFrameCollection::Assign(const CCollection& other)
{
    if (&other == this)
        return *this;
    while (GetCount() > 0)
        RemoveAt(GetCount() - 1);
    for (int i = 0; i < other.GetCount(); ++i)
        InsertAt(GetCount(), other.GetAt(i));
    return *this;
}

CObject* CFrameCollection::ReadElement(CArchive& ar)
{
    CFrame* pFrame = static_cast<CFrame*>(ar.ReadHeldObject(RUNTIME_CLASS(CFrame)));
    // A frame still being loaded encloses this collection: holding it would make a group its
    // own descendant.
    if (pFrame && pFrame->IsBeingSerialized())
        AfxThrowArchiveException(CArchiveException::badIndex);
    AddReference(pFrame);
    return pFrame;
}

void CFrameCollection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CCollection::Serialize(ar);
        return;
    }
    try {
        CCollection::Serialize(ar);
    } catch (...) {
        // Elements read so far hold the reference ReadElement took; the rest are null.
        for (int i = 0; i < m_elements.GetSize(); ++i) {
            if (CFrame* pFrame = static_cast<CFrame*>(m_elements.GetAt(i)))
                pFrame->Release();
        }
        m_elements.RemoveAll();
        m_nCount = 0;
        throw;
    }
    // The group that owns the collection adds its own reference to each child.
    for (int i = 0; i < m_nCount; ++i) {
        if (CFrame* pFrame = GetFrameAt(i))
            --pFrame->m_nRefCount;
    }
}

CFrame* CFrameIterator::ToFrame(CObject* pObject)
{
    return static_cast<CFrame*>(pObject);
}
