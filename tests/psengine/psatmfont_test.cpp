// Type 1 fonts of the type manager in PostScript output: the copier of font files (PFB and PFA)
// on small fixtures, and jobs that show a face of the host's Type 1 fonts by name or download it.
#include "fonts/atm.h"
#include "fonts/fonts_internal.h"
#include "psengine/psengine_internal.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string segment(int type, const std::string& bytes)
{
    const uint32_t n = static_cast<uint32_t>(bytes.size());
    std::string out = {'\x80', static_cast<char>(type), static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                       static_cast<char>((n >> 16) & 0xFF), static_cast<char>(n >> 24)};
    return out + bytes;
}

std::string bytesFrom(int first, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += static_cast<char>(first + i);
    return out;
}

std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The copier run on a file's bytes: its result and what it wrote.
int copy(std::string data, std::string* written)
{
    PSTestJob t;
    FILE* file = fmemopen(&data[0], data.size(), "rb");
    EXPECT_NE(file, nullptr);
    const int result = PSDownloadFontFile(&t.job, file, "F");
    std::fclose(file);
    *written = t.text;
    return result;
}

TEST(PSAtmFontTest, FontFilesAreCopiedByTheirForm)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const std::string begin = "%%BeginResource: font F\r\n";
    const std::string end = "%%EndResource\r\n";
    const std::string text = "%!PS-AdobeFont-1.0: F\rcurrentfile eexec\r"; // 40 bytes
    const std::string binary = bytesFrom(1, 100);
    const std::string pfa = "%!PS-AdobeFont-1.0: F\n" + std::string(300, 'x') + "\n";
    const struct {
        const char* what;
        std::string file;
        int result;
        std::string written;
    } cases[] = {
        // Text in pieces of 16, the last shorter one ending its line; 100 binary bytes as a line
        // of 128 digits and one of 72.
        {"pfb", segment(1, text) + segment(2, binary) + segment(3, ""), 1,
         begin + text + "\r\n" + hexOf(binary.substr(0, 64)) + "\r\n" + hexOf(binary.substr(64)) + "\r\n" + end},
        // A text file that starts with the font comment at offset 0 is copied as it is.
        {"pfa", pfa, 1, begin + pfa + end},
        // A binary segment of whole pieces ends its line before the next segment's text.
        {"whole pieces", segment(1, text) + segment(2, bytesFrom(1, 16)) + segment(1, "cleartomark\r"), 1,
         begin + text + "\r\n" + hexOf(bytesFrom(1, 16)) + "\r\ncleartomark\r\r\n" + end},
        // Damage: a segment longer than the file, a header without its mark, a file too short
        // to tell its form. The partial copy stays without the closing line.
        {"short segment", segment(1, text).substr(0, 41), 0, begin + text.substr(0, 32)},
        {"no mark", segment(1, text) + std::string("\x7F\x02\x04\x00\x00\x00", 6) + "abcd", 0, begin + text + "\r\n"},
        {"too short", "%!PS", 0, begin},
    };
    for (const auto& c : cases) {
        std::string written;
        EXPECT_EQ(copy(c.file, &written), c.result) << c.what;
        EXPECT_EQ(written, c.written) << c.what;
    }
}

const FMListSources type1Sources = {[](ScaledDC*) { return 1; }, FMEnumAtmFamilies};

class PSAtmJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fonttest::AtmUseLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules/ATM32T").c_str());
    }
    void TearDown() override { fonttest::AtmUseLibrary(nullptr); }
};

