#include "testclasses.h"

#include <set>

int CCounted::s_nLive = 0;
std::set<CCounted*> CCounted::s_live;

IMPLEMENT_SERIAL(WInnerPageFormat, CObject, 1)
IMPLEMENT_SERIAL(CPageFormat, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestNode, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)
IMPLEMENT_DYNCREATE(CTestDynamicOnly, CObject)
IMPLEMENT_SERIAL(CTestLeaf, CObject, 1)
IMPLEMENT_SERIAL(CLooseNode, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CTestHolder, CObject, 1)

void CTestHolder::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_pHeld << m_pNamed;
        return;
    }
    m_pHeld = ar.ReadHeldObject(nullptr);
    m_pNamed = ar.ReadBackReference(nullptr);
}

void WInnerPageFormat::Serialize(CArchive& ar)
{
    for (LONG& value : m_values) {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
}

void CPageFormat::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_pInner;
    else
        ar >> m_pInner;
}

CTestNode::~CTestNode()
{
    // A hostile stream can list one object twice; delete each once.
    std::set<CObject*> deleted;
    for (int i = 0; i < m_children.GetSize(); ++i) {
        CObject* pChild = m_children[i];
        if (pChild && pChild != this && deleted.insert(pChild).second)
            delete pChild;
    }
}

void CTestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nValue << m_strName;
        m_children.Serialize(ar);
        ar << m_pPeer;
    } else {
        ar >> m_nValue >> m_strName;
        m_children.Serialize(ar);
        ar >> m_pPeer;
    }
}

void CTestVersioned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nFirst << m_nSecond;
        return;
    }
    m_nLoadedSchema = ar.GetObjectSchema();
    ar >> m_nFirst;
    if (m_nLoadedSchema >= 2)
        ar >> m_nSecond;
}

void CLooseNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
    m_children.Serialize(ar);
    m_values.Serialize(ar);
    if (ar.IsStoring())
        ar << m_pPeer;
    else
        ar >> m_pPeer;
}
