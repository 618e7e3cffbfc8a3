// Context help: help-id maps, requests to the help engine and the diagnostic box.
#include "foundation/help.h"

#include "foundation/foundation_internal.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/system/profile.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"
#include "platform/window/window.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kHelpTextSize = 512;

// Resource strings: the help-id diagnostic box (format with the context number, caption) and
// the message of the missing help viewer (format with the help file, caption).
enum : UINT {
    IDS_HELP_DIAG_FORMAT = 269,
    IDS_HELP_DIAG_CAPTION = 270,
    IDS_HELP_NOT_INSTALLED = 20982,
    IDS_HELP_CAPTION = 20983,
};

// The built-in engine: there is no viewer, so the user learns that help is not installed.
BOOL CALLBACK hlpNotInstalled(HWND, LPCSTR helpFile, UINT, ULONG_PTR)
{
    char format[kHelpTextSize];
    char caption[kHelpTextSize];
    char text[kHelpTextSize * 2];
    fndLoadString(IDS_HELP_NOT_INSTALLED, format, sizeof(format));
    fndLoadString(IDS_HELP_CAPTION, caption, sizeof(caption));
    std::snprintf(text, sizeof(text), format, platform::PathForUser(helpFile ? helpFile : "").c_str());
    fndMessageBox(text, caption, MB_OK | MB_ICONASTERISK);
    return FALSE;
}

struct HlpState {
    HelpEngineProc engine = hlpNotInstalled;
    std::string appHelpFile;
};

HlpState& hlpState()
{
    static HlpState state;
    return state;
}

BOOL hlpAsk(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    return hlpState().engine(owner, helpFile, command, data);
}

// Asks for help with the dialog's map, when it has one, and frees the map again.
void hlpAskWithMap(HMODULE module, UINT dialogId, HWND owner, LPCSTR helpFile, UINT command)
{
    HGLOBAL loaded = nullptr;
    const DWORD* map = HelpLoadIdMap(module, dialogId, &loaded);
    if (!map)
        return;
    hlpAsk(owner, helpFile, command, reinterpret_cast<ULONG_PTR>(map));
    FreeResource(loaded);
}

} // namespace

void HelpSetEngine(HelpEngineProc engine)
{
    hlpState().engine = engine ? engine : hlpNotInstalled;
}

const DWORD* HelpLoadIdMap(HMODULE module, UINT dialogId, HGLOBAL* loaded)
{
    *loaded = nullptr;
    HRSRC found = FindResource(module, MAKEINTRESOURCE(dialogId), MAKEINTRESOURCE(kHelpIdMapType));
    HGLOBAL data = found ? LoadResource(module, found) : nullptr;
    const DWORD* map = data ? static_cast<const DWORD*>(LockResource(data)) : nullptr;
    if (map)
        *loaded = data;
    return map;
}

int HelpOnWmHelp(HMODULE module, LPCSTR helpFile, int, const HELPINFO* info, UINT dialogId)
{
    hlpAskWithMap(module, dialogId, static_cast<HWND>(info->hItemHandle), helpFile, HELP_WM_HELP);
    return 1;
}

BOOL HelpAskWithIdMap(HWND window, LPCSTR helpFile, UINT command, const DWORD* map)
{
    return hlpAsk(window, helpFile, command, reinterpret_cast<ULONG_PTR>(map));
}

int HelpOnContextMenu(HMODULE module, LPCSTR helpFile, HWND window, DWORD screenPoint, UINT dialogId)
{
    POINT point = {GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window, &point);
    RECT client;
    GetClientRect(window, &client);
    if (!PtInRect(&client, point))
        return 0;
    hlpAskWithMap(module, dialogId, window, helpFile, HELP_CONTEXTMENU);
    return 1;
}

bool HelpHandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, UINT dialogId, INT_PTR* result)
{
    if (msg != WM_HELP && msg != WM_CONTEXTMENU)
        return false;
    char file[MAX_PATH];
    HelpGetAppHelpFile(file, sizeof(file));
    HMODULE module = ResGetResourceInstance();
    *result = msg == WM_HELP
                  ? HelpOnWmHelp(module, file, 0, reinterpret_cast<const HELPINFO*>(lParam), dialogId)
                  : HelpOnContextMenu(module, file, reinterpret_cast<HWND>(wParam), static_cast<DWORD>(lParam), dialogId);
    return true;
}

BOOL HelpShowContext(LPCSTR helpFile, HWND window, DWORD contextId)
{
    return hlpAsk(window, helpFile, HELP_CONTEXT, contextId);
}

void HelpSetAppHelpFile(LPCSTR path)
{
    hlpState().appHelpFile = path ? path : "";
}

int HelpGetAppHelpFile(LPSTR buffer, int length)
{
    if (length <= 0)
        return 0;
    fndCopyText(buffer, length, hlpState().appHelpFile.c_str());
    return static_cast<int>(std::string(buffer).size());
}

BOOL HelpShowTechSupport(HWND window)
{
    return hlpAsk(window, "TechSupp.hlp", HELP_CONTENTS, 0);
}

int HelpShowDiagnosticId(DWORD contextId)
{
    if (GetProfileInt("VIST_DIAG", "ZECYRFQOWAMVWC", 0) != 1)
        return 0;
    char format[kHelpTextSize];
    char caption[kHelpTextSize];
    char text[kHelpTextSize + 16];
    fndLoadString(IDS_HELP_DIAG_FORMAT, format, sizeof(format));
    fndLoadString(IDS_HELP_DIAG_CAPTION, caption, sizeof(caption));
    std::snprintf(text, sizeof(text), format, static_cast<unsigned long>(contextId));
    fndMessageBox(text, caption, MB_OK);
    return 1;
}
