// The dash style table: the file's lines in exact entries, limits, damaged and missing files,
// finding and copying styles.
#include "fills/dashstyles.h"

#include "platform/system/littleendian.h"
#include "platform/system/paths.h"
#include "tests/support/memlevels.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// An entry as the table holds it: the count, then exactly ten values.
struct Entry {
    WORD count;
    std::vector<SHORT> values;
};

std::vector<Entry> tableEntries()
{
    std::vector<Entry> out;
    const BYTE* data = static_cast<const BYTE*>(MemLock(DashTableGet(), 0));
    if (!data)
        return out;
    EXPECT_EQ(MemSize(DashTableGet()), kDashEntrySize * static_cast<DWORD>(DashTableCount()));
    for (int i = 0; i < DashTableCount(); ++i) {
        const BYTE* entry = data + kDashEntrySize * static_cast<DWORD>(i);
        Entry e{platform::LeGet16(entry), {}};
        for (int k = 0; k < OUTLINE_MAX_DASHES; ++k)
            e.values.push_back(static_cast<SHORT>(platform::LeGet16(entry + 2 + 2 * k)));
        out.push_back(e);
    }
    return out;
}

std::vector<SHORT> ten(std::vector<SHORT> first)
{
    first.resize(OUTLINE_MAX_DASHES, 0);
    return first;
}

class DashTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_folder = testing_support::FreshTempDir("dashstyles"); }
    void TearDown() override { DashTableFree(); }

    // Loads the table from a file of this content; returns the number of styles read.
    int loadText(const std::string& content)
    {
        std::string host = m_folder + "/DASHES.TXT";
        testing_support::WriteHostFile(host, content);
        return DashTableLoad(platform::PathFromHost(host).c_str());
    }

    void expectEntries(const std::vector<Entry>& expected, const char* what)
    {
        std::vector<Entry> got = tableEntries();
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].count, expected[i].count) << what << " entry " << i;
            EXPECT_EQ(got[i].values, ten(expected[i].values)) << what << " entry " << i;
        }
    }

    std::string m_folder;
};

