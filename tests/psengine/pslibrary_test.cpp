#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PSLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_configuration.IsReady()); }
    void TearDown() override
    {
        if (m_open)
            PSLibraryClose();
    }
    // Writes the library file into the custom folder and opens the library over it.
    void library(const std::string& content)
    {
        char dir[MAX_PATH] = {};
        ASSERT_GT(CfgGetCustomDir(dir, sizeof dir), 0);
        testing_support::WriteHostFile(platform::PathToHost((std::string(dir) + "PSPROCS.LIB").c_str()), content);
        PSLibraryOpen();
        m_open = true;
    }
    static std::vector<std::string> names(int kinds)
    {
        std::vector<std::string> out;
        PSEnumLibrary(
            kinds,
            [](ATOM, const char* name, void* data) {
                static_cast<std::vector<std::string>*>(data)->push_back(name);
                return 1;
            },
            &out);
        return out;
    }

    UdxTestConfiguration m_configuration;
    bool m_open = false;
};

TEST_F(PSLibraryTest, IndexReadsNamesParametersAndSortsFolded)
{
    library("%@S\n/Round {dup mul exch dup mul add 1 exch sub} bd %Round Dot,2,Size=5,Soft=-3\n"
            "%@F\n/zebra {} bd %zebra,7,a=1,b=2,c=3,d=4,e=5,f=6,g=7\n"
            "%@F\n/Eclat {} bd %\xc9" "clat,0\n"
            "%@x\n/Other {} bd %Apple\n");
    EXPECT_EQ(names(PSLibraryFills | PSLibraryScreens),
              (std::vector<std::string>{"Apple", "\xc9" "clat", "RoundDot", "zebra"}));
    EXPECT_EQ(names(PSLibraryScreens), std::vector<std::string>{"RoundDot"});
    const ATOM round = PSFindLibraryEntry("S/Round");
    ASSERT_NE(round, 0);
    EXPECT_EQ(PSGetLibraryEntryByIndex(PSLibraryScreens, 0), round);
    SHORT values[PSLibraryMaxParams] = {9, 9, 9, 9, 9};
    char params[PSLibraryMaxParams][21] = {"x", "x", "x", "x", "x"};
    EXPECT_EQ(PSGetLibraryEntryParams(round, values, params), 2);
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], -3);
    EXPECT_EQ(values[2], 0);
    EXPECT_STREQ(params[1], "Soft");
    EXPECT_STREQ(params[2], "");
    EXPECT_EQ(PSGetLibraryEntryParams(PSFindLibraryEntry("f/zebra"), values, params), 5);
    EXPECT_EQ(values[4], 5);
    // A marker of another letter is a fill in the index, but its text cannot be loaded.
    const ATOM other = PSFindLibraryEntry("F/Other");
    ASSERT_NE(other, 0);
    EXPECT_EQ(PSLoadLibraryEntry(other), "");
}

TEST_F(PSLibraryTest, OnlyAHundredEntriesAreRead)
{
    std::string content;
    for (int i = 0; i < 101; ++i)
        content += "%@F\n/T" + std::to_string(i) + " {} bd %T" + std::to_string(1000 + i) + "\n";
    library(content);
    EXPECT_EQ(names(PSLibraryFills).size(), 100u);
    EXPECT_EQ(PSFindLibraryEntry("F/T100"), 0);
}

// The last entry of a file without a final line feed keeps all of its text.
TEST_F(PSLibraryTest, EntryTextRunsToTheNextMarkerOrTheEnd)
{
    library("%@F\n/First {1} bd %First\n1 pop\n%@F\n/Last {2} bd %Last\n2 pop");
    EXPECT_EQ(PSLoadLibraryEntry(PSFindLibraryEntry("F/First")), "/First {1} bd %First\r\n1 pop\r\n");
    EXPECT_EQ(PSLoadLibraryEntry(PSFindLibraryEntry("F/Last")), "/Last {2} bd %Last\r\n2 pop");
}

// Blanks before a header's procedure name do not cost the entry: it is listed and loads.
TEST_F(PSLibraryTest, BlanksBeforeTheNameAreIgnored)
{
    library("%@F\n  \t/Indented {3} bd %Indented,1,Level=4\n3 pop\n");
    const ATOM indented = PSFindLibraryEntry("F/Indented");
    ASSERT_NE(indented, 0);
    EXPECT_EQ(names(PSLibraryFills), std::vector<std::string>{"Indented"});
    SHORT values[PSLibraryMaxParams] = {};
    char params[PSLibraryMaxParams][21] = {};
    EXPECT_EQ(PSGetLibraryEntryParams(indented, values, params), 1);
    EXPECT_EQ(values[0], 4);
    EXPECT_EQ(PSLoadLibraryEntry(indented), "/Indented {3} bd %Indented,1,Level=4\r\n3 pop\r\n");
}

TEST_F(PSLibraryTest, TextureFillPaintsWithItsProcedure)
{
    library("%@F\n/Tint {pop clippath 0 1 0 0 setcmykcolor fill} bd %Tint,1,Amount=50\n");
    const ATOM tint = PSFindLibraryEntry("F/Tint");
    ASSERT_NE(tint, 0);
    PSTestJob t;
    FillPostScript fill = {};
    fill.header.type = FillTypePostScript;
    fill.texture = tint;
    fill.paramCount = 1;
    fill.params[0] = 50;
    PSTestBeginPage(t);
    POINT points[5];
    BYTE types[5];
    const WorldRect rect{-127000, 127000, 127000, -127000};
    PSRectToPath(points, types, &rect);
    ASSERT_EQ(PSDrawPath(&t.job, 5, points, types, &fill.header, nullptr, &rect, 0), 1);
    EXPECT_NE(t.text.find("50 1 1 /Tint @P"), std::string::npos);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    EXPECT_EQ(PSTestColourClass(page.AtPoint(72, 72)), "magenta");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(10, 10)), "white");
}

} // namespace
