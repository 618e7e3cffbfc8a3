// The mapping run (a substitute for every requested name) and the font mapping dialog in which
// the user changes substitutes and keeps them as permanent rules.

#include "fonts/fontmapper.h"
#include "fonts/fontmapper_internal.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/codepage.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kIdDialog = 27915;
constexpr int kIdCombo = 28123;
constexpr int kIdList = 28124;
constexpr int kIdNotMapped = 28127;
constexpr int kIdMapped = 28144;
constexpr UINT kIdsNotMapped = 27922;
constexpr UINT kIdsMapped = 27923;
constexpr UINT kIdsSaveQuestion = 27924;
constexpr UINT kIdsSaveCaption = 27925;
constexpr UINT kIdsEllipsis = 27927;
constexpr int kFirstTab = 104;
constexpr int kSecondTab = 196;
constexpr LPARAM kComboDefault = 0xFFFF;
constexpr LPARAM kComboFallback = 0xFFFE;

void copyName(char* out, size_t size, LPCSTR name)
{
    std::memset(out, 0, size);
    lstrcpyn(out, name ? name : "", static_cast<int>(size));
}

// The first available item named name, or null.
const FMapItem* findAvailable(MemHandle available, LPCSTR name)
{
    for (int i = 0; const FMapItem* item = fontmap::Item(available, i); ++i)
        if (std::strcmp(item->name, name) == 0)
            return item;
    return nullptr;
}

const PanoseNumber* candidatePanose(int index, void* user)
{
    const FMapItem* item = fontmap::Item(static_cast<MemHandle>(reinterpret_cast<uintptr_t>(user)), index);
    return item ? &item->panose : nullptr;
}

void takeAvailable(FMapItem* result, const FMapItem& available, int32_t kind)
{
    copyName(result->name, sizeof result->name, available.name);
    result->panose = available.panose;
    result->substitute = available.user;
    result->matchKind = kind;
}

void takeDefault(FMapItem* result, const FMapSettings& settings, const FMapItem& available)
{
    copyName(result->name, sizeof result->name, settings.defaultSubstitute);
    result->panose = settings.panose;
    result->flags = (result->flags | kFMapItemDefault) & ~kFMapItemFallback;
    result->substitute = available.user;
    result->matchKind = kFMapByDefault;
}

void takeFallback(FMapItem* result)
{
    copyName(result->name, sizeof result->name, FMapGetFallback());
    result->panose = fontmap::FallbackPanose();
    result->flags = (result->flags | kFMapItemFallback) & ~kFMapItemDefault;
    result->substitute = -1;
    result->matchKind = kFMapByName;
}

// The substitute of one request (Algorithms of the mapping run, step 5).
FMapItem mapRequest(fontmap::Mapper& mapper, const FMapItem& request, MemHandle available)
{
    FMapItem result = {};
    result.user = request.user;
    result.flags = kFMapItemShown;
    const FMapItem* found = findAvailable(available, request.name);
    if (found) {
        takeAvailable(&result, *found, kFMapByName);
        return result;
    }
    for (const FMapRule& rule : mapper.table.rules) {
        if (std::strcmp(rule.missing, request.name) != 0)
            continue;
        mapper.detail = kFMapDetailRuleExists;
        found = findAvailable(available, rule.substitute);
        if (!found)
            break;
        takeAvailable(&result, *found, kFMapByName);
        if (rule.kind == kFMapRuleDefault)
            result.flags |= kFMapItemDefault;
        else if (rule.kind == kFMapRuleFallback)
            result.flags |= kFMapItemFallback;
        return result;
    }
    auto* matcher = reinterpret_cast<FMapMatcher*>(mapper.matcher);
    int best = 0;
    uint16_t distance = kFMapNoMatch;
    FMapBestMatches(matcher, &best, &distance, &request.panose, 1, FMapListCount(available), candidatePanose,
                    reinterpret_cast<void*>(static_cast<uintptr_t>(available)));
    if (distance != kFMapNoMatch && fontmap::Item(available, best)) {
        takeAvailable(&result, *fontmap::Item(available, best), kFMapByPanose);
        return result;
    }
    found = findAvailable(available, mapper.table.settings.defaultSubstitute);
    if (found)
        takeDefault(&result, mapper.table.settings, *found);
    else
        takeFallback(&result);
    return result;
}

// ---- The dialog ----

