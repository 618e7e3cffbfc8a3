#include "platform/system/profile.h"

#include "platform/system/files.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

using testing_support::ReadHostFile;
using testing_support::SetEnv;
using testing_support::WriteHostFile;

namespace {

const char kProfile[] =
    "; settings\r\n"
    "[Config]\r\n"
    "UseClippingForFills = 3\r\n"
    "  CustomDir=..\\custom  \r\n"
    "Quoted=\"  spaced value  \"\r\n"
    "Single='x'\r\n"
    "Mismatch=\"abc'\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "; Commented=1\r\n"
    "Negative=-42\r\n"
    "Hex=0x1F\r\n"
    "Text=12abc\r\n"
    "\r\n"
    "[config]\r\n"
    "UseClippingForFills=99\r\n"
    "[ Debug ] trailing text\r\n"
    "3DLook=0\r\n";

class ProfileTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        SetEnv("VISTELLE_CONFIG_HOME", host("config").c_str());
        WriteHostFile(host("app.ini"), kProfile);
    }
};

// The list in a double-NUL buffer of `length` characters.
std::vector<std::string> listOf(const char* buffer, DWORD length)
{
    std::vector<std::string> items;
    for (const char* p = buffer; p < buffer + length && *p; p += std::strlen(p) + 1)
        items.push_back(p);
    return items;
}

TEST_F(ProfileTest, ReadingStrings)
{
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        DWORD size;
        const char* expected;
    } cases[] = {
        {"config", "useclippingforfills", "d", 64, "3"},  // case and blanks; the first section wins
        {"CONFIG", " CustomDir ", "d", 64, "..\\custom"},
        {"Config", "Quoted", "d", 64, "  spaced value  "}, // quotes go, blanks inside stay
        {"Config", "Single", "d", 64, "x"},
        {"Config", "Mismatch", "d", 64, "\"abc'"},
        {"Config", "Empty", "d", 64, ""},                 // present and empty: no default
        {"Config", "NoEquals", "d", 64, ""},
        {"Config", "Commented", "dflt", 64, "dflt"},
        {"Config", "Missing", "dflt  ", 64, "dflt"},       // the default loses trailing blanks
        {"Config", "Missing", nullptr, 64, ""},
        {"Nowhere", "UseClippingForFills", "d", 64, "d"},
        {"Debug", "3DLook", "d", 64, "0"},
        {"Config", "CustomDir", "d", 4, "..\\"},           // cut to size - 1
        {"Config", "Missing", "default", 3, "de"},
        {"Config", "CustomDir", "d", 1, ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 'z', sizeof buffer);
        DWORD length = GetPrivateProfileString(c.section, c.key, c.defaultValue, buffer, c.size, "D:\\APP.INI");
        EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(length, std::strlen(c.expected)) << c.section << "/" << c.key;
    }
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(GetPrivateProfileString("Config", "Missing", "d", buffer, 8, "D:\\none.ini"), 1u);
    EXPECT_STREQ(buffer, "d");
    EXPECT_EQ(GetPrivateProfileString("Config", "Empty", "d", buffer, 0, "D:\\app.ini"), 0u);
    EXPECT_EQ(buffer[0], 'd');
}

