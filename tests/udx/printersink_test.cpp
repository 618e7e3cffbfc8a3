// The printer sink: colours reduced to the plate being printed, and the device answers that
// differ from the display.
#include "udx/prnglue/printersink.h"

#include "colour/colour.h"
#include "foundation/scaleddc.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "fills/patternfile.h"
#include "fonts/fonts_internal.h"
#include "fonts/fontmanager.h"
#include "foundation/mem.h"
#include "udx/prnglue/previewsink.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

constexpr DWORD kSeparations = 0x200;
constexpr DWORD kPlatesInColour = 0x400;
constexpr DWORD kSpotAsProcess = 0x800;

ColorValue cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    ColorValue v{};
    v.model = ClrModelCMYK;
    v.paletteType = ClrPaletteUser;
    v.comp[0] = c;
    v.comp[1] = m;
    v.comp[2] = y;
    v.comp[3] = k;
    return v;
}

ColorValue spot(WORD ink, WORD tint)
{
    ColorValue v{};
    v.model = ClrModelSpot;
    v.paletteType = ClrPaletteSpot;
    std::memcpy(v.comp, &ink, 2);
    std::memcpy(v.comp + 2, &tint, 2);
    return v;
}

ColorValue registration()
{
    ColorValue v{};
    v.model = ClrModelRegistration;
    v.comp[0] = v.comp[1] = v.comp[2] = v.comp[3] = 100;
    return v;
}

const ColorValue kWhite = [] {
    ColorValue v{};
    v.model = ClrModelRGB;
    v.paletteType = ClrPaletteUser;
    v.comp[0] = v.comp[1] = v.comp[2] = 255;
    return v;
}();

// A client without a device that reads these flag words and this plate.
PrinterSinkClient plateClient(const DWORD* flags, const DWORD* flags2, const ColorValue* plate)
{
    PrinterSinkClient client;
    client.flags = flags;
    client.flags2 = flags2;
    client.currentPlate = plate;
    return client;
}

bool same(const ColorValue& a, const ColorValue& b)
{
    return a.model == b.model && std::memcmp(a.comp, b.comp, 4) == 0;
}

