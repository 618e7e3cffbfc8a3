#include "platform/system/paths.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::FreshTempDir;
using testing_support::WriteHostFile;

const char kRedBox[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%EndComments\n"
                       "1 0 0 setrgbcolor 0 0 100 50 rectfill showpage 1 2 3 userdict begin\n%%EOF\n";

class PSEpsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_configuration.IsReady());
        m_dir = FreshTempDir("pseps");
    }
    // Writes a file beside the others and answers its Windows-style path.
    std::string file(const std::string& name, const std::string& content)
    {
        WriteHostFile(m_dir + "/" + name, content);
        return platform::PathFromHost(m_dir + "/" + name);
    }

    UdxTestConfiguration m_configuration;
    std::string m_dir;
};

std::string dosEps(const std::string& postScript, uint32_t offset, uint32_t length)
{
    std::string header(30, '\0');
    const unsigned char magic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
    for (int i = 0; i < 4; ++i) {
        header[static_cast<size_t>(i)] = static_cast<char>(magic[i]);
        header[static_cast<size_t>(4 + i)] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        header[static_cast<size_t>(8 + i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    return header + postScript + std::string("\x01\x02preview", 9);
}

TEST_F(PSEpsTest, BoundingBoxTable)
{
    struct Case {
        const char* name;
        std::string text;
        BOOL found;
        WorldRect box;
    };
    const std::string farAway(9000, ' ');
    const Case cases[] = {
        {"plain", "%%BoundingBox: 0 0 612 792\n", TRUE, {0, 792, 612, 0}},
        {"corners given the other way", "%%BoundingBox: 612 792 0 0\n", TRUE, {0, 792, 612, 0}},
        {"at the end", "%%BoundingBox: (atend)\n" + farAway + "%%BoundingBox: 1 2 30 40\n", TRUE, {1, 40, 30, 2}},
        {"at the end but missing", "%%BoundingBox: (atend)\n", FALSE, {}},
        {"none", "%!PS\n0 0 moveto\n", FALSE, {}},
        {"a number short", "%%BoundingBox: 0 0 612\n", FALSE, {}},
    };
    for (const Case& c : cases) {
        WorldRect box = {};
        EXPECT_EQ(PSReadBoundingBox(c.text, &box), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(box.left, c.box.left) << c.name;
            EXPECT_EQ(box.top, c.box.top) << c.name;
            EXPECT_EQ(box.right, c.box.right) << c.name;
            EXPECT_EQ(box.bottom, c.box.bottom) << c.name;
        }
    }
}

TEST_F(PSEpsTest, CustomColorsTable)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> inks;
    };
    const std::string farAway(9000, ' ');
    const Case cases[] = {
        {"one", "%%DocumentCustomColors: (Gold)\n", {"Gold"}},
        {"two on one line: the first", "%%DocumentCustomColors: (Gold) (Silver)\n", {"Gold"}},
        {"continuation line", "%%DocumentCustomColors: (Gold)\n%%+ (Silver)\n%%EndComments\n(x)", {"Gold", "Silver"}},
        {"at the end", "%%DocumentCustomColors: (atend)\n" + farAway + "%%DocumentCustomColors: (Late)\n", {"Late"}},
        {"none", "%!PS\n(Gold) pop\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PSReadCustomColors(c.text), c.inks) << c.name;
}

TEST_F(PSEpsTest, ProcessColorsTable)
{
    struct Case {
        const char* name;
        std::string text;
        BOOL found;
        std::vector<int> cmyk;
    };
    const std::string farAway(9000, ' ');
    const Case cases[] = {
        {"two plates", "%%DocumentProcessColors: Cyan Black\n%%EndComments\n", TRUE, {100, 0, 0, 100}},
        {"names after the next comment do not count", "%%DocumentProcessColors: Yellow\n%%Title: Magenta\n", TRUE,
         {0, 0, 100, 0}},
        {"at the end", "%%DocumentProcessColors: (atend)\n" + farAway + "%%DocumentProcessColors: Magenta\n", TRUE,
         {0, 100, 0, 0}},
        {"at the end but missing", "%%DocumentProcessColors: (atend)\n" + farAway, FALSE, {0, 0, 0, 0}},
        {"no plate named", "%%DocumentProcessColors:\n%%EndComments\n", FALSE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        BYTE cmyk[4] = {7, 7, 7, 7};
        EXPECT_EQ(PSReadProcessColors(c.text, cmyk), c.found) << c.name;
        EXPECT_EQ(std::vector<int>(cmyk, cmyk + 4), c.cmyk) << c.name;
    }
    BYTE none[4] = {7, 7, 7, 7};
    EXPECT_EQ(PSReadProcessColors("%!PS\n", none), FALSE) << "no comment";
    EXPECT_EQ(std::vector<int>(none, none + 4), (std::vector<int>{0, 0, 0, 0})) << "no comment";
}

// Hostile or broken files are refused with nothing written.
TEST_F(PSEpsTest, UnusableFilesWriteNothing)
{
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"no bounding box", "%!PS-Adobe-3.0 EPSF-3.0\n0 0 moveto\n"},
        {"empty bounding box", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 10 10 50\n"},
        {"binary header pointing past the end", dosEps(kRedBox, 30, 100000)},
    };
    for (const Case& c : cases) {
        PSTestJob t;
        EXPECT_EQ(PSPlaceEPS(&t.job, file("bad.eps", c.content).c_str(), 254000, 127000, nullptr, nullptr, nullptr), 0)
            << c.name;
        EXPECT_EQ(t.text, "") << c.name;
    }
    PSTestJob t;
    EXPECT_EQ(PSPlaceEPS(&t.job, file("missing.eps", "").c_str(), 1, 1, nullptr, nullptr, nullptr), 0);
}

TEST_F(PSEpsTest, BytesAreCopiedRawAndOnlyTheDosSectionIsTaken)
{
    PSTestJob t;
    const std::string body = std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n(a\0b) pop\n", 50);
    const std::string content = dosEps("\x04" + body + "\x1a", 30, static_cast<uint32_t>(body.size() + 2));
    ASSERT_EQ(PSPlaceEPS(&t.job, file("dos.eps", content).c_str(), 254000, 254000, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(t.text.find(body), std::string::npos);
    EXPECT_EQ(t.text.find("preview"), std::string::npos);
    EXPECT_EQ(t.text.find('\x04'), std::string::npos);
    EXPECT_EQ(t.text.find('\x1a'), std::string::npos);
}

TEST_F(PSEpsTest, DcsPlatesAreFoundOnlyBesideTheComposite)
{
    WriteHostFile(m_dir + "/../pseps-outside.ps", kRedBox);
    file("comp.C", kRedBox);
    struct Case {
        const char* name;
        std::string composite;
        bool placed;
    };
    const Case cases[] = {
        {"plate beside", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%CyanPlate: comp.C\n", true},
        {"absolute path uses its name beside the composite only",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%CyanPlate: /etc/passwd\n", false},
        {"parent folder", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%CyanPlate: ../pseps-outside.ps\n", false},
        {"offset past the end",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%PlateFile: (Cyan) EPS #99999 10\n", false},
    };
    for (const Case& c : cases) {
        PSTestJob t;
        t.job.Flags |= PSFlagSeparations;
        ASSERT_EQ(SepSelectPlate(0, &t.plates, &t.state.CurPlate), 1);
        const std::string path = file("comp.eps", c.composite);
        const int kind = PSDetectDCS(c.composite);
        EXPECT_NE(kind, 0) << c.name;
        EXPECT_EQ(PSPlaceDCSPlate(&t.job, path.c_str(), 254000, 127000, nullptr, nullptr, nullptr, kind), 1) << c.name;
        EXPECT_EQ(t.text.find("rectfill") != std::string::npos, c.placed) << c.name;
    }
}

TEST_F(PSEpsTest, DcsPlateInsideTheSameFile)
{
    const std::string head = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%PlateFile: (Cyan) EPS #";
    std::string composite = head + "000200 " + std::to_string(sizeof kRedBox - 1) + "\n";
    composite.resize(200, ' ');
    composite += kRedBox;
    PSTestJob t;
    t.job.Flags |= PSFlagSeparations;
    ASSERT_EQ(SepSelectPlate(0, &t.plates, &t.state.CurPlate), 1);
    EXPECT_EQ(PSDetectDCS(composite), 2);
    EXPECT_EQ(PSPlaceDCSPlate(&t.job, file("one.eps", composite).c_str(), 254000, 127000, nullptr, nullptr, nullptr, 2),
              1);
    EXPECT_NE(t.text.find("rectfill"), std::string::npos);
}

// A placed file cannot end the page or leave anything behind: what follows it still prints.
TEST_F(PSEpsTest, PlacedFileRendersInsideItsBoxAndLeavesThePageAlone)
{
    if (!PSTestHaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    PSTestJob t;
    PSTestBeginPage(t);
    AffineMatrix place;
    MatSetIdentity(&place);
    MatTranslate(&place, -254000, -254000);
    ASSERT_EQ(PSPlaceEPS(&t.job, file("red.eps", kRedBox).c_str(), 254000, 127000, &place, nullptr, nullptr), 1);
    PSWrite(&t.job, "0 0 1 0 k 100 100 m 140 100 L 140 140 L 100 140 L @c F\r\n");
    PSTestPage page;
    ASSERT_TRUE(PSTestEndAndRender(t, &page));
    // The box of 100 x 50 points fills an inch by half an inch at the page's corner.
    EXPECT_EQ(PSTestColourClass(page.AtPoint(30, 18)), "red");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(100, 18)), "white");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(30, 45)), "white");
    EXPECT_EQ(PSTestColourClass(page.AtPoint(120, 120)), "yellow");
}

} // namespace
