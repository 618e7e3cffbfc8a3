// The font capture: Liberation Sans and Serif recorded into portable font resources, played
// back by the font resource player and compared with FreeType's own monochrome rendering of
// the same font files.
#include "fonts/atm.h"
#include "fonts/fontcapture.h"
#include "fonts/fontplayer.h"
#include "tests/fonts/capture_fixture.h"

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/paths.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {
namespace {

// Renders one code with its origin at (x, y) pixels into the set the player was opened with,
// at the output matrix (16.16 pixels per em: xx, xy, yx, yy).
void play(FontPlayer* player, const int32_t (&matrix)[4], uint16_t code, int x, int y)
{
    FontPlayerOutputSpec spec = {};
    spec.kind = kFpOutputBitmap;
    std::copy(std::begin(matrix), std::end(matrix), spec.matrix);
    spec.setRun = [](int32_t row, int32_t first, int32_t end, void* user) {
        for (int32_t column = first; column < end; ++column)
            static_cast<Pixels*>(user)->insert({column, row});
    };
    EXPECT_EQ(FontPlayerSetOutputSpec(player, &spec), kFpOk);
    int32_t px = x << 16, py = y << 16;
    EXPECT_EQ(FontPlayerRenderChar(player, code, &px, &py), kFpOk) << code;
}

// The same, upright at a size.
void play(FontPlayer* player, int pixels, uint16_t code, int x, int y)
{
    play(player, {pixels << 16, 0, 0, pixels << 16}, code, x, y);
}

// The characters of a presentation's text, with accents, digits and punctuation.
const std::string kCaptureText = "Vistelle shows 42 slides: AQgj&%@\xe9\xfc\xdf";

// A face recorded from the text's codes, the player opened on the resource drawing into ink,
// and FreeType's face of the same font file.
class PlayedFace {
public:
    // FreeType reads the file fontconfig gives for the reference pattern (by default the face).
    PlayedFace(FT_Library library, const char* face, Pixels* ink, const char* reference = nullptr)
    {
        std::vector<uint16_t> codes;
        for (unsigned char c : kCaptureText)
            codes.push_back(c);
        int result = -1;
        m_resource = capture(face, codes, &result);
        EXPECT_EQ(result, kFcOk) << face;
        EXPECT_EQ(FT_New_Face(library, fontFile(reference ? reference : face).c_str(), 0, &m_ftFace), 0) << face;
        FontResourceSource source = {kFpSourceMemory, nullptr, m_resource.data(),
                                     static_cast<uint32_t>(m_resource.size())};
        EXPECT_EQ(FontPlayerOpen(&m_player, nullptr, 0, 1, &source, nullptr, ink), kFpOk) << face;
        if (m_player) {
            EXPECT_EQ(FontPlayerSetFont(m_player, 0), kFpOk) << face;
        }
    }
    ~PlayedFace()
    {
        if (m_player)
            FontPlayerClose(m_player);
        if (m_ftFace)
            FT_Done_Face(m_ftFace);
    }
    PlayedFace(const PlayedFace&) = delete;
    PlayedFace& operator=(const PlayedFace&) = delete;
    bool Ready() const { return m_player && m_ftFace; }
    FontPlayer* Player() const { return m_player; }
    FT_Face FreeTypeFace() const { return m_ftFace; }

private:
    std::vector<uint8_t> m_resource;
    FT_Face m_ftFace = nullptr;
    FontPlayer* m_player = nullptr;
};

// Pixels of one rendering that the other lacks: how many, how many of them touch none of the
// other's ink (not even diagonally), and how many of those lie more than two pixels from it.
struct Difference {
    size_t count = 0;
    size_t stray = 0;
    size_t far = 0;
};

Difference difference(const Pixels& a, const Pixels& b)
{
    Difference d;
    auto near = [](const Pixels& other, const std::pair<int, int>& p, int reach) {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (other.count({p.first + dx, p.second + dy}))
                    return true;
        return false;
    };
    auto oneWay = [&](const Pixels& from, const Pixels& other) {
        for (const auto& p : from) {
            if (other.count(p))
                continue;
            ++d.count;
            if (near(other, p, 1))
                continue;
            ++d.stray;
            d.far += near(other, p, 2) ? 0 : 1;
        }
    };
    oneWay(a, b);
    oneWay(b, a);
    return d;
}

// The player scans outlines at pixel centres after hinting them: stems and alignment zones
// snap to whole pixels, moving edges by less than a pixel, where FreeType's unhinted monochrome
// rendering leaves them. FreeType also keeps thin strokes from breaking up (dropout control),
// which sets pixels the player leaves clear at small sizes. So differing pixels must touch the
// other rendering's ink (at 12 and 24 pixels up to three, at 72 one may stand alone), and
// there are fewer of them than FreeType has edge pixels (at 72 pixels, three quarters: a whole
// glyph a pixel off differs on about all of its edges).
void expectNearFreeType(const Pixels& ink, const Pixels& expected, int pixels, const std::string& what)
{
    const Difference d = difference(ink, expected);
    const size_t edges = edgePixels(expected);
    EXPECT_LE(d.count, pixels == 72 ? edges * 3 / 4 : edges) << what << " with " << edges << " edge pixels";
    EXPECT_LE(d.stray, pixels == 72 ? 1u : 3u) << what;
}

class FontCaptureTest : public InstalledFontTest {};

TEST_F(FontCaptureTest, PlayerDrawsWhatFreeTypeDraws)
{
    const std::string& text = kCaptureText;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const char* face : {"Liberation Sans", "Liberation Serif"}) {
        Pixels ink;
        PlayedFace played(library, face, &ink);
        ASSERT_TRUE(played.Ready()) << face;
        FontPlayer* player = played.Player();
        FT_Face ftFace = played.FreeTypeFace();
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
        EXPECT_EQ(specs.outlineResolution, 2048);
        EXPECT_EQ(specs.fontId, std::string(face) + "_400_0");
        for (int pixels : {12, 24, 72}) {
            for (unsigned char c : text) {
                if (c == ' ')
                    continue;
                ink.clear();
                play(player, pixels, c, 10, pixels + 10);
                char32_t unicode = c;
                expectNearFreeType(ink, freeTypeInk(ftFace, pixels, unicode, 10, pixels + 10), pixels,
                                   std::string(face) + " " + std::to_string(pixels) + " px '" +
                                       static_cast<char>(c) + "'");
            }
        }
    }
    FT_Done_FreeType(library);
}

// A turn of the round trip below by an angle in degrees, counter-clockwise on the page: the
// player's output matrix at a size and FreeType's transform.
struct TurnedPlay {
    double degrees;
    void matrices(int pixels, int32_t (&matrix)[4], FT_Matrix* freeType) const
    {
        const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
        const double player[4] = {c, s, -s, c};
        for (int i = 0; i < 4; ++i)
            matrix[i] = static_cast<int32_t>(std::lround(player[i] * pixels * 65536));
        *freeType = {std::lround(c * 65536), std::lround(-s * 65536), std::lround(s * 65536), std::lround(c * 65536)};
    }
};

// Fowler-Noll-Vo over the words, continued from hash.
uint64_t fingerprintWords(uint64_t hash, std::initializer_list<int> words)
{
    for (int word : words)
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= static_cast<uint8_t>(static_cast<uint32_t>(word) >> shift);
            hash *= 1099511628211ull;
        }
    return hash;
}

