// Access to the print configuration file: sections named by a prefix and a name, keys named by
// strings of the resource library, the sentinels that tell an absent key, and the PostScript
// preferences of the print manager.
#pragma once

#include "platform/system/types.h"

// The path of the print configuration file into buffer; its length, 0 when none is known.
int PrnProfilePath(LPSTR buffer, int size);
// output = prefix followed by name (output holds at least 64 bytes; longer results are cut).
void PrnProfileSectionName(LPCSTR name, LPCSTR prefix, LPSTR output, int size);
// Removes the whole section; 1, or 0 when the file could not be written.
int PrnProfileDeleteSection(LPCSTR file, LPCSTR section);
// Reads the text of key `keyId`; 0 when the key is absent (its text equals the sentinel string
// 12689, or the buffer came back full and empty), else 1.
int PrnProfileReadText(LPCSTR file, LPCSTR section, UINT keyId, LPSTR buffer, int size);
// Reads a decimal value; 0 when the value read equals the sentinel 2147483647, else stores it in
// *out and returns 1.
int PrnProfileReadInt(LPCSTR file, LPCSTR section, UINT keyId, LONG* out);
// The same with the sentinel -1.
int PrnProfileReadIntM1(LPCSTR file, LPCSTR section, UINT keyId, LONG* out);
// Writes a text (an empty one for null), a signed or an unsigned decimal; 1, or 0 when the file
// could not be written.
int PrnProfileWriteText(LPCSTR file, LPCSTR section, UINT keyId, LPCSTR text);
int PrnProfileWriteInt(LPCSTR file, LPCSTR section, UINT keyId, LONG value);
int PrnProfileWriteUInt(LPCSTR file, LPCSTR section, UINT keyId, DWORD value);
// Calls callback(context, rest) for every section whose name begins with `prefix`
// (case-sensitive), in file order; 1 when the section list was read.
typedef void (*PrnSectionProc)(void* context, LPCSTR rest);
int PrnProfileEnumSections(LPCSTR file, LPCSTR prefix, void* context, PrnSectionProc callback);

// A PostScript preference: the integer key named by string `keyId` in the section named by
// string 12493 of the print configuration file; `fallback` when it is missing.
LONG PrnPsPreference(UINT keyId, LONG fallback);
