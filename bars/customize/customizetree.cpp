// The tree controls of the customisation pages.
#include "bars/customize/customizetree.h"

#include "bars/commandregistry.h"
#include "foundation/res.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/msgmap.h"

#include <cstring>

BEGIN_MESSAGE_MAP(WCustomizeTreeCtrl, CTreeCtrl)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(ID_WHATS_THIS, OnWhatsThis)
    ON_MESSAGE(WM_HELP, OnHelp)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------------
// Item operations

HTREEITEM WCustomizeTreeCtrl::InsertItemCopy(const TVITEM& item, HTREEITEM parent, HTREEITEM insertAfter,
                                             DWORD_PTR data)
{
    return InsertItemAt(item.pszText, parent, insertAfter, item.cChildren, item.iImage, item.iSelectedImage,
                        data != 0 ? data : static_cast<DWORD_PTR>(item.lParam));
}

CString WCustomizeTreeCtrl::GetLabel(HTREEITEM item) const
{
    char text[100] = "";
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    if (item == nullptr || !GetItem(&tv))
        return CString();
    text[sizeof text - 1] = '\0';
    return CString(tv.pszText != nullptr ? tv.pszText : "");
}

DWORD_PTR WCustomizeTreeCtrl::GetDataOf(HTREEITEM item) const
{
    if (item == nullptr)
        item = GetSelectedItem();
    return item != nullptr ? GetItemData(item) : 0;
}

void WCustomizeTreeCtrl::SetItemImages(HTREEITEM item, int image, int selectedImage)
{
    SetItemImage(item, image, selectedImage);
}

HTREEITEM WCustomizeTreeCtrl::InsertItemAt(LPCSTR text, HTREEITEM parent, HTREEITEM insertAfter, int children,
                                           int image, int selectedImage, DWORD_PTR data)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<LPSTR>(text != nullptr ? text : "");
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.cChildren = children;
    insert.item.lParam = static_cast<LPARAM>(data);
    return InsertItem(&insert);
}

HTREEITEM WCustomizeTreeCtrl::InsertRelative(int mode, LPCSTR text, HTREEITEM parent, HTREEITEM reference, int image,
                                             int selectedImage, int children, DWORD_PTR data)
{
    if (mode == 0)
        return InsertItemAt(text, parent, reference, children, image, selectedImage, data);
    if ((mode & 1) == 0)
        return nullptr;
    HTREEITEM item;
    HTREEITEM neighbour;
    const BOOL hasChildren = reference != nullptr && ItemHasChildren(reference);
    if (hasChildren && (IsExpanded(reference) || ((mode & 2) == 0 && parent == nullptr))) {
        item = InsertItemAt(text, reference, TVI_FIRST, children, image, selectedImage, data);
        neighbour = item != nullptr ? GetNextSiblingItem(item) : nullptr;
    } else {
        item = InsertItemAt(text, parent, reference != nullptr ? reference : TVI_LAST, children, image,
                            selectedImage, data);
        neighbour = reference;
    }
    if (item != nullptr && neighbour != nullptr && IsPlaceholder(neighbour))
        DeleteItem(neighbour);
    return item;
}

HTREEITEM WCustomizeTreeCtrl::CopySubtree(HTREEITEM source, HTREEITEM parent, HTREEITEM insertAfter)
{
    char text[100] = "";
    TVITEM tv{};
    tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    tv.hItem = source;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    if (!GetItem(&tv))
        return nullptr;
    text[sizeof text - 1] = '\0';
    HTREEITEM copy = InsertItemCopy(tv, parent, insertAfter, 0);
    if (copy == nullptr)
        return nullptr;
    HTREEITEM last = TVI_FIRST;
    for (HTREEITEM child = GetChildItem(source); child != nullptr; child = GetNextSiblingItem(child)) {
        HTREEITEM made = CopySubtree(child, copy, last);
        if (made != nullptr)
            last = made;
    }
    return copy;
}

HTREEITEM WCustomizeTreeCtrl::MoveItem(HTREEITEM item, HTREEITEM insertAfter, HTREEITEM parent)
{
    if (insertAfter == nullptr || item == nullptr)
        return nullptr;
    if (parent == nullptr)
        parent = GetParentItem(item);
    HTREEITEM copy = CopySubtree(item, parent, insertAfter);
    if (copy != nullptr)
        DeleteItem(item);
    return copy;
}

BOOL WCustomizeTreeCtrl::IsAncestorOf(HTREEITEM ancestor, HTREEITEM item) const
{
    for (HTREEITEM walk = item != nullptr ? GetParentItem(item) : nullptr; walk != nullptr; walk = GetParentItem(walk)) {
        if (walk == ancestor)
            return TRUE;
    }
    return FALSE;
}

