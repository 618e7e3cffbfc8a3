// The job's font resources before the first page: a font that the fonts configuration names as
// resident in the device, in the style asked for, is shown by that name; any other style of the
// face is drawn from its outlines.
#include "fonts/fontmanager.h"
#include "foundation/cfg.h"
#include "platform/system/paths.h"
#include "psengine/psengine_internal.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PSFontResourcesTest, ResidentNamesFollowTheStyleOfTheEntry)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestArialScope fonts;
    ASSERT_TRUE(fonts.Started());
    char path[MAX_PATH] = {};
    ASSERT_GT(CfgGetFntIniPath(path, sizeof path), 0);
    testing_support::WriteHostFile(platform::PathToHost(path), "[PSResidentFonts]\r\n"
                                                               "Arial=Helvetica,1\r\n"
                                                               "Arial Bold=Helvetica-Bold,1\r\n"
                                                               "Arial Italic=Helvetica-Oblique,0\r\n");
    const struct {
        const char* what;
        DWORD style;
        DWORD kind;
        const char* firstName;
        LONG resourceKind;
    } cases[] = {
        {"regular", kFMStyleNormal, PSFontKindByName, "Helvetica", PSResourceNeeded},
        {"bold", 0x1000, PSFontKindByName, "Helvetica-Bold", PSResourceNeeded},
        // Named, but with the flag 0: the device lacks it.
        {"italic", 0x80, PSFontKindOutlines, "Arial", PSResourceNeither},
        // No key for these weights: the regular face's resident name must not stand in for them.
        {"light", 0x10, PSFontKindOutlines, "Arial", PSResourceNeither},
        {"black", 0x10000, PSFontKindOutlines, "Arial", PSResourceNeither},
    };
    for (const auto& c : cases) {
        PSTestJob t;
        t.job.Options = PrnOptResourcesToFile;
        t.state.FontResources = &t.fonts;
        const PSFontRecord record{fonts.Number(), 101600, c.style};
        ASSERT_EQ(PSAddFontResource(&t.fonts, &record, WORD('H'), FALSE, FALSE, nullptr), 1) << c.what;
        PSTestBeginPage(t);
        const PSFontResource& entry = t.fonts.entries[0];
        EXPECT_EQ(entry.flags & 0xFF, c.kind) << c.what;
        EXPECT_STREQ(entry.firstName, c.firstName) << c.what;
        EXPECT_EQ(entry.resourceKind, c.resourceKind) << c.what;
    }
}

// With file information on, the prolog re-encodes the marks' font under the name the marks can
// select.
TEST(PSFontResourcesTest, FileInformationDefinesTheMarksFont)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestArialScope fonts;
    ASSERT_TRUE(fonts.Started());
    PSTestJob t;
    t.job.Options = PrnOptFileInfo;
    t.state.FontResources = &t.fonts;
    const PSFontRecord record{fonts.Number(), 101600, kFMStyleNormal};
    ASSERT_EQ(PSAddFontResource(&t.fonts, &record, WORD('H'), FALSE, FALSE, nullptr), 1);
    PSTestBeginPage(t);
    // Shown only when the font is defined: findfont alone would stand another font in.
    PSWrite(&t.job, "FontDirectory /VistelleMarksFont known {/VistelleMarksFont findfont 40 scalefont setfont "
                    "20 60 moveto (Ab) show} if\r\n");
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    EXPECT_GT(PSTestBlackPixels(page, 15, 40, 80, 110), 100);
}

} // namespace
