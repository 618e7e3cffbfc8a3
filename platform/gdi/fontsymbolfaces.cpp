// The platform's own symbol faces: faces that the program's documents and defaults name for
// their bullets but that no font package of the system installs. Each is drawn from an installed
// text face whose Unicode repertoire holds the symbols, its byte codes mapped to those characters,
// so that a bullet stored as "CommonBullets" code 33 draws a round bullet on screen and in print
// instead of the text face's "!".

#include "platform/gdi/fontengine_internal.h"

#include <strings.h>

namespace platform {

namespace {

// The bullets of "CommonBullets", from code 33 on (codes below 33 have no glyph). The space
// keeps the face's own width so that text set in the face spaces as usual.
constexpr char32_t kCommonBulletsFirst = 33;
constexpr char32_t kCommonBullets[] = {
    0x2022, // 33 bullet
    0x25CF, 0x25CB, 0x25E6, // black, white and small white circles
    0x25A0, 0x25A1, 0x25AA, 0x25AB, // black and white squares, large and small
    0x25C6, 0x25C7, 0x2666, 0x2756, // diamonds
    0x25B6, 0x25B8, 0x25BA, 0x2023, 0x2043, // triangles and pointers, the hyphen bullet
    0x2192, 0x21D2, 0x2794, 0x27A2, 0x27A4, // arrows
    0x2713, 0x2714, 0x2717, 0x2718, // check marks and crosses
    0x2605, 0x2606, 0x2726, // stars
    0x274F, 0x2610, 0x2611, 0x2612, // boxes
    0x2663, 0x2665, 0x2660, 0x261B, 0x263A, // card suits, the pointing hand, the smile
};

// The codes after those bullets, up to 255, in order: the dingbats and then the geometric
// shapes that the lending face holds, so that every cell of the bullet dialog's grid shows a
// symbol instead of the missing-glyph box.
struct SymbolRange {
    char32_t first, last;
};
constexpr SymbolRange kFurtherBullets[] = {
    {0x2701, 0x2704}, {0x2706, 0x2709}, {0x270C, 0x2727}, {0x2729, 0x274B}, {0x274D, 0x274D},
    {0x274F, 0x2752}, {0x2756, 0x2756}, {0x2758, 0x275E}, {0x2761, 0x2794}, {0x2798, 0x27AF},
    {0x27B1, 0x27BE}, {0x25A0, 0x25FF},
};

std::array<char32_t, 256> commonBulletsCodes()
{
    std::array<char32_t, 256> codes{};
    codes[' '] = U' ';
    size_t code = kCommonBulletsFirst;
    for (char32_t symbol : kCommonBullets)
        codes[code++] = symbol;
    for (const SymbolRange& range : kFurtherBullets)
        for (char32_t symbol = range.first; symbol <= range.last && code < codes.size(); ++symbol)
            codes[code++] = symbol;
    return codes;
}

struct SymbolFace {
    const char* family;
    const char* const* baseFamilies; // the first installed one lends its glyphs
    const std::array<char32_t, 256>& codes;
};

const std::vector<SymbolFace>& symbolFaces()
{
    static const char* const bulletBases[] = {"DejaVu Sans", nullptr};
    static const std::array<char32_t, 256> bulletCodes = commonBulletsCodes();
    static const std::vector<SymbolFace> faces = {{"CommonBullets", bulletBases, bulletCodes}};
    return faces;
}

} // namespace

void FontAddSymbolFaces(std::vector<std::shared_ptr<const FontFaceRecord>>& installed)
{
    for (const SymbolFace& symbolFace : symbolFaces()) {
        std::vector<std::shared_ptr<const FontFaceRecord>> made;
        for (const char* const* base = symbolFace.baseFamilies; *base && made.empty(); ++base) {
            for (const auto& record : installed) {
                if (strcasecmp(record->family.c_str(), *base) != 0 || record->width != 100)
                    continue;
                auto face = std::make_shared<FontFaceRecord>(*record);
                face->family = symbolFace.family;
                face->fullName = face->style == "Book" || face->style == "Regular"
                                     ? face->family
                                     : face->family + " " + face->style;
                face->symbol = true;
                face->fixedPitch = false;
                face->symbolCodes = symbolFace.codes.data();
                made.push_back(std::move(face));
            }
        }
        installed.insert(installed.end(), made.begin(), made.end());
    }
}

} // namespace platform