TEST(PrinterSinkTest, PlateColours)
{
    const ColorValue magentaPlate = cmyk(0, 100, 0, 0);
    const ColorValue blackPlate = cmyk(0, 0, 0, 100);
    const ColorValue inkPlate = spot(7, 100);
    struct Case {
        const char* name;
        DWORD flags;
        ColorValue plate;
        ColorValue colour;
        ColorValue expected;
    } cases[] = {
        {"no separations leave the colour", 0, magentaPlate, cmyk(20, 60, 0, 10), cmyk(20, 60, 0, 10)},
        {"magenta in colour", kSeparations | kPlatesInColour, magentaPlate, cmyk(20, 60, 0, 10), cmyk(0, 60, 0, 0)},
        {"magenta as black", kSeparations, magentaPlate, cmyk(20, 60, 0, 10), cmyk(0, 0, 0, 60)},
        {"nothing on the plate is white", kSeparations | kPlatesInColour, magentaPlate, cmyk(50, 0, 0, 0), kWhite},
        {"registration on a process plate", kSeparations | kPlatesInColour, blackPlate, registration(),
         cmyk(0, 0, 0, 100)},
        {"registration on a spot plate as black", kSeparations, inkPlate, registration(), cmyk(0, 0, 0, 100)},
        {"a spot colour on a process plate", kSeparations | kPlatesInColour, magentaPlate, spot(7, 40), kWhite},
        {"its own spot plate as black", kSeparations, inkPlate, spot(7, 40), cmyk(0, 0, 0, 40)},
        {"another ink on a spot plate", kSeparations, inkPlate, spot(8, 40), kWhite},
        {"a process colour on a spot plate", kSeparations | kPlatesInColour, inkPlate, cmyk(20, 60, 0, 10), kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD flags = c.flags, flags2 = 0;
        const PrinterSinkClient client = plateClient(&flags, &flags2, &c.plate);
        ColorValue colour = c.colour;
        PrnPlateColor(&client, &colour);
        EXPECT_TRUE(same(colour, c.expected))
            << int(colour.model) << ": " << int(colour.comp[0]) << " " << int(colour.comp[1]) << " "
            << int(colour.comp[2]) << " " << int(colour.comp[3]);
    }
}

TEST(PrinterSinkTest, SpotColoursConvertedToProcessReachTheProcessPlates)
{
    // Inks convert through the ink library of the configuration.
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    DWORD flags = kSeparations | kPlatesInColour;
    DWORD flags2 = kSpotAsProcess;
    ColorValue plate = cmyk(0, 0, 0, 100);
    PrinterSinkClient client;
    client.flags = &flags;
    client.flags2 = &flags2;
    client.currentPlate = &plate;
    ColorValue colour = spot(7, 100);
    PrnPlateColor(&client, &colour);
    // Whatever the ink converts to, only black survives on the black plate.
    EXPECT_EQ(colour.comp[0] + colour.comp[1] + colour.comp[2], colour.model == ClrModelRGB ? 765 : 0);
}

FillFountain fountainOf(std::initializer_list<ColorValue> colours, WORD kind = 4)
{
    FillFountain fill{};
    fill.header.type = FillTypeFountain;
    fill.kind = kind;
    for (const ColorValue& c : colours)
        fill.stops[fill.stopCount++].color = c;
    return fill;
}

// Every colour of a fill is reduced to the plate; in a fountain mixing spot and process colours,
// or of more than two stops, the spot colours print as process colours first.
TEST(PrinterSinkTest, FillsReduceEveryColourToThePlate)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    const ColorValue magentaPlate = cmyk(0, 100, 0, 0);
    const ColorValue inkPlate = spot(7, 100);
    FillUniform uniform{};
    uniform.header.type = FillTypeUniform;
    uniform.color = cmyk(20, 60, 0, 10);
    FillTwoColorPattern pattern{};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.foreground = spot(7, 40);
    pattern.background = cmyk(0, 30, 0, 0);
    const FillFountain process = fountainOf({cmyk(20, 60, 0, 10), cmyk(0, 80, 30, 0)});
    const FillFountain twoSpots = fountainOf({spot(7, 100), spot(8, 100)});
    const FillFountain mixed = fountainOf({spot(7, 100), cmyk(0, 0, 0, 50)});
    const FillFountain threeSpots = fountainOf({spot(7, 100), spot(7, 50), spot(7, 20)});
    struct Case {
        const char* name;
        DWORD flags;
        ColorValue plate;
        const FillRecord* fill;
        std::vector<ColorValue> expected; // the record's colours in order
    } cases[] = {
        {"uniform on magenta", kSeparations | kPlatesInColour, magentaPlate, &uniform.header, {cmyk(0, 60, 0, 0)}},
        {"process stops on magenta", kSeparations | kPlatesInColour, magentaPlate, &process.header,
         {cmyk(0, 60, 0, 0), cmyk(0, 80, 0, 0)}},
        {"process stops as black", kSeparations, magentaPlate, &process.header,
         {cmyk(0, 0, 0, 60), cmyk(0, 0, 0, 80)}},
        {"two spot stops keep their inks", kSeparations, inkPlate, &twoSpots.header, {cmyk(0, 0, 0, 100), kWhite}},
        {"a spot stop beside a process stop is process", kSeparations, inkPlate, &mixed.header, {kWhite, kWhite}},
        {"three spot stops are process", kSeparations, inkPlate, &threeSpots.header, {kWhite, kWhite, kWhite}},
        {"pattern on its ink's plate", kSeparations, inkPlate, &pattern.header, {cmyk(0, 0, 0, 40), kWhite}},
        {"pattern on magenta", kSeparations | kPlatesInColour, magentaPlate, &pattern.header,
         {kWhite, cmyk(0, 30, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD flags = c.flags, flags2 = 0;
        const PrinterSinkClient client = plateClient(&flags, &flags2, &c.plate);
        FillFountain work{};
        PrnPlateFill(&client, c.fill, &work);
        std::vector<ColorValue> colours;
        if (work.header.type == FillTypeUniform)
            colours = {reinterpret_cast<FillUniform*>(&work)->color};
        else if (work.header.type == FillTypeTwoColorPattern)
            colours = {reinterpret_cast<FillTwoColorPattern*>(&work)->foreground,
                       reinterpret_cast<FillTwoColorPattern*>(&work)->background};
        else
            for (int i = 0; i < work.stopCount; ++i)
                colours.push_back(work.stops[i].color);
        ASSERT_EQ(colours.size(), c.expected.size());
        for (size_t i = 0; i < colours.size(); ++i)
            EXPECT_TRUE(same(colours[i], c.expected[i]))
                << i << ": " << int(colours[i].model) << ": " << int(colours[i].comp[0]) << " "
                << int(colours[i].comp[1]) << " " << int(colours[i].comp[2]) << " " << int(colours[i].comp[3]);
    }
}

TEST(PrinterSinkTest, CurrentPlate)
{
    DWORD flags = kSeparations;
    struct Case {
        ColorValue plate;
        int expected;
    } cases[] = {{cmyk(100, 0, 0, 0), 0}, {cmyk(0, 100, 0, 0), 1}, {cmyk(0, 0, 100, 0), 2},
                 {cmyk(0, 0, 0, 100), 3}, {spot(3, 100), 4}};
    for (const Case& c : cases) {
        PrinterSinkClient client;
        client.flags = &flags;
        client.currentPlate = &c.plate;
        EXPECT_EQ(PrnCurrentPlate(&client), c.expected);
    }
    DWORD none = 0;
    PrinterSinkClient client;
    client.flags = &none;
    client.currentPlate = &cases[0].plate;
    EXPECT_EQ(PrnCurrentPlate(&client), 5);
}

// The sink on a 100 dpi device: one pixel is 2540 world units, y up.
class PrinterSinkDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_sdc = SdcAttachDC(m_canvas.dc());
        ASSERT_NE(m_sdc, nullptr);
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowExt(m_sdc, 254000, 254000, nullptr);
        SdcSetViewportExt(m_sdc, 100, -100, nullptr);
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
        m_client.flags = &m_flags;
        m_client.flags2 = &m_flags2;
        m_client.flags3 = &m_flags3;
        m_client.currentPlate = &m_plate;
        m_client.drawContext = &m_context;
    }
    void TearDown() override { SdcDetachDC(m_sdc); }

    UdxTestLibrary m_library;
    Canvas m_canvas{64, 64};
    ScaledDC* m_sdc = nullptr;
    GduDrawContext m_context{};
    DWORD m_flags = 0, m_flags2 = 0, m_flags3 = 0;
    ColorValue m_plate = cmyk(0, 100, 0, 0);
    PrinterSinkClient m_client;
};

TEST_F(PrinterSinkDeviceTest, NothingIsCulled)
{
    WUdxPrinterSink sink(nullptr, &m_client);
    POINT a{100000000, 100000000}, b{100002540, 100002540};
    EXPECT_EQ(sink.IsRectVisible(&a, &b), 1);
}

TEST_F(PrinterSinkDeviceTest, Capabilities)
{
    WUdxPrinterSink sink(nullptr, &m_client);
    for (int refused : {1, 2, 4, 6, 13, 14, 22})
        EXPECT_EQ(sink.QueryCapability(refused, nullptr), 0) << refused;
    EXPECT_EQ(sink.QueryCapability(UdxCapMappings, nullptr), 1);
    EXPECT_EQ(sink.QueryCapability(UdxCapFill, nullptr), 0);
    // Linear and radial fountains are refused only while separating; conical and square ones the
    // sink draws with its stops reduced to the plate.
    for (WORD kind = 1; kind <= 4; ++kind) {
        const FillFountain fountain = fountainOf({cmyk(100, 0, 0, 0), cmyk(0, 100, 0, 0)}, kind);
        m_flags = 0;
        EXPECT_EQ(sink.QueryCapability(UdxCapFill, &fountain.header), 1) << kind;
        m_flags = kSeparations;
        EXPECT_EQ(sink.QueryCapability(UdxCapFill, &fountain.header), kind <= 2 ? 0 : 1) << kind;
    }
    EXPECT_EQ(sink.QueryCapability(UdxCapTextComplexFill, nullptr), 0);
    m_flags3 = 1u << 22;
    EXPECT_EQ(sink.QueryCapability(UdxCapTextComplexFill, nullptr), 1);
}

TEST_F(PrinterSinkDeviceTest, FontsDrawOutlinesWhenTheJobOrTheRunsFillAsksForThem)
{
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    const FillUniform plain = UdxTestUniform(cmyk(0, 0, 0, 100));
    const FillFountain fountain = fountainOf({cmyk(100, 0, 0, 0), cmyk(0, 100, 0, 0)}, 1);
    FillUniform pattern = plain;
    pattern.header.type = FillTypeTwoColorPattern;
    struct Case {
        const char* what;
        DWORD flags3;
        const FillRecord* fill;
        bool textOutput;
    } cases[] = {
        {"plain fill", 0, &plain.header, true},
        {"the job asks for outlines", 1u << 23, &plain.header, false},
        {"fountain fill", 0, &fountain.header, false},
        {"pattern fill", 0, &pattern.header, false},
        {"only capability 9", 1u << 22, &plain.header, true},
    };
    AffineMatrix identity;
    MatSetIdentity(&identity);
    // Each case at a size of its own: a closed font keeps its state for the next equal open.
    LONG size = 40 * 2540;
    for (const Case& c : cases) {
        size += 2540;
        m_flags3 = c.flags3;
        WUdxPrinterSink sink(nullptr, &m_client);
        const UdxAttributePair pair = {c.fill, nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(sink.BeginTextRun(&pair, &identity, nullptr), UdxOk) << c.what;
        ASSERT_EQ(sink.SelectFont(&pair, font, LONG(style), size, 0), UdxOk) << c.what;
        // The one font open is the run's.
        const FMFontInstance* open = nullptr;
        for (FontHandle h = 1; h <= 20; ++h)
            if (const FMFontInstance* slot = FMInstanceOf(h); slot && (slot->flags & kFMInstInUse))
                open = slot;
        ASSERT_NE(open, nullptr) << c.what;
        EXPECT_EQ((open->flags & kFMInstTextOutput) != 0, c.textOutput) << c.what;
        EXPECT_EQ(sink.EndTextRun(), UdxOk) << c.what;
    }
}

TEST_F(PrinterSinkDeviceTest, VectorsSnapToWholePixels)
{
    WUdxPrinterSink sink(nullptr, &m_client);
    struct Case {
        LONG dx, dy;
        LONG pixelsX, pixelsY; // expected length in whole pixels
    } cases[] = {{0, 0, 1, 1}, {1000, -1000, 1, 1}, {6000, 6000, 2, 2}, {-6000, 2539, 2, 1}, {25400, 0, 10, 1}};
    for (const Case& c : cases) {
        POINT a{5000, 5000};
        POINT b{a.x + c.dx, a.y + c.dy};
        ASSERT_EQ(sink.WorldVectorToDevice(&a, &b), 1);
        EXPECT_EQ(a.x % 2540, 0) << c.dx;
        EXPECT_EQ(std::abs(b.x - a.x), c.pixelsX * 2540) << c.dx;
        EXPECT_EQ(std::abs(b.y - a.y), c.pixelsY * 2540) << c.dy;
    }
}

} // namespace

namespace {

// A 4 x 4 image of one RGB colour.
UdxImage* solidImage(DWORD type, BYTE r, BYTE g, BYTE b)
{
    ImgImage* image = ImgCreate(type, 4, 4, 0, 0);
    if (!image)
        return nullptr;
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x) {
            BYTE* p = ImgPixelAddress(image, x, y);
            if (type == IMG_TYPE_RGB) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
            } else {
                p[0] = r;
            }
        }
    UdxImage* wrapped = UdxCreateImageCopy(image);
    ImgDestroy(image);
    return wrapped;
}

