#include "foundation/err.h"
#include "foundation/listman.h"

#include "foundation_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> BlockWords(LMList list)
{
    const auto* bytes = static_cast<const BYTE*>(MemLock(list, 0));
    std::vector<DWORD> words(MemSize(list) / 4);
    std::memcpy(words.data(), bytes, words.size() * 4);
    return words;
}

std::vector<DWORD> Offsets(LMList list)
{
    std::vector<DWORD> words = BlockWords(list);
    DWORD first = words[2] / 4;
    return std::vector<DWORD>(words.begin() + first, words.begin() + first + words[1] + 1);
}

std::vector<std::string> Records(LMList list)
{
    std::vector<std::string> records;
    for (int i = 0; i < LMGetCount(list); ++i) {
        char buffer[256];
        int size = LMGetAt(list, i, buffer, sizeof(buffer));
        records.emplace_back(buffer, static_cast<size_t>(size));
    }
    return records;
}

class ListTest : public MemLevelTest {
protected:
    FndTestHooks hooks;
    LMList ThreeRecords()
    {
        LMList list = LMCreateList();
        EXPECT_EQ(LMAppend(list, "aaaaa", 5), 1);
        EXPECT_EQ(LMAppend(list, "bbbbbbb", 7), 2);
        EXPECT_EQ(LMAppend(list, "c", 1), 3);
        return list;
    }
    using Strings = std::vector<std::string>;
    using Words = std::vector<DWORD>;
};

TEST_F(ListTest, NewIndexedListIsSixteenBytes)
{
    LMList list = LMCreateList();
    EXPECT_EQ(BlockWords(list), (Words{16, 0, 12, 16}));
    EXPECT_EQ(LMGetCount(list), 0);
    EXPECT_EQ(LMDestroyList(list), 1);
    EXPECT_EQ(LMDestroyList(0), 0);
}

TEST_F(ListTest, AppendingFiveSevenAndOneBytes)
{
    LMList list = ThreeRecords();
    EXPECT_EQ(LMBlockSize(MemLock(list, 0)), 41u);
    EXPECT_EQ(LMCountOfBlock(MemLock(list, 0)), 3);
    EXPECT_EQ(Offsets(list), (Words{28, 33, 40, 41}));
    EXPECT_EQ(MemSize(list), 41u);
    EXPECT_EQ(Records(list), (Strings{"aaaaa", "bbbbbbb", "c"}));

    EXPECT_EQ(LMAppend(list, "x", 0), -1);
    EXPECT_EQ(LMAppend(list, "x", -3), -1);
    EXPECT_EQ(MemSize(list), 41u);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ListTest, RemovalLeavesAGapThatTheNextInsertionReuses)
{
    LMList list = ThreeRecords();
    char out[3] = {};
    EXPECT_EQ(LMRemoveAt(list, 0, out, sizeof(out)), 2);
    EXPECT_EQ(std::string(out, 3), "aaa");
    EXPECT_EQ(BlockWords(list)[0], 36u);
    EXPECT_EQ(MemSize(list), 36u);
    EXPECT_EQ(Offsets(list), (Words{28, 35, 36}));
    EXPECT_EQ(Records(list), (Strings{"bbbbbbb", "c"}));

    EXPECT_EQ(LMInsertAt(list, 0, "zzz", 3), 3);
    EXPECT_EQ(MemSize(list), 39u);
    EXPECT_EQ(Offsets(list), (Words{28, 31, 38, 39}));
    EXPECT_EQ(Records(list), (Strings{"zzz", "bbbbbbb", "c"}));
}

