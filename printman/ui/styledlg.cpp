// The print style controls and the style dialog.
#include "printman/ui/styledlg.h"

#include "controls/imagetree.h"
#include "foundation/res.h"
#include "foundation/help.h"
#include "foundation/uiutil.h"
#include "printman/printrequest.h"
#include "printman/printstyle.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/preview.h"
#include "printman/ui/printoptions.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr UINT kMsgCannotList = 12672;
constexpr UINT kMsgTooMany = 12673;
constexpr UINT kAskOverwrite = 12674;
constexpr UINT kMsgSaveFailed = 12675;
constexpr UINT kMsgNotListed = 12676;
constexpr UINT kAskDelete = 12677;
constexpr UINT kMsgDeleteFailed = 12678;
constexpr UINT kMsgBadName = 12679;
constexpr UINT kNoStyleText = 12684;
constexpr UINT kItemImages = 12293;
constexpr DWORD kHelpContext = 12305;
constexpr LPARAM kCategoryBit = LPARAM(1) << 31;
constexpr int kImageCollapsed = 0, kImageExpanded = 1, kImageItem = 2;

// The marks of the options dialog in control order 5060 to 5067, then 5068, and their items.
constexpr int kMarkItems[] = {3, 5, 6, 8, 9, 10, 29, 30, 4};
constexpr int kMarkOptionItem = 7;

// The items' values the open options dialog remembers.
struct Remembered {
    HWND options = nullptr;
    std::vector<std::string> values;
};

Remembered& remembered()
{
    static Remembered state;
    return state;
}

std::string formatted(UINT id, const char* name)
{
    char text[512];
    std::snprintf(text, sizeof text, ResLoadString(id), name);
    return text;
}

int ask(HWND owner, const PrintJobBlock* job, UINT id, const char* name)
{
    return MessageBox(owner, formatted(id, name).c_str(), job->Title, MB_YESNO | MB_ICONQUESTION);
}

void warn(HWND owner, const PrintJobBlock* job, UINT id, const char* name)
{
    MessageBox(owner, formatted(id, name).c_str(), job->Title, MB_OK | MB_ICONWARNING);
}

std::string comboText(HWND combo)
{
    char text[PrnStyleNameLength + 2] = {};
    GetWindowText(combo, text, sizeof text);
    return text;
}

std::string comboItem(HWND combo, LRESULT index)
{
    const LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0 || length > PrnStyleNameLength)
        return {};
    char text[PrnStyleNameLength + 1] = {};
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// True when the name is one of the listed styles, letter for letter.
bool listedExactly(const std::string& name)
{
    std::vector<std::string> names;
    if (name.empty() || !PrnStyleList(&names))
        return false;
    for (const std::string& listed : names)
        if (listed == name)
            return true;
    return false;
}

void showNoStyle(HWND combo)
{
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowText(combo, "");
}

// --- the style dialog ---

struct StyleDialog {
    PrintJobBlock* job = nullptr;
    HIMAGELIST images = nullptr;
};

StyleDialog& dialogState()
{
    static StyleDialog state;
    return state;
}

HTREEITEM insert(HWND dialog, HTREEITEM parent, UINT textId, LPARAM value, int image, int check)
{
    TVINSERTSTRUCT node{};
    node.hParent = parent;
    node.hInsertAfter = TVI_LAST;
    node.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    node.item.pszText = ResLoadString(textId);
    node.item.lParam = value;
    node.item.iImage = node.item.iSelectedImage = image;
    return ImageTreeInsertItem(dialog, PrnIdStyleTree, &node, check);
}

void fillTree(HWND dialog, const PrintJobBlock* job)
{
    for (int category = 0; category < 6; ++category) {
        HTREEITEM node = insert(dialog, TVI_ROOT, PrnStyleCategoryText(category), kCategoryBit | category,
                                kImageCollapsed, WImageTree::CHECK_OFF);
        for (int item = 0; item < PrnStyleItemCount; ++item)
            if (PrnStyleItemCategory(item) == category)
                insert(dialog, node, PrnStyleItemText(item), item, kImageItem,
                       PrnStyleHasItem(job, item) ? WImageTree::CHECK_ON : WImageTree::CHECK_OFF);
    }
}

// The ticked items of the tree into the job's item set.
void readTree(HWND dialog, PrintJobBlock* job)
{
    HWND tree = GetDlgItem(dialog, PrnIdStyleTree);
    for (auto node = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); node;
         node = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(node)))) {
        for (auto child = reinterpret_cast<HTREEITEM>(
                 SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(node)));
             child; child = reinterpret_cast<HTREEITEM>(
                        SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
            TVITEM item{};
            item.mask = TVIF_PARAM | TVIF_HANDLE;
            item.hItem = child;
            SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
            PrnStyleSetItem(job, static_cast<int>(item.lParam),
                            ImageTreeGetCheck(dialog, PrnIdStyleTree, child) == WImageTree::CHECK_ON);
        }
    }
}

