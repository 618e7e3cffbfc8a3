// Saving what a DC or bitmap holds as a PNG file, for test failures and for looking at output,
// and the PNG pictures the clipboard exchanges with other programs.
#pragma once

#include "platform/gdi/gdi.h"

#include <string>
#include <vector>

// Writes the bitmap selected into a memory DC, or the visible part of a window or screen DC,
// as an 8-bit RGB PNG. FALSE when the DC draws nowhere or the file cannot be written.
BOOL GdiSavePng(HDC hdc, const char* path);
// Writes a bitmap (device-dependent or DIB section) as an 8-bit RGB PNG.
BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path);

// A packed DIB (header, colour table, rows) of `size` bytes encoded as an 8-bit RGB PNG. FALSE
// for a DIB the platform cannot read or one whose rows run past `size`.
bool GdiPngFromDib(const void* packed, size_t size, std::string* png);
// A PNG of another program decoded into a packed 24-bit bottom-up DIB, its transparent parts
// laid on white. FALSE for damaged data or a side longer than 32767 pixels.
bool GdiDibFromPng(const void* data, size_t size, std::vector<uint8_t>* packed);