TEST_F(ListTest, RemovalWithAGapMovesEverythingDown)
{
    LMList list = ThreeRecords();
    ASSERT_EQ(LMRemoveFirst(list, nullptr, 0), 2); // gap of 4 now
    EXPECT_EQ(LMRemoveLast(list, nullptr, 0), 1);
    // The 4-byte gap stays; the dropped entry's bytes leave the block.
    EXPECT_EQ(MemSize(list), 31u);
    EXPECT_EQ(Offsets(list), (Words{24, 31}));
    EXPECT_EQ(Records(list), (Strings{"bbbbbbb"}));
    EXPECT_EQ(LMRemoveFirst(list, nullptr, 0), 0);
    EXPECT_EQ(LMRemoveFirst(list, nullptr, 0), -1);
    EXPECT_EQ(LMRemoveLast(list, nullptr, 0), -1);
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ListTest, InsertionsAtEveryPlace)
{
    struct Step {
        int index;
        const char* data;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {0, "one", {"one"}},
        {0, "zero", {"zero", "one"}},
        {1, "half", {"zero", "half", "one"}},
        {7, "end", {"zero", "half", "one", "end"}},
        {-1, "tail", {"zero", "half", "one", "end", "tail"}},
        {3, "mid", {"zero", "half", "one", "mid", "end", "tail"}},
    };
    LMList list = LMCreateList();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.data);
        int size = static_cast<int>(std::strlen(step.data));
        EXPECT_EQ(LMInsertAt(list, step.index, step.data, size), static_cast<int>(step.expected.size()));
        EXPECT_EQ(Records(list), step.expected);
        Words offsets = Offsets(list);
        EXPECT_EQ(offsets.back(), MemSize(list));
    }
    // Removing from the middle of a list with a gap, then inserting into it.
    EXPECT_EQ(LMRemoveAt(list, 2, nullptr, 0), 5);
    EXPECT_EQ(LMRemoveAt(list, 2, nullptr, 0), 4);
    EXPECT_EQ(LMInsertAt(list, 2, "x", 1), 5);
    EXPECT_EQ(Records(list), (Strings{"zero", "half", "x", "end", "tail"}));
    EXPECT_EQ(LMInsertFirst(list, "f", 1), 6);
    EXPECT_EQ(Records(list)[0], "f");
    EXPECT_EQ(LMInsertAt(list, 0, "x", 0), -1);
}

