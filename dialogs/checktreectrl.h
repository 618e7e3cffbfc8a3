// CCheckTreeCtrl: the check-box tree of the frames dialog. It is the image tree of the custom
// controls with one addition: every item is paired with the frame it stands for, and a toggle
// by the user shows or hides that frame (only the toggled item's own frame: the items below it
// follow in the tree, their frames stay as they are).
#pragma once

#include "controls/imagetree.h"

#include <utility>
#include <vector>

class CFrame;
class CGroupFrame;

class CCheckTreeCtrl : public WImageTree {
    DECLARE_DYNAMIC(CCheckTreeCtrl)
public:
    // WImageTree::InsertCheckItem, then the pair {frame, new item}; the new item or null.
    HTREEITEM InsertItem(TVINSERTSTRUCT* pInsert, int nCheck, CFrame* pFrame);
    // Deletes every item and, when that succeeds, drops the pairs.
    BOOL Empty();
    // The frame paired with an item, or null.
    CFrame* FrameOf(HTREEITEM hItem) const;
    // The item paired with a frame, or null.
    HTREEITEM ItemOf(const CFrame* pFrame) const;
    // The group whose frames the items stand for. A toggled item's frame is told only while it
    // still lies in that group: the list is rebuilt when the number of frames changes, so a
    // frame deleted and replaced by another in between would otherwise be told after its end.
    void SetRoot(CGroupFrame* pRoot) { m_pRoot = pRoot; }

protected:
    void OnUserToggled(HTREEITEM hItem, int nCheck) override;

private:
    using CTreeCtrl::InsertItem;
    std::vector<std::pair<CFrame*, HTREEITEM>> m_items;
    CGroupFrame* m_pRoot = nullptr;
};
