// Fonts: face-name mapping, metrics, widths and extents, kerning pairs, glyph outlines of a
// TrueType and a Type 1 face, enumeration and private fonts.

#include "platform/gdi/fontengine.h"
#include "platform/gdi/text.h"
#include "tests/support/canvas.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <limits>
#include <string>
#include <vector>

namespace {

LOGFONT makeLogFont(const char* face, LONG height, LONG weight = FW_NORMAL, bool italic = false,
                    BYTE charSet = ANSI_CHARSET, BYTE pitchAndFamily = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A memory DC with a font selected; both released at the end.
class FontDC {
public:
    explicit FontDC(const LOGFONT& lf)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_font = CreateFontIndirect(&lf);
        m_old = SelectObject(m_dc, m_font);
    }
    ~FontDC()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

std::string textFace(HDC dc)
{
    char name[LF_FACESIZE] = {};
    GetTextFace(dc, LF_FACESIZE, name);
    return name;
}

// ---- face-name mapping ----

struct MappingCase {
    const char* requested;
    LONG weight;
    bool italic;
    BYTE charSet;
    BYTE pitchAndFamily;
    const char* textFace;  // what GetTextFace reports
    const char* family;    // the installed family used
    const char* style;     // its style
    bool simulatedBold;
};

class FaceMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(FaceMapping, SelectsTheInstalledFace)
{
    const MappingCase& c = GetParam();
    LOGFONT lf = makeLogFont(c.requested, -16, c.weight, c.italic, c.charSet, c.pitchAndFamily);
    auto selection = platform::FontMatch(lf);
    ASSERT_TRUE(selection.has_value());
    EXPECT_EQ(selection->faceName, c.textFace);
    EXPECT_EQ(selection->record->family, c.family);
    EXPECT_EQ(selection->record->style, c.style);
    EXPECT_EQ(selection->simulateBold, c.simulatedBold);

    FontDC dc(lf);
    EXPECT_EQ(textFace(dc.dc()), c.textFace);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaceMapping,
    ::testing::Values(
        MappingCase{"Arial", FW_NORMAL, false, ANSI_CHARSET, 0, "Arial", "Liberation Sans", "Regular", false},
        MappingCase{"arial", FW_BOLD, false, ANSI_CHARSET, 0, "Arial", "Liberation Sans", "Bold", false},
        MappingCase{"Arial", FW_NORMAL, true, ANSI_CHARSET, 0, "Arial", "Liberation Sans", "Italic", false},
        MappingCase{"Times New Roman", FW_BOLD, true, ANSI_CHARSET, 0, "Times New Roman", "Liberation Serif", "Bold Italic", false},
        MappingCase{"Courier New", FW_NORMAL, false, ANSI_CHARSET, 0, "Courier New", "Liberation Mono", "Regular", false},
        MappingCase{"Symbol", FW_NORMAL, false, SYMBOL_CHARSET, 0, "Symbol", "Standard Symbols PS", "Regular", false},
        MappingCase{"Symbol", FW_BOLD, false, SYMBOL_CHARSET, 0, "Symbol", "Standard Symbols PS", "Regular", true},
        MappingCase{"MS Sans Serif", FW_NORMAL, false, ANSI_CHARSET, 0, "MS Sans Serif", "DejaVu Sans Condensed", "Book", false},
        MappingCase{"System", FW_BOLD, false, ANSI_CHARSET, 0, "System", "DejaVu Sans", "Bold", false},
        MappingCase{"Small Fonts", FW_NORMAL, false, ANSI_CHARSET, 0, "Small Fonts", "DejaVu Sans", "Book", false},
        // Installed faces keep the family name the system lists, in its own letter case.
        MappingCase{"liberation sans", FW_NORMAL, false, ANSI_CHARSET, 0, "Liberation Sans", "Liberation Sans", "Regular", false},
        MappingCase{"DejaVu Sans Condensed", FW_NORMAL, false, ANSI_CHARSET, 0, "DejaVu Sans Condensed", "DejaVu Sans Condensed", "Book", false},
        // Unknown or missing names take the face of the pitch and family, which then reports
        // its own name (so a check of the name sees the substitution).
        MappingCase{"No Such Face", FW_NORMAL, false, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, "Times New Roman", "Liberation Serif", "Regular", false},
        MappingCase{"AvantGarde Md BT", FW_NORMAL, false, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Arial", "Liberation Sans", "Regular", false},
        MappingCase{"", FW_NORMAL, false, ANSI_CHARSET, FIXED_PITCH, "Courier New", "Liberation Mono", "Regular", false},
        MappingCase{"", FW_NORMAL, false, SYMBOL_CHARSET, 0, "Symbol", "Standard Symbols PS", "Regular", false}));

TEST(Font, GetObjectGivesTheLogFontBack)
{
    LOGFONT lf = makeLogFont("Arial", -21, FW_BOLD, true);
    lf.lfEscapement = 900;
    lf.lfUnderline = 1;
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    LOGFONT back{};
    EXPECT_EQ(GetObject(font, sizeof(back), &back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(std::memcmp(&back, &lf, sizeof(lf)), 0);
    EXPECT_TRUE(DeleteObject(font));
}

TEST(Font, StockFontsAreUsable)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT, ANSI_FIXED_FONT}) {
        SelectObject(dc, GetStockObject(index));
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(dc, &tm)) << index;
        EXPECT_GT(tm.tmHeight, 8) << index;
    }
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(textFace(dc), "System");
    DeleteDC(dc);
}

// ---- metrics ----

struct HeightCase {
    const char* face;
    LONG height;
};

class FontHeight : public ::testing::TestWithParam<HeightCase> {};

// A negative height asks for the character height (cell minus internal leading), a positive
// one for the cell height.
TEST_P(FontHeight, FollowsTheSignOfTheHeight)
{
    const HeightCase& c = GetParam();
    FontDC dc(makeLogFont(c.face, c.height));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    if (c.height < 0) {
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    } else {
        EXPECT_NEAR(tm.tmHeight, c.height, 1);
    }
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

INSTANTIATE_TEST_SUITE_P(Table, FontHeight,
                         ::testing::Values(HeightCase{"Arial", -13}, HeightCase{"Arial", 13},
                                           HeightCase{"Times New Roman", -40},
                                           HeightCase{"Times New Roman", 40},
                                           HeightCase{"Courier New", -11}, HeightCase{"Symbol", -24}));

TEST(Font, TextMetricsDescribeTheFace)
{
    FontDC arial(makeLogFont("Arial", -16, FW_BOLD));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(arial.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set for variable pitch
    EXPECT_EQ(tm.tmBreakChar, ' ');

    FontDC courier(makeLogFont("Courier New", -16));
    ASSERT_TRUE(GetTextMetrics(courier.dc(), &tm));
    EXPECT_FALSE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);

    FontDC symbol(makeLogFont("Symbol", -16, FW_NORMAL, false, SYMBOL_CHARSET));
    ASSERT_TRUE(GetTextMetrics(symbol.dc(), &tm));
    EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
}

TEST(Font, OutlineTextMetricsCarryTheNamesAndTheItalicAngle)
{
    FontDC dc(makeLogFont("Times New Roman", -20, FW_NORMAL, true));
    UINT size = GetOutlineTextMetrics(dc.dc(), 0, nullptr);
    ASSERT_GT(size, sizeof(OUTLINETEXTMETRIC));
    std::vector<char> block(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRIC*>(block.data());
    ASSERT_EQ(GetOutlineTextMetrics(dc.dc(), size, otm), size);
    EXPECT_EQ(otm->otmSize, size);
    EXPECT_LT(otm->otmItalicAngle, 0);
    EXPECT_TRUE(otm->otmfsSelection & 0x01);
    EXPECT_EQ(otm->otmEMSquare, 2048u);
    EXPECT_STREQ(block.data() + reinterpret_cast<uintptr_t>(otm->otmpFamilyName), "Times New Roman");
    EXPECT_STREQ(block.data() + reinterpret_cast<uintptr_t>(otm->otmpStyleName), "Italic");

    FontDC bold(makeLogFont("Arial", -20, FW_BOLD));
    OUTLINETEXTMETRIC plain{};
    ASSERT_GT(GetOutlineTextMetrics(bold.dc(), sizeof(plain), &plain), 0u);
    EXPECT_TRUE(plain.otmfsSelection & 0x20);
    EXPECT_EQ(plain.otmItalicAngle, 0);
}

TEST(Font, FontDataReadsTheTablesOfTheFile)
{
    FontDC dc(makeLogFont("Arial", -18));
    DWORD os2 = 0;
    std::memcpy(&os2, "OS/2", 4);
    BYTE version[2] = {};
    EXPECT_EQ(GetFontData(dc.dc(), os2, 0, version, 2), 2u);
    EXPECT_EQ(version[0], 0);
    EXPECT_LE(version[1], 5);
    BYTE panose[10] = {};
    EXPECT_EQ(GetFontData(dc.dc(), os2, 32, panose, sizeof(panose)), 10u);
    OUTLINETEXTMETRIC otm{};
    GetOutlineTextMetrics(dc.dc(), sizeof(otm), &otm);
    EXPECT_EQ(std::memcmp(panose, &otm.otmPanoseNumber, 10), 0);
    EXPECT_EQ(panose[0], 2);  // Latin text

    DWORD whole = GetFontData(dc.dc(), 0, 0, nullptr, 0);
    ASSERT_NE(whole, GDI_ERROR);
    EXPECT_GT(whole, 10000u);
    BYTE header[4] = {};
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, header, 4), 4u);
    EXPECT_EQ(header[0], 0);  // sfnt version 1.0
    EXPECT_EQ(header[1], 1);
    EXPECT_EQ(GetFontData(dc.dc(), 0, whole + 1, nullptr, 0), GDI_ERROR);
    DWORD missing = 0;
    std::memcpy(&missing, "zzzz", 4);
    EXPECT_EQ(GetFontData(dc.dc(), missing, 0, nullptr, 0), GDI_ERROR);
}

// ---- widths, extents and kerning ----

struct ExtentCase {
    const char* face;
    LONG height;
    int extra;
    const char* text;
};

class TextExtent : public ::testing::TestWithParam<ExtentCase> {};

// The extent is the sum of the advances plus the character extra, with no pair kerning (the
// callers apply GetKerningPairs themselves).
TEST_P(TextExtent, IsTheSumOfTheCharacterWidthsPlusTheExtra)
{
    const ExtentCase& c = GetParam();
    FontDC dc(makeLogFont(c.face, c.height));
    SetTextCharacterExtra(dc.dc(), c.extra);
    int length = static_cast<int>(std::strlen(c.text));
    LONG sum = 0;
    for (int i = 0; i < length; ++i) {
        UINT code = static_cast<BYTE>(c.text[i]);
        INT width = 0;
        ASSERT_TRUE(GetCharWidth32(dc.dc(), code, code, &width));
        sum += width + c.extra;
    }
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc.dc(), c.text, length, &size));
    EXPECT_EQ(size.cx, sum);
    TEXTMETRIC tm{};
    GetTextMetrics(dc.dc(), &tm);
    EXPECT_EQ(size.cy, tm.tmHeight);
    SIZE same{};
    ASSERT_TRUE(GetTextExtentPoint(dc.dc(), c.text, length, &same));
    EXPECT_EQ(same.cx, size.cx);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextExtent,
    ::testing::Values(ExtentCase{"Arial", -13, 0, "AVAWAYTo LTyr"},
                      ExtentCase{"Arial", -13, 3, "AVAWAYTo LTyr"},
                      ExtentCase{"Times New Roman", 27, -1, "Wave\xE9\x80\x93"},
                      ExtentCase{"Courier New", -12, 2, "fixed pitch"},
                      ExtentCase{"Arial", -13, 5, ""}));

