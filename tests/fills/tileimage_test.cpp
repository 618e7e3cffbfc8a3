// The tile images of texture fills: a texture read from an archive renders its tile again and
// keeps it in temporary storage; every copy of the record takes a reference of the block and a
// use of the image, and every freed record gives both back.
#include "fills/tileimage.h"

#include "fills/fillhandle.h"
#include "fills/texture.h"
#include "fillstest.h"
#include "foundation/tmp.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgstream.h"
#include "platform/framework/exceptions.h"
#include "platform/system/mmio.h"
#include "platform/window/testhooks.h"
#include "tests/foundation/foundation_test_util.h"
#include "tests/support/tempdir.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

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

// A fill handle given another tile image, or another pattern object with a cached preview,
// keeps the references and uses of what it holds balanced: it gives back what it replaced and
// takes a use of what it now names, which it gives back when it goes.
TEST_F(TileImageTest, TheHandlesImageAndPatternObjectSettersTakeTheirOwnUses)
{
    std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> pixels(ImgCreate(IMG_TYPE_RGB, 4, 4, 0, 0), ImgDestroy);
    const DWORD first = FillTileImageRegister(pixels.get());
    const DWORD second = FillTileImageRegister(pixels.get());
    const DWORD preview = FillTileImageRegister(pixels.get());
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_NE(preview, 0u);
    FillPatternTile tile = {};
    tile.header.type = FillTypeFullColorPattern;
    tile.imageId = first;
    MemHandle object = MemAlloc(0, 0, FILL_PATTERN_OBJECT_SIZE);
    ASSERT_NE(object, 0u);
    std::memcpy(static_cast<BYTE*>(MemLock(object, 0)) + FILL_PATTERN_NAME_LENGTH, &preview, sizeof preview);
    {
        std::unique_ptr<WFillHandle> fill(WFillHandle::WFillHandleFromRecord(&tile.header, FALSE));
        ASSERT_EQ(references(first), 2);
        ASSERT_EQ(fill->SetImageId(second), 1);
        EXPECT_EQ(fill->GetImageId(), second);
        EXPECT_EQ(references(first), 1) << "the replaced image is given back";
        EXPECT_EQ(references(second), 2) << "the fill uses the image it names";
        ASSERT_EQ(fill->SetPatternObject(object), 1);
        EXPECT_EQ(references(preview), 2) << "the fill's copy of the block uses its preview";
    }
    EXPECT_EQ(references(second), 1);
    EXPECT_EQ(references(preview), 1);
    MemFree(object);
    for (DWORD id : {first, second, preview})
        FillTileImageRelease(id);
    for (DWORD id : {first, second, preview})
        EXPECT_EQ(FillTileImageGet(id), nullptr);
}

} // namespace

// Full-colour pattern fills: the archive of a presentation keeps their tile images, every other
// archive stores the records without them, and damaged images are refused.
namespace {

using ImagePtr = std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)>;

// Small tiles of each kind the engine keeps: colours that differ in every pixel and channel.
ImagePtr rgbTile()
{
    ImagePtr image(ImgCreate(IMG_TYPE_RGB, 3, 2, 96000, 96000), ImgDestroy);
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 3; ++x) {
            BYTE* p = ImgPixelAddress(image.get(), x, y);
            p[0] = static_cast<BYTE>(40 * x + 1);
            p[1] = static_cast<BYTE>(100 * y + 2);
            p[2] = static_cast<BYTE>(7 + 30 * x * y);
        }
    return image;
}

ImagePtr greyTile()
{
    ImagePtr image(ImgCreate(IMG_TYPE_GREY, 5, 1, 0, 0), ImgDestroy);
    for (LONG x = 0; x < 5; ++x)
        *ImgPixelAddress(image.get(), x, 0) = static_cast<BYTE>(60 * x);
    return image;
}

// Four-bit indices into a table of three colours.
ImagePtr palettedTile()
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 3);
    ImgSetColorTableEntry(table, 0, 200, 10, 10);
    ImgSetColorTableEntry(table, 1, 10, 200, 10);
    ImgSetColorTableEntry(table, 2, 10, 10, 200);
    ImgClassifyColorTable(table);
    ImagePtr image(ImgCreatePaletted(table, 4, 2, 4, 1, 0, 0), ImgDestroy);
    image->flags &= ~IMG_FLAG_SHARED_TABLE;
    const BYTE rows[2][2] = {{0x01, 0x22}, {0x20, 0x10}};
    for (LONG y = 0; y < 2; ++y)
        std::memcpy(ImgPixelAddress(image.get(), 0, y), rows[y], 2);
    return image;
}

