#include "tests/gdiutils/gdutest.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"
#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <cstring>

namespace {

using GduShapesTest = GduTest;

TEST_F(GduShapesTest, EllipseNodeCounts)
{
    struct Case {
        const char* name;
        Angle start, end;
        int pie;
        int capacity;
        int nodes;
    };
    const Case cases[] = {
        {"quarter arc", 0, 90000000, 0, 16, 4},
        {"full ellipse", 0, 360000000, 0, 16, 13},
        // From 45 degrees the turn is cut at 90, 180, 270 and 360: five pieces.
        {"full ellipse from 45 degrees", 45000000, 45000000, 0, 16, 16},
        {"pie of a half circle", 0, 180000000, 1, 18, 9},
        {"arc across 360 degrees is cut there", 350000000, 10000000, 0, 16, 7},
        {"capacity 5", 0, 90000000, 0, 5, 0},
        {"capacity too small for the figure", 0, 360000000, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT points[18];
        BYTE types[18];
        EXPECT_EQ(GduEllipseToPath(0, 0, 1000, 1000, 0, 0, c.start, c.end, 1, c.pie, 0, c.capacity, points, types),
                  c.nodes);
    }
}

TEST_F(GduShapesTest, EllipseAreaAndPlacement)
{
    POINT points[16];
    BYTE types[16];
    const LONG w = 200000, h = 100000;
    int n = GduEllipseToPath(5000, -3000, w, h, 0, 0, 0, 360000000, 1, 0, 0, 16, points, types);
    ASSERT_EQ(n, 13);
    EXPECT_EQ(types[0] & 0x08, 0x08);
    EXPECT_EQ(types[12] & 0x08, 0x08);
    // Points are placed by adding 0.5 and truncating toward zero.
    EXPECT_EQ(points[0].x, 5000 + w / 2);
    EXPECT_EQ(points[0].y, -2999);
    GduDrawContext context;
    GduInitDrawContext(&context, nullptr, nullptr);
    const POINT* poly;
    const INT* counts;
    int total = 0, polygons = 0;
    GduPathToPolygons(&context, types, points, n, &poly, &counts, &total, &polygons, nullptr, nullptr);
    ASSERT_EQ(polygons, 1);
    double expected = 3.14159265358979 * (w / 2.0) * (h / 2.0);
    EXPECT_NEAR(ShoelaceArea(poly, total) / expected, 1.0, 0.002);
}

TEST_F(GduShapesTest, RectanglesPlainRoundedAndTurned)
{
    POINT points[17];
    BYTE types[17];
    EXPECT_EQ(GduRectToPath(0, 0, 100, 50, 10, 0, 16, points, types), 0);
    EXPECT_EQ(GduRectToPath(0, 0, 100, 50, 0, 0, 5, points, types), 5);
    EXPECT_EQ(points[0].x, -49); // -50 + 0.5 truncated toward zero
    EXPECT_EQ(points[0].y, -24);
    EXPECT_EQ(points[2].x, 50);
    EXPECT_EQ(points[2].y, 25);
    const BYTE plain[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(types[i], plain[i]);
    EXPECT_EQ(GduRectToPath(0, 0, 100, 50, 10, 0, 17, points, types), 17);
    EXPECT_EQ(types[0], 0x1C);
    EXPECT_EQ(types[16], 0x98);
    // A quarter turn about the centre: the 100 x 50 rectangle stands 50 wide and 100 high.
    GduRectToPath(1000, 1000, 100, 50, 0, 90000000, 5, points, types);
    WorldRect bounds;
    GduPointsBounds(points, 5, &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 50);
    EXPECT_EQ(bounds.top - bounds.bottom, 100);
    EXPECT_EQ((bounds.right + bounds.left) / 2, 1000);
    GduRectToPoints(1, 9, 5, 2, points, types);
    EXPECT_EQ(points[2].x, 5);
    EXPECT_EQ(points[2].y, 2);
    EXPECT_EQ(types[4], 0x48);
}

// A curve flattened for a stage takes its step count from its box on the device: 4 steps up
// to an extent of 30 device units, 8 from 30, 16 from 160 and 32 from 650. The on-curve points
// stay in world units: the ends and the middle point (10, 15) of this arch.
TEST_F(GduShapesTest, ACurveFlattenedForAStageTakesItsStepsFromTheDeviceBox)
{
    struct Scale {
        LONG factor;
    };
    auto scaled = [](void* stage, int count, const POINT* in, POINT* out) {
        const LONG k = static_cast<const Scale*>(stage)->factor;
        for (int i = 0; i < count; ++i)
            out[i] = POINT{in[i].x * k, in[i].y * k};
        return 1;
    };
    const POINT arch[4] = {{0, 0}, {0, 20}, {20, 20}, {20, 0}};
    struct Case {
        const char* name;
        LONG factor; // 0: no stage
        int steps;
    };
    const Case cases[] = {
        {"no stage: extent 20", 0, 4}, {"twice: 40", 2, 8}, {"ten times: 200", 10, 16}, {"forty times: 800", 40, 32},
    };
    for (const Case& c : cases) {
        Scale scale{c.factor};
        const GduStageMapping mapping{&scale, scaled, nullptr};
        POINT out[33] = {};
        const int steps = GduFlattenCurveForStage(c.factor ? &mapping : nullptr, arch, out);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(out[0].x, 0) << c.name;
        EXPECT_EQ(out[0].y, 0) << c.name;
        EXPECT_EQ(out[steps].x, 20) << c.name;
        EXPECT_EQ(out[steps].y, 0) << c.name;
        EXPECT_EQ(out[steps / 2].x, 10) << c.name;
        EXPECT_EQ(out[steps / 2].y, 15) << c.name;
    }
}

TEST_F(GduShapesTest, UnitsAndPackedWords)
{
    EXPECT_EQ(GduMilsToWorld(0x1FFFF), -254);
    EXPECT_EQ(GduWorldToMils(-253), 0);
    EXPECT_EQ(GduWorldToMils(2540), 10);
    const int16_t mils[4] = {1, -1, 100, 0};
    LONG world[4];
    GduMilsRectToWorld(mils, world);
    EXPECT_EQ(world[1], -254);
    EXPECT_EQ(world[2], 25400);
    GduPackedWord parts;
    GduSplitPackedWord(0xFFFFFFFFu, &parts);
    EXPECT_EQ(parts.low18, 0x3FFFF);
    EXPECT_EQ(parts.high11, 0x7FF);
    DWORD word = 0xE0000000u;
    GduJoinPackedWord(&parts, &word);
    EXPECT_EQ(word, 0x1FFFFFFFu);
}

TEST_F(GduShapesTest, ReversedSubpathKeepsCurvesAndCloses)
{
    TestPath path;
    path.move(0, 0).line(100, 0).curve({100, 50}, {50, 100}, {0, 100}).line(0, 0, 0x4C);
    GduReverseSubpath(path.points.data(), path.types.data(), path.count());
    const BYTE kinds[6] = {0x00, 0x40, 0xC0, 0xC0, 0x80, 0x40};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(path.types[i] & 0xC0, kinds[i]) << i;
    EXPECT_EQ(path.points[2].x, 50); // control points in reverse order
    EXPECT_EQ(path.points[3].x, 100);
    EXPECT_EQ(path.types[0] & 0x08, 0x08);
    EXPECT_EQ(path.types[5] & 0x08, 0x08);
}

TEST_F(GduShapesTest, PathPredicatesAndClosing)
{
    EXPECT_FALSE(GduPathHasOpenSubpath(nullptr, 0));
    TestPath closed = TestPath().rect(0, 0, 10, 10);
    EXPECT_FALSE(GduPathHasOpenSubpath(closed.types.data(), closed.count()));
    TestPath mixed;
    mixed.move(0, 0, 0x00).line(10, 0).line(10, 10);
    mixed.rect(20, 20, 30, 30);
    EXPECT_TRUE(GduPathHasOpenSubpath(mixed.types.data(), mixed.count()));
    EXPECT_TRUE(GduPathHasCloseFlag(mixed.types.data(), mixed.count()));
    std::vector<POINT> out(mixed.points.size() + 2);
    std::vector<BYTE> types(out.size());
    int n = 0;
    GduCloseSubpaths(mixed.points.data(), mixed.types.data(), mixed.count(), out.data(), types.data(), &n);
    EXPECT_EQ(n, mixed.count() + 1);
    EXPECT_EQ(types[3], 0x48);
    EXPECT_EQ(out[3].x, 0);
    int length = 0;
    EXPECT_EQ(GduSubpathLength(mixed.types.data(), mixed.count(), &length), 3);
}

// Little-endian bytes of an old fountain record built field by field.
struct OldFountain {
    std::vector<BYTE> bytes;
    OldFountain& word(int16_t v)
    {
        bytes.push_back(BYTE(v & 0xFF));
        bytes.push_back(BYTE((v >> 8) & 0xFF));
        return *this;
    }
    OldFountain& stop(WORD model, int16_t value, WORD position)
    {
        word(int16_t(model)).word(0).word(0).word(0); // model, palette type, entry
        word(value).word(0x55);                        // the four component bytes
        return word(int16_t(position)).word(0);
    }
};

TEST_F(GduShapesTest, OldFountainRecordsConvert)
{
    OldFountain old;
    old.word(2)                                        // kind: radial
        .word(1).word(0).word(450).word(60).word(-3)   // PostScript block, angle 45.0 degrees
        .word(10)                                      // edge pad
        .word(-900)                                    // angle -90.0 degrees
        .word(-20).word(35)                            // centre offsets
        .word(12).word(3)                              // steps, blend
        .word(3);                                      // stops
    old.stop(2, 0x1234, 0).stop(8, -2, 50).stop(8, 0x7FFF, 100);
    FillFountain f{};
    f.header.type = FillTypeFountain;
    ASSERT_EQ(GduConvertOldFountain(old.bytes.data(), DWORD(old.bytes.size()), &f), 1);
    EXPECT_EQ(f.header.type, FillTypeFountain);
    EXPECT_EQ(f.kind, 2);
    EXPECT_EQ(f.psOptions.screenType, 1);
    EXPECT_EQ(f.psOptions.screenAngle, 45000000);
    EXPECT_EQ(f.psOptions.screenFrequency, 60);
    EXPECT_EQ(f.psOptions.screenParam, -3);
    EXPECT_EQ(f.edgePad, 10);
    EXPECT_EQ(f.angle, -90000000);
    EXPECT_EQ(f.centerX, -20);
    EXPECT_EQ(f.centerY, 35);
    EXPECT_EQ(f.steps, 12);
    EXPECT_EQ(f.blend, 3);
    EXPECT_EQ(f.midPointSwitch, 1);
    EXPECT_EQ(f.midPoint, 50);
    ASSERT_EQ(f.stopCount, 3);
    // Model 2 keeps its four component bytes; model 8 its 16-bit value widened with its sign.
    EXPECT_EQ(f.stops[0].color.comp[0], 0x34);
    EXPECT_EQ(f.stops[0].color.comp[2], 0x55);
    int32_t wide;
    std::memcpy(&wide, f.stops[1].color.comp, 4);
    EXPECT_EQ(wide, -2);
    std::memcpy(&wide, f.stops[2].color.comp, 4);
    EXPECT_EQ(wide, 0x7FFF);
    EXPECT_EQ(f.stops[1].position, 50);
    EXPECT_EQ(f.stops[2].position, 100);

    // A count beyond the bytes held takes only the whole stops there are; a short head fails.
    std::vector<BYTE> cut(old.bytes.begin(), old.bytes.end() - 20);
    ASSERT_EQ(GduConvertOldFountain(cut.data(), DWORD(cut.size()), &f), 1);
    EXPECT_EQ(f.stopCount, 1);
    EXPECT_EQ(GduConvertOldFountain(old.bytes.data(), 25, &f), 0);
    std::vector<BYTE> many = old.bytes;
    many[24] = 0xFF;
    many[25] = 0x7F;
    for (int i = 0; i < 120; ++i)
        many.insert(many.end(), old.bytes.end() - 16, old.bytes.end());
    ASSERT_EQ(GduConvertOldFountain(many.data(), DWORD(many.size()), &f), 1);
    EXPECT_EQ(f.stopCount, FILL_FOUNTAIN_MAX_STOPS);
}

} // namespace

namespace {

TEST(GduDibTest, HeadersTablesAndBlocks)
{
    BITMAPINFOHEADER h;
    GduInitDibHeader(&h, 3, 2, 24);
    EXPECT_EQ(h.biSizeImage, 24u); // 12 bytes a row
    struct Case {
        int depth;
        int bits;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {2, 4}, {3, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 24}, {32, 24}};
    for (const Case& c : cases) {
        GduInitDibHeader(&h, 10, 10, c.depth);
        EXPECT_EQ(h.biBitCount, c.bits) << c.depth;
    }
    GduInitDibHeader(&h, 10, 10, 24);
    EXPECT_EQ(GduDibColorCount(&h), 0);
    h.biBitCount = 8;
    h.biClrUsed = 0xFFFFFFFF; // a damaged count is held to 256
    EXPECT_EQ(GduDibColorCount(&h), 256);

    HGLOBAL block = GduAllocDib(16, 4, 8, nullptr, 0);
    ASSERT_NE(block, nullptr);
    const auto* dib = static_cast<const BYTE*>(GlobalLock(block));
    EXPECT_EQ(GduDibColorCount(dib), 236);
    EXPECT_EQ(GduDibColorTableSize(dib), 236 * 4);
    EXPECT_EQ(GduDibBits(dib) - dib, 40 + 236 * 4);
    EXPECT_EQ(GduDibWidth(dib), 16);
    EXPECT_EQ(GduDibHeight(dib), 4);
    EXPECT_EQ(GduDibBitCount(dib), 8);
    GlobalUnlock(block);
    GlobalFree(block);
    HGLOBAL mono = GduAllocDib(9, 1, 1, nullptr, 0);
    ASSERT_NE(mono, nullptr);
    const auto* m = static_cast<const BYTE*>(GlobalLock(mono));
    EXPECT_EQ(m[40 + 4], 255); // the second entry is white
    GlobalUnlock(mono);
    GlobalFree(mono);
    EXPECT_EQ(GduAllocDib(0, 5, 8, nullptr, 0), nullptr);
    EXPECT_EQ(GduAllocDib(2147483647, 2147483647, 24, nullptr, 0), nullptr);

    WorldRect r{10, 0, 0, 10};
    GduNormalizeRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 10);
    BYTE quad[5];
    GduQuadNodeTypes(quad);
    EXPECT_EQ(quad[0], 8);
    EXPECT_EQ(quad[4], 72);
}

} // namespace


namespace {

using GduImageDibTest = GduCanvasTest;

// The block's header, table and pixel rows, read back.
struct DibView {
    HGLOBAL block;
    const BYTE* dib;
    explicit DibView(HGLOBAL b) : block(b), dib(static_cast<const BYTE*>(GlobalLock(b))) {}
    ~DibView()
    {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    DibView(const DibView&) = delete;
    DibView& operator=(const DibView&) = delete;
    const BYTE* row(int y) const
    {
        const int stride = ((GduDibWidth(dib) * GduDibBitCount(dib) + 31) >> 5) * 4;
        return GduDibBits(dib) + stride * y;
    }
};

TEST_F(GduImageDibTest, ImagesBecomePackedDibsOfTheirDepth)
{
    ImgPaintContext* conversion = ImgCreatePaintContext();
    ASSERT_NE(conversion, nullptr);
    // 24-bit colour: the rows as they are (blue, green, red), row 0 at the bottom in both.
    ImgImage* rgb = ImgCreate(IMG_TYPE_RGB, 3, 2, 96, 96);
    ASSERT_NE(rgb, nullptr);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            BYTE* p = rgb->pixels + rgb->rowBytes * y + 3 * x;
            p[0] = BYTE(10 * x + y);
            p[1] = BYTE(100 + x);
            p[2] = BYTE(200 + y);
        }
    HGLOBAL block = GduImageToDib(&context, conversion, rgb);
    ASSERT_NE(block, nullptr);
    {
        DibView v(block);
        EXPECT_EQ(GduDibWidth(v.dib), 3);
        EXPECT_EQ(GduDibHeight(v.dib), 2);
        EXPECT_EQ(GduDibBitCount(v.dib), 24);
        EXPECT_EQ(GduDibColorCount(v.dib), 0);
        EXPECT_EQ(v.row(1)[3 * 2 + 0], 21);
        EXPECT_EQ(v.row(1)[3 * 2 + 1], 102);
        EXPECT_EQ(v.row(1)[3 * 2 + 2], 201);
        EXPECT_EQ(v.row(0)[0], 0);
    }
    ImgDestroy(rgb);

