#include "foundation/cfg.h"
#include "psengine/psengine.h"
#include "platform/system/profile.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PSMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        // A cell of an inch square around the page centre on the printer route.
        m_job.job.Flags = PrnRoutePrinter;
        m_job.job.Cell = PrnCellFrame{-127000, 127000, 127000, -127000, 0};
    }
    std::vector<std::string> lines() const { return PSTestLines(m_job.text); }
    int count(const std::string& suffix) const
    {
        const std::vector<std::string> all = lines();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const std::string& l) {
            return l.size() >= suffix.size() && l.compare(l.size() - suffix.size(), suffix.size(), suffix) == 0;
        }));
    }

    UdxTestConfiguration m_configuration;
    PSTestJob m_job;
};

TEST_F(PSMarksTest, CropMarksTable)
{
    struct Case {
        const char* name;
        LONG across;
        BOOL outerOnly;
        DWORD sides;
        int marks;
        const char* first;
    };
    const Case cases[] = {
        {"all eight", 1, FALSE, 0, 8, "0 36.00000 25.20000 240 @crop"},
        {"repeated block: short marks", 2, FALSE, 0, 8, "0 36.00000 32.40000 80 @crop"},
        {"outer sides: bottom and left", 1, TRUE, 0x600, 4, "0 36.00000 25.20000 240 @crop"},
    };
    for (const Case& c : cases) {
        m_job.text.clear();
        m_job.job.LayoutAcross = c.across;
        m_job.job.CropOuterSidesOnly = c.outerOnly;
        m_job.job.OuterSides = c.sides;
        PSWriteCropMarks(&m_job.job);
        EXPECT_EQ(count("@crop"), c.marks) << c.name;
        const std::vector<std::string> all = lines();
        const auto first = std::find_if(all.begin(), all.end(),
                                        [](const std::string& l) { return l.find("@crop") != std::string::npos; });
        ASSERT_NE(first, all.end()) << c.name;
        EXPECT_EQ(*first, c.first) << c.name;
    }
}

TEST_F(PSMarksTest, RegistrationMarksByStyleAndDensitometersWhenComposite)
{
    struct Case {
        const char* name;
        DWORD style;
        const char* procedure;
        int marks;
    };
    const Case cases[] = {{"standard", 0, "@reg_std", 8}, {"long marks at the middles", 3, "@reg_lng", 4}};
    for (const Case& c : cases) {
        m_job.text.clear();
        m_job.job.Options = PrnOptRegistration | PrnOptDensitometer;
        m_job.job.PSOptions = c.style;
        PSWriteMarks(&m_job.job, 0);
        EXPECT_EQ(count(c.procedure), c.marks) << c.name;
        EXPECT_EQ(count("@colormeter"), 4) << c.name;
        for (int ink = 0; ink < 4; ++ink)
            EXPECT_EQ(count("/$dcol " + std::to_string(ink) + " def"), 1) << c.name;
    }
}

// A document name cannot close the string it is shown in.
TEST_F(PSMarksTest, FileInformationEscapesTheNameAndStaysInsideThePrintableArea)
{
    std::strcpy(m_job.job.Title, "a) erasepage (b");
    m_job.job.Options = PrnOptFileInfo | PrnOptMarksInside;
    m_job.job.Cell.left = -254000;
    m_job.job.PrintableX = 50800;
    m_job.job.PrintableY = 12700;
    m_job.job.PrintableHeight = 480000;
    PSWriteMarks(&m_job.job, 0);
    EXPECT_NE(m_job.text.find("(a\\) erasepage \\(b) show"), std::string::npos);
    // The cell's left edge plus 0.15 inch lies left of the printable area (its left edge at
    // -203200): the lines move to the printable left plus 0.15 inch, -165100 or 25.2 points.
    EXPECT_NE(m_job.text.find("\r\n25.200000 "), std::string::npos);
    EXPECT_EQ(m_job.text.find("\r\n10.800000 "), std::string::npos);
}

// The file information names the colour profile only when one is configured: by its name in
// capitals while the job transforms colours, else as colour management off.
TEST_F(PSMarksTest, FileInformationNamesAConfiguredProfile)
{
    char ini[MAX_PATH] = {};
    ASSERT_GT(CfgGetAppIniPath(ini, sizeof ini), 0);
    struct Case {
        const char* name;
        const char* profile; // null: none configured
        bool present;
    };
    const Case cases[] = {
        {"no profile", nullptr, false},
        {"a profile, colours not transformed", "vivid.icm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePrivateProfileString("ColorManagement", "ProfileName", c.profile, ini);
        m_job.text.clear();
        m_job.job.Options = PrnOptFileInfo;
        PSWriteMarks(&m_job.job, 0);
        EXPECT_EQ(m_job.text.find("(Profile: Colour management off) show") != std::string::npos, c.present);
        EXPECT_EQ(m_job.text.find("Profile:") != std::string::npos, c.present);
    }
    WritePrivateProfileString("ColorManagement", "ProfileName", nullptr, ini);
}

TEST_F(PSMarksTest, MarksRenderAroundTheCell)
{
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestJob t;
    t.job.Cell = PrnCellFrame{-127000, 127000, 127000, -127000, 0};
    t.job.Options = PrnOptCropMarks | PrnOptRegistration | PrnOptPageNumbers;
    PSTestBeginPage(t);
    PSWriteMarks(&t.job, 0);
    PSWriteCropMarks(&t.job);
    PSWritePageNumber(&t.job);
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // The crop mark below the lower-left corner: a line at x = 36 points from 25 down to 1.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(36, 15)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(72, 72)), "white");
}

} // namespace
