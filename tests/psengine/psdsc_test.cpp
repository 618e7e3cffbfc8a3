#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

namespace {

using testing_support::FreshTempDir;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

// A file as a printer driver writes it around the engine's document: its own header, prolog,
// setup and page, then the engine's lines up to the prolog's end marker, the page, and the
// trailer part that starts with the engine's trailer marker.
const char kDriverFile[] =
    "%!PS-Adobe-3.0\r\n%%Requirements: None\r\n%%Pages: 3\r\n%%LanguageLevel: 1\r\n%%EndComments\r\n"
    "%%BeginProlog\r\n/driverproc {} def\r\n%%BeginFont: Foo\r\n/Foo 1 def\r\n%%EndFont\r\n%%EndProlog\r\n"
    "%%BeginSetup\r\n%%EndSetup\r\n%%Page: 1 1\r\n%%BeginPageSetup\r\n%%EndPageSetup\r\n"
    "%%BeginDocument: VistelleJob\r\nVistelleDict begin\r\n"
    "%%EndDocument: VistelleProlog %EndDocument\r\n\r\n"
    "%%Page: 1 1\r\n100 100 m 200 200 L S\r\n"
    "%VistelleTrailer\r\n%%Trailer\r\n@EndSysOrvexDict\r\nend\r\n%%Trailer\r\n%%Pages: 1\r\n%%PageTrailer\r\n"
    "%%DocumentNeededResources: font Foo\r\n%%+ font Bar\r\nshowpage\r\n%%EOF\r\n";

class PSDscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        m_dir = FreshTempDir("psdsc");
        std::strcpy(m_job.job.OutputDir, platform::PathFromHost(m_dir).c_str());
        std::strcpy(m_job.job.OutputPath, "C:\\anywhere\\print.ps");
        m_job.job.Flags = PrnRoutePrinter | PSFlagToFile;
        m_job.job.PagesStarted = 1;
        m_job.job.PSOptions = PSOptLevel2;
        m_job.state.FontResources = &m_job.fonts;
        m_job.fonts.count = 1;
        std::strcpy(m_job.fonts.entries[0].firstName, "Foo");
        m_job.fonts.entries[0].resourceKind = PSResourceNeeded;
    }
    std::string path() const { return m_dir + "/print.ps"; }

    UdxTestConfiguration m_configuration;
    std::string m_dir;
    PSTestJob m_job;
};

TEST_F(PSDscTest, DriverFileBecomesOneDocument)
{
    WriteHostFile(path(), kDriverFile);
    ASSERT_EQ(PSMakeFileConforming(&m_job.job), TRUE);
    const std::string text = ReadHostFile(path());
    const std::vector<std::string> lines = PSTestLines(text);
    const auto count = [&](const std::string& line) {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    };
    EXPECT_EQ(lines.front(), "%!PS-Adobe-3.0");
    EXPECT_EQ(count("%%Requirements: None"), 0);
    EXPECT_EQ(count("%%Pages: (atend)"), 1);
    EXPECT_EQ(count("%%LanguageLevel: 2"), 1);
    EXPECT_EQ(count("%%BeginResource: font Foo"), 1);
    EXPECT_EQ(count("%%EndResource"), 1);
    EXPECT_EQ(count("%%BeginDocument: VistelleJob"), 0);
    EXPECT_EQ(count("%%Trailer"), 1);
    EXPECT_EQ(count("%%Pages: 1"), 1);
    EXPECT_EQ(count("%%DocumentSuppliedResources: procset VistelleDict 6.0 0"), 1);
    // Foo is supplied by the file now; the needed list no longer names it, nor the old Bar line.
    EXPECT_EQ(count("%%+ font Foo"), 1);
    EXPECT_EQ(count("%%+ font Bar"), 0);
    EXPECT_EQ(count("%%DocumentNeededResources: font Foo"), 0);
    EXPECT_EQ(lines.back(), "%%EOF");
    EXPECT_EQ(count("100 100 m 200 200 L S"), 1);
}

// A file the pass cannot follow stays exactly as it was, and no copy is left beside it.
TEST_F(PSDscTest, FilesWithoutTheMarkersAreLeftAlone)
{
    struct Case {
        const char* name;
        std::string content;
    };
    std::string longHeader = "%!PS-Adobe-3.0\r\n";
    while (longHeader.size() < 1100)
        longHeader += "%%Comment: padding\r\n";
    const Case cases[] = {
        {"no prolog end marker", "%!PS-Adobe-3.0\r\n%%EndComments\r\n0 0 moveto\r\n%%EOF\r\n"},
        {"header without its end", longHeader + "%%EndComments\r\n"},
        {"no trailer marker", "%!PS-Adobe-3.0\r\n%%EndComments\r\n%%EndDocument: VistelleProlog %EndDocument\r\n"},
    };
    for (const Case& c : cases) {
        WriteHostFile(path(), c.content);
        EXPECT_EQ(PSMakeFileConforming(&m_job.job), FALSE) << c.name;
        EXPECT_EQ(ReadHostFile(path()), c.content) << c.name;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"print.ps"});
}

} // namespace

namespace {

// The engine's printer-route document inside a driver's wrapper, made conforming when the print
// profile asks for it, still prints its page.
TEST_F(PSDscTest, EngineOutputThroughADriverBecomesOneConformingDocument)
{
    char profile[MAX_PATH] = {};
    ASSERT_GT(CfgGetPrnIniPath(profile, sizeof profile), 0);
    WriteHostFile(platform::PathToHost(profile), "[PostScript]\r\nConformingPrintFiles=1\r\n");
    PSTestJob t;
    t.job.Flags = PrnRoutePrinter | PSFlagToFile;
    t.job.PaperWidth = t.job.PaperHeight = 508000;
    std::strcpy(t.job.OutputDir, m_job.job.OutputDir);
    std::strcpy(t.job.OutputPath, m_job.job.OutputPath);
    t.text = "%!PS-Adobe-3.0\r\n%%Pages: 1\r\n%%EndComments\r\n%%BeginProlog\r\n%%EndProlog\r\n%%Page: 1 1\r\n";
    ASSERT_EQ(PSStartJob(&t.job), 1);
    ++t.job.PagesStarted;
    PSBeginPlatePage(&t.job);
    PSWrite(&t.job, "0 1 1 0 k 0 0 m 144 0 L 144 144 L 0 144 L @c F\r\n");
    PSEndPlatePage(&t.job);
    ASSERT_EQ(PSEndJob(&t.job), 1);
    t.text += "showpage\r\n%%Trailer\r\n%%EOF\r\n";
    WriteHostFile(path(), t.text);
    ASSERT_EQ(PSMakeFileConforming(&t.job), TRUE);
    const std::string text = ReadHostFile(path());
    EXPECT_NE(text.find("%%Pages: (atend)"), std::string::npos);
    EXPECT_NE(text.find("%%Pages: 1\r\n%%DocumentSuppliedResources: procset VistelleDict 6.0 0"), std::string::npos);
    // The driver's page comment is dropped; the engine's stays.
    EXPECT_EQ(text.find("%%Page: 1 1"), text.rfind("%%Page: 1 1"));
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    std::vector<PSTestPage> pages;
    std::string messages;
    ASSERT_EQ(PSTestRender(text, &pages, &messages), 0) << messages;
    EXPECT_EQ(messages, "");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(PSTestColourClass(pages[0].AtPoint(72, 72)), "red");
}

} // namespace
