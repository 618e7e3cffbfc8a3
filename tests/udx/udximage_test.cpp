// Shared images: creation, copies, use counts, reference texts and links, masks (applying,
// converting, removing and carrying them into size variants), the run encoding of 1-bit images,
// and drawing images into a pipeline.
#include "fills/fillrecords.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"
#include "udx/udxsink.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A 1-bit image whose left half is set.
ImgImage* leftHalf(LONG width, LONG height)
{
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, width, height, 0, 0);
    if (!bits)
        return nullptr;
    ImgFill(bits, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width / 2; ++x)
            ImgPixelAddress(bits, 0, y)[x / 8] |= BYTE(0x80 >> (x % 8));
    return bits;
}

class ImageMaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        MappedImage* master = ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 8, 2, 0, 0);
        ASSERT_NE(master, nullptr);
        m_image = UdxCreateImageFromMapped(master, nullptr);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override { UdxReleaseImage(m_image); }

    UdxTestLibrary m_library;
    UdxImage* m_image = nullptr;
};

} // namespace

TEST_F(ImageMaskTest, AOneBitMaskOfTheSameSizeIsTakenAndCanBeRemoved)
{
    ImgImage* bits = leftHalf(8, 2);
    ASSERT_NE(bits, nullptr);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(UdxSetImageMask(m_image, mask), 1);
    MappedImage* made = nullptr;
    UdxGetLargestImageVariant(m_image, &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(UdxTestBitRows(made->image), "####....\n"
                                           "####....\n");
    EXPECT_EQ(UdxSetImageMask(m_image, nullptr), 1);
    UdxGetLargestImageVariant(m_image, &made);
    EXPECT_EQ(made, nullptr);
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}

TEST_F(ImageMaskTest, AGreyMaskOfAnotherSizeIsScaledAndConverted)
{
    // 4 x 1 grey: white, white, black, black.
    ImgImage* grey = ImgCreate(IMG_TYPE_GREY, 4, 1, 0, 0);
    ASSERT_NE(grey, nullptr);
    const BYTE levels[4] = {255, 255, 0, 0};
    std::memcpy(ImgPixelAddress(grey, 0, 0), levels, 4);
    MappedImage* mask = ImgWrapImageAsMapped(grey);
    ASSERT_NE(mask, nullptr);
    MappedImage* old = reinterpret_cast<MappedImage*>(1);
    EXPECT_EQ(UdxApplyImageMask(m_image, mask, &old), 1);
    EXPECT_EQ(old, nullptr);
    MappedImage* made = nullptr;
    UdxGetLargestImageVariant(m_image, &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->image->type, IMG_TYPE_BIT);
    EXPECT_EQ(UdxTestBitRows(made->image), "####....\n"
                                           "####....\n");
    // Applying again hands the previous mask out.
    EXPECT_EQ(UdxApplyImageMask(m_image, nullptr, &old), 1);
    EXPECT_EQ(old, made);
    ImgFreeMappedImage(old);
    ImgFreeMappedImage(mask);
    ImgDestroy(grey);
}

TEST_F(ImageMaskTest, SizeVariantsGetTheMaskAtTheirOwnSize)
{
    MappedImage* small = ImgCreateMappedImage(IMG_TYPE_RGB, nullptr, 4, 1, 0, 0);
    ASSERT_NE(small, nullptr);
    m_image->variants.push_back({small, nullptr, 4, 1});
    ImgImage* bits = leftHalf(8, 2);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(UdxSetImageMask(m_image, mask), 1);
    MappedImage* variantMask = nullptr;
    UdxGetImageVariant(m_image, 4, 0, &variantMask);
    ASSERT_NE(variantMask, nullptr);
    EXPECT_EQ(variantMask->image->width, 4);
    EXPECT_EQ(UdxTestBitRows(variantMask->image), "##..\n");
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}

TEST_F(ImageMaskTest, AMaskedImageIsDrawnOnlyWhereTheMaskIsSet)
{
    // The master is black; its mask keeps the left half.
    ImgImage* bits = leftHalf(8, 2);
    UdxImage* mask = UdxWrapImage(bits);
    ASSERT_EQ(UdxSetImageMask(m_image, mask), 1);
    MemorySinkBlock block = {};
    block.createMode = 1;
    block.kind = MemorySinkRgb;
    block.width = 8;
    block.height = 2;
    block.worldRect = {0, 200, 800, 0};
    WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
    ASSERT_NE(head, nullptr);
    const POINT corners[2] = {{0, 0}, {800, 200}};
    EXPECT_EQ(UdxDrawImage(head, m_image, corners), UdxOk);
    ImgImage* target = static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage();
    EXPECT_EQ(ImgPixelAddress(target, 1, 1)[0], 0);
    EXPECT_EQ(ImgPixelAddress(target, 6, 1)[0], 255);
    UdxClose(head);
    ImgDestroy(block.image);
    UdxReleaseImage(mask);
    ImgDestroy(bits);
}

namespace {

// A 1-bit image of one row whose pixels are given as '#' (set) and '.' (clear), repeated.
struct RowPiece {
    char value;
    LONG count;
};

ImgImage* bitRow(std::initializer_list<RowPiece> pieces, LONG height = 1)
{
    LONG width = 0;
    for (const RowPiece& piece : pieces)
        width += piece.count;
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, width, height, 0, 0);
    if (!bits)
        return nullptr;
    ImgFill(bits, 0);
    for (LONG y = 0; y < height; ++y) {
        LONG x = 0;
        for (const RowPiece& piece : pieces)
            for (LONG i = 0; i < piece.count; ++i, ++x)
                if (piece.value == '#')
                    ImgPixelAddress(bits, 0, y)[x / 8] |= BYTE(0x80 >> (x % 8));
    }
    return bits;
}

// The 16-bit runs of the first row record of a run-encoded block, after checking its length word.
std::vector<WORD> firstRecord(const ImgImage* block)
{
    DWORD length = 0;
    std::memcpy(&length, block->pixels, 4);
    std::vector<WORD> runs((length - 4) / 2);
    std::memcpy(runs.data(), block->pixels + 4, runs.size() * 2);
    return runs;
}

// Recording sink: what the last DrawBitmap call brought.
class BitmapSink : public WUdxSink {
public:
    explicit BitmapSink(WUdxStage* head) : WUdxSink(head) {}
    WUdxStage* CloneChain(WUdxStage* end) override { return end; }
    UdxResult DrawBitmap(const UdxAttributePair* pair, UdxImage*, int kind, const WorldRect* imageRect,
                         const AffineMatrix* matrix, const WorldRect*, LONG, LONG) override
    {
        ++calls;
        lastKind = kind;
        hasFill = pair->fill != nullptr;
        hasOutline = pair->outline != nullptr;
        if (pair->fill)
            fillRed = reinterpret_cast<const FillUniform*>(pair->fill)->color.comp[0];
        if (pair->outline)
            outlineRed = pair->outline->color.comp[0];
        rect = *imageRect;
        dx = LONG(matrix->tx);
        dy = LONG(matrix->ty);
        return UdxOk;
    }

    int calls = 0;
    int lastKind = -1;
    bool hasFill = false;
    bool hasOutline = false;
    int fillRed = -1;
    int outlineRed = -1;
    WorldRect rect = {};
    LONG dx = 0;
    LONG dy = 0;
};

} // namespace