    // An 8-bit paletted image: its indices, and its table as blue, green, red entries.
    ImgImage* paletted = ImgCreate(IMG_TYPE_PAL236, 4, 1, 96, 96);
    ASSERT_NE(paletted, nullptr);
    ASSERT_TRUE(ImgSetColorTableEntry(paletted->colorTable, 7, 11, 22, 33));
    for (int x = 0; x < 4; ++x)
        paletted->pixels[x] = BYTE(x + 5);
    block = GduImageToDib(&context, conversion, paletted);
    ASSERT_NE(block, nullptr);
    {
        DibView v(block);
        EXPECT_EQ(GduDibBitCount(v.dib), 8);
        EXPECT_EQ(GduDibColorCount(v.dib), 236);
        const BYTE* entry = v.dib + 40 + 4 * 7;
        EXPECT_EQ(entry[0], 33);
        EXPECT_EQ(entry[1], 22);
        EXPECT_EQ(entry[2], 11);
        EXPECT_EQ(entry[3], 0);
        EXPECT_EQ(v.row(0)[2], 7);
    }
    ImgDestroy(paletted);

    // A 1-bit mask: black and white table, the bits as they are.
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, 8, 1, 96, 96);
    ASSERT_NE(bits, nullptr);
    bits->pixels[0] = 0xA5;
    block = GduImageToDib(&context, conversion, bits);
    ASSERT_NE(block, nullptr);
    {
        DibView v(block);
        EXPECT_EQ(GduDibBitCount(v.dib), 1);
        EXPECT_EQ(v.dib[40 + 4], 255);
        EXPECT_EQ(v.dib[40], 0);
        EXPECT_EQ(v.row(0)[0], 0xA5);
    }
    ImgDestroy(bits);

