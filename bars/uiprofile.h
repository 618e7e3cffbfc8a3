// Integer and floating-point values in a private profile file. A null file name means the
// profile file of the layer's application record.
#pragma once

#include "platform/system/types.h"

// Writes `value` as "%d"; the result of WritePrivateProfileString.
BOOL UiWriteProfileInt(LPCSTR section, LPCSTR key, INT value, LPCSTR fileName);
// The stored integer (its leading digits), or `defaultValue` when the key is missing.
INT UiGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// Writes `value` as "%f" (six decimals); the result of WritePrivateProfileString.
BOOL UiWriteProfileDouble(LPCSTR section, LPCSTR key, double value, LPCSTR fileName);
// The stored value converted as decimal text (0.0 for text that starts with no number); a
// missing key gives `defaultValue` rounded to six decimals.
double UiGetProfileDouble(LPCSTR section, LPCSTR key, double defaultValue, LPCSTR fileName);