BOOL onStyleInit(HWND dialog, PrintJobBlock* job)
{
    StyleDialog& state = dialogState();
    state = StyleDialog{};
    state.job = job;
    UiSetDialogFontEx(dialog, 0, FALSE);
    HWND edit = GetDlgItem(dialog, PrnIdStyleName);
    SendMessage(edit, EM_LIMITTEXT, PrnStyleNameLength, 0);
    SetWindowText(edit, job->StyleName);
    SendMessage(edit, EM_SETSEL, 0, -1);
    ImageTreeAttach(dialog, PrnIdStyleTree);
    state.images = ImageList_LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(kItemImages), 16, 0, RGB(0, 0, 255));
    if (state.images)
        SendDlgItemMessage(dialog, PrnIdStyleTree, TVM_SETIMAGELIST, TVSIL_NORMAL,
                           reinterpret_cast<LPARAM>(state.images));
    fillTree(dialog, job);
    SetFocus(edit);
    return FALSE;
}

// The save-as steps; true when the style was saved.
bool saveAs(HWND dialog, PrintJobBlock* job)
{
    char name[PrnStyleNameLength + 1] = {};
    GetDlgItemText(dialog, PrnIdStyleName, name, sizeof name);
    if (!PrnStyleNameValid(name)) {
        warn(dialog, job, kMsgBadName, name);
        return false;
    }
    std::vector<std::string> names;
    PrnStyleList(&names);
    const bool listed = !PrnStyleFind(name).empty();
    if (listed && ask(dialog, job, kAskOverwrite, name) != IDYES)
        return false;
    if (!listed && names.size() >= static_cast<size_t>(PrnStyleMaxCount)) {
        warn(dialog, job, kMsgTooMany, name);
        return false;
    }
    HWND options = GetParent(dialog);
    if (PreviewState* state = PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview)))
        PrnPlaceReadBack(job, state);
    for (int position = 0; position < PrnTabPositions; ++position)
        if (!PrnOptionsValidatePage(options, position, job))
            return false;
    if (!PrnStyleSave(job, name)) {
        warn(dialog, job, kMsgSaveFailed, name);
        return false;
    }
    PrnStyleRemember(options, job);
    HWND combo = GetDlgItem(options, PrnIdStyleChoice);
    if (combo) {
        LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        if (at < 0)
            at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        PrnStyleUpdateDelete(options);
    }
    return true;
}

} // namespace

void PrnStyleFillCombo(HWND dialog, int comboId, PrintJobBlock* job)
{
    HWND combo = GetDlgItem(dialog, comboId);
    if (!combo)
        return;
    SendMessage(combo, CB_LIMITTEXT, PrnStyleNameLength, 0);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> names;
    if (!PrnStyleList(&names)) {
        MessageBox(dialog, ResLoadString(kMsgCannotList), job->Title, MB_OK | MB_ICONWARNING);
        return;
    }
    for (const std::string& name : names)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const LRESULT at = job->StyleModified ? -1
                                          : SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(job->StyleName));
    if (at < 0)
        showNoStyle(combo);
    else
        SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void PrnStyleDrawComboItem(const DRAWITEMSTRUCT* item)
{
    if (!item)
        return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    std::string text;
    if (item->itemID == static_cast<UINT>(-1)) {
        // The edit part without a selection says so; the list has no such row.
        if (!(item->itemState & ODS_COMBOBOXEDIT))
            return;
        text = ResLoadString(kNoStyleText);
    } else {
        text = comboItem(item->hwndItem, static_cast<LRESULT>(item->itemID));
    }
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int mode = SetBkMode(item->hDC, TRANSPARENT);
    const COLORREF colour = SetTextColor(item->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    TextOut(item->hDC, item->rcItem.left + 1, item->rcItem.top + 1, text.c_str(), static_cast<int>(text.size()));
    SetTextColor(item->hDC, colour);
    SetBkMode(item->hDC, mode);
    if (selected)
        DrawFocusRect(item->hDC, &item->rcItem);
}

void PrnStyleSelect(HWND options, PrintJobBlock* job, WORD code)
{
    HWND combo = GetDlgItem(options, PrnIdStyleChoice);
    if (!combo)
        return;
    std::string name;
    if (code == CBN_EDITCHANGE) {
        name = comboText(combo);
    } else {
        const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
        if (at >= 0)
            name = comboItem(combo, at);
    }
    if (listedExactly(name)) {
        // The page shown keeps what was placed on it before the style replaces the options.
        if (PreviewState* state = PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview)))
            PrnPlaceStoreCurrent(job, state);
        if (PrnStyleLoad(job, name.c_str())) {
            SendMessage(combo, CB_SETCURSEL,
                        static_cast<WPARAM>(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(name.c_str()))),
                        0);
            PrnOptionsRefresh(options, job);
            PrnStyleRemember(options, job);
        }
    }
    PrnStyleUpdateDelete(options);
}

