// The tile list: its paths, reading a damaged or unusual list, removing entries with the default
// tile following them, dropping entries whose files are gone, adding entries, and the tile images
// read through the filters.
#include "fills/tiles.h"

#include "imaging/imgmapped.h"
#include "tests/fills/tilefiles.h"
#include "tests/foundation/foundation_test_util.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class TilesTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\nTessalineDir=..\\draw\r\n");
        std::filesystem::create_directories(host("app/custom/tiles"));
        ASSERT_EQ(TileInitPaths(), 1);
    }

    void writeList(const std::string& text) const
    {
        std::ofstream out(host("app/custom/tiles/tiles.ini"), std::ios::binary | std::ios::trunc);
        out << "[Tiles]\r\n" << text;
    }
    void touch(const std::string& relative) const { std::ofstream(host(relative)) << "x"; }
    std::string fileName(int index) const
    {
        char name[MAX_PATH];
        int length = TileGetFileName(name, index);
        EXPECT_EQ(length, static_cast<int>(std::string(name).size()));
        return name;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < TileGetCount(); ++i)
            all.push_back(fileName(i));
        return all;
    }
};

TEST_F(TilesTest, PathsComeFromTheConfiguration)
{
    EXPECT_EQ(TileFolder(), "C:\\APP\\CUSTOM\\tiles\\");
    EXPECT_EQ(TileIniPath(), "C:\\APP\\CUSTOM\\tiles\\tiles.ini");
    EXPECT_EQ(TileFilterIniPath(), "C:\\APP\\DRAW\\OrvexTsl.ini");
}

TEST_F(TilesTest, WithoutAConfigurationThereAreNoPaths)
{
    setConfigDir(nullptr);
    EXPECT_EQ(TileInitPaths(), 0);
}

