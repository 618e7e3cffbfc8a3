// The tree view ("SysTreeView32"): items in a hierarchy with texts, images, state images and
// application values, expanded and collapsed by buttons, keys and messages; the caret moved with
// the parent's say; sorting, hit testing, label editing, the drop-target mark and the start of
// drags. InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {

constexpr int kDefaultIndent = 19;
constexpr int kLabelPad = 2;
constexpr int kImageGap = 2;
constexpr int kButtonSize = 9;
constexpr UINT kRoot = 0; // the invisible node above the top-level items
constexpr size_t kMaxDepth = 256;

struct Node {
    UINT id = 0;
    UINT parent = kRoot;
    std::vector<UINT> children;
    std::string text;
    bool callback = false;
    int image = 0;
    int selectedImage = 0;
    int childrenHint = -1; // TVIF_CHILDREN: 0 or 1 overrides whether a button shows
    UINT state = 0;
    LPARAM param = 0;
};

struct TreeView : Control {
    explicit TreeView(HWND h) : Control(h) { nodes[kRoot] = std::make_unique<Node>(); }
    std::map<UINT, std::unique_ptr<Node>> nodes;
    UINT nextId = 1;
    UINT caret = 0;
    UINT dropTarget = 0;
    int indent = kDefaultIndent;
    int top = 0; // the first visible row
    HIMAGELIST normal = nullptr;
    HIMAGELIST stateImages = nullptr;
    HWND edit = nullptr;
    UINT editItem = 0;
    // A press of the left button on an item, until it becomes a click or a drag.
    UINT pressItem = 0;
    POINT pressAt{0, 0};
    bool pressWasCaret = false;

    Node* node(UINT id) const
    {
        if (id == kRoot)
            return nullptr;
        auto it = nodes.find(id);
        return it == nodes.end() ? nullptr : it->second.get();
    }
    Node& root() const { return *nodes.at(kRoot); }
    // The node of a handle from outside: TVI_ROOT and null name the invisible root.
    Node* parentNode(HTREEITEM handle) const
    {
        if (!handle || handle == TVI_ROOT)
            return &root();
        return node(idOf(handle));
    }
    static UINT idOf(HTREEITEM handle)
    {
        auto value = reinterpret_cast<UINT_PTR>(handle);
        return value <= 0xFFFFFFFFu ? static_cast<UINT>(value) : 0;
    }
    static HTREEITEM handleOf(UINT id) { return reinterpret_cast<HTREEITEM>(static_cast<UINT_PTR>(id)); }
};

Node* parentOf(const TreeView& tv, const Node& n)
{
    return n.parent == kRoot ? &tv.root() : tv.node(n.parent);
}

int depthOf(const TreeView& tv, const Node& n)
{
    int depth = 0;
    for (const Node* p = &n; p->parent != kRoot; p = tv.node(p->parent))
        ++depth;
    return depth;
}

bool expanded(const Node& n)
{
    return (n.state & TVIS_EXPANDED) != 0;
}

bool hasChildren(const Node& n)
{
    return n.childrenHint >= 0 ? n.childrenHint > 0 : !n.children.empty();
}

// The items that show, top to bottom.
void collectVisible(const TreeView& tv, const Node& parent, std::vector<UINT>* out, size_t depth)
{
    if (depth > kMaxDepth)
        return;
    for (UINT id : parent.children) {
        out->push_back(id);
        const Node* child = tv.node(id);
        if (child && expanded(*child))
            collectVisible(tv, *child, out, depth + 1);
    }
}

std::vector<UINT> visibleItems(const TreeView& tv)
{
    std::vector<UINT> rows;
    collectVisible(tv, tv.root(), &rows, 0);
    return rows;
}

int rowOf(const TreeView& tv, UINT id)
{
    std::vector<UINT> rows = visibleItems(tv);
    auto it = std::find(rows.begin(), rows.end(), id);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int rowHeight(const TreeView& tv)
{
    int h = CtlLineHeight(tv.hwnd, tv.font) + 2 * kLabelPad;
    h = std::max<int>(h, CtlImageSize(tv.normal).cy);
    return std::max<int>(h, CtlImageSize(tv.stateImages).cy);
}

int rowsPerPage(const TreeView& tv)
{
    RECT client;
    GetClientRect(tv.hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom / rowHeight(tv)));
}

std::string displayText(TreeView& tv, Node& n)
{
    if (!n.callback)
        return n.text;
    char buffer[260] = {};
    NMTVDISPINFO info{};
    info.item.mask = TVIF_TEXT;
    info.item.hItem = TreeView::handleOf(n.id);
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof(buffer);
    info.item.lParam = n.param;
    CtlNotify(tv, TVN_GETDISPINFO, &info.hdr);
    return CtlDispText(info.item.pszText, buffer, sizeof(buffer));
}

struct RowParts {
    RECT row{0, 0, 0, 0};
    RECT button{0, 0, 0, 0}; // the indent slot that holds the button
    RECT state{0, 0, 0, 0};
    RECT icon{0, 0, 0, 0};
    RECT label{0, 0, 0, 0};
};

