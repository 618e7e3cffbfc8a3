#include "bars/rollups/wgrouptree.h"

#include "bars/rollups/wrollup.h"
#include "platform/framework/msgmap.h"

#include <cstring>
#include <strings.h>

BEGIN_MESSAGE_MAP(WGroupTree, CTreeCtrl)
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// The images of the list: the group, a member and the selected member, 16 pixels wide.
constexpr UINT IDB_ROLLUP_TREE = 21511;
constexpr int kImageWidth = 16;
// Texts are compared by up to 31 characters.
constexpr int kCompareLimit = 31;

} // namespace

WGroupTree::WGroupTree() : m_images(std::make_unique<CImageList>())
{
    if (!m_images->Create(IDB_ROLLUP_TREE, kImageWidth, 1, RGB(255, 255, 255)))
        m_images.reset();
}

WGroupTree::~WGroupTree() = default;

HTREEITEM WGroupTree::InsertRoot(LPCSTR title)
{
    m_root = nullptr;
    if (m_images != nullptr)
        SetImageList(m_images.get(), TVSIL_NORMAL);
    m_root = InsertItem(title, ImageGroup, 0, TVI_SORT);
    return m_root;
}

HTREEITEM WGroupTree::InsertItem(LPCSTR text, int image, LPARAM data, HTREEITEM insertAfter)
{
    char limited[kTextLimit + 1] = {};
    std::strncpy(limited, text != nullptr ? text : "", kTextLimit);
    TVINSERTSTRUCT insert{};
    insert.hParent = m_root != nullptr ? m_root : TVI_ROOT;
    insert.hInsertAfter = insertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = limited;
    insert.item.cchTextMax = kTextLimit;
    insert.item.iImage = image != 0 ? image - 1 : 0;
    insert.item.iSelectedImage = image;
    insert.item.lParam = data;
    return CTreeCtrl::InsertItem(&insert);
}

void WGroupTree::AddRollup(WRollup* rollup)
{
    if (rollup == nullptr)
        return;
    rollup->EnsureTitle();
    InsertItem(rollup->m_title, ImageSelected, reinterpret_cast<LPARAM>(rollup), TVI_SORT);
}

WRollup* WGroupTree::GetSelectedRollup() const
{
    HTREEITEM selected = GetSelectedItem();
    return selected != nullptr ? reinterpret_cast<WRollup*>(GetItemData(selected)) : nullptr;
}

void WGroupTree::GetItemText(HTREEITEM item, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return;
    buffer[0] = '\0';
    TVITEM request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = buffer;
    request.cchTextMax = size;
    if (!GetItem(&request))
        buffer[0] = '\0';
    buffer[size - 1] = '\0';
}

HTREEITEM WGroupTree::FindChild(LPCSTR text, HTREEITEM parent) const
{
    for (HTREEITEM child = GetChildItem(parent); child != nullptr; child = GetNextSiblingItem(child)) {
        char itemText[kCompareLimit + 1] = {};
        GetItemText(child, itemText, sizeof itemText);
        if (strncasecmp(itemText, text, kCompareLimit) == 0)
            return child;
    }
    return nullptr;
}

HTREEITEM WGroupTree::findRollupItem(const WRollup* rollup) const
{
    if (rollup == nullptr || m_root == nullptr)
        return nullptr;
    return FindChild(rollup->m_title.Left(kTextLimit), m_root);
}

BOOL WGroupTree::SelectRollup(WRollup* rollup)
{
    if (rollup == nullptr)
        return FALSE;
    if (GetSelectedRollup() == rollup)
        return TRUE;
    HTREEITEM item = findRollupItem(rollup);
    if (item == nullptr)
        return FALSE;
    Select(item, TVGN_CARET);
    return TRUE;
}

BOOL WGroupTree::RemoveRollup(WRollup* rollup)
{
    HTREEITEM item = findRollupItem(rollup);
    if (item == nullptr)
        return FALSE;
    DeleteItem(item);
    return TRUE;
}

UINT WGroupTree::OnGetDlgCode()
{
    return static_cast<UINT>(Default()) | DLGC_WANTTAB;
}

void WGroupTree::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (nChar != VK_TAB) {
        Default();
        return;
    }
    WRollup* rollup = GetSelectedRollup();
    if (rollup != nullptr && rollup->HasWindow())
        rollup->SetFocus();
}