// A 1-bit image of the rows given top row first, '#' set.
ImagePtr bitImage(std::initializer_list<const char*> rows)
{
    const LONG height = static_cast<LONG>(rows.size());
    const LONG width = static_cast<LONG>(std::strlen(*rows.begin()));
    ImagePtr image(ImgCreate(IMG_TYPE_BIT, width, height, 0, 0), ImgDestroy);
    ImgFill(image.get(), 0);
    LONG y = height - 1;
    for (const char* row : rows) {
        for (LONG x = 0; x < width; ++x)
            if (row[x] == '#')
                *ImgPixelAddress(image.get(), x, y) |= static_cast<BYTE>(0x80 >> (x % 8));
        --y;
    }
    return image;
}

// Registers a tile image made from the pixels, with the mask when one is given.
DWORD registerTile(const ImgImage* pixels, ImgImage* mask)
{
    UdxImage* shared = UdxCreateImageCopy(pixels);
    if (!shared)
        return 0;
    if (mask) {
        MappedImage* wrapped = ImgWrapImageAsMapped(mask);
        const int masked = UdxApplyImageMask(shared, wrapped, nullptr);
        ImgFreeMappedImage(wrapped);
        if (!masked) {
            UdxReleaseImage(shared);
            return 0;
        }
    }
    return FillTileImageAdopt(shared);
}

// What a tile image shows: the master's format, size, colour table, pixel rows and mask rows.
Bytes tileContent(DWORD id)
{
    UdxImage* image = FillTileImageGet(id);
    Bytes bytes;
    if (!image || image->variants.empty())
        return bytes;
    auto addImage = [&bytes](const ImgImage* p) {
        PutDword(bytes, p->type);
        PutDword(bytes, static_cast<DWORD>(p->bitsPerPixel));
        PutDword(bytes, static_cast<DWORD>(p->width));
        PutDword(bytes, static_cast<DWORD>(p->height));
        if (p->colorTable)
            PutRaw(bytes, ImgTableEntries(p->colorTable), 3 * static_cast<size_t>(p->colorTable->count));
        const size_t rowBytes = (static_cast<size_t>(p->width) * static_cast<size_t>(p->bitsPerPixel) + 7) / 8;
        for (LONG y = 0; y < p->height; ++y)
            PutRaw(bytes, ImgPixelAddress(p, 0, y), rowBytes);
    };
    const UdxImageVariant& master = image->variants.front();
    addImage(master.image->image);
    if (master.mask)
        addImage(master.mask->image);
    return bytes;
}

// The image engine's stream of an image.
Bytes imageStream(const ImgImage* image)
{
    std::vector<char> buffer(4096);
    MMIOINFO info;
    std::memset(&info, 0, sizeof info);
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = buffer.data();
    info.cchBuffer = static_cast<LONG>(buffer.size());
    HMMIO file = mmioOpen(nullptr, &info, MMIO_READWRITE);
    EXPECT_TRUE(ImgWriteImage(file, image));
    const LONG size = mmioSeek(file, 0, SEEK_CUR);
    mmioClose(file, 0);
    return Bytes(buffer.begin(), buffer.begin() + size);
}

Bytes counted(const Bytes& stream)
{
    Bytes bytes;
    PutDword(bytes, static_cast<DWORD>(stream.size()));
    PutRaw(bytes, stream.data(), stream.size());
    return bytes;
}

class FullColorPatternFileTest : public TileImageTest {
protected:
    void TearDown() override
    {
        FillSetTileImageArchive(nullptr);
        TileImageTest::TearDown();
    }

