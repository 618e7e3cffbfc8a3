// The services table and the default drawing table that filters receive, the drawing of a raster
// result into a drawing table, and the colour-transform services.
#include "tests/filters/filterfixture.h"

#include "colour/colour.h"
#include "filters/fltcolor.h"
#include "filters/fltservices.h"
#include "fonts/fontmanager.h"
#include "foundation/affine.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "tests/players/zmf/zmf_test_util.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udximage.h"

#include <png.h>

#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

const void* slotOf(const void* table, int n)
{
    const void* slot = nullptr;
    memcpy(&slot, static_cast<const char*>(table) + n * sizeof(void*), sizeof slot);
    return slot;
}

template <typename F> const void* address(F* function) { return reinterpret_cast<const void*>(function); }

void appendBytes(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A PNG of grey or RGB pixels with a resolution in dots per metre (0: none).
Bytes writePng(int width, int height, int colourType, int depth, int dotsPerMetre, const Bytes& pixels)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (dotsPerMetre) png_set_pHYs(png, info, dotsPerMetre, dotsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    Bytes copy = pixels;
    for (int y = 0; y < height; ++y) png_write_row(png, copy.data() + y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}


TEST_F(FilterTest, EveryRequestCarriesTheOneServicesTableWithEverySlotFilled)
{
    EXPECT_EQ(FltMgrGetServiceTable(), nullptr);
    startProgramFilters();
    const FilterServiceTable* services = FltMgrGetServiceTable();
    ASSERT_NE(services, nullptr);
    static_assert(sizeof(FilterServiceTable) == FILTER_SERVICE_SLOTS * sizeof(void*), "one pointer a slot");
    static_assert(sizeof(FilterDrawingTable) == FILTER_DRAWING_SLOTS * sizeof(void*), "one pointer a slot");
    for (int n = 0; n < FILTER_SERVICE_SLOTS; ++n) EXPECT_NE(slotOf(services, n), nullptr) << "slot " << n;

    const std::string a = writeFile("a.png", {}), b = writeFile("b.png", {});
    FilterRequest first = requestFor(a, 0);
    FilterRequest second = requestFor(b, 0);
    (void)FltMgrOpenSource(&first);
    (void)FltMgrOpenSource(&second);
    EXPECT_EQ(first.services, services);
    EXPECT_EQ(second.services, services);
    FltMgrShutdown();
    EXPECT_EQ(FltMgrGetServiceTable(), nullptr);
}

// Slot n sits n pointers into the table; samples from each group of the table.
TEST_F(FilterTest, ServicesSitInTheirSlots)
{
    startProgramFilters();
    const FilterServiceTable* services = FltMgrGetServiceTable();
    ASSERT_NE(services, nullptr);
    const struct {
        int slot;
        const void* procedure;
    } cases[] = {
        {0, address(&FltMgrConvert)},          {2, address(&FltMgrOpenSource)},
        {3, address(&FltMgrCloseSource)},      {5, address(&UdxOpen)},
        {12, address(&UdxGetImage)},           {14, address(&UdxCreateImage)},
        {15, address(&UdxReleaseImage)},       {19, address(&UdxBeginPage)},
        {26, address(&UdxDrawRectangle)},      {59, address(&MatInvert)},
        {61, address(&MatSetIdentity)},        {71, address(&ImgCreateImageLike)},
        {81, address(&ImgCreate)},             {93, address(&ClrLabToRgb)},
        {102, address(&FltColorApplyToArea)},  {106, address(&FltColorMapError)},
        {129, address(&UdxGetLargestImageVariant)}, {132, address(&ImgPutMappedRows)},
        {133, address(&ImgCreateColorTable)},  {135, address(&ImgClassifyColorTable)},
        {138, address(&FMGetFontInfo)},
    };
    for (const auto& c : cases) EXPECT_EQ(slotOf(services, c.slot), c.procedure) << "slot " << c.slot;
}

// Filters name fonts by face: the font slots give the installed face, or the one the font mapper
// maps a missing face to, with the style and whether the face was substituted.
TEST_F(FilterTest, FontSlotsResolveFaceNamesThroughTheFontMapper)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    startProgramFilters();
    const FilterServiceTable* services = FltMgrGetServiceTable();
    ASSERT_NE(services, nullptr);
    auto faceOf = [](int32_t font) {
        FMFontInfo info = {};
        return std::string(FMGetFontInfo(font, &info) ? info.faceName : "");
    };
    constexpr DWORD kBold = 0x1000, kUnderline = 0x40000;
    const struct {
        const char* face;
        DWORD style;
        const char* resolved;
    } cases[] = {
        {"Liberation Serif", kBold, "Liberation Serif"},
        {"Arial Narrow", kBold | kUnderline, "Liberation Sans"}, // nearest by PANOSE
    };
    for (const auto& c : cases) {
        int32_t font = -1;
        DWORD style = 0;
        int substituted = -1;
        EXPECT_EQ(services->FMResolveFontName(c.face, c.style, nullptr, &font, &style, 0, &substituted), 1) << c.face;
        EXPECT_EQ(faceOf(font), c.resolved) << c.face;
        EXPECT_EQ(style, c.style) << c.face;
        EXPECT_EQ(substituted, 0) << c.face;
    }

    void* list = services->FMNewFontRequestList();
    ASSERT_NE(list, nullptr);
    const int serif = services->FMAddFontRequest(list, "Liberation Serif", kBold, nullptr);
    const int narrow = services->FMAddFontRequest(list, "Arial Narrow", kBold | kUnderline, nullptr);
    EXPECT_EQ(services->FMAddFontRequest(list, "Liberation Serif", kBold, nullptr), serif);
    EXPECT_NE(narrow, serif);
    EXPECT_EQ(services->FMResolveFontRequests(list, 1, nullptr), 0);
    for (const auto& c : cases) {
        int32_t font = -1;
        DWORD style = 0;
        EXPECT_EQ(services->FMGetResolvedFont(list, &c == cases ? serif : narrow, &font, &style), 1) << c.face;
        EXPECT_EQ(faceOf(font), c.resolved) << c.face;
        EXPECT_EQ(style, c.style) << c.face;
    }
    services->FMFreeFontRequestList(list);
}

TEST(FilterGreyPalette, OnlyTheFullRampIsGrey)
{
    BYTE ramp[256 * 3];
    for (int i = 0; i < 256 * 3; ++i) ramp[i] = static_cast<BYTE>(i / 3);
    BYTE offByOne[256 * 3];
    memcpy(offByOne, ramp, sizeof ramp);
    offByOne[7 * 3 + 2] = 8;
    const struct {
        const char* name;
        LONG count;
        const BYTE* palette;
        LONG grey;
    } cases[] = {
        {"ramp", 256, ramp, 1},
        {"255 entries", 255, ramp, 0},
        {"entry 7 is (7, 7, 8)", 256, offByOne, 0},
        {"no palette", 256, nullptr, 0},
    };
    for (const auto& c : cases) {
        FilterRequest request{};
        request.paletteCount = c.count;
        request.palette = c.palette;
        EXPECT_EQ(FltMgrIsGreyPalette(&request), c.grey) << c.name;
    }
}

TEST_F(FilterTest, TwoEntryTablesAreClassifiedThroughTheirSlot)
{
    startProgramFilters();
    const FilterServiceTable* services = FltMgrGetServiceTable();
    const struct {
        BYTE first, second;
        WORD kind;
    } cases[] = {{0, 255, IMG_TABLE_BLACK_WHITE}, {255, 0, IMG_TABLE_GREYS}};
    for (const auto& c : cases) {
        ImgColorTable* table = services->ImgCreateColorTable(IMG_TABLE_GENERAL, 2);
        ASSERT_NE(table, nullptr);
        services->ImgSetColorTableEntry(table, 0, c.first, c.first, c.first);
        services->ImgSetColorTableEntry(table, 1, c.second, c.second, c.second);
        services->ImgClassifyColorTable(table);
        EXPECT_EQ(table->kind, c.kind) << int(c.first);
        ImgDestroyColorTable(table);
    }
}

// ---- the default drawing table -----------------------------------------------------------

struct Calls {
    std::vector<std::string> names;
};

Calls* callsOf(void* user) { return static_cast<Calls*>(user); }

class DefaultDrawingTest : public FilterTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        startProgramFilters();
        m_table = FltMgrGetDefaultDrawingTable();
        ASSERT_NE(m_table, nullptr);
        m_pipeline.user = &m_calls;
        m_pipeline.queryCapability = [](void*, int, const void*) -> LONG { return 1; };
        m_pipeline.beginPage = [](void* user) -> LONG {
            callsOf(user)->names.push_back("pipeline BeginPage");
            return 0;
        };
        m_pipeline.beginGroup = [](void* user) -> LONG {
            callsOf(user)->names.push_back("pipeline BeginGroup");
            return 0;
        };
        m_pipeline.drawRectangle = [](void* user, auto...) -> LONG {
            callsOf(user)->names.push_back("pipeline DrawRectangle");
            return 0;
        };
        m_pipeline.drawPath = [](void* user, auto...) -> LONG {
            callsOf(user)->names.push_back("pipeline DrawPath");
            return 0;
        };
        m_head = UdxOpen(UdxDeviceCallbacks, &m_pipeline);
        ASSERT_NE(m_head, nullptr);
        m_table->receiver = m_head;
    }
    void TearDown() override
    {
        FltMgrClearClientTable();
        if (m_head) UdxClose(m_head);
        FilterTest::TearDown();
    }

    UdxTestLibrary m_library;
    Calls m_calls;
    UdxCallbackTable m_pipeline{};
    WUdxHead* m_head = nullptr;
    FilterDrawingTable* m_table = nullptr;
};

