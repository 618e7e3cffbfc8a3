// Turning an image of the image engine into a two-colour pattern of the pattern file.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

struct ImgImage;

// Scales the image to sides rounded up to multiples of 32 (256 at most), reduces it to black
// and white, appends it to the pattern file and loads it back into *out (the caller owns it).
// Returns the new pattern's index, or -1 with *out 0 when a step failed.
int PatImageToPattern(const ImgImage* image, MemHandle* out);

struct FillTwoColorPattern;
// The user chooses a picture file in the filter manager's file dialog; the picture, read through
// the filters (bounded in size), becomes a new pattern of the pattern file and the record's
// pattern. Returns the new pattern's index, or -1 when cancelled or when the picture cannot be
// read or made into a pattern (a message over owner tells the user).
int PatImportImageFile(HWND owner, FillTwoColorPattern* record);
// The same for a named file, without the dialog.
int PatImportImage(HWND owner, FillTwoColorPattern* record, LPCSTR fileName);
