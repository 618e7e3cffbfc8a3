#include "colourui/palettefiles.h"

#include "colour/colour.h"
#include "colour/palette.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/window/commdlg.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "platform/system/paths.h"

#include <cstring>
#include <strings.h>

namespace {

enum : UINT {
    IDS_CAPTION = 14336,
    IDS_DEFAULT_PALETTE = 14411,
    IDS_FILTER_BINARY = 14412,
    IDS_FILTER_PICTURE = 14446,
    IDS_TITLE_LOAD_PICTURE = 14447,
    IDS_TITLE_SAVE_PICTURE = 14448,
    IDS_PICTURE_EXTENSION = 14482,
    IDS_FILTER_CMYK_TEXT = 14413,
    IDS_FILTER_INK_TEXT = 14414,
    IDS_EXTENSION = 14426,
    IDS_DROP_CHANGES_NAMED = 14430,
    IDS_DROP_CHANGES = 14431,
    IDS_NOT_A_PALETTE = 14434,
    IDS_TITLE_OPEN = 14443,
    IDS_TITLE_SAVE = 14444,
    IDS_TITLE_NEW = 14445,
    IDS_CANNOT_OPEN = 14449,
    IDS_NOT_FOUND = 14450,
    IDS_CANNOT_WRITE = 14451,
    IDS_CANNOT_READ = 14452,
};

// A resource text with its "%s" places filled; the bare text when it has other places.
std::string formatted(UINT id, const std::string& arg)
{
    std::string out;
    if (ResFormatStrings(ResLoadString(id), &arg, 1, &out) < 0)
        out = ResLoadString(id);
    return out;
}

// The text after the last '.' of the file name, empty without one.
const char* extensionOf(const char* path)
{
    const char* name = std::strrchr(path, '\\');
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr && (name == nullptr || slash > name))
        name = slash;
    const char* point = std::strrchr(name != nullptr ? name : path, '.');
    return point != nullptr ? point + 1 : "";
}

bool hasPaletteExtension(const char* path)
{
    return strcasecmp(extensionOf(path), ResLoadString(IDS_EXTENSION)) == 0;
}

const char* fileNameOf(const char* path)
{
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

// A palette about to be replaced: its unsaved changes go only with the user's consent.
bool mayReplace(ColorContext* context, HWND owner, BOOL bAskFirst)
{
    const PaletteStore& user = context->userPalette;
    return !bAskFirst || !user.modified || ClrAskSaveChanges(owner, user.path, TRUE);
}

} // namespace

BOOL ClrFileDialogStrings(std::string* filter, std::string* extension, std::string* title, int kind)
{
    std::string list;
    UINT nTitle = 0;
    switch (kind) {
    case CLR_FILES_OPEN_PALETTE:
        list = std::string(ResLoadString(IDS_FILTER_BINARY)) + ResLoadString(IDS_FILTER_INK_TEXT) +
               ResLoadString(IDS_FILTER_CMYK_TEXT);
        nTitle = IDS_TITLE_OPEN;
        break;
    case CLR_FILES_SAVE_PALETTE:
    case CLR_FILES_NEW_PALETTE:
        list = ResLoadString(IDS_FILTER_BINARY);
        nTitle = kind == CLR_FILES_SAVE_PALETTE ? IDS_TITLE_SAVE : IDS_TITLE_NEW;
        break;
    case CLR_FILES_LOAD_PICTURE:
    case CLR_FILES_SAVE_PICTURE:
        list = ResLoadString(IDS_FILTER_PICTURE);
        nTitle = kind == CLR_FILES_LOAD_PICTURE ? IDS_TITLE_LOAD_PICTURE : IDS_TITLE_SAVE_PICTURE;
        break;
    default:
        return FALSE;
    }
    // The texts separate their parts with '|'; the dialog wants each part ended by a 0.
    for (char& c : list)
        if (c == '|')
            c = '\0';
    *filter = list + std::string(2, '\0');
    *extension = ResLoadString(kind == CLR_FILES_LOAD_PICTURE || kind == CLR_FILES_SAVE_PICTURE ? IDS_PICTURE_EXTENSION
                                                                                                 : IDS_EXTENSION);
    *title = ResLoadString(nTitle);
    return TRUE;
}

BOOL ClrFileDialog(LPCSTR initialPath, HWND owner, const std::string& filter, const std::string& extension,
                   const std::string& title, BOOL bOpen, BOOL bKeepName, LPCSTR defaultFolder, std::string* path,
                   int* filterIndex)
{
    const std::string initial = initialPath != nullptr ? initialPath : "";
    const size_t split = initial.find_last_of("\\/");
    std::string folder = split == std::string::npos ? std::string() : initial.substr(0, split);
    if (folder.empty() && defaultFolder != nullptr)
        folder = defaultFolder;
    char file[MAX_PATH] = {};
    if (bKeepName)
        lstrcpyn(file, initial.c_str() + (split == std::string::npos ? 0 : split + 1), sizeof file);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | (bOpen ? OFN_FILEMUSTEXIST : 0);
    if (!(bOpen ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn)))
        return FALSE;
    *path = file;
    if (filterIndex != nullptr)
        *filterIndex = ofn.nFilterIndex <= 1 ? 0 : ofn.nFilterIndex == 2 ? 1 : 2;
    return TRUE;
}

