// The two-colour pattern file: exact bytes, damaged files, full files, safe rewriting, cached
// counts and shared bitmaps.
#include "fills/patternfile.h"
#include "fillstest.h"

#include "fills/blocklists.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A pattern record written field by field; rows are filled from seed.
Bytes patternRecord(DWORD width, DWORD height, BYTE seed)
{
    Bytes bytes;
    DWORD bits = (width + 15) / 16 * 2 * height;
    PutDword(bytes, 40);
    PutDword(bytes, width);
    PutDword(bytes, height);
    PutWord(bytes, 1);
    PutWord(bytes, 1);
    PutDword(bytes, 0);
    PutDword(bytes, bits);
    PutDword(bytes, 0);
    PutDword(bytes, 0);
    PutDword(bytes, 0);
    PutDword(bytes, 0);
    PutDword(bytes, 0x00000000);
    PutDword(bytes, 0x00FFFFFF);
    for (DWORD i = 0; i < bits; ++i)
        bytes.push_back(static_cast<BYTE>(seed + i * 7));
    return bytes;
}

// A pattern file: the count field, the 200 offsets, then the records in order.
Bytes patternFile(const std::vector<Bytes>& records, int countField = -1)
{
    Bytes bytes;
    PutWord(bytes, static_cast<WORD>(countField < 0 ? static_cast<int>(records.size()) : countField));
    DWORD offset = 802;
    for (size_t i = 0; i < 200; ++i) {
        PutDword(bytes, i < records.size() ? offset : 0);
        if (i < records.size())
            offset += static_cast<DWORD>(records[i].size());
    }
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

MemHandle blockOf(const Bytes& bytes)
{
    MemHandle block = MemAlloc(0, 0, static_cast<DWORD>(bytes.size()));
    std::memcpy(MemLock(block, 0), bytes.data(), bytes.size());
    return block;
}

Bytes bytesOf(MemHandle block)
{
    const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
    return data ? Bytes(data, data + MemSize(block)) : Bytes();
}

class PatternFileTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        MemInit();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
    }
    void TearDown() override
    {
        // A test that failed half-way may hold uses; later tests must read the file afresh.
        for (int i = 0; i < 4; ++i)
            PatFileShutdown();
        FillFreeBlockLists();
        MemTerm();
        ConfigTest::TearDown();
    }

    std::string filePath() const { return host("app/custom/ORVEXTSL.BPT"); }
    void writeFile(const Bytes& bytes) const
    {
        testing_support::WriteHostFile(filePath(), std::string(bytes.begin(), bytes.end()));
    }
    Bytes readFile() const
    {
        std::string text = testing_support::ReadHostFile(filePath());
        return Bytes(text.begin(), text.end());
    }
    // Loads pattern index and returns its bytes (empty when it cannot be loaded).
    Bytes loaded(int index)
    {
        MemHandle block = PatFileLoad(index);
        Bytes bytes = bytesOf(block);
        if (block)
            MemFree(block);
        return bytes;
    }
    int add(const Bytes& record)
    {
        MemHandle block = blockOf(record);
        int index = PatFileAdd(block);
        MemFree(block);
        return index;
    }
};

TEST_F(PatternFileTest, CreateBuildsTheRecordBytes)
{
    // 17 pixels need two 16-bit words a row, not three bytes.
    Bytes record = patternRecord(17, 3, 0);
    Bytes rows(record.begin() + 48, record.end());
    ASSERT_EQ(rows.size(), 12u);
    MemHandle block = PatternCreate(17, 3, rows.data());
    EXPECT_EQ(bytesOf(block), record);
    MemFree(block);

    block = PatternCreate(16, 16, nullptr);
    Bytes white = bytesOf(block);
    ASSERT_EQ(white.size(), 48u + 32u);
    EXPECT_EQ(Bytes(white.begin() + 48, white.end()), Bytes(32, 0xFF));
    MemFree(block);

    EXPECT_EQ(PatternCreate(0, 16, nullptr), 0u);
    EXPECT_EQ(PatternCreate(16, 257, nullptr), 0u);
}

TEST_F(PatternFileTest, FirstAppendCreatesTheExactFile)
{
    ASSERT_FALSE(std::filesystem::exists(filePath()));
    EXPECT_EQ(PatFileGetCount(), 0);
    Bytes record = patternRecord(17, 5, 3);
    EXPECT_EQ(add(record), 0);
    EXPECT_EQ(readFile(), patternFile({record}));
    EXPECT_EQ(readFile().size(), 802u + record.size());
    EXPECT_EQ(PatFileGetCount(), 1);
    EXPECT_EQ(loaded(0), record);
    EXPECT_FALSE(std::filesystem::exists(host("app/custom/TEMP.BPT")));
}

