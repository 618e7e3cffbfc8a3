#include "platform/system/locale.h"

#include "platform/system/profile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::SetEnv;

namespace {

class LocaleTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        SetEnv("VISTELLE_CONFIG_HOME", host("config").c_str());
    }

    std::string info(LCID locale, LCTYPE type)
    {
        char buffer[16] = "unset";
        int length = GetLocaleInfo(locale, type, buffer, sizeof buffer);
        EXPECT_EQ(length, length > 0 ? static_cast<int>(std::strlen(buffer)) + 1 : 0);
        return length > 0 ? std::string(buffer) : std::string("<failed>");
    }
};

struct LocaleCase {
    LCTYPE type;
    const char* intlKey;
    const char* defaultValue;
    const char* userValue;
};

const LocaleCase kCases[] = {
    {LOCALE_STHOUSAND, "sThousand", ",", "."},     {LOCALE_SDECIMAL, "sDecimal", ".", ","},
    {LOCALE_SLIST, "sList", ",", ";"},             {LOCALE_SNEGATIVESIGN, "sNegativeSign", "-", "~"},
    {LOCALE_ILZERO, "iLzero", "1", "0"},           {LOCALE_IMEASURE, "iMeasure", "1", "0"},
};

TEST_F(LocaleTest, DefaultsThenWinIniIntl)
{
    for (const LocaleCase& c : kCases)
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, c.type), c.defaultValue) << c.intlKey;
    for (const LocaleCase& c : kCases)
        ASSERT_TRUE(WriteProfileString("intl", c.intlKey, c.userValue));
    for (const LocaleCase& c : kCases) {
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, c.type), c.userValue) << c.intlKey;
        EXPECT_EQ(info(GetUserDefaultLCID(), c.type), c.userValue) << c.intlKey;
        EXPECT_EQ(info(LOCALE_SYSTEM_DEFAULT, c.type), c.defaultValue) << c.intlKey;
        EXPECT_EQ(info(LOCALE_USER_DEFAULT, c.type | LOCALE_NOUSEROVERRIDE), c.defaultValue) << c.intlKey;
    }
}

TEST_F(LocaleTest, SizesAndErrors)
{
    ASSERT_TRUE(WriteProfileString("intl", "sThousand", "'"));
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, nullptr, 0), 2);
    char one[1];
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, one, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char buffer[4];
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, 0x1234, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(GetLocaleInfo(0x0407, LOCALE_SDECIMAL, buffer, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x0409u);
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 850u);
}

} // namespace
