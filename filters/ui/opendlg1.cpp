// The entries of the open and save dialog extension and the hook it puts in front of the
// caller's: the preview, the information fields, the view list, the more/less button, the file
// type's folder, the media manager's button and the list or details view kept between dialogs.
#include "filters/ui/opendlg.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {

// The media manager program; its button is enabled only when it is installed.
constexpr char kMediaManager[] = "Marquell.exe";
constexpr DWORD kWrapperFlags = 0x280020; // hook, Explorer style, long names

// Texts: the more/less button while the extra part shows and while it is hidden, the question
// and the warning of the information fields, the entries of the view list.
constexpr UINT IDS_OPENDLG_LESS = 21810;
constexpr UINT IDS_OPENDLG_MORE = 21811;
constexpr UINT IDS_OPENDLG_NOTHING_FOUND = 21812;
constexpr UINT IDS_OPENDLG_STORE_QUESTION = 21813;
constexpr UINT IDS_OPENDLG_STORE_FAILED = 21814;
constexpr UINT IDS_OPENDLG_VIEW_FIRST = 21815;
constexpr int kViewEntries = 2;
// The collapsed dialog ends this far below the more/less button.
constexpr int kBelowButton = 6;
// The keyword search dialog: its expression and the box that searches the folders below too.
constexpr UINT IDD_OPENDLG_SEARCH = 3400;
constexpr int IDC_SEARCH_EXPRESSION = 3401;
constexpr int IDC_SEARCH_ALL = 3402;
constexpr int kMostKeywordText = 255;
// The side of the picture in the preview area of an open dialog.
constexpr int kPreviewPixels = 100;
// OK and Cancel stand in a column right of the dialog's controls: this far (dialog units) from
// them and from the top, Cancel this far below OK, as wide as the preview frame or else these.
constexpr int kButtonMargin = 3;
constexpr int kButtonGap = 4;
constexpr int kOpenButtonWidth = 110;
constexpr int kSaveButtonWidth = 42;

struct OpenDlgState {
    LPCCHOOKPROC callerHook = nullptr;
    LPARAM next = 0; // the caller's custom data, handed back to its hook
    BOOL open = TRUE;
    BOOL look3d = FALSE;
    const char* filter = nullptr;
    std::string defaultExtension;
    std::string patterns;
    std::string resultName;
    std::string lastName;
    bool severalFiles = false;
    DWORD typeIndex = 0;
    bool alternativeChosen = false;
    bool confirmed = false;   // the dialog closes with a name
    bool infoChanged = false; // an information field was edited
    int viewMode = 0;
    bool expanded = true;
    SIZE fullSize{0, 0};      // the dialog's size with its extra part
    std::string keywords;     // the last search expression
    bool searchAll = false;
    // While a keyword search's result is listed: the places of the file list and the name edit
    // before they were widened, and whether the details view showed.
    bool searchLayout = false;
    RECT listRect{};
    RECT nameRect{};
    bool detailsBefore = false;
};

// The folder controls that the search layout hides, the file list and the name edit taking
// their room.
constexpr int kSearchHidden[] = {IDC_FILE_DIRS, IDC_FILE_PATH, IDC_FILE_TOOLBAR};

// The states of the dialogs that run, by their child window; nested dialogs add theirs.
std::map<HWND, OpenDlgState*>& running()
{
    static std::map<HWND, OpenDlgState*> states;
    return states;
}

OpenDlgState* stateOf(HWND child)
{
    auto it = running().find(child);
    return it == running().end() ? nullptr : it->second;
}

UINT_PTR askCaller(OpenDlgState& state, HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    return state.callerHook ? state.callerHook(child, message, wParam, lParam) : 0;
}

// The patterns of the file type (from 1) of the filter list, and the extension of its first
// pattern unless that is "*".
void readType(OpenDlgState& state, const char* filter, DWORD index, const char* recordExtension)
{
    state.typeIndex = index;
    state.patterns.clear();
    state.defaultExtension = recordExtension ? recordExtension : "";
    if (!filter || index == 0) return;
    const char* p = filter;
    for (DWORD i = 1; *p && i < index; ++i) {
        p += strlen(p) + 1;
        if (*p) p += strlen(p) + 1;
    }
    if (!*p) return;
    p += strlen(p) + 1;
    state.patterns = p;
    std::string first = state.patterns.substr(0, state.patterns.find(';'));
    const size_t dot = first.rfind('.');
    if (dot != std::string::npos && first.substr(dot + 1) != "*") state.defaultExtension = first.substr(dot + 1);
}

