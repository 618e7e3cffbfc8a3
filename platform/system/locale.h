// Locale facts of the user: the platform's United States defaults, overridden by the keys of
// the [intl] section of win.ini (GetProfileString) as the original platform did.
#pragma once

#include "platform/system/types.h"

typedef DWORD LCID;
typedef DWORD LCTYPE;

#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_NOUSEROVERRIDE 0x80000000

#define LOCALE_SLIST 0x0000000C
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_ILZERO 0x00000012
#define LOCALE_SNEGATIVESIGN 0x00000051

#define ERROR_INVALID_FLAGS 1004L

// The one locale there is: English (United States).
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();
// The ANSI code page (1252) and the OEM code page (850).
UINT GetACP();
UINT GetOEMCP();

// Copies a locale value (with its NUL) and returns its size in characters with the NUL; with
// size 0 only the size is returned. The user's locale (LOCALE_USER_DEFAULT, 0x0409) takes the
// [intl] keys sList, iMeasure, sDecimal, sThousand, iLzero and sNegativeSign of win.ini; the
// system locale (LOCALE_SYSTEM_DEFAULT) and LOCALE_NOUSEROVERRIDE take the defaults ",", "1",
// ".", ",", "1" and "-". Returns 0 with ERROR_INSUFFICIENT_BUFFER when the buffer is too small,
// ERROR_INVALID_FLAGS for another type and ERROR_INVALID_PARAMETER for another locale.
int GetLocaleInfo(LCID locale, LCTYPE type, LPSTR data, int size);
