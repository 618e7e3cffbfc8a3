// Lists of dropped files (CF_HDROP, WM_DROPFILES) with the customary names and values: a global
// memory block that starts with a DROPFILES header whose first field is the offset of the
// names, each name terminated, the list ended by an empty name.
//
// A drop list comes from another program or the clipboard and is untrusted: every query reads
// only inside the block, a name that runs past its end ends the list, and a wide list (fWide)
// is turned into code page 1252. The caller owns the block; DragFinish frees it.
#pragma once

#include "platform/window/winuser.h"

#include <string>
#include <vector>

typedef HANDLE HDROP;

// The stored header: 20 bytes, little-endian.
typedef struct _DROPFILES {
    DWORD pFiles; // offset of the first name from the start of the block
    POINT pt;     // drop point, client coordinates of the window dropped on
    BOOL fNC;     // the point lies in the non-client area
    BOOL fWide;   // the names are UTF-16
} DROPFILES, *LPDROPFILES;
static_assert(sizeof(DROPFILES) == 20, "the stored drop header");

// With iFile 0xFFFFFFFF: the number of files. Otherwise copies name iFile (at most cch - 1
// bytes, terminated) when lpszFile is given, and answers the name's length without the
// terminator either way; 0 for an index past the end or an unreadable block.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// The drop point; TRUE when it lies in the client area. (0, 0) and FALSE for an unreadable
// block.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
// Frees the block.
void DragFinish(HDROP hDrop);

namespace platform {

// A new movable block listing the names (code page 1252) dropped at the point; null when
// memory runs out. The caller owns it.
HGLOBAL DropFilesCreate(const std::vector<std::string>& names, POINT pt);
// Every name of the list, in order (empty for an unreadable block).
std::vector<std::string> DropFilesNames(HDROP hDrop);

} // namespace platform
