#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

#include <tiffio.h>

#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

// A growing file in memory that libtiff writes into.
struct MemoryFile {
    Bytes data;
    size_t position = 0;
};

tmsize_t readMemory(thandle_t h, void* out, tmsize_t count)
{
    auto* f = static_cast<MemoryFile*>(h);
    size_t n = std::min(static_cast<size_t>(count), f->data.size() - std::min(f->position, f->data.size()));
    if (n) memcpy(out, f->data.data() + f->position, n);
    f->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t writeMemory(thandle_t h, void* in, tmsize_t count)
{
    auto* f = static_cast<MemoryFile*>(h);
    if (f->data.size() < f->position + count) f->data.resize(f->position + count);
    memcpy(f->data.data() + f->position, in, static_cast<size_t>(count));
    f->position += count;
    return count;
}

toff_t seekMemory(thandle_t h, toff_t offset, int whence)
{
    auto* f = static_cast<MemoryFile*>(h);
    f->position = static_cast<size_t>(whence == SEEK_CUR ? f->position + offset : whence == SEEK_END ? f->data.size() + offset : offset);
    return f->position;
}

int closeMemory(thandle_t) { return 0; }
toff_t sizeMemory(thandle_t h) { return static_cast<MemoryFile*>(h)->data.size(); }
int noMap(thandle_t, void**, toff_t*) { return 0; }
void noUnmap(thandle_t, void*, toff_t) {}

// A one-page file written by libtiff; rows are in the file's sample layout, top first.
struct TiffPage {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bits = 8;
    uint16_t samples = 1;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint32_t tileSide = 0; // tiled when not 0
    bool bigEndian = false;
    std::vector<uint16_t> colourMap; // red, green, blue runs of 256 each
    std::vector<uint16_t> extraSamples;
    std::vector<Bytes> rows;
};

void writePage(TIFF* tiff, const TiffPage& p)
{
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, p.orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 96.0f);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 96.0f);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (!p.extraSamples.empty())
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<uint16_t>(p.extraSamples.size()), p.extraSamples.data());
    if (!p.colourMap.empty())
        TIFFSetField(tiff, TIFFTAG_COLORMAP, p.colourMap.data(), p.colourMap.data() + 256, p.colourMap.data() + 512);
    if (p.tileSide) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, p.tileSide);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, p.tileSide);
        // The picture sits in the top-left corner of its one tile.
        size_t rowBytes = p.rows[0].size();
        size_t tileRowBytes = rowBytes * p.tileSide / p.width;
        Bytes tile(tileRowBytes * p.tileSide, 0);
        for (uint32_t y = 0; y < p.height; ++y) std::copy(p.rows[y].begin(), p.rows[y].end(), tile.begin() + y * tileRowBytes);
        TIFFWriteTile(tiff, tile.data(), 0, 0, 0, 0);
    } else {
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, p.compression == COMPRESSION_NONE ? p.height : 1);
        for (uint32_t y = 0; y < p.height; ++y) {
            Bytes row = p.rows[y];
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
    }
}