// solidImage with a mask that shows its right half only.
UdxImage* rightHalfShown(BYTE r, BYTE g, BYTE b)
{
    UdxImage* image = solidImage(IMG_TYPE_RGB, r, g, b);
    MappedImage* mask = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, 4, 4, 0, 0);
    if (!image || !mask) {
        UdxReleaseImage(image);
        ImgFreeMappedImage(mask);
        return nullptr;
    }
    for (LONG y = 0; y < 4; ++y)
        *ImgPixelAddress(mask->image, 0, y) = 0x30;
    MappedImage* none = nullptr;
    const int masked = UdxApplyImageMask(image, mask, &none);
    ImgFreeMappedImage(none);
    ImgFreeMappedImage(mask);
    if (!masked) {
        UdxReleaseImage(image);
        return nullptr;
    }
    return image;
}

} // namespace

// A red image (magenta and yellow ink) drawn on each plate over pixels 8..24 of the canvas: in
// the plate's colour, as grey, left out on the printer's spot plate and black on the preview's.
// Where a mask makes the image transparent (its left half) the plate stays white.
TEST_F(PrinterSinkDeviceTest, ImagesPrintTheirPlatesChannel)
{
    ASSERT_TRUE(ImgStartup());
    UdxImage* red = solidImage(IMG_TYPE_RGB, 255, 0, 0);
    UdxImage* grey = solidImage(IMG_TYPE_GREY, 128, 0, 0);
    UdxImage* halfRed = rightHalfShown(255, 0, 0);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(grey, nullptr);
    ASSERT_NE(halfRed, nullptr);
    const WorldRect rect{8 * 2540, -8 * 2540, 24 * 2540, -24 * 2540};
    enum Expect { White, Ink, Grey, Black };
    struct Case {
        const char* name;
        DWORD flags;
        ColorValue plate;
        bool preview;
        UdxImage* image;
        Expect expected;
    } cases[] = {
        {"composite", 0, cmyk(0, 100, 0, 0), false, red, Ink},
        {"cyan plate", kSeparations | kPlatesInColour, cmyk(100, 0, 0, 0), false, red, White},
        {"magenta plate in colour", kSeparations | kPlatesInColour, cmyk(0, 100, 0, 0), false, red, Ink},
        {"magenta plate as grey", kSeparations, cmyk(0, 100, 0, 0), false, red, Grey},
        {"spot plate leaves it out", kSeparations | kPlatesInColour, spot(7, 100), false, red, White},
        {"spot plate of the preview", kSeparations | kPlatesInColour, spot(7, 100), true, red, Black},
        {"grey image on the black plate", kSeparations, cmyk(0, 0, 0, 100), false, grey, Grey},
        {"grey image on magenta", kSeparations, cmyk(0, 100, 0, 0), false, grey, White},
        {"masked, composite", 0, cmyk(0, 100, 0, 0), false, halfRed, Ink},
        {"masked, magenta plate in colour", kSeparations | kPlatesInColour, cmyk(0, 100, 0, 0), false, halfRed, Ink},
        {"masked, magenta plate as grey", kSeparations, cmyk(0, 100, 0, 0), false, halfRed, Grey},
        {"masked, spot plate of the preview", kSeparations | kPlatesInColour, spot(7, 100), true, halfRed, Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_canvas.fill(RGB(255, 255, 255));
        m_flags = c.flags;
        m_plate = c.plate;
        PreviewSinkClient previewClient;
        previewClient.printer = m_client;
        std::unique_ptr<WUdxPrinterSink> sink(c.preview ? new WUdxPreviewSink(nullptr, &previewClient)
                                                        : new WUdxPrinterSink(nullptr, &m_client));
        ASSERT_EQ(sink->DrawBitmap(nullptr, c.image, 3, &rect, nullptr, nullptr, 0, 0), UdxOk);
        const COLORREF inside = m_canvas.pixel(20, 16);
        EXPECT_EQ(m_canvas.pixel(40, 40), RGB(255, 255, 255));
        if (c.image == halfRed) {
            EXPECT_EQ(m_canvas.pixel(11, 16), RGB(255, 255, 255)) << "under the transparent half";
        }
        switch (c.expected) {
        case White:
            EXPECT_EQ(inside, RGB(255, 255, 255));
            break;
        case Ink: // magenta ink: red and blue stay high, green is low
            EXPECT_GT(GetRValue(inside), 200);
            EXPECT_LT(GetGValue(inside), 80);
            break;
        case Grey:
            EXPECT_EQ(GetRValue(inside), GetGValue(inside));
            EXPECT_EQ(GetGValue(inside), GetBValue(inside));
            EXPECT_LT(GetRValue(inside), 200);
            break;
        case Black:
            EXPECT_EQ(inside, RGB(0, 0, 0));
            break;
        }
    }
    UdxReleaseImage(red);
    UdxReleaseImage(grey);
    UdxReleaseImage(halfRed);
    ImgShutdown();
}

namespace {

struct NestedDrawing {
    int deviceType = 0;
};

// Draws a square of cyan ink over pixels 8..24 into the nested pipeline.
UdxResult drawCyanSquare(WUdxHead* nested, LONG, void* user)
{
    static_cast<NestedDrawing*>(user)->deviceType = UdxGetDeviceType(nested);
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color = cmyk(100, 0, 0, 0);
    UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect square{8 * 2540, -8 * 2540, 24 * 2540, -24 * 2540};
    return UdxDrawRectFromBounds(nested, &pair, &square, nullptr, nullptr);
}

} // namespace

// A pattern's picture drawn through the client's nested pipeline is a print of the same kind,
// reduced to the same plate.
TEST_F(PrinterSinkDeviceTest, NestedPicturesPrintOnTheirPlatesOnly)
{
    NestedDrawing drawing;
    const UdxClientHooks hooks{drawCyanSquare, nullptr, nullptr, nullptr, &drawing};
    struct Case {
        ColorValue plate;
        bool inked;
    } cases[] = {{cmyk(0, 100, 0, 0), false}, {cmyk(100, 0, 0, 0), true}};
    for (const Case& c : cases) {
        m_canvas.fill(RGB(255, 255, 255));
        m_flags = kSeparations | kPlatesInColour;
        m_plate = c.plate;
        WUdxPrinterSink sink(nullptr, &m_client);
        ASSERT_EQ(sink.ExchangeClientHooks(&hooks, nullptr), 1);
        ASSERT_EQ(sink.CallWithSubPipeline(m_sdc, 0), UdxOk);
        EXPECT_EQ(drawing.deviceType, UdxDevicePrinter);
        EXPECT_EQ(m_canvas.pixel(16, 16) != RGB(255, 255, 255), c.inked);
    }
}

// A pattern fill while separating: its picture, drawn by the client into the tile, is laid at
// every tile position reduced to the plate, inside the path.
TEST_F(PrinterSinkDeviceTest, PatternFillsPrintTheirPicturesOnTheirPlatesOnly)
{
    NestedDrawing drawing;
    const UdxClientHooks hooks{drawCyanSquare, nullptr, nullptr, nullptr, &drawing};
    FillPatternTile pattern{};
    pattern.header.type = FillTypeVectorPattern;
    pattern.patternObject = 1;
    pattern.tile = {16 * 2540, 16 * 2540, 0, 0, 0, 0};
    const LONG picture[4] = {8 * 2540, -8 * 2540, 24 * 2540, -24 * 2540}; // the cyan square
    std::memcpy(pattern.tileRect, picture, sizeof picture);
    UdxAttributePair pair{&pattern.header, nullptr, nullptr, 0, nullptr};
    const POINT square[5] = {{0, 0}, {40 * 2540, 0}, {40 * 2540, -40 * 2540}, {0, -40 * 2540}, {0, 0}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    struct Case {
        ColorValue plate;
        bool inked;
    } cases[] = {{cmyk(0, 100, 0, 0), false}, {cmyk(100, 0, 0, 0), true}};
    for (const Case& c : cases) {
        m_canvas.fill(RGB(255, 255, 255));
        m_flags = kSeparations | kPlatesInColour;
        m_plate = c.plate;
        WUdxHead* pipeline = UdxOpen(UdxDevicePrinter, &m_client);
        ASSERT_NE(pipeline, nullptr);
        ASSERT_EQ(UdxExchangeClientHooks(pipeline, &hooks, nullptr), 1);
        EXPECT_EQ(UdxDrawPath(pipeline, &pair, 5, square, types, nullptr, nullptr), UdxOk);
        UdxClose(pipeline);
        EXPECT_EQ(m_canvas.pixel(20, 20) != RGB(255, 255, 255), c.inked);
        EXPECT_EQ(m_canvas.pixel(50, 50), RGB(255, 255, 255)); // outside the path
    }
}

// A two-colour pattern is laid tile by tile as its bitmap: its dark pixels in the foreground,
// its light ones in the background, each reduced to the plate while separating.
TEST_F(PrinterSinkDeviceTest, TwoColourPatternsAreLaidAsTheirBitmap)
{
    // Left half of the top rows light, right half of the bottom rows light.
    static const BYTE bits[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    FillTwoColorPattern pattern{};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = PatternCreate(8, 8, bits);
    ASSERT_NE(pattern.pattern, 0u);
    pattern.tile = {16 * 2540, 16 * 2540, 0, 0, 0, 0};
    pattern.foreground = cmyk(100, 0, 0, 0);
    pattern.background = cmyk(0, 0, 100, 0);
    UdxAttributePair pair{&pattern.header, nullptr, nullptr, 0, nullptr};
    const POINT square[5] = {{0, 0}, {40 * 2540, 0}, {40 * 2540, -40 * 2540}, {0, -40 * 2540}, {0, 0}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const COLORREF white = RGB(255, 255, 255), cyan = RGB(0, 255, 255), yellow = RGB(255, 255, 0);
    struct Case {
        const char* name;
        DWORD flags;
        ColorValue plate;
        COLORREF light, dark; // pixels (4, 4) and (12, 4); (4, 13) and (12, 13) the other way
    } cases[] = {
        {"composite", 0, cmyk(100, 0, 0, 0), yellow, cyan},
        {"cyan plate", kSeparations | kPlatesInColour, cmyk(100, 0, 0, 0), white, cyan},
        {"magenta plate", kSeparations | kPlatesInColour, cmyk(0, 100, 0, 0), white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_canvas.fill(white);
        m_flags = c.flags;
        m_plate = c.plate;
        WUdxHead* pipeline = UdxOpen(UdxDevicePrinter, &m_client);
        ASSERT_NE(pipeline, nullptr);
        EXPECT_EQ(UdxDrawPath(pipeline, &pair, 5, square, types, nullptr, nullptr), UdxOk);
        UdxClose(pipeline);
        EXPECT_EQ(m_canvas.pixel(4, 4), c.light);
        EXPECT_EQ(m_canvas.pixel(12, 4), c.dark);
        EXPECT_EQ(m_canvas.pixel(4, 13), c.dark);
        EXPECT_EQ(m_canvas.pixel(12, 13), c.light);
        EXPECT_EQ(m_canvas.pixel(50, 50), white);
    }
    MemFree(pattern.pattern);
}
