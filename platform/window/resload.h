// Pictures from resources and files: bitmaps (packed DIBs of RT_BITMAP, .bmp files), icons and
// cursors (RT_GROUP_ICON/RT_ICON, RT_GROUP_CURSOR/RT_CURSOR), the standard system bitmaps and
// icons, and drawing icons. Names, records and values are the customary ones.
//
// Resource and file data are outside input: a picture whose header, colour table or bits do not
// fit in its data is refused (null with ERROR_INVALID_DATA, 13), never read past its end.
// Only uncompressed DIBs are read (BI_RGB and BI_BITFIELDS; not RLE, JPEG or PNG images).
#pragma once

#include "platform/window/controls.h" // IMAGE_BITMAP, IMAGE_ICON, IMAGE_CURSOR
#include "platform/window/winuser.h"

// LoadImage flags.
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

// Standard icons (LoadIcon with a null instance).
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDI_WINLOGO MAKEINTRESOURCE(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// Standard bitmaps (LoadBitmap with a null instance).
#define OBM_CHECK 32760
#define OBM_COMBO 32738

typedef struct tagICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// A bitmap compatible with the screen from bitmap `name` of `instance`'s resources; with a
// null instance one of the OBM_ bitmaps (monochrome). The caller deletes it with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// An icon from `instance`'s resources, the image nearest the standard icon size
// (SM_CXICON); with a null instance one of the IDI_ icons. Icons of resources are shared: the
// same instance and name give the same handle, and DestroyIcon leaves them. LoadCursor
// (window.h) loads cursors of resources the same way, with their hot spots.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// A bitmap, icon or cursor by type (IMAGE_*): from resources, or with LR_LOADFROMFILE from the
// file `name` (a bitmap file; Windows-style paths are translated). cx/cy stretch a bitmap and
// choose an icon's image (0: the picture's own size; LR_DEFAULTSIZE for icons: the standard
// size). LR_CREATEDIBSECTION keeps a bitmap's format as a DIB section; LR_LOADMAP3DCOLORS maps
// the greys of an indexed bitmap's colour table to the 3-D colours and LR_LOADTRANSPARENT its
// first pixel's colour to COLOR_WINDOW. Icons loaded with LR_SHARED are shared as LoadIcon's.
HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

// Draws an icon or cursor with its mask: the mask is ANDed in, then the image XORed.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// As DrawIcon at a size (0: the icon's own; DI_DEFAULTSIZE: the standard size) with DI_MASK,
// DI_IMAGE or DI_NORMAL; `step` and `background` are not used (no animated cursors).
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH background, UINT flags);
// Copies of the icon's mask and image bitmaps (the caller deletes them) and its hot spot.
BOOL GetIconInfo(HICON icon, PICONINFO info);
// Destroys an icon that is not shared; FALSE for a bad handle. Shared icons stay (TRUE).
BOOL DestroyIcon(HICON icon);
