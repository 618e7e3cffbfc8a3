#include <gtest/gtest.h>

#include "bars/uiappinfo.h"
#include "bars/uiprofile.h"
#include "platform/system/profile.h"
#include "tests/support/tempdir.h"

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
    EXPECT_EQ(UiConfigFilePath("def.acl"), "D:\\prog\\vstdef.acl");
    UiClearAppInfo();
    EXPECT_EQ(UiGetAppInfo(), nullptr);
    EXPECT_EQ(UiConfigFilePath("menu.cfg"), "");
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