// Two sizes of one face and style: entries of the job's font list.
void addTwoSizes(PSTestJob& t, FontNumber font)
{
    t.state.FontResources = &t.fonts;
    for (LONG size : {101600L, 203200L}) {
        const PSFontRecord record{font, size, kFMStyleNormal};
        for (WORD code : {WORD('H'), WORD('I')})
            ASSERT_EQ(PSAddFontResource(&t.fonts, &record, code, FALSE, FALSE, nullptr), 1);
    }
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_F(PSAtmJobTest, DownloadedFontFileRendersOnce)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestFontScope fonts(&type1Sources, "Nimbus Sans");
    ASSERT_TRUE(fonts.Started());
    ASSERT_GE(fonts.Number(), 0);
    PSTestJob t;
    t.job.Options = PrnOptResourcesToFile | PrnOptDownloadToFile;
    addTwoSizes(t, fonts.Number());
    PSTestBeginPage(t);
    for (int i = 0; i < 2; ++i) {
        const PSFontResource& entry = t.fonts.entries[i];
        EXPECT_EQ(entry.flags & 0xFF, PSFontKindByName) << i;
        EXPECT_STREQ(entry.firstName, "NimbusSans-Regular") << i;
        EXPECT_EQ(entry.resourceKind, PSResourceSupplied) << i;
    }
    EXPECT_STREQ(t.fonts.entries[0].psName, t.fonts.entries[1].psName);
    EXPECT_EQ(countOf(t.text, "%%BeginResource: font NimbusSans-Regular\r\n"), 1u);
    PSWrite(&t.job, "/_%s 100 z 10 20 moveto (HI) show\r\n", t.fonts.entries[0].psName);
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // The stem of H is inked; its counter below the bar is not.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(20, 40)), "black");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(40, 40)), "white");
}

TEST_F(PSAtmJobTest, PrinterGetsTheFontFileOnceForBothEntries)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestFontScope fonts(&type1Sources, "Nimbus Sans");
    ASSERT_TRUE(fonts.Started());
    PSTestJob t;
    t.job.Flags = (t.job.Flags & ~PrnRouteMask) | PrnRoutePrinter;
    addTwoSizes(t, fonts.Number());
    PSTestBeginPage(t);
    // The second entry finds the first prepared by name and shares its names.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.fonts.entries[i].flags & 0xFF, PSFontKindByName) << i;
        EXPECT_STREQ(t.fonts.entries[i].firstName, "NimbusSans-Regular") << i;
        EXPECT_EQ(t.fonts.entries[i].resourceKind, PSResourceSupplied) << i;
    }
    EXPECT_STREQ(t.fonts.entries[0].psName, t.fonts.entries[1].psName);
    EXPECT_EQ(countOf(t.text, "%%BeginResource: font NimbusSans-Regular\r\n"), 1u);
}

TEST_F(PSAtmJobTest, FileOutputWithoutDownloadsShowsTheFontByName)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestFontScope fonts(&type1Sources, "Nimbus Sans");
    ASSERT_TRUE(fonts.Started());
    PSTestJob t;
    t.job.Options = PrnOptResourcesToFile;
    addTwoSizes(t, fonts.Number());
    PSTestBeginPage(t);
    const PSFontResource& entry = t.fonts.entries[0];
    EXPECT_EQ(entry.flags & 0xFF, PSFontKindByName);
    EXPECT_STREQ(entry.firstName, "NimbusSans-Regular");
    EXPECT_EQ(entry.resourceKind, PSResourceNeeded);
    EXPECT_EQ(t.text.find("%%BeginResource: font"), std::string::npos);
}

TEST_F(PSAtmJobTest, FontTheTypeManagerCannotNameIsDrawnAsOutlines)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    PSTestFontScope fonts(&type1Sources, "Nimbus Sans");
    ASSERT_TRUE(fonts.Started());
    // The type manager goes away after the list was built.
    fonttest::AtmUseLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules/absent").c_str());
    PSTestJob t;
    t.job.Options = PrnOptResourcesToFile | PrnOptDownloadToFile;
    addTwoSizes(t, fonts.Number());
    PSTestBeginPage(t);
    EXPECT_EQ(t.fonts.entries[0].flags & 0xFF, PSFontKindOutlines);
    EXPECT_EQ(t.text.find("%%BeginResource: font"), std::string::npos);
}

} // namespace
