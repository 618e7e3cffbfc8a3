// The multiple-document interface of the window system: the MDI client window class
// "MDICLIENT" (the area of a frame window that holds the document windows), its messages, and
// the default procedures of the frame and of the document windows. Names, records and values
// are the customary ones.
//
// The client keeps its children in activation order; the active child has the active caption.
// WM_MDIACTIVATE tells the child losing and the child gaining activation (wParam: the child
// deactivated, lParam: the child activated). A maximized child keeps the client's maximized
// state: the child activated next is maximized in its place.
#pragma once

#include "platform/window/winuser.h"

#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_MDIREFRESHMENU 0x0234

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDIS_ALLCHILDSTYLES 0x0001

typedef struct tagCLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

// WM_MDICREATE's record; the child's CREATESTRUCT carries a pointer to it as lpCreateParams.
typedef struct tagMDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
} MDICREATESTRUCT, *LPMDICREATESTRUCT;

// The frame's default procedure: focus to the client, the client's children's commands.
LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
// A document window's default procedure: activation through the client, closing, maximizing
// inside the client.
LRESULT DefMDIChildProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

namespace platform {

// Registers the "MDICLIENT" class (once).
void MdiRegisterClientClass();

} // namespace platform
