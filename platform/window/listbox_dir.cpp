// Directory listings into list and combo boxes: LB_DIR and CB_DIR, DlgDirList,
// DlgDirListComboBox and DlgDirSelectEx. Folders are listed as "[name]".
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/files.h"

#include <cstring>

namespace platform {

namespace {

bool wanted(const WIN32_FIND_DATA& fd, UINT fileType)
{
    const DWORD kinds = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    DWORD extra = fd.dwFileAttributes & kinds;
    if (fileType & DDL_EXCLUSIVE)
        return (extra & fileType) != 0;
    // Plain files always; read-only, hidden and system files only when asked for.
    return (extra & ~fileType) == 0;
}

// Adds each entry of `pattern` that passes `accept`; returns the last index (or the error
// answer).
template <class Accept>
LRESULT addMatches(HWND box, const std::string& pattern, Accept accept, LRESULT last)
{
    WIN32_FIND_DATA fd;
    HANDLE find = FindFirstFile(pattern.c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE)
        return last;
    do {
        std::string entry;
        if (!accept(fd, &entry))
            continue;
        last = SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        if (last < 0)
            break;
    } while (FindNextFile(find, &fd));
    FindClose(find);
    return last;
}

// The folder part of a pattern, with its trailing backslash ("" for none).
std::string folderOf(const std::string& pattern)
{
    size_t cut = pattern.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
}

int fillBox(HWND dialog, LPSTR pathSpec, int boxId, int staticId, UINT fileType, bool combo)
{
    HWND box = boxId ? GetDlgItem(dialog, boxId) : nullptr;
    std::string path = pathSpec && *pathSpec ? pathSpec : "*.*";
    std::string folder;
    std::string file;
    DWORD attributes = GetFileAttributes(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        folder = path;
        file = "*.*";
    } else {
        folder = folderOf(path);
        file = path.substr(folder.size());
    }
    if (!folder.empty() && !SetCurrentDirectory(folder.c_str()))
        return FALSE;
    if (pathSpec)
        lstrcpyn(pathSpec, file.c_str(), MAX_PATH);
    if (box) {
        SendMessage(box, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
        SendMessage(box, combo ? CB_DIR : LB_DIR, fileType & ~static_cast<UINT>(DDL_POSTMSGS),
                    reinterpret_cast<LPARAM>(file.c_str()));
    }
    if (staticId) {
        char current[MAX_PATH];
        GetCurrentDirectory(sizeof(current), current);
        if (HWND label = GetDlgItem(dialog, staticId))
            SetWindowText(label, current);
    }
    return TRUE;
}

} // namespace

LRESULT ListBoxDir(HWND box, UINT fileType, LPCSTR pattern)
{
    std::string path = pattern && *pattern ? pattern : "*.*";
    LRESULT last = LB_ERR;
    if (!(fileType & DDL_EXCLUSIVE) || (fileType & ~static_cast<UINT>(DDL_EXCLUSIVE | DDL_DIRECTORY))) {
        last = addMatches(box, path, [&](const WIN32_FIND_DATA& fd, std::string* entry) {
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !wanted(fd, fileType))
                return false;
            *entry = fd.cFileName;
            return true;
        }, last);
    }
    if (fileType & DDL_DIRECTORY) {
        // Every folder is listed, whatever the file pattern.
        last = addMatches(box, folderOf(path) + "*", [](const WIN32_FIND_DATA& fd, std::string* entry) {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || std::strcmp(fd.cFileName, ".") == 0)
                return false;
            *entry = std::string("[") + fd.cFileName + "]";
            return true;
        }, last);
    }
    // FIXME: DDL_DRIVES waits for a drive list in the system layer.
    return last;
}

} // namespace platform

using namespace platform;

int DlgDirList(HWND dialog, LPSTR pathSpec, int listBoxId, int staticId, UINT fileType)
{
    return fillBox(dialog, pathSpec, listBoxId, staticId, fileType, false);
}

int DlgDirListComboBox(HWND dialog, LPSTR pathSpec, int comboBoxId, int staticId, UINT fileType)
{
    return fillBox(dialog, pathSpec, comboBoxId, staticId, fileType, true);
}

BOOL DlgDirSelectEx(HWND dialog, LPSTR text, int size, int listBoxId)
{
    if (text && size > 0)
        text[0] = '\0';
    HWND box = GetDlgItem(dialog, listBoxId);
    if (!box || !text || size <= 0)
        return FALSE;
    LRESULT sel = SendMessage(box, LB_GETCURSEL, 0, 0);
    LRESULT length = sel < 0 ? LB_ERR : SendMessage(box, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (length < 0)
        return FALSE;
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(static_cast<size_t>(length));
    bool folder = entry.size() >= 2 && entry.front() == '[' && entry.back() == ']';
    if (folder)
        entry = entry.substr(1, entry.size() - 2) + "\\";
    lstrcpyn(text, entry.c_str(), size);
    return folder;
}
