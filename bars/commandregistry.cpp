#include "bars/commandregistry.h"

#include <cstring>

#include "platform/framework/cmdtarget.h"

namespace {

// Names compare exactly; a category without a name matches nothing.
bool sameName(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

}  // namespace

void WCategory::UpdateCommandUI(CCmdUI* cmdUI, DWORD /*value*/)
{
    if (cmdUI)
        cmdUI->Enable(TRUE);
}

WCommandRegistry::~WCommandRegistry()
{
    m_firstId = 0;
    m_lastId = 0;
    m_categories.clear();
    m_runtimeIds.clear();
}

void WCommandRegistry::SetCommandIdRange(UINT first, UINT last)
{
    m_firstId = first;
    m_lastId = last;
}

const WCategory* WCommandRegistry::findCategory(const char* name) const
{
    for (const auto& category : m_categories) {
        if (sameName(category->GetName(), name))
            return category.get();
    }
    return nullptr;
}

BOOL WCommandRegistry::HasCategory(const char* name) const { return findCategory(name) ? TRUE : FALSE; }

BOOL WCommandRegistry::GetItemDescription(const char* categoryName, const char* itemName,
                                          std::string& description) const
{
    const WCategory* category = findCategory(categoryName);
    if (!category)
        return FALSE;
    const char* text = category->GetItemDescription(itemName);
    description = text ? text : "";
    return TRUE;
}

UINT WCommandRegistry::AcquireCommandId(const char* categoryName, const char* itemName)
{
    for (auto& [id, entry] : m_runtimeIds) {
        if (sameName(entry.itemName.c_str(), itemName) && sameName(entry.category->GetName(), categoryName)) {
            ++entry.useCount;
            return id;
        }
    }
    const WCategory* category = findCategory(categoryName);
    if (!category || !itemName)
        return 0;
    UINT id = FindFreeCommandId();
    if (id == 0)
        return 0;
    m_runtimeIds[id] = RuntimeCommandEntry{itemName, const_cast<WCategory*>(category), 1};
    return id;
}

BOOL WCommandRegistry::ReleaseCommandId(UINT id)
{
    auto found = m_runtimeIds.find(id);
    if (found == m_runtimeIds.end())
        return FALSE;
    if (--found->second.useCount <= 0)
        m_runtimeIds.erase(found);
    return TRUE;
}

BOOL WCommandRegistry::LookupCommandId(UINT id, std::string& name, BOOL wantItemName) const
{
    auto found = m_runtimeIds.find(id);
    if (found == m_runtimeIds.end())
        return FALSE;
    if (wantItemName) {
        name = found->second.itemName;
    } else {
        const char* categoryName = found->second.category->GetName();
        name = categoryName ? categoryName : "";
    }
    return TRUE;
}

const char* WCommandRegistry::FindCategoryOfItem(const char* itemName) const
{
    for (const auto& category : m_categories) {
        WCategory::POSITION_VALUE position = category->GetFirstItemPosition();
        while (position != 0) {
            if (sameName(category->GetNextItem(position), itemName))
                return category->GetName();
        }
    }
    return nullptr;
}

UINT WCommandRegistry::FindFreeCommandId() const
{
    if (m_lastId < m_firstId)
        return 0;
    // Id 0 never counts as free: callers take 0 for "no id".
    for (UINT id = m_firstId;; ++id) {
        if (id != 0 && m_runtimeIds.find(id) == m_runtimeIds.end())
            return id;
        if (id == m_lastId)
            return 0;
    }
}
