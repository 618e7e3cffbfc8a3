#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bars/aclfile.h"
#include "platform/system/files.h"
#include "tests/support/tempdir.h"

namespace {

const char* const kTitle = "Orvex Vistelle!";
const char* const kVersion = "6.00";

KeyList sampleList()
{
    KeyList list;
    list.push_back(KeyRecordMakeHeader(kTitle, kVersion));
    KeyRecord save;
    KeyRecordSetText(save.category, "File");
    KeyRecordSetText(save.command, "Save");
    save.ctrl = 1;
    save.keys[0] = 'S';
    save.commandId = 0xE103;
    list.push_back(save);
    KeyRecord seq;
    KeyRecordSetText(seq.category, "Edit");
    KeyRecordSetText(seq.command, std::string(39, 'c').c_str());
    seq.alt = 1;
    seq.shift = 1;
    seq.keys[0] = 'K';
    seq.keys[1] = 'B';
    seq.keys[2] = 0x70;
    seq.keys[3] = 0x87;
    seq.commandId = 0x8001;
    seq.menuTextFlag = 1;
    list.push_back(seq);
    return list;
}

std::string hex(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    std::string out;
    char buffer[4];
    for (size_t i = from; i < from + count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
        out += buffer;
    }
    return out;
}

TEST(AclFile, ExactBytes)
{
    std::vector<uint8_t> bytes = AclEncode(sampleList());
    ASSERT_EQ(bytes.size(), 2u + 108u * 3u);
    EXPECT_EQ(hex(bytes, 0, 2), "0300");
    // Header record: title, version, mark 0x127E4D, format version 2, then zeros.
    const uint8_t* header = bytes.data() + 2;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header)), kTitle);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 40)), kVersion);
    EXPECT_EQ(hex(bytes, 2 + 80, 28), "4d7e1200" "02000000" "00000000" "0000000000000000" "0000" "0000" "00000000");
    // The Ctrl+S record.
    EXPECT_EQ(hex(bytes, 2 + 108 + 80, 28), "01000000" "00000000" "00000000" "5300000000000000" "03e1" "0000" "00000000");
    // Alt+Shift, four keys, menu-text flag; a 39-byte text with its terminator in byte 40.
    const size_t third = 2 + 2 * 108;
    EXPECT_EQ(hex(bytes, third + 80, 28), "00000000" "01000000" "01000000" "4b00420070008700" "0180" "0000" "01000000");
    EXPECT_EQ(bytes[third + 40 + 38], 'c');
    EXPECT_EQ(bytes[third + 40 + 39], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + third)), "Edit");
}

