// Version records of the program's own files: the VS_VERSIONINFO resource of a resource library.
//
// GetFileVersionInfoSize/GetFileVersionInfo take a Windows-style path (paths.h). The record is
// read from the file itself when it is a resource library (resource.h), otherwise from the
// library beside it with the same name and the extension ".res" (so the program file
// "vistelle" answers with the record of "vistelle.res"). Other files have no record.
//
// The copy given to the caller holds the record as stored (texts in UTF-16) followed by an
// equal area where VerQueryValue puts the code page 1252 form of a text it returns.
#pragma once

#include "platform/system/types.h"

struct VS_FIXEDFILEINFO {
    DWORD dwSignature; // 0xFEEF04BD
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

#define VS_FFI_SIGNATURE 0xFEEF04BDL

#define ERROR_BAD_FORMAT 11L

// The bytes GetFileVersionInfo needs; handle (may be null) is set to 0. 0 with
// ERROR_FILE_NOT_FOUND when neither the file nor its library exists,
// ERROR_RESOURCE_DATA_NOT_FOUND, ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND
// when there is no version record, ERROR_BAD_FORMAT when the library or the record is damaged.
DWORD GetFileVersionInfoSize(LPCSTR fileName, LPDWORD handle);

// Copies the record into data. FALSE with the errors above, or ERROR_INSUFFICIENT_BUFFER when
// length is below the size GetFileVersionInfoSize gives (a cut record could not be read safely).
BOOL GetFileVersionInfo(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);

// A value of a record copied by GetFileVersionInfo: "\" gives the VS_FIXEDFILEINFO (length in
// bytes), "\VarFileInfo\Translation" the language and code page pairs (length in bytes), and
// "\StringFileInfo\<language><code page>\<name>" a text in code page 1252 (length in characters
// as stored, terminator included). Names match ignoring ASCII case. FALSE, with buffer null and
// length 0, when the path names nothing or the block is not a version record.
BOOL VerQueryValue(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
