#include "tests/filters/filterfixture.h"

#include "filters/fltdetect.h"
#include "imaging/imgimage.h"

#include <gif_lib.h>

namespace {

using Bytes = std::vector<unsigned char>;
using Colours = std::vector<GifColorType>;

int appendBytes(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// The first picture of a test file: its place on the screen, its own colour table (none when
// empty) and its rows, top first.
struct Picture {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Bytes> rows;
    Colours local;
    bool interlaced = false;
    int transparentIndex = -1; // a graphics control block before the picture when >= 0
};

Picture plain(std::vector<Bytes> rows)
{
    Picture p;
    p.width = static_cast<int>(rows[0].size());
    p.height = static_cast<int>(rows.size());
    p.rows = std::move(rows);
    return p;
}

// Colour table sizes are powers of two: the table is filled with distinct colours.
Colours table(int count)
{
    Colours c(count);
    for (int i = 0; i < count; ++i)
        c[i] = {static_cast<GifByteType>(i * 7), static_cast<GifByteType>(255 - i), static_cast<GifByteType>(i)};
    return c;
}

Bytes writeGifPictures(int screenWidth, int screenHeight, const Colours& global, int background,
                       const std::vector<Picture>& pictures)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    EGifSetGifVersion(gif, true);
    ColorMapObject* globalMap = global.empty() ? nullptr : GifMakeMapObject(static_cast<int>(global.size()), global.data());
    EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, background, globalMap);
    for (const Picture& p : pictures) {
        ColorMapObject* localMap =
            p.local.empty() ? nullptr : GifMakeMapObject(static_cast<int>(p.local.size()), p.local.data());
        if (p.transparentIndex >= 0) {
            GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(p.transparentIndex)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        EGifPutImageDesc(gif, p.left, p.top, p.width, p.height, p.interlaced, localMap);
        // An interlaced picture stores every eighth row from 0, every eighth from 4, every fourth
        // from 2, then every second from 1.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < (p.interlaced ? 4 : 1); ++pass)
            for (int y = p.interlaced ? start[pass] : 0; y < p.height; y += p.interlaced ? step[pass] : 1)
                EGifPutLine(gif, const_cast<GifPixelType*>(p.rows[y].data()), p.width);
        GifFreeMapObject(localMap);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(globalMap);
    return out;
}

Bytes writeGif(int screenWidth, int screenHeight, const Colours& global, int background, Picture p)
{
    return writeGifPictures(screenWidth, screenHeight, global, background, {p});
}

constexpr size_t kScreenFlags = 10;
constexpr size_t kGlobalTable = 13;

// The file with its global colour table cut to 2^bits entries, or removed when bits is 0.
Bytes withGlobalTableBits(Bytes file, int bits)
{
    size_t had = size_t(3) << ((file[kScreenFlags] & 7) + 1);
    size_t keep = bits ? size_t(3) << bits : 0;
    file.erase(file.begin() + kGlobalTable + keep, file.begin() + kGlobalTable + had);
    file[kScreenFlags] = static_cast<unsigned char>(bits ? (file[kScreenFlags] & 0xF8) | (bits - 1) : file[kScreenFlags] & 0x78);
    return file;
}

Bytes rgbOf(const Colours& colours)
{
    Bytes b;
    for (const GifColorType& c : colours) b.insert(b.end(), {c.Red, c.Green, c.Blue});
    return b;
}

struct GifCase {
    const char* name;
    Bytes file;
    std::vector<Bytes> rows;
    Bytes palette; // red, green, blue entries of the image's table
};

class GifImport : public FilterTest, public ::testing::WithParamInterface<GifCase> {};

TEST_P(GifImport, PicturePixelsAndColoursArrive)
{
    const GifCase& c = GetParam();
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    ImportResult r = import(writeFile("a.gif", c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.typeId, FLT_TYPE_GIF);
    EXPECT_EQ(r.image->type, IMG_TYPE_PALETTED);
    EXPECT_EQ(RowsOf(r.image), c.rows);
    ASSERT_NE(r.image->colorTable, nullptr);
    ASSERT_EQ(static_cast<size_t>(r.image->colorTable->count) * 3, c.palette.size());
    const BYTE* entries = ImgTableEntries(r.image->colorTable);
    Bytes palette;
    for (size_t i = 0; i < c.palette.size(); i += 3) palette.insert(palette.end(), {entries[i + 2], entries[i + 1], entries[i]});
    EXPECT_EQ(palette, c.palette);
}

Picture interlacedTen()
{
    std::vector<Bytes> rows;
    for (unsigned char y = 0; y < 10; ++y) rows.push_back({y});
    Picture p = plain(rows);
    p.interlaced = true;
    return p;
}

Picture placed(int left, int top, std::vector<Bytes> rows)
{
    Picture p = plain(std::move(rows));
    p.left = left;
    p.top = top;
    return p;
}

Picture withLocal(Picture p, Colours local)
{
    p.local = std::move(local);
    return p;
}

Picture transparent(Picture p, int index)
{
    p.transparentIndex = index;
    return p;
}

const std::vector<Bytes> kRows = {{0, 1, 2}, {3, 2, 1}};

INSTANTIATE_TEST_SUITE_P(
    Kinds, GifImport,
    ::testing::Values(
        GifCase{"GlobalTable", writeGif(3, 2, table(4), 0, plain(kRows)), kRows, rgbOf(table(4))},
        GifCase{"LocalTableWins", writeGif(3, 2, table(2), 0, withLocal(plain(kRows), table(8))), kRows,
                rgbOf(table(8))},
        GifCase{"InterlacedRowsInOrder", writeGif(1, 10, table(16), 0, interlacedTen()),
                {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}, rgbOf(table(16))},
        // Screen pixels outside the picture take the background colour.
        GifCase{"PictureInsideScreen", writeGif(4, 3, table(4), 3, placed(1, 1, {{1, 2}})),
                {{3, 3, 3, 3}, {3, 1, 2, 3}, {3, 3, 3, 3}}, rgbOf(table(4))},
        GifCase{"PictureCutAtScreenEdge", writeGif(2, 2, table(4), 2, placed(1, 1, {{1, 1, 1}, {1, 1, 1}})),
                {{2, 2}, {2, 1}}, rgbOf(table(4))},
        // The transparent colour comes as the mask (below); the picture keeps its indices.
        GifCase{"TransparentColourKeepsIndices", writeGif(3, 2, table(4), 0, transparent(plain(kRows), 1)), kRows,
                rgbOf(table(4))},
        // Written with 8-bit codes, then its table cut to two colours: indices past the table
        // take the first colour.
        GifCase{"IndexPastTableTakesFirstColour",
                withGlobalTableBits(writeGif(3, 1, table(256), 0, plain({{1, 200, 0}})), 1), {{1, 0, 0}},
                rgbOf(table(2))}),
    [](const ::testing::TestParamInfo<GifCase>& info) { return std::string(info.param.name); });

// Neither the screen nor the picture has a colour table: the indices are shades of grey.
TEST_F(FilterTest, GifWithoutColourTableIsGrey)
{
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    ImportResult r = import(writeFile("a.gif", withGlobalTableBits(writeGif(3, 2, table(4), 0, plain(kRows)), 0)));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.image->type, IMG_TYPE_GREY);
    EXPECT_EQ(RowsOf(r.image), kRows);
}

// The transparent colour of a graphics control block makes the mask: every screen pixel of
// another colour is shown, the background around the picture included.
TEST_F(FilterTest, TransparentGifGetsItsMask)
{
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Bytes> mask;
    } cases[] = {
        {"colour 1", writeGif(3, 2, table(4), 0, transparent(plain(kRows), 1)), {{0xA0}, {0xC0}}},
        {"background", writeGif(4, 3, table(4), 3, transparent(placed(1, 1, {{1, 2}}), 3)), {{0x00}, {0x60}, {0x00}}},
        {"none", writeGif(3, 2, table(4), 0, plain(kRows)), {}},
        // An index past the table hides the pixels stored with it, which here are none.
        {"past the table", writeGif(3, 2, table(4), 0, transparent(plain(kRows), 9)), {{0xE0}, {0xE0}}},
    };
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("t.gif", c.file));
        ASSERT_EQ(r.result, 1) << c.name << std::hex << r.errorCode;
        EXPECT_EQ(MaskRowsOf(r.drawn.image), c.mask) << c.name;
    }
}

