#include <gtest/gtest.h>

#include "bars/uiappinfo.h"
#include "bars/uiprofile.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "tests/support/tempdir.h"

#include <filesystem>

namespace {

class UiProfileTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        AppInfoBlock block;
        block.profileFile = "D:\\vistelle.ini";
        block.programDir = "D:\\prog";
        block.filePrefix = "vst";
        block.title = "Orvex Vistelle!";
        block.version = "6.00";
        block.menuResourceId = 467;
        ASSERT_EQ(UiSetAppInfo(block), 1);
    }
    void TearDown() override
    {
        UiClearAppInfo();
        DriveTest::TearDown();
    }
};

TEST_F(UiProfileTest, AppInfoCopiesTextsAndEndsFoldersWithBackslash)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->programDir, "D:\\prog\\");
    EXPECT_EQ(info->secondDir, "");
    EXPECT_EQ(UiConfigFilePath("def.acl", UiConfigUse::Write), "D:\\prog\\vstdef.acl");
    UiClearAppInfo();
    EXPECT_EQ(UiGetAppInfo(), nullptr);
    EXPECT_EQ(UiConfigFilePath("menu.cfg", UiConfigUse::Read), "");
}

// The program directory is shared and only read: the files the program writes are the user's
// own copies, and a file is read from the program directory only while the user has none.
TEST_F(UiProfileTest, TheFilesTheProgramWritesAreTheUsersOwnCopies)
{
    std::filesystem::create_directories(host("prog"));
    std::filesystem::create_directories(host("user"));
    testing_support::WriteHostFile(host("prog/vstbars.cfg"), "shipped");
    testing_support::WriteHostFile(host("prog/vstmenu.cfg"), "shipped");
    testing_support::WriteHostFile(host("user/vstmenu.cfg"), "the user's");
    const struct {
        const char* name;
        const char* userDir;
        const char* tail;
        const char* read;
        const char* write;
    } cases[] = {
        {"no user folder", nullptr, "bars.cfg", "D:\\prog\\vstbars.cfg", "D:\\prog\\vstbars.cfg"},
        {"only the program directory has it", "D:\\user", "bars.cfg", "D:\\prog\\vstbars.cfg",
         "D:\\user\\vstbars.cfg"},
        {"the user has a copy", "D:\\user\\", "menu.cfg", "D:\\user\\vstmenu.cfg", "D:\\user\\vstmenu.cfg"},
        {"neither has it", "D:\\user", "def.acl", "D:\\prog\\vstdef.acl", "D:\\user\\vstdef.acl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiSetUserDir(c.userDir);
        EXPECT_EQ(UiConfigFilePath(c.tail, UiConfigUse::Read), c.read);
        EXPECT_EQ(UiConfigFilePath(c.tail, UiConfigUse::Write), c.write);
    }
    // The record keeps the program directory the application gave; the user folder stands apart.
    EXPECT_EQ(UiGetAppInfo()->programDir, "D:\\prog\\");
}

TEST_F(UiProfileTest, EnableDlgItemActsOnlyOnAControlTheDialogHas)
{
    HWND hDialog = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hDialog, nullptr);
    HWND hItem = CreateWindowEx(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, hDialog, reinterpret_cast<HMENU>(7), nullptr,
                                nullptr);
    ASSERT_NE(hItem, nullptr);
    UiEnableDlgItem(hDialog, 7, FALSE);
    EXPECT_FALSE(IsWindowEnabled(hItem));
    UiEnableDlgItem(hDialog, 8, TRUE);
    EXPECT_FALSE(IsWindowEnabled(hItem));
    UiEnableDlgItem(hDialog, 7, TRUE);
    EXPECT_TRUE(IsWindowEnabled(hItem));
    DestroyWindow(hDialog);
    // The tool bars' tips are always on.
    EXPECT_EQ(UiLayerOption(), 1u);
}

TEST_F(UiProfileTest, IntegersKeepTheirSign)
{
    const struct {
        INT value;
        const char* text;
    } cases[] = {{0, "0"}, {-7, "-7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(UiWriteProfileInt("S", "K", c.value, "D:\\a.ini"));
        char text[32] = {};
        GetPrivateProfileString("S", "K", "", text, sizeof text, "D:\\a.ini");
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(UiGetProfileInt("S", "K", 99, "D:\\a.ini"), c.value);
    }
    EXPECT_EQ(UiGetProfileInt("S", "Missing", -5, "D:\\a.ini"), -5);
}

TEST_F(UiProfileTest, DoublesHaveSixDecimals)
{
    const struct {
        double value;
        const char* text;
        double readBack;
    } cases[] = {
        {0.1234567, "0.123457", 0.123457},
        {-2.5, "-2.500000", -2.5},
        {1e6, "1000000.000000", 1e6},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(UiWriteProfileDouble("S", "D", c.value, "D:\\a.ini"));
        char text[64] = {};
        GetPrivateProfileString("S", "D", "", text, sizeof text, "D:\\a.ini");
        EXPECT_STREQ(text, c.text);
        EXPECT_DOUBLE_EQ(UiGetProfileDouble("S", "D", 42.0, "D:\\a.ini"), c.readBack);
    }
    // A missing key gives the default as it reads back from its "%f" text.
    EXPECT_DOUBLE_EQ(UiGetProfileDouble("S", "Missing", 0.1234567, "D:\\a.ini"), 0.123457);
}

TEST_F(UiProfileTest, ForeignTextsReadAsTheirLeadingNumber)
{
    const struct {
        const char* stored;
        INT asInt;
        double asDouble;
    } cases[] = {{"abc", 0, 0.0}, {"12abc", 12, 12.0}, {"  3.75x", 3, 3.75}, {"-4", -4, -4.0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WritePrivateProfileString("S", "V", c.stored, "D:\\a.ini"));
        EXPECT_EQ(UiGetProfileInt("S", "V", 77, "D:\\a.ini"), c.asInt) << c.stored;
        EXPECT_DOUBLE_EQ(UiGetProfileDouble("S", "V", 77.0, "D:\\a.ini"), c.asDouble) << c.stored;
    }
}

TEST_F(UiProfileTest, NoFileNameUsesTheLayersProfile)
{
    ASSERT_TRUE(UiWriteProfileInt("ORVEX STATUS BAR", "Count", 3, nullptr));
    EXPECT_EQ(UiGetProfileInt("ORVEX STATUS BAR", "Count", 0, "D:\\vistelle.ini"), 3);
    ASSERT_TRUE(UiWriteProfileDouble("ORVEX STATUS BAR", "Zoom", 1.5, nullptr));
    EXPECT_DOUBLE_EQ(UiGetProfileDouble("ORVEX STATUS BAR", "Zoom", 0.0, nullptr), 1.5);
}

}  // namespace