// A record of the file is a one-bit bitmap that an independent reader shows: bit 0 black, bit 1
// white, the first stored row first (the reader, going bottom-up, shows it as its last row).
TEST_F(PatternFileTest, AnIndependentReaderShowsARecordOfTheFile)
{
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no independent bitmap reader";
    // 32 pixels a row fill two 16-bit words, the same as a bitmap row padded to 32 bits.
    Bytes rows(4 * 32, 0xFF);
    rows[0] = 0x7F;     // first stored row: its leftmost pixel black
    rows[4 + 3] = 0xFC; // second stored row: its two rightmost pixels black
    MemHandle block = PatternCreate(32, 32, rows.data());
    ASSERT_EQ(PatFileAdd(block), 0);
    MemFree(block);
    const Bytes file = readFile();
    const DWORD offset = static_cast<DWORD>(file[2] | file[3] << 8 | file[4] << 16 | file[5] << 24);
    ASSERT_EQ(file.size(), offset + 48u + rows.size());
    Bytes bitmap = {'B', 'M'};
    PutDword(bitmap, static_cast<DWORD>(14 + file.size() - offset));
    PutDword(bitmap, 0);
    PutDword(bitmap, 14 + 48);
    bitmap.insert(bitmap.end(), file.begin() + offset, file.end());
    const std::string picture = host("app/custom/record.bmp");
    testing_support::WriteHostFile(picture, std::string(bitmap.begin(), bitmap.end()));
    const std::string listing = picture + ".txt";
    ASSERT_EQ(std::system(("convert '" + picture + "' txt:- > '" + listing + "'").c_str()), 0);
    const std::string seen = testing_support::ReadHostFile(listing);
    for (const char* pixel : {"0,31: (0,0,0)", "1,31: (255,255,255)", "29,30: (255,255,255)", "30,30: (0,0,0)",
                              "31,30: (0,0,0)", "0,0: (255,255,255)", "31,0: (255,255,255)"})
        EXPECT_NE(seen.find(pixel), std::string::npos) << pixel << "\n" << seen;
}

TEST_F(PatternFileTest, AppendsAndDeletesRenumber)
{
    std::vector<Bytes> records = {patternRecord(8, 8, 1), patternRecord(32, 32, 2), patternRecord(256, 1, 3)};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(add(records[static_cast<size_t>(i)]), i);
    EXPECT_EQ(readFile(), patternFile(records));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded(i), records[static_cast<size_t>(i)]);

    EXPECT_EQ(PatFileDelete(0), 1);
    EXPECT_EQ(PatFileGetCount(), 2);
    EXPECT_EQ(readFile(), patternFile({records[1], records[2]}));
    EXPECT_EQ(loaded(0), records[1]);
    EXPECT_EQ(loaded(1), records[2]);
    EXPECT_TRUE(loaded(2).empty());

    EXPECT_EQ(PatFileDelete(2), -1);
    EXPECT_EQ(PatFileDelete(-1), -1);
    EXPECT_EQ(PatFileGetCount(), 2);
}

TEST_F(PatternFileTest, CountFieldIsClamped)
{
    struct Case {
        int countField;
        int expected;
    } cases[] = {{500, 200}, {0xFFFF, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countField);
        writeFile(patternFile({patternRecord(16, 16, 1), patternRecord(16, 16, 2)}, c.countField));
        EXPECT_EQ(PatFileGetCount(), c.expected);
    }
    // Slots beyond the real records hold offset 0: they cannot be loaded.
    writeFile(patternFile({patternRecord(16, 16, 1)}, 500));
    EXPECT_EQ(loaded(0), patternRecord(16, 16, 1));
    EXPECT_TRUE(loaded(1).empty());
    EXPECT_TRUE(loaded(199).empty());
    EXPECT_TRUE(loaded(200).empty());
}

TEST_F(PatternFileTest, ShortOrMissingFilesHoldNoPatterns)
{
    EXPECT_EQ(PatFileStartup(), 1);
    EXPECT_EQ(PatFileGetCount(), 0);
    PatFileShutdown();
    writeFile(Bytes{5});
    EXPECT_EQ(PatFileStartup(), 1);
    EXPECT_EQ(PatFileGetCount(), 0);
    PatFileShutdown();
}