// A file of several pictures is a source of several pages: the request's page number chooses
// the picture (0, or one past the last, the first), which comes alone on the screen with its own
// mask; the pages can be browsed. A single picture has nothing to browse, also when a
// transparent one's second page is its mask.
TEST_F(FilterTest, GifPicturesArePagesToChooseFrom)
{
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    const std::vector<Bytes> second = {{2, 2, 2}, {1, 0, 3}};
    const Bytes twoPictures = writeGifPictures(3, 2, table(4), 0, {plain(kRows), transparent(plain(second), 3)});
    struct Case {
        const char* name;
        Bytes file;
        LONG pageNumber;
        LONG pageCount;
        std::vector<Bytes> rows;
        std::vector<Bytes> mask;
        bool browsed;
    } cases[] = {
        {"none chosen", twoPictures, 0, 2, kRows, {}, true},
        {"first", twoPictures, 1, 2, kRows, {}, true},
        {"second, with its own mask", twoPictures, 2, 2, second, {{0xE0}, {0xC0}}, true},
        {"past the last", twoPictures, 3, 2, kRows, {}, true},
        {"one transparent picture", writeGif(3, 2, table(4), 0, transparent(plain(kRows), 1)), 0, 2, kRows,
         {{0xA0}, {0xC0}}, false},
        {"one picture", writeGif(3, 2, table(4), 0, plain(kRows)), 0, 1, kRows, {}, false},
    };
    for (const Case& c : cases) {
        ImportResult r = import(writeFile("p.gif", c.file), nullptr, 0, c.pageNumber, true);
        ASSERT_EQ(r.result, 1) << c.name << std::hex << r.errorCode;
        EXPECT_EQ(r.pageCount, c.pageCount) << c.name;
        EXPECT_EQ(RowsOf(r.image), c.rows) << c.name;
        EXPECT_EQ(MaskRowsOf(r.drawn.image), c.mask) << c.name;
        EXPECT_EQ((r.reportFlags & FLT_REPORT_PAGES) != 0, c.browsed) << c.name;
    }
}