// Faces recorded into a resource (text faces and a symbol face, whose characters are recorded at
// 0xF000 and up) and played back from 6 to 72 pixels, upright, turned a quarter either way and
// turned 30 degrees (where neither rendering snaps edges to the pixel grid), and
// emboldened at 12, 24 and 48 pixels, draw what FreeType draws from the same font files, within the
// bounds the test above explains, measured over the whole text of each pass: at 10 pixels and more
// the differing pixels are fewer than 6 in 10 of FreeType's edge pixels, below that (where stems
// are one or two pixels and dropout control adds pixels) fewer than its edge pixels, and at most
// two of a character's are stray, or, where an edge lies a second pixel off, fewer than one in ten
// of its edge pixels, none of them more than two pixels from the other rendering's ink. Such an
// edge is a stem that rounds to its pixel the other way from the stems at the glyph's sides, whose
// mean rounding moves the whole bitmap by a pixel: DejaVu Sans's "@" at 36 pixels has its sides
// moved about half a pixel right and its bowl's stem half a pixel left, so the bitmap moves a pixel
// left and the bowl's left edge lies two pixels left of FreeType's along the stem. Once the bounds
// hold, the player's pixels of every pass are also held to a fingerprint, so that any change to
// what it draws is seen and checked again against FreeType before the fingerprint is renewed.
TEST_F(FontCaptureTest, RoundTripAcrossFacesSizesAndTurnsStaysNearFreeType)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    uint64_t fingerprint = 14695981039346656037ull;
    bool withinBounds = true;
    // A symbol face's bytes are read in its own encoding, which its Type 1 file carries.
    const std::pair<const char*, const char*> faces[] = {{"Liberation Sans", nullptr},
                                                         {"Liberation Mono", nullptr},
                                                         {"DejaVu Serif", nullptr},
                                                         {"DejaVu Sans", nullptr},
                                                         {"Standard Symbols PS", "Standard Symbols PS:fontformat=Type 1"}};
    for (const auto& [face, reference] : faces) {
        Pixels ink;
        PlayedFace played(library, face, &ink, reference);
        ASSERT_TRUE(played.Ready()) << face;
        FT_Face ftFace = played.FreeTypeFace();
        const TurnedPlay turns[] = {{0}, {90}, {-90}, {30}};
        // A symbol face's characters are recorded at 0xF000 and up; FreeType finds them at their
        // byte codes in the face's own encoding.
        CharMetrics probe = {};
        const bool symbolic = FontPlayerGetCharMetrics(played.Player(), 0xF000 + 'V', &probe) == kFpOk;
        if (symbolic) {
            ASSERT_EQ(FT_Select_Charmap(ftFace, FT_ENCODING_ADOBE_CUSTOM), 0) << face;
        }
        // One pass: the text at a size, the player's output matrix and FreeType's, FreeType's
        // outlines emboldened by a strength (26.6 pixels) where the player draws an emboldened
        // font.
        auto pass = [&](const std::string& what, int pixels, const int32_t (&matrix)[4], FT_Matrix freeType,
                        FT_Pos embolden) {
            size_t differing = 0, edges = 0;
            bool strayWithinBound = true;
            for (unsigned char c : kCaptureText) {
                if (c == ' ')
                    continue;
                ink.clear();
                play(played.Player(), matrix, symbolic ? 0xF000 + c : c, 100, 100);
                FT_Set_Transform(ftFace, &freeType, nullptr);
                const Pixels expected = freeTypeInk(ftFace, pixels, c, 100, 100, embolden);
                FT_Set_Transform(ftFace, nullptr, nullptr);
                const Difference d = difference(ink, expected);
                differing += d.count;
                const size_t characterEdges = edgePixels(expected);
                edges += characterEdges;
                const bool within = d.stray <= 2 || (d.far == 0 && d.stray * 10 <= characterEdges);
                EXPECT_TRUE(within) << what << ": '" << c << "' has " << d.stray << " stray pixels";
                strayWithinBound = strayWithinBound && within;
                for (const auto& p : ink)
                    fingerprint = fingerprintWords(fingerprint, {p.first, p.second});
                fingerprint = fingerprintWords(fingerprint, {c});
            }
            const size_t bound = pixels >= 10 ? edges * 6 / 10 : edges;
            EXPECT_LE(differing, bound) << what << " with " << edges << " edge pixels";
            withinBounds = withinBounds && differing <= bound && strayWithinBound;
        };
        for (size_t turn = 0; turn < std::size(turns); ++turn) {
            for (int pixels : {6, 8, 10, 12, 16, 24, 36, 48, 72}) {
                int32_t matrix[4];
                FT_Matrix freeType;
                turns[turn].matrices(pixels, matrix, &freeType);
                pass(std::string(face) + " " + std::to_string(pixels) + " px, turned " +
                         std::to_string(static_cast<int>(turns[turn].degrees)),
                     pixels, matrix, freeType, 0);
            }
        }
        // Emboldened by a 24th of the em: the player grows each glyph right and up by that
        // thickness in whole pixels (at least one), keeping its left and bottom edges.
        FontSpecs specs = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(played.Player(), nullptr, &specs, nullptr), kFpOk);
        const int16_t thickness = static_cast<int16_t>(specs.outlineResolution / 24);
        const FontStyleRecord bold = {{0x10000, 0, 0, 0x10000}, 2, thickness, 0, 0};
        int number = -1;
        ASSERT_EQ(FontPlayerCreateDerivedFont(played.Player(), specs.fontId, specs.outlineResolution, &bold, &number),
                  kFpOk)
            << face;
        ASSERT_EQ(FontPlayerSetFont(played.Player(), number), kFpOk);
        for (int pixels : {12, 24, 48}) {
            const int grown = std::max(1, (thickness * pixels + specs.outlineResolution / 2) / specs.outlineResolution);
            pass(std::string(face) + " " + std::to_string(pixels) + " px, emboldened", pixels,
                 {pixels << 16, 0, 0, pixels << 16}, {0x10000, 0, 0, 0x10000}, grown * 64);
        }
    }
    FT_Done_FreeType(library);
    if (withinBounds) {
        EXPECT_EQ(fingerprint, 0x06fb1f265a36616cull) << std::hex << "fingerprint 0x" << fingerprint;
    }
}