TEST_F(TilesTest, ListIsReadAndChecked)
{
    const std::string longName(300, 'a');
    struct Case {
        const char* what;
        std::string text;
        int count;
        std::vector<std::string> names; // TileGetFileName of 0 .. count-1, "" when refused
        int defaultTile;
    } cases[] = {
        {"missing list", "", 0, {}, -1},
        {"relative and absolute names", "nTiles=3\r\n0=wood.bmp\r\n1=D:\\art\\sky.png\r\n2=sub\\s.bmp\r\n", 3,
         {"C:\\APP\\CUSTOM\\tiles\\wood.bmp", "D:\\art\\sky.png", "C:\\APP\\CUSTOM\\tiles\\sub\\s.bmp"}, 0},
        {"default given", "nTiles=2\r\n0=a.bmp\r\n1=b.bmp\r\ndefaultTile=1\r\n", 2,
         {"C:\\APP\\CUSTOM\\tiles\\a.bmp", "C:\\APP\\CUSTOM\\tiles\\b.bmp"}, 1},
        {"default past the end", "nTiles=1\r\n0=a.bmp\r\ndefaultTile=4\r\n", 1, {"C:\\APP\\CUSTOM\\tiles\\a.bmp"}, -1},
        {"negative count", "nTiles=-3\r\n0=a.bmp\r\n", 0, {}, -1},
        {"empty and missing entries", "nTiles=3\r\n0=\r\n2=c.bmp\r\n", 3, {"", "", "C:\\APP\\CUSTOM\\tiles\\c.bmp"}, 0},
        {"names too long for a path", "nTiles=2\r\n0=" + longName + "\r\n1=C:" + longName + "\r\n", 2, {"", ""}, 0},
        {"one-letter name", "nTiles=1\r\n0=a\r\n", 1, {"C:\\APP\\CUSTOM\\tiles\\a"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeList(c.text);
        EXPECT_EQ(TileGetCount(), c.count);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(TileGetDefault(), c.defaultTile);
    }
    writeList("nTiles=99999\r\n");
    EXPECT_EQ(TileGetCount(), kTileMaxCount);
    char name[MAX_PATH] = "x";
    EXPECT_EQ(TileGetFileName(name, -1), 0);
    EXPECT_EQ(TileGetFileName(name, kTileMaxCount), 0);
    EXPECT_EQ(name[0], '\0');
}

TEST_F(TilesTest, RemovingMovesEntriesAndTheDefault)
{
    struct Case {
        int defaultTile;
        int removed;
        int expectedDefault;
    } cases[] = {{5, 2, 4}, {5, 5, 0}, {0, 1, 0}, {2, 4, 2}, {3, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "default " << c.defaultTile << " removing " << c.removed);
        std::string text = "nTiles=6\r\ndefaultTile=" + std::to_string(c.defaultTile) + "\r\n";
        std::vector<std::string> expected;
        for (int i = 0; i < 6; ++i) {
            text += std::to_string(i) + "=t" + std::to_string(i) + ".bmp\r\n";
            if (i != c.removed)
                expected.push_back("C:\\APP\\CUSTOM\\tiles\\t" + std::to_string(i) + ".bmp");
        }
        writeList(text);
        ASSERT_TRUE(TileRemoveEntry(c.removed));
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(TileGetDefault(), c.expectedDefault);
        std::ifstream in(host("app/custom/tiles/tiles.ini"));
        std::stringstream all;
        all << in.rdbuf();
        EXPECT_EQ(all.str().find("5="), std::string::npos) << "the last key is deleted";
    }
    EXPECT_FALSE(TileRemoveEntry(5));
    EXPECT_FALSE(TileRemoveEntry(-1));
    EXPECT_EQ(TileGetCount(), 5);
}

TEST_F(TilesTest, MovedEntriesKeepNamesTooLongToUse)
{
    const std::string longName(300, 'b');
    writeList("nTiles=3\r\n0=a.bmp\r\n1=" + longName + "\r\n2=c.bmp\r\n");
    ASSERT_TRUE(TileRemoveEntry(0));
    EXPECT_EQ(names(), (std::vector<std::string>{"", "C:\\APP\\CUSTOM\\tiles\\c.bmp"}));
    std::ifstream in(host("app/custom/tiles/tiles.ini"));
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("0=" + longName), std::string::npos);
}

TEST_F(TilesTest, ValidatingDropsMissingFiles)
{
    touch("app/custom/tiles/a.bmp");
    touch("app/custom/tiles/c.bmp");
    std::filesystem::create_directories(host("app/custom/tiles/folder.bmp"));
    writeList("nTiles=6\r\n0=a.bmp\r\n1=gone.bmp\r\n2=\r\n3=C:\\APP\\CUSTOM\\tiles\\C.BMP\r\n4=folder.bmp\r\n"
              "5=gone2.bmp\r\ndefaultTile=3\r\n");
    EXPECT_EQ(TileValidateList(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"C:\\APP\\CUSTOM\\tiles\\a.bmp", "C:\\APP\\CUSTOM\\tiles\\C.BMP"}));
    EXPECT_EQ(TileGetDefault(), 1);
}

TEST_F(TilesTest, AddedTilesAreNamedInTheirFolderAndByPathElsewhere)
{
    writeList("nTiles=1\r\n0=a.bmp\r\n");
    EXPECT_EQ(TileAddEntry("C:\\APP\\CUSTOM\\tiles\\wood.bmp"), 1);
    EXPECT_EQ(TileAddEntry("C:\\APP\\CUSTOM\\TILES\\Sky.PNG"), 2) << "folders compare without case";
    EXPECT_EQ(TileAddEntry("D:\\art\\stone.bmp"), 3);
    EXPECT_EQ(TileAddEntry("C:\\APP\\CUSTOM\\tiles\\sub\\deep.bmp"), 4) << "a subfolder keeps its path";
    EXPECT_EQ(TileAddEntry(""), -1);
    std::ifstream in(host("app/custom/tiles/tiles.ini"));
    std::stringstream all;
    all << in.rdbuf();
    for (const char* line : {"1=wood.bmp", "2=Sky.PNG", "3=D:\\art\\stone.bmp", "4=C:\\APP\\CUSTOM\\tiles\\sub\\deep.bmp"})
        EXPECT_NE(all.str().find(line), std::string::npos) << line;
    EXPECT_EQ(TileGetCount(), 5);

    EXPECT_TRUE(TileSetDefault(3));
    EXPECT_EQ(TileGetDefault(), 3);
    EXPECT_FALSE(TileSetDefault(5));
    EXPECT_EQ(TileGetDefault(), 3);
}

