// Keyboard accelerators: tables built at run time or loaded from ACCELERATORS resources, and
// their translation into WM_COMMAND. Names, records and values are the customary ones.
//
// Table handles are ids checked on entry; a stale or zero handle fails with
// ERROR_INVALID_HANDLE (destroying zero is harmless and answers FALSE).
#pragma once

#include "platform/window/winuser.h"

// ACCEL fVirt flags.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// An entry: with FVIRTKEY `key` is a virtual key and FSHIFT, FCONTROL and FALT say which
// modifiers must be down; without it `key` is a character (control characters 1-26 included),
// matched case-sensitively, typed with Alt when FALT is set.
typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

// A table holding copies of `count` entries; null with ERROR_INVALID_PARAMETER for none.
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Table `name` of `instance`'s resources (RT_ACCELERATOR); each load makes a new table.
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Copies up to `count` entries into `entries` and returns the number copied; with `entries`
// null returns the number of entries of the table.
int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count);

// When `msg` is a key (WM_KEYDOWN, WM_SYSKEYDOWN) or character (WM_CHAR, WM_SYSCHAR) of an
// entry, sends WM_COMMAND (high word 1) with the entry's command to `hwnd` and returns TRUE.
// When `hwnd`'s menu bar holds the command, WM_INITMENU goes first, and a grayed item takes the
// key without a command.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