TEST_F(ListTest, SetAtReplacesInPlaceOrByRemoveAndInsert)
{
    LMList list = ThreeRecords();
    EXPECT_EQ(LMSetAt(list, 1, "BBBBBBB", 7), 3);
    EXPECT_EQ(MemSize(list), 41u);
    EXPECT_EQ(LMSetAt(list, 1, "long record", 11), 3);
    EXPECT_EQ(Records(list), (Strings{"aaaaa", "long record", "c"}));
    EXPECT_EQ(LMSetAt(list, 0, nullptr, 2), 3);
    EXPECT_EQ(Records(list), (Strings{std::string(2, '\0'), "long record", "c"}));
    EXPECT_EQ(LMSetAt(list, 2, "c", 0), -1);
    EXPECT_EQ(Records(list), (Strings{std::string(2, '\0'), "long record"}));
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ListTest, BadArgumentsAndInvalidHandles)
{
    hooks.strings[20848] = "%s|%d|%s|%d";
    ErrLoadTexts();
    LMList list = ThreeRecords();
    char buffer[8];
    struct Case {
        const char* name;
        int result;
        int expected;
        const char* caption; // null: no report
    };
    const Case cases[] = {
        {"remove -1", LMRemoveAt(list, -1, nullptr, 0), -1, "5002|LISTMAN"},
        {"remove 3", LMRemoveAt(list, 3, nullptr, 0), -1, "5002|LISTMAN"},
        {"set 3", LMSetAt(list, 3, "x", 1), -1, "5002|LISTMAN"},
        {"get null list", LMGetAt(0, 0, buffer, 8), -1, "5002|LISTMAN"},
        {"get null buffer", LMGetAt(list, 0, nullptr, 8), -1, "5002|LISTMAN"},
        {"size null list", LMGetSizeAt(0, 0), -1, "5002|LISTMAN"},
        {"get bad index", LMGetAt(list, 5, buffer, 8), -1, nullptr},
        {"get size 0", LMGetAt(list, 0, buffer, 0), 0, nullptr},
        {"get short", LMGetAt(list, 1, buffer, 3), 3, nullptr},
        {"size bad index", LMGetSizeAt(list, 3), -1, nullptr},
        {"size", LMGetSizeAt(list, 1), 7, nullptr},
        {"count stale", LMGetCount(0x30100), -1, "1001|LISTMAN"},
        {"append stale", LMAppend(0x30100, "x", 1), -1, "1001|LISTMAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    std::vector<std::string> reported;
    for (const RecordedBox& box : hooks.boxes)
        reported.push_back(box.caption.substr(box.caption.find('|') + 1, 12));
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.caption)
            expected.push_back(c.caption);
    EXPECT_EQ(reported, expected);
    for (const RecordedBox& box : hooks.boxes)
        EXPECT_EQ(box.text, "") << "flag 0 selects the second body";

    int size = -5;
    EXPECT_EQ(LMRecordPtr(MemLock(list, 0), 3, &size), nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(static_cast<char*>(LMRecordPtr(MemLock(list, 0), 2, &size))[0], 'c');
    EXPECT_EQ(size, 1);
}

TEST_F(ListTest, EnumerationStopsWhereTheCallbackSaysAndSkipsNothingElse)
{
    LMList list = ThreeRecords();
    struct Visit {
        std::vector<int> indexes;
        int stopAt;
    } visit{{}, 1};
    auto proc = [](void* record, int size, int index, LPARAM user) -> int {
        auto* v = reinterpret_cast<Visit*>(user);
        EXPECT_EQ(static_cast<char*>(record)[size - 1], "abc"[index]);
        v->indexes.push_back(index);
        return index != v->stopAt;
    };
    EXPECT_EQ(LMEnumRecords(list, proc, reinterpret_cast<LPARAM>(&visit)), 1);
    EXPECT_EQ(visit.indexes, (std::vector<int>{0, 1}));
    visit = {{}, 99};
    EXPECT_EQ(LMEnumRecords(list, proc, reinterpret_cast<LPARAM>(&visit)), 3);
    EXPECT_EQ(visit.indexes, (std::vector<int>{0, 1, 2}));
}

TEST_F(ListTest, DuplicateIsAByteCopy)
{
    LMList list = ThreeRecords();
    LMList copy = LMDuplicateList(list);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, list);
    EXPECT_EQ(BlockWords(copy), BlockWords(list));
    EXPECT_EQ(LMDuplicateList(0), 0u);
}

// Keyed lists.

std::vector<DWORD> Keys(LMList list)
{
    std::vector<DWORD> words = BlockWords(list);
    return std::vector<DWORD>(words.begin() + words[3] / 4, words.begin() + words[3] / 4 + words[1]);
}

std::vector<std::pair<DWORD, std::string>> KeyedRecords(LMList list)
{
    std::vector<std::pair<DWORD, std::string>> records;
    LMEnumKeyed(
        list,
        [](DWORD key, void* record, int size, LPARAM user) -> int {
            reinterpret_cast<std::vector<std::pair<DWORD, std::string>>*>(user)->emplace_back(
                key, std::string(static_cast<char*>(record), static_cast<size_t>(size)));
            return 1;
        },
        reinterpret_cast<LPARAM>(&records));
    return records;
}

using KeyedRecordList = std::vector<std::pair<DWORD, std::string>>;

TEST_F(ListTest, NewKeyedListHasTheUserHeaderInFront)
{
    LMList list = LMCreateKeyedList(8);
    EXPECT_EQ(BlockWords(list), (Words{28, 0, 24, 28, 0, 0, 28}));
    EXPECT_EQ(LMDestroyKeyedList(list), 1);
}

TEST_F(ListTest, KeyedRecordsStandInDescendingKeyOrder)
{
    LMList list = LMCreateKeyedList(4);
    EXPECT_EQ(LMSetByKey(list, 5, "five", 4), 0);
    EXPECT_EQ(LMSetByKey(list, 9, "nine", 4), 0);
    EXPECT_EQ(LMSetByKey(list, 7, "seven", 5), 0);
    EXPECT_EQ(Keys(list), (Words{5, 7, 9}));
    EXPECT_EQ(KeyedRecords(list), (KeyedRecordList{{9, "nine"}, {7, "seven"}, {5, "five"}}));
    Words words = BlockWords(list);
    EXPECT_EQ(words[0], 4u + 20 + 3 * (4 + 8) + 1);
    EXPECT_EQ(words[2], 20u);
    EXPECT_EQ(words[3], 36u);
    EXPECT_EQ(Offsets(list), (Words{48, 52, 57, 61}));

    // Smallest and largest keys go to the ends.
    EXPECT_EQ(LMSetByKey(list, 1, "one", 3), 0);
    EXPECT_EQ(LMSetByKey(list, 100, "hundred", 7), 0);
    EXPECT_EQ(Keys(list), (Words{1, 5, 7, 9, 100}));
    EXPECT_EQ(KeyedRecords(list),
              (KeyedRecordList{{100, "hundred"}, {9, "nine"}, {7, "seven"}, {5, "five"}, {1, "one"}}));
    EXPECT_EQ(Offsets(list).back(), MemSize(list));
}

TEST_F(ListTest, KeyedReplaceDeleteAndLookUp)
{
    LMList list = LMCreateKeyedList(0);
    for (DWORD key : {3u, 1u, 2u})
        ASSERT_EQ(LMSetByKey(list, key, std::to_string(key * 11).c_str(), 2), 0);

    EXPECT_EQ(LMSetByKey(list, 2, "longer", 6), 0);
    EXPECT_EQ(LMSetByKey(list, 3, "3", 1), 0);
    EXPECT_EQ(KeyedRecords(list), (KeyedRecordList{{3, "3"}, {2, "longer"}, {1, "11"}}));
    EXPECT_EQ(Offsets(list).back(), MemSize(list));

    DWORD before = MemSize(list);
    EXPECT_EQ(LMSetByKey(list, 4, nullptr, 0), 0); // absent key, size 0: nothing
    EXPECT_EQ(MemSize(list), before);
    EXPECT_EQ(LMSetByKey(list, 2, nullptr, 0), 0);
    EXPECT_EQ(MemSize(list), before - 6 - 8);
    EXPECT_EQ(Keys(list), (Words{1, 3}));
    EXPECT_EQ(KeyedRecords(list), (KeyedRecordList{{3, "3"}, {1, "11"}}));

    char buffer[8] = {};
    EXPECT_EQ(LMGetByKey(list, 1, buffer, sizeof(buffer)), 2);
    EXPECT_EQ(std::string(buffer), "11");
    EXPECT_EQ(LMGetByKey(list, 1, nullptr, 1), 1);
    EXPECT_EQ(LMGetByKey(list, 2, buffer, sizeof(buffer)), 0);
    EXPECT_EQ(LMGetByKey(0x30100, 2, buffer, sizeof(buffer)), -1);
    EXPECT_EQ(LMGetSizeByKey(list, 3), 1);
    EXPECT_EQ(LMGetSizeByKey(list, 2), 0);
    EXPECT_EQ(LMHasKey(list, 3), 1);
    EXPECT_EQ(LMHasKey(list, 0), 0);
    int size = -1;
    EXPECT_EQ(LMFindKey(MemLock(list, 0), 9, &size), nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_EQ(LMSetByKey(list, 3, nullptr, 0), 0);
    EXPECT_EQ(LMSetByKey(list, 1, nullptr, 0), 0);
    EXPECT_EQ(BlockWords(list), (Words{20, 0, 16, 20, 20}));
}

TEST_F(ListTest, KeyedUserHeaderSurvivesChanges)
{
    LMList list = LMCreateKeyedList(8);
    std::memcpy(static_cast<BYTE*>(MemLock(list, 0)) + 16, "HEADER!!", 8);
    for (DWORD key = 10; key > 0; --key)
        ASSERT_EQ(LMSetByKey(list, key * 3 % 11, "abcdefgh", static_cast<int>(key % 7 + 1)), 0);
    for (DWORD key = 0; key < 11; key += 2)
        ASSERT_EQ(LMSetByKey(list, key, nullptr, 0), 0);
    EXPECT_EQ(std::memcmp(static_cast<BYTE*>(MemLock(list, 0)) + 16, "HEADER!!", 8), 0);
    EXPECT_EQ(Keys(list), (Words{1, 3, 5, 7, 9}));
}

} // namespace