    // A full-colour pattern on the image, with tile parameters and a tile rectangle of its own.
    static FillPatternTile patternOn(DWORD id)
    {
        FillPatternTile tile = {};
        tile.header.type = FillTypeFullColorPattern;
        tile.tile.tileWidth = 127000;
        tile.tile.tileHeight = 63500;
        tile.tile.firstOffsetX = 25;
        tile.tile.firstOffsetY = 50;
        tile.tile.rowColumnOffset = 30;
        tile.tile.tileFlags = 3;
        tile.tileRect[0] = 0;
        tile.tileRect[1] = 500000;
        tile.tileRect[2] = 500000;
        tile.tileRect[3] = 0;
        tile.imageId = id;
        return tile;
    }
    // The bytes of the fill stored into an archive; with bKeep the archive is named as the one
    // that keeps tile images.
    static Bytes store(const WRefCountFill& fill, bool bKeep)
    {
        return StoreBytes([&](CArchive& ar) {
            const CArchive* pBefore = bKeep ? FillSetTileImageArchive(&ar) : nullptr;
            ar << static_cast<const CObject*>(&fill);
            if (bKeep)
                FillSetTileImageArchive(pBefore);
        });
    }
    static std::unique_ptr<WRefCountFill> load(const Bytes& bytes)
    {
        WRefCountFill* pLoaded = nullptr;
        LoadBytes(bytes, [&](CArchive& ar) { ar >> pLoaded; });
        return std::unique_ptr<WRefCountFill>(pLoaded);
    }
    static const FillPatternTile* tileOf(const WRefCountFill& fill)
    {
        return reinterpret_cast<const FillPatternTile*>(fill.GetRecord());
    }
    // Where the extra data of a stored full-colour pattern starts: after the class tag, the
    // three header words and the 48 record bytes.
    static size_t extraAt() { return ClassTag("WRefCountFill").size() + 12 + 48; }
};

} // namespace

TEST_F(FullColorPatternFileTest, APresentationKeepsTheTileImageAndReadsTheFillBackWhole)
{
    struct Case {
        const char* name;
        std::function<ImagePtr()> pixels;
        bool bMasked;
    };
    const Case cases[] = {
        {"24-bit colour", rgbTile, false},
        {"8-bit grey", greyTile, false},
        {"4-bit paletted", palettedTile, false},
        {"24-bit colour with a mask", rgbTile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImagePtr pixels = c.pixels();
        ASSERT_TRUE(pixels);
        ImagePtr mask(nullptr, ImgDestroy);
        if (c.bMasked)
            mask = bitImage({"#.#", ".##"});
        const DWORD id = registerTile(pixels.get(), mask.get());
        ASSERT_NE(id, 0u);
        const FillPatternTile record = patternOn(id);
        WRefCountFill fill(&record.header, FALSE);
        FillTileImageRelease(id);
        const Bytes content = tileContent(tileOf(fill)->imageId);
        ASSERT_FALSE(content.empty());

        std::unique_ptr<WRefCountFill> loaded = load(store(fill, true));
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->GetType(), FillTypeFullColorPattern);
        const FillPatternTile* pLoaded = tileOf(*loaded);
        // Tile parameters, tile rectangle and reserved word as they were; the image and the
        // pattern object are the reader's own.
        EXPECT_EQ(std::memcmp(&pLoaded->tile, &tileOf(fill)->tile, 36), 0);
        const DWORD loadedId = pLoaded->imageId;
        ASSERT_NE(loadedId, 0u);
        EXPECT_NE(loadedId, tileOf(fill)->imageId);
        EXPECT_EQ(tileContent(loadedId), content);
        EXPECT_EQ(references(loadedId), 1);
        ASSERT_NE(pLoaded->patternObject, 0u);
        WRefCountFill* pOwner = nullptr;
        std::memcpy(&pOwner, static_cast<BYTE*>(MemLock(pLoaded->patternObject, 0)) + FILL_PATTERN_OBJECT_OWNER,
                    sizeof(pOwner));
        MemUnlock(pLoaded->patternObject);
        EXPECT_EQ(pOwner, loaded.get());
        // Stored again, the fill read back gives the same image data (the record differs only
        // in its handle and id).
        const Bytes again = store(*loaded, true), first = store(fill, true);
        EXPECT_EQ(Bytes(again.begin() + static_cast<long>(extraAt()), again.end()),
                  Bytes(first.begin() + static_cast<long>(extraAt()), first.end()));
        loaded.reset();
        EXPECT_EQ(FillTileImageGet(loadedId), nullptr) << "the loaded record gave its image back";
    }
}

