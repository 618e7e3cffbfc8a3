#include "players/zmf/zmfarray.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Entry16 {
    int32_t key;
    int32_t value[3];
};

int compareKeys(const void* key, const void* element)
{
    const int32_t a = *static_cast<const int32_t*>(key);
    const int32_t b = *static_cast<const int32_t*>(element);
    return a < b ? -1 : (a > b ? 1 : 0);
}

TEST(ZmfArrayTest, AppendingAllocatesEightThenDoubles)
{
    ZmfArray array(16);
    Entry16 entry = {};
    for (int i = 0; i < 8; ++i) {
        entry.key = i;
        ASSERT_NE(array.Add(&entry), nullptr);
    }
    EXPECT_EQ(array.Capacity(), 8);
    entry.key = 8;
    ASSERT_NE(array.Add(&entry), nullptr);
    EXPECT_EQ(array.Capacity(), 16);
    EXPECT_EQ(array.GetCount(), 9);
    EXPECT_EQ(static_cast<Entry16*>(array.ElementAt(3))->key, 3);
}

TEST(ZmfArrayTest, ReserveByIndexGrowsAsTheIndexAsks)
{
    struct Case {
        const char* name;
        int filled;  // elements appended first
        int index;
        int capacity;
        int count;
    };
    const Case cases[] = {
        {"index beyond the first block", 0, 20, 21, 21},
        {"index inside the first block", 0, 3, 8, 4},
        {"index equal to a full capacity doubles", 8, 8, 16, 9},
        {"index past a full capacity", 8, 13, 14, 14},
        {"index inside the count keeps both", 8, 2, 8, 8},
    };
    for (const Case& c : cases) {
        ZmfArray array(4);
        for (int i = 0; i < c.filled; ++i) {
            const int32_t value = 100 + i;
            array.Add(&value);
        }
        int index = -5;
        ASSERT_NE(array.Reserve(c.index, &index), nullptr) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
        EXPECT_EQ(array.Capacity(), c.capacity) << c.name;
        EXPECT_EQ(array.GetCount(), c.count) << c.name;
        // What was there stays; new room is zero.
        for (int i = 0; i < array.GetCount(); ++i) {
            const int32_t expected = i < c.filled ? 100 + i : 0;
            EXPECT_EQ(*static_cast<int32_t*>(array.ElementAt(i)), expected) << c.name << " " << i;
        }
    }
}

TEST(ZmfArrayTest, NumbersAndRemoval)
{
    ZmfArray array(4);
    for (int32_t v : {5, 6, 7}) {
        array.Add(&v);
    }
    int32_t* second = static_cast<int32_t*>(array.ElementAt(1));
    EXPECT_EQ(array.NumberOf(second), 2);
    EXPECT_EQ(array.NumberOf(static_cast<int32_t*>(array.ElementAt(2)) + 1), -1);
    EXPECT_EQ(array.NumberOf(static_cast<int32_t*>(array.ElementAt(0)) - 1), -1);
    EXPECT_EQ(array.IndexToNumber(0), 1);
    EXPECT_EQ(array.ElementAt(3), nullptr);
    EXPECT_EQ(array.Remove(second), 1);
    EXPECT_EQ(array.GetCount(), 2);
    EXPECT_EQ(*static_cast<int32_t*>(array.ElementAt(1)), 7);
    int32_t outside = 0;
    EXPECT_EQ(array.Remove(&outside), 0);
    ZmfArray empty(4);
    EXPECT_EQ(empty.NumberOf(&outside), -1);
    EXPECT_EQ(empty.ElementAt(0), nullptr);
}

TEST(ZmfArrayTest, FindByBytesOrProcedureAndSortedSearch)
{
    ZmfArray array(16);
    for (int32_t key : {30, 10, 20, 10}) {
        Entry16 entry = {key, {key * 2, 0, 0}};
        array.Add(&entry);
    }
    Entry16 wanted = {20, {40, 0, 0}};
    EXPECT_EQ(array.NumberOf(array.Find(&wanted, nullptr)), 3);
    wanted.value[0] = 41;
    EXPECT_EQ(array.Find(&wanted, nullptr), nullptr);
    const int32_t key = 10;
    EXPECT_EQ(array.NumberOf(array.Find(&key, compareKeys)), 2);
    EXPECT_FALSE(array.IsSorted());
    array.Sort(compareKeys);
    EXPECT_TRUE(array.IsSorted());
    EXPECT_EQ(static_cast<Entry16*>(array.ElementAt(0))->key, 10);
    EXPECT_EQ(static_cast<Entry16*>(array.ElementAt(3))->key, 30);
    const int32_t thirty = 30, missing = 25;
    ASSERT_NE(array.FindSorted(&thirty, compareKeys), nullptr);
    EXPECT_EQ(static_cast<Entry16*>(array.FindSorted(&thirty, compareKeys))->value[0], 60);
    EXPECT_EQ(array.FindSorted(&missing, compareKeys), nullptr);
}

TEST(ZmfArrayTest, ByteComparisonTakesBytesUnsigned)
{
    ZmfArray array(2);
    const uint8_t low[2] = {0x01, 0xFF};
    const uint8_t high[2] = {0x80, 0x00};
    EXPECT_EQ(array.Compare(low, high), -1);
    EXPECT_EQ(array.Compare(high, low), 1);
    EXPECT_EQ(array.Compare(low, low), 0);
}