std::string queryText(HWND child, UINT message)
{
    char text[MAX_PATH * 2] = {};
    const LRESULT length = ::SendMessage(::GetParent(child), message, sizeof text, reinterpret_cast<LPARAM>(text));
    return length > 0 ? text : "";
}

// The name the dialog shows now, built from the typed or selected name and the folder.
std::string currentName(OpenDlgState& state, HWND child)
{
    std::string name;
    const std::string spec = queryText(child, CDM_GETSPEC);
    const std::string folder = queryText(child, CDM_GETFOLDERPATH);
    OpenDlgBuildName(spec.c_str(), state.patterns.c_str(), state.defaultExtension.c_str(), state.severalFiles,
                     folder.c_str(), &name);
    return name;
}

// The own procedures of the windows the wrapper subclasses: the preview area and the system
// dialog's tool bar.
std::map<HWND, WNDPROC>& ownProcs()
{
    static std::map<HWND, WNDPROC> procs;
    return procs;
}

void subclass(HWND window, WNDPROC proc)
{
    ownProcs()[window] =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

LRESULT callOwn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = ownProcs().find(window);
    if (it == ownProcs().end()) return ::DefWindowProc(window, message, wParam, lParam);
    const WNDPROC own = it->second;
    if (message == WM_NCDESTROY) ownProcs().erase(it);
    return ::CallWindowProc(own, window, message, wParam, lParam);
}

OpenDlgPreview previewOf(OpenDlgState& state, HWND child)
{
    const bool on = ::IsDlgButtonChecked(child, OPENDLG_PREVIEW_CHECK) == BST_CHECKED;
    return OpenDlgPreview{on ? state.lastName.c_str() : "", ::GetDlgItem(child, OPENDLG_PREVIEW_AREA), state.typeIndex};
}

// Every repaint of the preview area asks the caller to paint the preview.
LRESULT CALLBACK previewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = callOwn(window, message, wParam, lParam);
    if (message == WM_PAINT) {
        HWND child = ::GetParent(window);
        if (OpenDlgState* state = stateOf(child)) {
            OpenDlgPreview preview = previewOf(*state, child);
            askCaller(*state, child, OPENDLG_PAINT_PREVIEW, 0, reinterpret_cast<LPARAM>(&preview));
        }
    }
    return result;
}

// The list or details choice of the system dialog's tool bar, kept while the program runs: the
// command of its details button (the one with this image) and whether that was left checked.
constexpr int kDetailsImage = 3;
struct ViewChoice {
    int command = -1;
    bool checked = false;
};
ViewChoice& viewChoice()
{
    static ViewChoice choice;
    return choice;
}

LRESULT CALLBACK toolbarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = callOwn(bar, message, wParam, lParam);
    if (message == WM_LBUTTONUP)
        viewChoice().checked = ::SendMessage(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(viewChoice().command), 0) == 1;
    return result;
}

// Follows the tool bar's details button and, when it was left checked in an earlier dialog,
// clicks it again.
void keepViewChoice(HWND dialog)
{
    HWND bar = ::FindWindowEx(dialog, nullptr, TOOLBARCLASSNAME, nullptr);
    if (!bar) return;
    const LRESULT count = ::SendMessage(bar, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TBBUTTON button{};
        if (!::SendMessage(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button)) ||
            button.iBitmap != kDetailsImage)
            continue;
        viewChoice().command = button.idCommand;
        subclass(bar, toolbarProc);
        RECT rc{};
        if (viewChoice().checked &&
            ::SendMessage(bar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc))) {
            const LPARAM middle = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
            ::SendMessage(bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
            ::SendMessage(bar, WM_LBUTTONUP, 0, middle);
        }
        return;
    }
}

void paintPreview(OpenDlgState& state, HWND child)
{
    OpenDlgPreview preview = previewOf(state, child);
    askCaller(state, child, OPENDLG_PAINT_PREVIEW, 0, reinterpret_cast<LPARAM>(&preview));
    if (preview.window) ::InvalidateRect(preview.window, nullptr, TRUE);
}

std::string text(UINT id)
{
    const char* loaded = ResLoadString(id);
    return loaded ? loaded : "";
}

