// The arrowhead library: shapes, the library file's bytes, damaged files, safe rewriting and the
// library's operations.
#include "fills/arrowlib.h"
#include "fillstest.h"

#include "foundation/cfg.h"
#include "foundation/fndhooks.h"
#include "platform/system/littleendian.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/support/memlevels.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::map<UINT, std::string> kStrings = {
    {22553, "ARROWS.ARR"},
    {22554, "ARROWS.TMP"},
    {22586, "The arrowhead library %s could not be replaced."},
    {22587, "Arrowheads"},
};

int loadString(UINT id, LPSTR buffer, int size)
{
    auto it = kStrings.find(id);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", it == kStrings.end() ? "" : it->second.c_str());
    return static_cast<int>(std::strlen(buffer));
}

std::string testRoot()
{
    static std::string root;
    if (root.empty()) {
        const char* tmp = std::getenv("VISTELLE_TEST_TMP");
        if (tmp && *tmp) {
            root = std::string(tmp) + "/arrowlib";
        } else {
            char pattern[] = "/tmp/test_arrowlib_XXXXXX";
            root = mkdtemp(pattern) ? pattern : "/tmp/test_arrowlib";
        }
    }
    return root;
}

std::string customFolder()
{
    return testRoot() + "/custom";
}

std::string libraryPath()
{
    return customFolder() + "/ARROWS.ARR";
}

std::string temporaryPath()
{
    return customFolder() + "/ARROWS.TMP";
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    testing_support::WriteHostFile(path, std::string(bytes.begin(), bytes.end()));
}

Bytes readFile(const std::string& path)
{
    std::string text = testing_support::ReadHostFile(path);
    return Bytes(text.begin(), text.end());
}

// The configuration names the custom folder once per process: the configuration keeps what it
// has read for the rest of the process.
void setUpConfiguration()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::filesystem::remove_all(testRoot());
    std::filesystem::create_directories(testRoot() + "/config");
    std::filesystem::create_directories(customFolder());
    setenv("VISTELLE_REGISTRY", (testRoot() + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (testRoot() + "/home").c_str(), 1);
    platform::RegistryReload();
    std::string ini = "[Config]\r\nCustomDir=" + platform::PathFromHost(customFolder()) + "\r\n";
    writeFile(testRoot() + "/config/orvexapp.ini", Bytes(ini.begin(), ini.end()));
    ASSERT_EQ(CfgSeedConfigDir(platform::PathFromHost(testRoot() + "/config").c_str()), 1);
}

// A library record written field by field: n node types from typeSeed, n points from
// pointSeed, and the point offset as given (n + 7 when well formed).
Bytes record(LONG lineEnd, WORD nodes, BYTE typeSeed, LONG pointSeed, int pointOffset = -1)
{
    Bytes bytes;
    PutDword(bytes, static_cast<DWORD>(lineEnd));
    PutWord(bytes, nodes);
    PutWord(bytes, static_cast<WORD>(pointOffset < 0 ? nodes + 7 : pointOffset));
    PutWord(bytes, 0);
    for (WORD i = 0; i < nodes; ++i)
        bytes.push_back(static_cast<BYTE>(typeSeed + i));
    bytes.push_back(0);
    for (WORD i = 0; i < nodes; ++i) {
        PutDword(bytes, static_cast<DWORD>(pointSeed + i));
        PutDword(bytes, static_cast<DWORD>(-pointSeed - i));
    }
    return bytes;
}

// A library file: the count field, then the offset table, then the records in order.
Bytes libraryFile(const std::vector<Bytes>& records, int countField = -1)
{
    Bytes bytes;
    PutWord(bytes, static_cast<WORD>(countField < 0 ? records.size() : countField));
    DWORD offset = 2 + 4 * static_cast<DWORD>(records.size());
    for (const Bytes& one : records) {
        PutDword(bytes, offset);
        offset += static_cast<DWORD>(one.size());
    }
    for (const Bytes& one : records)
        PutRaw(bytes, one.data(), one.size());
    return bytes;
}

