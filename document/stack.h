// CStack: a stack of object pointers over a CCollection held by value; element 0 is the top.
// Like the collection it takes no references and never looks inside its elements.
#pragma once

#include "document/collection.h"

class CStack : public CObject {
    DECLARE_SERIAL(CStack)
public:
    CStack() = default;

    // Inserts at the top. Returns 1.
    int Push(CObject* pElement);
    // Remove and return the top (newest) or bottom (oldest) element; NULL when empty.
    CObject* PopTop();
    CObject* PopBottom();
    CObject* Top() const;
    CObject* Bottom() const;
    int IsEmpty() const { return m_collection.GetCount() <= 0; }
    int GetCount() const { return m_collection.GetCount(); }
    // Pops from the top and deletes each non-NULL element. Returns 1.
    int DeleteAll();

    // Exactly the member collection's stored form, top first.
    void Serialize(CArchive& ar) override;

private:
    CCollection m_collection;
};
