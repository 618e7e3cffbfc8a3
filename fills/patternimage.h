// Turning an image of the image engine into a two-colour pattern of the pattern file.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

struct ImgImage;

// Scales the image to sides rounded up to multiples of 32 (256 at most), reduces it to black
// and white, appends it to the pattern file and loads it back into *out (the caller owns it).
// Returns the new pattern's index, or -1 with *out 0 when a step failed.
int PatImageToPattern(const ImgImage* image, MemHandle* out);
