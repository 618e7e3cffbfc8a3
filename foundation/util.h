// Text, path, file-name, palette, disk and platform helpers of the shared foundation.
//
// Texts are double-byte character set text: the helpers step with CharNext/CharPrev and never
// split a double-byte character. Helpers that build paths assume output buffers of at least
// MAX_PATH (260) bytes.
#pragma once

#include "platform/system/types.h"

// ---------------------------------------------------------------------------------------------
// Text

// Removes every blank and tab in place. Returns text.
LPSTR UtlRemoveBlanks(LPSTR text);
// Removes leading / trailing blanks and tabs in place.
void UtlTrimLeft(LPSTR text);
void UtlTrimRight(LPSTR text);
// The number of characters; a double-byte character counts once.
int UtlCharCount(LPCSTR text);
// The last / first occurrence of a single-byte character, or null.
LPSTR UtlFindLastChar(LPSTR text, char c);
LPSTR UtlFindChar(LPSTR text, char c);
// Splits text into tokens in place. A null text continues after the previous token. The first
// character of a token always belongs to it, even when it is a delimiter; the delimiter that
// ends a token is overwritten with terminators. Returns the token, or null when there is
// nothing left. One position is shared by all callers.
LPSTR UtlTokenize(LPSTR text, LPCSTR delimiters);
// Inserts the user locale's thousands separator into the integer part of a number text, in
// place. The buffer must have room for the grown text and its terminator (size bytes);
// otherwise, or when the locale cannot be read or the text has fewer than four integer digits,
// the text stays unchanged. Returns text.
LPSTR UtlInsertThousandsSeparators(LPSTR text, int size);

// ---------------------------------------------------------------------------------------------
// Paths

// Appends a backslash unless the last character is one ("" becomes "\").
void UtlAddBackslash(LPSTR path);
// Appends a backslash after the first length characters unless the one before is a backslash.
// Returns the new length.
int UtlAddBackslashLen(LPSTR path, int length);
// Removes a final backslash when the path has a directory part.
void UtlRemoveTrailingBackslash(LPSTR path);
// 1 when the path has both a drive ("X:") and a file name, else 0.
int UtlPathHasDriveAndName(LPCSTR path);
// Shortens a path longer than maximum characters by replacing leading folders (then name
// characters) with the ellipsis text (string 20974). Returns 1 when shortened, 0 when it fits.
int UtlAbbreviatePath(LPSTR path, int maximum);
// output = drive and directory of `directory` (a backslash added when missing) + name and
// extension of `nameSource`.
void UtlMakePath(LPSTR output, LPCSTR directory, LPCSTR nameSource);
// Splits a path: directory = drive + directory, name = file name + extension (either may be
// null).
void UtlSplitPath(LPCSTR path, LPSTR directory, LPSTR name);
// output (4 bytes) = letter + ":/" when the letter is alphabetic, else "".
void UtlDriveRoot(char letter, LPSTR output);
// Replaces the path's extension by the extension of extensionSource; null removes it.
void UtlSetExtension(LPSTR path, LPCSTR extensionSource);

// The next component of path: its length including its trailing backslash (without one for
// the last component), 0 at the end. component (optional, MAX_PATH bytes) receives its text.
int UtlNextComponent(LPCSTR path, LPSTR component);
// Removes the last component (with its trailing backslash). Returns 1, or 0 when there is none.
int UtlRemoveLastComponent(LPSTR path);
// True when the path has a drive and every component after the root is a short name: at most
// 8 characters, at most one dot and an extension of at most 3 characters.
bool UtlIsShortPath(LPCSTR path);
// Appends the components of path (the text after a drive root) to out, which holds the root:
// ".\" components are dropped, "..\" removes the last appended component. Returns 1, or 0 when
// another component starts with a dot or a "..\" finds nothing to remove.
int UtlCollapseDots(LPSTR out, LPCSTR path);
// Makes path relative to folder (which ends with a backslash) when both are short paths on the
// same drive sharing at least minShared leading components: "..\" per remaining folder
// component (".\" when none remains) + the rest of the path, lower case. Returns 1 then;
// otherwise 0 with the path copied unchanged.
int UtlMakeRelativePath(LPCSTR folder, LPCSTR path, LPSTR out, int minShared);
// Resolves a stored path against folder: a path with a drive is copied unchanged; otherwise
// folder + path, lower-cased, with its dot components folded, when folding removed one; in
// every other case the stored path itself.
void UtlResolvePath(LPCSTR folder, LPCSTR storedPath, LPSTR out);

// Replaces folder + targetName by folder + newName. With a backup name the old target is first
// moved to folder + backupName (an older backup is deleted). Returns true when the final move
// succeeded.
bool FileReplace(LPCSTR folder, LPCSTR newName, LPCSTR targetName, LPCSTR backupName);

// ---------------------------------------------------------------------------------------------
// Profile paths (used by the shared configuration)

// Reads a path from a profile file and resolves it against the profile file's folder
// (UtlResolvePath). Returns its length, or 0 (buffer unchanged) when it has length or more
// characters.
int UtlReadProfilePath(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int length,
                       LPCSTR profileFile);
// Writes a path into a profile file, relative to the file's folder where UtlMakeRelativePath
// allows (one shared component at least). Returns the write's success.
BOOL UtlWriteProfilePath(LPCSTR section, LPCSTR key, LPCSTR path, LPCSTR profileFile);

// ---------------------------------------------------------------------------------------------
// Memory, palette, disks, platform

// Allocates a global block of *size bytes (capped at 16711680; 0 gives null), retrying with
// 3/4 of the size after each failure. *size receives the size last tried (0 after total
// failure). Returns the block or null.
HGLOBAL UtlGlobalAllocRetry(UINT flags, DWORD* size);
// A palette of a k x k x k colour cube (k = cube root of n - 20) and n - 20 - k^3 greys, every
// entry PC_NOCOLLAPSE; n = 256 gives 216 + 20 entries. Null on failure.
HPALETTE UtlCreateCubePalette(int count);
// Free bytes of the drive of path (its first character is the drive letter; null or "": the
// current drive), written to *letter when given. The true 64-bit figure; 0 on failure.
ULONGLONG UtlGetDiskFreeSpace(LPCSTR path, LPSTR letter);
// Drive kind of drive number (0 = A): 1 removable, 2 fixed, 3 remote, 4 disc, 6 RAM disk,
// else 0.
int UtlGetDriveType(int drive);
// 1 on the Windows 95 platform and on Windows NT later than 3.51 (or when the version cannot
// be read), else 0.
int UtlIsWindows4();
