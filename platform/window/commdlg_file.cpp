// GetOpenFileName and GetSaveFileName: a modal dialog with the typed name, the files of the
// current folder that match the chosen filter, the folders to move to, the list of filters and
// the read-only box. The folder is the dialog's own: the process's current folder is left alone.
// In the Explorer style a caller's child dialog joins it below the standard controls, and the
// caller's hook hears of the selection, the folder, the file type and the confirmation.
// The tool bar's two views show the same entries: the list shows the files and the folders
// side by side, the details one table of the folders and then the files with their size, type
// and date.
#include "platform/window/commdlg_internal.h"

#include "platform/system/clock.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/commctrl.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace platform {

namespace {

// An entry of the listed folder as the details view shows it.
struct FileEntry {
    std::string name;
    bool folder = false;
    ULONGLONG size = 0;
    FILETIME written{};
};

struct FileDialog {
    LPOPENFILENAME ofn = nullptr;
    bool save = false;
    std::string folder; // the listed folder, a full program path
    std::vector<std::pair<std::string, std::string>> filters; // description, patterns (';' between)
    size_t filter = 0;
    HWND child = nullptr;        // the caller's child dialog of the Explorer style
    LPCCHOOKPROC hook = nullptr; // the child's procedure, when the caller gave one
    bool ready = false;          // set up: notifications go out from now on
    bool details = false;        // the details view shows instead of the two lists
    std::vector<FileEntry> folders; // the sub-folders listed, ".." among them
    std::vector<FileEntry> files;   // the files listed
};

bool explorerStyle(const OPENFILENAME& ofn)
{
    return (ofn.Flags & OFN_EXPLORER) && (ofn.Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE));
}

// Tells the child dialog's hook; the hook's answer (nonzero refuses a confirmation).
LRESULT notify(HWND dlg, FileDialog& st, UINT code)
{
    if (!st.child || !st.ready || !IsWindow(st.child))
        return 0;
    OFNOTIFY n{};
    n.hdr.hwndFrom = dlg;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = st.ofn;
    return SendMessage(st.child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// The names of a typed text that holds several in double quotes ("a" "b"); empty when the text
// does not begin with a quote.
std::vector<std::string> quotedNames(const std::string& text)
{
    std::vector<std::string> names;
    if (text.empty() || text[0] != '"')
        return names;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('"', i);
        if (open == std::string::npos)
            break;
        size_t close = text.find('"', open + 1);
        std::string name = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        if (!name.empty())
            names.push_back(name);
        if (close == std::string::npos)
            break;
        i = close + 1;
    }
    return names;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '\\')
        return folder + name;
    return folder + "\\" + name;
}

// "\dir\file" and "/dir/file" both start at the drive's root, as the path functions take them.
bool isAbsolute(const std::string& name)
{
    return (!name.empty() && platform::PathIsSeparator(name[0])) ||
           (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

bool isFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string fullPath(const std::string& path)
{
    char buffer[MAX_PATH] = {};
    DWORD n = GetFullPathName(path.c_str(), sizeof(buffer), buffer, nullptr);
    return n > 0 && n < sizeof(buffer) ? std::string(buffer, n) : path;
}

// The folder part of a path ("C:\a\b.txt" -> "C:\a", "C:\b.txt" -> "C:\"), empty when none.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash == 2 && path[1] == ':' ? 3 : slash);
}

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of("\\:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The record's default extension without the "*." or "." a filter pattern would carry (a
// pattern such as "*.vst" is accepted as "vst"); empty when it is not a plain extension.
std::string defaultExtension(LPCSTR defExt)
{
    std::string ext = defExt ? defExt : "";
    size_t skip = 0;
    if (skip < ext.size() && ext[skip] == '*')
        ++skip;
    if (skip < ext.size() && ext[skip] == '.')
        ++skip;
    ext.erase(0, skip);
    return hasWildcard(ext) || ext.find_first_of("\\.") != std::string::npos ? std::string() : ext;
}

std::vector<std::pair<std::string, std::string>> parseFilters(LPCSTR text)
{
    std::vector<std::pair<std::string, std::string>> filters;
    while (text && *text) {
        std::string description = text;
        text += description.size() + 1;
        std::string patterns = text;
        text += patterns.size() + 1;
        filters.emplace_back(description, patterns);
        if (patterns.empty())
            break;
    }
    return filters;
}

std::string currentPatterns(const FileDialog& st)
{
    return st.filter < st.filters.size() && !st.filters[st.filter].second.empty() ? st.filters[st.filter].second
                                                                                  : "*.*";
}

// Adds the entry to the list box (as `shown`) and to the entries unless the list has it.
void addUnique(HWND list, std::vector<FileEntry>& entries, const WIN32_FIND_DATA& data, const std::string& shown)
{
    if (SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str())) !=
        LB_ERR)
        return;
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    FileEntry entry;
    entry.name = data.cFileName;
    entry.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.written = data.ftLastWriteTime;
    entries.push_back(entry);
}