struct DialogData {
    fontmap::Mapper* mapper;
    FMapHandle handle;
};

DialogData* dialogData(HWND dialog)
{
    return reinterpret_cast<DialogData*>(::GetWindowLongPtr(dialog, DWLP_USER));
}

// The text shown for a result's substitute.
std::string substituteText(const fontmap::Mapper& mapper, const FMapItem& result)
{
    if (result.flags & kFMapItemDefault)
        return mapper.table.settings.displayName;
    if (result.flags & kFMapItemFallback)
        return fontmap::FallbackDisplayName();
    return result.name;
}

// The text cut with the ellipsis until it is narrower than width pixels in the list's font.
std::string fitText(HWND list, std::string text, int width)
{
    std::string collapsed;
    for (char c : text)
        if (c != ' ' || collapsed.empty() || collapsed.back() != ' ')
            collapsed.push_back(c);
    DcWindow window(list);
    HDC hdc = window.dc();
    if (!hdc)
        return collapsed;
    DcSelect font(hdc, reinterpret_cast<HGDIOBJ>(::SendMessage(list, WM_GETFONT, 0, 0)));
    auto widthOf = [hdc](const std::string& s) {
        SIZE size = {};
        GetTextExtentPoint32(hdc, s.c_str(), static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    if (widthOf(collapsed) < width)
        return collapsed;
    const char* loaded = ResLoadString(kIdsEllipsis);
    const std::string ellipsis = loaded && *loaded ? loaded : "...";
    for (size_t cut = ellipsis.size(); cut <= collapsed.size(); ++cut) {
        std::string shown = collapsed.substr(0, collapsed.size() - cut) + ellipsis;
        if (widthOf(shown) < width)
            return shown;
    }
    return ellipsis;
}

void fillList(HWND dialog, fontmap::Mapper& mapper)
{
    const MemHandle requests = mapper.requests;
    mapper.order.clear();
    for (int i = 0; i < std::min(FMapListCount(requests), FMapListCount(mapper.result)); ++i)
        mapper.order.push_back(i);
    std::stable_sort(mapper.order.begin(), mapper.order.end(), [requests](int a, int b) {
        return std::strcmp(fontmap::Item(requests, a)->name, fontmap::Item(requests, b)->name) < 0;
    });
    HWND list = ::GetDlgItem(dialog, kIdList);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The columns in pixels of the dialog's font, nine tenths of the space between tab stops.
    RECT columns = {0, 0, kFirstTab, kSecondTab - kFirstTab};
    MapDialogRect(dialog, &columns);
    const int first = columns.right * 9 / 10;
    const int second = MulDiv(kSecondTab - kFirstTab, columns.right, kFirstTab) * 9 / 10;
    for (int index : mapper.order) {
        const FMapItem& result = *fontmap::Item(mapper.result, index);
        const std::string line = fitText(list, fontmap::Item(requests, index)->name, first) + "\t" +
                                 fitText(list, substituteText(mapper, result), second) + "\t" +
                                 ResLoadString((result.flags & kFMapItemShown) ? kIdsMapped : kIdsNotMapped);
        const LRESULT at = ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        ::SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), index);
    }
}

void fillCombo(HWND dialog, const fontmap::Mapper& mapper)
{
    HWND combo = ::GetDlgItem(dialog, kIdCombo);
    ::SendMessage(combo, CB_RESETCONTENT, 0, 0);
    auto add = [combo](LPCSTR text, LPARAM data) {
        const LRESULT at = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ::SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
    };
    add(mapper.table.settings.displayName, kComboDefault);
    add(fontmap::FallbackDisplayName(), kComboFallback);
    for (int i = 0; const FMapItem* item = fontmap::Item(mapper.available, i); ++i)
        add(item->name, static_cast<LPARAM>(i));
}

// The result of the request selected in the list, or null.
FMapItem* selectedResult(HWND dialog, fontmap::Mapper& mapper)
{
    HWND list = ::GetDlgItem(dialog, kIdList);
    const LRESULT at = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    if (at < 0)
        return nullptr;
    const LRESULT index = ::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    return fontmap::Item(mapper.result, static_cast<int>(index));
}