TEST(AclFile, DecodeRoundTrip)
{
    KeyList list = sampleList();
    std::vector<uint8_t> bytes = AclEncode(list);
    KeyList back;
    ASSERT_EQ(AclDecode(bytes.data(), bytes.size(), back), kAclOk);
    ASSERT_EQ(back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(std::memcmp(&back[i], &list[i], sizeof(KeyRecord)), 0) << "record " << i;
    EXPECT_EQ(AclEncode(back), bytes);
}

TEST(AclFile, DamagedImages)
{
    std::vector<uint8_t> good = AclEncode(sampleList());
    const struct {
        const char* name;
        size_t size;
        AclResult expected;
        size_t records;
    } cases[] = {
        {"empty", 0, kAclDamaged, 0},
        {"half_count", 1, kAclDamaged, 0},
        {"count_only", 2, kAclDamaged, 0},
        {"cut_in_first_record", 2 + 50, kAclDamaged, 0},
        {"cut_in_last_record", good.size() - 1, kAclDamaged, 0},
        {"whole", good.size(), kAclOk, 3},
    };
    for (const auto& c : cases) {
        KeyList list = sampleList();
        EXPECT_EQ(AclDecode(good.data(), c.size, list), c.expected) << c.name;
        EXPECT_EQ(list.size(), c.records) << c.name << ": no half-read list stays";
    }
    // A count far beyond the data is refused before anything is allocated for it.
    std::vector<uint8_t> huge = {0xFF, 0xFF};
    KeyList list;
    EXPECT_EQ(AclDecode(huge.data(), huge.size(), list), kAclDamaged);
    // A zero count reads as an empty list, which then fails the header check at the mark.
    std::vector<uint8_t> zero = {0, 0};
    EXPECT_EQ(AclDecode(zero.data(), zero.size(), list), kAclOk);
    EXPECT_EQ(AclCheckHeader(list, kTitle, kVersion), kIdsAclBadMark);
}

TEST(AclFile, FullTextFieldsStayTerminated)
{
    std::vector<uint8_t> bytes = AclEncode(sampleList());
    std::memset(bytes.data() + 2 + 108, 'q', 80);
    KeyList list;
    ASSERT_EQ(AclDecode(bytes.data(), bytes.size(), list), kAclOk);
    EXPECT_EQ(std::strlen(list[1].category), 39u);
    EXPECT_EQ(std::strlen(list[1].command), 39u);
}

TEST(AclFile, HeaderCheck)
{
    const struct {
        const char* name;
        uint32_t mark;
        const char* title;
        const char* version;
        uint32_t format;
        UINT expected;
    } cases[] = {
        {"good", kKeyFileMark, kTitle, kVersion, 2, 0},
        {"bad_mark", 0x127E4C, kTitle, kVersion, 2, kIdsAclBadMark},
        {"other_title", kKeyFileMark, "Orvex Vistelle", kVersion, 2, kIdsAclBadTitle},
        {"title_case", kKeyFileMark, "orvex vistelle!", kVersion, 2, kIdsAclBadTitle},
        {"other_version", kKeyFileMark, kTitle, "5.00", 2, kIdsAclBadVersion},
        {"format_1", kKeyFileMark, kTitle, kVersion, 1, kIdsAclBadFormat},
        {"mark_before_title", 0, "x", "y", 7, kIdsAclBadMark},
        {"title_before_version", kKeyFileMark, "x", "y", 7, kIdsAclBadTitle},
    };
    for (const auto& c : cases) {
        KeyList list = sampleList();
        KeyRecordSetText(list[0].category, c.title);
        KeyRecordSetText(list[0].command, c.version);
        list[0].ctrl = c.mark;
        list[0].alt = c.format;
        EXPECT_EQ(AclCheckHeader(list, kTitle, kVersion), c.expected) << c.name;
    }
}

TEST(AclFile, FileTitle)
{
    EXPECT_EQ(AclFileTitle("C:\\prog\\vstdef.acl"), "vstdef.acl");
    EXPECT_EQ(AclFileTitle("mine.acl"), "mine.acl");
}

class AclFileDiskTest : public testing_support::DriveTest {};

TEST_F(AclFileDiskTest, WriteAndReadBack)
{
    KeyList list = sampleList();
    ASSERT_EQ(AclWriteFile("D:\\vstdef.acl", list), kAclOk);
    std::string stored = testing_support::ReadHostFile(host("vstdef.acl"));
    std::vector<uint8_t> expected = AclEncode(list);
    EXPECT_EQ(stored, std::string(expected.begin(), expected.end()));
    EXPECT_FALSE(hostExists("vstdef.acl~")) << "temporary file left behind";
    KeyList back;
    ASSERT_EQ(AclReadFile("D:\\vstdef.acl", back), kAclOk);
    EXPECT_EQ(AclEncode(back), expected);
}

TEST_F(AclFileDiskTest, UnreadableFilesAreNotOpened)
{
    KeyList list = sampleList();
    EXPECT_EQ(AclReadFile("D:\\missing.acl", list), kAclCannotOpen);
    EXPECT_TRUE(list.empty());
    testing_support::WriteHostFile(host("empty.acl"), "");
    EXPECT_EQ(AclReadFile("D:\\empty.acl", list), kAclCannotOpen);
    testing_support::WriteHostFile(host("cut.acl"), std::string("\x02\x00", 2) + std::string(150, 'a'));
    EXPECT_EQ(AclReadFile("D:\\cut.acl", list), kAclDamaged);
    EXPECT_TRUE(list.empty());
}

TEST_F(AclFileDiskTest, ReadOnlyFileIsNotReplaced)
{
    testing_support::WriteHostFile(host("locked.acl"), "old");
    ASSERT_TRUE(SetFileAttributes("D:\\locked.acl", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(AclWriteFile("D:\\locked.acl", sampleList()), kAclAccessDenied);
    EXPECT_EQ(testing_support::ReadHostFile(host("locked.acl")), "old");
    SetFileAttributes("D:\\locked.acl", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