// Type 1 faces of the type manager are recorded from its outlines at 1000 units to the em, with
// their own font ID; a weight or slant the family lacks as a face is made by emboldening and
// slanting. The player draws them as FreeType draws the Type 1 files.
TEST_F(FontCaptureTest, Type1FacesAreRecordedFromTheTypeManager)
{
    AtmUseLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules/ATM32T").c_str());
    const std::string text = "Rag&%";
    const std::vector<uint16_t> codes(text.begin(), text.end());
    const struct {
        const char* face;
        int weight;
        BYTE italic;
        const char* fontId;
        int32_t slant;
        uint16_t style;
        int16_t thickness;
        uint16_t atmStyle; // of the file FreeType draws
    } cases[] = {
        {"Nimbus Roman", FW_NORMAL, 0, "Nimbus Roman_400_000", 0, 0, 0, kAtmStylePlain},
        {"Nimbus Roman", FW_BOLD, 1, "Nimbus Roman_700_015", 0, 0, 0, kAtmStyleBoldItalic},
        // A family of one upright face: italic is slanted by 0.18, bold emboldened by 30 units.
        {"Standard Symbols PS", FW_BOLD, 0, "Standard Symbols PS_700_000", 0, 2, 30, kAtmStylePlain},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const auto& c : cases) {
        FaceContext context(c.face, 40, c.weight, c.italic);
        const FontCapture handle = FontCaptureStart();
        std::vector<uint8_t> resource;
        FontCaptureSink sink = {};
        sink.mode = kFcSinkProcedure;
        sink.procedure = collectPiece;
        sink.context = &resource;
        ASSERT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), static_cast<int>(codes.size()),
                                  kFcListBytes),
                  kFcOk)
            << c.fontId;
        FontCaptureEnd(handle);
        FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
        FontPlayer* player = nullptr;
        Pixels ink;
        ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &ink), kFpOk) << c.fontId;
        ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
        FontSpecs specs = {};
        FontStyleRecord style = {};
        ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, &style), kFpOk);
        EXPECT_EQ(specs.fontId, std::string(c.fontId));
        EXPECT_EQ(specs.outlineResolution, 1000) << c.fontId;
        EXPECT_EQ(style.matrix[2], c.slant) << c.fontId;
        EXPECT_EQ(style.style, c.style) << c.fontId;
        EXPECT_EQ(style.thickness, c.thickness) << c.fontId;
        if (c.style == 0) {
            AtmFontSpec spec = {};
            std::strncpy(spec.faceName, c.face, sizeof spec.faceName - 1);
            spec.style = c.atmStyle;
            AtmFontPaths paths = {};
            ASSERT_EQ(ATMGetFontPaths16(3, &spec, &paths), kAtmOk);
            FT_Face ftFace = nullptr;
            ASSERT_EQ(FT_New_Face(library, paths.outline, 0, &ftFace), 0) << paths.outline;
            // Each character ends at its advance in the file's units.
            for (char ch : text) {
                CharMetrics metrics = {};
                ASSERT_EQ(FontPlayerGetCharMetrics(player, static_cast<uint8_t>(ch), &metrics), kFpOk);
                ASSERT_EQ(FT_Load_Char(ftFace, static_cast<uint8_t>(ch), FT_LOAD_NO_SCALE), 0);
                EXPECT_EQ(metrics.escapementX, ftFace->glyph->advance.x) << c.fontId << " " << ch;
            }
            for (int pixels : {24, 72})
                for (char ch : text) {
                    ink.clear();
                    play(player, pixels, static_cast<uint8_t>(ch), 10, pixels + 10);
                    expectNearFreeType(ink, freeTypeInk(ftFace, pixels, static_cast<uint8_t>(ch), 10, pixels + 10),
                                       pixels, std::string(c.fontId) + " " + ch);
                }
            FT_Done_Face(ftFace);
        }
        FontPlayerClose(player);
    }
    FT_Done_FreeType(library);
    AtmUseLibrary(nullptr);
}

