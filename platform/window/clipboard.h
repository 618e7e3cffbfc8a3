// The clipboard of the window system, with the customary names and values: a store of data
// handles by format, owned by the window that last emptied it, that the program's instances
// may share (ClipboardShare).
//
// The clipboard takes ownership of the handles given to SetClipboardData and frees them when it
// is emptied: global memory blocks with GlobalFree, CF_BITMAP with DeleteObject, the metafile
// handles of CF_ENHMETAFILE and CF_METAFILEPICT through the deleters the metafile code installs
// (ClipboardSetMetaFileDeleters). A NULL handle promises the data later (delayed rendering): the
// owner receives WM_RENDERFORMAT when someone asks for it and WM_RENDERALLFORMATS before it is
// destroyed. The text formats CF_TEXT (code page 1252), CF_OEMTEXT (code page 850) and
// CF_UNICODETEXT (UTF-16) stand for one another: the others are offered after the formats set
// and made on request from the first text format that was set.
#pragma once

#include "platform/window/winuser.h"

#include <string>
#include <vector>

#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
// Formats in this range belong to their owner and are not freed by the clipboard.
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF

#define ERROR_CLIPBOARD_NOT_OPEN 1418L

// The block of a CF_METAFILEPICT handle. Only the clipboard's data of this process uses it, so
// the handle is pointer-sized (the 32-bit original is 16 bytes).
typedef struct tagMETAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
} METAFILEPICT, *LPMETAFILEPICT;

// Opens the clipboard for `owner` (NULL: for the program without a window). FALSE with
// ERROR_ACCESS_DENIED while another window has it open, ERROR_INVALID_WINDOW_HANDLE for a bad
// window. Opening again with the same window succeeds.
BOOL OpenClipboard(HWND owner);
// FALSE with ERROR_CLIPBOARD_NOT_OPEN when it is not open.
BOOL CloseClipboard();
// Frees every handle, sends WM_DESTROYCLIPBOARD to the previous owner and makes the window that
// opened the clipboard its owner. FALSE with ERROR_CLIPBOARD_NOT_OPEN when not open.
BOOL EmptyClipboard();
// Places `data` under `format`, replacing (and freeing) what was there. Needs the clipboard open,
// or the owner answering WM_RENDERFORMAT. NULL data promises delayed rendering and needs an
// owner window. Returns `data`; NULL with ERROR_CLIPBOARD_NOT_OPEN or ERROR_INVALID_PARAMETER
// (format 0), and then the caller keeps the handle.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle under `format`, rendered by the owner or made from another text format when
// needed. The clipboard keeps owning it: the caller must neither free it nor keep it after
// CloseClipboard. NULL when absent, or with ERROR_CLIPBOARD_NOT_OPEN when not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` (0: the first): the formats in the order they were set, then the
// text formats that stand for them. 0 at the end with NO_ERROR, or with ERROR_CLIPBOARD_NOT_OPEN.
UINT EnumClipboardFormats(UINT format);
// The format id of a name (0xC000..0xFFFF), from the atoms RegisterWindowMessage uses; names
// compare without case. 0 with ERROR_INVALID_PARAMETER for a null or empty name.
UINT RegisterClipboardFormat(LPCSTR name);
// Copies a registered format's name (at most size - 1 bytes, terminated); the length copied,
// 0 for a standard or unknown format.
int GetClipboardFormatName(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace platform {

// How the clipboard frees the metafile handles it owns; installed by the metafile code. Until
// then such handles are dropped without being freed.
void ClipboardSetMetaFileDeleters(BOOL (*deleteMetaFile)(HMETAFILE),
                                  BOOL (*deleteEnhMetaFile)(HENHMETAFILE));

// One form of the clipboard's contents as the host system's programs exchange it: a media
// type and its bytes. The types the clipboard knows are the kHostType... ones.
struct HostClip {
    std::string type;
    std::string bytes;
};
extern const char kHostTypeText[];   // "text/plain;charset=utf-8": UTF-8 text, "\n" line ends
extern const char kHostTypeRtf[];    // "text/rtf": Rich Text Format
extern const char kHostTypePng[];    // "image/png"
extern const char kHostTypeBmp[];    // "image/bmp": a bitmap file
extern const char kHostTypeUris[];   // "text/uri-list": files as "file://" addresses
// The host system's clipboard, which a display backend may reach. `put` replaces the host's
// contents with the forms given (in the order of preference); `take` gives the host's contents
// in those of the known types it has, FALSE when it has none.
struct ClipboardHost {
    void (*put)(const std::vector<HostClip>& clips);
    bool (*take)(std::vector<HostClip>* clips);
};
// Installs the host (null: none; the pointer must stay valid while installed). When the
// clipboard closes after a change, what it holds goes to the host (promised data is rendered
// first): text as UTF-8, "Rich Text Format" as rich text, CF_DIB as a PNG and a bitmap file,
// CF_ENHMETAFILE or CF_METAFILEPICT (without CF_DIB) drawn into a PNG, CF_HDROP as file
// addresses; the host keeps what it had when none of these was placed. What another program
// puts on the host replaces the clipboard's contents (without an owner) when the clipboard is
// next opened or asked about after ClipboardHostChanged: text as CF_TEXT, rich text under
// "Rich Text Format", a picture (PNG first) as CF_DIB, local files as CF_HDROP.
void ClipboardSetHost(const ClipboardHost* host);
// The backend saw the host's clipboard change.
void ClipboardHostChanged();

// Shares the clipboard with the program's other running instances of this user, through a
// store in `folder` (a host path; empty: the "clipboard" folder inside the private temporary
// folder), made with mode 0700 when missing. Whenever the clipboard is closed after a change,
// its formats are written there (promised data is rendered first; bitmaps, palettes and
// private formats stay in this process); a snapshot another instance wrote since replaces the
// clipboard's contents (without an owner) when the clipboard is next opened or asked about.
// Host text that changed after that snapshot was written wins over it. FALSE when the folder
// cannot be made, is a link, belongs to another user or cannot be made private.
bool ClipboardShare(const std::string& folder);
// Ends sharing; the clipboard keeps what it holds.
void ClipboardStopSharing();

} // namespace platform