void PrnStyleDeleteCurrent(HWND options, PrintJobBlock* job)
{
    HWND combo = GetDlgItem(options, PrnIdStyleChoice);
    if (!combo)
        return;
    const std::string name = comboText(combo);
    if (!listedExactly(name)) {
        warn(options, job, kMsgNotListed, name.c_str());
        return;
    }
    if (ask(options, job, kAskDelete, name.c_str()) != IDYES)
        return;
    if (!PrnStyleDelete(job, name.c_str())) {
        warn(options, job, kMsgDeleteFailed, name.c_str());
        return;
    }
    const LRESULT at = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(name.c_str()));
    if (at >= 0)
        SendMessage(combo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
    showNoStyle(combo);
    PrnStyleUpdateDelete(options);
}

void PrnStyleUpdateDelete(HWND options)
{
    HWND combo = GetDlgItem(options, PrnIdStyleChoice);
    PrnDlgEnable(options, PrnIdStyleDelete, combo && listedExactly(comboText(combo)));
}

int PrnStyleLoadChoice(PrintJobBlock* job, HWND dialog, int comboId)
{
    HWND combo = GetDlgItem(dialog, comboId);
    const LRESULT at = combo ? SendMessage(combo, CB_GETCURSEL, 0, 0) : -1;
    if (at < 0)
        return 1;
    return PrnStyleLoad(job, comboItem(combo, at).c_str());
}

void PrnStyleRemember(HWND options, PrintJobBlock* job)
{
    remembered() = Remembered{options, PrnStyleItemValues(job)};
}

void PrnStyleCheckChanges(HWND options, PrintJobBlock* job)
{
    Remembered& state = remembered();
    if (state.options != options || !job)
        return;
    const std::vector<std::string> now = PrnStyleItemValues(job);
    for (int item = 0; item < PrnStyleItemCount; ++item)
        if (now[static_cast<size_t>(item)] != state.values[static_cast<size_t>(item)])
            PrnStyleMarkModified(job, options, item);
    state.values = now;
}

void PrnStyleMarkModified(PrintJobBlock* job, HWND options, int item)
{
    if (!job || item < 0 || item >= PrnStyleItemCount || !PrnStyleHasItem(job, item) || job->StyleModified)
        return;
    job->StyleModified = 1;
    PreviewState* state = PrnPreviewStateOf(GetDlgItem(options, PrnIdPreview));
    if (state && state->FullScreen)
        return;
    if (HWND combo = GetDlgItem(options, PrnIdStyleChoice))
        showNoStyle(combo);
    PrnStyleUpdateDelete(options);
}

int PrnStyleItemOfMark(int controlId)
{
    if (controlId >= PrnIdFirstMark && controlId <= PrnIdMarksInside)
        return kMarkItems[controlId - PrnIdFirstMark];
    return controlId == PrnIdMarkOption ? kMarkOptionItem : -1;
}

INT_PTR PrnStyleRunDialog(HWND options, PrintJobBlock* job)
{
    return DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(PrnStyleTemplate), options, PrnStyleDlgProc,
                          reinterpret_cast<LPARAM>(job));
}

INT_PTR CALLBACK PrnStyleDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    StyleDialog& state = dialogState();
    switch (message) {
    case WM_INITDIALOG:
        return onStyleInit(dialog, reinterpret_cast<PrintJobBlock*>(lParam));
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom == PrnIdStyleTree && header->code == TVN_ITEMEXPANDED) {
            const auto* change = reinterpret_cast<const NMTREEVIEW*>(lParam);
            TVITEM item{};
            item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            item.hItem = change->itemNew.hItem;
            const bool category = (change->itemNew.lParam & kCategoryBit) != 0;
            item.iImage = item.iSelectedImage =
                !category ? kImageItem : (change->itemNew.state & TVIS_EXPANDED) ? kImageExpanded : kImageCollapsed;
            SendMessage(header->hwndFrom, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            // The ticked items are stored only with a successful save.
            BYTE kept[sizeof state.job->StyleItems];
            std::memcpy(kept, state.job->StyleItems, sizeof kept);
            readTree(dialog, state.job);
            if (saveAs(dialog, state.job))
                EndDialog(dialog, IDOK);
            else
                std::memcpy(state.job->StyleItems, kept, sizeof kept);
            return TRUE;
        }
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDHELP:
            HelpShowContext(nullptr, dialog, kHelpContext);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        if (state.images)
            ImageList_Destroy(state.images);
        state = StyleDialog{};
        PrnDlgNotifyParent(dialog, nullptr, 0);
        return FALSE;
    default:
        return FALSE;
    }
}