TEST(Font, KerningPairsAreReportedButNotApplied)
{
    FontDC dc(makeLogFont("Arial", -100));
    DWORD count = GetKerningPairs(dc.dc(), 0, nullptr);
    ASSERT_GT(count, 0u);
    std::vector<KERNINGPAIR> pairs(count);
    ASSERT_EQ(GetKerningPairs(dc.dc(), count, pairs.data()), count);
    int av = 0;
    for (const KERNINGPAIR& pair : pairs)
        if (pair.wFirst == 'A' && pair.wSecond == 'V')
            av = pair.iKernAmount;
    EXPECT_LT(av, 0);
    EXPECT_EQ(GetKerningPairs(dc.dc(), 2, pairs.data()), 2u);

    INT a = 0, v = 0;
    GetCharWidth32(dc.dc(), 'A', 'A', &a);
    GetCharWidth32(dc.dc(), 'V', 'V', &v);
    SIZE size{};
    GetTextExtentPoint32(dc.dc(), "AV", 2, &size);
    EXPECT_EQ(size.cx, a + v);
}

TEST(Font, AbcWidthsAddUpToTheAdvance)
{
    FontDC dc(makeLogFont("Times New Roman", -40, FW_NORMAL, true));
    ABC abc[4] = {};
    ASSERT_TRUE(GetCharABCWidths(dc.dc(), 'f', 'i', abc));
    INT widths[4] = {};
    ASSERT_TRUE(GetCharWidth32(dc.dc(), 'f', 'i', widths));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(abc[i].abcA + static_cast<int>(abc[i].abcB) + abc[i].abcC, widths[i]) << i;
        EXPECT_GT(abc[i].abcB, 0u);
    }
    EXPECT_FALSE(GetCharWidth32(dc.dc(), 'b', 'a', widths));
}