    EXPECT_EQ(GduImageToDib(&context, conversion, nullptr), nullptr);
    ImgDestroyPaintContext(conversion);
}

// A pass-through block: the signed 16-bit count, then the bytes.
std::vector<BYTE> passBlock(const std::string& text, int16_t count)
{
    std::vector<BYTE> block(2 + text.size());
    std::memcpy(block.data(), &count, 2);
    std::memcpy(block.data() + 2, text.data(), text.size());
    return block;
}

// Into a 10-byte memory file: whole blocks are written; the first short write sets the error
// flag and every later block of the job is skipped.
TEST(GduPassThroughTest, BlocksGoToTheFileUntilAWriteFallsShort)
{
    char memory[10] = {};
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = memory;
    info.cchBuffer = sizeof memory;
    HMMIO file = mmioOpen(nullptr, &info, MMIO_READWRITE);
    ASSERT_NE(file, nullptr);
    GduPostScriptOutput output{GduPostScriptToFile | 0x1, file, 0};
    const struct {
        const char* text;
        int16_t count;
        int result;
        BYTE errorFlag;
    } steps[] = {
        {"%!PS\n", 5, 1, 0},
        {"", 0, 1, 0},
        {"gsave\n", 6, 0, 1}, // 5 bytes left: a short write
        {"x", 1, 0, 1},        // skipped once the flag is set
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        std::vector<BYTE> block = passBlock(step.text, step.count);
        EXPECT_EQ(GduPassThrough(&output, block.data()), step.result);
        EXPECT_EQ(output.errorFlag, step.errorFlag);
    }
    EXPECT_EQ(std::memcmp(memory, "%!PS\ngsave", 10), 0);
    mmioClose(file, 0);

    // A negative count is a broken block; output meant for a printer needs its device.
    GduPostScriptOutput broken{GduPostScriptToFile, nullptr, 0};
    std::vector<BYTE> negative = passBlock("", -4);
    EXPECT_EQ(GduPassThrough(&broken, negative.data()), 0);
    EXPECT_EQ(broken.errorFlag, 1);
    GduPostScriptOutput printer{0, nullptr, 0};
    std::vector<BYTE> text = passBlock("%!", 2);
    EXPECT_EQ(GduPassThrough(&printer, text.data()), 0);
    EXPECT_EQ(printer.errorFlag, 1);
}

// Blocks meant for a printer go into its job as they are: a page written in PostScript prints
// as written. A printer without a job refuses a block, which sets the error flag, and the
// later blocks of the job are skipped.
class GduPrinterPassThroughTest : public testing_support::DriveTest {
protected:
    // Only the built-in file printer: no print server is asked.
    void SetUp() override
    {
        DriveTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        DriveTest::TearDown();
    }
};

TEST_F(GduPrinterPassThroughTest, BlocksGoIntoThePrintersJobUntilOneIsRefused)
{
    HDC dc = CreateDC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ScaledDC* sdc = SdcAttachDC(dc);
    ASSERT_NE(sdc, nullptr);
    GduPostScriptOutput output{0, sdc, 0};

    // Without a job the printer takes nothing.
    const std::string page = "0 1 0 setrgbcolor 72 72 144 144 rectfill showpage\n";
    std::vector<BYTE> block = passBlock(page, int16_t(page.size()));
    EXPECT_EQ(GduPassThrough(&output, block.data()), 0);
    EXPECT_EQ(output.errorFlag, 1);
    output.errorFlag = 0;

    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Pass-through";
    info.lpszOutput = "D:\\pass.ps";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    const std::string header = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
    const std::string trailer = "%%EOF\n";
    for (const std::string& text : {header, std::string(), page, trailer}) {
        SCOPED_TRACE(text);
        std::vector<BYTE> piece = passBlock(text, int16_t(text.size()));
        EXPECT_EQ(GduPassThrough(&output, piece.data()), 1);
        EXPECT_EQ(output.errorFlag, 0);
    }
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    SdcDetachDC(sdc);
    DeleteDC(dc);

    EXPECT_EQ(testing_support::ReadHostFile(host("pass.ps")), header + page + trailer);
    testing_support::RenderedPage rendered;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("pass.ps"), 72, 1, &rendered, &messages)) << messages;
    EXPECT_EQ(rendered.pixel(100, 792 - 100), 0x00FF00u);
    EXPECT_EQ(rendered.pixel(300, 300), 0xFFFFFFu);
}

} // namespace