// A file of the pages, in order; the byte order is the first page's.
Bytes writeTiffPages(const std::vector<TiffPage>& pages)
{
    MemoryFile file;
    TIFF* tiff = TIFFClientOpen("test", pages.front().bigEndian ? "wb" : "wl", &file, readMemory, writeMemory,
                                seekMemory, closeMemory, sizeMemory, noMap, noUnmap);
    for (const TiffPage& p : pages) {
        writePage(tiff, p);
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return file.data;
}

Bytes writeTiff(const TiffPage& p) { return writeTiffPages({p}); }

TiffPage page(uint16_t photometric, uint16_t samples, std::vector<Bytes> rows, uint16_t bits = 8)
{
    TiffPage p;
    p.photometric = photometric;
    p.samples = samples;
    p.bits = bits;
    p.height = static_cast<uint32_t>(rows.size());
    p.width = static_cast<uint32_t>(rows[0].size() * 8 / (bits * samples));
    p.rows = std::move(rows);
    return p;
}

Bytes grey(std::vector<Bytes> rows) { return writeTiff(page(PHOTOMETRIC_MINISBLACK, 1, std::move(rows))); }

TiffPage with(TiffPage p, void (*change)(TiffPage&))
{
    change(p);
    return p;
}

// Entry i of a colour map: 16-bit values, or 8-bit values stored in the 16-bit fields.
std::vector<uint16_t> colourMap(bool eightBitValues)
{
    std::vector<uint16_t> map(768);
    for (int i = 0; i < 256; ++i) {
        uint16_t red = static_cast<uint16_t>(i), green = static_cast<uint16_t>(255 - i), blue = static_cast<uint16_t>(i / 2);
        map[i] = eightBitValues ? red : red * 257;
        map[256 + i] = eightBitValues ? green : green * 257;
        map[512 + i] = eightBitValues ? blue : blue * 257;
    }
    return map;
}

Bytes paletted(bool eightBitValues)
{
    TiffPage p = page(PHOTOMETRIC_PALETTE, 1, {{0, 1, 2}, {200, 255, 0}});
    p.colourMap = colourMap(eightBitValues);
    return writeTiff(p);
}

const std::vector<Bytes> kRgbRows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
const std::vector<Bytes> kBgrRows = {{3, 2, 1, 6, 5, 4}, {9, 8, 7, 12, 11, 10}};

struct TiffCase {
    const char* name;
    Bytes file;
    DWORD imageType;
    std::vector<Bytes> rows; // blue, green, red for colour images
    Bytes palette;           // the first entries of a paletted image's table as red, green, blue
};

class TiffImport : public FilterTest, public ::testing::WithParamInterface<TiffCase> {};

TEST_P(TiffImport, FirstPageArrives)
{
    const TiffCase& c = GetParam();
    startWith({ModuleSection("TIFF Import", "flttiff.so", "772", "*.TIF;*.TIFF")});
    ImportResult r = import(writeFile("a.tif", c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.typeId, FLT_TYPE_TIFF);
    EXPECT_EQ(r.image->type, c.imageType);
    EXPECT_EQ(r.image->xResolution, 3779528); // 96 dots per inch in dots per kilometre
    EXPECT_EQ(RowsOf(r.image), c.rows);
    if (c.palette.empty()) return;
    ASSERT_NE(r.image->colorTable, nullptr);
    ASSERT_EQ(r.image->colorTable->count, 256);
    const BYTE* entries = ImgTableEntries(r.image->colorTable);
    Bytes palette;
    for (size_t i = 0; i < c.palette.size(); i += 3) palette.insert(palette.end(), {entries[i + 2], entries[i + 1], entries[i]});
    EXPECT_EQ(palette, c.palette);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffImport,
    ::testing::Values(
        TiffCase{"Grey8", grey({{0, 128, 255}, {1, 2, 3}}), IMG_TYPE_GREY, {{0, 128, 255}, {1, 2, 3}}, {}},
        TiffCase{"Grey8WhiteIsZero", writeTiff(page(PHOTOMETRIC_MINISWHITE, 1, {{0, 55, 255}})), IMG_TYPE_GREY,
                 {{255, 200, 0}}, {}},
        TiffCase{"Paletted16BitMap", paletted(false), IMG_TYPE_PALETTED, {{0, 1, 2}, {200, 255, 0}},
                 {0, 255, 0, 1, 254, 0, 2, 253, 1}},
        TiffCase{"Paletted8BitValuesInMap", paletted(true), IMG_TYPE_PALETTED, {{0, 1, 2}, {200, 255, 0}},
                 {0, 255, 0, 1, 254, 0, 2, 253, 1}},
        TiffCase{"Rgb8", writeTiff(page(PHOTOMETRIC_RGB, 3, kRgbRows)), IMG_TYPE_RGB, kBgrRows, {}},
        TiffCase{"Rgb8BigEndian", writeTiff(with(page(PHOTOMETRIC_RGB, 3, kRgbRows), [](TiffPage& p) { p.bigEndian = true; })),
                 IMG_TYPE_RGB, kBgrRows, {}},
        TiffCase{"Rgb8LzwStrips",
                 writeTiff(with(page(PHOTOMETRIC_RGB, 3, kRgbRows), [](TiffPage& p) { p.compression = COMPRESSION_LZW; })),
                 IMG_TYPE_RGB, kBgrRows, {}},
        TiffCase{"Rgb8Tiled", writeTiff(with(page(PHOTOMETRIC_RGB, 3, kRgbRows), [](TiffPage& p) { p.tileSide = 16; })),
                 IMG_TYPE_RGB, kBgrRows, {}},
        // Pages not read by rows come through the RGBA reader as colour.
        TiffCase{"Grey16AsColour", writeTiff(page(PHOTOMETRIC_MINISBLACK, 1, {{0x12, 0x34, 0xAB, 0xCD}}, 16)),
                 IMG_TYPE_RGB, {{0x34, 0x34, 0x34, 0xCD, 0xCD, 0xCD}}, {}},
        TiffCase{"BlackWhite1AsColour", writeTiff(page(PHOTOMETRIC_MINISBLACK, 1, {{0x40}}, 1)), IMG_TYPE_RGB,
                 {{0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, {}},
        // A grey page stored bottom row first is turned the right way up.
        TiffCase{"Grey8BottomUp",
                 writeTiff(with(page(PHOTOMETRIC_MINISBLACK, 1, {{1, 2}, {3, 4}}),
                                [](TiffPage& p) { p.orientation = ORIENTATION_BOTLEFT; })),
                 IMG_TYPE_RGB, {{3, 3, 3, 4, 4, 4}, {1, 1, 1, 2, 2, 2}}, {}}),
    [](const ::testing::TestParamInfo<TiffCase>& info) { return std::string(info.param.name); });

uint32_t le32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The little-endian file with the single value of a tag of its first directory replaced.
Bytes withTag(Bytes b, uint16_t tag, uint32_t value)
{
    size_t directory = le32(b, 4);
    unsigned count = b[directory] | (b[directory + 1] << 8);
    for (unsigned i = 0; i < count; ++i) {
        size_t entry = directory + 2 + i * 12;
        if ((b[entry] | (b[entry + 1] << 8)) != tag) continue;
        // A short value sits in the first two bytes of the field.
        bool isShort = b[entry + 2] == 3;
        if (isShort) {
            b[entry + 8] = static_cast<unsigned char>(value);
            b[entry + 9] = static_cast<unsigned char>(value >> 8);
        } else {
            put32(b, entry + 8, value);
        }
    }
    return b;
}

Bytes withDirectoryAt(Bytes b, uint32_t offset)
{
    put32(b, 4, offset);
    return b;
}

Bytes cut(Bytes b, size_t keep)
{
    b.resize(keep);
    return b;
}

std::vector<Bytes> rgbRows(int side)
{
    std::vector<Bytes> rows(side, Bytes(side * 3));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side * 3; ++x) rows[y][x] = static_cast<unsigned char>(x * 5 + y * 11);
    return rows;
}

const Bytes kGood = writeTiff(page(PHOTOMETRIC_RGB, 3, rgbRows(16)));
const Bytes kGoodGrey = grey(std::vector<Bytes>(16, Bytes(16, 9)));

class TiffDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(TiffDamaged, FailsWithItsCodeAndNoImage)
{
    startWith({ModuleSection("TIFF Import", "flttiff.so", "772", "*.TIF;*.TIFF")});
    expectRefused("a.tif", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Files, TiffDamaged,
    ::testing::Values(DamagedFile{"TruncatedHeader", cut(kGood, 6), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"DirectoryPastEnd", withDirectoryAt(kGood, 0xFFFFFF00), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"WidthZero", withTag(kGood, TIFFTAG_IMAGEWIDTH, 0), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"WidthAboveBound", withTag(kGood, TIFFTAG_IMAGEWIDTH, 40000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PixelCountAboveBound",
                                  withTag(withTag(kGood, TIFFTAG_IMAGEWIDTH, 30000), TIFFTAG_IMAGELENGTH, 30000),
                                  FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"ColourStripPastEnd", withTag(kGood, TIFFTAG_STRIPOFFSETS, 0xFFFFFF00), FLT_ERR_UNKNOWN_TYPE},
                      // The file ends 100 bytes into the strip.
                      DamagedFile{"ColourStripRunsPastEnd", withTag(kGood, TIFFTAG_STRIPOFFSETS, kGood.size() - 100),
                                  FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"GreyStripPastEnd", withTag(kGoodGrey, TIFFTAG_STRIPOFFSETS, 0xFFFFFF00), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"GreyStripRunsPastEnd", withTag(kGoodGrey, TIFFTAG_STRIPOFFSETS, kGoodGrey.size() - 100),
                                  FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"EmptyFile", Bytes{}, FLT_ERR_FILE_SIZE}),
    DamagedFileName);

TiffPage withAlpha(uint16_t kind, std::vector<Bytes> rows)
{
    TiffPage p = page(PHOTOMETRIC_RGB, 4, std::move(rows));
    p.extraSamples = {kind};
    return p;
}

// An alpha sample becomes the picture's mask, set where a pixel is at least half opaque; other
// extra samples make none.
TEST_F(FilterTest, TiffAlphaBecomesTheMask)
{
    startWith({ModuleSection("TIFF Import", "flttiff.so", "772", "*.TIF")});
    const std::vector<Bytes> rows = {{1, 2, 3, 255, 1, 2, 3, 0, 1, 2, 3, 128}, {1, 2, 3, 127, 1, 2, 3, 200, 1, 2, 3, 0}};
    struct Case {
        const char* name;
        TiffPage page;
        std::vector<Bytes> mask;
    } cases[] = {
        {"unassociated", withAlpha(EXTRASAMPLE_UNASSALPHA, rows), {{0xA0}, {0x40}}},
        {"associated", withAlpha(EXTRASAMPLE_ASSOCALPHA, rows), {{0xA0}, {0x40}}},
        {"unspecified", withAlpha(EXTRASAMPLE_UNSPECIFIED, rows), {}},
    };
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("t.tif", writeTiff(c.page)));
        ASSERT_EQ(r.result, 1) << c.name << std::hex << r.errorCode;
        EXPECT_EQ(MaskRowsOf(r.drawn.image), c.mask) << c.name;
    }
}

// Beside the mask, the colours arrive without the alpha, composed over white by it: unassociated
// colours from what is stored (libtiff's reader would multiply them by the alpha), associated
// ones divided by it first. A half-transparent (200, 100, 50) becomes (227, 177, 152).
TEST_F(FilterTest, TiffColoursWithAlphaArriveComposedOverWhite)
{
    startWith({ModuleSection("TIFF Import", "flttiff.so", "772", "*.TIF")});
    auto sixteenBit = [](TiffPage p) {
        p.bits = 16;
        p.width /= 2;
        return p;
    };
    struct Case {
        const char* name;
        TiffPage page;
        std::vector<Bytes> rows; // blue, green, red
    } cases[] = {
        {"unassociated", withAlpha(EXTRASAMPLE_UNASSALPHA, {{200, 100, 50, 128, 200, 100, 50, 255}}),
         {{152, 177, 227, 50, 100, 200}}},
        // (128, 64, 32) at half opacity is (255, 128, 64) unmultiplied.
        {"associated", withAlpha(EXTRASAMPLE_ASSOCALPHA, {{128, 64, 32, 128, 10, 20, 30, 255}}),
         {{159, 191, 255, 30, 20, 10}}},
        {"unassociated16",
         sixteenBit(withAlpha(EXTRASAMPLE_UNASSALPHA, {{0xC8, 0xC8, 0x64, 0x64, 0x32, 0x32, 0x80, 0x80}})),
         {{152, 177, 227}}},
    };
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("t.tif", writeTiff(c.page)));
        ASSERT_EQ(r.result, 1) << c.name << std::hex << r.errorCode;
        EXPECT_EQ(RowsOf(r.image), c.rows) << c.name;
    }
}

// The pages of a file are the request's to choose (0, or one past the last, the first); each
// comes with its own size and its own mask, and they can be browsed.
TEST_F(FilterTest, TiffPagesAreChosenByTheRequest)
{
    startWith({ModuleSection("TIFF Import", "flttiff.so", "772", "*.TIF")});
    const std::vector<Bytes> firstRows = {{10, 20}, {30, 40}};
    const Bytes file = writeTiffPages(
        {page(PHOTOMETRIC_MINISBLACK, 1, firstRows), withAlpha(EXTRASAMPLE_UNASSALPHA, {{9, 9, 9, 255, 9, 9, 9, 0}})});
    struct Case {
        LONG pageNumber;
        std::vector<Bytes> mask;
    } cases[] = {{0, {}}, {1, {}}, {2, {{0x80}}}, {3, {}}};
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("p.tif", file), nullptr, 0, c.pageNumber, true);
        ASSERT_EQ(r.result, 1) << c.pageNumber << std::hex << r.errorCode;
        EXPECT_EQ(r.pageCount, 2) << c.pageNumber;
        EXPECT_NE(r.reportFlags & FLT_REPORT_PAGES, 0u) << c.pageNumber;
        ASSERT_NE(r.image, nullptr) << c.pageNumber;
        EXPECT_EQ(MaskRowsOf(r.drawn.image), c.mask) << c.pageNumber;
        if (c.pageNumber == 2) {
            EXPECT_EQ(r.image->height, 1);
            EXPECT_EQ(RowsOf(r.image), (std::vector<Bytes>{{9, 9, 9, 255, 255, 255}})) << "over white";
        } else {
            EXPECT_EQ(RowsOf(r.image), firstRows) << c.pageNumber;
        }
    }
}

// The configuration file the program ships names the TIFF module.
TEST_F(FilterTest, ProgramConfigurationLoadsTheTiffModule)
{
    startProgramFilters();
    ImportResult r = import(writeFile("a.tif", writeTiff(page(PHOTOMETRIC_RGB, 3, kRgbRows))));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.typeId, FLT_TYPE_TIFF);
    EXPECT_EQ(RowsOf(r.image), kBgrRows);
}

} // namespace
