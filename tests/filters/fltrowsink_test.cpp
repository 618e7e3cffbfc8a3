// The row sinks: the picture cropped or resampled by bounds, the raster file and the memory
// block, read back.
#include "tests/filters/filterfixture.h"

#include "filters/fltmanager_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgstream.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"

#include <algorithm>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;
using Rows = std::vector<Bytes>;

// A 4 x 3 grey-looking 8-bit bitmap whose pixel is 10 x row (from the top) + column.
Bytes gridBitmap()
{
    Bytes grey(1024);
    for (int i = 0; i < 256; ++i) grey[4 * i] = grey[4 * i + 1] = grey[4 * i + 2] = static_cast<unsigned char>(i);
    return WriteBmp(4, 3, 8, {{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}}, grey);
}

TEST_F(FilterTest, BoundsCropOrResampleThePicture)
{
    struct Case {
        const char* name;
        LONG bounds[4]; // left, top, right, bottom; rows from the top
        DWORD flags;
        Rows rows; // top row first
    };
    const Case cases[] = {
        {"whole", {0, 0, 0, 0}, 0, {{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}}},
        {"crop", {1, 0, 2, 1}, 0, {{1, 2}, {11, 12}}},
        {"crop cut to the picture", {2, 1, 9, 9}, 0, {{12, 13}, {22, 23}}},
        {"reduced as given", {0, 0, 1, 1}, FLT_REQ_BOUNDS_AS_GIVEN, {{0, 2}, {10, 12}}},
        {"enlarged for a preview", {0, 0, 7, 5}, FLT_REQ_PREVIEW,
         {{0, 0, 1, 1, 2, 2, 3, 3},
          {0, 0, 1, 1, 2, 2, 3, 3},
          {10, 10, 11, 11, 12, 12, 13, 13},
          {10, 10, 11, 11, 12, 12, 13, 13},
          {20, 20, 21, 21, 22, 22, 23, 23},
          {20, 20, 21, 21, 22, 22, 23, 23}}},
    };
    startWith({BmpSection()});
    const std::string path = writeFile("grid.bmp", gridBitmap());
    for (const Case& c : cases) {
        ImportResult r = import(path, c.bounds, c.flags);
        ASSERT_EQ(r.result, 1) << c.name << std::hex << " " << r.errorCode;
        ASSERT_NE(r.image, nullptr) << c.name;
        EXPECT_EQ(RowsOf(r.image), c.rows) << c.name;
    }
}

// A module's row of INT_MIN pixels (a magnitude past the LONG range) is refused, whether the
// picture is kept whole or cropped, and the conversion fails without an image.
TEST_F(FilterTest, RowOfUnrepresentableWidthIsRefused)
{
    FilterSection module = ModuleSection("HugeRow", "fltfault.so", "775", "*.FLT");
    module.number = "5";
    startWith({module});
    const std::string path = writeFile("any.bin", {'d', 'a', 't', 'a'});
    struct Case {
        const char* name;
        LONG bounds[4];
    };
    for (const Case& c : {Case{"whole", {0, 0, 0, 0}}, Case{"crop", {1, 0, 2, 1}}}) {
        FilterRequest request = requestFor(path, FLT_IMPORT_COMMAND_FLAGS);
        request.typeId = 775;
        std::copy(c.bounds, c.bounds + 4, request.bounds);
        EXPECT_EQ(FltMgrConvert(&request), 0) << c.name;
        EXPECT_EQ(request.resultObject, nullptr) << c.name;
        (void)FltMgrCloseSource(&request);
        FltMgrFreeErrorText(&request);
    }
}

// Opens and converts the file without the image-building sink, so that the rows go to a raster
// output; the request is left open for the test to read, then closed.
struct RasterConversion {
    FilterRequest request{};
    LONG result = 0;
};

RasterConversion convertToOutput(const std::string& path, DWORD flags)
{
    RasterConversion c;
    c.request.size = FILTER_REQUEST_SIZE;
    c.request.flags = FLT_REQ_NO_RASTER_DIALOG | flags;
    c.request.fileName = path.c_str();
    c.result = FltMgrOpenSource(&c.request);
    if (c.result) c.result = FltMgrPrepare(&c.request);
    if (c.result) c.result = FltMgrConvert(&c.request);
    return c;
}