TEST(ImageRuns, RowsEncodeAsAlternatingRunsStartingClear)
{
    struct Case {
        const char* name;
        std::initializer_list<RowPiece> row;
        std::vector<WORD> runs;
    };
    const Case cases[] = {
        {"all clear", {{'.', 40000}}, {40000}},
        {"all set", {{'#', 40000}}, {0, 40000}},
        {"set then clear", {{'#', 3}, {'.', 40000}}, {0, 3, 40000}},
        {"clear set clear", {{'.', 9}, {'#', 17}, {'.', 40000}}, {9, 17, 40000}},
        {"longest run exactly", {{'#', 65528}}, {0, 65528}},
        {"set longer than a run", {{'#', 70000}}, {0, 65528, 0, 4472}},
        {"clear longer than a run", {{'.', 65528 + 65528 + 7}, {'#', 1}}, {65528, 0, 65528, 0, 7, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImgImage* bits = bitRow(c.row);
        ASSERT_NE(bits, nullptr);
        ImgImage* block = UdxEncodeImageRuns(bits);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->version, DWORD(UdxImageRunEncoded));
        EXPECT_EQ(block->type, DWORD(IMG_TYPE_BIT));
        EXPECT_EQ(block->reserved % 4096, 0u);
        EXPECT_EQ(block->pixels, reinterpret_cast<BYTE*>(block + 1));
        EXPECT_EQ(firstRecord(block), c.runs);
        ImgImage* decoded = UdxDecodeImageRuns(block);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width, bits->width);
        EXPECT_EQ(std::memcmp(decoded->pixels, bits->pixels, bits->rowBytes), 0);
        ImgDestroy(decoded);
        ImgDestroy(block);
        ImgDestroy(bits);
    }
}