int countOdd(void* user, void* element)
{
    ++*static_cast<int*>(user);
    return *static_cast<int32_t*>(element) != 3;
}

int isOdd(void*, void* element)
{
    return *static_cast<int32_t*>(element) % 2;
}

TEST(ZmfArrayTest, ForEachStopsAtTheFirstZero)
{
    ZmfArray array(4);
    for (int32_t v : {1, 2, 3, 4, 5}) {
        array.Add(&v);
    }
    int calls = 0;
    EXPECT_EQ(array.ForEach(countOdd, &calls), 0);
    EXPECT_EQ(calls, 3);
    calls = 0;
    EXPECT_EQ(array.ForEachWhere(isOdd, countOdd, &calls), 0);
    EXPECT_EQ(calls, 2);
    const int32_t three = 3;
    array.Remove(array.Find(&three, nullptr));
    calls = 0;
    EXPECT_EQ(array.ForEachWhere(isOdd, countOdd, &calls), 1);
    EXPECT_EQ(calls, 2);
}

TEST(ZmfArrayTest, RefusesMoreThanSixteenBitCounts)
{
    ZmfArray array(1);
    EXPECT_EQ(array.Reserve(ZmfArray::kMaxElements, nullptr), nullptr);
    ASSERT_NE(array.Reserve(ZmfArray::kMaxElements - 1, nullptr), nullptr);
    EXPECT_EQ(array.GetCount(), ZmfArray::kMaxElements);
    const uint8_t byte = 1;
    EXPECT_EQ(array.Add(&byte), nullptr);
    EXPECT_EQ(array.GetCount(), ZmfArray::kMaxElements);
}

TEST(ZmfPagedArrayTest, PageCapacityIsLimitedToSixtyFourKilobytes)
{
    EXPECT_EQ(ZmfPagedArray(12, 10000).PageCapacity(), 5461);
    EXPECT_EQ(ZmfPagedArray(12, 0).PageCapacity(), 5461);
    EXPECT_EQ(ZmfPagedArray(64, 32).PageCapacity(), 32);
}

TEST(ZmfPagedArrayTest, ElementThirtyThreeStartsPageOne)
{
    ZmfPagedArray array(64, 32);
    uint8_t element[64] = {};
    void* last = nullptr;
    for (int i = 0; i < 33; ++i) {
        element[0] = static_cast<uint8_t>(i);
        last = array.Add(element);
        ASSERT_NE(last, nullptr);
    }
    EXPECT_EQ(array.PageCount(), 2);
    EXPECT_EQ(array.GetCount(), 33);
    EXPECT_EQ(array.NumberOf(last), 33);
    EXPECT_EQ(array.NumberInPage(last, 0), -1);
    EXPECT_EQ(array.NumberInPage(last, 1), 33);
    EXPECT_EQ(array.ElementAtGlobal(32), last);
    EXPECT_EQ(static_cast<uint8_t*>(array.ElementAtGlobal(31))[0], 31);
    EXPECT_EQ(array.ElementAtGlobal(64), nullptr);
    EXPECT_EQ(array.Remove(last), 0);
    EXPECT_EQ(array.GetCount(), 33);
}

TEST(ZmfPagedArrayTest, ReservingFarAheadCreatesTheMissingPages)
{
    ZmfPagedArray array(4, 10);
    int index = -1;
    ASSERT_NE(array.ReserveGlobal(35, &index), nullptr);
    EXPECT_EQ(index, 35);
    EXPECT_EQ(array.PageCount(), 4);
    EXPECT_EQ(array.ElementAtGlobal(5), nullptr);
    const int32_t value = 9;
    ASSERT_NE(array.SetAtGlobal(-1, &value), nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(array.ElementAtGlobal(36)), 9);
}

TEST(ZmfPagedArrayTest, SearchFindsInTheOpenPageAndInFullPagesThroughTheirIndex)
{
    ZmfPagedArray array(4, 8);
    // Full pages hold keys in descending order so that their index must sort them.
    for (int32_t key = 100; key > 80; --key)
        array.Add(&key);
    struct Case {
        int32_t key;
        int page;
        int number;
    };
    const Case cases[] = {{100, 0, 1}, {93, 0, 8}, {92, 1, 9}, {85, 1, 16}, {84, 2, 17}, {81, 2, 20}};
    for (const Case& c : cases) {
        int page = -1;
        void* hit = array.SearchSorted(&c.key, compareKeys, &page);
        ASSERT_NE(hit, nullptr) << c.key;
        EXPECT_EQ(page, c.page) << c.key;
        EXPECT_EQ(array.NumberOf(hit), c.number) << c.key;
        int findPage = -1;
        EXPECT_EQ(array.FindWithPage(&c.key, compareKeys, &findPage), hit) << c.key;
        EXPECT_EQ(findPage, c.page) << c.key;
    }
    const int32_t missing = 50;
    EXPECT_EQ(array.SearchSorted(&missing, compareKeys, nullptr), nullptr);
    EXPECT_EQ(array.FindSorted(&missing, compareKeys), nullptr);
}

} // namespace