TEST_F(DashTableTest, LinesBecomeExactEntries)
{
    struct Case {
        const char* what;
        std::string text;
        int styles;
        std::vector<Entry> entries;
    };
    const std::string longLine = "2 1 1" + std::string(75, ' ') + "3 4 5 6\n";
    const Case cases[] = {
        {"plain lines", "2 10 5\n4 8 2 1 2\n", 2, {{2, {10, 5}}, {4, {8, 2, 1, 2}}}},
        {"tabs, carriage returns and signs", "3\t-2 +7  9\r\n", 1, {{3, {-2, 7, 9}}}},
        {"count above nine keeps ten values", "12 1 2 3 4 5 6 7 8 9 10 11 12\n", 1,
         {{10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}},
        {"count of ten", "10 1 2 3 4 5 6 7 8 9 10\n", 1, {{10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}},
        {"values missing from the line stay 0", "4 7\n", 1, {{4, {7}}}},
        {"a value that is not a number ends the values", "3 5 x 6\n", 1, {{3, {5}}}},
        {"zero, negative, missing counts and blank lines are skipped", "0 1 2\n\n-2 3 3\nabc\n2 6 3\n", 1,
         {{2, {6, 3}}}},
        {"values beyond a short are clamped", "2 99999 -99999\n", 1, {{2, {32767, -32768}}}},
        {"a last line without a line feed is read", "2 3 3\n2 9 1", 2, {{2, {3, 3}}, {2, {9, 1}}}},
        {"characters past the 80th are a further line", longLine, 2, {{2, {1, 1}}, {3, {4, 5, 6}}}},
        {"an empty file leaves one zeroed entry", "", 0, {{0, {}}}},
        {"a file of skipped lines leaves one zeroed entry", "0\n\n", 0, {{0, {}}}},
        {"a NUL byte refuses the file", std::string("2 4 4\n2 1\0 1\n", 13), 0, {{0, {}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadText(c.text), c.styles) << c.what;
        EXPECT_EQ(DashTableStyleCount(), c.styles) << c.what;
        EXPECT_EQ(DashTableCount(), c.styles ? c.styles : 1) << c.what;
        expectEntries(c.entries, c.what);
    }
}

TEST_F(DashTableTest, AtMostFortyStylesAreRead)
{
    std::string text;
    for (int i = 1; i <= 45; ++i)
        text += "2 " + std::to_string(i) + " 1\n";
    EXPECT_EQ(loadText(text), kDashStyleMax);
    std::vector<Entry> entries = tableEntries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kDashStyleMax));
    EXPECT_EQ(entries.back().values[0], 40);
}

TEST_F(DashTableTest, AMissingFileLeavesOneEmptyEntryAndFreeingEmptiesTheTable)
{
    EXPECT_EQ(DashTableLoad(platform::PathFromHost(m_folder + "/NONE.TXT").c_str()), 0);
    expectEntries({{0, {}}}, "missing file");
    EXPECT_EQ(DashTableLoad(nullptr), 0);
    EXPECT_EQ(DashTableCount(), 1);
    DashTableFree();
    EXPECT_EQ(DashTableGet(), 0u);
    EXPECT_EQ(DashTableCount(), 0);
    EXPECT_EQ(DashTableFind(nullptr), -1);
    DashTableFree();
}

TEST_F(DashTableTest, FindSearchesEveryStyleAndCopyFillsTheRecord)
{
    ASSERT_EQ(loadText("2 5 5\n3 1 2 3\n2 5 5\n"), 3);
    OutlineRecord record;
    std::memset(&record, 0, sizeof record);
    EXPECT_EQ(DashTableFind(&record), -1) << "no dash matches no style";
    ASSERT_TRUE(DashTableCopyTo(1, &record));
    EXPECT_EQ(record.dashCount, 3);
    EXPECT_EQ(record.dashes[2], 3);
    EXPECT_EQ(DashTableFind(&record), 1);
    ASSERT_TRUE(DashTableCopyTo(2, &record));
    EXPECT_EQ(DashTableFind(&record), 0) << "the first of equal styles";
    record.dashes[5] = 1;
    EXPECT_EQ(DashTableFind(&record), -1) << "values past the count count too";

    // The last style of the file is found like the others.
    ASSERT_EQ(loadText("2 5 5\n2 8 1\n"), 2);
    ASSERT_TRUE(DashTableCopyTo(1, &record));
    EXPECT_EQ(DashTableFind(&record), 1);

    OutlineRecord before = record;
    EXPECT_FALSE(DashTableCopyTo(2, &record));
    EXPECT_FALSE(DashTableCopyTo(-1, &record));
    EXPECT_EQ(std::memcmp(&before, &record, sizeof record), 0);

    // The zeroed entry of an empty file is no style.
    ASSERT_EQ(loadText(""), 0);
    std::memset(&record, 0, sizeof record);
    EXPECT_EQ(DashTableFind(&record), -1);
    EXPECT_FALSE(DashTableCopyTo(0, &record));
}

// The table may stay loaded while the memory manager's last level closes, which frees its block
// and numbers handles afresh: another caller's block then has the table's handle. The table is
// read again from its file instead of that block, and freeing the table leaves the block alone.
TEST_F(DashTableTest, ATableOfAClosedLevelIsReadAgainFromItsFile)
{
    MemInit(); // the host's level, open while the table is loaded
    ASSERT_EQ(loadText("2 5 5\n3 1 2 3\n"), 2);
    testing_support::OtherCallersBlocks other =
        testing_support::TakeKeptHandles({DashTableGet()}, 2 * kDashEntrySize, 0x5A);

    EXPECT_FALSE(other.Has(DashTableGet()));
    expectEntries({{2, {5, 5}}, {3, {1, 2, 3}}}, "after the level closed");
    OutlineRecord record;
    std::memset(&record, 0, sizeof record);
    ASSERT_TRUE(DashTableCopyTo(1, &record));
    EXPECT_EQ(record.dashCount, 3);
    EXPECT_EQ(DashTableFind(&record), 1);
    DashTableFree();
    EXPECT_TRUE(other.Intact()) << "freeing the table freed or changed another caller's block";
    other.Free();
    MemTerm();
}

} // namespace