// Levels of indent left of an item: its depth, plus one for the root's lines and buttons.
int indentLevels(const TreeView& tv, const Node& n)
{
    DWORD style = tv.style();
    bool rootSlot = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    return depthOf(tv, n) + (rootSlot ? 1 : 0);
}

RowParts partsOf(TreeView& tv, Node& n, int row)
{
    RowParts parts;
    RECT client;
    GetClientRect(tv.hwnd, &client);
    int h = rowHeight(tv);
    int y = (row - tv.top) * h;
    parts.row = RECT{0, y, client.right, y + h};
    int x = indentLevels(tv, n) * tv.indent;
    if (x > 0)
        parts.button = RECT{x - tv.indent, y, x, y + h};
    if (tv.stateImages && (n.state & TVIS_STATEIMAGEMASK)) {
        SIZE st = CtlImageSize(tv.stateImages);
        int top = y + (h - st.cy) / 2;
        parts.state = RECT{x, top, x + st.cx, top + st.cy};
        x += st.cx;
    }
    if (tv.normal) {
        SIZE icon = CtlImageSize(tv.normal);
        int top = y + (h - icon.cy) / 2;
        parts.icon = RECT{x, top, x + icon.cx, top + icon.cy};
        x += icon.cx + kImageGap;
    }
    int w = CtlTextWidth(tv.hwnd, tv.font, displayText(tv, n)) + 2 * kLabelPad;
    parts.label = RECT{x, y, x + w, y + h};
    return parts;
}

UINT hitTest(TreeView& tv, POINT pt, UINT* flags)
{
    RECT client;
    GetClientRect(tv.hwnd, &client);
    *flags = 0;
    if (pt.y < 0)
        *flags |= TVHT_ABOVE;
    else if (pt.y >= client.bottom)
        *flags |= TVHT_BELOW;
    if (pt.x < 0)
        *flags |= TVHT_TOLEFT;
    else if (pt.x >= client.right)
        *flags |= TVHT_TORIGHT;
    if (*flags)
        return 0;
    std::vector<UINT> rows = visibleItems(tv);
    int row = tv.top + pt.y / rowHeight(tv);
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        *flags = TVHT_NOWHERE;
        return 0;
    }
    UINT id = rows[static_cast<size_t>(row)];
    Node& n = *tv.node(id);
    RowParts parts = partsOf(tv, n, row);
    if (PtInRect(&parts.state, pt))
        *flags = TVHT_ONITEMSTATEICON;
    else if (PtInRect(&parts.icon, pt))
        *flags = TVHT_ONITEMICON;
    else if (PtInRect(&parts.label, pt))
        *flags = TVHT_ONITEMLABEL;
    else if (pt.x >= parts.label.right)
        *flags = TVHT_ONITEMRIGHT;
    else if (PtInRect(&parts.button, pt) && (tv.style() & TVS_HASBUTTONS) && hasChildren(n))
        *flags = TVHT_ONITEMBUTTON;
    else
        *flags = TVHT_ONITEMINDENT;
    return id;
}

// ---------------------------------------------------------------------------------------------
// Layout and scrolling

void layout(TreeView& tv)
{
    int rows = static_cast<int>(visibleItems(tv).size());
    int page = rowsPerPage(tv);
    tv.top = std::clamp(tv.top, 0, std::max(0, rows - page));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = std::max(0, rows - 1);
    si.nPage = static_cast<UINT>(page);
    si.nPos = tv.top;
    ShowScrollBar(tv.hwnd, SB_VERT, rows > page);
    SetScrollInfo(tv.hwnd, SB_VERT, &si, TRUE);
    InvalidateRect(tv.hwnd, nullptr, TRUE);
}

void scrollToRow(TreeView& tv, int row)
{
    int rows = static_cast<int>(visibleItems(tv).size());
    int top = std::clamp(row, 0, std::max(0, rows - rowsPerPage(tv)));
    if (top == tv.top)
        return;
    tv.top = top;
    layout(tv);
}

