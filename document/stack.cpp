#include "document/stack.h"

#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CStack, CObject, VERSIONABLE_SCHEMA | 1)

int CStack::Push(CObject* pElement)
{
    m_collection.InsertAt(0, pElement);
    return 1;
}

CObject* CStack::PopTop()
{
    return m_collection.RemoveHead();
}

CObject* CStack::PopBottom()
{
    int nCount = m_collection.GetCount();
    if (nCount <= 0)
        return nullptr;
    CObject* pBottom = m_collection.GetAt(nCount - 1);
    m_collection.RemoveAt(nCount - 1);
    return pBottom;
}

CObject* CStack::Top() const
{
    return IsEmpty() ? nullptr : m_collection.GetAt(0);
}

CObject* CStack::Bottom() const
{
    return IsEmpty() ? nullptr : m_collection.GetAt(m_collection.GetCount() - 1);
}

int CStack::DeleteAll()
{
    while (!IsEmpty())
        delete PopTop();
    return 1;
}

void CStack::Serialize(CArchive& ar)
{
    m_collection.Serialize(ar);
}
