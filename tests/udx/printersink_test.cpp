// The printer sink: colours reduced to the plate being printed, and the device answers that
// differ from the display.
#include "udx/prnglue/printersink.h"

#include "colour/colour.h"
#include "foundation/scaleddc.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>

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
        DWORD flags = c.flags;
        DWORD flags2 = 0;
        PrinterSinkClient client;
        client.flags = &flags;
        client.flags2 = &flags2;
        client.currentPlate = &c.plate;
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
    FillRecord fountain{FillTypeFountain, 0};
    EXPECT_EQ(sink.QueryCapability(UdxCapFill, &fountain), 1);
    m_flags = kSeparations;
    EXPECT_EQ(sink.QueryCapability(UdxCapFill, &fountain), 0);
    EXPECT_EQ(sink.QueryCapability(UdxCapTextComplexFill, nullptr), 0);
    m_flags3 = 1u << 22;
    EXPECT_EQ(sink.QueryCapability(UdxCapTextComplexFill, nullptr), 1);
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
