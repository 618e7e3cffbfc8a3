// Helpers shared by the plain-window controls (slider, circle angle picker, scroll slider): the
// buddy edit that shows a control's value as a number, notifications to the parent, the dialog
// keys handed on to the parent and the per-window record kept in window value 0.
// User-interface thread only.
#pragma once

#include "platform/system/types.h"
#include "platform/window/window.h"

// The per-window record of a plain-window control (window value 0), or null.
template <typename T>
T* CtlGetRecord(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtr(hwnd, 0));
}

// WM_COMMAND to the parent: the control id in the low word, code in the high word, the control
// in lParam.
void CtlNotifyParent(HWND control, WORD code);

// Moves the focus to the parent and sends it the key message (Tab, Enter and Escape pressed in
// a control that takes the arrow keys).
void CtlPassKeyToParent(HWND control, UINT msg, WPARAM wParam, LPARAM lParam);

// Invalidates the control's window rectangle, enlarged by grow pixels, in the parent's client
// area so that the parent repaints what lies under it.
void CtlInvalidateInParent(HWND control, BOOL erase, int grow);

// Creates the buddy edit of a control: class "Edit", WS_CHILD | WS_VISIBLE | WS_BORDER and
// ES_AUTOHSCROLL, child
// id 0, empty text, in rect; the 3-D look when it is on, the parent dialog's font when it has
// one, and filter as its window procedure (the edit class's own procedure is kept for
// CtlBuddyCallEdit). Null when the edit cannot be made.
HWND CtlCreateBuddy(HWND control, DWORD exStyle, const RECT& rect, HINSTANCE instance, WNDPROC filter);

// Hands a message on to the edit class's own procedure when the window still exists.
LRESULT CtlBuddyCallEdit(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam);

// True for the keys a buddy sends to its control instead of handling them: Tab, Enter, Escape,
// Page Up, Page Down, End, Home, Up and Down.
bool CtlIsBuddyControlKey(WPARAM vk);

// The buddy's text (at most 15 characters) into text[16]; its length.
int CtlGetBuddyText(HWND buddy, char* text);
// The text's number as the standard string-to-integer conversion reads it (leading blanks, an
// optional sign, digits; 0 without digits), held within the range of an int.
int CtlParseNumber(const char* text);
// Writes value in decimal into the buddy.
void CtlSetBuddyNumber(HWND buddy, int value);
// The number of characters of value in decimal.
int CtlDecimalLength(int value);

// The room a buddy needs for numbers from minimum to maximum, measured with the default font of
// a device context of dcWindow (the screen when null): the wider of the two numbers' widths
// plus one average digit of the maximum (the maximum's width divided by its length, halved again
// when that length is not 1); cy is the text height.
SIZE CtlBuddyTextSize(HWND dcWindow, int minimum, int maximum);

// The messages the controls with a buddy edit answer alike: key releases notify the parent, the
// focus goes on to the buddy (its text selected) and is shown by repainting, enabling reaches the
// buddy, and hiding repaints the parent under the control (erase and grow as for
// CtlInvalidateInParent). True with *result set when the message is answered here; false when
// the caller goes on (to the default procedure for showing and hiding).
bool CtlBuddyControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int* focused, HWND buddy,
                            BOOL erase, int grow, LRESULT* result);

// The value a key moves a stepped control's value to: one step for the arrows (Up and Right
// increase, Down and Left decrease), two for Page Up and Page Down, minimum for Home and maximum
// for End. False for any other key.
bool CtlStepKeyValue(WPARAM vk, long long value, long long step, long long minimum, long long maximum,
                     long long* out);
