// The mapping table file: written and read back whole, damaged files refused without touching
// the table in memory, and a failed write that leaves the saved file as it was.
#include "fonts/fontmaptable.h"

#include "platform/system/littleendian.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace fonttest {
namespace {

FMapTable sampleTable()
{
    FMapTable table;
    table.settings.enabled = 1;
    table.settings.ask = 1;
    table.settings.tolerance = 30;
    std::strcpy(table.settings.defaultSubstitute, "Liberation Sans");
    std::strcpy(table.settings.displayName, "Liberation Sans (default)");
    table.settings.panose = {{2, 11, 6, 4, 2, 2, 2, 2, 2, 4}};
    FMapRule narrow = {};
    std::strcpy(narrow.missing, "Arial Narrow");
    std::strcpy(narrow.substitute, "Liberation Sans");
    narrow.kind = kFMapRuleNamed;
    FMapRule fallback = {};
    std::strcpy(fallback.missing, "Wingdings");
    fallback.kind = kFMapRuleFallback;
    table.rules = {narrow, fallback};
    FMapAlias alias = {};
    std::strcpy(alias.first, "Helvetica");
    std::strcpy(alias.second, "Nimbus Sans");
    table.aliases = {alias};
    return table;
}

class FontMapTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host = testing_support::TestTempDir() + "/fontmap.tbl";
        m_path = platform::PathFromHost(m_host);
    }
    std::string m_host;
    std::string m_path;
};

TEST_F(FontMapTableTest, WrittenTableReadsBackWhole)
{
    ASSERT_EQ(FMapWriteTable(m_path.c_str(), sampleTable()), kFMapOk);
    const std::string bytes = testing_support::ReadHostFile(m_host);
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // Settings at 20, rules at 200, aliases after the rules' header and two records.
    EXPECT_EQ(platform::LeGet32(b + 8), 20u);
    EXPECT_EQ(platform::LeGet32(b + 12), 200u);
    EXPECT_EQ(platform::LeGet32(b + 16), 200u + 92 + 2 * 129);
    EXPECT_EQ(bytes.size(), 200u + 92 + 2 * 129 + 92 + 128);

    FMapTable read;
    ASSERT_EQ(FMapReadTable(m_path.c_str(), &read), kFMapOk);
    const FMapTable sample = sampleTable();
    EXPECT_EQ(std::memcmp(&read.settings, &sample.settings, sizeof read.settings), 0);
    ASSERT_EQ(read.rules.size(), 2u);
    EXPECT_STREQ(read.rules[0].missing, "Arial Narrow");
    EXPECT_STREQ(read.rules[0].substitute, "Liberation Sans");
    EXPECT_EQ(read.rules[1].kind, kFMapRuleFallback);
    ASSERT_EQ(read.aliases.size(), 1u);
    EXPECT_STREQ(read.aliases[0].second, "Nimbus Sans");
}

TEST_F(FontMapTableTest, DamagedTablesAreRefused)
{
    ASSERT_EQ(FMapWriteTable(m_path.c_str(), sampleTable()), kFMapOk);
    const std::string good = testing_support::ReadHostFile(m_host);
    const uint32_t aliases = 200 + 92 + 2 * 129;
    const struct {
        const char* name;
        uint32_t at;    // byte changed, or the new size when cut
        uint8_t value;
        bool cut;
    } cases[] = {
        {"magic", 0, 0x05, false},
        {"version", 2, 0x03, false},
        {"settings offset past the end", 10, 0x10, false},
        {"rules offset past the end", 14, 0x10, false},
        {"rules of another record size", 200 + 8, 130, false},
        {"page count above its capacity", 200 + 12, 3, false},
        {"page capacity above a page", 200 + 21, 0x02, false}, // 512 records of 129 bytes
        {"alias list of the rules' kind", aliases, 0, false},
        {"cut inside the alias records", aliases + 92 + 64, 0, true},
        {"cut inside the settings", 150, 0, true},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        if (c.cut)
            bytes.resize(c.at);
        else
            bytes[c.at] = static_cast<char>(c.value);
        testing_support::WriteHostFile(m_host, bytes);
        FMapTable table = sampleTable();
        table.rules.pop_back();
        EXPECT_EQ(FMapReadTable(m_path.c_str(), &table), kFMapBadFile) << c.name;
        EXPECT_EQ(table.rules.size(), 1u) << c.name << ": the table in memory stays";
    }
    FMapTable table;
    EXPECT_EQ(FMapReadTable(platform::PathFromHost(m_host + ".missing").c_str(), &table), kFMapBadFile);
}

TEST_F(FontMapTableTest, FailedWriteKeepsTheSavedTable)
{
    ASSERT_EQ(FMapWriteTable(m_path.c_str(), sampleTable()), kFMapOk);
    const std::string saved = testing_support::ReadHostFile(m_host);
    // The file beside cannot be made: a folder stands in its place.
    std::filesystem::create_directory(m_host + ".new");
    FMapTable other = sampleTable();
    other.rules.clear();
    EXPECT_EQ(FMapWriteTable(m_path.c_str(), other), kFMapWriteFailed);
    EXPECT_EQ(testing_support::ReadHostFile(m_host), saved);
    FMapTable tooMany = sampleTable();
    tooMany.rules.resize(kFMapMaxRecords + 1);
    std::filesystem::remove(m_host + ".new");
    EXPECT_EQ(FMapWriteTable(m_path.c_str(), tooMany), kFMapWriteFailed);
    EXPECT_EQ(testing_support::ReadHostFile(m_host), saved);
}

} // namespace
} // namespace fonttest
