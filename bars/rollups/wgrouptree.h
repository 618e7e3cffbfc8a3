// WGroupTree: the member list of a roll-up group with two or more members, a small tree above
// the current roll-up. Its root is the group's name (which can be edited in place) and its
// children are the members, each holding its WRollup as item data. Items are sorted and show at
// most 30 characters; members are found by their titles without regard to case.
#pragma once

#include "platform/framework/commonctrls.h"

#include <memory>

class WRollup;

class WGroupTree : public CTreeCtrl {
public:
    // Longest text of an item.
    static constexpr int kTextLimit = 30;
    // Images of bitmap 21511: the group, a member, the selected member.
    enum Image : int { ImageGroup = 0, ImageMember = 1, ImageSelected = 2 };

    WGroupTree();
    ~WGroupTree() override;

    // Forgets the old root and inserts the title as the new one.
    HTREEITEM InsertRoot(LPCSTR title);
    // Under the root (at the top without one), sorted; image - 1 as the normal image and image
    // as the selected one, both 0 for image 0.
    virtual HTREEITEM InsertItem(LPCSTR text, int image, LPARAM data, HTREEITEM insertAfter);
    // Adds a member item with the roll-up's title (read from its template when empty).
    void AddRollup(WRollup* rollup);
    WRollup* GetSelectedRollup() const;
    void GetItemText(HTREEITEM item, char* buffer, int size) const;
    // The first child of the parent whose text (up to 31 characters) equals the text,
    // compared without regard to case; null without one.
    HTREEITEM FindChild(LPCSTR text, HTREEITEM parent) const;
    BOOL SelectRollup(WRollup* rollup);
    BOOL RemoveRollup(WRollup* rollup);
    HTREEITEM GetRoot() const { return m_root; }

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();

    DECLARE_MESSAGE_MAP()

private:
    // The member item of the roll-up, found by its title.
    HTREEITEM findRollupItem(const WRollup* rollup) const;

    std::unique_ptr<CImageList> m_images;
    HTREEITEM m_root = nullptr;
};