void freeGlobal(const void* locked)
{
    if (HGLOBAL block = GlobalHandle(locked)) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

TEST_F(FilterTest, RasterFileHoldsTheImageStream)
{
    startWith({BmpSection()});
    const std::string path = writeFile("grid.bmp", gridBitmap());
    RasterConversion c = convertToOutput(path, FLT_REQ_OUTPUT_FILE);
    ASSERT_EQ(c.result, 1) << std::hex << c.request.errorCode;
    ASSERT_NE(c.request.tempFileName, nullptr);
    const std::string name = c.request.tempFileName;
    EXPECT_EQ(name.find("OFL"), name.rfind('\\') + 1) << name;
    (void)FltMgrCloseSource(&c.request);
    FltMgrFreeErrorText(&c.request);
    freeGlobal(c.request.tempFileName);

    // The image engine reads the file back as the picture.
    HMMIO file = mmioOpen(const_cast<char*>(name.c_str()), nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    char head[2] = {};
    ASSERT_EQ(mmioRead(file, head, 2), 2);
    EXPECT_EQ(std::string(head, 2), "RI");
    mmioSeek(file, 0, SEEK_SET);
    ImgImage* image = ImgReadImage(file);
    mmioClose(file, 0);
    DeleteFile(name.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type, IMG_TYPE_GREY);
    EXPECT_EQ(RowsOf(image), (Rows{{0, 1, 2, 3}, {10, 11, 12, 13}, {20, 21, 22, 23}}));
    ImgDestroy(image);
}

TEST_F(FilterTest, MemoryOutputHoldsHeaderAndRows)
{
    startWith({BmpSection()});
    const std::string path = writeFile("grid.bmp", gridBitmap());
    RasterConversion c = convertToOutput(path, 0);
    ASSERT_EQ(c.result, 1) << std::hex << c.request.errorCode;
    const auto* block = static_cast<const BYTE*>(c.request.outputView);
    ASSERT_NE(block, nullptr);
    LONG field[17] = {};
    std::memcpy(field, block, sizeof field);
    EXPECT_EQ(field[0], LONG(IMG_TYPE_GREY));
    EXPECT_EQ(field[2], 4);  // width
    EXPECT_EQ(field[3], 3);  // height
    EXPECT_EQ(field[6], 4);  // row bytes
    EXPECT_EQ(field[12], 68); // pixels right after the header
    const BYTE* rows = block + 68;
    EXPECT_EQ(Bytes(rows, rows + 4), (Bytes{20, 21, 22, 23})); // row 0 is the bottom row
    EXPECT_EQ(Bytes(rows + 8, rows + 12), (Bytes{0, 1, 2, 3}));
    freeGlobal(block);
    (void)FltMgrCloseSource(&c.request);
    FltMgrFreeErrorText(&c.request);
}

TEST(FilterRasterFileHeaderTest, PalettedImageLaysOutItsTable)
{
    // 10 x 10, 8 bits, 256 colours: a table of 12 + 768 bytes, rows of 12 bytes after it.
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, 256);
    ImgSetColorTableEntry(table, 255, 1, 2, 3);
    BYTE pixels[120] = {};
    ImgImage* image = ImgCreatePalettedOnBits(table, 10, 10, 8, 1, 0, 0, pixels);
    ASSERT_NE(image, nullptr);
    std::vector<BYTE> block;
    ASSERT_EQ(FilterBuildRasterFileHeader(&block, image), 1);
    EXPECT_EQ(FilterColorTableBytes(image), 780);
    ASSERT_EQ(block.size(), 862u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 2), "RI");
    auto u32 = [&block](size_t at) {
        return uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 | uint32_t(block[at + 2]) << 16 |
               uint32_t(block[at + 3]) << 24;
    };
    EXPECT_EQ(u32(2), 862u + 120u); // the whole file
    EXPECT_EQ(u32(10), 862u);       // the first row
    EXPECT_EQ(u32(14 + 6 * 4), 12u); // row bytes
    // The last entry in the table as the engine keeps it (blue, green, red).
    EXPECT_EQ(Bytes(block.end() - 3, block.end()), (Bytes{3, 2, 1}));
    ImgDestroy(image);
    ImgDestroyColorTable(table);
}

} // namespace