TEST_F(ProfileTest, ReadingIntegers)
{
    struct Case {
        const char* key;
        INT defaultValue;
        INT expected;
    } cases[] = {
        {"UseClippingForFills", 7, 3}, {"Negative", 7, -42}, {"Hex", 7, 31},    {"Text", 7, 12},
        {"Empty", 7, 7},               {"Missing", -1, -1},  {"Quoted", 7, 0},   {"Single", 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<INT>(GetPrivateProfileInt("Config", c.key, c.defaultValue, "D:\\app.ini")), c.expected)
            << c.key;
}

TEST_F(ProfileTest, EnumeratingSectionsAndKeys)
{
    char buffer[256];
    DWORD length = GetPrivateProfileString(nullptr, nullptr, "ignored", buffer, sizeof buffer, "D:\\app.ini");
    EXPECT_EQ(length, 20u);
    EXPECT_EQ(listOf(buffer, length), (std::vector<std::string>{"Config", "config", "Debug"}));
    EXPECT_EQ(buffer[length], '\0');
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, "D:\\app.ini"), 20u);

    length = GetPrivateProfileString("CONFIG", nullptr, nullptr, buffer, sizeof buffer, "D:\\app.ini");
    EXPECT_EQ(listOf(buffer, length),
              (std::vector<std::string>{"UseClippingForFills", "CustomDir", "Quoted", "Single", "Mismatch", "Empty",
                                        "NoEquals", "Negative", "Hex", "Text"}));

    // A list that does not fit is cut, ends in two NULs and reports size - 2.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, 10, "D:\\app.ini"), 8u);
    EXPECT_EQ(std::string(buffer, 10), std::string("Config\0c\0\0", 10));
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, 2, "D:\\app.ini"), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));

    length = GetPrivateProfileSection("debug", buffer, sizeof buffer, "D:\\app.ini");
    EXPECT_EQ(length, 9u);
    EXPECT_EQ(std::string(buffer, 10), std::string("3DLook=0\0\0", 10));
    length = GetPrivateProfileSection("Config", buffer, 40, "D:\\app.ini");
    EXPECT_EQ(length, 38u);
    EXPECT_EQ(listOf(buffer, length),
              (std::vector<std::string>{"UseClippingForFills=3", "CustomDir=..\\cus"}));

    // Missing files and sections give empty lists.
    EXPECT_EQ(GetPrivateProfileString("Nowhere", nullptr, "d", buffer, sizeof buffer, "D:\\app.ini"), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, "D:\\none.ini"), 0u);
}

TEST_F(ProfileTest, WritingKeepsEverythingElse)
{
    ASSERT_TRUE(WritePrivateProfileString("CONFIG", "customdir", "new", "D:\\app.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Config", "Added", "1", "D:\\app.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Fresh", "Key", "v a l", "D:\\app.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Config", "Single", nullptr, "D:\\app.ini"));
    ASSERT_TRUE(WritePrivateProfileString("debug", nullptr, nullptr, "D:\\app.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Config", "NotThere", nullptr, "D:\\app.ini"));
    EXPECT_EQ(ReadHostFile(host("app.ini")),
              "; settings\r\n"
              "[Config]\r\n"
              "UseClippingForFills = 3\r\n"
              "CustomDir=new\r\n"
              "Quoted=\"  spaced value  \"\r\n"
              "Mismatch=\"abc'\r\n"
              "Empty=\r\n"
              "NoEquals\r\n"
              "; Commented=1\r\n"
              "Negative=-42\r\n"
              "Hex=0x1F\r\n"
              "Text=12abc\r\n"
              "Added=1\r\n"
              "\r\n"
              "[config]\r\n"
              "UseClippingForFills=99\r\n"
              "[Fresh]\r\n"
              "Key=v a l\r\n");
    char buffer[16];
    GetPrivateProfileString("fresh", "KEY", "", buffer, sizeof buffer, "D:\\app.ini");
    EXPECT_STREQ(buffer, "v a l");
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        EXPECT_EQ(entry.path().filename().string().find(".~new"), std::string::npos);
}

