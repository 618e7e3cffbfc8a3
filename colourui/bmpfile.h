// Windows bitmap files of the paint area's pictures: read in the uncompressed 1, 4, 8 and 24 bit
// forms, written as 24 bits. A file is outside input: its sizes, colour table and offsets are
// bounded before anything is allocated or read.
#pragma once

#include "imaging/imgtypes.h"
#include "platform/system/types.h"

// Results of the reader and the writer.
enum : int {
    ClrBmpOk = 0,
    ClrBmpUnreadable = 2, // not a bitmap file of the forms read (bad header, compressed, 16 or 32 bits)
    ClrBmpReadError = 3,  // the colour table or the pixels end early, or the file cannot be made
    ClrBmpCannotOpen = 4,
    ClrBmpNoMemory = 5,
};

// Reads the file into a new 24-bit image (rows in the file's order, bottom row first);
// *image is null unless the result is ClrBmpOk.
int ClrReadBmpFile(LPCSTR path, ImgImage** image);
// Writes a 24-bit image as a bitmap file: ClrBmpOk, or ClrBmpReadError when the file cannot be
// written (an existing file is replaced only by a whole new one).
int ClrWriteBmpFile(HWND owner, const ImgImage* image, LPCSTR path, LPARAM unused);
