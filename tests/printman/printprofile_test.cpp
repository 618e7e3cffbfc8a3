// Print profile helpers: sentinels, writing and the section list.
#include "printman/printprofile.h"

#include "foundation/res.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key ids whose names come from the resource library.
constexpr UINT kKey = 12459;
constexpr UINT kSentinel = 12689;

class PrintProfileTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        ASSERT_TRUE(m_configuration.IsReady());
        m_file = "D:\\print.ini";
    }
    UdxTestConfiguration m_configuration;
    std::string m_file;
};

TEST_F(PrintProfileTest, TextSentinelAndEmptyValues)
{
    char buffer[64];
    EXPECT_EQ(PrnProfileReadText(m_file.c_str(), "S", kKey, buffer, sizeof buffer), 0);
    PrnProfileWriteText(m_file.c_str(), "S", kKey, nullptr);
    EXPECT_EQ(PrnProfileReadText(m_file.c_str(), "S", kKey, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
    std::string sentinel = ResLoadString(kSentinel);
    PrnProfileWriteText(m_file.c_str(), "S", kKey, sentinel.c_str());
    EXPECT_EQ(PrnProfileReadText(m_file.c_str(), "S", kKey, buffer, sizeof buffer), 0);
}

TEST_F(PrintProfileTest, IntegerSentinels)
{
    struct Case {
        LONG stored;
        int readInt, readIntM1;
    } cases[] = {{2147483647, 0, 1}, {-1, 1, 0}, {42, 1, 1}};
    for (const Case& c : cases) {
        PrnProfileWriteInt(m_file.c_str(), "S", kKey, c.stored);
        LONG value = 0;
        EXPECT_EQ(PrnProfileReadInt(m_file.c_str(), "S", kKey, &value), c.readInt) << c.stored;
        EXPECT_EQ(PrnProfileReadIntM1(m_file.c_str(), "S", kKey, &value), c.readIntM1) << c.stored;
    }
    PrnProfileWriteUInt(m_file.c_str(), "S", kKey, 4000000000u);
    char buffer[32];
    ASSERT_EQ(PrnProfileReadText(m_file.c_str(), "S", kKey, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "4000000000");
}

TEST_F(PrintProfileTest, SectionsByPrefixAreCaseSensitive)
{
    for (const char* section : {"Style:One", "style:Two", "Style:Three", "Other"})
        PrnProfileWriteInt(m_file.c_str(), section, kKey, 1);
    std::vector<std::string> names;
    ASSERT_EQ(PrnProfileEnumSections(m_file.c_str(), "Style:", &names,
                                     [](void* context, LPCSTR rest) {
                                         static_cast<std::vector<std::string>*>(context)->push_back(rest);
                                     }),
              1);
    EXPECT_EQ(names, (std::vector<std::string>{"One", "Three"}));
    PrnProfileDeleteSection(m_file.c_str(), "Style:One");
    names.clear();
    PrnProfileEnumSections(m_file.c_str(), "Style:", &names, [](void* context, LPCSTR rest) {
        static_cast<std::vector<std::string>*>(context)->push_back(rest);
    });
    EXPECT_EQ(names, (std::vector<std::string>{"Three"}));
    char name[64];
    PrnProfileSectionName("One", "Style:", name, sizeof name);
    EXPECT_STREQ(name, "Style:One");
}

} // namespace