Bytes cut(Bytes b, size_t keep);

// A damaged picture after good ones ends the pages there; the good ones still come in.
TEST_F(FilterTest, GifPagesEndAtADamagedPicture)
{
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    const Bytes three = writeGifPictures(3, 2, table(4), 0, {plain(kRows), plain(kRows), plain(kRows)});
    // Cut inside the third picture's data.
    ImportResult r = import(writeFile("p.gif", cut(three, three.size() - 6)), nullptr, 0, 2);
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.pageCount, 2);
    EXPECT_EQ(RowsOf(r.image), kRows);
}

void put16(Bytes& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

Bytes withScreen(Bytes file, unsigned width, unsigned height)
{
    put16(file, 6, width);
    put16(file, 8, height);
    return file;
}

std::vector<Bytes> pattern(int side)
{
    std::vector<Bytes> rows(side, Bytes(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) rows[y][x] = static_cast<unsigned char>((x * 7 + y * 13) % 16);
    return rows;
}

const Bytes kGood = writeGif(16, 16, table(16), 0, plain(pattern(16)));
// The picture descriptor follows the 48-byte global table: its width is at 5.
constexpr size_t kPictureWidth = kGlobalTable + 48 + 5;

Bytes cut(Bytes b, size_t keep)
{
    b.resize(keep);
    return b;
}

Bytes withPictureWidth(Bytes b, unsigned width)
{
    put16(b, kPictureWidth, width);
    return b;
}

Bytes withoutPicture(Bytes b)
{
    b.resize(kGlobalTable + 48);
    b.push_back(';');
    return b;
}

class GifDamaged : public FilterTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(GifDamaged, FailsWithItsCodeAndNoImage)
{
    startWith({ModuleSection("GIF Import", "fltgif.so", "773", "*.GIF")});
    expectRefused("a.gif", GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Files, GifDamaged,
    ::testing::Values(DamagedFile{"TruncatedInData", cut(kGood, kGood.size() - 12), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"TruncatedInColourTable", cut(kGood, 20), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"TruncatedInScreen", cut(kGood, 9), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"ScreenWidthZero", withScreen(kGood, 0, 16), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"ScreenSideAboveBound", withScreen(kGood, 40000, 1), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"ScreenPixelsAboveBound", withScreen(kGood, 30000, 30000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PictureSideAboveBound", withPictureWidth(kGood, 40000), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"PictureClaimsMoreThanData", withPictureWidth(kGood, 64), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"NoPicture", withoutPicture(kGood), FLT_ERR_UNKNOWN_TYPE},
                      DamagedFile{"EmptyFile", Bytes{}, FLT_ERR_FILE_SIZE}),
    DamagedFileName);

// The configuration file the program ships names the GIF module.
TEST_F(FilterTest, ProgramConfigurationLoadsTheGifModule)
{
    startProgramFilters();
    ImportResult r = import(writeFile("a.gif", writeGif(3, 2, table(4), 0, plain(kRows))));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    EXPECT_EQ(r.typeId, FLT_TYPE_GIF);
    EXPECT_EQ(RowsOf(r.image), kRows);
}

} // namespace