// Calls `each` with the entries of `folder` matching `pattern` that are not hidden.
template <class Each>
void forEntries(const std::string& folder, const std::string& pattern, Each each)
{
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(joinPath(folder, pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            each(data);
    } while (FindNextFile(find, &data));
    FindClose(find);
}

// Calls `each` with the files (not folders) of `folder` matching any of `patterns` (several
// separated by ';').
template <class Each>
void forFiles(const std::string& folder, const std::string& patterns, Each each)
{
    size_t start = 0;
    while (start <= patterns.size()) {
        size_t end = patterns.find(';', start);
        std::string pattern = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!pattern.empty() && pattern.front() == ' ')
            pattern.erase(0, 1);
        while (!pattern.empty() && pattern.back() == ' ')
            pattern.pop_back();
        if (!pattern.empty())
            forEntries(folder, pattern, [&each](const WIN32_FIND_DATA& data) {
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    each(data);
            });
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

void fillDetails(HWND dlg, FileDialog& st);

// Lists the files of the folder for `patterns`.
void listFiles(HWND dlg, FileDialog& st, const std::string& patterns)
{
    HWND list = GetDlgItem(dlg, IDC_FILE_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    st.files.clear();
    forFiles(st.folder, patterns, [list, &st](const WIN32_FIND_DATA& data) {
        addUnique(list, st.files, data, data.cFileName);
    });
    fillDetails(dlg, st);
}

// The folder a dialog given none opens in: the current folder when it holds files of the
// chosen type, else the user's own documents folder, as the system's dialog does; a program
// started from its own folder then does not offer that folder to save into.
std::string startingFolder(const std::string& patterns)
{
    char current[MAX_PATH] = {};
    GetCurrentDirectory(sizeof(current), current);
    bool bHoldsFiles = false;
    forFiles(current, patterns, [&bHoldsFiles](const WIN32_FIND_DATA&) { bHoldsFiles = true; });
    if (bHoldsFiles)
        return current;
    const std::string personal = PathFromHost(PersonalHostFolder());
    return !personal.empty() && isFolder(personal) ? personal : std::string(current);
}

void listFolders(HWND dlg, FileDialog& st)
{
    HWND list = GetDlgItem(dlg, IDC_FILE_DIRS);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    st.folders.clear();
    forEntries(st.folder, "*", [list, &st](const WIN32_FIND_DATA& data) {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && std::strcmp(data.cFileName, ".") != 0)
            addUnique(list, st.folders, data, std::string("[") + data.cFileName + "]");
    });
    // The user reads the folder as the host system names it.
    SetDlgItemText(dlg, IDC_FILE_PATH, PathForUser(st.folder).c_str());
}

// ---------------------------------------------------------------------------------------------
// The details view

enum DetailsColumn { COLUMN_NAME, COLUMN_SIZE, COLUMN_TYPE, COLUMN_DATE, COLUMN_COUNT };

// The size in kilobytes, a started one counted whole; nothing for a folder.
std::string sizeText(const FileEntry& entry)
{
    if (entry.folder)
        return std::string();
    return std::to_string((entry.size + 1023) / 1024) + " KB";
}

// "Folder", or the extension in capitals before " File" ("File" without one).
std::string typeText(const FileEntry& entry)
{
    if (entry.folder)
        return "Folder";
    const size_t dot = entry.name.find_last_of('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == entry.name.size())
        return "File";
    std::string extension = entry.name.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension + " File";
}

// The time of the last change in local time, "2026-12-17 16:45".
std::string dateText(const FileEntry& entry)
{
    FILETIME local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&entry.written, &local) || !FileTimeToSystemTime(&local, &t))
        return std::string();
    char text[32];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

void setCell(HWND view, int item, int column, const std::string& text)
{
    LVITEM cell{};
    cell.iSubItem = column;
    cell.pszText = const_cast<LPSTR>(text.c_str());
    SendMessage(view, LVM_SETITEMTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
}

// The entry an item of the details view stands for: the folders come first, then the files.
const FileEntry* detailsEntry(const FileDialog& st, LPARAM index)
{
    const size_t i = static_cast<size_t>(index);
    if (index < 0 || i >= st.folders.size() + st.files.size())
        return nullptr;
    return i < st.folders.size() ? &st.folders[i] : &st.files[i - st.folders.size()];
}

bool byNameIgnoringCase(const FileEntry& a, const FileEntry& b) { return lstrcmpi(a.name.c_str(), b.name.c_str()) < 0; }

// Fills the details view with the folders and then the files, each by name.
void fillDetails(HWND dlg, FileDialog& st)
{
    HWND view = GetDlgItem(dlg, IDC_FILE_DETAILS);
    if (!view)
        return;
    std::stable_sort(st.folders.begin(), st.folders.end(), byNameIgnoringCase);
    std::stable_sort(st.files.begin(), st.files.end(), byNameIgnoringCase);
    SendMessage(view, LVM_DELETEALLITEMS, 0, 0);
    const size_t count = st.folders.size() + st.files.size();
    for (size_t i = 0; i < count; ++i) {
        const FileEntry& entry = *detailsEntry(st, static_cast<LPARAM>(i));
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        item.pszText = const_cast<LPSTR>(entry.name.c_str());
        item.lParam = static_cast<LPARAM>(i);
        const int at = static_cast<int>(SendMessage(view, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        setCell(view, at, COLUMN_SIZE, sizeText(entry));
        setCell(view, at, COLUMN_TYPE, typeText(entry));
        setCell(view, at, COLUMN_DATE, dateText(entry));
    }
    // The size, type and date fit their texts; the name takes what is left of the width.
    RECT client{};
    GetClientRect(view, &client);
    int rest = client.right - GetSystemMetrics(SM_CXVSCROLL);
    for (int c = COLUMN_SIZE; c < COLUMN_COUNT; ++c) {
        SendMessage(view, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
        rest -= static_cast<int>(SendMessage(view, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
    }
    SendMessage(view, LVM_SETCOLUMNWIDTH, COLUMN_NAME, MAKELPARAM(std::max(rest, client.right / 4), 0));
}

// Gives the details view its columns; their widths follow the entries listed.
void makeDetailsColumns(HWND dlg)
{
    HWND view = GetDlgItem(dlg, IDC_FILE_DETAILS);
    const struct {
        const char* title;
        int format;
    } columns[COLUMN_COUNT] = {
        {"Name", LVCFMT_LEFT}, {"Size", LVCFMT_RIGHT}, {"Type", LVCFMT_LEFT}, {"Modified", LVCFMT_LEFT}};
    for (int c = 0; c < COLUMN_COUNT; ++c) {
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
        column.fmt = columns[c].format;
        column.pszText = const_cast<LPSTR>(columns[c].title);
        column.iSubItem = c;
        SendMessage(view, LVM_INSERTCOLUMN, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    }
}

// Shows the details view in place of the two lists, or the lists again; the focus moves along
// when it was in a view that goes.
void showView(HWND dlg, FileDialog& st, bool details)
{
    st.details = details;
    HWND focus = GetFocus();
    for (int id : {IDC_FILE_LIST, IDC_FILE_DIRS})
        ShowWindow(GetDlgItem(dlg, id), details ? SW_HIDE : SW_SHOW);
    HWND view = GetDlgItem(dlg, IDC_FILE_DETAILS);
    ShowWindow(view, details ? SW_SHOW : SW_HIDE);
    if (focus && !IsWindowVisible(focus) && IsChild(dlg, focus))
        SetFocus(details ? view : GetDlgItem(dlg, IDC_FILE_LIST));
    SendDlgItemMessage(dlg, IDC_FILE_TOOLBAR, TB_CHECKBUTTON, details ? IDC_FILE_VIEW_DETAILS : IDC_FILE_VIEW_LIST,
                       MAKELPARAM(TRUE, 0));
}

// The typed text for names chosen in a view: one as it stands, several each in double quotes.
std::string namesText(const std::vector<std::string>& names)
{
    if (names.size() == 1)
        return names[0];
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "\"" : " \"") + name + "\"";
    return text;
}

void changeFolder(HWND dlg, FileDialog& st, const std::string& folder, const std::string& patterns)
{
    st.folder = fullPath(folder);
    listFolders(dlg, st);
    listFiles(dlg, st, patterns);
    notify(dlg, st, CDN_FOLDERCHANGE);
}

DLGPROC childProcOf(FileDialog& st);

// Makes the caller's child dialog and places it below the standard controls, the dialog grown
// to hold it. False when it cannot be made.
bool makeChild(HWND dlg, FileDialog& st)
{
    LPOPENFILENAME ofn = st.ofn;
    DLGPROC proc = childProcOf(st);
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        st.child = CreateDialogParam(ofn->hInstance, ofn->lpTemplateName, dlg, proc, reinterpret_cast<LPARAM>(ofn));
    } else {
        DlgTemplateWriter t(WS_CHILD | DS_CONTROL | DS_3DLOOK, 0, 0, 0, 0, "");
        st.child = CreateDialogIndirectParam(ofn->hInstance, t.Get(), dlg, proc, reinterpret_cast<LPARAM>(ofn));
    }
    if (!st.child || !IsWindow(dlg))
        return false;
    RECT client{}, childRect{}, window{};
    GetClientRect(dlg, &client);
    GetWindowRect(st.child, &childRect);
    GetWindowRect(dlg, &window);
    const int childWidth = childRect.right - childRect.left;
    const int childHeight = childRect.bottom - childRect.top;
    // Last in the tab order: the standard controls come first, the name field first of all.
    SetWindowPos(st.child, HWND_BOTTOM, 0, client.bottom, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    const int grow = childWidth > client.right ? childWidth - client.right : 0;
    SetWindowPos(dlg, nullptr, 0, 0, window.right - window.left + grow, window.bottom - window.top + childHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(st.child, SW_SHOWNA);
    return true;
}

// The tool bar of the view buttons, right of the folders' label.
void makeViewButtons(HWND dlg)
{
    RECT at{152, 3, 0, 0};
    MapDialogRect(dlg, &at);
    HWND bar = CreateWindowEx(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE, at.left, at.top, 0, 0, dlg,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_FILE_TOOLBAR)), nullptr, nullptr);
    if (!bar)
        return;
    SendMessage(bar, WM_SETFONT, SendMessage(dlg, WM_GETFONT, 0, 0), FALSE);
    const TBBUTTON buttons[] = {
        {2, IDC_FILE_VIEW_LIST, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {}, 0,
         reinterpret_cast<INT_PTR>("List")},
        {3, IDC_FILE_VIEW_DETAILS, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, reinterpret_cast<INT_PTR>("Details")},
    };
    SendMessage(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(bar, TB_ADDBUTTONS, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    RECT last{};
    SendMessage(bar, TB_GETITEMRECT, std::size(buttons) - 1, reinterpret_cast<LPARAM>(&last));
    SetWindowPos(bar, nullptr, 0, 0, last.right, last.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void initDialog(HWND dlg, FileDialog& st)
{
    SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&st));
    LPOPENFILENAME ofn = st.ofn;
    st.filters = parseFilters(ofn->lpstrFilter);
    HWND types = GetDlgItem(dlg, IDC_FILE_TYPES);
    for (const auto& f : st.filters)
        SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    st.filter = ofn->nFilterIndex > 0 && ofn->nFilterIndex <= st.filters.size() ? ofn->nFilterIndex - 1 : 0;
    SendMessage(types, CB_SETCURSEL, st.filter, 0);

    std::string initial = ofn->lpstrFile ? ofn->lpstrFile : "";
    std::string folder = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
    if (folder.empty())
        folder = folderOf(initial);
    if (folder.empty() || !isFolder(folder))
        folder = startingFolder(currentPatterns(st));
    std::string name = nameOf(initial);
    SetDlgItemText(dlg, IDC_FILE_NAME, name.empty() ? currentPatterns(st).c_str() : name.c_str());
    makeViewButtons(dlg);
    makeDetailsColumns(dlg);
    showView(dlg, st, false);
    CdlgHideOrDisable(dlg, IDC_FILE_READONLY, ofn->Flags & OFN_HIDEREADONLY, false);
    CheckDlgButton(dlg, IDC_FILE_READONLY, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    changeFolder(dlg, st, folder, currentPatterns(st));
    if (explorerStyle(*ofn)) {
        if (!makeChild(dlg, st)) {
            CdlgSetError(CDERR_INITIALIZATION);
            EndDialog(dlg, IDABORT);
            return;
        }
        st.ready = true;
        notify(dlg, st, CDN_INITDONE);
        notify(dlg, st, CDN_FOLDERCHANGE);
    }
}

// Writes the chosen path into the record; FALSE (with the extended error) when it does not fit.
bool storeResult(HWND dlg, FileDialog& st, const std::string& path)
{
    LPOPENFILENAME ofn = st.ofn;
    if (path.size() + 1 > ofn->nMaxFile) {
        // The first word of the buffer tells the size needed.
        if (ofn->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &needed, sizeof(needed));
        }
        CdlgSetError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    std::string name = nameOf(path);
    ofn->nFileOffset = static_cast<WORD>(path.size() - name.size());
    size_t dot = name.find_last_of('.');
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos ? path.size() : ofn->nFileOffset + dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        size_t n = std::min<size_t>(name.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, name.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    ofn->nFilterIndex = static_cast<DWORD>(st.filter + 1);
    ofn->Flags &= ~static_cast<DWORD>(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (!(ofn->Flags & OFN_HIDEREADONLY) && IsDlgButtonChecked(dlg, IDC_FILE_READONLY) == BST_CHECKED)
        ofn->Flags |= OFN_READONLY;
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::string defExt = defaultExtension(ofn->lpstrDefExt);
    if (!defExt.empty() && lstrcmpi(ext.c_str(), defExt.c_str()) != 0)
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    return true;
}

// Several names of the folder: "folder\0name\0name\0\0" in the record.
bool storeSeveral(FileDialog& st, const std::vector<std::string>& names)
{
    LPOPENFILENAME ofn = st.ofn;
    std::string block = st.folder;
    block.push_back('\0');
    for (const std::string& name : names) {
        block += name;
        block.push_back('\0');
    }
    if (block.size() + 1 > ofn->nMaxFile) {
        CdlgSetError(FNERR_BUFFERTOOSMALL);
        return false;
    }
    std::memcpy(ofn->lpstrFile, block.data(), block.size());
    ofn->lpstrFile[block.size()] = '\0';
    ofn->nFileOffset = static_cast<WORD>(st.folder.size() + 1);
    ofn->nFileExtension = 0;
    ofn->nFilterIndex = static_cast<DWORD>(st.filter + 1);
    return true;
}

// Ends the dialog with the stored choice unless the hook refuses it.
void confirm(HWND dlg, FileDialog& st, bool stored)
{
    if (!stored) {
        EndDialog(dlg, IDABORT);
        return;
    }
    if (notify(dlg, st, CDN_FILEOK) != 0 || !IsWindow(dlg))
        return;
    EndDialog(dlg, IDOK);
}

// A message about the file at `path`, which the user reads as the host system names it.
int message(HWND dlg, const std::string& path, const char* text, UINT type)
{
    std::string caption(static_cast<size_t>(GetWindowTextLength(dlg)) + 1, '\0');
    GetWindowText(dlg, caption.data(), static_cast<int>(caption.size()));
    return MessageBox(dlg, (PathForUser(path) + text).c_str(), caption.c_str(), type);
}

void onOk(HWND dlg, FileDialog& st)
{
    std::string typed = CdlgItemText(dlg, IDC_FILE_NAME);
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    while (!typed.empty() && typed.front() == ' ')
        typed.erase(0, 1);
    if (typed.empty())
        return;
    if (st.ofn->Flags & OFN_ALLOWMULTISELECT) {
        std::vector<std::string> names = quotedNames(typed);
        if (names.size() > 1) {
            for (const std::string& name : names) {
                if (!st.save && GetFileAttributes(joinPath(st.folder, name).c_str()) == INVALID_FILE_ATTRIBUTES) {
                    message(dlg, joinPath(st.folder, name), "\nFile not found.\nPlease verify the correct file name was given.",
                            MB_OK | MB_ICONEXCLAMATION);
                    return;
                }
            }
            confirm(dlg, st, storeSeveral(st, names));
            return;
        }
        if (names.size() == 1)
            typed = names[0];
    }
    std::string path = isAbsolute(typed) ? fullPath(typed) : fullPath(joinPath(st.folder, typed));
    if (hasWildcard(typed)) {
        // A pattern lists the files it matches, in the folder it names.
        std::string folder = folderOf(path);
        if (isFolder(folder))
            changeFolder(dlg, st, folder, nameOf(path));
        SetDlgItemText(dlg, IDC_FILE_NAME, nameOf(path).c_str());
        return;
    }
    if (isFolder(path)) {
        changeFolder(dlg, st, path, currentPatterns(st));
        SetDlgItemText(dlg, IDC_FILE_NAME, currentPatterns(st).c_str());
        return;
    }
    std::string defExt = defaultExtension(st.ofn->lpstrDefExt);
    if (!defExt.empty() && nameOf(path).find('.') == std::string::npos)
        path += "." + defExt;
    DWORD flags = st.ofn->Flags;
    std::string folder = folderOf(path);
    if (!folder.empty() && !isFolder(folder)) {
        message(dlg, path, "\nPath does not exist.\nPlease verify the correct path was given.",
                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool exists = GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!st.save && (flags & OFN_FILEMUSTEXIST) && !exists) {
        message(dlg, path, "\nFile not found.\nPlease verify the correct file name was given.",
                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (st.save && (flags & OFN_OVERWRITEPROMPT) && exists &&
        message(dlg, path, " already exists.\nDo you want to replace it?", MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    confirm(dlg, st, storeResult(dlg, st, path));
}

std::string listBoxText(HWND list, LRESULT i)
{
    std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string selectedText(HWND list)
{
    LRESULT i = SendMessage(list, LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? std::string() : listBoxText(list, i);
}

// The names selected in the file list.
std::vector<std::string> selectedNames(HWND list)
{
    LRESULT count = SendMessage(list, LB_GETSELCOUNT, 0, 0);
    if (count == LB_ERR) {
        std::string name = selectedText(list);
        return name.empty() ? std::vector<std::string>() : std::vector<std::string>{name};
    }
    std::vector<int> items(static_cast<size_t>(count));
    SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items.data()));
    std::vector<std::string> names;
    for (int i : items)
        names.push_back(listBoxText(list, i));
    return names;
}

// The names of the files selected in the details view; the folders there are not chosen.
std::vector<std::string> selectedDetails(HWND dlg, const FileDialog& st)
{
    HWND view = GetDlgItem(dlg, IDC_FILE_DETAILS);
    std::vector<std::string> names;
    int i = -1;
    while ((i = static_cast<int>(SendMessage(view, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED))) >= 0) {
        LVITEM item{};
        item.mask = LVIF_PARAM;
        item.iItem = i;
        SendMessage(view, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
        const FileEntry* entry = detailsEntry(st, item.lParam);
        if (entry && !entry->folder)
            names.push_back(entry->name);
    }
    return names;
}

// Moves into the sub-folder of that name, or up for "..".
void enterFolder(HWND dlg, FileDialog& st, const std::string& name)
{
    std::string folder = name == ".." ? folderOf(st.folder) : joinPath(st.folder, name);
    if (!folder.empty())
        changeFolder(dlg, st, folder, currentPatterns(st));
}

// A selection change or a double click in the details view.
void onDetailsNotify(HWND dlg, FileDialog& st, const NMHDR& header)
{
    if (header.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE) || !((change.uNewState ^ change.uOldState) & LVIS_SELECTED))
            return;
        const std::vector<std::string> names = selectedDetails(dlg, st);
        if (names.empty())
            return;
        SetDlgItemText(dlg, IDC_FILE_NAME, namesText(names).c_str());
        notify(dlg, st, CDN_SELCHANGE);
    } else if (header.code == NM_DBLCLK) {
        const FileEntry* entry = detailsEntry(st, reinterpret_cast<const NMITEMACTIVATE&>(header).lParam);
        if (!entry)
            return;
        if (entry->folder) {
            enterFolder(dlg, st, entry->name);
            return;
        }
        SetDlgItemText(dlg, IDC_FILE_NAME, entry->name.c_str());
        onOk(dlg, st);
    }
}

void onCommand(HWND dlg, FileDialog& st, int id, int code)
{
    switch (id) {
    case IDOK: onOk(dlg, st); break;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); break;
    case IDC_FILE_TYPES:
        if (code == CBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessage(dlg, IDC_FILE_TYPES, CB_GETCURSEL, 0, 0);
            st.filter = i == CB_ERR ? 0 : static_cast<size_t>(i);
            std::string typed = CdlgItemText(dlg, IDC_FILE_NAME);
            if (typed.empty() || hasWildcard(typed))
                SetDlgItemText(dlg, IDC_FILE_NAME, currentPatterns(st).c_str());
            listFiles(dlg, st, currentPatterns(st));
            st.ofn->nFilterIndex = static_cast<DWORD>(st.filter + 1);
            notify(dlg, st, CDN_TYPECHANGE);
        }
        break;
    case IDC_FILE_LIST:
        if (code == LBN_SELCHANGE) {
            SetDlgItemText(dlg, IDC_FILE_NAME, namesText(selectedNames(GetDlgItem(dlg, IDC_FILE_LIST))).c_str());
            notify(dlg, st, CDN_SELCHANGE);
        } else if (code == LBN_DBLCLK)
            onOk(dlg, st);
        break;
    case IDC_FILE_DIRS:
        if (code == LBN_DBLCLK) {
            std::string entry = selectedText(GetDlgItem(dlg, IDC_FILE_DIRS));
            if (entry.size() > 2)
                enterFolder(dlg, st, entry.substr(1, entry.size() - 2));
        }
        break;
    case IDC_FILE_VIEW_LIST:
    case IDC_FILE_VIEW_DETAILS: showView(dlg, st, id == IDC_FILE_VIEW_DETAILS); break;
    default: break;
    }
}

INT_PTR CALLBACK emptyChildProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// The caller's hook answers a UINT_PTR, a dialog procedure an INT_PTR: calling the hook through
// the dialog procedure's type is undefined, so the child's procedure calls it through its own,
// found in the file dialog's state on the parent.
INT_PTR CALLBACK hookedChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* st = reinterpret_cast<FileDialog*>(GetWindowLongPtr(GetParent(child), DWLP_USER));
    if (!st || !st->hook)
        return emptyChildProc(child, msg, wParam, lParam);
    return static_cast<INT_PTR>(st->hook(child, msg, wParam, lParam));
}

// The child's procedure: the caller's hook when it gave one, kept in the state for the call.
DLGPROC childProcOf(FileDialog& st)
{
    if (!(st.ofn->Flags & OFN_ENABLEHOOK) || !st.ofn->lpfnHook)
        return emptyChildProc;
    st.hook = st.ofn->lpfnHook;
    return hookedChildProc;
}

// Copies a text answer of a CDM_ query into the caller's buffer: the length with the NUL.
LRESULT answerText(const std::string& text, WPARAM size, LPARAM buffer)
{
    const LRESULT needed = static_cast<LRESULT>(text.size() + 1);
    if (buffer && static_cast<LRESULT>(size) >= needed)
        std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return needed;
}

// The path of the selection: the folder and the typed text (several names stay quoted).
std::string selectionPath(HWND dlg, const FileDialog& st)
{
    std::string typed = CdlgItemText(dlg, IDC_FILE_NAME);
    if (typed.empty() || hasWildcard(typed))
        return st.folder;
    if (typed[0] == '"')
        return joinPath(st.folder, typed);
    return isAbsolute(typed) ? fullPath(typed) : fullPath(joinPath(st.folder, typed));
}

// The answers to the hook's CDM_ messages; false for other messages.
bool onQuery(HWND dlg, const FileDialog& st, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (msg) {
    case CDM_GETSPEC: *result = answerText(CdlgItemText(dlg, IDC_FILE_NAME), wParam, lParam); return true;
    case CDM_GETFILEPATH: *result = answerText(selectionPath(dlg, st), wParam, lParam); return true;
    case CDM_GETFOLDERPATH: *result = answerText(st.folder, wParam, lParam); return true;
    case CDM_SETCONTROLTEXT:
        SetDlgItemText(dlg, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
        *result = 0;
        return true;
    case CDM_HIDECONTROL:
        ShowWindow(GetDlgItem(dlg, static_cast<int>(wParam)), SW_HIDE);
        *result = 0;
        return true;
    default: return false;
    }
}

INT_PTR CALLBACK fileDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        initDialog(dlg, *reinterpret_cast<FileDialog*>(lParam));
        return TRUE;
    }
    auto* st = reinterpret_cast<FileDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    if (msg == WM_COMMAND && st) {
        onCommand(dlg, *st, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    if (msg == WM_NOTIFY && st && wParam == IDC_FILE_DETAILS) {
        onDetailsNotify(dlg, *st, *reinterpret_cast<const NMHDR*>(lParam));
        return TRUE;
    }
    LRESULT answer = 0;
    if (st && onQuery(dlg, *st, msg, wParam, lParam, &answer)) {
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    return FALSE;
}

DlgTemplateWriter fileTemplate(LPCSTR caption, DWORD flags)
{
    const DWORD listStyle = (flags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0;
    const DWORD detailsStyle = (flags & OFN_ALLOWMULTISELECT) ? 0 : LVS_SINGLESEL;
    DlgTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, 20, 20, 264, 134, caption,
                        "MS Sans Serif");
    t.Add("Static", "File &name:", 0, 6, 6, 76, 9, -1);
    t.Add("Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 6, 16, 90, 12, IDC_FILE_NAME);
    t.Add("ListBox", "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | listStyle, 6, 32, 90, 68,
          IDC_FILE_LIST);
    t.Add("Static", "&Folders:", 0, 110, 6, 38, 9, -1);
    t.Add("Static", "", SS_NOPREFIX, 110, 16, 92, 9, IDC_FILE_PATH);
    t.Add("ListBox", "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, 110, 32, 92, 68, IDC_FILE_DIRS);
    // Over both lists, shown in their place when the details are asked for.
    t.Add(WC_LISTVIEW, "", WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | detailsStyle, 6, 32, 196, 68,
          IDC_FILE_DETAILS);
    t.Add("Static", "List files of &type:", 0, 6, 104, 90, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 6, 114, 90, 60, IDC_FILE_TYPES);
    t.Add("Button", "&Read only", WS_TABSTOP | BS_AUTOCHECKBOX, 110, 114, 60, 12, IDC_FILE_READONLY);
    t.Add("Button", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 208, 6, 50, 14, IDOK);
    t.Add("Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 208, 24, 50, 14, IDCANCEL);
    return t;
}

BOOL runFileDialog(LPOPENFILENAME ofn, bool save)
{
    const bool explorer = ofn && (ofn->Flags & OFN_EXPLORER);
    if (!CdlgCheckRecord(ofn, ofn ? ofn->lStructSize : 0, sizeof(OPENFILENAME), ofn ? ofn->Flags : 0,
                         explorer ? 0 : OFN_ENABLEHOOK,
                         explorer ? OFN_ENABLETEMPLATEHANDLE : OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
        return FALSE;
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
        CdlgSetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    InitCommonControls();
    FileDialog st;
    st.ofn = ofn;
    st.save = save;
    DlgTemplateWriter t = fileTemplate(ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open", ofn->Flags);
    INT_PTR result = DialogBoxIndirectParam(ofn->hInstance, t.Get(), ofn->hwndOwner, fileDialogProc,
                                            reinterpret_cast<LPARAM>(&st));
    if (result == -1)
        CdlgSetError(CDERR_INITIALIZATION);
    return result == IDOK;
}

} // namespace

} // namespace platform

BOOL GetOpenFileName(LPOPENFILENAME ofn) { return platform::runFileDialog(ofn, false); }

BOOL GetSaveFileName(LPOPENFILENAME ofn) { return platform::runFileDialog(ofn, true); }