void invalidateItem(TreeView& tv, UINT id)
{
    int row = rowOf(tv, id);
    if (row < 0)
        return;
    RECT client;
    GetClientRect(tv.hwnd, &client);
    int h = rowHeight(tv);
    RECT r{0, (row - tv.top) * h, client.right, (row - tv.top + 1) * h};
    InvalidateRect(tv.hwnd, &r, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void fillItem(const Node* n, TVITEM* item)
{
    *item = TVITEM{};
    if (!n)
        return;
    item->mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    item->hItem = TreeView::handleOf(n->id);
    item->state = n->state;
    item->lParam = n->param;
}

LRESULT notifyTree(TreeView& tv, UINT code, UINT action, const Node* oldItem, const Node* newItem, POINT pt = {0, 0})
{
    NMTREEVIEW nm{};
    nm.action = action;
    fillItem(oldItem, &nm.itemOld);
    fillItem(newItem, &nm.itemNew);
    nm.ptDrag = pt;
    return CtlNotify(tv, code, &nm.hdr);
}

// ---------------------------------------------------------------------------------------------
// Expanding and selecting

bool expand(TreeView& tv, UINT id, UINT code, bool byUser);

void ensureVisible(TreeView& tv, UINT id)
{
    Node* n = tv.node(id);
    if (!n)
        return;
    HWND hwnd = tv.hwnd;
    std::vector<UINT> ancestors;
    for (Node* p = tv.node(n->parent); p && ancestors.size() < kMaxDepth; p = tv.node(p->parent))
        ancestors.push_back(p->id);
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && IsWindow(hwnd); ++it)
        expand(tv, *it, TVE_EXPAND, false);
    if (!IsWindow(hwnd))
        return;
    int row = rowOf(tv, id);
    int page = rowsPerPage(tv);
    if (row < tv.top)
        scrollToRow(tv, row);
    else if (row >= tv.top + page)
        scrollToRow(tv, row - page + 1);
}

// Moves the caret to `id` (0: none), asking the parent first. FALSE when it refused.
bool selectItem(TreeView& tv, UINT id, UINT action)
{
    if (id == tv.caret)
        return true;
    HWND hwnd = tv.hwnd;
    Node* oldNode = tv.node(tv.caret);
    Node* newNode = tv.node(id);
    if (notifyTree(tv, TVN_SELCHANGING, action, oldNode, newNode) || !IsWindow(hwnd))
        return false;
    // The parent may have deleted either item meanwhile.
    oldNode = tv.node(tv.caret);
    newNode = tv.node(id);
    if (id && !newNode)
        return false;
    if (oldNode) {
        oldNode->state &= ~TVIS_SELECTED;
        invalidateItem(tv, oldNode->id);
    }
    tv.caret = id;
    if (newNode) {
        newNode->state |= TVIS_SELECTED;
        ensureVisible(tv, id);
        if (!IsWindow(hwnd))
            return false;
        invalidateItem(tv, id);
    }
    notifyTree(tv, TVN_SELCHANGED, action, tv.node(oldNode ? oldNode->id : 0), tv.node(id));
    return IsWindow(hwnd) != FALSE;
}

bool isAncestor(const TreeView& tv, UINT ancestor, UINT id)
{
    for (const Node* n = tv.node(id); n; n = tv.node(n->parent))
        if (n->parent == ancestor)
            return true;
    return false;
}

// Expands or collapses `id`. By the user, or the first time by message, the parent is asked
// (TVN_ITEMEXPANDING, TRUE refuses) and told (TVN_ITEMEXPANDED).
bool expand(TreeView& tv, UINT id, UINT code, bool byUser)
{
    Node* n = tv.node(id);
    if (!n)
        return false;
    HWND hwnd = tv.hwnd;
    code &= TVE_TOGGLE;
    bool open = code == TVE_TOGGLE ? !expanded(*n) : code == TVE_EXPAND;
    if (code == 0 || open == expanded(*n) || (open && n->children.empty() && n->childrenHint <= 0))
        return false;
    bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE);
    UINT action = open ? TVE_EXPAND : TVE_COLLAPSE;
    if (tell && (notifyTree(tv, TVN_ITEMEXPANDING, action, nullptr, n) || !IsWindow(hwnd)))
        return false;
    n = tv.node(id);
    if (!n)
        return false;
    if (open)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        n->state &= ~TVIS_EXPANDED;
    layout(tv);
    if (tell)
        notifyTree(tv, TVN_ITEMEXPANDED, action, nullptr, n);
    // A collapse that hides the caret moves it to the collapsed item.
    if (!open && IsWindow(hwnd) && isAncestor(tv, id, tv.caret))
        selectItem(tv, id, TVC_UNKNOWN);
    return IsWindow(hwnd) != FALSE;
}

// ---------------------------------------------------------------------------------------------
// Items

UINT insertItem(TreeView& tv, const TVINSERTSTRUCT& in)
{
    Node* parent = tv.parentNode(in.hParent);
    if (!parent)
        return 0;
    auto n = std::make_unique<Node>();
    n->id = tv.nextId++;
    n->parent = parent->id;
    const TVITEM& item = in.item;
    if (item.mask & TVIF_TEXT) {
        n->callback = item.pszText == LPSTR_TEXTCALLBACK;
        if (item.pszText && !n->callback)
            n->text = item.pszText;
    }
    if (item.mask & TVIF_IMAGE)
        n->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        n->selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM)
        n->param = item.lParam;
    if (item.mask & TVIF_STATE)
        n->state = item.state & item.stateMask & ~TVIS_SELECTED;
    if (item.mask & TVIF_CHILDREN)
        n->childrenHint = item.cChildren > 0 ? 1 : 0;
    std::vector<UINT>& siblings = parent->children;
    size_t at = siblings.size();
    if (in.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (in.hInsertAfter == TVI_SORT) {
        at = 0;
        while (at < siblings.size() && AnsiCompareNoCase(tv.node(siblings[at])->text, n->text) <= 0)
            ++at;
    } else if (in.hInsertAfter && in.hInsertAfter != TVI_LAST) {
        auto it = std::find(siblings.begin(), siblings.end(), TreeView::idOf(in.hInsertAfter));
        if (it == siblings.end())
            return 0;
        at = static_cast<size_t>(it - siblings.begin()) + 1;
    }
    UINT id = n->id;
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), id);
    tv.nodes[id] = std::move(n);
    layout(tv);
    return id;
}

