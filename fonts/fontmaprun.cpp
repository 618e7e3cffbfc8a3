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

// The first available item named name, or -1.
int findAvailable(const FMapItem* items, uint32_t count, LPCSTR name)
{
    for (uint32_t i = 0; i < count; ++i)
        if (std::strcmp(items[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

const FMapItem* panoseCandidate(int index, void* user)
{
    return reinterpret_cast<const FMapItem*>(static_cast<const uint8_t*>(user) + index * sizeof(FMapItem));
}

const PanoseNumber* candidatePanose(int index, void* user)
{
    return &panoseCandidate(index, user)->panose;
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
FMapItem mapRequest(fontmap::Mapper& mapper, const FMapItem& request, const FMapItem* available, uint32_t count)
{
    FMapItem result = {};
    result.user = request.user;
    result.flags = kFMapItemShown;
    int found = findAvailable(available, count, request.name);
    if (found >= 0) {
        takeAvailable(&result, available[found], kFMapByName);
        return result;
    }
    for (const FMapRule& rule : mapper.table.rules) {
        if (std::strcmp(rule.missing, request.name) != 0)
            continue;
        mapper.detail = kFMapDetailRuleExists;
        found = findAvailable(available, count, rule.substitute);
        if (found < 0)
            break;
        takeAvailable(&result, available[found], kFMapByName);
        if (rule.kind == kFMapRuleDefault)
            result.flags |= kFMapItemDefault;
        else if (rule.kind == kFMapRuleFallback)
            result.flags |= kFMapItemFallback;
        return result;
    }
    auto* matcher = reinterpret_cast<FMapMatcher*>(mapper.matcher);
    int best = 0;
    uint16_t distance = kFMapNoMatch;
    FMapBestMatches(matcher, &best, &distance, &request.panose, 1, static_cast<int>(count), candidatePanose,
                    const_cast<FMapItem*>(available));
    if (distance != kFMapNoMatch && best >= 0 && static_cast<uint32_t>(best) < count) {
        takeAvailable(&result, available[best], kFMapByPanose);
        return result;
    }
    found = findAvailable(available, count, mapper.table.settings.defaultSubstitute);
    if (found >= 0)
        takeDefault(&result, mapper.table.settings, available[found]);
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
    uint32_t count = 0, resultCount = 0;
    const FMapItem* requests = fontmap::ListItems(mapper.requests, &count);
    const FMapItem* results = fontmap::ListItems(mapper.result, &resultCount);
    mapper.order.clear();
    for (uint32_t i = 0; i < std::min(count, resultCount); ++i)
        mapper.order.push_back(static_cast<int>(i));
    std::stable_sort(mapper.order.begin(), mapper.order.end(),
                     [requests](int a, int b) { return std::strcmp(requests[a].name, requests[b].name) < 0; });
    HWND list = ::GetDlgItem(dialog, kIdList);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    // The columns in pixels of the dialog's font, nine tenths of the space between tab stops.
    RECT columns = {0, 0, kFirstTab, kSecondTab - kFirstTab};
    MapDialogRect(dialog, &columns);
    const int first = columns.right * 9 / 10;
    const int second = MulDiv(kSecondTab - kFirstTab, columns.right, kFirstTab) * 9 / 10;
    for (int index : mapper.order) {
        const FMapItem& result = results[index];
        const std::string line = fitText(list, requests[index].name, first) + "\t" +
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
    uint32_t count = 0;
    const FMapItem* available = fontmap::ListItems(mapper.available, &count);
    for (uint32_t i = 0; i < count; ++i)
        add(available[i].name, static_cast<LPARAM>(i));
}

// The result of the request selected in the list, or null.
FMapItem* selectedResult(HWND dialog, fontmap::Mapper& mapper)
{
    HWND list = ::GetDlgItem(dialog, kIdList);
    const LRESULT at = ::SendMessage(list, LB_GETCURSEL, 0, 0);
    if (at < 0)
        return nullptr;
    const LRESULT index = ::SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(at), 0);
    uint32_t count = 0;
    FMapItem* results = fontmap::ListItems(mapper.result, &count);
    return results && index >= 0 && static_cast<uint32_t>(index) < count ? &results[index] : nullptr;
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
    mapper.resultChanged = true;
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
    uint32_t count = 0;
    const FMapItem* available = fontmap::ListItems(mapper.available, &count);
    // The default substitute and the fallback font are taken as the mapping run takes them, so
    // that the font manager, which reads the reference, uses the font the user chose.
    if (choice == kComboFallback) {
        takeFallback(result);
    } else if (choice == kComboDefault) {
        const int found = findAvailable(available, count, mapper.table.settings.defaultSubstitute);
        if (found >= 0) {
            takeDefault(result, mapper.table.settings, available[found]);
        } else {
            takeFallback(result);
            result->flags = (result->flags | kFMapItemDefault) & ~kFMapItemFallback;
            copyName(result->name, sizeof result->name, mapper.table.settings.defaultSubstitute);
            result->panose = mapper.table.settings.panose;
        }
    } else if (choice >= 0 && static_cast<uint32_t>(choice) < count) {
        takeAvailable(result, available[choice], kFMapByName);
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
    if (!mapper.resultChanged)
        return true;
    const std::string question = ResLoadString(kIdsSaveQuestion);
    const int answer = ::MessageBox(dialog, question.c_str(), ResLoadString(kIdsSaveCaption), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES)
        return true;
    uint32_t count = 0, requestCount = 0;
    const FMapItem* results = fontmap::ListItems(mapper.result, &count);
    const FMapItem* requests = fontmap::ListItems(mapper.requests, &requestCount);
    for (uint32_t i = 0; i < std::min(count, requestCount); ++i) {
        const FMapItem& result = results[i];
        if (!(result.flags & kFMapItemChanged))
            continue;
        const FMapRuleKind kind = (result.flags & kFMapItemDefault)    ? kFMapRuleDefault
                                  : (result.flags & kFMapItemFallback) ? kFMapRuleFallback
                                                                       : kFMapRuleNamed;
        // A rule that cannot be kept is skipped; the mapper's detail status says why.
        (void)FMapAddRule(data.handle, requests[i].name, result.name, kind);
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
    mapper.resultChanged = false;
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
    uint32_t availableCount = 0, requestCount = 0;
    const FMapItem* availableItems = fontmap::ListItems(available, &availableCount);
    FMapItem* requestItems = fontmap::ListItems(requests, &requestCount);
    if (!mapper || availableCount == 0 || requestCount == 0)
        return 0;
    for (uint32_t i = 0; i < requestCount; ++i)
        for (const FMapAlias& alias : mapper->table.aliases) {
            if (aliasDirection == 0 && std::strcmp(alias.second, requestItems[i].name) == 0) {
                copyName(requestItems[i].name, sizeof requestItems[i].name, alias.first);
                mapper->detail = kFMapDetailAliasBySecond;
                break;
            }
            if (aliasDirection == 1 && std::strcmp(alias.first, requestItems[i].name) == 0) {
                copyName(requestItems[i].name, sizeof requestItems[i].name, alias.second);
                mapper->detail = kFMapDetailAliasByFirst;
                break;
            }
        }
    FMapSetTolerance(reinterpret_cast<FMapMatcher*>(mapper->matcher), mapper->table.settings.tolerance);

    const DWORD size = static_cast<DWORD>(sizeof(uint32_t) + requestCount * sizeof(FMapItem));
    MemHandle result = MemAlloc(0, 0, size);
    auto* block = static_cast<uint32_t*>(MemLock(result, 0));
    if (!block)
        return 0;
    auto* results = reinterpret_cast<FMapItem*>(block + 1);
    for (uint32_t i = 0; i < requestCount; ++i)
        results[i] = mapRequest(*mapper, requestItems[i], availableItems, availableCount);
    *block = requestCount;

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
        MemFree(result);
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
