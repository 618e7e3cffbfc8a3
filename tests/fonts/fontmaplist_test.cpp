// The font mapper's paged record lists: room made page by page, appends that grow by two, the
// record and page limits, a failed grow that keeps the list, and the stored form written and
// read back, with damaged headers refused.
#include "fonts/fontmaplist.h"

#include "platform/system/littleendian.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace fonttest {
namespace {

using Pages = std::array<uint16_t, kFMapListPages>;

const FMapRecordList& headerOf(MemHandle list)
{
    return *static_cast<const FMapRecordList*>(MemLock(list, 0));
}

Pages capacities(MemHandle list)
{
    const FMapRecordList& h = headerOf(list);
    return {h.capacity[0], h.capacity[1], h.capacity[2], h.capacity[3]};
}

Pages counts(MemHandle list)
{
    const FMapRecordList& h = headerOf(list);
    return {h.count[0], h.count[1], h.count[2], h.count[3]};
}

class FMapListTest : public ::testing::Test {
protected:
    void SetUp() override { MemInit(); }
    void TearDown() override
    {
        FMapListFailPagesAfter(-1);
        FMapListFree(m_list);
        MemTerm();
    }
    // Appends the 16-bit record v; the position.
    int append(uint16_t v, uint16_t* detail = nullptr) { return FMapListAppend(m_list, &v, detail); }
    uint16_t record(int n) const { return *static_cast<const uint16_t*>(FMapListGet(m_list, n)); }

    MemHandle m_list = 0;
};

TEST_F(FMapListTest, CreationGivesEachPageInTurnItsShareOfTheRoom)
{
    struct Case {
        const char* name;
        int room;
        uint16_t perPage;
        bool made;
        Pages capacity;
    } cases[] = {
        {"one page", 2, 3, true, {2, 0, 0, 0}},
        {"a page and a half", 5, 3, true, {3, 2, 0, 0}},
        {"all four pages", 12, 3, true, {3, 3, 3, 3}},
        {"no room", 0, 3, true, {0, 0, 0, 0}},
        {"more than four pages", 13, 3, false, {}},
        {"no records per page", 1, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemHandle list = 0x1234;
        EXPECT_EQ(FMapListCreate(&list, kFMapListRules, 2, c.room, c.perPage), c.made ? 1 : 0);
        if (!c.made) {
            EXPECT_EQ(list, 0u);
            continue;
        }
        EXPECT_EQ(capacities(list), c.capacity);
        EXPECT_EQ(FMapListCount(list), 0);
        FMapListFree(list);
    }
}

// With three records a page: the first page grows by two up to its three, then the second
// page takes the next two, and a grow that finds one slot left on a page takes the other on
// the next; positions are page × 3 + slot.
TEST_F(FMapListTest, AppendsGrowByTwoPageByPage)
{
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListItems, 2, 1, 3), 1);
    struct Step {
        int position;
        Pages capacity;
    } steps[] = {
        {0, {1, 0, 0, 0}}, {1, {3, 0, 0, 0}}, {2, {3, 0, 0, 0}},
        {3, {3, 2, 0, 0}}, {4, {3, 2, 0, 0}}, {5, {3, 3, 1, 0}},
    };
    uint16_t value = 100;
    for (const Step& s : steps) {
        SCOPED_TRACE(value);
        EXPECT_EQ(append(value++), s.position);
        EXPECT_EQ(capacities(m_list), s.capacity);
    }
    EXPECT_EQ(FMapListCount(m_list), 6);
    EXPECT_EQ(record(0), 100);
    EXPECT_EQ(record(4), 104);
    EXPECT_EQ(FMapListGet(m_list, 6), nullptr);
    EXPECT_EQ(FMapListGet(m_list, -1), nullptr);
    EXPECT_TRUE(FMapListChanged(m_list));
}

// A grow of two that straddles a page: one slot on the full-to-be page, one on the next.
TEST_F(FMapListTest, AGrowSpillsOntoTheNextPage)
{
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListItems, 2, 2, 3), 1);
    EXPECT_EQ(append(1), 0);
    EXPECT_EQ(append(2), 1);
    EXPECT_EQ(append(3), 2);
    EXPECT_EQ(capacities(m_list), (Pages{3, 1, 0, 0}));
    EXPECT_EQ(append(4), 3);
    EXPECT_EQ(counts(m_list), (Pages{3, 1, 0, 0}));
}

TEST_F(FMapListTest, FullListsRefuseWithStatusElevenAndKeepTheirRecords)
{
    // Four pages of two records.
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListAliases, 2, 1, 2), 1);
    for (uint16_t i = 0; i < 8; ++i)
        ASSERT_EQ(append(i), i);
    uint16_t detail = 0;
    EXPECT_EQ(append(8, &detail), -1);
    EXPECT_EQ(detail, kFMapDetailListFull);
    EXPECT_EQ(FMapListCount(m_list), 8);
    EXPECT_EQ(record(7), 7);
    FMapListFree(m_list);

    // 1024 records of 512 a page: the last of them still fits though the list grows by two.
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListItems, 2, 1, 512), 1);
    for (int i = 0; i < kFMapListMaxRecords; ++i)
        ASSERT_EQ(append(static_cast<uint16_t>(i), &detail), i) << detail;
    EXPECT_EQ(append(1024, &detail), -1);
    EXPECT_EQ(detail, kFMapDetailListFull);
    EXPECT_EQ(FMapListCount(m_list), kFMapListMaxRecords);
    EXPECT_EQ(record(1023), 1023);
}

