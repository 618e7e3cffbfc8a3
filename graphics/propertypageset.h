// WPropertyPageSet: the property pages that one object or a whole selection offers, in the
// order they were entered, each with a counter of the objects that asked for it. An object's
// AddPropertyPages looks for a page of each class it needs: when present it counts itself in
// (SetAt with the counter plus one), else it creates the page and enters it with 1. A selection
// then keeps the pages whose counter equals the number of selected objects. The set neither
// owns nor deletes its pages.
#pragma once

#include "platform/framework/object.h"
#include "platform/system/types.h"

#include <unordered_map>
#include <vector>

class CPropertyPage;

class WPropertyPageSet {
public:
    WPropertyPageSet() = default;
    WPropertyPageSet(const WPropertyPageSet&) = delete;
    WPropertyPageSet& operator=(const WPropertyPageSet&) = delete;

    // Appends the page when it is not in the set yet and sets its counter. Null is ignored.
    void SetAt(CPropertyPage* pPage, LONG nCount);
    // The first page in set order whose run-time class is exactly pClass, with its counter.
    BOOL FindByClass(const CRuntimeClass* pClass, CPropertyPage*& rPage, LONG& rCount) const;
    // The counter of a page of the set; FALSE for another page.
    BOOL Lookup(const CPropertyPage* pPage, LONG& rCount) const;

    int GetCount() const { return static_cast<int>(m_pages.size()); }
    // The page at a zero-based position in set order, or null.
    CPropertyPage* GetAt(int nIndex) const;

private:
    std::vector<CPropertyPage*> m_pages;
    std::unordered_map<const CPropertyPage*, LONG> m_counts;
};
