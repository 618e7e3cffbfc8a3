#include "foundation/listio.h"

#include "foundation_test_util.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

class ListIoTest : public MemLevelTest {
protected:
    void SetUp() override
    {
        MemLevelTest::SetUp();
        // A fresh folder per test, also when the tests run again over an old one.
        std::string pattern = FndTestTempDir() + "/listioXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_host = pattern;
        m_dir = platform::PathFromHost(m_host) + "\\";
    }

    Bytes ReadHost(const std::string& name) const
    {
        std::ifstream in(m_host + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void WriteHost(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(m_host + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> Folder() const
    {
        std::vector<std::string> names;
        DIR* dir = opendir(m_host.c_str());
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }
    static Bytes BlockOf(LMList list)
    {
        const auto* bytes = static_cast<const unsigned char*>(MemLock(list, 0));
        return Bytes(bytes, bytes + MemSize(list));
    }

    FndTestHooks hooks;
    std::string m_host;
    std::string m_dir;
};

void PutWord(Bytes& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void PutShort(Bytes& bytes, WORD value)
{
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

TEST_F(ListIoTest, SavedFileIsSignatureCallerValueSizeAndBlock)
{
    LMList list = LMCreateList();
    LMAppend(list, "aaaaa", 5);
    LMAppend(list, "bbbbbbb", 7);
    LMAppend(list, "c", 1);
    ASSERT_EQ(LIOSaveList(m_dir.c_str(), "LIST.DAT", nullptr, 0, 0xBEEF, list), 1);
    EXPECT_EQ(hooks.busyCalls, 1);
    EXPECT_EQ(hooks.busyDepth, 0);

    Bytes expected = {'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0, 0xEF, 0xBE};
    PutWord(expected, 41);
    Bytes block = BlockOf(list);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(ReadHost("LIST.DAT"), expected);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"LIST.DAT"}));

    int caller = -1;
    LMList loaded = LIOLoadList(m_dir.c_str(), "list.dat", 0, &caller);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(caller, 0xBEEF);
    EXPECT_EQ(BlockOf(loaded), block);
}

TEST_F(ListIoTest, A70000ByteListRoundTrips)
{
    LMList list = LMCreateKeyedList(12);
    std::vector<char> record(1000);
    for (DWORD key = 0; key < 70; ++key) {
        std::fill(record.begin(), record.end(), static_cast<char>(key));
        ASSERT_EQ(LMSetByKey(list, key * 13 % 71, record.data(), static_cast<int>(record.size())), 0);
    }
    ASSERT_GT(MemSize(list), 70000u);
    ASSERT_EQ(LIOSaveList(m_dir.c_str(), "big.lst", nullptr, 0, 7, list), 1);
    int caller = 0;
    LMList loaded = LIOLoadList(m_dir.c_str(), "big.lst", 0, &caller);
    ASSERT_NE(loaded, 0u);
    EXPECT_EQ(caller, 7);
    EXPECT_EQ(BlockOf(loaded), BlockOf(list));
    EXPECT_EQ(LMGetSizeByKey(loaded, 13), 1000);
}

TEST_F(ListIoTest, AFileWithoutTheSignatureReadsAsVersion1)
{
    // Caller value 0x1234; an indexed block of 16-bit words with a 2-byte user header and the
    // records "xy" and "z": total 17, count 2, table at 8, offsets 14, 16, 17.
    Bytes file;
    PutShort(file, 0x1234);
    PutShort(file, 17);
    for (WORD word : {17, 2, 8})
        PutShort(file, word);
    file.push_back('H');
    file.push_back('h');
    for (WORD word : {14, 16, 17})
        PutShort(file, word);
    file.insert(file.end(), {'x', 'y', 'z'});
    WriteHost("old.lst", file);

    int caller = 0;
    LMList list = LIOLoadList(m_dir.c_str(), "old.lst", 0, &caller);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(caller, 0x1234);
    // 32-bit form: total 17 + 6 + 6, count 2, table at 14, header "Hh", offsets + 12.
    Bytes expected;
    for (DWORD word : {29u, 2u, 14u})
        PutWord(expected, word);
    expected.insert(expected.end(), {'H', 'h'});
    for (DWORD word : {26u, 28u, 29u})
        PutWord(expected, word);
    expected.insert(expected.end(), {'x', 'y', 'z'});
    EXPECT_EQ(BlockOf(list), expected);
    char record[4] = {};
    EXPECT_EQ(LMGetAt(list, 0, record, sizeof(record)), 2);
    EXPECT_STREQ(record, "xy");
}

TEST_F(ListIoTest, DamagedFilesAreRefused)
{
    auto version2 = [](const Bytes& block, DWORD size) {
        Bytes file = {'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0, 1, 0};
        PutWord(file, size);
        file.insert(file.end(), block.begin(), block.end());
        return file;
    };
    auto words = [](std::initializer_list<DWORD> values) {
        Bytes bytes;
        for (DWORD value : values)
            PutWord(bytes, value);
        return bytes;
    };
    Bytes good = words({24, 1, 12, 20, 24, 0x61616161});
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"size_beyond_file", version2(good, 28)},
        {"size_huge", version2(good, 0xFFFFFFF0)},
        {"truncated_block", [&] { Bytes f = version2(good, 24); f.resize(f.size() - 1); return f; }()},
        {"total_not_size", version2(words({28, 1, 12, 20, 24, 0}), 24)},
        {"table_outside", version2(words({24, 1, 40, 20, 24, 0}), 24)},
        {"count_too_big", version2(words({24, 9, 12, 20, 24, 0}), 24)},
        {"offset_descending", version2(words({24, 2, 12, 24, 20, 24}), 24)},
        {"offset_inside_table", version2(words({24, 1, 12, 12, 24, 0}), 24)},
        {"last_offset_not_total", version2(words({24, 1, 12, 20, 22, 0}), 24)},
        {"keys_not_ascending", version2(words({40, 2, 16, 28, 36, 38, 40, 9, 5, 0x61616161}), 40)},
        {"header_only", Bytes{'L', 'i', 's', 't', 'I', 'O', 0, 0, 2, 0, 0, 0}},
        {"version1_offsets_outside", Bytes{1, 0, 10, 0, 10, 0, 1, 0, 6, 0, 30, 0, 10, 0}},
        {"version1_short", Bytes{1, 0, 40, 0, 40, 0}},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHost(c.name, c.file);
        int caller = 99;
        EXPECT_EQ(LIOLoadList(m_dir.c_str(), c.name, 0, &caller), 0u);
        EXPECT_EQ(caller, 0);
    }
    // The good block and a good keyed block load.
    WriteHost("good", version2(good, 24));
    EXPECT_NE(LIOLoadList(m_dir.c_str(), "good", 0, nullptr), 0u);
    WriteHost("goodkeyed", version2(words({40, 2, 16, 28, 36, 38, 40, 5, 9, 0x61616161}), 40));
    EXPECT_NE(LIOLoadList(m_dir.c_str(), "goodkeyed", 0, nullptr), 0u);
    EXPECT_EQ(LIOLoadList(m_dir.c_str(), "missing", 0, nullptr), 0u);
}

TEST_F(ListIoTest, BackupKeepsThePreviousFile)
{
    LMList first = LMCreateList();
    LMAppend(first, "first", 5);
    LMList second = LMCreateList();
    LMAppend(second, "second", 6);
    ASSERT_EQ(LIOSaveList(m_dir.c_str(), "a.lst", "a.bak", 0, 1, first), 1);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"a.lst"}));
    ASSERT_EQ(LIOSaveList(m_dir.c_str(), "a.lst", "a.bak", 0, 2, second), 1);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"a.bak", "a.lst"}));
    int caller = 0;
    LMList backup = LIOLoadList(m_dir.c_str(), "a.bak", 0, &caller);
    EXPECT_EQ(caller, 1);
    EXPECT_EQ(BlockOf(backup), BlockOf(first));
    // Without a backup name the previous file is replaced.
    ASSERT_EQ(LIOSaveList(m_dir.c_str(), "a.lst", nullptr, 0, 3, first), 1);
    EXPECT_NE(LIOLoadList(m_dir.c_str(), "a.lst", 0, &caller), 0u);
    EXPECT_EQ(caller, 3);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"a.bak", "a.lst"}));
}

TEST_F(ListIoTest, AFailedSaveReportsItAndKeepsWhatWasThere)
{
    LMList list = LMCreateList();
    LMAppend(list, "data", 4);
    // A folder in the target's place cannot be replaced by a file.
    mkdir((m_host + "/taken").c_str(), 0700);
    EXPECT_EQ(LIOSaveList(m_dir.c_str(), "taken", nullptr, 0, 1, list), 0);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"taken"}));
    EXPECT_EQ(hooks.busyDepth, 0);
    // A missing folder fails before anything is written.
    EXPECT_EQ(LIOSaveList((m_dir + "nowhere\\").c_str(), "x.lst", nullptr, 0, 1, list), 0);
    EXPECT_EQ(LIOSaveList(m_dir.c_str(), "x.lst", nullptr, 0, 1, 0x30100), 0);
    EXPECT_EQ(Folder(), (std::vector<std::string>{"taken"}));
}

} // namespace
