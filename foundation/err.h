// Error report of the shared modules: internal failures (out of memory, a handle that cannot be
// locked, a bad argument) shown in a system-modal error box with the module name and line.
#pragma once

#include "platform/system/types.h"

// Error numbers the shared modules report, with their meaning.
enum : int {
    ERR_ALLOC = 1000,   // a block cannot be allocated
    ERR_LOCK = 1001,    // a handle cannot be locked
    ERR_REALLOC = 1002, // a block cannot be resized
    ERR_BADARG = 5002,  // a bad argument
};

// Loads the caption format, the two bodies and the default text from the resource library.
// Called once at start-up; until then (and for missing strings) the texts are empty.
void ErrLoadTexts();

// Shows the error box: the caption is the caption format applied to (text, or the default text
// when null; number; module name; line), the module name being file cut at its first dot and
// upper-cased (at most 15 characters). flag selects the body (non-zero: the first body).
// file is a bare file or module name such as "units.c" or "listman".
// Returns the message box's result.
int ErrReport(int number, LPCSTR file, int line, LPCSTR text, int flag);
