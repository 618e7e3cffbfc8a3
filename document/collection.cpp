#include "document/collection.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

IMPLEMENT_SERIAL(CCollection, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr int kCollectionGrowBy = 20;
}

CCollection::CCollection()
{
    m_elements.SetSize(0, kCollectionGrowBy);
}

CCollection::CCollection(const CCollection& other) : CObject()
{
    m_elements.SetSize(0, kCollectionGrowBy);
    Assign(other);
}

void CCollection::InsertAt(int nIndex, CObject* pElement)
{
    m_elements.InsertAt(nIndex, pElement);
    ++m_nCount;
}

void CCollection::RemoveAt(int nIndex)
{
    m_elements.RemoveAt(nIndex);
    --m_nCount;
}

CObject* CCollection::GetAt(int nIndex) const
{
    return m_elements.GetAt(nIndex);
}

int CCollection::IndexOf(const CObject* pElement) const
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_elements.GetAt(i) == pElement)
            return i;
    }
    return -1;
}

CObject* CCollection::RemoveHead()
{
    if (m_nCount <= 0)
        return nullptr;
    CObject* pHead = m_elements.GetAt(0);
    RemoveAt(0);
    return pHead;
}

int CCollection::DeleteAll()
{
    for (int i = 0; i < m_nCount; ++i)
        delete m_elements.GetAt(i);
    m_elements.RemoveAll();
    m_nCount = 0;
    return 1;
}

CCollection& CCollection::Assign(const CCollection& other)
{
    if (&other == this)
        return *this;
    m_elements.RemoveAll();
    m_nCount = 0;
    for (int i = 0; i < other.m_nCount; ++i)
        InsertAt(m_nCount, other.m_elements.GetAt(i));
    return *this;
}

int CCollection::IsEqual(const CCollection& other) const
{
    if (&other == this)
        return 1;
    if (other.m_nCount != m_nCount)
        return 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (m_elements.GetAt(i) != other.m_elements.GetAt(i))
            return 0;
    }
    return 1;
}

CCollection& CCollection::Subtract(const CCollection& other)
{
    if (&other == this) {
        m_elements.RemoveAll();
        m_nCount = 0;
        return *this;
    }
    for (int i = 0; i < other.m_nCount; ++i) {
        int nIndex = IndexOf(other.m_elements.GetAt(i));
        if (nIndex >= 0)
            RemoveAt(nIndex);
    }
    return *this;
}

CCollection CCollection::Intersect(const CCollection& other) const
{
    CCollection result;
    for (int i = 0; i < other.m_nCount; ++i) {
        CObject* pElement = other.m_elements.GetAt(i);
        if (&other == this || IndexOf(pElement) >= 0)
            result.InsertAt(result.m_nCount, pElement);
    }
    return result;
}

CObject* CCollection::ReadElement(CArchive& ar)
{
    return ar.ReadObject(nullptr);
}

void CCollection::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_elements.Serialize(ar);
        ar << m_nCount;
        return;
    }
    WORD wCount;
    ar >> wCount;
    // Each element takes at least its 16-bit reference, and the 32-bit count follows.
    ar.EnsureAvailable(static_cast<ULONGLONG>(wCount) * sizeof(WORD) + sizeof(LONG));
    m_elements.RemoveAll();
    m_nCount = 0;
    m_elements.SetSize(wCount);
    m_nCount = wCount;
    for (int i = 0; i < wCount; ++i)
        m_elements.SetAt(i, ReadElement(ar));
    LONG nStoredCount;
    ar >> nStoredCount;
    // Every operation relies on the count matching the elements; writers always store it so.
    if (nStoredCount != wCount)
        AfxThrowArchiveException(CArchiveException::generic);
}

CObject* CCollectionIterator::First()
{
    if (!m_pCollection || m_pCollection->GetCount() <= 0)
        return nullptr;
    if (m_nIndex == -1)
        m_nIndex = m_bForward ? 0 : m_pCollection->GetCount() - 1;
    // An index set beyond the elements ends the walk rather than reading outside them.
    if (m_nIndex < 0 || m_nIndex >= m_pCollection->GetCount()) {
        m_nIndex = -1;
        return nullptr;
    }
    return m_pCollection->GetAt(m_nIndex);
}

CObject* CCollectionIterator::Next()
{
    if (!m_pCollection || m_nIndex == -1)
        return nullptr;
    int nCount = m_pCollection->GetCount();
    if (m_bForward)
        m_nIndex = m_nIndex + 1 < nCount ? m_nIndex + 1 : -1;
    else
        m_nIndex = (m_nIndex > 0 && m_nIndex <= nCount) ? m_nIndex - 1 : -1;
    if (m_nIndex == -1 || m_nIndex >= nCount)
        return nullptr;
    return m_pCollection->GetAt(m_nIndex);
}