TEST_F(FMapListTest, AFailedGrowKeepsTheList)
{
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListItems, 2, 3, 3), 1);
    for (uint16_t i = 0; i < 3; ++i)
        ASSERT_EQ(append(i), i);
    FMapListFailPagesAfter(0);
    uint16_t detail = 0;
    EXPECT_EQ(append(3, &detail), -1);
    EXPECT_EQ(detail, kFMapDetailNoMemory);
    EXPECT_EQ(capacities(m_list), (Pages{3, 0, 0, 0}));
    EXPECT_EQ(FMapListCount(m_list), 3);
    EXPECT_EQ(record(2), 2);
    FMapListFailPagesAfter(-1);
    EXPECT_EQ(append(3, &detail), 3);
    EXPECT_EQ(detail, kFMapDetailNone);
    EXPECT_EQ(record(0), 0);
    EXPECT_EQ(record(3), 3);
}

// The stored form: the header's fields at their offsets, then each page's whole room.
TEST_F(FMapListTest, WrittenAndReadBack)
{
    ASSERT_EQ(FMapListCreate(&m_list, kFMapListAliases, 2, 4, 2), 1);
    for (uint16_t v : {0x1111, 0x2222, 0x3333})
        append(v);
    std::vector<uint8_t> out = {0xAB}; // bytes before are kept
    ASSERT_EQ(FMapListWrite(m_list, &out), 92u + (2 + 2) * 2);
    ASSERT_EQ(out.size(), 1u + 92 + 8);
    const uint8_t* h = out.data() + 1;
    EXPECT_EQ(platform::LeGet32(h), kFMapListAliases);
    EXPECT_EQ(platform::LeGet32(h + 4), 1u); // changed
    EXPECT_EQ(platform::LeGet16(h + 8), 2);
    EXPECT_EQ(platform::LeGet16(h + 10), 2);
    const uint16_t expectedCounts[4] = {2, 1, 0, 0}, expectedRoom[4] = {2, 2, 0, 0};
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(platform::LeGet16(h + 12 + 2 * page), expectedCounts[page]) << page;
        EXPECT_EQ(platform::LeGet16(h + 20 + 2 * page), expectedRoom[page]) << page;
    }
    const uint16_t records[4] = {0x1111, 0x2222, 0x3333, 0}; // the free slot stored as zeros
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(platform::LeGet16(h + 92 + 2 * i), records[i]) << i;

    MemHandle read = 0;
    uint32_t used = 0;
    ASSERT_EQ(FMapListRead(&read, h, out.size() - 1, &used), 1);
    EXPECT_EQ(used, 100u);
    EXPECT_EQ(FMapListCount(read), 3);
    EXPECT_TRUE(FMapListChanged(read));
    EXPECT_EQ(*static_cast<const uint16_t*>(FMapListGet(read, 2)), 0x3333);
    EXPECT_EQ(capacities(read), (Pages{2, 2, 0, 0}));
    // The read list goes on filling where the written one would have.
    const uint16_t more = 0x4444;
    EXPECT_EQ(FMapListAppend(read, &more, nullptr), 3);
    FMapListFree(read);

    FMapListSetChanged(m_list, false);
    out.clear();
    ASSERT_NE(FMapListWrite(m_list, &out), 0u);
    ASSERT_EQ(FMapListRead(&read, out.data(), out.size(), nullptr), 1);
    EXPECT_FALSE(FMapListChanged(read));
    FMapListFree(read);
    EXPECT_EQ(FMapListWrite(0, &out), 0u);
}

TEST_F(FMapListTest, DamagedHeadersAreRefused)
{
    // A good list of two pages of two 2-byte records, three of them used.
    auto good = [] {
        std::vector<uint8_t> b(92 + 8, 0);
        platform::LePut16(b.data() + 8, 2);
        platform::LePut16(b.data() + 10, 2);
        platform::LePut16(b.data() + 12, 2);
        platform::LePut16(b.data() + 14, 1);
        platform::LePut16(b.data() + 20, 2);
        platform::LePut16(b.data() + 22, 2);
        return b;
    };
    struct Case {
        const char* name;
        size_t at; // a 16-bit field set to value; SIZE_MAX: the bytes are cut to value
        uint16_t value;
    } cases[] = {
        {"count above the room", 14, 3},
        {"room above the records per page", 22, 3},
        {"no record size", 8, 0},
        {"no records per page", 10, 0},
        {"records after a page not full", 12, 1},
        {"pages past the end", SIZE_MAX, 98},
        {"header cut short", SIZE_MAX, 91},
    };
    MemHandle list = 0;
    std::vector<uint8_t> ok = good();
    ASSERT_EQ(FMapListRead(&list, ok.data(), ok.size(), nullptr), 1);
    FMapListFree(list);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = good();
        if (c.at == SIZE_MAX)
            b.resize(c.value);
        else
            platform::LePut16(b.data() + c.at, c.value);
        list = 0x1234;
        EXPECT_EQ(FMapListRead(&list, b.data(), b.size(), nullptr), 0);
        EXPECT_EQ(list, 0u);
    }

    // 1025 records in three pages of 512 one-byte records.
    std::vector<uint8_t> many(92 + 3 * 512, 0);
    platform::LePut16(many.data() + 8, 1);
    platform::LePut16(many.data() + 10, 512);
    const uint16_t manyCounts[3] = {512, 512, 1};
    for (int page = 0; page < 3; ++page) {
        platform::LePut16(many.data() + 12 + 2 * page, manyCounts[page]);
        platform::LePut16(many.data() + 20 + 2 * page, 512);
    }
    std::vector<uint8_t> fewer = many;
    platform::LePut16(fewer.data() + 16, 0);
    ASSERT_EQ(FMapListRead(&list, fewer.data(), fewer.size(), nullptr), 1);
    FMapListFree(list);
    EXPECT_EQ(FMapListRead(&list, many.data(), many.size(), nullptr), 0);
}

} // namespace
} // namespace fonttest
