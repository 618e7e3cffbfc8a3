// The system's own description of an error code (GetLastError values), for messages that show
// it after a text of the program's.
#pragma once

#include "platform/system/types.h"

#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200

// With FORMAT_MESSAGE_FROM_SYSTEM: writes the description of `messageId` (a sentence ending in
// a line break, NUL-terminated, cut to `size` - 1 characters) into `buffer` and answers its
// length; 0 for codes without a description or other flags (ERROR_MR_MID_NOT_FOUND or
// ERROR_INVALID_PARAMETER as the last error). The language is ignored: the texts are English.
DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPSTR buffer, DWORD size,
    void* arguments);