// ---- glyph outlines ----

struct Polygon {
    POINTFX start;
    std::vector<WORD> types;
    std::vector<std::pair<double, double>> points;  // every point of its records
};

double fixedValue(const FIXED& f)
{
    return f.value + f.fract / 65536.0;
}

// Parses a GGO_NATIVE buffer; fails the test on a malformed record.
std::vector<Polygon> parseNative(const std::vector<BYTE>& data)
{
    std::vector<Polygon> polygons;
    size_t at = 0;
    while (at < data.size()) {
        EXPECT_LE(at + sizeof(TTPOLYGONHEADER), data.size());
        TTPOLYGONHEADER header;
        std::memcpy(&header, &data[at], sizeof(header));
        EXPECT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
        EXPECT_LE(at + header.cb, data.size());
        if (header.cb < sizeof(header) || at + header.cb > data.size())
            return polygons;
        Polygon polygon;
        polygon.start = header.pfxStart;
        size_t record = at + sizeof(header);
        while (record < at + header.cb) {
            WORD type, count;
            std::memcpy(&type, &data[record], 2);
            std::memcpy(&count, &data[record + 2], 2);
            polygon.types.push_back(type);
            for (WORD i = 0; i < count; ++i) {
                POINTFX point;
                std::memcpy(&point, &data[record + 4 + i * sizeof(POINTFX)], sizeof(point));
                polygon.points.emplace_back(fixedValue(point.x), fixedValue(point.y));
            }
            record += 4 + count * sizeof(POINTFX);
        }
        EXPECT_EQ(record, at + header.cb);
        polygons.push_back(polygon);
        at += header.cb;
    }
    return polygons;
}

