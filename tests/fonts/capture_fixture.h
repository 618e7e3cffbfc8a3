// Font capture helpers of the tests: font files found by fontconfig, a context with a face
// selected, and the resource the capture records from it.
#pragma once

#include "fonts/fontcapture.h"
#include "fonts/ttbuilder.h"
#include "tests/fonts/fonts_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {

// Inked pixels as (x, y), y growing downwards.
using Pixels = std::set<std::pair<int, int>>;

// FreeType's unhinted monochrome bitmap of a character whose origin lies at (x, y), its outline
// emboldened by a strength (26.6 pixels) keeping its left and bottom edges.
Pixels freeTypeInk(FT_Face face, int pixels, char32_t code, int x, int y, FT_Pos embolden = 0);

// The pixels of a rendering on its edges: inked, with a side neighbour clear.
size_t edgePixels(const Pixels& ink);

// The file fontconfig gives for a family name.
std::string fontFile(const char* family);

// A memory context with a face selected at a pixel height, weight and slant.
class FaceContext {
public:
    FaceContext(const char* face, int height, int weight = FW_NORMAL, BYTE italic = 0);
    ~FaceContext();
    FaceContext(const FaceContext&) = delete;
    FaceContext& operator=(const FaceContext&) = delete;
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

// Appends a piece of a resource to the std::vector<uint8_t> given as context.
void collectPiece(void* context, const uint8_t* data, int32_t length);

// Every occurrence of a name in the resource (its face name and font ID) replaced by another
// of the same length: the resource stays whole.
void rename(std::vector<uint8_t>* resource, const std::string& from, const std::string& to);

// A file in memory for the TrueType builder: writes go to the position (the file grows as
// needed); a seek keeps a copy of the bytes as they were, or fails when asked to.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    uint32_t at = 0;
    bool seekFails = false;
    std::vector<uint8_t> beforeSeek;
};
extern const TtOutput kMemoryFileOutput;

// Builds the player's current font into *file; the builder's result.
int buildInMemory(FontPlayer* player, std::vector<uint8_t>* file);

// The resource of a face's 8-bit codes, through a procedure sink; *result is the capture's.
std::vector<uint8_t> capture(const char* face, const std::vector<uint16_t>& codes, int* result);

} // namespace fonttest
