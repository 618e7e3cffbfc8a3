// The tabbed dialog host: turns an ordinary dialog into a tabbed one without a property sheet.
// A tab control ("SysTabControl32") goes into the host dialog, one modeless child dialog is made
// per tab from the caller's page descriptions, the page of the selected tab shows, messages can
// be sent to every page, and a message-filter hook of the thread makes the Tab key move the
// focus across the host's controls, the tab control and the current page as if they were one
// dialog.
//
// Conventions: entries return 1 on success and 0 on failure; a window that is no host makes
// every operation do nothing. The hosts' records live in one table of the module, keyed by the
// host window. User-interface thread only.
#pragma once

#include "platform/window/dialog.h"

// One page of the caller's table.
struct TabPageDesc {
    WORD templateId; // the page's dialog template in the instance given
    DLGPROC proc;    // its dialog procedure
    LONG image;      // index into the tabs' image list
    char caption[32];
};

// Creates the tab control in the parent as a visible child with a tab stop, clipping siblings,
// style bit 0x4000 and the extra style. Zero position and size values are taken from the dialog
// base units (bx, by) and the parent's client rectangle: x = 2 (bx / 4), y = 2 (by / 8), width
// = client width - 4 (bx / 4), height = client height - 18 (by / 8). The parent becomes a host
// with this tab control. Null when the control cannot be made.
HWND TabCreateControl(HWND parent, DWORD extraStyle, int id, HINSTANCE instance, int x, int y, int width, int height);
// Makes the parent a host with a tab control it already has (one of its dialog template). 0
// when the control is no child of the parent.
int TabAttachControl(HWND parent, HWND tabControl);

// Makes one page for each description, in order, each with a tab (and its image when bitmapId
// names a bitmap of 23 x 23 images, which must hold at least count of them); the pages are
// children of the tab control (TabAddPages) or of the host (TabAddPagesToHost), placed below
// the tabs and hidden; then tab 0 is selected and its page shown, and the host joins the
// hook's list. 0 when memory, the images or a page cannot be had.
int TabAddPages(HWND host, const TabPageDesc* pages, int count, UINT bitmapId, HINSTANCE instance);
int TabAddPagesToHost(HWND host, const TabPageDesc* pages, int count, UINT bitmapId, HINSTANCE instance);
// Shows the page of the tab control's selection and hides the one shown before; a selection
// outside the pages changes nothing. Hosts call it on TCN_SELCHANGE.
void TabShowSelected(HWND host);
// Inserts a page (a child of the tab control, hidden) and its tab at index, which may be at
// most the page count. 0 when it is beyond, or memory or the page cannot be had.
int TabInsertPage(HWND host, int index, const TabPageDesc* page, HINSTANCE instance, BOOL withImage);
// Sends the message to every page. For WM_DESTROY, WM_MOVE, WM_SIZE, WM_CLOSE, WM_COMMAND and
// the private messages 0x5000-0x5FFF the answer is the AND of the pages' answers (1 for no
// page); for any other message 0.
LRESULT TabBroadcast(HWND host, UINT message, WPARAM wParam, LPARAM lParam);
// The host dialog of a control on a page: its parent's parent when the parent is a tab control.
HWND TabGetHost(HWND window);
// The page window shown now, or null.
HWND TabCurrentPage(HWND host);
// The page window of the tab at index, or null beyond the pages.
HWND TabGetPage(HWND host, int index);
// Destroys the pages and the image list and takes the host off the hook's list; the hook goes
// with the last host.
void TabDestroy(HWND host);
// Whether the module's message-filter hook is installed (tests).
bool TabHookInstalled();