TEST(ImageRuns, ASmallImageKeepsItsOwnPixels)
{
    ImgImage* bits = leftHalf(64, 64); // 512 bytes of pixels, less than one step of run data
    ASSERT_NE(bits, nullptr);
    ImgImage* plain = UdxEncodeImageRuns(bits);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->version, DWORD(UdxImageRunEncoded));
    EXPECT_EQ(plain->pixels, bits->pixels);
    plain->version = UdxImagePlainPixels;
    ImgImage* copy = UdxDecodeImageRuns(plain);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->pixels, bits->pixels);
    EXPECT_EQ(UdxTestBitRows(copy), UdxTestBitRows(bits));
    ImgDestroy(copy);
    ImgDestroy(plain);
    ImgDestroy(bits);
}

TEST(ImageRuns, APalettedCopyKeepsItsTableAfterTheSourceIsGone)
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 2);
    ASSERT_NE(table, nullptr);
    ImgSetColorTableEntry(table, 1, 9, 8, 7);
    ImgImage* source = ImgCreatePaletted(table, 16, 4, 1, 1, 0, 0);
    ASSERT_NE(source, nullptr);
    ImgFill(source, 0xF0);
    ImgImage* plain = UdxEncodeImageRuns(source);
    ASSERT_NE(plain, nullptr);
    plain->version = UdxImagePlainPixels;
    ImgImage* copy = UdxDecodeImageRuns(plain);
    ImgDestroy(plain);
    ImgDestroy(source);
    ImgDestroyColorTable(table);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->type, DWORD(IMG_TYPE_PALETTED));
    EXPECT_EQ(ImgPixelAddress(copy, 0, 3)[0], 0xF0);
    BYTE red = 0, green = 0, blue = 0;
    ASSERT_TRUE(ImgGetColorTableEntry(copy->colorTable, &red, &green, &blue, 1));
    EXPECT_EQ(red, 9);
    EXPECT_EQ(blue, 7);
    ImgDestroy(copy);
}

TEST(ImageRuns, ManyRowsGrowTheRunAreaAndComeBackAsTheyWere)
{
    // 100 rows of 41 runs: more run data than the first area holds, still far less than the pixels.
    const LONG width = 8000, height = 100;
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, width, height, 0, 0);
    ASSERT_NE(bits, nullptr);
    ImgFill(bits, 0);
    for (LONG y = 0; y < height; ++y)
        for (LONG k = 0; k < 20; ++k)
            for (LONG x = k * 400 + y % 7; x < k * 400 + y % 7 + 200; ++x)
                ImgPixelAddress(bits, 0, y)[x / 8] |= BYTE(0x80 >> (x % 8));
    ImgImage* block = UdxEncodeImageRuns(bits);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->version, DWORD(UdxImageRunEncoded));
    EXPECT_EQ(block->reserved, 12288u);
    ImgImage* decoded = UdxDecodeImageRuns(block);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(UdxTestBitRows(decoded), UdxTestBitRows(bits));
    ImgDestroy(decoded);
    ImgDestroy(block);
    ImgDestroy(bits);
}

