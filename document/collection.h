// CCollection: the ordered container of object pointers behind every list of the presentation
// model (group children, page formats, composite undo steps, time points), and
// CCollectionIterator, the cursor that walks one forwards or backwards. A collection holds raw
// pointers: inserting takes no reference, removing releases none, and destroying it leaves the
// elements alive. Elements may be NULL.
#pragma once

#include "platform/framework/arrays.h"
#include "platform/framework/object.h"

class CCollection : public CObject {
    DECLARE_SERIAL(CCollection)
public:
    // Empty, growing by 20 element slots at a time.
    CCollection();
    // Copies the element pointers (Intersect returns its result by value).
    CCollection(const CCollection& other);
    CCollection& operator=(const CCollection&) = delete;
    ~CCollection() override = default;

    // 0 inserts at the front, the count at the end.
    void InsertAt(int nIndex, CObject* pElement);
    // The element is not deleted.
    void RemoveAt(int nIndex);
    int GetCount() const { return m_nCount; }
    // The index must lie in 0..count-1.
    virtual CObject* GetAt(int nIndex) const;
    // The first index holding that pointer, or -1.
    int IndexOf(const CObject* pElement) const;
    // Removes and returns element 0; NULL (and no change) when empty.
    CObject* RemoveHead();
    // Deletes every non-NULL element (plain delete, not a reference release), then empties the
    // collection. Returns 1.
    int DeleteAll();

    // Becomes a copy of the other's pointers; nothing happens for this collection itself.
    virtual CCollection& Assign(const CCollection& other);
    // 1 for the same pointers in the same order.
    virtual int IsEqual(const CCollection& other) const;
    // Removes the first occurrence of each of the other's elements; this collection itself
    // empties it.
    virtual CCollection& Subtract(const CCollection& other);
    // The other's elements, in its order, that also occur here.
    virtual CCollection Intersect(const CCollection& other) const;

    // A 16-bit element count, the elements as object references, then the count as a signed
    // 32-bit value. Loading rejects a 32-bit count that differs from the element count.
    void Serialize(CArchive& ar) override;

protected:
    // Reads one element reference while loading; the base accepts any serialisable class.
    virtual CObject* ReadElement(CArchive& ar);

    CObArray m_elements;
    LONG m_nCount = 0;
};

class CCollectionIterator {
public:
    CCollectionIterator(const CCollection* pCollection, int bForward)
        : m_pCollection(pCollection), m_bForward(bForward)
    {
    }

    void Init(const CCollection* pCollection, int nIndex, int bForward)
    {
        m_pCollection = pCollection;
        m_nIndex = nIndex;
        m_bForward = bForward;
    }
    // The next First returns the element at nIndex.
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }

    // NULL for a missing or empty collection (the index stays -1); otherwise positions an
    // unpositioned iterator at its first element and returns the element at the index.
    CObject* First();
    // The element after the current one in the walking direction; NULL and index -1 after the
    // last one.
    CObject* Next();

private:
    const CCollection* m_pCollection;
    int m_bForward;
    int m_nIndex = -1;
};