// Signed area of the polygon through the record points (curves by their control polygon).
double signedArea(const Polygon& polygon)
{
    std::vector<std::pair<double, double>> all{{fixedValue(polygon.start.x), fixedValue(polygon.start.y)}};
    all.insert(all.end(), polygon.points.begin(), polygon.points.end());
    double area = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& a = all[i];
        const auto& b = all[(i + 1) % all.size()];
        area += a.first * b.second - b.first * a.second;
    }
    return area / 2;
}

const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

struct OutlineResult {
    GLYPHMETRICS metrics{};
    std::vector<Polygon> polygons;
};

OutlineResult nativeOutline(HDC dc, UINT character)
{
    OutlineResult result;
    DWORD size = GetGlyphOutline(dc, character, GGO_NATIVE, &result.metrics, 0, nullptr, &kIdentity);
    EXPECT_NE(size, GDI_ERROR);
    if (size == GDI_ERROR || size == 0)
        return result;
    std::vector<BYTE> data(size);
    EXPECT_EQ(GetGlyphOutline(dc, character, GGO_NATIVE, &result.metrics, size, data.data(), &kIdentity), size);
    EXPECT_EQ(GetGlyphOutline(dc, character, GGO_NATIVE, &result.metrics, size - 1, data.data(), &kIdentity),
              GDI_ERROR);
    result.polygons = parseNative(data);
    return result;
}

enum class Curves { Any, None, Some };

// Checks an outline: only line and quadratic records, every point inside the black box (one
// pixel of slack), and the expected contours with outer and inner ones turning opposite ways.
void checkOutline(const OutlineResult& outline, size_t contours, Curves expected)
{
    ASSERT_EQ(outline.polygons.size(), contours);
    const GLYPHMETRICS& gm = outline.metrics;
    double left = gm.gmptGlyphOrigin.x - 1.0;
    double right = gm.gmptGlyphOrigin.x + static_cast<double>(gm.gmBlackBoxX) + 1.0;
    double top = gm.gmptGlyphOrigin.y + 1.0;
    double bottom = gm.gmptGlyphOrigin.y - static_cast<double>(gm.gmBlackBoxY) - 1.0;
    bool curves = false;
    for (const Polygon& polygon : outline.polygons) {
        for (WORD type : polygon.types) {
            EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE) << type;
            curves = curves || type == TT_PRIM_QSPLINE;
        }
        for (const auto& point : polygon.points) {
            EXPECT_GE(point.first, left);
            EXPECT_LE(point.first, right);
            EXPECT_GE(point.second, bottom);
            EXPECT_LE(point.second, top);
        }
    }
    if (expected != Curves::Any) {
        EXPECT_EQ(curves, expected == Curves::Some);
    }
    if (contours == 2) {
        EXPECT_LT(signedArea(outline.polygons[0]) * signedArea(outline.polygons[1]), 0.0);
    }
}

// Sizes far beyond any face: the metrics, extents and the pen stay positive and ordered
// instead of wrapping around (nothing overflows), and drawing still works.
struct ExtremeSize {
    LONG height;
    LONG width;
    int logicalPerDevice; // window extent against a viewport extent of 1
};

class ExtremeFontSize : public ::testing::TestWithParam<ExtremeSize> {};

