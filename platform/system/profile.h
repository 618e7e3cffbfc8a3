// Profile (INI) files: sections of key=value lines.
//
// Rules of the platform kept here: section and key names match ignoring case and surrounding
// blanks; lines whose first non-blank character is ';' are comments; a value loses its
// surrounding blanks and then one pair of matching surrounding quotes (' or "); the first of
// two equal sections or keys is the one used. A file name without a folder names a file in the
// Windows folder (GetWindowsDirectory); a null file name, or the non-private functions, name
// "win.ini" there. Files are read afresh on every call and rewritten whole through a temporary
// file renamed over them, so a failed write leaves the old file; lines not changed keep their
// text, and the file's line ends (CR LF for new files) are kept.
// While a settings batch is open (platform/system/settingsbatch.h) the changes are held in
// memory, read back from there, and each changed file is written once when the batch closes.
#pragma once

#include "platform/system/types.h"

// Copies a value (or the default, minus its trailing blanks, when the key is missing; null
// counts as "") into buffer and returns its length. A value longer than size - 1 characters
// is cut and size - 1 returned.
// With a null section, the names of all sections; with a null key, the names of the section's
// keys: each name NUL-terminated and the list ended by a second NUL. A list that does not fit
// is cut (its last name ending in two NULs) and size - 2 returned. Size 0 returns 0.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
// The value's leading integer (blanks, an optional sign and decimal digits, or "0x" and
// hexadecimal digits); 0 when it has no digits; the default when the key is missing or empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// All "key=value" lines of a section (blanks around key and value removed, quotes kept) as a
// double-NUL list, cut as above.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// Sets a key (a missing section is added at the end of the file, a missing key at the end of
// its section). A null value deletes the key; a null key deletes the section with all its
// lines. Deleting from a missing file creates nothing. FALSE with the last error when the file
// cannot be written (ERROR_PATH_NOT_FOUND for a missing folder).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces a section's lines with the "key=value" strings of a double-NUL list; null data
// deletes the section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName);

// The same on "win.ini".
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

namespace platform {

// How many times this process has rewritten a profile file. Callers that keep an answer derived
// from a profile compare it with the count they saw, to notice that a profile was written since.
DWORD ProfileWriteCount();

} // namespace platform