MemHandle blockOf(const Bytes& bytes)
{
    MemHandle block = MemAlloc(0, 0, static_cast<DWORD>(bytes.size()));
    if (!bytes.empty())
        std::memcpy(MemLock(block, 0), bytes.data(), bytes.size());
    return block;
}

Bytes bytesOf(MemHandle block)
{
    const BYTE* data = static_cast<const BYTE*>(MemLock(block, 0));
    return data ? Bytes(data, data + MemSize(block)) : Bytes();
}

class ArrowLibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpConfiguration();
        FndHooks hooks = {};
        hooks.loadString = loadString;
        FndSetHooks(&hooks);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        std::filesystem::remove_all(customFolder());
        std::filesystem::create_directories(customFolder());
    }
    void TearDown() override
    {
        // Every test gives back each use it took, which empties the library. A test that failed
        // half-way may not have: its uses are given back here so later tests start clean.
        EXPECT_EQ(ArrowLibCount(), 0);
        for (int i = 0; i < 8; ++i)
            ArrowLibStop();
        platform::WinTestClearAnswers();
        FndSetHooks(nullptr);
    }

    // Starts the library on a file of these bytes.
    int startOn(const Bytes& file)
    {
        writeFile(libraryPath(), file);
        return ArrowLibStart();
    }
};

// ---------------------------------------------------------------------------------------------
// Shapes

TEST_F(ArrowLibTest, ShapeHoldsTheRecordBytes)
{
    const BYTE types[2] = {0x04, 0x44};
    const POINT points[2] = {{5, -5}, {6, -6}};
    MemHandle shape = ArrowShapeCreate(-3, 2, types, points);
    ASSERT_NE(shape, 0u);
    // The record helper counts the types up from the seed; the second one is set here.
    Bytes expected = record(-3, 2, 0x04, 5);
    expected[11] = 0x44;
    EXPECT_EQ(bytesOf(shape), expected);

    BYTE* pointBytes = nullptr;
    BYTE* typeBytes = nullptr;
    ASSERT_TRUE(ArrowShapeArrays(shape, &pointBytes, &typeBytes));
    BYTE* base = static_cast<BYTE*>(MemLock(shape, 0));
    EXPECT_EQ(typeBytes, base + 10);
    EXPECT_EQ(pointBytes, base + 13); // unaligned: 11 + n
    EXPECT_EQ(platform::LeGetI32(pointBytes + 8), 6);
    EXPECT_EQ(platform::LeGetI32(pointBytes + 12), -6);
    MemFree(shape);

    MemHandle empty = ArrowShapeCreate(0, 0, nullptr, nullptr);
    EXPECT_EQ(MemSize(empty), 11u);
    EXPECT_TRUE(ArrowShapeArrays(empty, nullptr, nullptr));
    MemFree(empty);
    EXPECT_EQ(ArrowShapeCreate(0, 1, nullptr, points), 0u);
}

TEST_F(ArrowLibTest, ArraysRefuseBlocksThatAreNotShapes)
{
    Bytes cut = record(0, 3, 1, 1);
    cut.pop_back();
    struct Case {
        const char* defect;
        Bytes bytes;
    } cases[] = {
        {"point offset past the end", record(0, 3, 1, 1, 0xFFFF)},
        {"point offset one too small", record(0, 3, 1, 1, 9)},
        {"shorter than its node count", cut},
        {"shorter than a head", Bytes(9, 0)},
    };
    for (const Case& c : cases) {
        MemHandle block = blockOf(c.bytes);
        BYTE* points = reinterpret_cast<BYTE*>(1);
        BYTE* types = reinterpret_cast<BYTE*>(1);
        EXPECT_FALSE(ArrowShapeArrays(block, &points, &types)) << c.defect;
        EXPECT_EQ(points, nullptr) << c.defect;
        EXPECT_EQ(types, nullptr) << c.defect;
        MemFree(block);
    }
    EXPECT_FALSE(ArrowShapeArrays(0, nullptr, nullptr));
}