// A glyph outline in the system's native form, built piece by piece.
class NativeOutline {
public:
    NativeOutline& polygon(double x, double y)
    {
        m_start = m_bytes.size();
        TTPOLYGONHEADER header = {};
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = {fixed(x), fixed(y)};
        append(&header, sizeof header);
        setLength();
        return *this;
    }
    NativeOutline& curve(WORD type, std::vector<std::pair<double, double>> points)
    {
        const WORD head[2] = {type, static_cast<WORD>(points.size())};
        append(head, sizeof head);
        for (const auto& p : points) {
            const POINTFX point = {fixed(p.first), fixed(p.second)};
            append(&point, sizeof point);
        }
        setLength();
        return *this;
    }
    std::vector<BYTE>& bytes() { return m_bytes; }

private:
    static FIXED fixed(double v)
    {
        const auto raw = static_cast<int32_t>(std::lround(v * 65536));
        return {static_cast<WORD>(raw & 0xFFFF), static_cast<SHORT>(raw >> 16)};
    }
    void append(const void* data, size_t size)
    {
        const auto* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + size);
    }
    void setLength()
    {
        const DWORD length = static_cast<DWORD>(m_bytes.size() - m_start);
        std::memcpy(m_bytes.data() + m_start, &length, sizeof length);
    }
    std::vector<BYTE> m_bytes;
    size_t m_start = 0;
};

