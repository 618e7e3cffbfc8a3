// The framework's arrays: CObArray and CPtrArray of pointers, CDWordArray, CWordArray and
// CByteArray of integers, CStringArray of strings. Indices are checked only by assertions, as
// callers keep them in range; SetAtGrow and InsertAt grow the array.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace platform {

// The operations every framework array shares, over its element type.
template <class TYPE>
class FrameworkArray {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are zero (or empty); nGrowBy -1 keeps the current growth step.
    void SetSize(int nNewSize, int nGrowBy = -1)
    {
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        Reserve(nNewSize);
        m_data.resize(static_cast<size_t>(nNewSize > 0 ? nNewSize : 0), TYPE());
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(int nIndex) const { return m_data[Checked(nIndex)]; }
    void SetAt(int nIndex, TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void SetAtGrow(int nIndex, TYPE newElement)
    {
        assert(nIndex >= 0);
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[static_cast<size_t>(nIndex)] = newElement;
    }
    int Add(TYPE newElement)
    {
        Reserve(GetSize() + 1);
        m_data.push_back(newElement);
        return GetUpperBound();
    }
    int Append(const FrameworkArray& src)
    {
        int nOldSize = GetSize();
        Reserve(nOldSize + src.GetSize());
        m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        return nOldSize;
    }
    void Copy(const FrameworkArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }

    // Inserting past the end first grows the array to nIndex.
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1)
    {
        assert(nIndex >= 0 && nCount >= 0);
        if (nIndex > GetSize())
            SetSize(nIndex);
        Reserve(GetSize() + nCount);
        m_data.insert(m_data.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    }
    void InsertAt(int nStartIndex, const FrameworkArray* pNewArray)
    {
        assert(nStartIndex >= 0 && nStartIndex <= GetSize() && pNewArray != this);
        Reserve(GetSize() + pNewArray->GetSize());
        m_data.insert(m_data.begin() + nStartIndex, pNewArray->m_data.begin(),
                      pNewArray->m_data.end());
    }
    void RemoveAt(int nIndex, int nCount = 1)
    {
        assert(nIndex >= 0 && nCount >= 0 && nIndex + nCount <= GetSize());
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    FrameworkArray() = default;
    ~FrameworkArray() = default;
    FrameworkArray(const FrameworkArray&) = delete;
    FrameworkArray& operator=(const FrameworkArray&) = delete;

private:
    size_t Checked(int nIndex) const
    {
        assert(nIndex >= 0 && nIndex < GetSize());
        return static_cast<size_t>(nIndex);
    }
    // Storage grows by the growth step, so that arrays filled one element at a time do not
    // reallocate on every addition.
    void Reserve(int nSize)
    {
        size_t nWanted = static_cast<size_t>(nSize > 0 ? nSize : 0);
        if (nWanted <= m_data.capacity())
            return;
        size_t nStep = m_nGrowBy > 0 ? static_cast<size_t>(m_nGrowBy) : m_data.capacity() / 2 + 4;
        m_data.reserve(std::max(nWanted, m_data.capacity() + nStep));
    }

    std::vector<TYPE> m_data;
    int m_nGrowBy = 0;
};

} // namespace platform

// The stored forms of CObArray and CDWordArray are a 16-bit element count followed by the
// elements (object references, 32-bit values); arrays of more than 65535 elements cannot be
// stored and raise CArchiveException::generic.
class CObArray : public CObject, public platform::FrameworkArray<CObject*> {
    DECLARE_DYNAMIC(CObArray)
public:
    CObArray() = default;
    // Loading reads each element as an object of any serialisable class; the elements read
    // before a failure stay in the array for the owner to release.
    void Serialize(CArchive& ar) override;
};

class CPtrArray : public CObject, public platform::FrameworkArray<void*> {
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() = default;
};

class CDWordArray : public CObject, public platform::FrameworkArray<DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
public:
    CDWordArray() = default;
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CObject, public platform::FrameworkArray<WORD> {
    DECLARE_DYNAMIC(CWordArray)
public:
    CWordArray() = default;
};

class CByteArray : public CObject, public platform::FrameworkArray<BYTE> {
    DECLARE_DYNAMIC(CByteArray)
public:
    CByteArray() = default;
};

class CStringArray : public CObject, public platform::FrameworkArray<CString> {
    DECLARE_DYNAMIC(CStringArray)
public:
    CStringArray() = default;
};
