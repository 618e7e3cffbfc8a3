// Saving what a DC or bitmap holds as a PNG file, for test failures and for looking at output.
#pragma once

#include "platform/gdi/gdi.h"

// Writes the bitmap selected into a memory DC, or the visible part of a window or screen DC,
// as an 8-bit RGB PNG. FALSE when the DC draws nowhere or the file cannot be written.
BOOL GdiSavePng(HDC hdc, const char* path);
// Writes a bitmap (device-dependent or DIB section) as an 8-bit RGB PNG.
BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path);
