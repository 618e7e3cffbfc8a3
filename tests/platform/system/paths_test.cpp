#include "platform/system/paths.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>


using testing_support::WriteHostFile;

namespace {

// A tree with mixed-case names on drive D:.
class PathsTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        for (const char* dir : {"/App", "/App/Config", "/Data", "/Mixed", "/Caf\xC3\xA9"})
            ASSERT_EQ(mkdir((m_root + dir).c_str(), 0700), 0);
        for (const char* file : {"/App/Config/OrvexApp.ini", "/Data/x.dat", "/Mixed/readme.TXT",
                                 "/Mixed/README.txt", "/Data/\xE2\x82\xAC\xE2\x98\x83.txt"})
            WriteHostFile(m_root + file, "x");
        // A root given with a trailing slash works as well.
        ASSERT_TRUE(platform::PathSetDriveRoot('D', m_root + "/"));
    }
};

struct ToHostCase {
    const char* windows;
    const char* host; // relative to the tree; null when no host path is expected
};

TEST_F(PathsTest, AbsolutePathsMatchEachComponentIgnoringCase)
{
    const ToHostCase cases[] = {
        {"D:\\APP\\CONFIG\\ORVEXAPP.INI", "/App/Config/OrvexApp.ini"},
        {"d:/app/config/orvexapp.ini", "/App/Config/OrvexApp.ini"},
        {"D:\\App\\.\\Config\\..\\Config\\\\OrvexApp.ini", "/App/Config/OrvexApp.ini"},
        {"D:\\..\\..\\App", "/App"},
        {"D:\\app\\Missing\\..\\config", "/App/Config"},
        {"D:\\APP\\NEW\\FILE.TXT", "/App/NEW/FILE.TXT"},
        {"D:\\APP\\CONFIG\\", "/App/Config"},
        // The exact name wins over a case variant; otherwise the first variant in byte order.
        {"D:\\Mixed\\readme.TXT", "/Mixed/readme.TXT"},
        {"D:\\MIXED\\README.TXT", "/Mixed/README.txt"},
        // Code page 1252 names: E9 is e acute, C9 its capital.
        {"D:\\CAF\xC9", "/Caf\xC3\xA9"},
        {"D:\\caf\xE9\\new\xE9", "/Caf\xC3\xA9/new\xC3\xA9"},
        // A host name outside code page 1252 is reached through the '?' it shows as.
        {"D:\\data\\\x80?.TXT", "/Data/\xE2\x82\xAC\xE2\x98\x83.txt"},
        {"D:\\", ""},
        {"\\\\server\\share\\file", nullptr},
        {"", nullptr},
        {"Q:\\nowhere", nullptr},
    };
    for (const ToHostCase& c : cases) {
        std::string expected = c.host ? m_root + c.host : std::string();
        if (c.host && !*c.host)
            expected = m_root;
        EXPECT_EQ(platform::PathToHost(c.windows), expected) << c.windows;
    }
    EXPECT_EQ(platform::PathToHost(nullptr), "");
}

TEST_F(PathsTest, RelativePathsStartAtTheCurrentDirectory)
{
    ASSERT_EQ(chdir((m_root + "/App").c_str()), 0);
    EXPECT_EQ(platform::PathCurrentDrive(), 'D');
    const ToHostCase cases[] = {
        {"CONFIG\\orvexapp.ini", "/App/Config/OrvexApp.ini"},
        {".\\config", "/App/Config"},
        {"..\\DATA\\X.DAT", "/Data/x.dat"},
        {"..\\..\\..\\data", "/Data"},
        {"\\DATA", "/Data"},
        {"D:config", "/App/Config"},
        {".", "/App"},
    };
    for (const ToHostCase& c : cases)
        EXPECT_EQ(platform::PathToHost(c.windows), m_root + c.host) << c.windows;
}

TEST_F(PathsTest, HostPathsGetTheDriveWithTheLongestRoot)
{
    EXPECT_EQ(platform::PathFromHost(m_root + "/App/Config"), "D:\\App\\Config");
    EXPECT_EQ(platform::PathFromHost(m_root), "D:\\");
    EXPECT_EQ(platform::PathFromHost(m_root + "/./App/../Caf\xC3\xA9/"), "D:\\Caf\xE9");
    EXPECT_EQ(platform::PathFromHost(m_root + "/Data/\xE2\x82\xAC\xE2\x98\x83.txt"),
              "D:\\Data\\\x80?.txt");
    EXPECT_EQ(platform::PathFromHost("/"), "C:\\");
    EXPECT_EQ(platform::PathFromHost(""), "");

    ASSERT_EQ(chdir((m_root + "/App").c_str()), 0);
    EXPECT_EQ(platform::PathFromHost("Config/OrvexApp.ini"), "D:\\App\\Config\\OrvexApp.ini");
}

TEST_F(PathsTest, HostPathsOutsideEveryDriveHaveNoWindowsPath)
{
    ASSERT_TRUE(platform::PathSetDriveRoot('C', m_root + "/Data"));
    EXPECT_EQ(platform::PathFromHost("/usr/bin"), "");
    EXPECT_EQ(platform::PathFromHost(m_root + "/Data/x.dat"), "C:\\x.dat");
    EXPECT_EQ(platform::PathToHost("C:\\X.DAT"), m_root + "/Data/x.dat");
    ASSERT_TRUE(platform::PathSetDriveRoot('C', "/"));
    EXPECT_FALSE(platform::PathSetDriveRoot('1', "/"));
    EXPECT_EQ(platform::PathDriveRoot('c'), "/");
}

TEST_F(PathsTest, RoundTripThroughTheWindowsForm)
{
    for (const char* file : {"/App/Config/OrvexApp.ini", "/Mixed/readme.TXT", "/Mixed/README.txt",
                             "/Caf\xC3\xA9"}) {
        std::string host = m_root + file;
        EXPECT_EQ(platform::PathToHost(platform::PathFromHost(host).c_str()), host) << file;
    }
}

// What the user reads: the host's own path, in the program's code page; texts that are not
// absolute program paths, and drives without a root, stay as they are.
TEST_F(PathsTest, PathsShownToTheUserAreTheHostsOwn)
{
    struct Case {
        const char* program;
        std::string shown;
    };
    const Case cases[] = {
        {"D:\\APP\\CONFIG\\ORVEXAPP.INI", m_root + "/App/Config/OrvexApp.ini"},
        {"d:/mixed/new deck.vst", m_root + "/Mixed/new deck.vst"},
        {"D:\\CAF\xC9\\x.vst", m_root + "/Caf\xE9/x.vst"},
        {"Q:\\nowhere\\x.vst", "Q:\\nowhere\\x.vst"},
        {"report.vst", "report.vst"},
        {"", ""},
    };
    ASSERT_TRUE(platform::PathSetDriveRoot('Q', ""));
    for (const Case& c : cases)
        EXPECT_EQ(platform::PathForUser(c.program), c.shown) << c.program;
}

} // namespace