// ---------------------------------------------------------------------------------------------
// The library file

TEST_F(ArrowLibTest, AppendsWriteTheExactFileAndReadBack)
{
    // No library file yet: the library starts empty, and the first append creates the file.
    EXPECT_EQ(ArrowLibStart(), 0);
    EXPECT_EQ(ArrowLibCount(), 0);
    Bytes first = record(254000, 2, 0x04, 100);
    Bytes second = record(0, 0, 0, 0);
    MemHandle a = blockOf(first);
    MemHandle b = blockOf(second);
    EXPECT_EQ(ArrowLibAppend(a), 1);
    EXPECT_EQ(ArrowLibAppend(b), 1);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());

    const Bytes expected = {
        0x02, 0x00,                                     // two records
        0x0A, 0x00, 0x00, 0x00, 0x27, 0x00, 0x00, 0x00, // at 10 and 39
        0x30, 0xE0, 0x03, 0x00, 0x02, 0x00, 0x09, 0x00, 0x00, 0x00, // 254000, n 2, points at 4 + 9
        0x04, 0x05, 0x00,                               // types, padding
        0x64, 0x00, 0x00, 0x00, 0x9C, 0xFF, 0xFF, 0xFF, // (100, -100)
        0x65, 0x00, 0x00, 0x00, 0x9B, 0xFF, 0xFF, 0xFF, // (101, -101)
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, // n 0: 11 bytes
    };
    EXPECT_EQ(readFile(libraryPath()), expected);
    EXPECT_FALSE(std::filesystem::exists(temporaryPath()));

    // The library holds copies: the caller's blocks are its own.
    EXPECT_EQ(ArrowLibFind(a), -1);
    MemFree(a);
    MemFree(b);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), first);
    ArrowLibStop();

    EXPECT_EQ(ArrowLibStart(), 1);
    ASSERT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), first);
    EXPECT_EQ(bytesOf(ArrowLibGet(1)), second);
    ArrowLibStop();
}

TEST_F(ArrowLibTest, RecordsAreFoundThroughTheirOffsets)
{
    // Records stored in the other order with a gap between them.
    Bytes one = record(10, 3, 0x40, 7);
    Bytes two = record(20, 1, 0x80, 9);
    Bytes file;
    PutWord(file, 2);
    PutDword(file, 10 + 5 + static_cast<DWORD>(two.size()));
    PutDword(file, 10);
    PutRaw(file, two.data(), two.size());
    PutRaw(file, Bytes(5, 0xEE).data(), 5);
    PutRaw(file, one.data(), one.size());
    ASSERT_EQ(startOn(file), 1);
    ASSERT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), one);
    EXPECT_EQ(bytesOf(ArrowLibGet(1)), two);
    ArrowLibStop();
}

TEST_F(ArrowLibTest, CountFieldIsClamped)
{
    struct Case {
        int countField;
        int records;
        int expected;
    } cases[] = {
        {250, 250, 200},    // only the first 200 are read
        {-1, 3, 0},         // a negative count reads nothing
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> records;
        for (int i = 0; i < c.records; ++i)
            records.push_back(record(i, static_cast<WORD>(i % 4), static_cast<BYTE>(i), i));
        EXPECT_EQ(startOn(libraryFile(records, c.countField & 0xFFFF)), 1) << c.countField;
        ASSERT_EQ(ArrowLibCount(), c.expected) << c.countField;
        if (c.expected) {
            EXPECT_EQ(bytesOf(ArrowLibGet(c.expected - 1)), records[c.expected - 1]);
        }
        ArrowLibStop();
    }
}

