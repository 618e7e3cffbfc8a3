#include "bars/toolbar/launcher.h"

#include "foundation/cfg.h"
#include "foundation/uiutil.h"
#include "foundation/util.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/wnd.h"
#include "platform/system/files.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "platform/window/controls.h"
#include "platform/window/resload.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kSectionBuffer = 4000;
constexpr size_t kNameBuffer = 260;

struct LauncherEntry {
    std::string name;
    std::string path;
    HICON icon = nullptr;
};

// The launcher menu while it is tracked: its entries and its widest entry in pixels.
struct LauncherState {
    std::vector<LauncherEntry> entries;
    int widest = 0;
    HMENU menu = nullptr;
};

LauncherState& launcher()
{
    static LauncherState state;
    return state;
}

// The program is a regular file that may be run (directories, missing files and files without
// execute permission are not programs).
bool isProgram(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributes(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return true;
}

// The small icon of a program: every program shows the generic application icon.
HICON smallIconOf(const std::string& path)
{
    if (!isProgram(path))
        return nullptr;
    return ::LoadIcon(nullptr, IDI_APPLICATION);
}

void startProgram(const std::string& path)
{
    STARTUPINFO startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The path names the program itself: no command line is parsed and no shell is involved.
    if (::CreateProcess(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
}

} // namespace

void RunLauncher(CPoint screen, CWnd* window)
{
    char iniPath[MAX_PATH] = {};
    if (CfgGetAppIniPath(iniPath, sizeof(iniPath)) == 0)
        return;
    std::vector<char> section(kSectionBuffer, '\0');
    if (::GetPrivateProfileSection("Applications", section.data(), kSectionBuffer, iniPath) == kSectionBuffer - 2)
        return;
    std::string baseDir = iniPath;
    const size_t slash = baseDir.find_last_of('\\');
    baseDir = slash != std::string::npos ? baseDir.substr(0, slash + 1) : std::string();

    LauncherState& state = launcher();
    state = LauncherState();
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    {
        DcWindow hdc(window != nullptr ? window->m_hWnd : nullptr);
        DcSelect font(hdc, UiGetDialogFont());
        const int iconSide = ::GetSystemMetrics(SM_CXSMICON);
        state.entries.reserve(kLauncherMaxEntries);
        for (const char* line = section.data(); *line != '\0' && static_cast<int>(state.entries.size()) < kLauncherMaxEntries;
             line += std::strlen(line) + 1) {
            const char* equals = std::strchr(line, '=');
            if (equals == nullptr)
                continue;
            std::string name(line, equals);
            std::string value(equals + 1);
            if (name.size() >= kNameBuffer || value.size() >= kNameBuffer)
                continue;
            char resolved[kNameBuffer * 2] = {};
            UtlResolvePath(baseDir.c_str(), value.c_str(), resolved);
            LauncherEntry entry{name, resolved, smallIconOf(resolved)};
            if (entry.icon == nullptr)
                continue;
            SIZE size{0, 0};
            ::GetTextExtentPoint32(hdc, name.c_str(), static_cast<int>(name.size()), &size);
            state.widest = std::max(state.widest, static_cast<int>(size.cx) + 2 * iconSide);
            state.entries.push_back(std::move(entry));
            menu.AppendMenu(MF_OWNERDRAW, state.entries.size(), reinterpret_cast<LPCSTR>(&state.entries.back()));
        }
    }
    if (state.entries.empty())
        return;
    state.menu = menu.GetSafeHmenu();
    const int choice = static_cast<int>(::TrackPopupMenu(state.menu, TPM_RETURNCMD, screen.x, screen.y, 0,
                                                         window != nullptr ? window->m_hWnd : nullptr, nullptr));
    std::vector<LauncherEntry> entries = std::move(state.entries);
    state = LauncherState();
    if (choice >= 1 && choice <= static_cast<int>(entries.size()))
        startProgram(entries[static_cast<size_t>(choice - 1)].path);
}

BOOL LauncherMenuMessage(UINT message, LPARAM lParam)
{
    LauncherState& state = launcher();
    if (state.menu == nullptr)
        return FALSE;
    const int iconSide = ::GetSystemMetrics(SM_CXSMICON);
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (mis->CtlType != ODT_MENU)
            return FALSE;
        mis->itemWidth = static_cast<UINT>(state.widest);
        mis->itemHeight = static_cast<UINT>(::MulDiv(iconSide, 5, 4));
        return TRUE;
    }
    if (message != WM_DRAWITEM)
        return FALSE;
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if (dis->CtlType != ODT_MENU || reinterpret_cast<HMENU>(dis->hwndItem) != state.menu)
        return FALSE;
    if (dis->itemID == static_cast<UINT>(-1) || dis->itemID == 0 || dis->itemID > state.entries.size())
        return TRUE;
    const LauncherEntry& entry = state.entries[dis->itemID - 1];
    DcSave saved(dis->hDC);
    ::SelectObject(dis->hDC, UiGetDialogFont());
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const COLORREF back = ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    ::SetBkColor(dis->hDC, back);
    ::SetTextColor(dis->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    ::ExtTextOut(dis->hDC, 0, 0, ETO_OPAQUE, &dis->rcItem, nullptr, 0, nullptr);
    const RECT& r = dis->rcItem;
    ::DrawIconEx(dis->hDC, r.left + iconSide / 2, r.top + (r.bottom - r.top - iconSide) / 2, entry.icon, iconSide,
                 iconSide, 0, nullptr, DI_NORMAL);
    RECT text = r;
    text.left += 2 * iconSide;
    ::DrawText(dis->hDC, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
               DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    return TRUE;
}
