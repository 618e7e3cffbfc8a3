// Serialisable classes used by the archive and collection tests. Every one counts its live
// instances, so a test can tell that a failed load left nothing behind.
#pragma once

#include "platform/framework/archive.h"
#include "platform/framework/arrays.h"

#include <set>

// Counts and lists the live instances of the test classes.
class CCounted : public CObject {
public:
    static int s_nLive;
    static std::set<CCounted*> s_live;

protected:
    CCounted()
    {
        ++s_nLive;
        s_live.insert(this);
    }
    ~CCounted() override
    {
        --s_nLive;
        s_live.erase(this);
    }
};

// The ten values of a page format, schema 1, not versionable.
class WInnerPageFormat : public CCounted {
    DECLARE_SERIAL(WInnerPageFormat)
public:
    void Serialize(CArchive& ar) override;
    LONG m_values[10] = {};
};

// Versionable; refers to an inner format it does not own.
class CPageFormat : public CCounted {
    DECLARE_SERIAL(CPageFormat)
public:
    void Serialize(CArchive& ar) override;
    WInnerPageFormat* m_pInner = nullptr;
};

// A tree node: a value, a name, owned children (an object array) and a peer it does not own.
// The children array is also where a load that fails part-way leaves what it read, which the
// destructor deletes.
class CTestNode : public CCounted {
    DECLARE_SERIAL(CTestNode)
public:
    ~CTestNode() override;
    void Serialize(CArchive& ar) override;

    LONG m_nValue = 0;
    CString m_strName;
    CObArray m_children;
    CTestNode* m_pPeer = nullptr;
};

// A node that owns nothing: what a damaged stream makes of its references cannot make two
// owners delete one object.
class CLooseNode : public CCounted {
    DECLARE_SERIAL(CLooseNode)
public:
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CObArray m_children;
    CDWordArray m_values;
    CObject* m_pPeer = nullptr;
};

// Versionable with schema 2; schema 1 streams lack the second field.
class CTestVersioned : public CCounted {
    DECLARE_SERIAL(CTestVersioned)
public:
    void Serialize(CArchive& ar) override;
    UINT m_nLoadedSchema = 0;
    LONG m_nFirst = 0;
    LONG m_nSecond = 0;
};

// Creatable but not serialisable: must never be created from a stream.
class CTestDynamicOnly : public CCounted {
    DECLARE_DYNCREATE(CTestDynamicOnly)
};

// Reads one reference as held (an object of its own or one finished before) and one that must
// name an object read before; it owns neither.
class CTestHolder : public CCounted {
    DECLARE_SERIAL(CTestHolder)
public:
    void Serialize(CArchive& ar) override;
    CObject* m_pHeld = nullptr;
    CObject* m_pNamed = nullptr;
};

// An object with no data of its own.
class CTestLeaf : public CCounted {
    DECLARE_SERIAL(CTestLeaf)
};
