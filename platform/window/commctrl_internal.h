// The common controls' window procedures, for the class registrations of InitCommonControls
// (controls.cpp).
#pragma once

#include "platform/window/commctrl.h"

#include <string>

namespace platform {

// WC_TABCONTROL (tabctrl.cpp): a row of tabs above (TCS_BOTTOM: below) a framed display area.
// A click or an arrow key that changes the selection asks the parent first (TCN_SELCHANGING; a
// TRUE answer keeps the old tab) and tells it after (TCN_SELCHANGE); TCM_SETCURSEL changes it
// without notifications.
LRESULT CALLBACK TabCtrlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TOOLTIPS_CLASS (tooltip.cpp).
LRESULT CALLBACK ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// WC_HEADER (header.cpp).
LRESULT CALLBACK HeaderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// WC_LISTVIEW (listview.cpp).
LRESULT CALLBACK ListViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// WC_TREEVIEW (treeview.cpp).
LRESULT CALLBACK TreeViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TRACKBAR_CLASS (trackbar.cpp).
LRESULT CALLBACK TrackBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// UPDOWN_CLASS (updown.cpp).
LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// PROGRESS_CLASS (progress.cpp).
LRESULT CALLBACK ProgressWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// TOOLBARCLASSNAME (toolbar.cpp).
LRESULT CALLBACK ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The in-place label edit of the list view and the tree view (controls.cpp): an edit control,
// child of `owner`, over `rect` with `text` all selected and the focus. Enter ends it keeping
// the text, Escape cancels it and losing the focus keeps the text; each end calls `done` with
// the owner, the edit and whether the text is kept. `done` decides when the edit goes (it may
// start another edit first). Null when the edit cannot be made.
using CtlLabelEditDone = void (*)(HWND owner, HWND edit, bool keep);
HWND CtlBeginLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font, CtlLabelEditDone done);
// The text of a label edit (or any window).
std::string CtlWindowText(HWND hwnd);
// Closes the label edit `edit` of `owner` for the owner to tell its parent: returns its text,
// gives the focus back to the owner and hides the edit (the owner destroys it afterwards).
std::string CtlCloseLabelEdit(HWND owner, HWND edit);

// The drag image of an item of a list or tree view: a new image list of one image holding image
// `image` of `images` (none when negative or without a list) followed by `text`, transparent
// around them. Null when it cannot be made.
HIMAGELIST CtlCreateDragImage(HWND hwnd, HFONT font, HIMAGELIST images, int image, const std::string& text);

// The size of the images of `list`; 0 by 0 for no list.
SIZE CtlImageSize(HIMAGELIST list);
// The text a parent answered to a display-information request: its own text when it pointed
// elsewhere, else what it wrote into `buffer` of `size` bytes; empty for none.
std::string CtlDispText(LPCSTR answered, char* buffer, size_t size);
// TRUE when the pointer has moved from `from` to `to` farther than the drag distance.
bool CtlBeyondDrag(POINT from, POINT to);
// The first visible row after the scroll request `wParam` (WM_VSCROLL) from `top`, with `page`
// rows in view and `rows` in all; not yet kept within the rows.
int CtlScrollRow(WPARAM wParam, int top, int page, int rows);

} // namespace platform
