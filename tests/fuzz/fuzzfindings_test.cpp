// Every input that fuzzing found a fault with, replayed through the reader that found it: each
// must give the program's ordinary answer, and in a sanitizer build no report at all.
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
    // Faults of the archive's load map, failure clean-up, owner checks and collections: the
    // row is skipped until those are mended.
    bool bAwaitsLoadMechanism;
};

const Finding kFindings[] = {
    {"archive", "repro-hbo-fill", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-leak-archive", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-scope-freed", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-stale-owner", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-uaf-slide", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-uaf-thumbnail", FuzzReadArchive, Outcome::Refused, false},
    // Coordinates at the ends of the range are stored values like any other: they load, and
    // what is computed from them stays defined.
    {"archive", "repro-ub-negate-path", FuzzReadArchive, Outcome::Accepted, false},
    {"archive", "repro-ub-ownerlink", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "repro-ub-round", FuzzReadArchive, Outcome::Accepted, false},
    // Found by the fuzz targets here: objects an element or a frame reads as its own (times,
    // owners) are lost when the load fails.
    {"archive", "found-leak-element-times", FuzzReadArchive, Outcome::Refused, true},
    {"archive", "found-leak-owner-group", FuzzReadArchive, Outcome::Refused, false},
    {"archive", "found-leak-owner-slide", FuzzReadArchive, Outcome::Refused, false},
    {"dib", "repro-dibisvalid-short", FuzzReadDib, Outcome::Refused, false},
    {"dib", "repro-oom-palette", FuzzReadDib, Outcome::Refused, false},
    {"dib", "repro-palette-table", FuzzReadDib, Outcome::Refused, false},
    {"dib2", "repro-slow-rle4-convert", FuzzReadDib, Outcome::Bounded, false},
    {"doc", "repro-collection-doc", FuzzOpenPresentation, Outcome::Refused, false},
    {"doc", "repro-leak-doc", FuzzOpenPresentation, Outcome::Refused, false},
    {"doc", "repro-oom-orientation", FuzzOpenPresentation, Outcome::Refused, false},
    {"doc", "repro-stale-backref", FuzzOpenPresentation, Outcome::Refused, false},
    {"doccontents", "repro-collection", FuzzOpenContents, Outcome::Refused, false},
    {"doccontents", "repro-hbo-fill-doc", FuzzOpenContents, Outcome::Refused, false},
    {"doccontents", "repro-leak-failed-open", FuzzOpenContents, Outcome::Refused, false},
    {"doccontents", "repro-oom-orientation265", FuzzOpenContents, Outcome::Refused, false},
    {"res", "repro-ub-negate-res", FuzzLoadResourceLibrary, Outcome::Accepted, false},
    {"wave", "repro-ub-wave-size", FuzzOpenWave, Outcome::Refused, false},
};

void PrintTo(const Finding& finding, std::ostream* os)
{
    *os << finding.folder << "/" << finding.name;
}

std::vector<uint8_t> readFixture(const Finding& finding)
{
    std::string path = std::string(VISTELLE_TEST_DATA) + "/fixtures/fuzz/" + finding.folder + "/" + finding.name + ".bin";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzFindingTest : public ::testing::TestWithParam<Finding> {
protected:
    static void SetUpTestSuite() { FuzzPrepare(); }
};

TEST_P(FuzzFindingTest, GivesTheOrdinaryAnswer)
{
    const Finding& finding = GetParam();
    if (finding.bAwaitsLoadMechanism)
        GTEST_SKIP() << "awaits the mended load mechanism";
    const std::vector<uint8_t> bytes = readFixture(finding);
    ASSERT_FALSE(bytes.empty());
    const bool bAccepted = finding.reader(bytes.data(), bytes.size());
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