TEST_F(DefaultDrawingTest, WithoutAClientTablePagesAndObjectsGoToTheHead)
{
    const LONG record[16] = {};
    EXPECT_EQ(m_table->BeginSlide(m_head, record), 0);
    EXPECT_EQ(m_table->BeginObject(m_head, record), 0);
    EXPECT_EQ(m_calls.names, (std::vector<std::string>{"pipeline BeginPage", "pipeline BeginGroup"}));
    // Operations the pipeline lacks answer 0 and draw nothing; so does 8-bit text.
    EXPECT_EQ(m_table->AddSound(m_head, record), 0);
    EXPECT_EQ(m_table->Query(m_head, 0, record), 0);
    EXPECT_EQ(m_table->DrawTextA(m_head, nullptr, 0, 0, 0, 0, nullptr, nullptr, "abc", 3, nullptr), 0);
    EXPECT_EQ(m_calls.names.size(), 2u);
    // The two reserved words hold no procedure.
    EXPECT_EQ(m_table->Reserved30, nullptr);
    EXPECT_EQ(m_table->QueryCapability, nullptr);
}

// Slot 9 plays the metafile text form of the "OrvexMetafile" clipboard data; slots 122 and 123
// keep the one shared text-form player.
TEST_F(DefaultDrawingTest, TheTextFormPlaysAndItsSharedPlayerIsKeptOnce)
{
    const FilterServiceTable* services = FltMgrGetServiceTable();
    const std::string text =
        "@OrvexMF 401 0 0 1200 1200\r\n{\r\n@uF 0 255 255 0\r\n@xO\r\n@r 300 900 200 100 0 0\r\n}\r\n";
    {
        ZmfMemFile file(std::vector<uint8_t>(text.begin(), text.end()));
        EXPECT_EQ(services->ZmfPlayMmio(m_head, file.Mmio()), 1);
    }
    EXPECT_FALSE(m_calls.names.empty()) << "the rectangle reached the pipeline";

    void* player = services->ZmfOpenCurrentPlayer(m_head);
    EXPECT_NE(player, nullptr);
    EXPECT_EQ(services->ZmfOpenCurrentPlayer(m_head), nullptr) << "one at a time";
    EXPECT_EQ(services->ZmfCloseCurrentPlayer(), 1);
    EXPECT_EQ(services->ZmfCloseCurrentPlayer(), 0) << "none open";
}