TEST_P(ExtremeFontSize, MetricsExtentsAndThePenDoNotOverflow)
{
    const ExtremeSize& c = GetParam();
    LOGFONT lf = makeLogFont("Arial", c.height);
    lf.lfWidth = c.width;
    FontDC font(lf);
    HDC dc = font.dc();
    HBITMAP bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, c.logicalPerDevice, c.logicalPerDevice, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);

    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_GT(tm.tmAscent, 0);
    EXPECT_GE(tm.tmDescent, 0);
    EXPECT_GE(tm.tmHeight, tm.tmAscent);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);

    SIZE two{}, four{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "WW", 2, &two));
    ASSERT_TRUE(GetTextExtentPoint32(dc, "WWWW", 4, &four));
    EXPECT_GT(two.cx, 0);
    EXPECT_GE(four.cx, two.cx);

    MoveToEx(dc, 0, 0, nullptr);
    SetTextAlign(dc, TA_UPDATECP);
    EXPECT_TRUE(TextOut(dc, 0, 0, "W W W", 5));
    EXPECT_TRUE(TextOut(dc, 0, 0, "W W W", 5));
    POINT pen{};
    ASSERT_TRUE(GetCurrentPositionEx(dc, &pen));
    EXPECT_GT(pen.x, 0);

    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Font, ExtremeFontSize,
                         ::testing::Values(ExtremeSize{std::numeric_limits<LONG>::min(), 0, 1},
                                           ExtremeSize{std::numeric_limits<LONG>::max(), 0, 1},
                                           ExtremeSize{-16, std::numeric_limits<LONG>::max(), 1},
                                           ExtremeSize{-2000000000, 1, 1},
                                           ExtremeSize{-3000000, 2000000000, 1},
                                           ExtremeSize{-2000000000, 0, 100000}));

TEST(GlyphOutline, LetterAOfATrueTypeFace)
{
    FontDC dc(makeLogFont("Arial", -200));
    OutlineResult a = nativeOutline(dc.dc(), 'A');
    // An outer contour and the counter.
    checkOutline(a, 2, Curves::Any);
    EXPECT_GT(a.metrics.gmBlackBoxY, 130u);
    EXPECT_GT(a.metrics.gmCellIncX, 100);
    EXPECT_EQ(a.metrics.gmCellIncY, 0);

    OutlineResult o = nativeOutline(dc.dc(), 'O');
    checkOutline(o, 2, Curves::Some);
}

// The contours of a Type 1 face are cubic; they arrive as quadratic splines.
TEST(GlyphOutline, LetterAOfAType1Face)
{
    std::string file;
    ASSERT_TRUE(FcInit());
    FcPattern* pattern = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, "Nimbus Sans", FC_FONTFORMAT,
                                        FcTypeString, "Type 1", FC_STYLE, FcTypeString, "Regular", nullptr);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set && i < set->nfont && file.empty(); ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &name) == FcResultMatch)
            file = reinterpret_cast<const char*>(name);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    ASSERT_FALSE(file.empty()) << "no Type 1 Nimbus Sans installed";

    // Matched before the file is added, the name is matched afresh once it is.
    auto before = platform::FontMatch(makeLogFont("Nimbus Sans", -200));
    ASSERT_TRUE(before.has_value());
    EXPECT_NE(before->record->file, file);
    ASSERT_EQ(AddFontResource(file.c_str()), 1);
    {
        LOGFONT lf = makeLogFont("Nimbus Sans", -200);
        auto selection = platform::FontMatch(lf);
        ASSERT_TRUE(selection.has_value());
        EXPECT_EQ(selection->record->format, platform::FontFormat::Type1);
        EXPECT_EQ(selection->record->file, file);

        FontDC dc(lf);
        EXPECT_EQ(textFace(dc.dc()), "Nimbus Sans");
        OutlineResult a = nativeOutline(dc.dc(), 'A');
        checkOutline(a, 2, Curves::None);
        EXPECT_GT(a.metrics.gmBlackBoxY, 130u);
        OutlineResult o = nativeOutline(dc.dc(), 'O');
        checkOutline(o, 2, Curves::Some);
    }
    EXPECT_TRUE(RemoveFontResource(file.c_str()));
    EXPECT_FALSE(RemoveFontResource(file.c_str()));
    auto after = platform::FontMatch(makeLogFont("Nimbus Sans", -20));
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->record->file, file);
}

