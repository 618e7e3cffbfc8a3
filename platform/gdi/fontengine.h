// The font engine behind the GDI font calls: the catalogue of installed and private faces
// (fontconfig), the platform's face-name aliases, matching a LOGFONT to a face, and faces
// realised at a device size (FreeType) with their metrics, advances, monochrome glyphs and
// outlines. Used only inside platform/gdi.
#pragma once

#include "platform/gdi/font.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_SizeRec_* FT_Size;

namespace platform {

enum class FontFormat { TrueType, Cff, Type1 };

// One face file as the catalogue lists it.
struct FontFaceRecord {
    std::string family;   // the face name as enumerated
    std::string style;    // "Regular", "Bold Italic" ...
    std::string fullName;
    std::string file;
    int index = 0;
    LONG weight = FW_NORMAL;
    bool italic = false;
    bool fixedPitch = false;
    bool symbol = false;  // its bytes are symbol codes (SYMBOL_CHARSET): see FontFaceIsSymbol
    // A platform symbol face drawn from a text face's file: the Unicode character of each byte
    // code (256 entries, 0 for a code without a glyph); null for the faces of font files.
    const char32_t* symbolCodes = nullptr;
    int width = 100;      // fontconfig width class; 100 is normal
    FontFormat format = FontFormat::TrueType;
    bool isPrivate = false;
};

// A face name of the platform that stands for an installed family.
struct FontAlias {
    const char* name;
    const char* family;   // first installed family of the candidates is used
    const char* fallback;
    DWORD fontType;       // RASTER_FONTTYPE for the platform's bitmap faces
    BYTE pitchAndFamily;
};

// The alias table, in enumeration order.
const std::vector<FontAlias>& FontAliases();

// A family as EnumFontFamilies reports it: its name, font type and the styles it has.
struct FontFamilyEntry {
    std::string name;
    DWORD fontType = TRUETYPE_FONTTYPE;
    BYTE pitchAndFamily = 0;  // family nibble and pitch of a LOGFONT
    std::vector<std::shared_ptr<const FontFaceRecord>> faces;
};

// The families in enumeration order: the aliases first, then the installed and private
// families sorted by name. Rebuilt after AddFontResource/RemoveFontResource.
std::vector<FontFamilyEntry> FontFamilies();

// What a LOGFONT selects.
struct FontSelection {
    std::shared_ptr<const FontFaceRecord> record;
    std::string faceName;  // what GetTextFace reports
    DWORD fontType = TRUETYPE_FONTTYPE;
    BYTE pitchAndFamily = 0;
    bool simulateBold = false;
    bool simulateItalic = false;
};

// Matches a LOGFONT: the face name (case-insensitive) among the private faces, then the
// installed families, then the platform's names; else the face of the pitch and family (or of
// the symbol character set); then the style nearest to the weight and italic flag. Never fails
// while any face is installed.
std::optional<FontSelection> FontMatch(const LOGFONT& logFont);

// The device height (negative: the em, positive: the cell) at which a selection is drawn on a
// screen of `dpi` dots per inch. The dialog font's bitmap face comes in a few sizes only: a
// height between two of them takes the smaller one, a height below them all the smallest
// (the size's em is then the height), while beyond the largest the stand-in face scales
// (FALSE: the height is not changed, as for every other face).
bool FontRasterHeight(const FontSelection& selection, int dpi, double* deviceHeight);

// The record of `records` nearest to a weight and italic flag: italic as asked first, then
// normal width, then the nearest weight; the first on ties.
std::shared_ptr<const FontFaceRecord> FontClosestStyle(
    const std::vector<std::shared_ptr<const FontFaceRecord>>& records, LONG weight, bool italic);

// Private font files (AddFontResource). Returns the number of faces added; 0 when the file
// holds no face FreeType can read.
int FontAddPrivateFile(const std::string& path);
// Drops one add of the file; FALSE when it was not added.
bool FontRemovePrivateFile(const std::string& path);

// An opened FreeType face, shared by every size realised from it.
class FontFace {
public:
    ~FontFace();
    static std::shared_ptr<FontFace> Open(const FontFaceRecord& record);