// The operations the pipeline lacks go to a client table while one is set; a conversion that
// takes the default table clears it.
TEST_F(FilterTest, AClientTableReceivesWhatThePipelineLacksUntilAConversionClearsIt)
{
    startProgramFilters();
    FilterDrawingTable* table = FltMgrGetDefaultDrawingTable();
    ASSERT_NE(table, nullptr);
    Calls calls;
    UdxCallbackTable pipeline{};
    pipeline.user = &calls;
    FilterCallbackTable client{};
    client.pipeline = &pipeline;
    client.extensions.BeginSlide = [](void* user, const void*) -> LONG {
        callsOf(user)->names.push_back("client BeginSlide");
        return 0;
    };
    client.extensions.AddSound = [](void* user, const void*) -> LONG {
        callsOf(user)->names.push_back("client AddSound");
        return 5;
    };
    FltMgrSetClientTable(&client);
    const LONG record[16] = {};
    EXPECT_EQ(table->BeginSlide(nullptr, record), 0);
    EXPECT_EQ(table->AddSound(nullptr, record), 5);
    // With a client table, a bracket without a client procedure reaches nobody.
    EXPECT_EQ(table->BeginObject(nullptr, record), 0);
    EXPECT_EQ(calls.names, (std::vector<std::string>{"client BeginSlide", "client AddSound"}));

    const std::string path = writeFile("a.png", writePng(1, 1, PNG_COLOR_TYPE_GRAY, 8, 0, {0}));
    FilterRequest request = requestFor(path, FLT_REQ_IMAGE_SINK);
    ASSERT_EQ(FltMgrOpenSource(&request), 1);
    EXPECT_EQ(FltMgrConvert(&request), 1);
    EXPECT_EQ(request.drawTable, table);
    UdxReleaseImage(static_cast<UdxImage*>(request.resultObject));
    EXPECT_EQ(FltMgrCloseSource(&request), 1);
    calls.names.clear();
    EXPECT_EQ(table->AddSound(nullptr, record), 0);
    EXPECT_TRUE(calls.names.empty());
}

