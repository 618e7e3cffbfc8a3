// The picture data of a vector pattern fill travels with it in the archive through a
// temporary-storage block.
#include "fillstest.h"

#include "foundation/tmp.h"
#include "tests/foundation/foundation_test_util.h"

#include <algorithm>
#include <memory>

namespace {

class VectorPatternTest : public TmpStorageTest {
protected:
    // A new temporary block holding the bytes.
    int makeBlock(const std::string& data)
    {
        int id = 0;
        HMMIO mmio = TmpCreateFile(&id, static_cast<DWORD>(data.size()));
        EXPECT_NE(mmio, nullptr);
        EXPECT_EQ(TmpWrite(mmio, data.data(), static_cast<LONG>(data.size())), static_cast<LONG>(data.size()));
        EXPECT_EQ(TmpClose(mmio), 1);
        return id;
    }

    std::string readBlock(DWORD id)
    {
        LONG nSize = TmpGetSize(static_cast<int>(id));
        HMMIO mmio = TmpOpen(static_cast<int>(id), 0);
        if (!mmio || nSize <= 0)
            return {};
        std::string data(static_cast<size_t>(nSize), '\0');
        LONG nRead = TmpRead(mmio, data.data(), nSize);
        TmpClose(mmio);
        return nRead == nSize ? data : std::string();
    }
};

std::unique_ptr<WRefCountFill> loadFill(const Bytes& bytes)
{
    WRefCountFill* pFill = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pFill; });
    return std::unique_ptr<WRefCountFill>(pFill);
}

TEST_F(VectorPatternTest, PictureDataRoundTripsIntoANewBlock)
{
    const std::string picture(30000, 'v'); // longer than one piece of the archive
    int id = makeBlock(picture);
    FillPatternTile tile = {};
    tile.header.type = FillTypeVectorPattern;
    tile.tileRect[2] = 500000;
    tile.imageId = static_cast<DWORD>(id);
    Bytes stored;
    {
        // The attribute takes its own reference of the block.
        WRefCountFill fill(&tile.header, FALSE);
        TmpRelease(id);
        EXPECT_EQ(readBlock(static_cast<DWORD>(id)), picture);
        stored = StoreObject(&fill);
    }
    // The record, then the block's size and bytes.
    EXPECT_EQ(stored.size(), ClassTag("WRefCountFill").size() + 12 + 48 + 4 + picture.size());
    // The attribute gave its reference back: the block is gone.
    EXPECT_EQ(TmpGetSize(id), 0);

    auto loaded = loadFill(stored);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetType(), FillTypeVectorPattern);
    const auto* pTile = reinterpret_cast<const FillPatternTile*>(loaded->GetRecord());
    EXPECT_EQ(pTile->tileRect[2], 500000);
    EXPECT_NE(pTile->patternObject, 0u);
    ASSERT_NE(pTile->imageId, 0u);
    EXPECT_EQ(readBlock(pTile->imageId), picture);
    // Stored again, the same picture bytes at the end (the record's handle and id are this
    // writer's own numbers).
    Bytes again = StoreObject(loaded.get());
    ASSERT_EQ(again.size(), stored.size());
    EXPECT_TRUE(std::equal(again.end() - static_cast<long>(picture.size() + 4), again.end(),
                           stored.end() - static_cast<long>(picture.size() + 4)));

    DWORD loadedId = pTile->imageId;
    loaded.reset();
    EXPECT_EQ(TmpGetSize(static_cast<int>(loadedId)), 0);
}

TEST_F(VectorPatternTest, CopiesShareTheBlockWithAReferenceEach)
{
    int id = makeBlock("data");
    FillPatternTile tile = {};
    tile.header.type = FillTypeVectorPattern;
    tile.imageId = static_cast<DWORD>(id);
    auto pFirst = std::make_unique<WRefCountFill>(&tile.header, FALSE);
    TmpRelease(id);
    auto pCopy = std::make_unique<WRefCountFill>(*pFirst);
    EXPECT_EQ(reinterpret_cast<const FillPatternTile*>(pCopy->GetRecord())->imageId, static_cast<DWORD>(id));
    pFirst.reset();
    EXPECT_EQ(readBlock(static_cast<DWORD>(id)), "data");
    pCopy.reset();
    EXPECT_EQ(TmpGetSize(id), 0);
}

} // namespace