void showSelection(HWND dialog, fontmap::Mapper& mapper)
{
    const FMapItem* result = selectedResult(dialog, mapper);
    if (!result)
        return;
    const std::string text = substituteText(mapper, *result);
    HWND combo = ::GetDlgItem(dialog, kIdCombo);
    ::SendMessage(combo, CB_SETCURSEL,
                  static_cast<WPARAM>(::SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(text.c_str()))),
                  0);
    ::CheckDlgButton(dialog, kIdNotMapped, (result->flags & kFMapItemShown) ? BST_UNCHECKED : BST_CHECKED);
    ::CheckDlgButton(dialog, kIdMapped, (result->flags & kFMapItemShown) ? BST_CHECKED : BST_UNCHECKED);
}

// After a change of the selected result: the list again, the same request selected.
void refresh(HWND dialog, fontmap::Mapper& mapper)
{
    HWND list = ::GetDlgItem(dialog, kIdList);
    const LRESULT at = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    FMapListSetChanged(mapper.result, true);
    fillList(dialog, mapper);
    ::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    showSelection(dialog, mapper);
}

void chooseSubstitute(HWND dialog, fontmap::Mapper& mapper)
{
    FMapItem* result = selectedResult(dialog, mapper);
    HWND combo = ::GetDlgItem(dialog, kIdCombo);
    const LRESULT at = ::SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (!result || at < 0)
        return;
    const LPARAM choice = ::SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    // The default substitute and the fallback font are taken as the mapping run takes them, so
    // that the font manager, which reads the reference, uses the font the user chose.
    if (choice == kComboFallback) {
        takeFallback(result);
    } else if (choice == kComboDefault) {
        const FMapItem* found = findAvailable(mapper.available, mapper.table.settings.defaultSubstitute);
        if (found) {
            takeDefault(result, mapper.table.settings, *found);
        } else {
            takeFallback(result);
            result->flags = (result->flags | kFMapItemDefault) & ~kFMapItemFallback;
            copyName(result->name, sizeof result->name, mapper.table.settings.defaultSubstitute);
            result->panose = mapper.table.settings.panose;
        }
    } else if (const FMapItem* chosen = fontmap::Item(mapper.available, static_cast<int>(choice))) {
        takeAvailable(result, *chosen, kFMapByName);
        result->flags &= ~(kFMapItemDefault | kFMapItemFallback);
    } else {
        return;
    }
    result->flags |= kFMapItemChanged;
    refresh(dialog, mapper);
}

void setShown(HWND dialog, fontmap::Mapper& mapper, bool shown)
{
    FMapItem* result = selectedResult(dialog, mapper);
    if (!result || ((result->flags & kFMapItemShown) != 0) == shown) {
        ::CheckDlgButton(dialog, shown ? kIdMapped : kIdNotMapped, BST_CHECKED);
        return;
    }
    result->flags = (shown ? result->flags | kFMapItemShown : result->flags & ~kFMapItemShown) | kFMapItemChanged;
    refresh(dialog, mapper);
}

// OK: the changed results may become permanent rules. False when the user went back.
bool confirm(HWND dialog, DialogData& data)
{
    fontmap::Mapper& mapper = *data.mapper;
    if (!FMapListChanged(mapper.result))
        return true;
    const std::string question = ResLoadString(kIdsSaveQuestion);
    const int answer = ::MessageBox(dialog, question.c_str(), ResLoadString(kIdsSaveCaption), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES)
        return true;
    for (int i = 0; i < std::min(FMapListCount(mapper.result), FMapListCount(mapper.requests)); ++i) {
        const FMapItem& result = *fontmap::Item(mapper.result, i);
        if (!(result.flags & kFMapItemChanged))
            continue;
        const FMapRuleKind kind = (result.flags & kFMapItemDefault)    ? kFMapRuleDefault
                                  : (result.flags & kFMapItemFallback) ? kFMapRuleFallback
                                                                       : kFMapRuleNamed;
        // A rule that cannot be kept is skipped; the mapper's detail status says why.
        (void)FMapAddRule(data.handle, fontmap::Item(mapper.requests, i)->name, result.name, kind);
    }
    return true;
}

