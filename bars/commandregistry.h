// Command categories offered beside the menus, and the run-time command ids handed out for
// their items when the user puts one on a menu or gives it a shortcut.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/framework/object.h"
#include "platform/system/types.h"

class CCmdUI;

// A category of commands that carries them out itself. Positions are opaque values that the
// category hands out; 0 ends a walk.
class WCategory : public CObject {
public:
    typedef UINT_PTR POSITION_VALUE;

    virtual const char* GetName() const { return nullptr; }
    // Takes one value; no behaviour and no caller.
    virtual void Reserved1(DWORD /*value*/) {}
    // -1 when the count is not given; a category answering 0 is not shown.
    virtual int GetItemCount() const { return -1; }
    virtual POSITION_VALUE GetFirstItemPosition() const { return 0; }
    // The name at `position`, and `position` moved on (0 after the last item).
    virtual const char* GetNextItem(POSITION_VALUE& /*position*/) const { return nullptr; }
    // Takes one value; no behaviour and no caller.
    virtual void Reserved2(DWORD /*value*/) {}
    virtual const char* GetItemDescription(const char* /*itemName*/) const { return nullptr; }
    // Nonzero keeps the category's order; zero lets the command trees sort the items.
    virtual BOOL KeepsItemOrder() const { return 1; }
    virtual void UpdateCommandUI(CCmdUI* cmdUI, DWORD value);
};

class WCommandRegistry {
public:
    WCommandRegistry() = default;
    ~WCommandRegistry();
    WCommandRegistry(const WCommandRegistry&) = delete;
    WCommandRegistry& operator=(const WCommandRegistry&) = delete;

    // The registry owns the categories, in registration order; an application adds one by
    // appending it here.
    std::list<std::unique_ptr<WCategory>>& Categories() { return m_categories; }
    const std::list<std::unique_ptr<WCategory>>& Categories() const { return m_categories; }
    // The ids that AcquireCommandId may hand out, inclusive; 0 to 0 means none.
    void SetCommandIdRange(UINT first, UINT last);

    BOOL HasCategory(const char* name) const;
    // TRUE with `description` set (empty for none) when the category exists; otherwise FALSE
    // and `description` untouched.
    BOOL GetItemDescription(const char* categoryName, const char* itemName, std::string& description) const;
    // The id of the category item (one more holder when it already has one), or 0 when the
    // category is unknown or no id is free.
    UINT AcquireCommandId(const char* categoryName, const char* itemName);
    // FALSE when the id is not in use; otherwise drops one holder, freeing the id after the last.
    BOOL ReleaseCommandId(UINT id);
    // FALSE when the id is not in use; otherwise `name` is the item name (wantItemName) or the
    // category name.
    BOOL LookupCommandId(UINT id, std::string& name, BOOL wantItemName) const;
    // The first category, in registration order, listing `itemName`; null when none does.
    const char* FindCategoryOfItem(const char* itemName) const;
    // The lowest id of the range not in use, or 0.
    UINT FindFreeCommandId() const;

private:
    struct RuntimeCommandEntry {
        std::string itemName;
        WCategory* category = nullptr;
        int useCount = 0;
    };

    const WCategory* findCategory(const char* name) const;

    UINT m_firstId = 0;
    UINT m_lastId = 0;
    std::list<std::unique_ptr<WCategory>> m_categories;
    std::map<UINT, RuntimeCommandEntry> m_runtimeIds;
};