TEST_F(ProfileTest, SectionsReplacedAndFilesCreated)
{
    ASSERT_TRUE(WritePrivateProfileSection("config", "A=1\0B = 2\0", "D:\\app.ini"));
    char buffer[64];
    DWORD length = GetPrivateProfileSection("Config", buffer, sizeof buffer, "D:\\app.ini");
    EXPECT_EQ(listOf(buffer, length), (std::vector<std::string>{"A=1", "B=2"}));
    EXPECT_EQ(GetPrivateProfileInt("config", "UseClippingForFills", 0, "D:\\app.ini"), 0u); // replaced
    ASSERT_TRUE(WritePrivateProfileSection("Config", nullptr, "D:\\app.ini"));
    EXPECT_EQ(GetPrivateProfileString("Config", "A", "gone", buffer, sizeof buffer, "D:\\app.ini"), 4u);
    EXPECT_EQ(GetPrivateProfileInt("config", "UseClippingForFills", 0, "D:\\app.ini"), 99u);

    // Deleting from a missing file creates nothing; writing creates it with CR LF line ends.
    EXPECT_TRUE(WritePrivateProfileString("S", "K", nullptr, "D:\\new.ini"));
    EXPECT_TRUE(WritePrivateProfileString("S", nullptr, nullptr, "D:\\new.ini"));
    EXPECT_FALSE(hostExists("new.ini"));
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "5", "D:\\new.ini"));
    EXPECT_EQ(ReadHostFile(host("new.ini")), "[S]\r\nK=5\r\n");

    // A file with LF line ends keeps them.
    WriteHostFile(host("unix.ini"), "[S]\nK=1\n");
    EXPECT_TRUE(WritePrivateProfileString("S", "L", "2", "D:\\unix.ini"));
    EXPECT_EQ(ReadHostFile(host("unix.ini")), "[S]\nK=1\nL=2\n");

    EXPECT_FALSE(WritePrivateProfileString("S", "K", "5", "D:\\missing\\x.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(ProfileTest, BareNamesAndWinIniLiveInTheWindowsFolder)
{
    EXPECT_TRUE(WriteProfileString("intl", "sDecimal", ","));
    EXPECT_EQ(ReadHostFile(host("config/windows/win.ini")), "[intl]\r\nsDecimal=,\r\n");
    char buffer[8];
    EXPECT_EQ(GetProfileString("INTL", "sdecimal", ".", buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, ",");
    EXPECT_EQ(GetProfileInt("intl", "iLzero", 1), 1u);

    EXPECT_TRUE(WritePrivateProfileString("Config", "Cleanup", "1", "orvexapp.ini"));
    EXPECT_EQ(ReadHostFile(host("config/windows/orvexapp.ini")), "[Config]\r\nCleanup=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Config", "Cleanup", 0, "ORVEXAPP.INI"), 1u);
}

// The write count moves with every file rewritten and with nothing else, so that a caller keeping
// an answer from a profile knows when to read it again; a write that changes nothing rewrites
// nothing.
TEST_F(ProfileTest, WriteCountFollowsRewrittenFiles)
{
    struct Case {
        const char* what;
        std::function<BOOL()> call;
        BOOL result;
        DWORD counted;
    } cases[] = {
        {"a key set", [] { return WritePrivateProfileString("S", "K", "1", "D:\\app.ini"); }, TRUE, 1},
        // Nothing changes, nothing is written: start-up and exit set many settings as they stand.
        {"a key set as it stands", [] { return WritePrivateProfileString("S", "K", "1", "D:\\app.ini"); }, TRUE, 0},
        {"a key deleted", [] { return WritePrivateProfileString("S", "K", nullptr, "D:\\app.ini"); }, TRUE, 1},
        {"a missing key deleted", [] { return WritePrivateProfileString("S", "K", nullptr, "D:\\app.ini"); }, TRUE,
         0},
        {"a section replaced", [] { return WritePrivateProfileSection("S", "A=1\0", "D:\\app.ini"); }, TRUE, 1},
        {"a file created", [] { return WriteProfileString("intl", "sDecimal", ","); }, TRUE, 1},
        {"a delete from a missing file", [] { return WritePrivateProfileString("S", nullptr, nullptr, "D:\\no.ini"); },
         TRUE, 0},
        {"a write into a missing folder",
         [] { return WritePrivateProfileString("S", "K", "5", "D:\\missing\\x.ini"); }, FALSE, 0},
        {"a read", [] { return static_cast<BOOL>(GetPrivateProfileInt("S", "A", 0, "D:\\app.ini")); }, TRUE, 0},
    };
    for (const Case& c : cases) {
        DWORD before = platform::ProfileWriteCount();
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(platform::ProfileWriteCount() - before, c.counted) << c.what;
    }
}

} // namespace
