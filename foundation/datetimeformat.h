// The date and time pictures of header and footer fields: FormatDateTime renders a picture (a
// string of tokens such as "dddd, MMMM d, yyyy" or "h:mm am") for one broken-down local time in
// one of ten languages, whose month, weekday and ordinal texts come from the resource library.
#pragma once

#include "platform/system/types.h"

#include <ctime>

enum : int { DATETIME_LANGUAGE_COUNT = 10 };

// The language index (0 to 9) of an [intl] sLanguage code, case ignored; 0 for a code that is
// not in the table (and for null).
int DateTimeLanguageIndex(LPCSTR lpszCode);

// Renders lpszPicture for *pTime (fields as in struct tm: tm_sec, tm_min, tm_hour 0-23, tm_mday
// 1-31, tm_mon 0-11, tm_year since 1900, tm_wday 0 = Sunday) in language nLanguage (0 to 9;
// others read as 0) into lpszOut of nLength bytes. The output is always terminated when
// nLength > 0; tokens are cut so that it never exceeds nLength, and rendering stops before a
// token when fewer than 16 bytes remain. Names are loaded from the resource instance.
void FormatDateTime(const struct tm* pTime, int nLanguage, LPCSTR lpszPicture, LPSTR lpszOut, int nLength);