BOOL WCustomizeTreeCtrl::IsExpanded(HTREEITEM item) const
{
    return item != nullptr && ItemHasChildren(item) && GetNextVisibleItem(item) == GetChildItem(item) &&
           (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

BOOL WCustomizeTreeCtrl::IsPlaceholder(HTREEITEM item) const
{
    return item != nullptr && GetLabel(item) == ResLoadString(IDS_PLACEHOLDER);
}

// ---------------------------------------------------------------------------------------------
// Context menu and help

HTREEITEM WCustomizeTreeCtrl::hitAt(CPoint screen) const
{
    CPoint client = screen;
    ScreenToClient(&client);
    UINT flags = 0;
    HTREEITEM hit = HitTest(client, &flags);
    return (flags & (TVHT_ABOVE | TVHT_BELOW | TVHT_NOWHERE)) != 0 ? nullptr : hit;
}

HTREEITEM WCustomizeTreeCtrl::ContextEntry(CPoint point) const
{
    if ((point.x & 0xFFFF) == 0xFFFF || (point.y & 0xFFFF) == 0xFFFF)
        return GetSelectedItem();
    return hitAt(point);
}

CMenu* WCustomizeTreeCtrl::LoadContextPopup(CMenu& menu)
{
    return menu.LoadMenu(IDR_CONTEXT_MENU) ? menu.GetSubMenu(0) : nullptr;
}

HTREEITEM WCustomizeTreeCtrl::TrackContextMenu(CMenu* popup, CPoint point)
{
    if (popup == nullptr)
        return nullptr;
    HTREEITEM hit = nullptr;
    if ((point.x & 0xFFFF) == 0xFFFF || (point.y & 0xFFFF) == 0xFFFF) {
        if (HTREEITEM selected = GetSelectedItem()) {
            EnsureVisible(selected);
            CRect rect;
            GetItemRect(selected, &rect, TRUE);
            point = rect.CenterPoint();
            ClientToScreen(&point);
        } else {
            CRect rect;
            GetWindowRect(&rect);
            point = rect.CenterPoint();
            // Entries go from the top while more remain than were taken away.
            int removed = 0;
            while (static_cast<int>(popup->GetMenuItemCount()) > removed) {
                popup->DeleteMenu(0, MF_BYPOSITION);
                ++removed;
            }
        }
    } else {
        hit = hitAt(point);
        if (hit == nullptr) {
            while (popup->GetMenuItemCount() > 1)
                popup->DeleteMenu(0, MF_BYPOSITION);
        } else if (hit != GetSelectedItem()) {
            SelectDropTarget(hit);
        }
    }
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    SelectDropTarget(nullptr);
    return hit;
}

void WCustomizeTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    CMenu* popup = LoadContextPopup(menu);
    if (popup == nullptr)
        return;
    popup->DeleteMenu(ID_CUT, MF_BYCOMMAND);
    popup->DeleteMenu(ID_COPY, MF_BYCOMMAND);
    popup->DeleteMenu(ID_PASTE, MF_BYCOMMAND);
    popup->DeleteMenu(0, MF_BYPOSITION);
    TrackContextMenu(popup, point);
}

void WCustomizeTreeCtrl::OnWhatsThis()
{
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT WCustomizeTreeCtrl::OnHelp(WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<HELPINFO*>(lParam);
    if (info != nullptr) {
        info->iCtrlId = GetDlgCtrlID();
        info->hItemHandle = m_hWnd;
    }
    CWnd* parent = GetParent();
    return parent != nullptr ? parent->SendMessage(WM_HELP, wParam, lParam) : 0;
}

// ---------------------------------------------------------------------------------------------
// The command tree

WCommandTreeCtrl::WCommandTreeCtrl() = default;

BOOL WCommandTreeCtrl::IncludeEntry(CString&, CString&, UINT)
{
    return TRUE;
}

void WCustomizeTreeCtrl::EnsureImages()
{
    if (!m_imagesCreated) {
        m_imagesCreated = m_images.Create(IDB_IMAGES, 16, 0, RGB(0, 255, 0));
        if (m_imagesCreated)
            SetImageList(&m_images, TVSIL_NORMAL);
    }
}

void WCommandTreeCtrl::BuildFromMenu(WCommandRegistry* registry, UINT menuId)
{
    SetIndent(0);
    if (GetCount() > 0)
        DeleteAllItems();
    EnsureImages();
    HTREEITEM preset = nullptr;
    CMenu menu;
    if (menuId != 0 && menu.LoadMenu(menuId)) {
        m_lastMenuItem = TVI_LAST;
        const int count = static_cast<int>(menu.GetMenuItemCount());
        for (int i = 0; i < count; ++i) {
            CMenu* popup = menu.GetSubMenu(i);
            if (popup == nullptr)
                continue;
            CString menuText;
            menu.GetMenuString(static_cast<UINT>(i), menuText, MF_BYPOSITION);
            menuText = menuText.Left(99);
            CString empty;
            m_nextImage = TREEIMG_NODE;
            m_nextSelectedImage = TREEIMG_NODE_OPEN;
            HTREEITEM node = nullptr;
            if (IncludeEntry(menuText, empty, 0)) {
                node = InsertItemAt(menuText, TVI_ROOT, TVI_LAST, 1, m_nextImage, m_nextSelectedImage, 0);
                m_lastMenuItem = node;
            }
            if (node == nullptr)
                continue;
            BOOL inserted = FALSE;
            const int entries = static_cast<int>(popup->GetMenuItemCount());
            for (int j = 0; j < entries; ++j) {
                CString label;
                popup->GetMenuString(static_cast<UINT>(j), label, MF_BYPOSITION);
                if (label.IsEmpty())
                    continue;
                label = label.Left(99);
                const UINT id = popup->GetSubMenu(j) != nullptr ? static_cast<UINT>(-1) : popup->GetMenuItemID(j);
                m_nextImage = TREEIMG_COMMAND;
                m_nextSelectedImage = TREEIMG_COMMAND;
                CString group = menuText;
                if (!IncludeEntry(group, label, id))
                    continue;
                HTREEITEM made = InsertItemAt(label, node, TVI_LAST, 0, m_nextImage, m_nextSelectedImage, id);
                if (made == nullptr)
                    continue;
                inserted = TRUE;
                m_lastCommandItem = made;
                if (m_presetCommand != 0 && id == m_presetCommand)
                    preset = made;
            }
            if (!inserted && !m_keepEmptyMenus) {
                DeleteItem(node);
                m_lastMenuItem = nullptr;
            }
        }
    }
    if (preset != nullptr)
        SelectItem(preset);
    else if (HTREEITEM root = GetRootItem())
        SelectItem(root);
    AddCategories(registry);
}

void WCommandTreeCtrl::AddCategories(WCommandRegistry* registry)
{
    if (registry == nullptr)
        return;
    HTREEITEM preset = nullptr;
    for (const auto& category : registry->Categories()) {
        const char* name = category->GetName();
        CString categoryText = name != nullptr ? name : "";
        if (category->GetItemCount() == 0)
            continue;
        CString empty;
        if (!IncludeEntry(categoryText, empty, 0))
            continue;
        WCategory::POSITION_VALUE position = category->GetFirstItemPosition();
        if (position == 0 && !m_showEmptyCategories)
            continue;
        HTREEITEM node = InsertItemAt(categoryText, TVI_ROOT, TVI_LAST, 1, TREEIMG_NODE, TREEIMG_NODE_OPEN, 0);
        if (node == nullptr)
            continue;
        // Positions come from the category: bound the walk in case one never ends.
        for (int guard = 0; position != 0 && guard < 100000; ++guard) {
            const char* item = category->GetNextItem(position);
            CString itemText = item != nullptr ? item : "";
            CString group = categoryText;
            if (!IncludeEntry(group, itemText, 0))
                continue;
            HTREEITEM made = InsertItemAt(itemText, node, TVI_LAST, 0, TREEIMG_COMMAND, TREEIMG_COMMAND, kCategoryItem);
            if (made != nullptr && m_presetCategory != nullptr && m_presetItem != nullptr &&
                categoryText == m_presetCategory && itemText == m_presetItem)
                preset = made;
        }
        if (!category->KeepsItemOrder())
            SortChildren(node);
    }
    if (preset != nullptr)
        SelectItem(preset);
}

CString TreeCommandPrompt(UINT id)
{
    if (id == 0)
        return CString();
    const char* text = ResLoadString(id);
    const char* newline = std::strchr(text, '\n');
    return newline != nullptr ? CString(text, static_cast<int>(newline - text)) : CString(text);
}

BOOL WCommandTreeCtrl::GetItemDescription(WCommandRegistry* registry, CString& out, HTREEITEM item)
{
    out.Empty();
    if (item == nullptr)
        item = GetSelectedItem();
    if (item == nullptr)
        return 0;
    if (HTREEITEM parent = GetParentItem(item)) {
        std::string description;
        if (registry != nullptr &&
            registry->GetItemDescription(GetLabel(parent), GetLabel(item), description)) {
            out = description.c_str();
            return 1;
        }
    }
    const DWORD_PTR data = GetItemData(item);
    if (data != 0 && data != kCategoryItem)
        out = TreeCommandPrompt(static_cast<UINT>(data));
    return 1;
}

// ---------------------------------------------------------------------------------------------
// The label edit

BEGIN_MESSAGE_MAP(WTreeEdit, CEdit)
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

LRESULT WTreeEdit::OnGetDlgCode(WPARAM, LPARAM)
{
    return Default() | DLGC_WANTALLKEYS;
}

void WTreeEdit::PostNcDestroy()
{
    delete this;
}
