// File services for filters: handle ids, the six kinds, writes and seeks inside blocks and
// slices, temporary files kept or deleted, and the failure codes.
#include "filters/fltfile.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class FilterFileTest : public ::testing::Test {
protected:
    // The service's files and its instance semaphore live in the test's own folder, so that
    // other programs using the filter files at the same time count as no other instance.
    void SetUp() override
    {
        m_folder = testing_support::TestTempDir();
        for (Saved& saved : m_saved) {
            const char* previous = std::getenv(saved.name);
            saved.had = previous != nullptr;
            saved.value = previous ? previous : "";
            ::setenv(saved.name, m_folder.c_str(), 1);
        }
        ASSERT_EQ(FltFileStartup(), TRUE);
    }
    void TearDown() override
    {
        FltFileShutdown();
        for (const Saved& saved : m_saved)
            testing_support::SetEnv(saved.name, saved.had ? saved.value.c_str() : nullptr);
    }

    static FilterFileSpec memorySpec(BYTE* block, DWORD size)
    {
        FilterFileSpec spec{};
        spec.kind = FLT_FILE_MEMORY;
        spec.memory = block;
        spec.value2 = size;
        return spec;
    }
    static FilterFileSpec sliceSpec(DWORD parent, DWORD start, DWORD length)
    {
        FilterFileSpec spec{};
        spec.kind = FLT_FILE_SLICE;
        spec.parent = parent;
        spec.value2 = start;
        spec.value4 = length;
        return spec;
    }
    static DWORD open(const FilterFileSpec& spec) { return FltFileOpen(&spec, 0, 0, nullptr, 0, 0, nullptr); }
    static std::string hostPath(const char* windowsPath) { return platform::PathToHost(windowsPath); }

    struct Saved {
        const char* name;
        bool had = false;
        std::string value;
    };
    std::string m_folder;
    Saved m_saved[2] = {{"VISTELLE_TEMP", false, {}}, {"VISTELLE_NAMED_OBJECTS", false, {}}};
};

TEST_F(FilterFileTest, IdsStartAtOneAndAFreedIdIsTakenAgain)
{
    BYTE block[4] = {};
    FilterFileSpec spec = memorySpec(block, sizeof block);
    EXPECT_EQ(open(spec), 1u);
    EXPECT_EQ(open(spec), 2u);
    EXPECT_EQ(FltFileClose(1), TRUE);
    EXPECT_EQ(open(spec), 1u);
    EXPECT_EQ(open(spec), 3u);
}

