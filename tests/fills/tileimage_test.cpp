// The tile images of texture fills: a texture read from an archive renders its tile again and
// keeps it in temporary storage; every copy of the record takes a reference of the block and a
// use of the image, and every freed record gives both back.
#include "fills/tileimage.h"

#include "fills/texture.h"
#include "fillstest.h"
#include "foundation/tmp.h"
#include "platform/window/testhooks.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

class TileImageTest : public TmpStorageTest {
protected:
    void SetUp() override
    {
        TmpStorageTest::SetUp();
        writeAppIni("[Config]\r\nCustomDir=..\\custom\r\n");
        std::filesystem::create_directories(host("app/custom"));
        testing_support::WriteHostFile(
            host("app/custom/orvextsl.txr"),
            testing_support::ReadHostFile(std::string(VISTELLE_TEST_DATA) + "/../data/custom/orvextsl.txr"));
        platform::WinTestClearAnswers();
    }
    void TearDown() override
    {
        TxrReset();
        FillFreeBlockLists();
        TmpStorageTest::TearDown();
    }

    static std::unique_ptr<WRefCountFill> reload(const WRefCountFill& fill)
    {
        WRefCountFill* pLoaded = nullptr;
        LoadBytes(StoreObject(&fill), [&](CArchive& ar) { ar >> pLoaded; });
        return std::unique_ptr<WRefCountFill>(pLoaded);
    }
    static const FillTexture* textureOf(const WRefCountFill& fill)
    {
        return reinterpret_cast<const FillTexture*>(fill.GetRecord());
    }
    static int references(DWORD id)
    {
        // A reference taken and given back tells whether the block is there; the image's use
        // count follows the block's references.
        return FillTileImageGet(id) ? static_cast<int>(FillTileImageGet(id)->useCount) : 0;
    }
};

TEST_F(TileImageTest, AReadTextureRendersItsTileAndCopiesShareIt)
{
    FillTexture texture = {};
    texture.head.header.type = FillTypeTexture;
    texture.texture[0] = 9;   // kept as it is
    texture.texture[203] = 4; // likewise
    WRefCountFill fill(&texture.head.header, FALSE);
    std::unique_ptr<WRefCountFill> loaded = reload(fill);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetType(), FillTypeTexture);
    const FillTexture* pLoaded = textureOf(*loaded);
    EXPECT_EQ(pLoaded->texture[0], 9);
    EXPECT_EQ(pLoaded->texture[203], 4);
    // The record names no texture: it is read as the styles library's first, rendered at 256.
    const DWORD id = pLoaded->head.imageId;
    ASSERT_NE(id, 0u);
    int mark = 0;
    ASSERT_EQ(TmpGetUserValue(static_cast<int>(id), &mark), 1);
    EXPECT_EQ(mark, FillTileImageMark);
    UdxImage* image = FillTileImageGet(id);
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(image->variants.empty());
    EXPECT_EQ(image->variants[0].width, FillTextureTilePixels);
    EXPECT_EQ(image->variants[0].height, FillTextureTilePixels);
    EXPECT_EQ(references(id), 1);

    MemHandle object = pLoaded->head.patternObject;
    ASSERT_NE(object, 0u);
    EXPECT_EQ(MemSize(object), FILL_PATTERN_OBJECT_SIZE);
    WRefCountFill* pOwner = nullptr;
    std::memcpy(&pOwner, static_cast<BYTE*>(MemLock(object, 0)) + FILL_PATTERN_OBJECT_OWNER, sizeof(pOwner));
    MemUnlock(object);
    EXPECT_EQ(pOwner, loaded.get());
    {
        // A copy shares the image, has a pattern object of its own and so never compares equal.
        WRefCountFill copy(*loaded);
        EXPECT_EQ(textureOf(copy)->head.imageId, id);
        EXPECT_EQ(references(id), 2);
        EXPECT_FALSE(copy.IsEqual(loaded.get()));
    }
    EXPECT_EQ(references(id), 1);
    loaded.reset();
    EXPECT_EQ(FillTileImageGet(id), nullptr) << "the last record gave the block back";
}

// A texture whose style cannot be drawn still reads back, without a tile.
TEST_F(TileImageTest, ATextureThatCannotRenderReadsWithoutATile)
{
    testing_support::WriteHostFile(host("app/custom/orvextsl.txr"),
                                   "[Header]\r\nStylesLibraryName=Base\r\nL0=Base\r\n[Base]\r\nT0=Broken\r\nS0=Broken\r\n"
                                   "[.Broken]\r\nP0=NUM, Size, 7, 0, 1, 100, 40, 1\r\nF0=, 1, P0\r\n");
    FillTexture texture = {};
    texture.head.header.type = FillTypeTexture;
    WRefCountFill fill(&texture.head.header, FALSE);
    std::unique_ptr<WRefCountFill> loaded = reload(fill);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetType(), FillTypeTexture);
    EXPECT_EQ(textureOf(*loaded)->head.imageId, 0u);
    EXPECT_NE(textureOf(*loaded)->head.patternObject, 0u);
}

} // namespace
