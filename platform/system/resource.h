// Resources of modules: typed, numbered or named blocks of bytes in a compiled resource library
// (resource_format.h), found, loaded and read with the customary calls.
//
// Where resources come from:
// - a resource-only module: LoadLibrary("NAME") finds the library file "NAME.res" when there is
//   no shared object "NAME.so" (see modules.h); its handle answers FindResource and LoadString;
// - the program's own module (NULL or GetModuleHandle(NULL)): the library file named after the
//   executable with the extension ".res" in the program directory (for example "vistelle.res"
//   beside "vistelle"), read on first use.
// Shared objects and modules registered in the program have no resources.
//
// A library file is outside input: its container, names and offsets are checked when it is
// loaded, and a damaged one is refused as a whole (LoadLibrary fails with ERROR_BAD_EXE_FORMAT).
// The blocks inside (templates, tables) are checked by the code that reads them; LoadString
// checks its string blocks.
//
// Data returned by LoadResource/LockResource is read-only and stays valid while the module is
// loaded; the program's own resources stay for the life of the process.
#pragma once

#include "platform/system/types.h"

#include <memory>
#include <string>

// Customary resource types.
#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_MESSAGETABLE MAKEINTRESOURCE(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

#define MAKELANGID(primary, sub) (static_cast<WORD>((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary)))
#define PRIMARYLANGID(lang) (static_cast<WORD>(lang) & 0x3FF)
#define SUBLANGID(lang) (static_cast<WORD>(lang) >> 10)
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L

// The resource of a type and name in a module, of any language (neutral first, then US
// English, then the first stored). Type and name are MAKEINTRESOURCE numbers, texts (matched
// ignoring ASCII case) or "#123" for number 123. NULL with ERROR_RESOURCE_TYPE_NOT_FOUND,
// ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND (a module without resources) or
// ERROR_INVALID_HANDLE. The handle lives as long as the module.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);

// As FindResource for one language; MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL) takes any.
// NULL with ERROR_RESOURCE_LANG_NOT_FOUND when only other languages exist.
HRSRC FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language);

// The data of a found resource, NULL with ERROR_INVALID_HANDLE when the resource handle does
// not belong to the module. The handle is the data's address; LockResource returns it.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

// The size in bytes of a found resource; 0 with ERROR_INVALID_HANDLE as LoadResource.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Nothing to release: resources stay with their module. Returns FALSE, as customary.
BOOL FreeResource(HGLOBAL data);

// Copies string id of the module's string table, in code page 1252, into buffer: at most
// bufferMax - 1 characters and a terminating zero. Returns the number of characters copied;
// 0 (and an empty buffer) with ERROR_RESOURCE_NAME_NOT_FOUND for a missing string (an empty
// one is stored as missing); 0 with ERROR_INVALID_PARAMETER when there is no room for even the
// terminator. Characters that code page 1252 lacks become '?'.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax);

namespace platform {

class ResourceFile;

// The file extension of a compiled resource library.
constexpr const char kResourceLibraryExtension[] = ".res";

// Reads and checks a resource library file (host path). Null with ERROR_FILE_NOT_FOUND when it
// cannot be read, ERROR_BAD_EXE_FORMAT when its container is damaged.
std::shared_ptr<const ResourceFile> ResourceFileLoad(const std::string& hostPath);

// Finds a resource as FindResource does (type and name as there) and gives its bytes, which
// live as long as the file object. False with the error code of FindResource.
bool ResourceFileFind(const ResourceFile& file, LPCSTR type, LPCSTR name, const BYTE** data, DWORD* size);

// The resources of a module handle as described at the top; defined with the module table.
// Null with ERROR_INVALID_HANDLE for a bad handle, ERROR_RESOURCE_DATA_NOT_FOUND for a module
// without resources.
std::shared_ptr<const ResourceFile> ModuleResources(HMODULE module);

} // namespace platform