void initDialog(HWND dialog, DialogData& data)
{
    fontmap::Mapper& mapper = *data.mapper;
    // The tab stops are converted with the list's font, so they are set once it has it.
    UiSetDialogFontEx(dialog, 0, CfgGet3DLook(0));
    const int tabs[2] = {kFirstTab, kSecondTab};
    ::SendDlgItemMessage(dialog, kIdList, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(tabs));
    fillList(dialog, mapper);
    fillCombo(dialog, mapper);
    HWND list = ::GetDlgItem(dialog, kIdList);
    if (::SendMessage(list, LB_GETCOUNT, 0, 0) > 0) {
        ::SendMessage(list, LB_SETCURSEL, 0, 0);
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(kIdList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    FMapListSetChanged(mapper.result, false);
    ::CheckDlgButton(dialog, kIdMapped, BST_CHECKED);
    ::CheckDlgButton(dialog, kIdNotMapped, BST_UNCHECKED);
    UiCenterOnParent(dialog);
}

INT_PTR CALLBACK mappingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* data = dialogData(dialog);
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        initDialog(dialog, *reinterpret_cast<DialogData*>(lParam));
        return TRUE;
    case WM_CLOSE:
        ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (!data)
            return FALSE;
        switch (LOWORD(wParam)) {
        case kIdList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                showSelection(dialog, *data->mapper);
            return TRUE;
        case kIdCombo:
            if (HIWORD(wParam) == CBN_SELENDOK)
                chooseSubstitute(dialog, *data->mapper);
            return TRUE;
        case kIdMapped:
        case kIdNotMapped:
            if (HIWORD(wParam) == BN_CLICKED)
                setShown(dialog, *data->mapper, LOWORD(wParam) == kIdMapped);
            return TRUE;
        case IDOK:
            if (confirm(dialog, *data))
                ::EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<INT_PTR>(UiCtlColor3D(message, wParam, lParam, CfgGet3DLook(0)));
        return FALSE;
    }
}

} // namespace

MemHandle FMapRun(FMapHandle handle, MemHandle available, MemHandle requests, HWND owner, int aliasDirection,
                  int dialogMode, int* cancelled)
{
    if (cancelled)
        *cancelled = 0;
    fontmap::Mapper* mapper = fontmap::FindMapper(handle);
    const int requestCount = FMapListCount(requests);
    if (!mapper || FMapListCount(available) == 0 || requestCount == 0)
        return 0;
    for (int i = 0; i < requestCount; ++i)
        for (const FMapAlias& alias : mapper->table.aliases) {
            FMapItem* request = fontmap::Item(requests, i);
            if (aliasDirection == 0 && std::strcmp(alias.second, request->name) == 0) {
                copyName(request->name, sizeof request->name, alias.first);
                mapper->detail = kFMapDetailAliasBySecond;
                break;
            }
            if (aliasDirection == 1 && std::strcmp(alias.first, request->name) == 0) {
                copyName(request->name, sizeof request->name, alias.second);
                mapper->detail = kFMapDetailAliasByFirst;
                break;
            }
        }
    FMapSetTolerance(reinterpret_cast<FMapMatcher*>(mapper->matcher), mapper->table.settings.tolerance);

    MemHandle result = 0;
    if (!FMapListCreate(&result, kFMapListItems, sizeof(FMapItem), requestCount, fontmap::kItemsPerPage))
        return 0;
    for (int i = 0; i < requestCount; ++i) {
        const FMapItem mapped = mapRequest(*mapper, *fontmap::Item(requests, i), available);
        if (FMapListAppend(result, &mapped, &mapper->detail) < 0) {
            FMapListFree(result);
            return 0;
        }
    }

    const bool show = dialogMode == kFMapDialogAlways || (dialogMode == kFMapDialogAsk && mapper->table.settings.ask);
    if (!show)
        return result;
    mapper->result = result;
    mapper->available = available;
    mapper->requests = requests;
    const int answer = FMapShowDialog(owner, handle);
    // The dialog may have closed the mapper's table; the handle is looked up again.
    if ((mapper = fontmap::FindMapper(handle)) != nullptr)
        mapper->result = mapper->available = mapper->requests = 0;
    if (answer == kFMapCancelled) {
        FMapListFree(result);
        if (cancelled)
            *cancelled = 1;
        return 0;
    }
    return result;
}

int FMapShowDialog(HWND owner, FMapHandle handle)
{
    fontmap::Mapper* mapper = fontmap::FindMapper(handle);
    if (!mapper)
        return kFMapBadFile;
    DialogData data = {mapper, handle};
    const INT_PTR answer = ::DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(kIdDialog), owner,
                                            &mappingDialogProc, reinterpret_cast<LPARAM>(&data));
    if (answer == IDOK)
        return kFMapOk;
    return answer == IDCANCEL ? static_cast<int>(kFMapCancelled) : static_cast<int>(kFMapBadFile);
}