    FT_Face face() const { return m_face; }
    const FontFaceRecord& record() const { return m_record; }
    // Glyph index of a text byte (0 when the face lacks it).
    UINT glyphOfByte(BYTE byte) const;
    // Glyph index of a Unicode character (0 when the face lacks it): a character of code page
    // 1252 as its byte, any other through the face's Unicode map (a symbol face's symbol codes
    // 0xF020-0xF0FF as their low byte).
    UINT glyphOfChar(char32_t c) const;

private:
    FontFace(FT_Face face, const FontFaceRecord& record);
    FT_Face m_face = nullptr;
    FontFaceRecord m_record;
    bool m_msSymbol = false;     // the face has a symbol cmap (codes 0xF020-0xF0FF)
    bool m_adobeCustom = false;  // the face has its own (Type 1 custom) encoding
};

// A monochrome glyph image: rows top first, bit 7 of a byte the leftmost pixel, 1 = ink.
struct FontGlyphBitmap {
    int left = 0;  // pixels from the pen to the left edge
    int top = 0;   // pixels from the baseline up to the top row
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
    std::vector<uint8_t> bits;
};

// Receives an outline in 26.6 device pixels, y growing upwards; one moveTo per contour.
class FontOutlineSink {
public:
    virtual ~FontOutlineSink() = default;
    virtual void moveTo(long x, long y) = 0;
    virtual void lineTo(long x, long y) = 0;
    virtual void conicTo(long cx, long cy, long x, long y) = 0;
    virtual void closeContour() = 0;
};

// A face realised at a device size, a rotation (escapement) and the simulated styles.
// Everything here is in device pixels.
class FontSize {
public:
    // The height is the LOGFONT's height in device pixels: positive for the cell height,
    // negative for the character (em) height. A width of 0 keeps the face's proportions,
    // otherwise it is the average character width. The angle turns counter-clockwise.
    FontSize(std::shared_ptr<FontFace> face, const FontSelection& selection, const LOGFONT& logFont,
             double deviceHeight, double deviceWidth, double angleRadians);
    ~FontSize();
    FontSize(const FontSize&) = delete;
    FontSize& operator=(const FontSize&) = delete;

    const FontFace& face() const { return *m_face; }
    const TEXTMETRIC& metrics() const { return m_metrics; }
    double angle() const { return m_angle; }

    // Advance of a byte along the baseline in whole pixels (no pair kerning).
    int advance(BYTE byte);
    // Advance of a glyph index, as advance gives it for a byte.
    int glyphAdvance(UINT glyphIndex);
    // ABC widths of a byte in whole pixels.
    ABC abcWidths(BYTE byte);
    // Glyph of a byte, rotated by the escapement; cached.
    const FontGlyphBitmap& glyph(BYTE byte);
    // Glyph of a glyph index, rotated by the escapement; cached apart from the bytes' glyphs.
    const FontGlyphBitmap& indexGlyph(UINT glyphIndex);
    // Glyph of a glyph index at a transform (16.16 matrix a, b, c, d: x' = a x + b y,
    // y' = c x + d y), rendered afresh; false when FreeType fails.
    bool renderGlyph(UINT glyphIndex, const long matrix[4], FontGlyphBitmap& out,
                     long* advanceX, long* advanceY);
    // Outline of a glyph index through the same kind of transform; cubic curves arrive as
    // quadratic ones. False when the glyph cannot be loaded.
    bool outline(UINT glyphIndex, const long matrix[4], FontOutlineSink& sink);
    // Kerning pairs over the bytes 32-255, amounts in pixels (the face's 'kern' pairs).
    const std::vector<KERNINGPAIR>& kerningPairs();
    // The face's underline and strike-out lines: offset below (underline) or above (strike-out)
    // the baseline and thickness, in pixels.
    int underlinePosition() const { return m_underlinePos; }
    int underlineThickness() const { return m_underlineSize; }
    int strikeoutPosition() const { return m_strikeoutPos; }
    int strikeoutThickness() const { return m_strikeoutSize; }
    // Scale from font units to pixels, vertically and horizontally.
    double scaleY() const { return m_scaleY; }
    double scaleX() const { return m_scaleX; }
    const FontSelection& selection() const { return m_selection; }

private:
    bool activate();
    bool loadGlyph(UINT glyphIndex, bool hinted);
    FontGlyphBitmap renderEscaped(UINT glyphIndex);
    void applyStyleSimulation();

    std::shared_ptr<FontFace> m_face;
    FontSelection m_selection;
    FT_Size m_size = nullptr;
    double m_emHeight;
    double m_emWidth;
    double m_angle;
    double m_scaleY = 0;
    double m_scaleX = 0;
    long m_boldStrength = 0;  // 26.6 emboldening of simulated bold
    TEXTMETRIC m_metrics{};
    int m_underlinePos = 0;
    int m_underlineSize = 1;
    int m_strikeoutPos = 0;
    int m_strikeoutSize = 1;
    std::array<int, 256> m_advances{};
    std::array<bool, 256> m_haveAdvance{};
    std::map<int, FontGlyphBitmap> m_glyphs;
    std::map<UINT, FontGlyphBitmap> m_indexGlyphs;
    std::optional<std::vector<KERNINGPAIR>> m_kerning;
};

// The face of a selection realised for a LOGFONT at a device height and width (as FontSize
// takes them, turned by the LOGFONT's escapement). Realised sizes are shared by every font
// object made alike, as the system shares its realised fonts, so that text drawn again
// through a new HFONT finds the glyphs rendered through the last one; the most recently used
// few of up to 256 pixels are kept.
std::shared_ptr<FontSize> FontRealizeSize(const std::shared_ptr<FontFace>& face,
                                          const FontSelection& selection, const LOGFONT& logFont,
                                          double deviceHeight, double deviceWidth);

} // namespace platform
