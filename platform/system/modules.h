// Modules loaded by name: shared objects found by their Windows names, and modules registered
// inside the program.
//
// File convention: a module named "NAME", "NAME.DLL" or "C:\DIR\NAME.EXT" is the shared object
// "NAME.so": the last extension of the name, whatever it is, is replaced by ".so". A name
// without a folder is looked for in the program directory (the executable's folder) and then
// in its "modules" subfolder; a name with a folder only there (a Windows-style path, see
// paths.h). Each file name is matched ignoring ASCII case, so "FOO.DLL", "foo" and "Foo.dll"
// all find "foo.so" or "Foo.so".
//
// Resource-only modules: when no shared object has the name, the compiled resource library
// "NAME.res" (resource.h) is looked for in the same places. Its handle serves FindResource and
// LoadString and has no entries; a damaged library fails with ERROR_BAD_EXE_FORMAT.
//
// Ordinals: a module that is called by ordinal exports a table of its entries as the C symbol
// `VistelleModuleExports`, an array of ModuleExport ended by an entry with a null address.
// GetProcAddress by ordinal searches that table; by name it asks the shared object (dlsym)
// first and then the table. Modules registered in the program (ModuleRegisterBuiltin) answer
// both kinds of look-up from their table.
//
// Module handles are ids, never addresses: the program's own module is 0x00400000, loaded
// modules count up from 0x10000000 in steps of 0x10000. A handle is not reused, so a freed one
// fails cleanly.
#pragma once

#include "platform/system/types.h"

// An entry address, converted to its real type by the caller. It is declared returning void
// (not INT_PTR as on the original) because that is the generic function pointer type between
// which and any other function type the compiler allows casts without a warning.
typedef void (*FARPROC)();

// One entry of a module's export table.
struct ModuleExport {
    const char* name; // may be null for an entry reached only by ordinal
    WORD ordinal;     // 0 for an entry reached only by name
    FARPROC address;
};

#define VISTELLE_MODULE_EXPORTS_SYMBOL "VistelleModuleExports"

#define ERROR_BAD_EXE_FORMAT 193L

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

namespace platform {

// Registers a module that lives inside the program under a Windows name (matched as above,
// without folder). exports stays owned by the caller and must live as long as the program;
// it may be null for a module with no entries. Returns false when the name is empty or
// already registered.
bool ModuleRegisterBuiltin(const char* name, const ModuleExport* exports);

} // namespace platform

// Loads a module (or adds a reference to a loaded one) and returns its handle. NULL with
// ERROR_MOD_NOT_FOUND when no file or registered module has the name, ERROR_BAD_EXE_FORMAT when
// the file is found but cannot be loaded.
HMODULE LoadLibrary(LPCSTR fileName);

// As LoadLibrary. The flags are accepted and change nothing: modules have no separate data
// form and their dependencies are always resolved by the host's loader.
HMODULE LoadLibraryEx(LPCSTR fileName, HANDLE file, DWORD flags);

// Drops a reference; the module is unloaded with the last one. The program's own module is
// never unloaded. FALSE with ERROR_INVALID_HANDLE for a bad handle.
BOOL FreeLibrary(HMODULE module);

// An entry by name, or by ordinal when procName is MAKEINTRESOURCE(ordinal). NULL with
// ERROR_PROC_NOT_FOUND when the module has no such entry, ERROR_INVALID_HANDLE for a bad handle.
// The program's own module answers names from the program's exported symbols.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// The Windows-style path (paths.h) of a module's file, or of the program for NULL; a module
// registered in the program gives the program directory plus its registered name. Copies at
// most size - 1 characters and a terminating zero; returns the length copied, or size with
// ERROR_INSUFFICIENT_BUFFER when the path was cut; 0 with ERROR_INVALID_HANDLE for a bad handle.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);

// The handle of a module already loaded (no reference is added), or of the program for NULL.
// NULL with ERROR_MOD_NOT_FOUND when no loaded module has the name.
HMODULE GetModuleHandle(LPCSTR moduleName);