// Before the file changes or the dialog closes, edited information fields are stored by the
// caller when the user wants them (a failure is told), or the name is announced again so that
// the caller shows the fields as they were.
void storePendingInfo(OpenDlgState& state, HWND child)
{
    if (!state.infoChanged) return;
    state.infoChanged = false;
    char title[MAX_PATH] = {};
    ::GetWindowText(::GetParent(child), title, sizeof title);
    const LPARAM name = reinterpret_cast<LPARAM>(state.lastName.c_str());
    if (::MessageBox(child, text(IDS_OPENDLG_STORE_QUESTION).c_str(), title, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        if (askCaller(state, child, OPENDLG_STORE_INFO, 0, name) == 0)
            ::MessageBox(child, text(IDS_OPENDLG_STORE_FAILED).c_str(), title, MB_OK | MB_ICONWARNING);
    } else {
        askCaller(state, child, OPENDLG_NAME_CHANGED, 0, name);
    }
}

// Shows the extra part (the template's controls below the more/less button, enabled) at the
// dialog's full size, or hides it by ending the dialog just below the button.
void showExtraPart(OpenDlgState& state, HWND child, bool expand)
{
    HWND button = ::GetDlgItem(child, OPENDLG_MORE);
    if (!button) return;
    state.expanded = expand;
    ::SetWindowText(button, text(expand ? IDS_OPENDLG_LESS : IDS_OPENDLG_MORE).c_str());
    RECT below{};
    ::GetWindowRect(button, &below);
    for (HWND h = ::GetWindow(child, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT rc{};
        ::GetWindowRect(h, &rc);
        if (rc.top >= below.bottom) ::EnableWindow(h, expand);
    }
    HWND dialog = ::GetParent(child);
    RECT window{};
    ::GetWindowRect(dialog, &window);
    const int height = expand ? state.fullSize.cy : static_cast<int>(below.bottom + kBelowButton - window.top);
    ::SetWindowPos(dialog, nullptr, 0, 0, state.fullSize.cx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The description of the file type (from 1) in the filter list.
std::string typeText(const char* filter, DWORD index)
{
    const char* p = filter;
    for (DWORD i = 1; p && *p && i < index; ++i) {
        p += strlen(p) + 1;
        if (*p) p += strlen(p) + 1;
    }
    return p && *p ? p : "";
}

// Another file type: the caller may name its folder, which the dialog then lists.
void announceType(OpenDlgState& state, HWND child)
{
    const std::string description = typeText(state.filter, state.typeIndex);
    OpenDlgTypeChange change{description.c_str(), {}};
    askCaller(state, child, OPENDLG_TYPE_CHANGED, 0, reinterpret_cast<LPARAM>(&change));
    change.folder[sizeof change.folder - 1] = '\0';
    const DWORD attributes = change.folder[0] ? ::GetFileAttributes(change.folder) : INVALID_FILE_ATTRIBUTES;
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    // The dialog lists a folder typed as the name and confirmed.
    HWND dialog = ::GetParent(child);
    ::SetDlgItemText(dialog, IDC_FILE_NAME, change.folder);
    ::SendMessage(dialog, WM_COMMAND, IDOK, 0);
}

INT_PTR CALLBACK searchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* state = reinterpret_cast<OpenDlgState*>(::GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        state = reinterpret_cast<OpenDlgState*>(lParam);
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        ::SendDlgItemMessage(dialog, IDC_SEARCH_EXPRESSION, EM_LIMITTEXT, kMostKeywordText, 0);
        ::SetDlgItemText(dialog, IDC_SEARCH_EXPRESSION, state->keywords.c_str());
        ::CheckDlgButton(dialog, IDC_SEARCH_ALL, state->searchAll ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        if (LOWORD(wParam) == IDOK && state) {
            char expression[kMostKeywordText + 1] = {};
            ::GetDlgItemText(dialog, IDC_SEARCH_EXPRESSION, expression, sizeof expression);
            state->keywords = expression;
            state->searchAll = ::IsDlgButtonChecked(dialog, IDC_SEARCH_ALL) == BST_CHECKED;
        }
        ::EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// A control's rectangle in its dialog's client coordinates.
RECT placeOf(HWND dialog, HWND control)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void placeControl(HWND control, const RECT& rect)
{
    ::SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// The search layout: the result is a plain list (the details view gives way to it), and the
// file list and the name edit reach over the folder controls, which are hidden.
void enterSearchLayout(OpenDlgState& state, HWND dialog)
{
    HWND list = ::GetDlgItem(dialog, IDC_FILE_LIST);
    HWND name = ::GetDlgItem(dialog, IDC_FILE_NAME);
    if (state.searchLayout || !list || !name)
        return;
    HWND details = ::GetDlgItem(dialog, IDC_FILE_DETAILS);
    state.detailsBefore = details && ::IsWindowVisible(details);
    if (state.detailsBefore)
        ::SendMessage(dialog, WM_COMMAND, IDC_FILE_VIEW_LIST, 0);
    state.searchLayout = true;
    state.listRect = placeOf(dialog, list);
    state.nameRect = placeOf(dialog, name);
    LONG right = state.listRect.right;
    for (int id : kSearchHidden) {
        if (HWND control = ::GetDlgItem(dialog, id)) {
            right = std::max(right, placeOf(dialog, control).right);
            ::ShowWindow(control, SW_HIDE);
        }
    }
    placeControl(list, RECT{state.listRect.left, state.listRect.top, right, state.listRect.bottom});
    placeControl(name, RECT{state.nameRect.left, state.nameRect.top, right, state.nameRect.bottom});
}

// The folder's own listing is back (another folder or file type): so is the layout.
void leaveSearchLayout(OpenDlgState& state, HWND dialog)
{
    if (!state.searchLayout)
        return;
    state.searchLayout = false;
    if (HWND list = ::GetDlgItem(dialog, IDC_FILE_LIST))
        placeControl(list, state.listRect);
    if (HWND name = ::GetDlgItem(dialog, IDC_FILE_NAME))
        placeControl(name, state.nameRect);
    for (int id : kSearchHidden)
        if (HWND control = ::GetDlgItem(dialog, id))
            ::ShowWindow(control, SW_SHOW);
    if (state.detailsBefore)
        ::SendMessage(dialog, WM_COMMAND, IDC_FILE_VIEW_DETAILS, 0);
}

// The keyword search: the files of the type in the dialog's folder (and below) whose keywords,
// as the caller reads them, match the expression take the place of the file list.
void searchKeywords(OpenDlgState& state, HWND child)
{
    if (::DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_OPENDLG_SEARCH), child, searchDialogProc,
                         reinterpret_cast<LPARAM>(&state)) != IDOK)
        return;
    OpenDlgSearch search;
    search.folder = queryText(child, CDM_GETFOLDERPATH);
    search.extension = state.defaultExtension.empty() ? "*" : state.defaultExtension;
    search.allFolders = state.searchAll;
    search.expression = state.keywords;
    search.keywordsOf = [&state, child](const std::string& path, std::string* keywords) {
        OpenDlgKeywordQuery query{path.c_str(), {}};
        const bool has = askCaller(state, child, OPENDLG_KEYWORDS, 0, reinterpret_cast<LPARAM>(&query)) != 0;
        query.keywords[sizeof query.keywords - 1] = '\0';
        *keywords = query.keywords;
        return has;
    };
    const std::vector<std::string> found = OpenDlgSearchFiles(search);
    HWND dialog = ::GetParent(child);
    if (found.empty()) {
        char title[MAX_PATH] = {};
        ::GetWindowText(dialog, title, sizeof title);
        ::MessageBox(child, text(IDS_OPENDLG_NOTHING_FOUND).c_str(), title, MB_OK | MB_ICONWARNING);
        return;
    }
    enterSearchLayout(state, dialog);
    HWND list = ::GetDlgItem(dialog, IDC_FILE_LIST);
    ::SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& path : found) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

// The preview area of an open dialog shows 100 by 100 pixels inside its frame, standing on its
// bottom left corner.
void sizePreviewArea(HWND child, HWND area)
{
    RECT outer{}, inner{};
    ::GetWindowRect(area, &outer);
    ::GetClientRect(area, &inner);
    const int width = kPreviewPixels + (outer.right - outer.left) - (inner.right - inner.left);
    const int height = kPreviewPixels + (outer.bottom - outer.top) - (inner.bottom - inner.top);
    POINT bottomLeft{outer.left, outer.bottom};
    ::ScreenToClient(child, &bottomLeft);
    ::SetWindowPos(area, nullptr, bottomLeft.x, bottomLeft.y - height, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Puts the system dialog's OK and Cancel into a column right of its controls, the dialog widened
// to hold the column.
void moveButtons(const OpenDlgState& state, HWND child)
{
    HWND dialog = ::GetParent(child);
    HWND ok = ::GetDlgItem(dialog, IDOK);
    HWND cancel = ::GetDlgItem(dialog, IDCANCEL);
    if (!ok || !cancel) return;
    RECT units{kButtonMargin, kButtonGap, state.open ? kOpenButtonWidth : kSaveButtonWidth, 0};
    ::MapDialogRect(dialog, &units);
    int width = units.right;
    if (HWND frame = ::GetDlgItem(child, OPENDLG_PREVIEW_FRAME)) {
        RECT rc{};
        ::GetWindowRect(frame, &rc);
        width = rc.right - rc.left;
    }
    RECT client{}, okRect{}, cancelRect{}, window{};
    ::GetClientRect(dialog, &client);
    ::GetWindowRect(ok, &okRect);
    ::GetWindowRect(cancel, &cancelRect);
    const int okHeight = okRect.bottom - okRect.top;
    const int left = client.right + units.left;
    ::SetWindowPos(ok, nullptr, left, units.left, width, okHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(cancel, nullptr, left, units.left + okHeight + units.top, width, cancelRect.bottom - cancelRect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(dialog, &window);
    ::SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + width + 2 * units.left,
                   window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool mediaManagerInstalled()
{
    char folder[MAX_PATH] = {};
    CfgGetProgramsDir(folder, sizeof folder);
    const std::string path = std::string(folder) + kMediaManager;
    const DWORD attributes = ::GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

UINT_PTR CALLBACK wrapperHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* record = reinterpret_cast<OPENFILENAME*>(lParam);
        auto* state = reinterpret_cast<OpenDlgState*>(record->lCustData);
        if (!state) return FALSE;
        running()[child] = state;
        // The caller's hook sees its own custom data.
        record->lCustData = state->next;
        readType(*state, record->lpstrFilter, record->nFilterIndex, record->lpstrDefExt);
        const UINT_PTR answer = askCaller(*state, child, message, wParam, lParam);
        record->lCustData = reinterpret_cast<LPARAM>(state);
        moveButtons(*state, child);
        if (::GetDlgItem(child, OPENDLG_PREVIEW_CHECK))
            ::CheckDlgButton(child, OPENDLG_PREVIEW_CHECK,
                             askCaller(*state, child, OPENDLG_INIT, 0, 0) ? BST_CHECKED : BST_UNCHECKED);
        if (HWND media = ::GetDlgItem(child, OPENDLG_MEDIA_MANAGER)) ::EnableWindow(media, mediaManagerInstalled());
        if (HWND area = ::GetDlgItem(child, OPENDLG_PREVIEW_AREA)) {
            subclass(area, previewProc);
            if (state->open) sizePreviewArea(child, area);
        }
        if (HWND name = ::GetDlgItem(::GetParent(child), IDC_FILE_NAME); name && record->nMaxFile > 0)
            ::SendMessage(name, EM_LIMITTEXT, record->nMaxFile - 1, 0);
        if (HWND view = ::GetDlgItem(child, OPENDLG_VIEW)) {
            for (int i = 0; i < kViewEntries; ++i)
                ::SendMessage(view, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text(IDS_OPENDLG_VIEW_FIRST + i).c_str()));
            ::SendMessage(view, CB_SETCURSEL, static_cast<WPARAM>(state->viewMode), 0);
        }
        return answer;
    }
    OpenDlgState* state = stateOf(child);
    if (!state) return FALSE;
    if (message == WM_DESTROY) {
        if (!state->confirmed) {
            storePendingInfo(*state, child);
            askCaller(*state, child, OPENDLG_CANCEL, 0, 0);
        }
        const UINT_PTR answer = askCaller(*state, child, message, wParam, lParam);
        running().erase(child);
        return answer;
    }
    if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
        switch (notify->hdr.code) {
        case CDN_INITDONE: {
            // Laid out, the dialog hides its extra part, stands in the middle of the screen and
            // shows the view chosen last.
            HWND dialog = ::GetParent(child);
            RECT window{};
            if (::GetDlgItem(child, OPENDLG_MORE)) {
                ::GetWindowRect(dialog, &window);
                state->fullSize = SIZE{window.right - window.left, window.bottom - window.top};
                showExtraPart(*state, child, false);
            }
            ::GetWindowRect(dialog, &window);
            ::SetWindowPos(dialog, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - (window.right - window.left)) / 2,
                           (::GetSystemMetrics(SM_CYSCREEN) - (window.bottom - window.top)) / 2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            keepViewChoice(dialog);
            break;
        }
        case CDN_FOLDERCHANGE:
            leaveSearchLayout(*state, ::GetParent(child));
            break;
        case CDN_TYPECHANGE:
            leaveSearchLayout(*state, ::GetParent(child));
            readType(*state, state->filter, notify->lpOFN ? notify->lpOFN->nFilterIndex : state->typeIndex,
                     notify->lpOFN ? notify->lpOFN->lpstrDefExt : nullptr);
            announceType(*state, child);
            break;
        case CDN_SELCHANGE: {
            const std::string name = currentName(*state, child);
            if (name != state->lastName) {
                storePendingInfo(*state, child);
                state->lastName = name;
                askCaller(*state, child, OPENDLG_NAME_CHANGED, 0, reinterpret_cast<LPARAM>(name.c_str()));
                paintPreview(*state, child);
            }
            break;
        }
        case CDN_FILEOK: {
            storePendingInfo(*state, child);
            askCaller(*state, child, OPENDLG_PREVIEW_STATE,
                      ::IsDlgButtonChecked(child, OPENDLG_PREVIEW_CHECK) == BST_CHECKED, 0);
            state->resultName = currentName(*state, child);
            const UINT_PTR keep =
                askCaller(*state, child, OPENDLG_OK, 0, reinterpret_cast<LPARAM>(state->resultName.c_str()));
            ::SetWindowLongPtr(child, DWLP_MSGRESULT, static_cast<LONG_PTR>(keep));
            state->confirmed = keep == 0;
            return keep != 0;
        }
        default:
            break;
        }
    } else if (message == WM_COMMAND) {
        switch (LOWORD(wParam)) {
        case OPENDLG_PREVIEW_CHECK:
            paintPreview(*state, child);
            return TRUE;
        case OPENDLG_MEDIA_MANAGER:
            state->alternativeChosen = true;
            ::SendMessage(::GetParent(child), WM_COMMAND, IDCANCEL, 0);
            return TRUE;
        case OPENDLG_INFO_FIRST:
        case OPENDLG_INFO_SECOND:
            if (HIWORD(wParam) == EN_CHANGE) state->infoChanged = true;
            break;
        case OPENDLG_VIEW:
            // Both entries list the same entries in the same order: the first as the dialog's
            // list, the second as its details. A search's result stays the plain list it is.
            if (HIWORD(wParam) == CBN_SELCHANGE) {
                state->viewMode = static_cast<int>(::SendDlgItemMessage(child, OPENDLG_VIEW, CB_GETCURSEL, 0, 0));
                if (!state->searchLayout)
                    ::SendMessage(::GetParent(child), WM_COMMAND,
                                  state->viewMode == 1 ? IDC_FILE_VIEW_DETAILS : IDC_FILE_VIEW_LIST, 0);
            }
            return TRUE;
        case OPENDLG_MORE:
            showExtraPart(*state, child, !state->expanded);
            return TRUE;
        case OPENDLG_SEARCH:
            searchKeywords(*state, child);
            return TRUE;
        default:
            break;
        }
    }
    return askCaller(*state, child, message, wParam, lParam);
}

// Runs the system dialog with the wrapper's hook in front of the caller's.
BOOL runDialog(OPENFILENAME* record, OpenDlgState& state, BOOL (*dialog)(LPOPENFILENAME))
{
    state.callerHook = (record->Flags & OFN_ENABLEHOOK) ? record->lpfnHook : nullptr;
    state.next = record->lCustData;
    state.filter = record->lpstrFilter;
    state.severalFiles = (record->Flags & OFN_ALLOWMULTISELECT) != 0;
    const DWORD flags = record->Flags;
    const LPCCHOOKPROC hook = record->lpfnHook;
    record->lCustData = reinterpret_cast<LPARAM>(&state);
    record->lpfnHook = wrapperHook;
    record->Flags |= kWrapperFlags;
    const BOOL chosen = dialog(record);
    record->Flags = flags;
    record->lpfnHook = hook;
    record->lCustData = state.next;
    if (chosen && !state.resultName.empty() && record->lpstrFile && state.resultName.size() < record->nMaxFile)
        strcpy(record->lpstrFile, state.resultName.c_str());
    return chosen;
}

} // namespace

int OpenDlgGetOpenName(OPENFILENAME* record, BOOL look3d)
{
    if (!record) return 1;
    OpenDlgState state;
    state.open = TRUE;
    state.look3d = look3d;
    const BOOL chosen = runDialog(record, state, GetOpenFileName);
    if (state.alternativeChosen) return 0;
    return chosen ? 2 : 1;
}

int OpenDlgGetSaveName(OPENFILENAME* record, BOOL look3d)
{
    if (!record) return 0;
    OpenDlgState state;
    state.open = FALSE;
    state.look3d = look3d;
    return runDialog(record, state, GetSaveFileName);
}
