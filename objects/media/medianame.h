// The media-name list: the lower-cased full paths of the clip files that media clip frames in
// memory use, through which the program refuses to place the same clip file twice. One list
// for the process; user-interface thread only.
#pragma once

#include "platform/framework/cstring.h"

// The resource library's media clip filter: a description, then "|" and the patterns ("*.ext",
// separated by ";") of the clip files, as the file-open dialog takes it.
constexpr UINT kIdsMediaFilter = 61307;

// The file name and extension of a path (the text after its last backslash, slash or colon).
CString MciBareFileName(const CString& path);

// Lower-cases the caller's name in place; FALSE when an entry equals the whole name or its
// bare file name, TRUE otherwise (also for an empty list).
BOOL MciIsNewFileName(CString& name);
// Appends a lower-cased copy when the name is new; FALSE when it is in use.
BOOL MciAddFileName(const CString& name);
// Lower-cases the caller's name and removes the first entry that matches it as
// MciIsNewFileName does; FALSE when none does.
BOOL MciRemoveFileName(CString& name);

// TRUE when the name ends in one of the extensions of the media clip filter (resource string
// 61307, its patterns "*.ext" after the first "|"), compared without case.
BOOL MciIsMediaFileName(LPCSTR lpszName);
// Why the clip file cannot be played here (the media control interface's text of the error of
// opening it), or an empty text when it can.
CString MciWhyNotPlayable(const CString& path);

// Empties the list (for tests).
void MciResetFileNames();