TEST(ImageRuns, DamagedBlocksAreRefused)
{
    ImgImage* bits = bitRow({{'.', 10}, {'#', 40000}}, 2);
    ASSERT_NE(bits, nullptr);
    struct Case {
        const char* name;
        void (*damage)(ImgImage* block);
    };
    const Case cases[] = {
        {"record length passes the area",
         [](ImgImage* b) {
             DWORD huge = 0x7FFFFFF0;
             std::memcpy(b->pixels, &huge, 4);
         }},
        {"record length below its own word", [](ImgImage* b) { DWORD two = 2; std::memcpy(b->pixels, &two, 4); }},
        {"a run passes the row", [](ImgImage* b) { WORD run = 60000; std::memcpy(b->pixels + 4, &run, 2); }},
        {"run area larger than the block", [](ImgImage* b) { b->reserved += 4096; }},
        {"more rows than records", [](ImgImage* b) { b->height = 3; }},
        {"more rows than the run data could hold", [](ImgImage* b) { b->height = 0x7FFFFF; }},
        {"not one bit a pixel", [](ImgImage* b) { b->bitsPerPixel = 8; }},
        {"unknown storage mark", [](ImgImage* b) { b->version = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImgImage* block = UdxEncodeImageRuns(bits);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->version, DWORD(UdxImageRunEncoded));
        c.damage(block);
        EXPECT_EQ(UdxDecodeImageRuns(block), nullptr);
        ImgDestroy(block);
    }
    ImgDestroy(bits);
    ImgImage* grey = ImgCreate(IMG_TYPE_GREY, 8, 8, 0, 0);
    EXPECT_EQ(UdxEncodeImageRuns(grey), nullptr);
    ImgDestroy(grey);
}

TEST_F(ImageMaskTest, ReleasingCountsReferencesDown)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_GREY, nullptr, 4, 4, 0, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(UdxAddRefImage(image), image);
    EXPECT_EQ(UdxAddRefImage(nullptr), nullptr);
    EXPECT_EQ(UdxReleaseImage(image), 1);
    EXPECT_NE(UdxGetImage(image), nullptr); // still there
    EXPECT_EQ(UdxReleaseImage(image), 0);
    EXPECT_EQ(UdxReleaseImage(nullptr), 0);
}

TEST_F(ImageMaskTest, APalettedImageOwnsACopyOfItsTableAndCopiesKeepThePixels)
{
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 2);
    ASSERT_NE(table, nullptr);
    ImgSetColorTableEntry(table, 0, 10, 20, 30);
    ImgSetColorTableEntry(table, 1, 200, 100, 50);
    ImgImage* source = ImgCreatePaletted(table, 5, 3, 8, 1, 7, 9);
    ASSERT_NE(source, nullptr);
    ImgFill(source, 0);
    ImgPixelAddress(source, 4, 2)[0] = 1;
    UdxImage* copy = UdxCreateImageCopy(source);
    ImgDestroy(source);
    ImgDestroyColorTable(table); // the copy's table is its own
    ASSERT_NE(copy, nullptr);
    MappedImage* mapped = UdxGetImage(copy);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->image->width, 5);
    EXPECT_EQ(mapped->image->height, 3);
    EXPECT_EQ(mapped->image->xResolution, 7);
    EXPECT_EQ(ImgPixelAddress(mapped->image, 4, 2)[0], 1);
    EXPECT_EQ(ImgPixelAddress(mapped->image, 3, 2)[0], 0);
    BYTE red = 0, green = 0, blue = 0;
    ASSERT_TRUE(ImgGetColorTableEntry(mapped->image->colorTable, &red, &green, &blue, 1));
    EXPECT_EQ(red, 200);
    EXPECT_EQ(blue, 50);
    EXPECT_EQ(UdxGetThumbnailImage(copy), mapped); // a single variant serves every width
    EXPECT_EQ(UdxReleaseImage(copy), 0);
}