// The pieces handed over, as text; the target stops at the piece numbered stopAt (from 1).
struct Pieces {
    std::string text;
    int count = 0;
    int stopAt = 0;
    int add(const std::string& piece)
    {
        text += (text.empty() ? "" : " ") + piece;
        return ++count == stopAt ? 1 : 0;
    }
};

const FontCaptureOutlineTarget kPieceTarget = {
    [](int32_t x, int32_t y, void* u) {
        return static_cast<Pieces*>(u)->add("M" + std::to_string(x) + "," + std::to_string(y));
    },
    [](int32_t x, int32_t y, void* u) {
        return static_cast<Pieces*>(u)->add("L" + std::to_string(x) + "," + std::to_string(y));
    },
    [](int32_t cx, int32_t cy, int32_t x, int32_t y, void* u) {
        return static_cast<Pieces*>(u)->add("Q" + std::to_string(cx) + "," + std::to_string(cy) + "," +
                                            std::to_string(x) + "," + std::to_string(y));
    },
    [](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t x, int32_t y, void* u) {
        return static_cast<Pieces*>(u)->add("C" + std::to_string(ax) + "," + std::to_string(ay) + "," +
                                            std::to_string(bx) + "," + std::to_string(by) + "," +
                                            std::to_string(x) + "," + std::to_string(y));
    },
};

