// CFrameCollection: the collection of a group's children in z-order (first = back, last =
// front), and CFrameIterator, the cursor over it.
#pragma once

#include "document/collection.h"

class CFrame;

class CFrameCollection : public CCollection {
    DECLARE_SERIAL(CFrameCollection)
public:
    CFrameCollection() = default;

    CFrame* GetFrameAt(int nIndex) const;
    // Empties itself, then appends the other's elements in order; no references are taken.
    CCollection& Assign(const CCollection& other) override;

    // The collection's stored form. Loading accepts only frames (or null) that are not being
    // loaded themselves (an ancestor of the collection's group), and keeps a reference on each
    // element while it reads, so that a failure frees exactly what it read.
    void Serialize(CArchive& ar) override;

protected:
    CObject* ReadElement(CArchive& ar) override;
};

class CFrameIterator : public CCollectionIterator {
public:
    CFrameIterator(const CFrameCollection* pCollection, int bForward)
        : CCollectionIterator(pCollection, bForward)
    {
    }

    CFrame* First() { return ToFrame(CCollectionIterator::First()); }
    CFrame* Next() { return ToFrame(CCollectionIterator::Next()); }

private:
    static CFrame* ToFrame(CObject* pObject);
};
