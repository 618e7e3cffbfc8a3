// Every input that fuzzing found a fault with, replayed through the reader that found it: each
// must give the program's ordinary answer, and in a sanitizer build no report at all.
#include "filters/fltdetect.h"
#include "fuzz/fuzzfilterimport.h"
#include "fuzz/fuzzhyphen.h"
#include "fuzz/fuzzmedia.h"
#include "fuzz/fuzzreaders.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

typedef bool (*Reader)(const uint8_t* data, size_t size);

// The TIFF filter as its fuzz target drives it.
bool ImportTiff(const uint8_t* data, size_t size)
{
    return FuzzPrepareFilters() && FuzzImportWithFilter(FLT_TYPE_TIFF, data, size);
}

// The PNG filter as its fuzz target drives it.
bool ImportPng(const uint8_t* data, size_t size)
{
    return FuzzPrepareFilters() && FuzzImportWithFilter(FLT_TYPE_PNG, data, size);
}

enum class Outcome {
    Refused,  // the reader's ordinary error
    Accepted, // read, the values out of range made harmless
    Bounded,  // either answer, as long as the work stays in proportion to the data
};

struct Finding {
    const char* folder; // tests/fixtures/fuzz/<folder>
    const char* name;
    Reader reader;
    Outcome outcome;
};

