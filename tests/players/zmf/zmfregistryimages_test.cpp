// Image entries of the registry hold references on temporary-storage blocks.
#include "players/zmf/zmfobjectregistry.h"

#include "foundation/tmp.h"
#include "tests/foundation/foundation_test_util.h"


namespace {

class ZmfRegistryImageTest : public TmpStorageTest {
protected:
    // A block of a caller's object with a user value.
    int Block(int userValue)
    {
        const int id = TmpRegisterObject(0, m_object, sizeof m_object);
        EXPECT_NE(id, 0);
        EXPECT_EQ(TmpSetUserValue(id, userValue), 1);
        return id;
    }

    char m_object[16] = {};
};

TEST_F(ZmfRegistryImageTest, TempImagesAreSharedAndKeepTheirBlocks)
{
    const int id = Block(0x41);
    {
        ZmfObjectRegistry registry(0, 0);
        EXPECT_EQ(registry.InternTempImage(id, 1, 5), 1);
        EXPECT_EQ(registry.InternTempImage(id, 1, 5), 1);
        EXPECT_EQ(registry.InternTempImage(id, 1, 6), 2); // another owner
        const ZmfImageEntry* entry = registry.GetImageEntry(1);
        EXPECT_EQ(entry->uses, 2);
        EXPECT_EQ(entry->userValue, 0x41);
        EXPECT_EQ(entry->stored, -1);
        // The caller drops its reference; the registry's keep the block.
        TmpRelease(id);
        int value = 0;
        EXPECT_EQ(TmpGetUserValue(id, &value), 1);
        EXPECT_EQ(registry.NextUnwritten(kZmfTableImage), 1);
    }
    // The registry gave its references back with it.
    int value = 0;
    EXPECT_EQ(TmpGetUserValue(id, &value), 0);
}

TEST_F(ZmfRegistryImageTest, BlockWithoutUserValueLeavesAnEmptyEntry)
{
    const int id = Block(0);
    ZmfObjectRegistry registry(0, 0);
    EXPECT_EQ(registry.InternTempImage(id, 1, 5), -1);
    EXPECT_EQ(registry.GetTableCount(kZmfTableImage), 1);
    EXPECT_EQ(registry.GetImageEntry(1)->blockId, 0);
    EXPECT_EQ(registry.InternTempImage(9999, 1, 5), -1);
    TmpRelease(id);
}

TEST_F(ZmfRegistryImageTest, AddReferenceFlagHandsOutOwnReferences)
{
    const int id = Block(3);
    {
        ZmfObjectRegistry registry(1, 1);
        EXPECT_EQ(registry.SetImageEntry(2, 1, 0, id), 0);
        EXPECT_EQ(registry.GetImageBlock(2), id); // a reference for the caller
        EXPECT_EQ(registry.GetImageBlock(1), 0);  // reserved with zero fields
        TmpRelease(id);
        TmpRelease(id); // the caller's two references are gone; the entry's stays
        int value = 0;
        EXPECT_EQ(TmpGetUserValue(id, &value), 1);
    }
    int value = 0;
    EXPECT_EQ(TmpGetUserValue(id, &value), 0);
}

} // namespace
