// The host's stream callback through which stories, style sheets and paragraphs are written to
// and read from the document archive.
#pragma once

#include "platform/system/types.h"

// What one call moves.
enum TextStreamKind : LONG {
    kTxtStreamBytes = 0,   // size plain bytes at data
    kTxtStreamFill = 1,    // a fill: data points at a WFillHandle* variable
    kTxtStreamOutline = 2, // an outline: data points at a WOutlineHandle* variable
    kTxtStreamHandleWord = 3, // the short layout's word of a handle: data points at a
                              // TextStreamHandleWord
};

// The short layout keeps a fill or outline as a 32-bit word that the host gives it: writing
// turns the handle into the word, reading the word into a new handle that the caller then owns
// (null: none).
struct TextStreamHandleWord {
    LONG kind;     // kTxtStreamFill or kTxtStreamOutline
    void* handle;  // WFillHandle* or WOutlineHandle*
    DWORD word;
};

// Writing: moves size bytes from data (kind 0), or stores the handle that *data holds (kinds 1
// and 2; null writes "none"). Reading: fills size bytes at data, or stores into *data a new
// handle that the caller then owns (null for "none"). Returns non-zero on success.
typedef BOOL (*TextStreamProc)(void* context, void* data, LONG size, LONG kind);
