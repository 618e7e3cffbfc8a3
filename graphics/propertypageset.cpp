// The ordered property page set with a counter per page.
#include "graphics/propertypageset.h"

#include "platform/framework/propertypage.h"

void WPropertyPageSet::SetAt(CPropertyPage* pPage, LONG nCount)
{
    if (!pPage)
        return;
    auto inserted = m_counts.emplace(pPage, nCount);
    if (inserted.second)
        m_pages.push_back(pPage);
    else
        inserted.first->second = nCount;
}

BOOL WPropertyPageSet::FindByClass(const CRuntimeClass* pClass, CPropertyPage*& rPage, LONG& rCount) const
{
    for (CPropertyPage* pPage : m_pages) {
        if (pPage->GetRuntimeClass() == pClass) {
            rPage = pPage;
            rCount = m_counts.at(pPage);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WPropertyPageSet::Lookup(const CPropertyPage* pPage, LONG& rCount) const
{
    auto found = m_counts.find(pPage);
    if (found == m_counts.end())
        return FALSE;
    rCount = found->second;
    return TRUE;
}

CPropertyPage* WPropertyPageSet::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_pages[size_t(nIndex)] : nullptr;
}