// Damaged files: what can be read is kept, a damaged record leaves an empty entry, and the
// load reports the damage.
TEST_F(ArrowLibTest, DamagedFilesAreRefusedRecordByRecord)
{
    Bytes good = record(5, 2, 0x04, 1);
    Bytes twoGood = libraryFile({good, good});
    auto patched = [&](DWORD at, DWORD value) {
        Bytes bytes = twoGood;
        bytes[at] = static_cast<BYTE>(value);
        bytes[at + 1] = static_cast<BYTE>(value >> 8);
        bytes[at + 2] = static_cast<BYTE>(value >> 16);
        bytes[at + 3] = static_cast<BYTE>(value >> 24);
        return bytes;
    };
    const DWORD second = 10 + static_cast<DWORD>(good.size()); // the second record's offset
    struct Case {
        const char* defect;
        Bytes file;
        int count;
        std::vector<bool> readable;
    } cases[] = {
        {"empty file", {}, 0, {}},
        {"half a count", {0x02}, 0, {}},
        {"offset table cut short", Bytes(twoGood.begin(), twoGood.begin() + 7), 0, {}},
        {"offset past the end", patched(6, 0x7FFFFFF0), 2, {true, false}},
        {"offset just past the end", patched(6, static_cast<DWORD>(twoGood.size())), 2, {true, false}},
        {"last record cut short", Bytes(twoGood.begin(), twoGood.end() - 1), 2, {true, false}},
        {"record head cut short", Bytes(twoGood.begin(), twoGood.begin() + second + 6), 2, {true, false}},
        {"node count beyond the file", patched(second + 4, 0x0007FFFF), 2, {true, false}},
        {"point offset too large", patched(second + 4, 0x00FF0002), 2, {true, false}},
        {"point offset too small", patched(second + 4, 0x00080002), 2, {true, false}},
        // The table runs into the record: the later offsets are the record's bytes.
        {"count larger than the table", libraryFile({good}, 3), 3, {true, false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startOn(c.file), 0) << c.defect;
        ASSERT_EQ(ArrowLibCount(), c.count) << c.defect;
        for (int i = 0; i < c.count; ++i) {
            if (c.readable[static_cast<size_t>(i)]) {
                EXPECT_EQ(bytesOf(ArrowLibGet(i)), good) << c.defect << " entry " << i;
            } else {
                EXPECT_EQ(ArrowLibGet(i), 0u) << c.defect << " entry " << i;
            }
        }
        ArrowLibStop();
    }
}

TEST_F(ArrowLibTest, RewritingLeavesDamagedEntriesOut)
{
    Bytes one = record(1, 1, 0x04, 1);
    Bytes three = record(3, 3, 0x04, 3);
    Bytes file = libraryFile({one, record(2, 2, 0x04, 2), three});
    file[14 + one.size() + 6] = 0x55; // the second record's point offset
    ASSERT_EQ(startOn(file), 0);
    ASSERT_EQ(ArrowLibCount(), 3);
    EXPECT_EQ(ArrowLibFind(0), -1);

    EXPECT_EQ(ArrowLibDelete(0), 1);
    EXPECT_EQ(readFile(libraryPath()), libraryFile({three}));
    // The empty entry stays in memory for the rest of this use, so indices do not move.
    EXPECT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(ArrowLibGet(0), 0u);
    EXPECT_EQ(bytesOf(ArrowLibGet(1)), three);
    ArrowLibStop();
}

// ---------------------------------------------------------------------------------------------
// Safe rewriting

TEST_F(ArrowLibTest, FailedWriteLeavesFileAndLibrary)
{
    Bytes one = record(1, 1, 0x04, 1);
    Bytes old = libraryFile({one});
    ASSERT_EQ(startOn(old), 1);
    // The temporary file cannot be made where a folder has its name.
    std::filesystem::create_directories(temporaryPath() + "/inside");
    MemHandle shape = blockOf(record(9, 2, 0x04, 9));
    EXPECT_EQ(ArrowLibAppend(shape), 0);
    EXPECT_EQ(ArrowLibReplace(0, shape), 0);
    EXPECT_EQ(ArrowLibDelete(0), 0);
    EXPECT_EQ(readFile(libraryPath()), old);
    ASSERT_EQ(ArrowLibCount(), 1);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), one);
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
    MemFree(shape);
    ArrowLibStop();
}