// ---- raster results drawn into a drawing table --------------------------------------------

// A bottom-up 1-bit BMP of one row of eight pixels, black and white; the bitmap module takes
// no resolution from it.
Bytes blackWhiteBmp(BYTE bits)
{
    Bytes b = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
               40, 0, 0, 0, 8, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0,
               0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
               0, 0, 0, 0, 255, 255, 255, 0, bits, 0, 0, 0};
    return b;
}

struct DrawCase {
    const char* name;
    Bytes file;
    int kind;
    WorldRect rect;
};

class RasterResultDrawing : public FilterTest, public ::testing::WithParamInterface<DrawCase> {};

// The picture is centred on the origin at its size in world units (10^10 / dots per kilometre
// a pixel); one-bit pictures are drawn as kind 2, others as kind 5, without a transform.
TEST_P(RasterResultDrawing, OneBitmapCentredAtItsSize)
{
    const DrawCase& c = GetParam();
    startProgramFilters();
    ImportResult r = import(writeFile(c.file[0] == 'B' ? "a.bmp" : "a.png", c.file));
    ASSERT_EQ(r.result, 1) << std::hex << r.errorCode;
    ASSERT_NE(r.drawn.image, nullptr);
    EXPECT_EQ(r.drawn.kind, c.kind);
    EXPECT_TRUE(r.drawn.identity);
    EXPECT_EQ(r.drawn.rect.left, c.rect.left);
    EXPECT_EQ(r.drawn.rect.top, c.rect.top);
    EXPECT_EQ(r.drawn.rect.right, c.rect.right);
    EXPECT_EQ(r.drawn.rect.bottom, c.rect.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RasterResultDrawing,
    ::testing::Values(
        // 2 pixels at 3780 dots a metre: 2 × 0.5 / 3,780,000 × 10^10 = 2645.5.
        DrawCase{"Rgb96Dpi", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, 3780, Bytes(12, 0)), 5, {-2645, 2645, 2645, -2645}},
        // 4 by 2 pixels at 7560 dots a metre.
        DrawCase{"Grey192Dpi", writePng(4, 2, PNG_COLOR_TYPE_GRAY, 8, 7560, Bytes(8, 0)), 5, {-2645, 1322, 2645, -1322}},
        DrawCase{"BlackWhite", blackWhiteBmp(0xF0), 2, {-10583, 1322, 10583, -1322}},
        // Without a resolution the picture is measured at 96 dots an inch instead of dividing
        // by zero.
        DrawCase{"NoResolution", writePng(2, 2, PNG_COLOR_TYPE_RGB, 8, 0, Bytes(12, 0)), 5, {-2645, 2645, 2645, -2645}},
        // 500 by 1 pixels at one dot a metre would be 2.5 × 10^9 units each side of the centre,
        // past the range of a world rectangle: both sides shrink alike until the width is the
        // largest a rectangle holds (2^30 - 1 each side); 5 × 10^6 / 2.5 × 10^9 of it is the height.
        DrawCase{"WiderThanTheCoordinateRange", writePng(500, 1, PNG_COLOR_TYPE_GRAY, 8, 1, Bytes(500, 0)), 5,
                 {-1073741823, 2147483, 1073741823, -2147483}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

TEST_F(FilterTest, WithoutTheDrawFlagTheSharedImageIsLeftToTheCaller)
{
    startProgramFilters();
    std::string path = writeFile("a.png", writePng(2, 1, PNG_COLOR_TYPE_RGB, 8, 3780, {1, 2, 3, 4, 5, 6}));
    FilterRequest request = requestFor(path, FLT_REQ_IMAGE_SINK);
    ASSERT_EQ(FltMgrOpenSource(&request), 1);
    ASSERT_EQ(FltMgrConvert(&request), 1);
    auto* image = static_cast<UdxImage*>(request.resultObject);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->useCount, 1);
    MappedImage* mapped = UdxGetImage(image);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(RowsOf(mapped->image), (std::vector<Bytes>{{3, 2, 1, 6, 5, 4}}));
    EXPECT_EQ(FltMgrCloseSource(&request), 1);
    UdxReleaseImage(image);
}

// ---- colour-transform services ----------------------------------------------------------

TEST(FilterColourServices, AreaTransformChecksItsInput)
{
    BYTE target[4] = {};
    const LONG image[3] = {0, 10, 10};
    const RECT source{0, 0, 100, 100};
    const RECT flat{0, 0, 0, 100};
    const RECT area{10, 10, 20, 20};
    const struct {
        const char* name;
        void* target;
        const RECT* source;
        LONG result;
    } cases[] = {
        {"no target", nullptr, &source, FLT_COLOR_BAD_INPUT},
        {"no width", target, &flat, FLT_COLOR_BAD_INPUT},
        {"valid", target, &source, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FltColorApplyToArea(image, 0, 0, 0, 0, 0, 0, c.source, &area, nullptr, 0, c.target), c.result)
            << c.name;
}

// Rows of five pixels take 15 bytes, padded to 16; the engine leaves them unchanged, and the
// bytes after the last row are not touched.
TEST(FilterColourServices, RowsPassThroughInPaddedRows)
{
    Bytes source(32);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i + 1);
    Bytes target(33, 0xEE);
    EXPECT_EQ(FltColorTransformRows(target.data(), source.data(), 5, 2, 0), 0);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), target.begin()));
    EXPECT_EQ(target[32], 0xEE);
}

TEST(FilterColourServices, ResultsFallIntoFiveClasses)
{
    const LONG cases[][2] = {{0, 0}, {-3, 1}, {-10, 2}, {-8, 3}, {-9, 4}, {5, 4}};
    for (const auto& c : cases) EXPECT_EQ(FltColorMapError(c[0]), c[1]) << c[0];
}

} // namespace
