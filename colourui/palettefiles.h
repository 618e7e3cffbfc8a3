// The palette file commands of the colour user interface: a new user palette under a name the
// user chooses, opening a palette file (binary, ink text or CMYK text) as the user palette, and
// saving it, under a new name when asked or when its file is not a binary palette file. A
// modified palette is replaced only when the user agrees to let its changes go; a file the
// commands cannot take is named in a warning.
#pragma once

#include "platform/system/types.h"

#include <string>

struct ColorContext;

// The file dialogs' uses.
enum : int {
    CLR_FILES_OPEN_PALETTE = 1,
    CLR_FILES_SAVE_PALETTE = 2,
    CLR_FILES_LOAD_PICTURE = 3,
    CLR_FILES_SAVE_PICTURE = 4,
    CLR_FILES_NEW_PALETTE = 5,
};
// The messages of ClrFileErrorMessage.
enum : int {
    CLR_FILE_ERROR_NONE = 0,
    CLR_FILE_ERROR_NOT_FOUND = 2,
    CLR_FILE_ERROR_WRITE = 3,
    CLR_FILE_ERROR_OPEN = 4,
    CLR_FILE_ERROR_READ = 5,
    CLR_FILE_ERROR_KIND = 6,
};

// The filter (descriptions and patterns, each ended by a 0, the list by a second 0), default
// extension and title of a file dialog use. FALSE for an unknown use.
BOOL ClrFileDialogStrings(std::string* filter, std::string* extension, std::string* title, int kind);
// A file open or save dialog starting in the initial path's folder (the default folder when it
// has none), with its name only when bKeepName is set. The chosen path (at most MAX_PATH
// characters) and, for the open dialog, the filter chosen (0, 1, or 2 for any later one).
// FALSE when cancelled.
BOOL ClrFileDialog(LPCSTR initialPath, HWND owner, const std::string& filter, const std::string& extension,
                   const std::string& title, BOOL bOpen, BOOL bKeepName, LPCSTR defaultFolder, std::string* path,
                   int* filterIndex);
// Whether the user agrees to let the unsaved changes of the named palette go (the name is left
// out when bNamed is clear).
BOOL ClrAskSaveChanges(HWND owner, LPCSTR name, BOOL bNamed);
// The warning of the code about the file; nothing for CLR_FILE_ERROR_NONE.
void ClrFileErrorMessage(HWND owner, LPCSTR fileName, int code);
// Makes sure the user palette's path ends in the palette extension: at once when it does and
// bForce is clear, else a name the user chooses (FALSE when cancelled or not a palette name).
BOOL ClrChooseNewPaletteName(ColorContext* context, HWND owner, BOOL bForce);
// With bNew: a new empty user palette under a name the user chooses; the context's owner window
// hears PAL_RELOADED_MESSAGE, and the caller saves the palette (ClrSavePalette) once what shows
// it has been brought up to date. Otherwise a palette file chosen by the user loaded as the user
// palette; *fileKind (when given) receives its kind (0 binary, 1 ink text, 2 CMYK text). With
// bAskFirst a modified user palette is replaced only when the user lets its changes go. 1 on
// success.
BOOL ClrOpenPalette(ColorContext* context, HWND owner, int* fileKind, BOOL bAskFirst, BOOL bNew);
// Writes the user palette as a binary palette file, asking for a name with bSaveAs, while it
// still has the default name, or when its file is not a binary palette file. 1 on success.
BOOL ClrSavePalette(ColorContext* context, HWND owner, BOOL bSaveAs);
