// The font capture: the font selected into a device context recorded as a portable font resource
// (fonts/fontrecorder.h) for embedding in a presentation, delivered to a procedure, a memory
// block or a file.
//
// Conventions: FontCaptureFont returns 0 or an error number (FontCaptureResult, or a result of
// the recorder); a capture handle serves any number of captures in sequence, one at a time, on
// the user-interface thread. Outlines come from the type manager at an em of 1000 units when the
// font is one of its Type 1 faces (fonts/atm.h), else from the graphics device interface at an
// em of 2048 units (lines, quadratic and cubic pieces), in whole units; codes are recorded as Unicode values (code page
// 1252 for fonts of character set 0, 0xF000 + code for the others) with the code itself as ASCII
// code below 128.
#pragma once

#include "foundation/mem.h"
#include "platform/system/files.h"
#include "platform/system/types.h"

#include <cstdint>

enum FontCaptureResult : int {
    kFcOk = 0,
    kFcNoArena = 2001,     // the recorder's memory cannot be had
    kFcNoBlock = 2002,     // the capture block cannot be locked
    kFcBadSinkMode = 2003, // a sink mode other than 0, 1, 2
    kFcNoOutlines = 2004,  // the font has no outlines
};

typedef MemHandle FontCapture;

// Mode 0: the procedure takes each piece of the resource in order; its result is not examined.
typedef void (*FontCaptureOutputProc)(void* context, const uint8_t* data, int32_t length);

enum FontCaptureSinkMode : int { kFcSinkProcedure = 0, kFcSinkMemory = 1, kFcSinkFile = 2 };

struct FontCaptureSink {
    int mode;
    FontCaptureOutputProc procedure; // mode 0, with its context
    void* context;
    MemHandle* block;                // mode 1: receives the resource's block (the caller frees it)
    uint32_t* size;                  // mode 1: receives its size
    HFILE file;                      // mode 2, written from base (-1: the file's current position)
    LONG base;
};

// What a capture takes: every code 0-255, or a list of 8-bit codes (list kind 1) or of Unicode
// values (any other kind; values without a code of the font are left out).
enum FontCaptureListKind : int { kFcListUnicode = 0, kFcListBytes = 1 };

// The Unicode value an 8-bit code is recorded under: code page 1252 for the ANSI character set
// (0x80-0x9F through its table, the codes it leaves unassigned standing for themselves),
// 0xF000 + code for any other (symbol fonts).
uint16_t FontCaptureUnicodeOf(BYTE charSet, uint16_t code);

// The pieces of a glyph outline in whole font units, y up; each answers 0 to go on.
struct FontCaptureOutlineTarget {
    int (*moveTo)(int32_t x, int32_t y, void* user);
    int (*lineTo)(int32_t x, int32_t y, void* user);
    int (*quadTo)(int32_t cx, int32_t cy, int32_t x, int32_t y, void* user);
    int (*curveTo)(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t x, int32_t y, void* user);
};

// Hands a glyph outline in the system's native form (polygons of lines and runs of quadratic or
// cubic points, 16.16 coordinates whose fractions are dropped) to the target: a move to each
// polygon's start, then its lines and curves. 0, or 1 for a damaged outline or when the target
// stops.
int FontCaptureNativeOutline(const BYTE* outline, size_t size, const FontCaptureOutlineTarget& target, void* user);

// A new capture handle, 0 when memory is short.
FontCapture FontCaptureStart();
// Records the font selected into hdc. Without useList or list, the codes 0-255 are taken; a
// count of 0 returns 0 at once.
[[nodiscard]] int FontCaptureFont(FontCapture capture, HDC hdc, int useList, const FontCaptureSink* sink,
                                  const uint16_t* list, int count, int listKind);
// The last non-zero result of the handle's captures.
int FontCaptureLastError(FontCapture capture);
// Frees the handle; returns 0.
int FontCaptureEnd(FontCapture capture);