TEST_F(FullColorPatternFileTest, OtherArchivesStoreTheRecordWithoutItsImage)
{
    const DWORD id = registerTile(rgbTile().get(), nullptr);
    ASSERT_NE(id, 0u);
    const FillPatternTile withImage = patternOn(id);
    const FillPatternTile withoutImage = patternOn(0);
    WRefCountFill fillWithImage(&withImage.header, FALSE);
    WRefCountFill fillWithoutImage(&withoutImage.header, FALSE);
    FillTileImageRelease(id);
    struct Case {
        const char* name;
        const WRefCountFill* pFill;
        bool bKeep;
        // Another archive is named as the one that keeps images while this one is written.
        bool bOtherNamed;
    };
    const Case cases[] = {
        {"no archive keeps images (a run-time show, the clipboard)", &fillWithImage, false, false},
        {"another archive keeps them", &fillWithImage, false, true},
        {"the archive keeps them, but the fill has no image", &fillWithoutImage, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreBytes([&](CArchive& other) {
            if (c.bOtherNamed)
                FillSetTileImageArchive(&other);
            const Bytes bytes = store(*c.pFill, c.bKeep);
            FillSetTileImageArchive(nullptr);
            // The class tag, type 9, the record's 48 bytes, tag 0, the record and a single 0.
            Bytes expected = ClassTag("WRefCountFill");
            PutDword(expected, FillTypeFullColorPattern);
            PutDword(expected, 48);
            PutDword(expected, 0);
            PutRaw(expected, c.pFill->GetRecord(), 48);
            PutDword(expected, 0);
            EXPECT_EQ(bytes, expected);
            std::unique_ptr<WRefCountFill> loaded = load(bytes);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(loaded->GetType(), FillTypeNone);
            EXPECT_EQ(loaded->RecordSize(), 4u);
        });
    }
}

TEST_F(FullColorPatternFileTest, DamagedTileImagesAreRefused)
{
    ImagePtr pixels = rgbTile();
    ImagePtr mask = bitImage({"#.#", ".##"});
    const DWORD id = registerTile(pixels.get(), mask.get());
    ASSERT_NE(id, 0u);
    const FillPatternTile record = patternOn(id);
    WRefCountFill fill(&record.header, FALSE);
    FillTileImageRelease(id);
    const Bytes good = store(fill, true);
    // The stored form: the record, then the counted pixel stream and the counted mask stream.
    const size_t at = extraAt();
    ASSERT_GT(good.size(), at + 4);
    const size_t pixelSize = good[at] | good[at + 1] << 8 | good[at + 2] << 16 | size_t{good[at + 3]} << 24;
    ASSERT_GT(good.size(), at + 4 + pixelSize + 4);
    const auto begin = good.begin();
    const Bytes head(begin, begin + static_cast<long>(at));
    const Bytes pixelStream(begin + static_cast<long>(at + 4), begin + static_cast<long>(at + 4 + pixelSize));
    const Bytes maskPart(begin + static_cast<long>(at + 4 + pixelSize), good.end());
    ASSERT_EQ(Concat({head, counted(pixelStream), maskPart}), good);
    auto withMask = [&](const Bytes& part) { return Concat({head, counted(pixelStream), part}); };
    Bytes badMagic = good;
    badMagic[at + 4] = 'X';
    Bytes shortSize = good;
    --shortSize[at];
    Bytes farSize = good;
    farSize[at + 2] = 0x10;
    Bytes hugeSize = good;
    hugeSize[at + 3] = 0xF0;
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const Case cases[] = {
        {"cut inside the pixels", Bytes(begin, begin + static_cast<long>(at + 60)), CArchiveException::endOfFile},
        {"cut before the mask's size", Concat({head, counted(pixelStream)}), CArchiveException::endOfFile},
        {"not an image stream", badMagic, CArchiveException::generic},
        {"the image stream's size one short", shortSize, CArchiveException::generic},
        {"bytes after the image stream", Concat({head, counted(Concat({pixelStream, Bytes{0, 0, 0, 0}})), maskPart}),
         CArchiveException::generic},
        {"a size beyond the data", farSize, CArchiveException::endOfFile},
        {"a size no stream can have", hugeSize, CArchiveException::generic},
        {"a mask of another size", withMask(counted(imageStream(bitImage({"#.##", ".##."}).get()))),
         CArchiveException::generic},
        {"a mask that is not one bit a pixel", withMask(counted(imageStream(rgbTile().get()))),
         CArchiveException::generic},
        {"a mask stream cut short", Bytes(good.begin(), good.end() - 2), CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCause(c.bytes, [](CArchive& ar) {
                      WRefCountFill* pLoaded = nullptr;
                      ar >> pLoaded;
                      delete pLoaded;
                  }),
                  c.cause);
    }
    // The good bytes still load after all that.
    std::unique_ptr<WRefCountFill> loaded = load(good);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(tileContent(tileOf(*loaded)->imageId), tileContent(tileOf(fill)->imageId));
}
