#include "fonts/fontmanager.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A TrueType font the device lacks is converted to a Type 1 font of the characters used,
// downloaded into the file and shown by name: Ghostscript decrypts and renders it.
TEST(PSType1Test, ConvertedFontRendersItsCharacters)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestArialScope fonts;
    ASSERT_TRUE(fonts.Started());
    PSTestJob t;
    t.job.Options = PrnOptResourcesToFile | PrnOptConvertTrueType | PrnOptDownloadToFile;
    t.state.FontResources = &t.fonts;
    const PSFontRecord record{fonts.Number(), 101600, kFMStyleNormal};
    for (WORD code : {WORD('H'), WORD('I'), WORD(' ')})
        ASSERT_EQ(PSAddFontResource(&t.fonts, &record, code, FALSE, FALSE, nullptr), 1);
    PSTestBeginPage(t);
    const PSFontResource& entry = t.fonts.entries[0];
    ASSERT_EQ(entry.flags & 0xFF, PSFontKindByName);
    EXPECT_STREQ(entry.firstName, "Arial");
    EXPECT_EQ(entry.resourceKind, PSResourceSupplied);
    EXPECT_NE(t.text.find("%%BeginResource: font Arial\r\n%!FontType1-1.0: Arial 001.003"), std::string::npos);
    EXPECT_NE(t.text.find("currentfile eexec\r"), std::string::npos);
    // The re-encoded font shows the two letters.
    PSWrite(&t.job, "/_%s 100 z 10 20 moveto (HI) show\r\n", entry.psName);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    EXPECT_GT(PSTestBlackPixels(page, 10, 20, 110, 95), 500);
    // The stems of H: ink at its left edge and none in the counter below the bar.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(20, 40)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(40, 40)), "white");
}

} // namespace