TEST_F(PatternFileTest, DamagedRecordsAreRefused)
{
    Bytes good = patternRecord(16, 4, 9);
    struct Case {
        const char* what;
        size_t offset;
        DWORD value;
        int width; // 4 writes a dword at offset, 2 a word
    } cases[] = {
        {"header size", 0, 39, 4},        {"width 0", 4, 0, 4},           {"width 257", 4, 257, 4},
        {"negative height", 8, 0xFFFFFFFF, 4}, {"height 257", 8, 257, 4},  {"two planes", 12, 2, 2},
        {"four bits", 14, 4, 2},          {"compressed", 16, 1, 4},       {"colours used", 32, 2, 4},
        {"important colours", 36, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        for (int i = 0; i < c.width; ++i)
            bad[c.offset + static_cast<size_t>(i)] = static_cast<BYTE>(c.value >> (8 * i));
        writeFile(patternFile({good, bad, good}));
        EXPECT_EQ(PatFileGetCount(), 3);
        EXPECT_EQ(loaded(0), good);
        EXPECT_TRUE(loaded(1).empty());
        EXPECT_EQ(loaded(2), good);
    }
    // The bits-size field is not trusted: a wrong value still gives the real rows.
    Bytes oddSize = good;
    oddSize[20] = 0xEE;
    writeFile(patternFile({oddSize}));
    EXPECT_EQ(loaded(0), oddSize);

    // A record cut short, an offset of 0 and an offset past the end.
    Bytes file = patternFile({good});
    file.resize(file.size() - 1);
    writeFile(file);
    EXPECT_TRUE(loaded(0).empty());
    file = patternFile({good});
    std::fill(file.begin() + 2, file.begin() + 6, 0);
    writeFile(file);
    EXPECT_TRUE(loaded(0).empty());
    file = patternFile({good});
    file[5] = 0x7F;
    writeFile(file);
    EXPECT_TRUE(loaded(0).empty());
}

TEST_F(PatternFileTest, RewritingDropsDamagedRecords)
{
    Bytes first = patternRecord(16, 2, 1), last = patternRecord(16, 2, 3), added = patternRecord(24, 24, 4);
    Bytes bad = patternRecord(16, 2, 2);
    bad[14] = 8;
    writeFile(patternFile({first, bad, last}));
    EXPECT_EQ(add(added), 2);
    EXPECT_EQ(readFile(), patternFile({first, last, added}));
}

TEST_F(PatternFileTest, FullFileRefusesAnAppend)
{
    std::vector<Bytes> records(200, patternRecord(16, 1, 5));
    Bytes full = patternFile(records);
    writeFile(full);
    EXPECT_EQ(PatFileGetCount(), 200);
    EXPECT_EQ(add(patternRecord(16, 1, 6)), -1);
    EXPECT_EQ(readFile(), full);
    // After a delete there is room for one more, written last.
    EXPECT_EQ(PatFileDelete(199), 1);
    EXPECT_EQ(add(patternRecord(16, 1, 6)), 199);
    EXPECT_EQ(loaded(199), patternRecord(16, 1, 6));
}

TEST_F(PatternFileTest, InvalidBlocksAreNotWritten)
{
    Bytes bad = patternRecord(16, 2, 1);
    bad.pop_back();
    EXPECT_EQ(add(bad), -1);
    EXPECT_EQ(PatFileAdd(0), -1);
    EXPECT_FALSE(std::filesystem::exists(filePath()));
}

TEST_F(PatternFileTest, FailedWriteLeavesTheOldFile)
{
    Bytes before = patternFile({patternRecord(16, 2, 1)});
    writeFile(before);
    // A folder in the temporary file's place makes the rewrite fail.
    std::filesystem::create_directories(host("app/custom/TEMP.BPT"));
    EXPECT_EQ(add(patternRecord(16, 2, 2)), -1);
    EXPECT_EQ(PatFileDelete(0), -1);
    EXPECT_EQ(readFile(), before);
    EXPECT_EQ(PatFileGetCount(), 1);
}

TEST_F(PatternFileTest, UnreadableFileIsNeitherCountedNorReplaced)
{
    // A folder in the pattern file's place exists but cannot be read as a file.
    std::filesystem::create_directories(filePath());
    EXPECT_EQ(PatFileStartup(), 0);
    EXPECT_EQ(PatFileGetCount(), 0);
    EXPECT_EQ(add(patternRecord(16, 2, 1)), -1);
    PatFileShutdown();
    EXPECT_TRUE(std::filesystem::is_directory(filePath()));
    EXPECT_FALSE(std::filesystem::exists(host("app/custom/TEMP.BPT")));
}

TEST_F(PatternFileTest, WithoutACustomFolderNothingIsWritten)
{
    setConfigDir(nullptr);
    EXPECT_EQ(PatFileGetCount(), 0);
    EXPECT_EQ(add(patternRecord(16, 2, 1)), -1);
}

TEST_F(PatternFileTest, CountIsCachedWhileAUseIsOpen)
{
    writeFile(patternFile({patternRecord(16, 2, 1)}));
    ASSERT_EQ(PatFileStartup(), 1);
    ASSERT_EQ(PatFileStartup(), 1);
    writeFile(patternFile({patternRecord(16, 2, 1), patternRecord(16, 2, 2)}));
    EXPECT_EQ(PatFileGetCount(), 1);
    PatFileShutdown();
    EXPECT_EQ(PatFileGetCount(), 1);
    PatFileShutdown();
    EXPECT_EQ(PatFileGetCount(), 2);
}

TEST_F(PatternFileTest, EqualBitmapsInternToOneBlock)
{
    writeFile(patternFile({patternRecord(32, 32, 1), patternRecord(32, 32, 1), patternRecord(32, 32, 2)}));
    MemHandle first = PatFileIntern(PatFileLoad(0));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(PatFileIntern(first), first);
    MemHandle second = PatFileLoad(1);
    ASSERT_NE(second, first);
    EXPECT_EQ(PatFileIntern(second), first);
    EXPECT_EQ(MemSize(second), 0u); // the newcomer was freed
    MemHandle other = PatFileIntern(PatFileLoad(2));
    EXPECT_NE(other, first);
    EXPECT_EQ(PatternBlockCount(), 2);
    EXPECT_EQ(PatFileIntern(0), 0u);
}

} // namespace
