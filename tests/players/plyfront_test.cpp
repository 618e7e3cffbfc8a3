// The metafile player fronts: files with and without the placeable prefix, short and unreadable
// files, the progress counters and the use count.
#include "players/plyfront.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class PlyFrontTest : public testing_support::DriveTest {
protected:
    // A metafile of a few shapes, as bytes.
    static std::vector<uint8_t> metafileBytes()
    {
        HDC dc = CreateMetaFile(nullptr);
        Rectangle(dc, 0, 0, 50, 40);
        Ellipse(dc, 10, 10, 30, 30);
        HMETAFILE mf = CloseMetaFile(dc);
        std::vector<uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
        GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data());
        DeleteMetaFile(mf);
        return bytes;
    }

    void write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        testing_support::WriteHostFile(host(name), std::string(bytes.begin(), bytes.end()));
    }

    int play(const std::string& name)
    {
        WorldRect destination{0, 1000, 1000, 0};
        return PlyPlayFile(nullptr, ("D:\\" + name).c_str(), &destination, 0);
    }
};

TEST_F(PlyFrontTest, APlaceableFilePlaysLikeTheSameFileWithoutItsPrefix)
{
    std::vector<uint8_t> plain = metafileBytes();
    std::vector<uint8_t> placeable = {0xD7, 0xCD, 0xC6, 0x9A};
    placeable.resize(22, 0);
    placeable.insert(placeable.end(), plain.begin(), plain.end());
    write("plain.wmf", plain);
    write("placeable.wmf", placeable);
    ASSERT_EQ(play("plain.wmf"), kPlyComplete);
    int64_t plainWords = PlyWmfProgress().done;
    ASSERT_EQ(play("placeable.wmf"), kPlyComplete);
    // Every record was enumerated: the header's size less the header itself.
    EXPECT_EQ(PlyWmfProgress().done, plainWords);
    EXPECT_EQ(plainWords, int64_t(plain.size() / 2 - 9));
    EXPECT_EQ(PlyWmfProgress().total, 0); // progress only while a file plays
}

TEST_F(PlyFrontTest, AnEnhancedMetafilePlaysWithProgressInBytes)
{
    HDC dc = CreateEnhMetaFile(nullptr, "D:\\picture.emf", nullptr, nullptr);
    Rectangle(dc, 0, 0, 50, 40);
    Ellipse(dc, 10, 10, 30, 30);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    ASSERT_NE(mf, nullptr);
    UINT bytes = GetEnhMetaFileBits(mf, 0, nullptr);
    DeleteEnhMetaFile(mf);
    ASSERT_EQ(play("picture.emf"), kPlyComplete);
    EXPECT_EQ(PlyEmfProgress().done, int64_t(bytes));
    EXPECT_EQ(PlyEmfProgress().total, 0);
}

TEST_F(PlyFrontTest, ShortAndUnreadableFiles)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    };
    std::vector<uint8_t> placeable30 = {0xD7, 0xCD, 0xC6, 0x9A};
    placeable30.resize(30, 0);
    const Case cases[] = {
        {"three.wmf", {1, 0, 9}, kPlyUnreadable},
        {"placeable30.wmf", placeable30, kPlyUnreadable},
        {"header17.wmf", std::vector<uint8_t>(17, 1), kPlyUnreadable},
        // A readable header that is no metafile loads nothing and draws nothing.
        {"notametafile.wmf", std::vector<uint8_t>(40, 7), kPlyComplete},
    };
    for (const Case& c : cases) {
        write(c.name, c.bytes);
        EXPECT_EQ(play(c.name), c.result) << c.name;
    }
    EXPECT_EQ(play("missing.wmf"), kPlyUnreadable);
}

TEST_F(PlyFrontTest, ARefusedRecordStopsThePlay)
{
    HDC dc = CreateMetaFile(nullptr);
    Rectangle(dc, 0, 0, 5, 5);
    HMETAFILE mf = CloseMetaFile(dc);
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(mf);
    // A restore without a save before the end-of-file record.
    const uint8_t restore[] = {4, 0, 0, 0, 0x27, 0x01, 0xFF, 0xFF};
    bytes.insert(bytes.end() - 6, restore, restore + sizeof restore);
    uint32_t words = static_cast<uint32_t>(bytes.size() / 2);
    for (int i = 0; i < 4; ++i)
        bytes[6 + size_t(i)] = static_cast<uint8_t>(words >> (8 * i));
    write("refused.wmf", bytes);
    EXPECT_EQ(play("refused.wmf"), kPlyStopped);
}

TEST(PlyFront, UseCountOpensAndClosesTheMemoryManagerOnce)
{
    EXPECT_EQ(PlyStartup(), 1);
    EXPECT_EQ(PlyStartup(), 1);
    EXPECT_EQ(PlyShutdown(), 1);
    EXPECT_EQ(PlyShutdown(), 1);
    // Without a start the count goes below zero and nothing is closed.
    EXPECT_EQ(PlyShutdown(), 1);
    EXPECT_EQ(PlyStartup(), 1);
}

} // namespace