TEST(GlyphOutline, MetricsAndBitmap)
{
    FontDC dc(makeLogFont("Arial", -32));
    GLYPHMETRICS gm{};
    ASSERT_NE(GetGlyphOutline(dc.dc(), 'l', GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
    DWORD size = GetGlyphOutline(dc.dc(), 'l', GGO_BITMAP, &gm, 0, nullptr, &kIdentity);
    EXPECT_EQ(size, (gm.gmBlackBoxX + 31) / 32 * 4 * gm.gmBlackBoxY);
    std::vector<BYTE> bits(size);
    ASSERT_EQ(GetGlyphOutline(dc.dc(), 'l', GGO_BITMAP, &gm, size, bits.data(), &kIdentity), size);
    // The stem of an "l" is solid: every row has ink at its left edge.
    int stride = (gm.gmBlackBoxX + 31) / 32 * 4;
    for (UINT row = 0; row < gm.gmBlackBoxY; ++row)
        EXPECT_TRUE(bits[row * stride] & 0x80) << row;
    INT width = 0;
    GetCharWidth32(dc.dc(), 'l', 'l', &width);
    EXPECT_EQ(gm.gmCellIncX, width);

    // A blank glyph has no bitmap but a one-pixel black box.
    EXPECT_EQ(GetGlyphOutline(dc.dc(), ' ', GGO_BITMAP, &gm, 0, nullptr, &kIdentity), 0u);
    EXPECT_EQ(gm.gmBlackBoxX, 1u);
    EXPECT_EQ(GetGlyphOutline(dc.dc(), ' ', GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u);

    // A transform turns the glyph: swapping x and y swaps the black box.
    MAT2 swap = {{0, 0}, {0, 1}, {0, 1}, {0, 0}};
    GLYPHMETRICS turned{};
    ASSERT_NE(GetGlyphOutline(dc.dc(), 'l', GGO_METRICS, &turned, 0, nullptr, &swap), GDI_ERROR);
    GetGlyphOutline(dc.dc(), 'l', GGO_METRICS, &gm, 0, nullptr, &kIdentity);
    EXPECT_EQ(turned.gmBlackBoxX, gm.gmBlackBoxY);
    EXPECT_EQ(turned.gmBlackBoxY, gm.gmBlackBoxX);

    EXPECT_EQ(GetGlyphOutline(dc.dc(), 'l', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

// A symbol face takes the bytes as its own codes: "a" is alpha, "p" is pi.
TEST(GlyphOutline, SymbolBytesAreSymbolCodes)
{
    FontDC dc(makeLogFont("Symbol", -32, FW_NORMAL, false, SYMBOL_CHARSET));
    for (UINT code : {UINT('a'), UINT('p'), UINT('A'), 0xE5u}) {
        GLYPHMETRICS gm{};
        ASSERT_NE(GetGlyphOutline(dc.dc(), code, GGO_METRICS, &gm, 0, nullptr, &kIdentity), GDI_ERROR);
        EXPECT_GT(gm.gmBlackBoxX, 4u) << code;
        EXPECT_GT(GetGlyphOutline(dc.dc(), code, GGO_NATIVE, &gm, 0, nullptr, &kIdentity), 0u) << code;
    }
}

// ---- enumeration ----

struct Enumerated {
    std::string face;
    std::string style;
    DWORD type;
    LONG weight;
    BYTE italic;
    BYTE charSet;
    DWORD ntmFlags;
};

int CALLBACK collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM lParam)
{
    auto* out = reinterpret_cast<std::vector<Enumerated>*>(lParam);
    auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
    auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXA*>(tm);
    out->push_back({lf->lfFaceName, reinterpret_cast<const char*>(elf->elfStyle), type, lf->lfWeight,
                    lf->lfItalic, lf->lfCharSet, ntm->ntmTm.ntmFlags});
    return 1;
}

const Enumerated* findFace(const std::vector<Enumerated>& list, const std::string& face)
{
    for (const Enumerated& e : list)
        if (e.face == face)
            return &e;
    return nullptr;
}

TEST(EnumFonts, FacesThenStyles)
{
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<Enumerated> faces;
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, collect, reinterpret_cast<LPARAM>(&faces)), 1);
    struct { const char* face; DWORD type; BYTE charSet; } expected[] = {
        {"Arial", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {"Times New Roman", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {"Symbol", TRUETYPE_FONTTYPE, SYMBOL_CHARSET},
        {"Liberation Sans", TRUETYPE_FONTTYPE, ANSI_CHARSET},
        {"System", RASTER_FONTTYPE, ANSI_CHARSET},
    };
    for (const auto& e : expected) {
        const Enumerated* found = findFace(faces, e.face);
        ASSERT_NE(found, nullptr) << e.face;
        EXPECT_EQ(found->type, e.type) << e.face;
        EXPECT_EQ(found->charSet, e.charSet) << e.face;
    }
    // One report per face name.
    for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            EXPECT_NE(faces[i].face, faces[j].face);

    std::vector<Enumerated> styles;
    EnumFontFamilies(dc, "Arial", collect, reinterpret_cast<LPARAM>(&styles));
    ASSERT_EQ(styles.size(), 4u);
    int regular = 0, bold = 0, italic = 0;
    for (const Enumerated& e : styles) {
        EXPECT_EQ(e.face, "Arial");
        regular += (e.ntmFlags & NTM_REGULAR) ? 1 : 0;
        bold += e.weight == FW_BOLD ? 1 : 0;
        italic += e.italic ? 1 : 0;
    }
    EXPECT_EQ(regular, 1);
    EXPECT_EQ(bold, 2);
    EXPECT_EQ(italic, 2);

    std::vector<Enumerated> none;
    EXPECT_EQ(EnumFontFamilies(dc, "No Such Face", collect, reinterpret_cast<LPARAM>(&none)), 1);
    EXPECT_TRUE(none.empty());

    // The Ex form filters by character set.
    LOGFONT symbols{};
    symbols.lfCharSet = SYMBOL_CHARSET;
    std::vector<Enumerated> symbolFaces;
    EnumFontFamiliesEx(dc, &symbols, collect, reinterpret_cast<LPARAM>(&symbolFaces), 0);
    ASSERT_FALSE(symbolFaces.empty());
    for (const Enumerated& e : symbolFaces)
        EXPECT_EQ(e.charSet, SYMBOL_CHARSET) << e.face;
    EXPECT_NE(findFace(symbolFaces, "Symbol"), nullptr);
    EXPECT_EQ(findFace(symbolFaces, "Arial"), nullptr);
    DeleteDC(dc);
}

// The bullet face that new presentations name draws its codes as the Unicode symbols they stand
// for, pixel for pixel as the text face that lends them draws those characters; before, no such
// face was installed and a default bullet, code 33, fell to a text face as "!".
TEST(SymbolFaces, CommonBulletsDrawsItsCodesAsTheirUnicodeSymbols)
{
    struct Case {
        BYTE code;
        char16_t symbol;
    } cases[] = {{33, u'\u2022'}, {34, u'\u25CF'}, {37, u'\u25A0'}, {55, u'\u2713'}, {53, u'\u27A2'}};
    auto draw = [](const LOGFONT& lf, auto output) {
        auto canvas = std::make_unique<Canvas>(48, 48);
        PatBlt(canvas->dc(), 0, 0, 48, 48, WHITENESS);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(canvas->dc(), font);
        SetBkMode(canvas->dc(), TRANSPARENT);
        output(canvas->dc());
        SelectObject(canvas->dc(), old);
        DeleteObject(font);
        return canvas->rgb().rgb;
    };
    const LOGFONT bullets = makeLogFont("CommonBullets", -32, FW_NORMAL, false, SYMBOL_CHARSET);
    const LOGFONT text = makeLogFont("DejaVu Sans", -32);
    const std::vector<uint8_t> exclamation = draw(text, [](HDC dc) { TextOut(dc, 8, 4, "!", 1); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const char byte = static_cast<char>(c.code);
        const std::vector<uint8_t> drawn = draw(bullets, [&](HDC dc) { TextOut(dc, 8, 4, &byte, 1); });
        const std::vector<uint8_t> symbol = draw(text, [&](HDC dc) { TextOutW(dc, 8, 4, &c.symbol, 1); });
        EXPECT_EQ(drawn, symbol);
        EXPECT_NE(drawn, exclamation);
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0), 0) << "no ink";
    }

    // It is listed among the symbol faces, and the face name reads back as asked.
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONT symbols{};
    symbols.lfCharSet = SYMBOL_CHARSET;
    std::vector<Enumerated> symbolFaces;
    EnumFontFamiliesEx(dc, &symbols, collect, reinterpret_cast<LPARAM>(&symbolFaces), 0);
    DeleteDC(dc);
    const Enumerated* found = findFace(symbolFaces, "CommonBullets");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
    FontDC selected(bullets);
    EXPECT_EQ(textFace(selected.dc()), "CommonBullets");
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(selected.dc(), &tm));
    EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
}

// Every code of the bullet face from 33 to 255 draws a symbol: the bullet dialog's grid of codes
// 32 to 255 used to show the missing-glyph box in all but its first 38 symbols. Code 71, the first
// after the original bullets, is the first dingbat (U+2701) as the lending face draws it.
TEST(SymbolFaces, EveryCodeOfCommonBulletsFrom33OnDrawsASymbol)
{
    auto draw = [](const LOGFONT& lf, auto output) {
        auto canvas = std::make_unique<Canvas>(48, 48);
        PatBlt(canvas->dc(), 0, 0, 48, 48, WHITENESS);
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(canvas->dc(), font);
        SetBkMode(canvas->dc(), TRANSPARENT);
        output(canvas->dc());
        SelectObject(canvas->dc(), old);
        DeleteObject(font);
        return canvas->rgb().rgb;
    };
    const LOGFONT bullets = makeLogFont("CommonBullets", -32, FW_NORMAL, false, SYMBOL_CHARSET);
    const auto code = [&](int c) {
        const char byte = static_cast<char>(c);
        return draw(bullets, [&](HDC dc) { TextOut(dc, 8, 4, &byte, 1); });
    };
    const std::vector<uint8_t> missing = code(31);
    for (int c = 33; c <= 255; ++c) {
        const std::vector<uint8_t> drawn = code(c);
        EXPECT_NE(drawn, missing) << "code " << c << " draws the missing-glyph box";
        EXPECT_NE(std::count(drawn.begin(), drawn.end(), 0), 0) << "code " << c << " has no ink";
    }
    const char16_t scissors = u'\u2701';
    EXPECT_EQ(code(71), draw(makeLogFont("DejaVu Sans", -32), [&](HDC dc) { TextOutW(dc, 8, 4, &scissors, 1); }));
}

int CALLBACK stopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return 0;
}

TEST(EnumFonts, StopsWhenTheCallbackReturnsZero)
{
    HDC dc = CreateCompatibleDC(nullptr);
    int calls = 0;
    EXPECT_EQ(EnumFontFamilies(dc, nullptr, stopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
    EXPECT_EQ(calls, 1);
    DeleteDC(dc);
}

TEST(FontResource, UnreadableFilesAreRefused)
{
    EXPECT_EQ(AddFontResource("/nonexistent/font.ttf"), 0);
    EXPECT_FALSE(RemoveFontResource("/nonexistent/font.ttf"));
    EXPECT_EQ(AddFontResource(nullptr), 0);
}

} // namespace

// The dialog font's bitmap face comes in a few sizes: a height between two takes the smaller,
// one below them all the smallest; scalable faces and heights beyond the largest keep theirs.
TEST(Font, TheDialogFontKeepsItsBitmapSizes)
{
    struct Case {
        const char* face;
        int dpi;
        double requested;
        bool raster;
        double drawn;
    };
    const Case cases[] = {
        {"MS Sans Serif", 96, -6, true, -11},   {"MS Sans Serif", 96, -11, true, -11},
        {"MS Sans Serif", 96, -12, true, -11},  {"MS Sans Serif", 96, -13, true, -13},
        {"MS Sans Serif", 96, -31.6, true, -32}, {"MS Sans Serif", 96, -33, false, -33},
        {"MS Sans Serif", 96, 14, true, -11},   {"MS Sans Serif", 96, 20, true, -16},
        {"MS Sans Serif", 120, -12, true, -14}, {"Arial", 96, -12, false, -12},
        {"DejaVu Sans Condensed", 96, -12, false, -12},
    };
    for (const Case& c : cases) {
        auto selection = platform::FontMatch(makeLogFont(c.face, -12));
        ASSERT_TRUE(selection.has_value()) << c.face;
        double height = c.requested;
        EXPECT_EQ(platform::FontRasterHeight(*selection, c.dpi, &height), c.raster) << c.face << " " << c.requested;
        EXPECT_EQ(height, c.drawn) << c.face << " " << c.requested;
    }
}

// On the screen the dialog font measures as the controls were laid out for: 8 points give
// dialog units of 6 by 13 pixels, a time field's -12 pixels are drawn at 8 points, so that
// "00:00.00" fits the 43 pixels of text of a tool bar's time field, and a font 6 pixels high
// is as readable as 8 points.
TEST(Font, TheDialogFontMeasuresAsTheControlsWereLaidOutFor)
{
    auto measure = [](LONG height, LONG width, const char* text) {
        LOGFONT lf = makeLogFont("MS Sans Serif", height);
        lf.lfWidth = width;
        FontDC dc(lf);
        TEXTMETRIC tm{};
        GetTextMetrics(dc.dc(), &tm);
        SIZE extent{};
        GetTextExtentPoint32(dc.dc(), text, static_cast<int>(std::strlen(text)), &extent);
        return std::make_pair(tm.tmHeight, extent.cx);
    };
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const auto eight = measure(-11, 0, kAlphabet);
    EXPECT_EQ(eight.first, 13);
    EXPECT_EQ((eight.second / 26 + 1) / 2, 6);
    EXPECT_EQ(measure(-12, 0, kAlphabet), eight);
    EXPECT_EQ(measure(6, 6, kAlphabet), eight);
    EXPECT_LE(measure(-12, 0, "00:00.00").second, 43);
}
