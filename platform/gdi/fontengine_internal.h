// What the font files of platform/gdi share and nothing else uses.
#pragma once

#include "platform/gdi/fontengine.h"

#include <iterator>
#include <memory>
#include <vector>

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

// Adds the platform's own symbol faces (fontsymbolfaces.cpp) to the installed faces: each is
// made from the faces of an installed family that holds its symbols, and is left out when no
// such family is installed.
void FontAddSymbolFaces(std::vector<std::shared_ptr<const FontFaceRecord>>& installed);

// The PANOSE family kind a platform symbol face reports (Latin Pictorial) in place of the kind
// of the text face it is made from, at this offset of its OS/2 table: font mappers that look for
// a text face of like PANOSE must never take a face whose codes are symbols.
constexpr BYTE kFontPanosePictorial = 5;
constexpr size_t kFontOs2PanoseOffset = 32;

// Closes the cached faces of a file (its private font was removed).
void FontForgetFaces(const std::string& file);

// Whether two LOGFONTs ask for the same font: every field, the face name up to its end.
bool FontSameLogFont(const LOGFONT& a, const LOGFONT& b);

// Moves an entry of a list kept most recently used last to its end; answers the entry.
template <class List> typename List::reference FontUseAgain(List& list, typename List::iterator it)
{
    if (std::next(it) != list.end()) {
        auto entry = std::move(*it);
        list.erase(it);
        list.push_back(std::move(entry));
    }
    return list.back();
}

} // namespace platform
