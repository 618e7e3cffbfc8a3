// The tree controls of the customisation pages.
//
// WCustomizeTreeCtrl: the shared base, with the item operations the pages and the menu
// configuration work through (insertions relative to an item, moving and copying whole
// subtrees), the what's-this context menu and help forwarding to the page.
// WCommandTreeCtrl: a tree of commands built from a menu of the resource library (one node per
// top-level popup, its commands below) and from the categories of the command registry; each
// derived page tree decides through IncludeEntry what it shows.
// WTreeEdit: the edit of a label edit, which keeps Enter and Escape from the sheet.
#pragma once

#include "platform/framework/commonctrls.h"
#include "platform/framework/ctrls.h"

#include <string>

class CMenu;
class WCommandRegistry;

// Image indices of the trees' bitmap.
enum : int {
    TREEIMG_NODE = 0,
    TREEIMG_NODE_OPEN = 1,
    TREEIMG_LINE = 2,
    TREEIMG_MENU = 7,
    TREEIMG_MENU_OPEN = 8,
    TREEIMG_MENU_CUT = 9,
    TREEIMG_MENU_OPEN_CUT = 10,
    TREEIMG_COMMAND = 11,
    TREEIMG_COMMAND_CUT = 12,
    TREEIMG_LIST_COMMAND = 13,
    TREEIMG_LIST_COMMAND_CUT = 14,
};

class WCustomizeTreeCtrl : public CTreeCtrl {
public:
    enum : UINT {
        IDR_CONTEXT_MENU = 21584,
        ID_CUT = 21792,
        ID_COPY = 21793,
        ID_PASTE = 21794,
        ID_WHATS_THIS = 21795,
        IDB_IMAGES = 21578,
        IDS_PLACEHOLDER = 21754,
    };

    // Inserts a copy of the described item (text, images, child count; the data of the
    // description when data is 0) under the parent after insertAfter. State is not copied.
    virtual HTREEITEM InsertItemCopy(const TVITEM& item, HTREEITEM parent, HTREEITEM insertAfter, DWORD_PTR data);

    // At most 99 characters; empty when the item cannot be read.
    CString GetLabel(HTREEITEM item) const;
    // The data of the item, or of the selected item for null.
    DWORD_PTR GetDataOf(HTREEITEM item) const;
    void SetItemImages(HTREEITEM item, int image, int selectedImage);
    HTREEITEM InsertItemAt(LPCSTR text, HTREEITEM parent, HTREEITEM insertAfter, int children, int image,
                           int selectedImage, DWORD_PTR data);
    // Mode 0: under the parent after the reference. Mode with bit 0: the new item becomes the
    // reference's first child when the reference has children and is expanded (or, with bit 1
    // clear, is a top-level node), else follows it; a placeholder beside it is deleted. Null
    // for other modes.
    HTREEITEM InsertRelative(int mode, LPCSTR text, HTREEITEM parent, HTREEITEM reference, int image,
                             int selectedImage, int children, DWORD_PTR data);
    // Moves the item and its subtree under the parent (its own for null) after insertAfter;
    // nothing and null when insertAfter is null. Returns the copy.
    HTREEITEM MoveItem(HTREEITEM item, HTREEITEM insertAfter, HTREEITEM parent);
    HTREEITEM CopySubtree(HTREEITEM item, HTREEITEM parent, HTREEITEM insertAfter);
    BOOL IsAncestorOf(HTREEITEM ancestor, HTREEITEM item) const;
    // Whether the item has children and shows them.
    BOOL IsExpanded(HTREEITEM item) const;
    // Whether the item is the placeholder that stands in an empty menu.
    BOOL IsPlaceholder(HTREEITEM item) const;
    // The entry a context menu at the point is about: the one under the mouse, or the selected
    // one when the menu was asked for from the keyboard (0xFFFF coordinates); null over no entry.
    HTREEITEM ContextEntry(CPoint point) const;
    // Shows the popup at the point (0xFFFF coordinates: asked for from the keyboard) and
    // returns the item under the mouse, or null.
    HTREEITEM TrackContextMenu(CMenu* popup, CPoint point);

protected:
    // The first popup of the trees' context menu (Cut, Copy, Paste, a separator, What's this),
    // loaded into `menu`; null when the resource is missing.
    static CMenu* LoadContextPopup(CMenu& menu);
    // Creates the image list once and attaches it.
    void EnsureImages();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnWhatsThis();
    LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CImageList m_images;
    BOOL m_imagesCreated = FALSE;

private:
    // The item under a screen point, null when the point lies beside, above or below the items.
    HTREEITEM hitAt(CPoint screen) const;
};

class WCommandTreeCtrl : public WCustomizeTreeCtrl {
public:
    // Item data of a category item.
    static constexpr DWORD_PTR kCategoryItem = static_cast<DWORD_PTR>(-1);

    WCommandTreeCtrl();

    // Asked before each entry is inserted; a nonzero answer inserts it with the (possibly
    // changed) texts. For a popup the entry text is empty and the id 0; for a category item the
    // menu text is the category's name and the id 0.
    virtual BOOL IncludeEntry(CString& menuText, CString& entryText, UINT commandId);

    void BuildFromMenu(WCommandRegistry* registry, UINT menuId);
    void AddCategories(WCommandRegistry* registry);
    // The text shown for the item (the selected one for null): a category item's description,
    // else the prompt of the string of the item's command. 0 when there is no item.
    BOOL GetItemDescription(WCommandRegistry* registry, CString& out, HTREEITEM item);

    // The images of the entry being inserted; IncludeEntry may change them.
    int m_nextImage = 0;
    int m_nextSelectedImage = 0;
    // A category item or a command to select after building (none by default).
    const char* m_presetCategory = nullptr;
    const char* m_presetItem = nullptr;
    UINT m_presetCommand = 0;
    BOOL m_keepEmptyMenus = FALSE;
    BOOL m_showEmptyCategories = FALSE;

protected:
    HTREEITEM m_lastMenuItem = nullptr;
    HTREEITEM m_lastCommandItem = nullptr;
};

// The first line of a command string of the resource library (its prompt), or empty.
CString TreeCommandPrompt(UINT id);

class WTreeEdit : public CEdit {
protected:
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};