const Finding kFindings[] = {
    {"archive", "repro-hbo-fill", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-leak-archive", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-scope-freed", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-stale-owner", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-uaf-slide", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-uaf-thumbnail", FuzzReadArchive, Outcome::Refused},
    // Coordinates at the ends of the range are stored values like any other: they load, and
    // what is computed from them stays defined.
    {"archive", "repro-ub-negate-path", FuzzReadArchive, Outcome::Accepted},
    {"archive", "repro-ub-ownerlink", FuzzReadArchive, Outcome::Refused},
    {"archive", "repro-ub-round", FuzzReadArchive, Outcome::Accepted},
    // Found by the fuzz targets here: objects an element or a frame reads as its own (times,
    // owners) are lost when the load fails.
    {"archive", "found-leak-element-times", FuzzReadArchive, Outcome::Refused},
    {"archive", "found-leak-owner-group", FuzzReadArchive, Outcome::Refused},
    {"archive", "found-leak-owner-slide", FuzzReadArchive, Outcome::Refused},
    // Objects a collection read as its elements (which it does not own) when the load fails
    // after them: an orientation track, a collection.
    {"archive", "found-leak-orientation-failed-load", FuzzReadArchive, Outcome::Refused},
    {"archive", "found-leak-collection-failed-load", FuzzReadArchive, Outcome::Refused},
    // A collection read whole holding another: neither owns its elements.
    {"archive", "found-leak-collection-in-collection", FuzzReadArchive, Outcome::Accepted},
    // A custom cel selection read as an element: it loaded holding a reference of its own.
    {"archive", "found-leak-custom-selection-in-collection", FuzzReadArchive, Outcome::Refused},
    {"dib", "repro-dibisvalid-short", FuzzReadDib, Outcome::Refused},
    {"dib", "repro-oom-palette", FuzzReadDib, Outcome::Refused},
    {"dib", "repro-palette-table", FuzzReadDib, Outcome::Refused},
    {"dib2", "repro-slow-rle4-convert", FuzzReadDib, Outcome::Bounded},
    // A wide run-length bitmap converted to and from a colour bitmap: the nearest palette entry
    // is found once a run of one colour, not once a pixel.
    {"dib", "found-slow-depth-conversion", FuzzReadDib, Outcome::Bounded},
    {"doc", "repro-collection-doc", FuzzOpenPresentation, Outcome::Refused},
    {"doc", "repro-leak-doc", FuzzOpenPresentation, Outcome::Refused},
    {"doc", "repro-oom-orientation", FuzzOpenPresentation, Outcome::Refused},
    {"doc", "repro-stale-backref", FuzzOpenPresentation, Outcome::Refused},
    // A text box whose stored rectangle spans more than 32 bits: its frame's width is held to
    // the widest there is instead of wrapping (the file is refused later for other damage).
    {"doc", "found-ub-text-rect", FuzzOpenPresentation, Outcome::Refused},
    {"doccontents", "repro-collection", FuzzOpenContents, Outcome::Refused},
    {"doccontents", "repro-hbo-fill-doc", FuzzOpenContents, Outcome::Refused},
    {"doccontents", "repro-leak-failed-open", FuzzOpenContents, Outcome::Refused},
    {"doccontents", "repro-oom-orientation265", FuzzOpenContents, Outcome::Refused},
    // Found by the metafile target: text spacing that adds up past 32 bits is held to it.
    {"gdimeta", "found-ub-text-spacing", FuzzPlayGdiMetafile, Outcome::Accepted},
    {"gdimeta", "found-ub-glyph-place", FuzzPlayGdiMetafile, Outcome::Accepted},
    // A font of billions of pixels is refused before it is made (its metrics overflowed).
    {"gdimeta", "found-ub-font-metrics", FuzzPlayGdiMetafile, Outcome::Accepted},
    // Text in a font of thousands of pixels is not drawn: its glyphs would take seconds each.
    {"gdimeta", "found-slow-huge-font", FuzzPlayGdiMetafile, Outcome::Bounded},
    // A pie thousands of times larger than any device, stroked with a wide pen, is not drawn.
    {"gdimeta", "found-slow-huge-pie", FuzzPlayGdiMetafile, Outcome::Bounded},
    {"gdimeta", "found-slow-wide-ellipse", FuzzPlayGdiMetafile, Outcome::Bounded},
    {"gdimeta", "found-slow-wide-pie", FuzzPlayGdiMetafile, Outcome::Bounded},
    {"gdimeta", "found-slow-wide-ellipse-pen", FuzzPlayGdiMetafile, Outcome::Bounded},
    // A DIB transfer whose source rows, counted from the bottom, pass the 32-bit range.
    {"gdimeta", "found-ub-dib-source-rows", FuzzPlayGdiMetafile, Outcome::Bounded},
    // A clip path of slanted sides reaching millions of rows past the picture: its region is
    // cut where no device reaches.
    {"gdimeta", "found-slow-clip-path", FuzzPlayGdiMetafile, Outcome::Bounded},
    // Paths and pies stroked with pens hundreds of thousands of pixels wide: only the rows the
    // picture shows are scanned, and the pen's parts wholly outside it are left out.
    {"gdimeta", "found-slow-wide-pen-1", FuzzPlayGdiMetafile, Outcome::Bounded},
    {"gdimeta", "found-slow-wide-pen-2", FuzzPlayGdiMetafile, Outcome::Bounded},
    // A block transfer whose source starts at the last coordinate of the 32-bit range.
    {"gdimeta", "found-ub-blit-coordinate-overflow", FuzzPlayGdiMetafile, Outcome::Accepted},
    // Resolutions so fine that the picture's width, or its height, in world units passes the
    // coordinate range: the picture comes in at the largest size that holds.
    {"flttiff", "found-ub-resolution-width-overflow", ImportTiff, Outcome::Accepted},
    {"flttiff", "found-ub-resolution-height-overflow", ImportTiff, Outcome::Accepted},
    // A text chunk claiming 788 MB in a file of 310 bytes: libpng is not let allocate more
    // for a chunk than the file holds.
    {"fltpng", "found-slow-text-chunk-length", ImportPng, Outcome::Refused},
    // Found by the font resource target: glyphs of thousands of edges over thousands of rows
    // are refused once their scan would pass its work limit.
    {"pfr", "found-slow-scan", FuzzPlayFontResource, Outcome::Bounded},
    // A damaged font whose characters take much of the work the decoder allows each drawing:
    // black and white, grey levels and outlines of all of them stay within a few seconds.
    {"pfr", "found-slow-rows", FuzzPlayFontResource, Outcome::Bounded},
    // Grey levels of glyphs left of the origin: pixel cells at negative columns.
    {"pfr", "found-ub-grey-cells", FuzzPlayFontResource, Outcome::Accepted},
    {"res", "repro-ub-negate-res", FuzzLoadResourceLibrary, Outcome::Accepted},
    // A cursor image far larger than any icon or cursor is refused before its bitmap is made.
    {"res", "found-oom-huge-cursor", FuzzLoadResourceLibrary, Outcome::Bounded},
    // Binary metafiles with pattern fills, damaged by hand: a pattern filled with itself plays
    // a few levels deep; a fill whose procedure is missing or unreadable is not drawn and the
    // page plays on; a procedure index longer than its chunk refuses the file.
    {"zmfplay", "made-pattern-of-itself", FuzzPlayBinaryMetafile, Outcome::Bounded},
    {"zmfplay", "made-pattern-unknown-procedure", FuzzPlayBinaryMetafile, Outcome::Accepted},
    {"zmfplay", "made-procedure-on-page", FuzzPlayBinaryMetafile, Outcome::Accepted},
    {"zmfplay", "made-texture-groups-huge", FuzzPlayBinaryMetafile, Outcome::Accepted},
    {"zmfplay", "made-procedure-index-huge", FuzzPlayBinaryMetafile, Outcome::Refused},
    {"zmfplay", "found-ub-mapping-translation", FuzzPlayBinaryMetafile, Outcome::Accepted},
    // A pattern tile sized by a percentage of its shape far past a hundred: held to the 32-bit
    // range.
    {"zmfplay", "found-ub-relative-tile-size", FuzzPlayBinaryMetafile, Outcome::Accepted},
    {"wave", "repro-ub-wave-size", FuzzOpenWave, Outcome::Refused},
    // An empty file: a memory file over no bytes at all.
    {"zmftext", "found-ub-empty-input-null-copy", FuzzPlayTextMetafile, Outcome::Refused},
    // A dashed outline along an edge of millions of world units: its normal is taken in floating
    // point, not in 32-bit integers (the file is refused later for other damage).
    {"zmftext", "found-ub-outline-normal-overflow", FuzzPlayTextMetafile, Outcome::Refused},
    // A clip rectangle that a later scale factor carries past the 32-bit range is held to it.
    {"zmftext", "found-ub-text-clip-rescaled", FuzzPlayTextMetafile, Outcome::Accepted},
    // Dashed hairlines on shapes far larger than the picture, with gaps of a few world units:
    // cut only where they show, and drawn whole where no gap can pass over a pixel.
    {"zmftext", "found-slow-dashes-1043", FuzzPlayTextMetafile, Outcome::Bounded},
    {"zmftext", "found-slow-dashes-1570", FuzzPlayTextMetafile, Outcome::Bounded},
    // A shape at the end of the coordinate range recorded into a pattern picture: the outline's
    // margin around its bounds is held to the range.
    {"zmftext", "found-ub-writer-shape-margin", FuzzPlayTextMetafile, Outcome::Bounded},
    // A clip whose sound track claims a rate of 528 MHz: the sound is left out (its resampler
    // took minutes to build, for every frame) and the pictures play.
    {"video", "found-slow-sound-rate", FuzzOpenVideoClip, Outcome::Accepted},
    // Hyphenation patterns that change the spelling at a break before their first letter: the
    // hyphenation library's loader wrote past its tables; such files are refused unread.
    {"hyphen", "found-heap-pattern-break-before-first-letter", FuzzHyphenatePatterns, Outcome::Refused},
    // A spelling-changing pattern whose replacement starts past the pattern, in a file with a
    // second level of patterns: the hyphenation library recursed without end on every word. The
    // library is given the plain patterns only.
    {"hyphen", "found-stack-spelling-change-with-second-level", FuzzHyphenatePatterns, Outcome::Accepted},
};

void PrintTo(const Finding& finding, std::ostream* os)
{
    *os << finding.folder << "/" << finding.name;
}

// False when the file is missing; a finding may be an empty file.
bool readFixture(const Finding& finding, std::vector<uint8_t>* bytes)
{
    std::string path = std::string(VISTELLE_TEST_DATA) + "/fixtures/fuzz/" + finding.folder + "/" + finding.name + ".bin";
    std::ifstream in(path, std::ios::binary);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

class FuzzFindingTest : public ::testing::TestWithParam<Finding> {
protected:
    static void SetUpTestSuite() { FuzzPrepare(); }
};

TEST_P(FuzzFindingTest, GivesTheOrdinaryAnswer)
{
    const Finding& finding = GetParam();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readFixture(finding, &bytes));
    // The fuzzer hands an empty input over as a valid pointer to no bytes.
    const uint8_t none = 0;
    const bool bAccepted = finding.reader(bytes.empty() ? &none : bytes.data(), bytes.size());
    if (finding.outcome == Outcome::Refused) {
        EXPECT_FALSE(bAccepted);
    } else if (finding.outcome == Outcome::Accepted) {
        EXPECT_TRUE(bAccepted);
    }
}

std::string rowName(const ::testing::TestParamInfo<Finding>& info)
{
    std::string name = std::string(info.param.folder) + "_" + info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Findings, FuzzFindingTest, ::testing::ValuesIn(kFindings), rowName);

} // namespace