TEST(FontCaptureNativeOutline, PiecesInWholeUnits)
{
    const struct {
        const char* name;
        NativeOutline outline;
        int stopAt;
        int result;
        const char* pieces;
    } cases[] = {
        {"fractions dropped toward minus infinity",
         NativeOutline().polygon(-0.5, 0.75).curve(TT_PRIM_LINE, {{2.25, -1.25}, {-3.0, 0.5}}), 0, 0,
         "M-1,0 L2,-2 L-3,0"},
        {"three quadratic points: a midpoint implied between the controls",
         NativeOutline().polygon(0, 0).curve(TT_PRIM_QSPLINE, {{1, 1}, {4, 5}, {7, 7}}), 0, 0,
         "M0,0 Q1,1,2,3 Q4,5,7,7"},
        {"the implied midpoint halved toward zero",
         NativeOutline().polygon(0, 0).curve(TT_PRIM_QSPLINE, {{4, -4}, {1, -1}, {0, 0}}), 0, 0,
         "M0,0 Q4,-4,2,-2 Q1,-1,0,0"},
        {"cubic runs and two polygons",
         NativeOutline().polygon(0, 0).curve(TT_PRIM_CSPLINE, {{1, 2}, {3, 4}, {5, 6}}).polygon(9, 9)
             .curve(TT_PRIM_LINE, {{9, 0}}),
         0, 0, "M0,0 C1,2,3,4,5,6 M9,9 L9,0"},
        {"a target that stops ends the outline",
         NativeOutline().polygon(0, 0).curve(TT_PRIM_LINE, {{1, 0}, {1, 1}}).polygon(5, 5), 2, 1, "M0,0 L1,0"},
        {"an unknown record", NativeOutline().polygon(0, 0).curve(7, {{1, 0}}), 0, 1, "M0,0"},
    };
    for (auto c : cases) {
        Pieces pieces;
        pieces.stopAt = c.stopAt;
        EXPECT_EQ(FontCaptureNativeOutline(c.outline.bytes().data(), c.outline.bytes().size(), kPieceTarget, &pieces),
                  c.result)
            << c.name;
        EXPECT_EQ(pieces.text, c.pieces) << c.name;
    }
    // A polygon longer than the outline, or points beyond their polygon, are refused.
    NativeOutline cut = NativeOutline().polygon(0, 0).curve(TT_PRIM_LINE, {{1, 0}, {1, 1}});
    Pieces pieces;
    EXPECT_EQ(FontCaptureNativeOutline(cut.bytes().data(), cut.bytes().size() - 1, kPieceTarget, &pieces), 1);
    std::vector<BYTE> overlong = cut.bytes();
    overlong[18] = 9; // the line record (after the 16-byte polygon header) claims nine points
    EXPECT_EQ(FontCaptureNativeOutline(overlong.data(), overlong.size(), kPieceTarget, &pieces), 1);
}

TEST_F(FontCaptureTest, SinksGiveTheSameBytes)
{
    const std::vector<uint16_t> codes = {'A', 'b', 0xE9};
    int result = -1;
    const std::vector<uint8_t> byProcedure = capture("Liberation Sans", codes, &result);
    ASSERT_EQ(result, kFcOk);

    FaceContext context("Liberation Sans", 40);
    const FontCapture handle = FontCaptureStart();
    MemHandle block = 0;
    uint32_t size = 0;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkMemory;
    sink.block = &block;
    sink.size = &size;
    ASSERT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 3, kFcListBytes), kFcOk);
    ASSERT_EQ(size, byProcedure.size());
    const auto* bytes = static_cast<const uint8_t*>(MemLock(block, 0));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + size), byProcedure);
    MemFree(block);

    sink.mode = 3;
    EXPECT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 3, kFcListBytes), kFcBadSinkMode);
    EXPECT_EQ(FontCaptureLastError(handle), kFcBadSinkMode);
    EXPECT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, codes.data(), 0, kFcListBytes), kFcOk)
        << "an empty list records nothing";
    EXPECT_EQ(FontCaptureEnd(handle), 0);
}

