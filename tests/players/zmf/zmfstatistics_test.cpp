#include "players/zmf/zmfstatistics.h"

#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "players/zmf/zmfformat.h"
#include "players/zmf/zmfobjectregistry.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using testing_support::DriveTest;
using testing_support::ReadHostFile;

namespace {

class ZmfStatisticsTest : public DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        MemInit();
        registry.reset(new ZmfObjectRegistry(0, 0));
    }
    void TearDown() override
    {
        registry.reset();
        MemTerm();
        DriveTest::TearDown();
    }

    std::unique_ptr<ZmfObjectRegistry> registry;
};

} // namespace

TEST_F(ZmfStatisticsTest, TraceIndentsByNestingAndLinesClosingRecordsUpWithTheirOpening)
{
    {
        ZmfStatistics statistics(registry.get(), "d:\\vezi.log", "d:\\vezi.txt");
        for (int type : std::initializer_list<int>{kZmfRecBeginPage, kZmfRecBeginGroup, kZmfRecPolyCurve, kZmfRecAddClippingRegion,
                         kZmfRecRectangle, kZmfRecRemoveLastClippingRegion, kZmfRecAddGlobalTransfo,
                         kZmfRecRestoreLastGlobalTransfo, kZmfRecEndGroup, 5, kZmfRecNull, kZmfRecEndPage})
            statistics.CountRecord(type);
    }
    EXPECT_EQ(ReadHostFile(host("vezi.txt")), "BeginPage\n"
                                              "  BeginGroup\n"
                                              "    PolyCurve\n"
                                              "    AddClippingRegion\n"
                                              "      Rectangle\n"
                                              "    RemoveLastClippingRegion\n"
                                              "    AddGlobalTransfo\n"
                                              "      RestoreLastGlobalTransfo\n"
                                              "  EndGroup\n"
                                              "  <0>\n"
                                              "EndPage\n");
    const std::string report = ReadHostFile(host("vezi.log"));
    EXPECT_NE(report.find("\t1  PolyCurve Instructions\n"), std::string::npos);
    EXPECT_EQ(report.find("Instructions\n\t1  Null"), std::string::npos);
    // No fills: the count line with 0 and no rows; the five table sizes always.
    EXPECT_NE(report.find("\n\n\tFills ................. 0\n\n\tOutlines .................. 0\n"
                          "\t  Unique Outlines ......... 0\n"),
              std::string::npos);
    EXPECT_NE(report.find("\t  Pens Permutations ....... 0\n"), std::string::npos);
    EXPECT_EQ(report.find("Font Definitions"), std::string::npos);
}

TEST_F(ZmfStatisticsTest, ReportCountsFillsOutlinesAndTables)
{
    FillRecord uniform = {FillTypeUniform, 0};
    FillRecord texture = {FillTypeTexture, 0};
    FillRecord beyond = {40, 0};
    OutlineRecord none;
    OutlineRecordInitDefault(&none, FALSE);
    OutlineRecord dashed;
    OutlineRecordInitDefault(&dashed, TRUE);
    dashed.flags = OutlineKindDashed | OutlineBehindFill;
    ColorValue red = {};
    red.model = ClrModelRGB;
    red.comp[2] = 255;
    ASSERT_GT(registry->InternColour(red), 0);
    {
        ZmfStatistics statistics(registry.get(), "d:\\vezi.log", "d:\\vezi.txt");
        statistics.CountAttributes({&uniform, &dashed, false, false});
        statistics.CountAttributes({&uniform, &none, true, false});
        statistics.CountAttributes({&texture, nullptr, false, true});
        // A fill type beyond the table counts only in the number of fills.
        statistics.CountAttributes({&beyond, nullptr, false, false});
    }
    const std::string report = ReadHostFile(host("vezi.log"));
    EXPECT_NE(report.find("\tFills ................. 4\n"
                          "\t\t UNIFORM\t\t .. 2\n"
                          "\t\t TEXTURE\t\t .. 1\n"),
              std::string::npos);
    EXPECT_NE(report.find("\tOutlines .................. 2\n"
                          "\t\tNo Outline .............. 1\n"
                          "\t\tDot Dash ................ 1\n"
                          "\t\tBehind Fill ............. 1\n"
                          "\t  Unique Outlines"),
              std::string::npos);
    EXPECT_NE(report.find("\n\t Lens Objects .. 1\n\t Container Fills . 1\n"), std::string::npos);
    EXPECT_NE(report.find("\t Color Definitions ......... 1\n"), std::string::npos);
}

TEST_F(ZmfStatisticsTest, WithoutTheReportFileNothingIsWritten)
{
    {
        ZmfStatistics statistics(registry.get(), "d:\\missing\\vezi.log", "d:\\vezi.txt");
        statistics.CountRecord(kZmfRecBeginPage);
    }
    EXPECT_FALSE(hostExists("vezi.txt"));
    // Without the trace file the report is still written.
    {
        ZmfStatistics statistics(registry.get(), "d:\\vezi.log", "d:\\missing\\vezi.txt");
        statistics.CountRecord(kZmfRecBeginPage);
    }
    EXPECT_NE(ReadHostFile(host("vezi.log")).find("\t1  BeginPage Instructions\n"), std::string::npos);
}

// The report files have fixed names: a link in the place of one is not followed, so the file it
// points at keeps what it held, and a report file is made for its owner only.
TEST_F(ZmfStatisticsTest, ReportFilesFollowNoLinks)
{
    testing_support::WriteHostFile(host("kept.txt"), "kept");
    ASSERT_EQ(::symlink(host("kept.txt").c_str(), host("vezi.log").c_str()), 0);
    {
        ZmfStatistics statistics(registry.get(), "d:\\vezi.log", "d:\\vezi.txt");
        statistics.CountRecord(kZmfRecBeginPage);
    }
    EXPECT_EQ(ReadHostFile(host("kept.txt")), "kept");
    {
        ZmfStatistics statistics(registry.get(), "d:\\made.log", "d:\\made.txt");
        statistics.CountRecord(kZmfRecBeginPage);
    }
    struct stat report = {};
    ASSERT_EQ(::stat(host("made.log").c_str(), &report), 0);
    EXPECT_EQ(report.st_mode & 0777, 0600u);
}