TEST_F(TilesTest, AFullListTakesNoMoreTiles)
{
    writeList("nTiles=" + std::to_string(kTileMaxCount) + "\r\n");
    EXPECT_EQ(TileAddEntry("C:\\APP\\CUSTOM\\tiles\\one.bmp"), -1);
    EXPECT_EQ(TileGetCount(), kTileMaxCount);
}

// Tile images come through the program's bitmap filters: whole, as 48-pixel thumbnails, and
// never from a damaged file, a missing one or before the filters are connected.
TEST_F(TilesTest, TileImagesAreReadThroughTheFilters)
{
    tilefiles::ProgramFilters filters;
    tilefiles::Write(host("app/custom/tiles/red.bmp"), tilefiles::Bmp(20, 10, 0xFF0000));
    std::vector<unsigned char> damaged = tilefiles::Bmp(20, 10, 0x00FF00);
    damaged.resize(40);
    tilefiles::Write(host("app/custom/tiles/damaged.bmp"), damaged);
    writeList("nTiles=3\r\n0=red.bmp\r\n1=damaged.bmp\r\n2=gone.bmp\r\ndefaultTile=0\r\n");
    EXPECT_EQ(TileLoadImage(0), nullptr) << "no filters before the connection";
    ASSERT_EQ(TileConnectFilters(), 1);

    UdxImage* image = TileLoadImage(0);
    ASSERT_NE(image, nullptr);
    const ImgImage* pixels = UdxGetImage(image)->image;
    EXPECT_EQ(pixels->width, 20);
    EXPECT_EQ(pixels->height, 10);
    UdxReleaseImage(image);

    UdxImage* thumbnail = TileLoadThumbnail(0);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(UdxGetImage(thumbnail)->image->width, kTileThumbnailSize);
    EXPECT_EQ(UdxGetImage(thumbnail)->image->height, kTileThumbnailSize);
    UdxReleaseImage(thumbnail);

    UdxImage* byDefault = TileLoadDefault();
    EXPECT_NE(byDefault, nullptr);
    UdxReleaseImage(byDefault);

    EXPECT_EQ(TileLoadImage(1), nullptr) << "damaged";
    EXPECT_EQ(TileLoadImage(2), nullptr) << "missing";
    EXPECT_EQ(TileLoadImage(3), nullptr) << "no such entry";
}

// A picture larger than a tile may be is refused from its header, before its pixels are read.
TEST_F(TilesTest, AnImageTooLargeForATileIsRefused)
{
    tilefiles::ProgramFilters filters;
    ASSERT_EQ(TileConnectFilters(), 1);
    std::vector<unsigned char> huge = tilefiles::Bmp(1, 1, 0);
    // The header claims 5000 x 5000 pixels; the file holds one.
    const unsigned char side[4] = {0x88, 0x13, 0, 0};
    std::copy(side, side + 4, huge.begin() + 18);
    std::copy(side, side + 4, huge.begin() + 22);
    tilefiles::Write(host("app/custom/tiles/huge.bmp"), huge);
    EXPECT_EQ(TileLoadImageFile("C:\\APP\\CUSTOM\\tiles\\huge.bmp"), nullptr);
}

} // namespace
