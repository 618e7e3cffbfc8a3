// The preview sink: the plate the preview shows drives the printer's plate mapping (always on),
// while culling and vectors are the display's.
#include "udx/prnglue/previewsink.h"

#include "fills/fillrecords.h"
#include "foundation/scaleddc.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

namespace {

TEST(PreviewSinkTest, ThePreviewedPlateBecomesThePrintersPlate)
{
    DWORD flags2 = 0, flags3 = 0;
    struct Case {
        int plate;
        int monochrome;
        int expected; // PrnCurrentPlate
        bool inColour;
    } cases[] = {
        {0, 0, 0, true}, {1, 0, 1, true}, {2, 1, 2, false}, {3, 0, 3, true},
        {UdxPreviewSpotPlate, 0, 4, true}, {UdxPreviewComposite, 0, 5, false}, {-1, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plate);
        PreviewSinkClient client;
        UdxPreviewSinkPrepare(&client, c.plate, c.monochrome, nullptr, &flags2, &flags3, nullptr, nullptr);
        EXPECT_EQ(PrnCurrentPlate(&client.printer), c.expected);
        EXPECT_EQ((*client.printer.flags & 0x400) != 0, c.inColour);
    }
}

TEST(PreviewSinkTest, MagentaPlateInColourShowsOnlyMagenta)
{
    DWORD flags2 = 0, flags3 = 0;
    PreviewSinkClient client;
    UdxPreviewSinkPrepare(&client, 1, 0, nullptr, &flags2, &flags3, nullptr, nullptr);
    ColorValue colour{};
    colour.model = ClrModelCMYK;
    colour.comp[0] = 20;
    colour.comp[1] = 60;
    colour.comp[3] = 10;
    PrnPlateColor(&client.printer, &colour);
    EXPECT_EQ(colour.model, ClrModelCMYK);
    EXPECT_EQ(colour.comp[0] + colour.comp[2] + colour.comp[3], 0);
    EXPECT_EQ(colour.comp[1], 60);
}

TEST(PreviewSinkTest, CullsAsTheDisplayDoes)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    Canvas canvas(64, 64);
    ScaledDC* sdc = SdcAttachDC(canvas.dc());
    ASSERT_NE(sdc, nullptr);
    GduDrawContext context{};
    ASSERT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
    DWORD flags2 = 0, flags3 = 0;
    PreviewSinkClient client;
    UdxPreviewSinkPrepare(&client, UdxPreviewComposite, 0, nullptr, &flags2, &flags3, nullptr, &context);
    WUdxPreviewSink preview(nullptr, &client);
    WUdxPrinterSink printer(nullptr, &client.printer);
    POINT a{100000, 100000}, b{100010, 100010};
    EXPECT_EQ(preview.IsRectVisible(&a, &b), 0);
    EXPECT_EQ(printer.IsRectVisible(&a, &b), 1);
    SdcDetachDC(sdc);
}

// Text with complex fills: the printer answers as the job says, the preview always draws it.
TEST(PreviewSinkTest, TextWithComplexFillsIsTheDisplaysWhateverTheJobSays)
{
    for (DWORD flags3 : {0u, 1u << 22}) {
        SCOPED_TRACE(flags3);
        DWORD flags2 = 0;
        PreviewSinkClient client;
        UdxPreviewSinkPrepare(&client, 1, 0, nullptr, &flags2, &flags3, nullptr, nullptr);
        WUdxPreviewSink preview(nullptr, &client);
        WUdxPrinterSink printer(nullptr, &client.printer);
        EXPECT_EQ(preview.QueryCapability(UdxCapTextComplexFill, nullptr), 1);
        EXPECT_EQ(printer.QueryCapability(UdxCapTextComplexFill, nullptr), flags3 ? 1 : 0);
    }
}

// Fountain fills on the preview: a shown plate has its linear and radial fountains split into
// bands of one colour (the capability answers 0), which the plate mapping reduces; the composite
// answers as the display does and draws every fountain itself.
TEST(PreviewSinkTest, LinearAndRadialFountainsAreBandedOnAPlateOnly)
{
    struct Case {
        int plate;
        WORD kind;
        int answer;
    } cases[] = {
        {1, 1, 0}, {1, 2, 0}, {1, 3, 1}, {UdxPreviewSpotPlate, 2, 0},
        {UdxPreviewComposite, 1, 1}, {UdxPreviewComposite, 2, 1}, {UdxPreviewComposite, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plate " << c.plate << ", kind " << c.kind);
        DWORD flags2 = 0, flags3 = 0;
        PreviewSinkClient client;
        UdxPreviewSinkPrepare(&client, c.plate, 0, nullptr, &flags2, &flags3, nullptr, nullptr);
        WUdxPreviewSink preview(nullptr, &client);
        FillFountain fountain{};
        fountain.header.type = FillTypeFountain;
        fountain.kind = c.kind;
        EXPECT_EQ(preview.QueryCapability(UdxCapFill, &fountain), c.answer);
    }
}

} // namespace