TEST_F(FontCaptureTest, WholeFontKeepsItsZonesAndLeavesNoScratchFile)
{
    // All 256 codes of a face: whatever the recorder spills goes to a scratch file in the
    // private temporary folder that is gone afterwards.
    char folder[] = "/tmp/vst-capture-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    ASSERT_EQ(setenv("VISTELLE_TEMP", folder, 1), 0);
    std::vector<uint16_t> codes;
    for (uint16_t c = 0; c < 256; ++c)
        codes.push_back(c);
    int result = -1;
    const std::vector<uint8_t> resource = capture("DejaVu Serif", codes, &result);
    unsetenv("VISTELLE_TEMP");
    ASSERT_EQ(result, kFcOk);
    DIR* listing = opendir(folder);
    ASSERT_NE(listing, nullptr);
    int entries = 0;
    while (const dirent* entry = readdir(listing))
        entries += entry->d_name[0] != '.';
    closedir(listing);
    rmdir(folder);
    EXPECT_EQ(entries, 0) << "the scratch file is removed";

    // Every character went in and plays back as FreeType draws it.
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    Pixels ink;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &ink), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    FontSpecs specs = {};
    ASSERT_EQ(FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr), kFpOk);
    EXPECT_EQ(specs.charCount, 256);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face ftFace = nullptr;
    ASSERT_EQ(FT_New_Face(library, fontFile("DejaVu Serif").c_str(), 0, &ftFace), 0);
    // The alignment zones found from the reference characters: the baseline with the round
    // letters' overshoot below it, and zones standing on the tops of "x" and "H" as the font
    // file has them.
    const std::vector<int16_t> blues(specs.blueValues, specs.blueValues + specs.blueCount);
    ASSERT_GE(blues.size(), 6u);
    EXPECT_LT(blues[0], 0);
    EXPECT_EQ(blues[1], 0);
    for (const char letter : {'x', 'H'}) {
        ASSERT_EQ(FT_Load_Char(ftFace, static_cast<FT_ULong>(letter), FT_LOAD_NO_SCALE), 0);
        const FT_Pos top = ftFace->glyph->metrics.horiBearingY;
        bool bottom = false;
        for (size_t zone = 0; zone < blues.size(); zone += 2)
            bottom = bottom || blues[zone] == top;
        EXPECT_TRUE(bottom) << letter << " " << top;
    }
    EXPECT_GT(specs.stdVerticalStem, specs.stdHorizontalStem) << "a serif face's stems are thicker than its hairlines";
    for (unsigned char c : std::string("~}|{zyxwvu\xfe\xff")) {
        ink.clear();
        play(player, 72, c, 10, 82);
        expectNearFreeType(ink, freeTypeInk(ftFace, 72, c, 10, 82), 72, std::string(1, static_cast<char>(c)));
    }
    FT_Done_Face(ftFace);
    FT_Done_FreeType(library);
    FontPlayerClose(player);
}

TEST_F(FontCaptureTest, UnicodeListsKeepTheCodesOfTheFont)
{
    // 0x20AC has no code in the embedding's table: it is left out; 0xE9 is the code 0xE9.
    FaceContext context("Liberation Serif", 40);
    const FontCapture handle = FontCaptureStart();
    std::vector<uint8_t> bytes;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkProcedure;
    sink.procedure = collectPiece;
    sink.context = &bytes;
    const uint16_t list[] = {0x41, 0x20AC, 0xE9, 0x2019};
    ASSERT_EQ(FontCaptureFont(handle, context.dc(), 1, &sink, list, 4, kFcListUnicode), kFcOk);
    FontCaptureEnd(handle);
    FontResourceSource source = {kFpSourceMemory, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())};
    FontPlayer* player = nullptr;
    std::vector<uint16_t> recorded;
    struct Collect {
        static int add(FontPlayer*, uint16_t code, void* user)
        {
            static_cast<std::vector<uint16_t>*>(user)->push_back(code);
            return 0;
        }
    };
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, &recorded), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    EXPECT_EQ(FontPlayerListChars(player, Collect::add), kFpOk);
    EXPECT_EQ(recorded, (std::vector<uint16_t>{0x41, 0xE9, 0x2019}));
    FontPlayerClose(player);
}

} // namespace
} // namespace fonttest