void collectSubtree(const TreeView& tv, UINT id, std::vector<UINT>* out, size_t depth)
{
    const Node* n = tv.node(id);
    if (!n || depth > kMaxDepth)
        return;
    out->push_back(id);
    for (UINT child : n->children)
        collectSubtree(tv, child, out, depth + 1);
}

void endEdit(TreeView& tv, HWND edit, bool keep);

// Deletes `id` (0: every item) with its subtree, telling the parent of each item.
bool deleteItem(TreeView& tv, UINT id)
{
    HWND hwnd = tv.hwnd;
    std::vector<UINT> doomed;
    if (id == kRoot) {
        for (UINT child : tv.root().children)
            collectSubtree(tv, child, &doomed, 0);
    } else if (tv.node(id)) {
        collectSubtree(tv, id, &doomed, 0);
    } else {
        return false;
    }
    if (tv.edit && std::find(doomed.begin(), doomed.end(), tv.editItem) != doomed.end())
        endEdit(tv, tv.edit, false);
    if (!IsWindow(hwnd))
        return false;
    // The caret moves off a deleted item to the next sibling, else the previous, else the parent.
    bool caretGoes = std::find(doomed.begin(), doomed.end(), tv.caret) != doomed.end();
    UINT caretTo = 0;
    if (caretGoes && id != kRoot) {
        Node* n = tv.node(id);
        const std::vector<UINT>& siblings = parentOf(tv, *n)->children;
        auto it = std::find(siblings.begin(), siblings.end(), id);
        if (it + 1 != siblings.end())
            caretTo = *(it + 1);
        else if (it != siblings.begin())
            caretTo = *(it - 1);
        else
            caretTo = n->parent;
    }
    for (UINT d : doomed) {
        Node* n = tv.node(d);
        if (!n)
            continue;
        notifyTree(tv, TVN_DELETEITEM, 0, n, nullptr);
        if (!IsWindow(hwnd))
            return false;
    }
    if (id == kRoot) {
        tv.root().children.clear();
    } else if (Node* n = tv.node(id)) {
        std::vector<UINT>& siblings = parentOf(tv, *n)->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id), siblings.end());
    }
    for (UINT d : doomed)
        tv.nodes.erase(d);
    if (std::find(doomed.begin(), doomed.end(), tv.dropTarget) != doomed.end())
        tv.dropTarget = 0;
    if (caretGoes) {
        tv.caret = 0;
        if (caretTo)
            selectItem(tv, caretTo, TVC_UNKNOWN);
    }
    if (IsWindow(hwnd))
        layout(tv);
    return true;
}

bool getItem(TreeView& tv, TVITEM* out)
{
    Node* n = tv.node(TreeView::idOf(out->hItem));
    if (!n)
        return false;
    if (out->mask & TVIF_TEXT) {
        if (n->callback)
            out->pszText = LPSTR_TEXTCALLBACK;
        else
            CtlCopyText(n->text, out->pszText, out->cchTextMax);
    }
    if (out->mask & TVIF_IMAGE)
        out->iImage = n->image;
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = n->selectedImage;
    if (out->mask & TVIF_PARAM)
        out->lParam = n->param;
    if (out->mask & TVIF_STATE)
        out->state = n->state & out->stateMask;
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = hasChildren(*n) ? 1 : 0;
    return true;
}

bool setItem(TreeView& tv, const TVITEM& in)
{
    Node* n = tv.node(TreeView::idOf(in.hItem));
    if (!n)
        return false;
    if (in.mask & TVIF_TEXT) {
        n->callback = in.pszText == LPSTR_TEXTCALLBACK;
        n->text = (in.pszText && !n->callback) ? in.pszText : "";
    }
    if (in.mask & TVIF_IMAGE)
        n->image = in.iImage;
    if (in.mask & TVIF_SELECTEDIMAGE)
        n->selectedImage = in.iSelectedImage;
    if (in.mask & TVIF_PARAM)
        n->param = in.lParam;
    if (in.mask & TVIF_CHILDREN)
        n->childrenHint = in.cChildren > 0 ? 1 : 0;
    bool relayout = false;
    if (in.mask & TVIF_STATE) {
        // The selection follows the caret, which only TVM_SELECTITEM moves.
        UINT mask = in.stateMask & ~TVIS_SELECTED;
        UINT now = (n->state & ~mask) | (in.state & mask);
        relayout = (now ^ n->state) & TVIS_EXPANDED;
        n->state = now;
    }
    if (relayout)
        layout(tv);
    else
        invalidateItem(tv, n->id);
    return true;
}

