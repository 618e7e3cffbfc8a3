#include "tests/fonts/openfonts_fixture.h"

#include <algorithm>

namespace fonttest {
namespace {

constexpr const char* kSansFace = "Liberation Sans";

// The kerning amount of a pair in a list measured directly, 0 when absent.
int amountOf(const std::vector<KERNINGPAIR>& pairs, WORD first, WORD second)
{
    for (const KERNINGPAIR& pair : pairs)
        if (pair.wFirst == first && pair.wSecond == second)
            return pair.iKernAmount;
    return 0;
}

TEST(StyleWordSizes, ReductionsAndBaselineOffsets)
{
    struct Case {
        const char* name;
        uint32_t style;
        int32_t size;
        int32_t reduced;
        int32_t offsetY;
    };
    const Case cases[] = {
        {"plain", 0x40, 12, 12, 0},
        {"plain size 0", 0x40, 0, 0, 0},
        {"small caps", kFMSmallCaps, 100, 80, 0},
        {"small caps size 1", kFMSmallCaps, 1, 1, 0},
        {"superscript", kFMSuperscript, 12, 6, 6},
        {"superscript size 3", kFMSuperscript, 3, 1, 1},
        {"subscript", kFMSubscript, 12, 6, -2},
        {"subscript size 4", kFMSubscript, 4, 2, 0},
        {"small caps superscript", kFMSmallCaps | kFMSuperscript, 100, 40, 50},
        {"position 3 is normal", kFMPositionMask, 12, 12, 0},
        {"all caps keep the size", kFMAllCaps, 100, 100, 0},
        {"open small caps keep the size", kFMSmallCapsOpen | kFMSubscript, 100, 50, -20},
        {"decorations change nothing", kFMUnderlineKinds | kFMThirdDecorationKinds | kFMStrikeOutKinds, 30, 30, 0},
        {"no minimum without a reduction", 0x40, -7, -7, 0},
    };
    for (const Case& c : cases) {
        int32_t reduced = -99;
        EXPECT_EQ(FMStyleSize(c.style, c.size, &reduced), 1) << c.name;
        EXPECT_EQ(reduced, c.reduced) << c.name;
        EXPECT_EQ(FMGetStyleSize(c.style, c.size), c.reduced) << c.name;
        int32_t x = -99;
        int32_t y = -99;
        EXPECT_EQ(FMStyleBaselineOffset(c.style, c.size, &x, &y), 1) << c.name;
        EXPECT_EQ(x, 0) << c.name;
        EXPECT_EQ(y, c.offsetY) << c.name;
    }
    EXPECT_EQ(FMStyleSize(0x40, 10, nullptr), 0);
    int32_t y = 0;
    EXPECT_EQ(FMStyleBaselineOffset(kFMSuperscript, 10, nullptr, &y), 0);
    EXPECT_EQ(FMCapsMode(0xFFFFFFFFu), 3u);
    EXPECT_EQ(FMPosition(0xFFFFFFFFu), 3u);
    EXPECT_EQ(FMCapsMode(kFMAllCaps | kFMSubscript), 2u);
    EXPECT_EQ(FMPosition(kFMAllCaps | kFMSubscript), 2u);
}

TEST_F(OpenFontTest, RangeAndWidthsAreThoseOfTheFace)
{
    FontHandle handle = open(kSans, 0x40, 100);
    ASSERT_NE(handle, 0);
    TEXTMETRIC metrics = referenceMetrics(kSansFace, 100);
    uint16_t first = 0;
    uint16_t last = 0;
    int16_t defaultChar = 0;
    ASSERT_EQ(FMGetCharRange(handle, &first, &last, &defaultChar), 1);
    EXPECT_EQ(first, metrics.tmFirstChar);
    EXPECT_EQ(last, metrics.tmLastChar);
    EXPECT_EQ(defaultChar, metrics.tmDefaultChar);

    std::vector<uint16_t> codes;
    for (UINT code = first; code <= last; ++code)
        codes.push_back(static_cast<uint16_t>(code));
    std::vector<int32_t> widths(codes.size());
    ASSERT_EQ(FMGetCharWidths(handle, codes.data(), static_cast<int>(codes.size()), widths.data()), 1);
    std::vector<INT> expected = referenceWidths(kSansFace, 100, first, last);
    EXPECT_EQ(std::vector<int32_t>(expected.begin(), expected.end()), widths);
    EXPECT_EQ(FMGetCharWidths(handle, nullptr, 0, nullptr), 1);
}

TEST_F(OpenFontTest, WidthsFollowTheContextMappingAndTheMatrixScale)
{
    const uint16_t codes[] = {'A', 'V', 'i', 'm', 0xE9};
    const int count = 5;
    std::vector<INT> device = referenceWidths(kSansFace, 100, 0, 255);

    // Ten world units a pixel: a world size of 1000 is drawn 100 pixels high.
    SdcSetWindowExt(m_sdc, 10, 10, nullptr);
    FontHandle mapped = open(kSans, 0x40, 1000);
    ASSERT_NE(mapped, 0);
    EXPECT_EQ(slot(mapped).deviceSize, 100);
    int32_t widths[count] = {};
    ASSERT_EQ(FMGetCharWidths(mapped, codes, count, widths), 1);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(widths[i], device[codes[i]] * 10) << codes[i];
    SdcSetWindowExt(m_sdc, 1, 1, nullptr);

    // Under a matrix of scale 3 the font is 3 x 33 + 0.5 = 99 world units high; text units are
    // world units divided by 3, truncated.
    AffineMatrix matrix = {3, 0, 0, 0, 3, 0};
    FontHandle scaled = open(kSans, 0x40, 33, &matrix);
    ASSERT_NE(scaled, 0);
    std::vector<INT> world = referenceWidths(kSansFace, 99, 0, 255);
    ASSERT_EQ(FMGetCharWidths(scaled, codes, count, widths), 1);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(widths[i], static_cast<int32_t>(world[codes[i]] * (1 / 3.0))) << codes[i];
}

TEST_F(OpenFontTest, CodesAboveTheTableStopBeingAskedAfterAFailure)
{
    FontHandle handle = open(kSans, 0x40, 100);
    std::vector<INT> device = referenceWidths(kSansFace, 100, 0, 255);
    const uint16_t codes[] = {'A', 0x100, 'B', 0x2000, 0x1D};
    int32_t widths[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(FMGetCharWidths(handle, codes, 5, widths), 0);
    EXPECT_EQ(widths[0], device['A']);
    EXPECT_EQ(widths[1], 0);
    EXPECT_EQ(widths[2], device['B']) << "codes of the table are still measured";
    EXPECT_EQ(widths[3], 0);
    EXPECT_EQ(widths[4], 0) << "below the first character";
}

TEST_F(OpenFontTest, CapsModesChooseInstanceAndCode)
{
    std::vector<INT> full = referenceWidths(kSansFace, 100, 0, 255);
    std::vector<INT> small = referenceWidths(kSansFace, 80, 0, 255);
    const uint16_t codes[] = {'a', 'A', '1', 0xE9, 'z'};
    int32_t widths[5] = {};

    FontHandle smallCaps = open(kSans, 0x40 | kFMSmallCaps, 100);
    ASSERT_EQ(FMGetCharWidths(smallCaps, codes, 5, widths), 1);
    EXPECT_EQ(widths[0], small['A']) << "a lower-case letter is a capital of the companion";
    EXPECT_EQ(widths[1], full['A']);
    EXPECT_EQ(widths[2], full['1']);
    EXPECT_EQ(widths[3], full[0xC9]) << "e acute is upper-cased in the main instance";
    EXPECT_EQ(widths[4], small['Z']);

    FontHandle allCaps = open(kSans, 0x40 | kFMAllCaps, 100);
    ASSERT_EQ(FMGetCharWidths(allCaps, codes, 5, widths), 1);
    EXPECT_EQ(widths[0], full['A']);
    EXPECT_EQ(widths[3], full[0xC9]);
    EXPECT_EQ(widths[4], full['Z']);

    FontHandle plain = open(kSans, 0x40, 100);
    ASSERT_EQ(FMGetCharWidths(plain, codes, 5, widths), 1);
    EXPECT_EQ(widths[0], full['a']);
    EXPECT_EQ(widths[3], full[0xE9]);

    // Without its companion a small-caps instance cannot measure.
    FontHandle companion = slot(smallCaps).companion;
    ASSERT_EQ(FMCloseFont(companion), 1);
    EXPECT_EQ(FMGetCharWidths(smallCaps, codes, 1, widths), 0);
}

TEST_F(OpenFontTest, HasCharChecksTheRange)
{
    FontHandle plain = open(kSans, 0x40, 100);
    FontHandle allCaps = open(kSans, 0x40 | kFMAllCaps, 100);
    TEXTMETRIC metrics = referenceMetrics(kSansFace, 100);
    EXPECT_EQ(FMHasChar(plain, metrics.tmFirstChar), 1);
    EXPECT_EQ(FMHasChar(plain, metrics.tmLastChar), 1);
    EXPECT_EQ(FMHasChar(plain, static_cast<uint16_t>(metrics.tmFirstChar - 1)), 0);
    EXPECT_EQ(FMHasChar(plain, 0x100), 0);
    EXPECT_EQ(FMHasChar(allCaps, 'q'), 1);
    EXPECT_EQ(FMHasChar(0, 'q'), 0);

    // A Shift-JIS font ends at 0xFCFC.
    slot(plain).metrics.tmCharSet = SHIFTJIS_CHARSET;
    uint16_t last = 0;
    ASSERT_EQ(FMGetCharRange(plain, nullptr, &last, nullptr), 1);
    EXPECT_EQ(last, 0xFCFC);
    EXPECT_EQ(FMHasChar(plain, 0x889F), 1);
    EXPECT_EQ(FMHasChar(plain, 0xFCFD), 0);
}

TEST_F(OpenFontTest, CharBoxesWidenByTheBaselineOffset)
{
    std::vector<INT> full = referenceWidths(kSansFace, 100, 0, 255);
    TEXTMETRIC atFull = referenceMetrics(kSansFace, 100);
    TEXTMETRIC atHalf = referenceMetrics(kSansFace, 50);
    std::vector<INT> half = referenceWidths(kSansFace, 50, 0, 255);
    const uint16_t codes[] = {'H', 'g'};
    FMCharBox boxes[2] = {};

    FontHandle plain = open(kSans, 0x40, 100);
    ASSERT_EQ(FMGetCharBoxes(plain, codes, 2, boxes), 1);
    EXPECT_EQ(boxes[1].left, 0);
    EXPECT_EQ(boxes[1].ascent, atFull.tmAscent);
    EXPECT_EQ(boxes[1].advance, full['g']);
    EXPECT_EQ(boxes[1].descent, atFull.tmDescent);

    // Superscript: drawn at half size, raised by half the size.
    FontHandle raised = open(kSans, 0x40 | kFMSuperscript, 100);
    ASSERT_EQ(FMGetCharBoxes(raised, codes, 1, boxes), 1);
    EXPECT_EQ(boxes[0].ascent, atHalf.tmAscent + 50);
    EXPECT_EQ(boxes[0].advance, half['H']);
    EXPECT_EQ(boxes[0].descent, atHalf.tmDescent);
    int32_t x = -1;
    int32_t y = -1;
    ASSERT_EQ(FMGetBaselineOffset(raised, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 50);

    // Subscript: lowered by a fifth of the size.
    FontHandle lowered = open(kSans, 0x40 | kFMSubscript, 100);
    ASSERT_EQ(FMGetCharBoxes(lowered, codes, 1, boxes), 1);
    EXPECT_EQ(boxes[0].ascent, atHalf.tmAscent);
    EXPECT_EQ(boxes[0].descent, atHalf.tmDescent + 20);
    EXPECT_EQ(FMGetCharBoxes(lowered, codes, 0, nullptr), 1);

    const uint16_t wide[] = {'H', 0x100};
    EXPECT_EQ(FMGetCharBoxes(plain, wide, 2, boxes), 0);
}

// Kerning of Liberation Sans at 1000 pixels, measured against the face itself.
class KerningTest : public OpenFontTest {
protected:
    void SetUp() override
    {
        OpenFontTest::SetUp();
        m_pairs = referencePairs(kSansFace, 1000);
        m_widths = referenceWidths(kSansFace, 1000, 0, 255);
        m_kernAV = amountOf(m_pairs, 'A', 'V');
        ASSERT_NE(m_kernAV, 0) << "the face kerns A before V";
    }

    std::vector<KERNINGPAIR> m_pairs;
    std::vector<INT> m_widths;
    int m_kernAV = 0;
};

TEST_F(KerningTest, PairsAreLoadedOnceSortedAndFound)
{
    FontHandle handle = open(kSans, 0x40, 1000);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    EXPECT_EQ(advance, m_widths['A'] + m_kernAV);
    const FMFontInstance& instance = slot(handle);
    EXPECT_EQ(instance.kernCount, static_cast<int32_t>(m_pairs.size()));
    EXPECT_NE(instance.flags & kFMInstKerning, 0u);
    EXPECT_NE(instance.flags & kFMInstKernSorted, 0u);
    for (int32_t i = 1; i < instance.kernCount; ++i) {
        uint32_t before = static_cast<uint32_t>(instance.kernPairs[i - 1].first) << 16 | instance.kernPairs[i - 1].second;
        uint32_t key = static_cast<uint32_t>(instance.kernPairs[i].first) << 16 | instance.kernPairs[i].second;
        ASSERT_LE(before, key);
    }

    // Every pair the face has is found, and a pair it lacks gives the plain advance.
    for (const KERNINGPAIR& pair : m_pairs) {
        ASSERT_EQ(FMGetKernPair(handle, pair.wFirst, pair.wSecond, &advance), 1);
        EXPECT_EQ(advance, m_widths[pair.wFirst] + pair.iKernAmount) << pair.wFirst << " " << pair.wSecond;
    }
    ASSERT_EQ(amountOf(m_pairs, 'H', 'H'), 0);
    ASSERT_EQ(FMGetKernPair(handle, 'H', 'H', &advance), 1);
    EXPECT_EQ(advance, m_widths['H']);
    EXPECT_EQ(FMGetKernPair(handle, 'A', 'V', nullptr), 0);
}

TEST_F(KerningTest, UnsortedPairsAreSearchedInOrder)
{
    FontHandle handle = open(kSans, 0x40, 1000);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    FMFontInstance& instance = slot(handle);
    std::reverse(instance.kernPairs, instance.kernPairs + instance.kernCount);
    instance.flags &= ~kFMInstKernSorted;
    for (const KERNINGPAIR& pair : m_pairs) {
        ASSERT_EQ(FMGetKernPair(handle, pair.wFirst, pair.wSecond, &advance), 1);
        EXPECT_EQ(advance, m_widths[pair.wFirst] + pair.iKernAmount);
    }
}

TEST_F(KerningTest, ScaledInstanceHalvesAdvanceAndAmount)
{
    AffineMatrix matrix = {2, 0, 0, 0, 2, 0};
    FontHandle handle = open(kSans, 0x40, 500, &matrix);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    EXPECT_EQ(advance, static_cast<int32_t>(m_widths['A'] * 0.5) + static_cast<int32_t>(m_kernAV * 0.5));
}

TEST_F(KerningTest, KernedAdvancesRunWithinWords)
{
    FontHandle handle = open(kSans, 0x40, 1000);
    const uint16_t codes[] = {' ', 'A', 'V', ' ', 'A', 'V', 'A'};
    int32_t advances[7] = {};
    ASSERT_EQ(FMGetKernedAdvances(handle, codes, 7, advances), 1);
    int32_t kernedA = m_widths['A'] + m_kernAV;
    int32_t kernedV = m_widths['V'] + amountOf(m_pairs, 'V', 'A');
    EXPECT_EQ(advances[0], 0);
    EXPECT_EQ(advances[1], kernedA);
    EXPECT_EQ(advances[2], kernedA + m_widths['V']) << "the last of a word is not kerned";
    EXPECT_EQ(advances[3], 0);
    EXPECT_EQ(advances[4], kernedA);
    EXPECT_EQ(advances[5], kernedA + kernedV);
    EXPECT_EQ(advances[6], kernedA + kernedV + m_widths['A']);

    const uint16_t blanks[] = {' ', '\t', 0};
    int32_t zeros[3] = {7, 7, 7};
    EXPECT_EQ(FMGetKernedAdvances(handle, blanks, 3, zeros), 1);
    EXPECT_EQ(zeros[0] + zeros[1] + zeros[2], 0);
    EXPECT_EQ(FMGetKernedAdvances(handle, codes, 0, advances), 1);
    EXPECT_EQ(FMGetKernedAdvances(handle, nullptr, 3, advances), 0);
    EXPECT_EQ(FMGetKernedAdvances(handle, codes, 3, nullptr), 0);

    // A failing code ends the string after its value is written.
    const uint16_t wide[] = {'A', 0x100, 'A', 'V'};
    int32_t partial[4] = {-1, -1, -1, -1};
    EXPECT_EQ(FMGetKernedAdvances(handle, wide, 4, partial), 0);
    EXPECT_EQ(partial[0], m_widths['A']);
    EXPECT_EQ(partial[1], m_widths['A']);
    EXPECT_EQ(partial[2], -1);
}

TEST_F(KerningTest, SmallCapsKernOnlyPairsOfOneInstance)
{
    std::vector<KERNINGPAIR> smallPairs = referencePairs(kSansFace, 800);
    std::vector<INT> small = referenceWidths(kSansFace, 800, 0, 255);
    FontHandle handle = open(kSans, 0x40 | kFMSmallCaps, 1000);
    int32_t advance = 0;
    ASSERT_EQ(FMGetKernPair(handle, 'a', 'V', &advance), 1);
    EXPECT_EQ(advance, small['A']) << "a small capital before a capital is not kerned";
    ASSERT_EQ(FMGetKernPair(handle, 'a', 'v', &advance), 1);
    EXPECT_EQ(advance, small['A'] + amountOf(smallPairs, 'A', 'V')) << "the companion's pairs";
    ASSERT_EQ(FMGetKernPair(handle, 'A', 'V', &advance), 1);
    EXPECT_EQ(advance, m_widths['A'] + m_kernAV);
}

} // namespace
} // namespace fonttest
