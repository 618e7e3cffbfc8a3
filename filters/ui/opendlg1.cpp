// The entries of the open and save dialog extension and the hook it puts in front of the
// caller's.
#include "filters/ui/opendlg.h"

#include "foundation/cfg.h"
#include "platform/system/files.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstring>
#include <map>
#include <memory>

namespace {

// The media manager program; its button is enabled only when it is installed.
constexpr char kMediaManager[] = "Marquell.exe";
constexpr DWORD kWrapperFlags = 0x280020; // hook, Explorer style, long names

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
};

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

void paintPreview(OpenDlgState& state, HWND child)
{
    const bool on = ::IsDlgButtonChecked(child, OPENDLG_PREVIEW_CHECK) == BST_CHECKED;
    OpenDlgPreview preview{on ? state.lastName.c_str() : "", ::GetDlgItem(child, OPENDLG_PREVIEW_AREA),
                           state.typeIndex};
    askCaller(state, child, OPENDLG_PAINT_PREVIEW, 0, reinterpret_cast<LPARAM>(&preview));
    if (preview.window) ::InvalidateRect(preview.window, nullptr, TRUE);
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
        if (::GetDlgItem(child, OPENDLG_PREVIEW_CHECK))
            ::CheckDlgButton(child, OPENDLG_PREVIEW_CHECK,
                             askCaller(*state, child, OPENDLG_INIT, 0, 0) ? BST_CHECKED : BST_UNCHECKED);
        if (HWND media = ::GetDlgItem(child, OPENDLG_MEDIA_MANAGER)) ::EnableWindow(media, mediaManagerInstalled());
        return answer;
    }
    OpenDlgState* state = stateOf(child);
    if (!state) return FALSE;
    if (message == WM_DESTROY) {
        const UINT_PTR answer = askCaller(*state, child, message, wParam, lParam);
        running().erase(child);
        return answer;
    }
    if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<const OFNOTIFY*>(lParam);
        switch (notify->hdr.code) {
        case CDN_TYPECHANGE:
            readType(*state, state->filter, notify->lpOFN ? notify->lpOFN->nFilterIndex : state->typeIndex,
                     notify->lpOFN ? notify->lpOFN->lpstrDefExt : nullptr);
            break;
        case CDN_SELCHANGE: {
            const std::string name = currentName(*state, child);
            if (name != state->lastName) {
                state->lastName = name;
                askCaller(*state, child, OPENDLG_NAME_CHANGED, 0, reinterpret_cast<LPARAM>(name.c_str()));
                paintPreview(*state, child);
            }
            break;
        }
        case CDN_FILEOK: {
            askCaller(*state, child, OPENDLG_PREVIEW_STATE,
                      ::IsDlgButtonChecked(child, OPENDLG_PREVIEW_CHECK) == BST_CHECKED, 0);
            state->resultName = currentName(*state, child);
            const UINT_PTR keep =
                askCaller(*state, child, OPENDLG_OK, 0, reinterpret_cast<LPARAM>(state->resultName.c_str()));
            ::SetWindowLongPtr(child, DWLP_MSGRESULT, static_cast<LONG_PTR>(keep));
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