// A block of 10 bytes at position 8 takes 2 of 5 bytes; from the end, a distance of 0 is the
// last byte.
TEST_F(FilterFileTest, AMemoryBlockTakesWhatFitsAndSeeksInsideItself)
{
    BYTE block[10] = {};
    DWORD id = open(memorySpec(block, sizeof block));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(FltFileSeek(id, 8, nullptr, 0), 8u);
    DWORD written = 99;
    EXPECT_EQ(FltFileWrite(id, "abcde", 5, &written), TRUE);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(block[8], 'a');
    EXPECT_EQ(block[9], 'b');
    EXPECT_EQ(FltFileSeek(id, 0, nullptr, 2), 9u);

    const struct {
        const char* name;
        LONG distance;
        DWORD origin;
        DWORD error;
    } refused[] = {
        {"past the end", 10, 0, FLT_FILE_ERROR_SEEK},
        {"before the start", -10, 1, FLT_FILE_ERROR_SEEK},
        {"forward from the end", 1, 2, FLT_FILE_ERROR_SEEK},
        {"unknown origin", 0, 3, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : refused) {
        SetLastError(0);
        EXPECT_EQ(FltFileSeek(id, c.distance, nullptr, c.origin), FLT_FILE_SEEK_FAILED) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

// A slice of a slice writes into the first slice's root at the two starts added, and cuts the
// write at its own length.
TEST_F(FilterFileTest, ASliceOfASliceIsAWindowIntoTheRoot)
{
    BYTE block[20];
    memset(block, '.', sizeof block);
    DWORD root = open(memorySpec(block, sizeof block));
    DWORD outer = open(sliceSpec(root, 5, 10));
    DWORD inner = open(sliceSpec(outer, 3, 4));
    ASSERT_NE(inner, 0u);
    DWORD written = 0;
    EXPECT_EQ(FltFileWrite(inner, "abcdef", 6, &written), TRUE);
    EXPECT_EQ(written, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), sizeof block), "........abcd........");
    // The root is back where it was.
    EXPECT_EQ(FltFileSeek(root, 0, nullptr, 1), 0u);
}

TEST_F(FilterFileTest, ATemporaryFileIsDeletedOnCloseOrKeptUnderItsFinalName)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_TEMPORARY;
    spec.expectedSize = 16;
    DWORD dropped = open(spec);
    DWORD kept = open(spec);
    ASSERT_NE(dropped, 0u);
    ASSERT_NE(kept, 0u);
    char name[MAX_PATH] = {};
    ASSERT_EQ(FltFileGetName(dropped, name, sizeof name), TRUE);
    const std::string droppedFile = hostPath(name);
    EXPECT_EQ(std::filesystem::path(droppedFile).parent_path(), std::filesystem::path(m_folder));
    EXPECT_EQ(std::filesystem::path(droppedFile).filename().string().rfind("~O6", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(droppedFile));
    EXPECT_EQ(FltFileClose(dropped), TRUE);
    EXPECT_FALSE(std::filesystem::exists(droppedFile));

    DWORD written = 0;
    EXPECT_EQ(FltFileWrite(kept, "kept", 4, &written), TRUE);
    const std::string final = m_folder + "/final.bin";
    EXPECT_EQ(FltFileKeep(platform::PathFromHost(final).c_str(), kept), TRUE);
    EXPECT_EQ(testing_support::ReadHostFile(final), "kept");
    // The id is free again.
    EXPECT_EQ(FltFileClose(kept), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilterFileTest, OnlyATemporaryFileCanBeKept)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_NAMED;
    const std::string path = platform::PathFromHost(m_folder + "/named.bin");
    strncpy(spec.fileName, path.c_str(), sizeof spec.fileName - 1);
    DWORD id = FltFileOpen(&spec, 0, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(FltFileKeep(platform::PathFromHost(m_folder + "/other.bin").c_str(), id), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The handle stays open and usable.
    DWORD written = 0;
    EXPECT_EQ(FltFileWrite(id, "xy", 2, &written), TRUE);
    EXPECT_EQ(FltFileClose(id), TRUE);
    EXPECT_EQ(testing_support::ReadHostFile(m_folder + "/named.bin"), "xy");
}

TEST_F(FilterFileTest, FailuresLeaveTheirCodes)
{
    BYTE block[4] = {};
    FilterFileSpec badKind = memorySpec(block, 4);
    badKind.kind = 7;
    FilterFileSpec orphan = sliceSpec(42, 0, 1);
    FilterFileSpec unterminated{};
    unterminated.kind = FLT_FILE_NAMED;
    memset(unterminated.fileName, 'a', sizeof unterminated.fileName);
    const struct {
        const char* name;
        const FilterFileSpec* spec;
        DWORD error;
    } cases[] = {
        {"kind outside 1-6", &badKind, ERROR_INVALID_PARAMETER},
        {"slice of an unknown handle", &orphan, ERROR_INVALID_HANDLE},
        {"name without its end", &unterminated, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(open(*c.spec), 0u) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    DWORD id = open(memorySpec(block, 4));
    char name[8];
    EXPECT_EQ(FltFileGetName(id, name, sizeof name), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DWORD written = 0;
    EXPECT_EQ(FltFileWrite(77, "x", 1, &written), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// While a start is still counted the temporary files stay; the last stop deletes them.
TEST_F(FilterFileTest, TheLastStopDeletesTheServicesFilesAndNothingElse)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_TEMPORARY;
    DWORD id = open(spec);
    char name[MAX_PATH] = {};
    ASSERT_EQ(FltFileGetName(id, name, sizeof name), TRUE);
    const std::string leftover = hostPath(name);
    const std::string other = m_folder + "/keep.txt";
    testing_support::WriteHostFile(other, "x");
    // A second start only counts.
    EXPECT_EQ(FltFileStartup(), TRUE);
    EXPECT_EQ(FltFileShutdown(), TRUE);
    EXPECT_TRUE(std::filesystem::exists(leftover));
    // The last stop deletes the service's files and nothing else.
    EXPECT_EQ(FltFileShutdown(), TRUE);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(other));
    ASSERT_EQ(FltFileStartup(), TRUE);
}

} // namespace