TEST_F(ArrowLibTest, FailedReplacementWarnsAndKeepsTheNewContentsAside)
{
    Bytes one = record(1, 1, 0x04, 1);
    ASSERT_EQ(startOn(libraryFile({one})), 1);
    // The library file's name now belongs to a folder that cannot be replaced.
    std::filesystem::remove(libraryPath());
    std::filesystem::create_directories(libraryPath() + "/inside");
    Bytes two = record(2, 2, 0x04, 2);
    MemHandle shape = blockOf(two);
    EXPECT_EQ(ArrowLibReplace(0, shape), 0);
    MemFree(shape);

    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Arrowheads");
    // The library file is named as the host system names it.
    EXPECT_EQ(boxes[0].text, "The arrowhead library " + libraryPath() + " could not be replaced.");
    EXPECT_EQ(boxes[0].type & MB_SYSTEMMODAL, static_cast<UINT>(MB_SYSTEMMODAL));
    EXPECT_EQ(readFile(temporaryPath()), libraryFile({two}));
    // The library keeps what its file last held.
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), one);
    ArrowLibStop();
}

// ---------------------------------------------------------------------------------------------
// Operations

TEST_F(ArrowLibTest, LookupReplaceAndDelete)
{
    Bytes r0 = record(0, 1, 0x04, 10), r1 = record(1, 2, 0x04, 20), r2 = record(2, 3, 0x04, 30);
    ASSERT_EQ(startOn(libraryFile({r0, r1, r2})), 1);
    EXPECT_EQ(ArrowLibGet(-1), 0u);
    EXPECT_EQ(ArrowLibGet(3), 0u);
    MemHandle middle = ArrowLibGet(1);
    EXPECT_EQ(ArrowLibFind(middle), 1);
    EXPECT_EQ(ArrowLibFind(0), -1);
    EXPECT_EQ(ArrowLibFind(middle + 999), -1);

    Bytes changed = record(7, 4, 0x04, 70);
    MemHandle shape = blockOf(changed);
    EXPECT_EQ(ArrowLibReplace(1, shape), 1);
    EXPECT_NE(ArrowLibGet(1), shape);
    EXPECT_EQ(MemSize(middle), 0u); // the replaced shape was freed
    MemFree(shape);
    EXPECT_EQ(bytesOf(ArrowLibGet(1)), changed);
    EXPECT_EQ(readFile(libraryPath()), libraryFile({r0, changed, r2}));

    EXPECT_EQ(ArrowLibDelete(0), 1);
    ASSERT_EQ(ArrowLibCount(), 2);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), changed);
    EXPECT_EQ(bytesOf(ArrowLibGet(1)), r2);
    EXPECT_EQ(readFile(libraryPath()), libraryFile({changed, r2}));

    EXPECT_EQ(ArrowLibDelete(1), 1);
    EXPECT_EQ(ArrowLibDelete(0), 1);
    EXPECT_EQ(ArrowLibCount(), 0);
    EXPECT_EQ(readFile(libraryPath()), Bytes({0x00, 0x00}));
    ArrowLibStop();
}

TEST_F(ArrowLibTest, BadArgumentsChangeNothing)
{
    Bytes one = record(1, 1, 0x04, 1);
    Bytes old = libraryFile({one});
    ASSERT_EQ(startOn(old), 1);
    MemHandle good = blockOf(record(2, 2, 0x04, 2));
    MemHandle badOffset = blockOf(record(2, 2, 0x04, 2, 0x100));
    Bytes longer = record(2, 2, 0x04, 2);
    longer.push_back(0);
    MemHandle badSize = blockOf(longer);

    EXPECT_EQ(ArrowLibReplace(1, good), 0);
    EXPECT_EQ(ArrowLibReplace(-1, good), 0);
    EXPECT_EQ(ArrowLibDelete(1), 0);
    EXPECT_EQ(ArrowLibDelete(-1), 0);
    for (MemHandle bad : {MemHandle(0), badOffset, badSize, MemHandle(0x7FFF7FFF)}) {
        EXPECT_EQ(ArrowLibReplace(0, bad), 0);
        EXPECT_EQ(ArrowLibAppend(bad), 0);
    }
    EXPECT_EQ(ArrowLibCount(), 1);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), one);
    EXPECT_EQ(readFile(libraryPath()), old);
    MemFree(good);
    MemFree(badOffset);
    MemFree(badSize);
    ArrowLibStop();
}

