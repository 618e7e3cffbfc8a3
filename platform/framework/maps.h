// The framework's hash maps. Each bucket is a chain with the newest key first; iteration walks
// the buckets in order and each chain from its head, so the order of GetNextAssoc depends only
// on the keys' hash values and the order of insertion. The table has 17 buckets unless
// InitHashTable chose another size before the first insertion.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

#include <cassert>
#include <vector>

namespace platform {

template <class KEY, class ARG_KEY, class VALUE, UINT (*HASH)(ARG_KEY)>
class FrameworkMap {
public:
    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Takes effect only while the map is empty.
    void InitHashTable(UINT nHashSize, BOOL /*bAllocNow*/ = TRUE)
    {
        if (m_nCount == 0 && nHashSize > 0) {
            m_buckets.clear();
            m_nHashTableSize = nHashSize;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const Assoc* pAssoc = Find(key);
        if (!pAssoc)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value of the key, added with a zero value when the key is new.
    VALUE& operator[](ARG_KEY key)
    {
        if (Assoc* pAssoc = Find(key))
            return pAssoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        Assoc*& rHead = m_buckets[Bucket(key)];
        rHead = new Assoc{rHead, KEY(key), VALUE()};
        ++m_nCount;
        return rHead->value;
    }
    void SetAt(ARG_KEY key, VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        for (Assoc** ppAssoc = &m_buckets[Bucket(key)]; *ppAssoc; ppAssoc = &(*ppAssoc)->pNext) {
            if ((*ppAssoc)->key == key) {
                Assoc* pAssoc = *ppAssoc;
                *ppAssoc = pAssoc->pNext;
                delete pAssoc;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (Assoc*& rHead : m_buckets) {
            while (Assoc* pAssoc = rHead) {
                rHead = pAssoc->pNext;
                delete pAssoc;
            }
        }
        m_nCount = 0;
    }

    // NULL when the map is empty.
    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
    // Returns the association at rNextPosition and moves it on (NULL after the last).
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        assert(rNextPosition);
        const Assoc* pAssoc = reinterpret_cast<const Assoc*>(rNextPosition);
        rKey = pAssoc->key;
        rValue = pAssoc->value;
        const Assoc* pNext = pAssoc->pNext ? pAssoc->pNext : FirstFrom(Bucket(pAssoc->key) + 1);
        rNextPosition = ToPosition(pNext);
    }

protected:
    FrameworkMap() = default;
    ~FrameworkMap() { RemoveAll(); }
    FrameworkMap(const FrameworkMap&) = delete;
    FrameworkMap& operator=(const FrameworkMap&) = delete;

private:
    struct Assoc {
        Assoc* pNext;
        KEY key;
        VALUE value;
    };

    static POSITION ToPosition(const Assoc* pAssoc)
    {
        return reinterpret_cast<POSITION>(const_cast<Assoc*>(pAssoc));
    }
    UINT Bucket(ARG_KEY key) const { return HASH(key) % m_nHashTableSize; }
    Assoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty())
            return nullptr;
        for (Assoc* pAssoc = m_buckets[Bucket(key)]; pAssoc; pAssoc = pAssoc->pNext) {
            if (pAssoc->key == key)
                return pAssoc;
        }
        return nullptr;
    }
    const Assoc* FirstFrom(UINT nBucket) const
    {
        for (; nBucket < m_buckets.size(); ++nBucket) {
            if (m_buckets[nBucket])
                return m_buckets[nBucket];
        }
        return nullptr;
    }

    std::vector<Assoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
};

// Hash values of the keys: pointers and words by their value without the low four bits,
// strings by h = h * 33 + c over their bytes.
UINT HashPointerKey(void* key);
UINT HashWordKey(WORD key);
UINT HashStringKey(LPCSTR key);

} // namespace platform

class CMapPtrToPtr : public CObject,
                     public platform::FrameworkMap<void*, void*, void*, platform::HashPointerKey> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int /*nBlockSize*/ = 10) {}
};

class CMapWordToPtr : public CObject,
                      public platform::FrameworkMap<WORD, WORD, void*, platform::HashWordKey> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int /*nBlockSize*/ = 10) {}
};

class CMapStringToPtr
    : public CObject,
      public platform::FrameworkMap<CString, LPCSTR, void*, platform::HashStringKey> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int /*nBlockSize*/ = 10) {}
};

// Holds object pointers; deleting the map does not delete the objects.
class CMapStringToOb
    : public CObject,
      public platform::FrameworkMap<CString, LPCSTR, CObject*, platform::HashStringKey> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(int /*nBlockSize*/ = 10) {}
};
