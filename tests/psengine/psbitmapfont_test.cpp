#include "fonts/fontmanager.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// 12 points in world units.
constexpr LONG kTwelvePoints = 42333;

class PSBitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        ASSERT_TRUE(m_fonts.Started());
        m_job.job.Flags = PrnRoutePrinter;
        m_job.state.FontResources = &m_job.fonts;
        PSFontResource& entry = m_job.fonts.entries[0];
        m_job.fonts.count = 1;
        entry.fontNumber = m_fonts.Number();
        entry.size = kTwelvePoints;
        entry.style = kFMStyleNormal;
        entry.flags = PSFontUsed | PSFontPrintable;
        entry.bitmapCandidate = 1;
        entry.charCount = 2;
        entry.chars[0] = 'A';
        entry.chars[1] = 'I';
    }
    UdxTestLibrary m_library;
    PSTestArialScope m_fonts;
    PSTestJob m_job;
};

TEST_F(PSBitmapFontTest, SmallPlainTextBecomesABitmapFontOnlyWithinItsLimits)
{
    struct Case {
        const char* name;
        LONG resolution;
        DWORD options;
        DWORD kind;
    };
    const Case cases[] = {
        {"12 points at 300 dpi: 50 pixels", 300, 0, PSFontKindBitmap},
        {"12 points at 600 dpi: 100 pixels, above the limit", 600, 0, PSFontKindOutlines},
        {"bitmap fonts forbidden", 300, 0x2, PSFontKindOutlines},
    };
    for (const Case& c : cases) {
        m_job.text.clear();
        m_job.fonts.entries[0].flags = PSFontUsed | PSFontPrintable;
        m_job.job.ResolutionY = c.resolution;
        m_job.job.Options = c.options;
        PSWriteFontResources(&m_job.job, TRUE);
        EXPECT_EQ(m_job.fonts.entries[0].flags & 0xFF, c.kind) << c.name;
        EXPECT_EQ(m_job.text.find("ZB\r\n") != std::string::npos, c.kind == PSFontKindBitmap) << c.name;
    }
}

TEST_F(PSBitmapFontTest, GlyphsAreAddedUnderTheirCodesAndRender)
{
    m_job.job.ResolutionY = 300;
    // The printer route's document up to its font section, which holds the bitmap font.
    ASSERT_EQ(PSStartJob(&m_job.job), 1);
    ASSERT_EQ(m_job.fonts.entries[0].flags & 0xFF, PSFontKindBitmap);
    EXPECT_STREQ(m_job.fonts.entries[0].psName, ("B" + std::to_string(m_fonts.Number()) + "-" + std::to_string(kTwelvePoints) + "Arial").c_str());
    EXPECT_NE(m_job.text.find(" 65 /B41 /B" + std::to_string(m_fonts.Number()) + "-"), std::string::npos);
    EXPECT_NE(m_job.text.find("[50 0 0 0 0 0] [-50 -50 50 50] [1 50 div 0 0 1 50 div 0 0] ZB"), std::string::npos);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The font shown at 100 points: the letters' ink lands where they are drawn.
    const std::string document = m_job.text + "/" + m_job.fonts.entries[0].psName +
                                 " findfont 100 scalefont setfont 10 20 moveto (AI) show showpage\n";
    std::vector<PSTestPage> pages;
    std::string messages;
    ASSERT_EQ(PSTestRender(document, &pages, &messages), 0) << messages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(PSTestBlackPixels(pages[0], 10, 20, 100, 90), 400);
}

} // namespace