UINT nextItem(TreeView& tv, UINT code, HTREEITEM handle)
{
    UINT id = TreeView::idOf(handle);
    Node* n = tv.node(id);
    switch (code) {
    case TVGN_ROOT: return tv.root().children.empty() ? 0 : tv.root().children.front();
    case TVGN_CARET: return tv.caret;
    case TVGN_DROPHILITE: return tv.dropTarget;
    case TVGN_CHILD: {
        Node* p = tv.parentNode(handle);
        return p && !p->children.empty() ? p->children.front() : 0;
    }
    case TVGN_PARENT: return n ? n->parent : 0;
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!n)
            return 0;
        const std::vector<UINT>& siblings = parentOf(tv, *n)->children;
        auto it = std::find(siblings.begin(), siblings.end(), id);
        if (code == TVGN_NEXT)
            return it + 1 != siblings.end() ? *(it + 1) : 0;
        return it != siblings.begin() ? *(it - 1) : 0;
    }
    case TVGN_FIRSTVISIBLE:
    case TVGN_LASTVISIBLE:
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        std::vector<UINT> rows = visibleItems(tv);
        if (rows.empty())
            return 0;
        if (code == TVGN_FIRSTVISIBLE)
            return rows[static_cast<size_t>(std::min<int>(tv.top, static_cast<int>(rows.size()) - 1))];
        if (code == TVGN_LASTVISIBLE)
            return rows.back();
        auto it = std::find(rows.begin(), rows.end(), id);
        if (it == rows.end())
            return 0;
        if (code == TVGN_NEXTVISIBLE)
            return it + 1 != rows.end() ? *(it + 1) : 0;
        return it != rows.begin() ? *(it - 1) : 0;
    }
    default: return 0;
    }
}

void sortChildren(TreeView& tv, Node& parent, bool recurse, PFNTVCOMPARE compare, LPARAM data, size_t depth)
{
    if (depth > kMaxDepth)
        return;
    std::stable_sort(parent.children.begin(), parent.children.end(), [&](UINT a, UINT b) {
        const Node& na = *tv.node(a);
        const Node& nb = *tv.node(b);
        if (compare)
            return compare(na.param, nb.param, data) < 0;
        return AnsiCompareNoCase(na.text, nb.text) < 0;
    });
    if (recurse)
        for (UINT child : parent.children)
            sortChildren(tv, *tv.node(child), true, compare, data, depth + 1);
}

// ---------------------------------------------------------------------------------------------
// Label editing

void editDone(HWND owner, HWND edit, bool keep)
{
    if (TreeView* tv = CtlGet<TreeView>(owner))
        endEdit(*tv, edit, keep);
}

HWND beginEdit(TreeView& tv, UINT id)
{
    HWND hwnd = tv.hwnd;
    if (!tv.node(id))
        return nullptr;
    if (tv.edit)
        endEdit(tv, tv.edit, true);
    if (!IsWindow(hwnd) || !tv.node(id))
        return nullptr;
    // Editing an item other than the caret's selects it first.
    if (id != tv.caret && !selectItem(tv, id, TVC_UNKNOWN))
        return nullptr;
    ensureVisible(tv, id);
    Node* n = tv.node(id);
    if (!IsWindow(hwnd) || !n)
        return nullptr;
    std::string text = displayText(tv, *n);
    NMTVDISPINFO info{};
    info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    info.item.hItem = TreeView::handleOf(id);
    info.item.pszText = const_cast<LPSTR>(text.c_str());
    info.item.lParam = n->param;
    info.item.state = n->state;
    if (CtlNotify(tv, TVN_BEGINLABELEDIT, &info.hdr) || !IsWindow(hwnd) || !(n = tv.node(id)))
        return nullptr;
    RECT r = partsOf(tv, *n, rowOf(tv, id)).label;
    RECT client;
    GetClientRect(hwnd, &client);
    r.right = std::max<int>(r.right + 4 * CtlLineHeight(hwnd, tv.font), client.right);
    HWND edit = CtlBeginLabelEdit(hwnd, r, text, tv.font, editDone);
    if (!edit || !IsWindow(hwnd))
        return nullptr;
    tv.edit = edit;
    tv.editItem = id;
    return edit;
}