TEST_F(ArrowLibTest, FullLibraryRefusesAnAppend)
{
    std::vector<Bytes> records(200, record(0, 0, 0, 0));
    Bytes old = libraryFile(records);
    ASSERT_EQ(startOn(old), 1);
    MemHandle shape = blockOf(record(1, 1, 0x04, 1));
    // A 201st record would be lost on the next load.
    EXPECT_EQ(ArrowLibAppend(shape), 0);
    EXPECT_EQ(ArrowLibCount(), 200);
    EXPECT_EQ(readFile(libraryPath()), old);
    MemFree(shape);
    ArrowLibStop();
}

TEST_F(ArrowLibTest, AppendWithoutAUseStartsAndStopsTheLibrary)
{
    Bytes one = record(1, 1, 0x04, 1);
    writeFile(libraryPath(), libraryFile({one}));
    Bytes two = record(2, 2, 0x04, 2);
    MemHandle shape = blockOf(two);
    EXPECT_EQ(ArrowLibAppend(shape), 1);
    MemFree(shape);
    EXPECT_EQ(ArrowLibCount(), 0);
    EXPECT_EQ(readFile(libraryPath()), libraryFile({one, two}));
}

TEST_F(ArrowLibTest, UsesAreCounted)
{
    Bytes one = record(1, 1, 0x04, 1);
    ASSERT_EQ(startOn(libraryFile({one})), 1);
    // A later use does not read the file again.
    std::filesystem::remove(libraryPath());
    EXPECT_EQ(ArrowLibStart(), 1);
    ArrowLibStop();
    ASSERT_EQ(ArrowLibCount(), 1);
    EXPECT_EQ(bytesOf(ArrowLibGet(0)), one);
    ArrowLibStop();
    EXPECT_EQ(ArrowLibCount(), 0);
    // A stop without a use does not count below zero.
    ArrowLibStop();
    writeFile(libraryPath(), libraryFile({one}));
    EXPECT_EQ(ArrowLibStart(), 1);
    EXPECT_EQ(ArrowLibCount(), 1);
    ArrowLibStop();
}

// The library may stay started while the memory manager's last level closes, which frees its
// shapes and numbers handles afresh: other callers' blocks then have the library's handles. The
// library reads its file again instead of those blocks, and its last stop leaves them alone.
TEST_F(ArrowLibTest, ShapesOfAClosedLevelAreReadAgainFromTheFile)
{
    MemInit(); // the host's level, open while the library starts
    const std::vector<Bytes> records = {record(-3, 2, 0x04, 5), record(7, 3, 0x40, 100)};
    ASSERT_EQ(startOn(libraryFile(records)), 1);
    std::vector<MemHandle> kept;
    for (int i = 0; i < ArrowLibCount(); ++i)
        kept.push_back(ArrowLibGet(i));
    testing_support::OtherCallersBlocks other = testing_support::TakeKeptHandles(kept, 64, 0x5A);

    ASSERT_EQ(ArrowLibCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(other.Has(ArrowLibGet(i))) << i;
        EXPECT_EQ(bytesOf(ArrowLibGet(i)), records[static_cast<size_t>(i)]) << i;
    }
    ArrowLibStop();
    EXPECT_TRUE(other.Intact()) << "the library's stop freed or changed other callers' blocks";
    other.Free();
    MemTerm();
}

} // namespace
