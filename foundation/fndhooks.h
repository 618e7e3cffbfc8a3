// Plug-in points through which the shared foundation reaches the resource library's strings,
// message boxes, the error beep and the busy cursor. By default strings come from the resource
// instance (ResSetResourceInstance), boxes and beeps from the window system and the busy
// cursor from the window utilities; tests may install their own. Install them before any other
// thread uses the foundation.
#pragma once

#include "platform/system/types.h"

// Message box styles and results the foundation uses, with their customary values, so that
// the window system's MessageBox and MessageBeep can be plugged in unchanged.
constexpr UINT kFndBoxYesNo = 0x0004;
constexpr UINT kFndBoxIconHand = 0x0010;
constexpr UINT kFndBoxIconExclamation = 0x0030;
constexpr UINT kFndBoxSystemModal = 0x1000;
constexpr UINT kFndBoxTaskModal = 0x2000;
constexpr int kFndBoxIdYes = 6;

struct FndHooks {
    // Copies resource string id into buffer (at most size - 1 characters and a terminator);
    // returns the length, 0 with an empty buffer when the string is missing.
    int (*loadString)(UINT id, LPSTR buffer, int size);
    // Shows an owner-less message box; returns its result, 0 when it cannot be shown.
    int (*messageBox)(LPCSTR text, LPCSTR caption, UINT style);
    void (*messageBeep)(UINT type);
    void (*beginBusyCursor)();
    void (*endBusyCursor)();
};

// Installs hooks; a null record or a null member restores the built-in behaviour: LoadString of
// the resource instance (no strings while none is set), the window system's MessageBox
// without owner and MessageBeep, the busy cursor of the window utilities (UiBeginBusyCursor).
void FndSetHooks(const FndHooks* hooks);