// Ends the edit in `edit` (nothing when it is no longer the current one): the parent gets the
// text (null when cancelled) and says whether the item takes it. It may start another edit.
void endEdit(TreeView& tv, HWND edit, bool keep)
{
    if (!edit || edit != tv.edit)
        return;
    HWND hwnd = tv.hwnd;
    UINT id = tv.editItem;
    tv.edit = nullptr;
    tv.editItem = 0;
    std::string text = CtlCloseLabelEdit(hwnd, edit);
    if (Node* n = tv.node(id)) {
        NMTVDISPINFO info{};
        info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
        info.item.hItem = TreeView::handleOf(id);
        info.item.pszText = keep ? text.data() : nullptr;
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        info.item.lParam = n->param;
        LRESULT take = CtlNotify(tv, TVN_ENDLABELEDIT, &info.hdr);
        if (IsWindow(hwnd) && take && keep && (n = tv.node(id))) {
            n->text = text;
            n->callback = false;
            invalidateItem(tv, id);
        }
    }
    if (IsWindow(edit))
        DestroyWindow(edit);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void drawButton(HDC dc, const RECT& slot, bool open)
{
    int cx = (slot.left + slot.right) / 2;
    int cy = (slot.top + slot.bottom) / 2;
    RECT box{cx - kButtonSize / 2, cy - kButtonSize / 2, cx - kButtonSize / 2 + kButtonSize, cy - kButtonSize / 2 + kButtonSize};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
    HBRUSH ink = GetSysColorBrush(COLOR_WINDOWTEXT);
    RECT minus{box.left + 2, cy, box.right - 2, cy + 1};
    FillRect(dc, &minus, ink);
    if (!open) {
        RECT bar{cx, box.top + 2, cx + 1, box.bottom - 2};
        FillRect(dc, &bar, ink);
    }
}

// Dotted lines: from the parent's slot down to the last sibling and across to the item.
void drawLines(TreeView& tv, HDC dc, const Node& n, const RowParts& parts)
{
    if (parts.button.right <= parts.button.left)
        return;
    COLORREF ink = GetSysColor(COLOR_GRAYTEXT);
    int cx = (parts.button.left + parts.button.right) / 2;
    int cy = (parts.row.top + parts.row.bottom) / 2;
    const std::vector<UINT>& siblings = parentOf(tv, n)->children;
    bool last = !siblings.empty() && siblings.back() == n.id;
    bool first = !siblings.empty() && siblings.front() == n.id && n.parent == kRoot;
    int top = first ? cy : parts.row.top;
    int bottom = last ? cy : parts.row.bottom;
    for (int y = top; y < bottom; ++y)
        if ((y & 1) == 0)
            SetPixelV(dc, cx, y, ink);
    for (int x = cx; x < parts.button.right; ++x)
        if ((x & 1) == 0)
            SetPixelV(dc, x, cy, ink);
    // Ancestors with later siblings carry their line through this row.
    int slot = parts.button.left - tv.indent;
    for (const Node* a = tv.node(n.parent); a && slot >= 0; a = tv.node(a->parent), slot -= tv.indent) {
        const std::vector<UINT>& around = parentOf(tv, *a)->children;
        if (around.empty() || around.back() == a->id)
            continue;
        int x = slot + tv.indent / 2;
        for (int y = parts.row.top; y < parts.row.bottom; ++y)
            if ((y & 1) == 0)
                SetPixelV(dc, x, y, ink);
    }
}

void paintTree(TreeView& tv, HDC dc)
{
    RECT client;
    GetClientRect(tv.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    DcSelect font(dc, tv.currentFont());
    SetBkMode(dc, TRANSPARENT);
    std::vector<UINT> rows = visibleItems(tv);
    int last = std::min(static_cast<int>(rows.size()), tv.top + rowsPerPage(tv) + 1);
    bool focused = GetFocus() == tv.hwnd;
    DWORD style = tv.style();
    for (int row = tv.top; row < last; ++row) {
        UINT id = rows[static_cast<size_t>(row)];
        Node* live = tv.node(id);
        if (!live)
            continue;
        RowParts parts = partsOf(tv, *live, row);
        // Asking the parent for a text may have changed the items: the node is looked up again.
        std::string text = displayText(tv, *live);
        if (!(live = tv.node(id)))
            continue;
        Node& n = *live;
        if (style & TVS_HASLINES)
            drawLines(tv, dc, n, parts);
        if ((style & TVS_HASBUTTONS) && hasChildren(n) && parts.button.right > parts.button.left)
            drawButton(dc, parts.button, expanded(n));
        int st = static_cast<int>((n.state & TVIS_STATEIMAGEMASK) >> 12);
        if (tv.stateImages && st > 0)
            ImageList_Draw(tv.stateImages, st, dc, parts.state.left, parts.state.top, ILD_NORMAL);
        bool isCaret = n.id == tv.caret;
        if (tv.normal)
            ImageList_Draw(tv.normal, isCaret ? n.selectedImage : n.image, dc, parts.icon.left, parts.icon.top, ILD_NORMAL);
        // A drop target shows highlighted, and while there is one the caret does not.
        bool strong = n.id == tv.dropTarget || (isCaret && !tv.dropTarget && focused);
        bool weak = isCaret && !tv.dropTarget && !focused && (style & TVS_SHOWSELALWAYS);
        if (strong || weak)
            FillRect(dc, &parts.label, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT t = parts.label;
        InflateRect(&t, -kLabelPad, 0);
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (isCaret && focused)
            CtlDrawFocus(dc, parts.label);
    }
}

// ---------------------------------------------------------------------------------------------
// Input

POINT pointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void notifySimple(TreeView& tv, UINT code)
{
    NMHDR header{};
    CtlNotify(tv, code, &header);
}

void buttonDown(TreeView& tv, POINT pt)
{
    HWND hwnd = tv.hwnd;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    UINT flags = 0;
    UINT id = hitTest(tv, pt, &flags);
    tv.pressItem = 0;
    if (!id)
        return;
    if (flags & TVHT_ONITEMBUTTON) {
        expand(tv, id, TVE_TOGGLE, true);
        return;
    }
    if (!(flags & TVHT_ONITEM))
        return;
    tv.pressWasCaret = id == tv.caret;
    if (!selectItem(tv, id, TVC_BYMOUSE) || !IsWindow(hwnd))
        return;
    tv.pressItem = id;
    tv.pressAt = pt;
    SetCapture(hwnd);
}

void buttonUp(TreeView& tv, POINT pt)
{
    HWND hwnd = tv.hwnd;
    UINT pressed = tv.pressItem;
    tv.pressItem = 0;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    notifySimple(tv, NM_CLICK);
    if (!IsWindow(hwnd) || !pressed)
        return;
    UINT flags = 0;
    UINT id = hitTest(tv, pt, &flags);
    // A second click on the caret's label starts editing it.
    if (id == pressed && tv.pressWasCaret && (flags & TVHT_ONITEMLABEL) && (tv.style() & TVS_EDITLABELS))
        beginEdit(tv, id);
}

void mouseMove(TreeView& tv, POINT pt)
{
    if (!tv.pressItem || GetCapture() != tv.hwnd)
        return;
    if (!CtlBeyondDrag(tv.pressAt, pt))
        return;
    UINT id = tv.pressItem;
    tv.pressItem = 0;
    ReleaseCapture();
    Node* n = tv.node(id);
    if (n && !(tv.style() & TVS_DISABLEDRAGDROP))
        notifyTree(tv, TVN_BEGINDRAG, 0, nullptr, n, tv.pressAt);
}

void keyDown(TreeView& tv, WPARAM vk, LPARAM lParam)
{
    HWND hwnd = tv.hwnd;
    NMTVKEYDOWN key{};
    key.wVKey = static_cast<WORD>(vk);
    key.flags = static_cast<UINT>(HIWORD(lParam));
    CtlNotify(tv, TVN_KEYDOWN, &key.hdr);
    if (!IsWindow(hwnd))
        return;
    std::vector<UINT> rows = visibleItems(tv);
    if (rows.empty())
        return;
    int row = rowOf(tv, tv.caret);
    int last = static_cast<int>(rows.size()) - 1;
    int page = rowsPerPage(tv);
    Node* caret = tv.node(tv.caret);
    int target = -1;
    switch (vk) {
    case VK_UP: target = row < 0 ? 0 : std::max(0, row - 1); break;
    case VK_DOWN: target = row < 0 ? 0 : std::min(last, row + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = last; break;
    case VK_PRIOR: target = std::max(0, row - page); break;
    case VK_NEXT: target = std::min(last, row + page); break;
    case VK_LEFT:
        if (caret && expanded(*caret))
            expand(tv, caret->id, TVE_COLLAPSE, true);
        else if (caret && caret->parent != kRoot)
            selectItem(tv, caret->parent, TVC_BYKEYBOARD);
        return;
    case VK_RIGHT:
        if (caret && hasChildren(*caret) && !expanded(*caret))
            expand(tv, caret->id, TVE_EXPAND, true);
        else if (caret && !caret->children.empty())
            selectItem(tv, caret->children.front(), TVC_BYKEYBOARD);
        return;
    case VK_ADD:
        if (caret)
            expand(tv, caret->id, TVE_EXPAND, true);
        return;
    case VK_SUBTRACT:
        if (caret)
            expand(tv, caret->id, TVE_COLLAPSE, true);
        return;
    case VK_F2:
        if (caret && (tv.style() & TVS_EDITLABELS))
            beginEdit(tv, caret->id);
        return;
    default: return;
    }
    selectItem(tv, rows[static_cast<size_t>(target)], TVC_BYKEYBOARD);
}

void scroll(TreeView& tv, WPARAM wParam)
{
    scrollToRow(tv, CtlScrollRow(wParam, tv.top, rowsPerPage(tv), static_cast<int>(visibleItems(tv).size())));
}

LRESULT treeHandler(TreeView& tv, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = tv.hwnd;
    switch (msg) {
    case TVM_INSERTITEM: {
        auto* in = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
        return in ? reinterpret_cast<LRESULT>(TreeView::handleOf(insertItem(tv, *in))) : 0;
    }
    case TVM_DELETEITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        UINT id = (!handle || handle == TVI_ROOT) ? kRoot : TreeView::idOf(handle);
        if (id != kRoot && !tv.node(id))
            return FALSE;
        return deleteItem(tv, id) ? TRUE : FALSE;
    }
    case TVM_EXPAND: return expand(tv, TreeView::idOf(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam), false);
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        HTREEITEM handle;
        std::memcpy(&handle, r, sizeof(handle));
        UINT id = TreeView::idOf(handle);
        Node* n = tv.node(id);
        int row = n ? rowOf(tv, id) : -1;
        if (row < 0)
            return FALSE;
        RowParts parts = partsOf(tv, *n, row);
        *r = wParam ? parts.label : parts.row;
        return TRUE;
    }
    case TVM_GETCOUNT: return static_cast<LRESULT>(tv.nodes.size() - 1);
    case TVM_GETINDENT: return tv.indent;
    case TVM_SETINDENT:
        tv.indent = std::clamp(static_cast<int>(wParam), 0, 255);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tv.stateImages : wParam == TVSIL_NORMAL ? tv.normal : nullptr);
    case TVM_SETIMAGELIST: {
        HIMAGELIST* slot = wParam == TVSIL_STATE ? &tv.stateImages : wParam == TVSIL_NORMAL ? &tv.normal : nullptr;
        if (!slot)
            return 0;
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        layout(tv);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(TreeView::handleOf(nextItem(tv, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_SELECTITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        UINT id = TreeView::idOf(handle);
        if (id && !tv.node(id))
            return FALSE;
        switch (wParam) {
        case TVGN_CARET: return selectItem(tv, id, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            if (id != tv.dropTarget) {
                invalidateItem(tv, tv.dropTarget);
                tv.dropTarget = id;
                invalidateItem(tv, id);
                invalidateItem(tv, tv.caret);
            }
            return TRUE;
        case TVGN_FIRSTVISIBLE: {
            ensureVisible(tv, id);
            int row = rowOf(tv, id);
            if (row >= 0)
                scrollToRow(tv, row);
            return TRUE;
        }
        default: return FALSE;
        }
    }
    case TVM_GETITEM: {
        auto* out = reinterpret_cast<TVITEM*>(lParam);
        return out && getItem(tv, out) ? TRUE : FALSE;
    }
    case TVM_SETITEM: {
        auto* in = reinterpret_cast<const TVITEM*>(lParam);
        return in && setItem(tv, *in) ? TRUE : FALSE;
    }
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(beginEdit(tv, TreeView::idOf(reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(tv.edit);
    case TVM_ENDEDITLABELNOW:
        if (!tv.edit)
            return FALSE;
        endEdit(tv, tv.edit, wParam == 0);
        return TRUE;
    case TVM_GETVISIBLECOUNT: return rowsPerPage(tv);
    case TVM_CREATEDRAGIMAGE: {
        Node* n = tv.node(TreeView::idOf(reinterpret_cast<HTREEITEM>(lParam)));
        if (!n)
            return 0;
        return reinterpret_cast<LRESULT>(CtlCreateDragImage(hwnd, tv.font, tv.normal, n->image, displayText(tv, *n)));
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = TreeView::handleOf(hitTest(tv, info->pt, &info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN: {
        Node* parent = tv.parentNode(reinterpret_cast<HTREEITEM>(lParam));
        if (!parent)
            return FALSE;
        sortChildren(tv, *parent, wParam != 0, nullptr, 0, 0);
        layout(tv);
        return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
        auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        Node* parent = sort ? tv.parentNode(sort->hParent) : nullptr;
        if (!parent || !sort->lpfnCompare)
            return FALSE;
        sortChildren(tv, *parent, false, sort->lpfnCompare, sort->lParam, 0);
        layout(tv);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        UINT id = TreeView::idOf(reinterpret_cast<HTREEITEM>(lParam));
        if (!tv.node(id))
            return FALSE;
        ensureVisible(tv, id);
        return TRUE;
    }

    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: buttonDown(tv, pointOf(lParam)); return 0;
    case WM_LBUTTONUP: buttonUp(tv, pointOf(lParam)); return 0;
    case WM_MOUSEMOVE: mouseMove(tv, pointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        UINT id = hitTest(tv, pointOf(lParam), &flags);
        if (id && (flags & TVHT_ONITEMBUTTON)) {
            expand(tv, id, TVE_TOGGLE, true);
            return 0;
        }
        NMHDR header{};
        // A double click on an item the parent does not take toggles it.
        if (!CtlNotify(tv, NM_DBLCLK, &header) && IsWindow(hwnd) && id && (flags & TVHT_ONITEM))
            expand(tv, id, TVE_TOGGLE, true);
        return 0;
    }
    case WM_RBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_RBUTTONUP: {
        NMHDR header{};
        if (CtlNotify(tv, NM_RCLICK, &header) || !IsWindow(hwnd))
            return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CAPTURECHANGED: tv.pressItem = 0; return 0;
    case WM_KEYDOWN: keyDown(tv, wParam, lParam); return 0;
    case WM_VSCROLL: scroll(tv, wParam); return 0;
    case WM_SIZE: layout(tv); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        invalidateItem(tv, tv.caret);
        notifySimple(tv, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_SETFONT:
        tv.font = reinterpret_cast<HFONT>(wParam);
        layout(tv);
        return 0;
    case WM_PAINT: return CtlPaint(tv, paintTree);
    default: return CtlDefault(&tv, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TreeViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<TreeView>(hwnd, msg, wParam, lParam, treeHandler);
}

} // namespace platform
