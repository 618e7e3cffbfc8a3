// The registry: a tree of keys holding named, typed values, kept for the user in one text file.
//
// The store is the file $VISTELLE_REGISTRY, else "registry.txt" in the configuration folder
// (ConfigHomeHost). It is read when first needed. Every change is made under a lock file, on
// the file's current content (so that two running programs do not undo each other's changes),
// and saved at once through a temporary file renamed over the old one; a change that cannot be
// saved is undone and reported as ERROR_CANTWRITE.
//
// The text format, one line each:
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Orvex]     a key (every key is listed, also empty ones)
//   "name"="text"                           REG_SZ ('@' names the default value)
//   "name"=expand:"text"                    REG_EXPAND_SZ
//   "name"=dword:0000002a                   REG_DWORD
//   "name"=hex:01,02,ff                     REG_BINARY
//   "name"=hex(7):61,00,00                  any other type (hexadecimal type number), and
//                                           strings without exactly one final NUL
// Text is UTF-8 in the file and code page 1252 in the program; in names and values, '\' and '"'
// and bytes without a character (controls, undefined code points) are written as \\, \" and
// \xHH. Key names may not hold such bytes (ERROR_INVALID_PARAMETER), so key lines have no
// escapes. Lines starting
// with '#' are comments; lines that cannot be read are skipped.
//
// Key and value names match ignoring case. Subkeys enumerate in name order, values in the
// order they were first set. HKEY_CLASSES_ROOT is a root of its own (not a view of
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes). Volatile keys are kept like the others.
#pragma once

#include "platform/system/security.h"
#include "platform/system/types.h"

typedef DWORD REGSAM;
typedef LONG* PLONG;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x00020019
#define KEY_WRITE 0x00020006
#define KEY_EXECUTE 0x00020019
#define KEY_ALL_ACCESS 0x000F003F

namespace platform {

// Forgets the store read into memory, so that the next call reads the file again (and takes
// $VISTELLE_REGISTRY afresh). Open keys stay open. For tests.
void RegistryReload();

} // namespace platform

// All functions return ERROR_SUCCESS or an error code: ERROR_FILE_NOT_FOUND for a missing key
// or value, ERROR_INVALID_HANDLE for an unknown key handle, ERROR_ACCESS_DENIED for a change
// through a key opened without the access it needs, ERROR_KEY_DELETED for a key deleted while
// open, ERROR_MORE_DATA when a buffer is too small (with the size needed), ERROR_NO_MORE_ITEMS
// past the last item of an enumeration. Subkey paths are names separated by '\'; a null or
// empty subkey means the key itself. Out-handles are cleared first.

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM access,
                    LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
// Closing a predefined root does nothing.
LONG RegCloseKey(HKEY key);
LONG RegFlushKey(HKEY key);

// Null name or "" is the default value. With data null, *dataSize receives the size. A value
// larger than *dataSize gives ERROR_MORE_DATA and the size needed in *dataSize.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Stores `size` bytes of data as given (strings should count their NUL).
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);

// The default value of a subkey as text: "" when the key has none. *size is in bytes with the
// NUL, in and out.
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size);
// Creates the subkey when needed and sets its default value to the text (type must be REG_SZ;
// the size argument is ignored).
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);

// *nameSize: the buffer's size in characters with the NUL; out: the name's length without it.
// The class is always empty and the write time is zero (keys keep no times).
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR className,
                  LPDWORD classSize, LPFILETIME lastWriteTime);
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                  LPBYTE data, LPDWORD dataSize);

// Deletes a subkey that has no subkeys of its own (ERROR_ACCESS_DENIED otherwise), with its
// values.
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