BOOL ClrAskSaveChanges(HWND owner, LPCSTR name, BOOL bNamed)
{
    const std::string text = bNamed ? formatted(IDS_DROP_CHANGES_NAMED, platform::PathForUser(name != nullptr ? name : ""))
                                    : std::string(ResLoadString(IDS_DROP_CHANGES));
    const std::string caption = ResLoadString(IDS_CAPTION);
    return ::MessageBox(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void ClrFileErrorMessage(HWND owner, LPCSTR fileName, int code)
{
    UINT id = 0;
    switch (code) {
    case CLR_FILE_ERROR_NOT_FOUND: id = IDS_NOT_FOUND; break;
    case CLR_FILE_ERROR_WRITE: id = IDS_CANNOT_WRITE; break;
    case CLR_FILE_ERROR_OPEN: id = IDS_CANNOT_OPEN; break;
    case CLR_FILE_ERROR_READ: id = IDS_CANNOT_READ; break;
    case CLR_FILE_ERROR_KIND: id = IDS_NOT_A_PALETTE; break;
    default: return;
    }
    const std::string text = formatted(id, platform::PathForUser(fileName != nullptr ? fileName : ""));
    const std::string caption = ResLoadString(IDS_CAPTION);
    ::MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL ClrChooseNewPaletteName(ColorContext* context, HWND owner, BOOL bForce)
{
    PaletteStore& user = context->userPalette;
    if (!bForce && hasPaletteExtension(user.path))
        return TRUE;
    std::string filter, extension, title, path;
    ClrFileDialogStrings(&filter, &extension, &title, CLR_FILES_NEW_PALETTE);
    if (!ClrFileDialog(user.path, owner, filter, extension, title, FALSE, FALSE, context->customDir, &path, nullptr))
        return FALSE;
    if (!hasPaletteExtension(path.c_str())) {
        ClrFileErrorMessage(owner, path.c_str(), CLR_FILE_ERROR_KIND);
        return FALSE;
    }
    lstrcpyn(user.path, path.c_str(), sizeof user.path);
    return TRUE;
}

BOOL ClrOpenPalette(ColorContext* context, HWND owner, int* fileKind, BOOL bAskFirst, BOOL bNew)
{
    if (context == nullptr || !mayReplace(context, owner, bAskFirst))
        return FALSE;
    if (bNew) {
        // The name comes first: a cancelled choice leaves the palette as it was.
        const std::string before = context->userPalette.path;
        if (!ClrChooseNewPaletteName(context, owner, TRUE))
            return FALSE;
        const std::string chosen = context->userPalette.path;
        lstrcpyn(context->userPalette.path, before.c_str(), sizeof context->userPalette.path);
        if (!PalNewUserPalette(context, chosen.c_str()))
            return FALSE;
        if (context->ownerWindow != nullptr)
            ::SendMessage(context->ownerWindow, PAL_RELOADED_MESSAGE, 0, 0);
        return TRUE;
    }
    std::string filter, extension, title, path;
    ClrFileDialogStrings(&filter, &extension, &title, CLR_FILES_OPEN_PALETTE);
    int kind = 0;
    if (!ClrFileDialog(context->userPalette.path, owner, filter, extension, title, TRUE, FALSE, context->customDir,
                       &path, &kind))
        return FALSE;
    if (!PalIsPaletteFile(path.c_str(), kind)) {
        ClrFileErrorMessage(owner, path.c_str(), CLR_FILE_ERROR_KIND);
        return FALSE;
    }
    if (fileKind != nullptr)
        *fileKind = kind;
    const BOOL bLoaded = PalLoadUserPalette(context, path.c_str(), kind);
    PalNotifyChanged(context);
    return bLoaded;
}

BOOL ClrSavePalette(ColorContext* context, HWND owner, BOOL bSaveAs)
{
    if (context == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    const bool bDefaultName = strcasecmp(fileNameOf(user.path), ResLoadString(IDS_DEFAULT_PALETTE)) == 0;
    // A path without an extension is not a palette file's name: the user hears so before the
    // name dialog asks for one.
    if (user.path[0] != 0 && *extensionOf(user.path) == 0)
        ClrFileErrorMessage(owner, user.path, CLR_FILE_ERROR_KIND);
    if (bSaveAs || bDefaultName || !hasPaletteExtension(user.path)) {
        std::string filter, extension, title, path;
        ClrFileDialogStrings(&filter, &extension, &title, CLR_FILES_SAVE_PALETTE);
        if (!ClrFileDialog(user.path, owner, filter, extension, title, FALSE, TRUE, context->customDir, &path,
                           nullptr))
            return FALSE;
        if (!hasPaletteExtension(path.c_str())) {
            ClrFileErrorMessage(owner, path.c_str(), CLR_FILE_ERROR_KIND);
            return FALSE;
        }
        lstrcpyn(user.path, path.c_str(), sizeof user.path);
    }
    if (!PalSaveUserPalette(context)) {
        ClrFileErrorMessage(owner, user.path, CLR_FILE_ERROR_WRITE);
        return FALSE;
    }
    user.modified = FALSE;
    return TRUE;
}