TEST_F(ImageMaskTest, ReferenceTextsAndLinks)
{
    char buffer[300];
    EXPECT_EQ(UdxIsImageReferencedByName(m_image), 0);
    EXPECT_EQ(UdxSetImageReference(m_image, "photo.tif", 100), 1);
    EXPECT_EQ(UdxIsImageReferencedByName(m_image), 1);
    // The length bounds the copy, the text's end bounds it too.
    EXPECT_EQ(UdxSetImageReference(m_image, "photo.tif", 5), 1);
    ASSERT_EQ(UdxGetImageReference(m_image, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "photo");
    const std::string longText(400, 'x');
    UdxSetImageReference(m_image, longText.c_str(), 400);
    UdxGetImageReference(m_image, buffer, sizeof buffer);
    EXPECT_EQ(std::strlen(buffer), 259u);
    // A short buffer is filled to its own length only.
    char shortBuffer[8];
    std::memset(shortBuffer, '!', sizeof shortBuffer);
    UdxGetImageReference(m_image, shortBuffer, 4);
    EXPECT_STREQ(shortBuffer, "xxx");
    EXPECT_EQ(shortBuffer[4], '!');
    EXPECT_EQ(UdxGetImageReference(nullptr, buffer, sizeof buffer), 0);
    EXPECT_EQ(UdxSetImageReference(m_image, nullptr, 0), 1);
    EXPECT_EQ(UdxIsImageReferencedByName(m_image), 0);

    UdxImage* other = UdxCreateImage(IMG_TYPE_GREY, nullptr, 2, 2, 0, 0);
    ASSERT_NE(other, nullptr);
    UdxImage* linked = other;
    EXPECT_EQ(UdxGetImageLink(m_image, &linked, buffer, sizeof buffer), 0);
    EXPECT_EQ(linked, nullptr);
    EXPECT_EQ(UdxSetImageLink(m_image, other, "high.tif", 8), 1);
    EXPECT_EQ(UdxHasLinkedImage(m_image), 1);
    EXPECT_EQ(UdxIsImageReferencedByName(m_image), 0);
    EXPECT_EQ(UdxGetImageLink(m_image, &linked, buffer, sizeof buffer), 1);
    EXPECT_EQ(linked, other);
    EXPECT_STREQ(buffer, "high.tif");
    // A text without linked image clears the reference; neither clears it too.
    UdxSetImageLink(m_image, nullptr, "ignored", 7);
    UdxGetImageReference(m_image, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    UdxSetImageReference(m_image, "name", 4);
    UdxSetImageLink(m_image, nullptr, nullptr, 0);
    EXPECT_EQ(UdxHasLinkedImage(m_image), 0);
    UdxGetImageReference(m_image, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    UdxReleaseImage(other);
}

TEST_F(ImageMaskTest, DrawingHandsTheSinkAMaskOrAColourImage)
{
    struct Case {
        const char* name;
        DWORD type;
        int kind;
        bool pairSet;
    };
    const Case cases[] = {
        {"one bit", IMG_TYPE_BIT, 2, true},
        {"colour", IMG_TYPE_RGB, 5, false},
        {"grey", IMG_TYPE_GREY, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WUdxHead* head = UdxOpen(0, nullptr);
        ASSERT_NE(head, nullptr);
        auto* sink = new BitmapSink(head);
        head->InsertAfter(sink);
        UdxImage* image = UdxCreateImage(c.type, nullptr, 6, 4, 0, 0);
        ASSERT_NE(image, nullptr);
        const POINT corners[2] = {{100, 200}, {700, 600}};
        EXPECT_EQ(UdxDrawImage(head, image, corners), UdxOk);
        EXPECT_EQ(sink->calls, 1);
        EXPECT_EQ(sink->lastKind, c.kind);
        EXPECT_EQ(sink->hasFill, c.pairSet);
        EXPECT_EQ(sink->hasOutline, c.pairSet);
        if (c.pairSet) {
            EXPECT_EQ(sink->fillRed, 255);
            EXPECT_EQ(sink->outlineRed, 0);
        }
        EXPECT_EQ(sink->dx, 100);
        EXPECT_EQ(sink->dy, 200);
        EXPECT_EQ(sink->rect.right, 600);
        EXPECT_EQ(sink->rect.top, 400);
        UdxReleaseImage(image);
        UdxClose(head);
    }
}

TEST_F(ImageMaskTest, APackedBitmapIsDrawnOnItsOwnBits)
{
    const LONG width = 4, height = 2;
    const size_t rowBytes = 12;
    HGLOBAL dib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + rowBytes * height);
    ASSERT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = 24;
    GlobalUnlock(dib);
    WUdxHead* head = UdxOpen(0, nullptr);
    auto* sink = new BitmapSink(head);
    head->InsertAfter(sink);
    const POINT corners[2] = {{0, 0}, {400, 200}};
    EXPECT_EQ(UdxDrawPackedDib(head, dib, corners), UdxOk);
    EXPECT_EQ(sink->lastKind, 5);
    EXPECT_EQ(UdxDrawPackedDib(head, nullptr, corners), UdxOutOfMemory);
    // A header whose rows pass the block cannot be wrapped.
    header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biHeight = 1000;
    GlobalUnlock(dib);
    EXPECT_EQ(UdxDrawPackedDib(head, dib, corners), UdxOutOfMemory);
    EXPECT_EQ(sink->calls, 1);
    UdxClose(head);
    GlobalFree(dib);
}
