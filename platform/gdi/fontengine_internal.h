// What the font files of platform/gdi share and nothing else uses.
#pragma once

#include "platform/gdi/fontengine.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace platform {

// The process's FreeType library, made on first use.
FT_Library FontLibrary();

// Pitch and family of a LOGFONT for a face (FIXED_PITCH/VARIABLE_PITCH and an FF_ family from
// the face's PANOSE classification, or from its name and pitch when it has none).
BYTE FontFamilyClass(const FontFaceRecord& record);

// Whether a face's bytes are symbol codes: it has a symbol cmap or its own (custom) encoding,
// or no Latin capital A.
bool FontFaceIsSymbol(FT_Face face);

// Closes the cached faces of a file (its private font was removed).
void FontForgetFaces(const std::string& file);

} // namespace platform
