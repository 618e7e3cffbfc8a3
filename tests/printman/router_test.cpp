// The output router's page geometry on both kinds of output of the built-in PostScript-file
// printer (its driver, and PostScript through it): tiles of a page larger than the paper, the
// mirrored page and a sheet that turns the paper, each rendered by Ghostscript; and the colour
// transform a monochrome printer prints without.
#include "colour/colour.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "printman/router.h"
#include "printman/ui/dlgsupport.h"
#include "tests/printman/printtest.h"

#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <unistd.h>

using testing_support::RenderedPage;

namespace {

constexpr LONG kInch = kPrintTestInch;

struct Kind {
    const char* name;
    int output;
};
const Kind kKinds[] = {{"driver", PrnOutputDriver}, {"PostScript", PrnOutputPsPrinter}};

// A page of 16 x 12 inches in four quarters: red top left, blue top right, green bottom left,
// black bottom right.
int drawQuarters(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    PrintTestRect(pipeline, PrintTestRgb(255, 0, 0), WorldRect{-8 * kInch, 6 * kInch, 0, 0});
    PrintTestRect(pipeline, PrintTestRgb(0, 0, 255), WorldRect{0, 6 * kInch, 8 * kInch, 0});
    PrintTestRect(pipeline, PrintTestRgb(0, 255, 0), WorldRect{-8 * kInch, 0, 0, -6 * kInch});
    return PrintTestRect(pipeline, PrintTestRgb(0, 0, 0), WorldRect{0, 0, 8 * kInch, -6 * kInch});
}

// Page 1 draws a red inch right of the centre, page 2 a blue inch 1 inch further right.
int drawSquares(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    const LONG left = (page - 1) * kInch;
    return PrintTestRect(pipeline, page == 1 ? PrintTestRgb(255, 0, 0) : PrintTestRgb(0, 0, 255),
                         WorldRect{left, kInch / 2, left + kInch, -kInch / 2});
}

// Page 2 wants the paper turned, pages 1 and 3 upright.
int secondPageLandscape(WUdxHead*, LONG page, PrintRequest*)
{
    return page == 2 ? 1 : 0;
}

class RouterTest : public PrintFileTest {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        if (access("/usr/bin/gs", X_OK) != 0)
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    PrintRequest* request(int pages, const char* file, PrnDrawPageProc draw, int output)
    {
        PrintRequest* r = PrintFileTest::request(pages, "D:\\", file, draw, nullptr);
        PrnJobSetOutputKind(r->Job, output);
        return r;
    }

    // The colour class of a pixel of every page of the file.
    std::vector<std::string> colours(const char* file, int x, int y)
    {
        std::vector<std::string> out;
        const int pages = testing_support::CountPostScriptPages(host(file));
        for (int i = 1; i <= pages; ++i) {
            RenderedPage page;
            std::string messages;
            if (!testing_support::RenderPostScript(host(file), kPrintTestDpi, i, &page, &messages)) {
                ADD_FAILURE() << messages;
                break;
            }
            out.push_back(testing_support::ColourClass(page.pixel(x, y)));
        }
        return out;
    }
};

TEST_F(RouterTest, TilesPrintEveryPartOfAPageLargerThanThePaper)
{
    // Three tiles across (the printable area is narrower than 8 inches) and two down. The driver
    // cuts them from the top left, PostScript from the bottom left; a point 2 inches from the
    // left edge shows each tile's quarter, and nothing on the third tile of a row.
    struct Case {
        Kind kind;
        int y; // pixel row of the probe
        std::vector<std::string> expected;
    } cases[] = {
        {kKinds[0], 72, {"red", "blue", "white", "green", "black", "white"}},
        {kKinds[1], 792 - 72, {"green", "black", "white", "red", "blue", "white"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        PrintRequest* r = request(1, "tiles.ps", drawQuarters, c.kind.output);
        r->PageRect = WorldRect{-8 * kInch, 6 * kInch, 8 * kInch, -6 * kInch};
        // Tiling is chosen in the dialogs, after the engine has started for the job.
        PrnRequestToJob(r->Job, r);
        ASSERT_EQ(PrnEngineStart(r->Job), 1);
        r->Job->Flags2 |= PrnFlag2Tile;
        r->UseDialog = 1;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        EXPECT_EQ(colours("tiles.ps", 144, c.y), c.expected);
    }
}

TEST_F(RouterTest, AMirroredPageIsPrintedTheOtherWayRound)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        PrintRequest* r = request(1, "mirror.ps", drawSquares, kind.output);
        r->Job->Flags2 |= PrnFlag2Mirror;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        // The red inch right of the centre lands left of it.
        EXPECT_EQ(colours("mirror.ps", 306 - 36, 396), std::vector<std::string>{"red"});
        EXPECT_EQ(colours("mirror.ps", 306 + 36, 396), std::vector<std::string>{"white"});
    }
}

TEST_F(RouterTest, ASheetWhosePageWantsTheOtherOrientationTurnsThePaper)
{
    // The square of page n stands n - 1 inches right of the centre (page 3 blue too). The driver
    // prints page 2 on landscape paper; PostScript turns its coordinates on the same paper, so
    // that right of the centre is down the sheet. Page 3 is upright again.
    struct Case {
        Kind kind;
        int width2;       // width of the second page
        POINT blue2, white2; // pixels of page 2
    } cases[] = {
        {kKinds[0], 792, {396 + 108, 306}, {396, 306 + 108}},
        {kKinds[1], 612, {306, 396 + 108}, {306 + 108, 396}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name);
        PrintRequest* r = request(3, "turned.ps", drawSquares, c.kind.output);
        r->PageOrientation = secondPageLandscape;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        ASSERT_EQ(testing_support::CountPostScriptPages(host("turned.ps")), 3);
        RenderedPage pages[3];
        std::string messages;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(testing_support::RenderPostScript(host("turned.ps"), kPrintTestDpi, i + 1, &pages[i], &messages))
                << messages;
        EXPECT_EQ(testing_support::ColourClass(pages[0].pixel(306 + 36, 396)), "red");
        EXPECT_EQ(pages[1].width, c.width2);
        EXPECT_EQ(testing_support::ColourClass(pages[1].pixel(c.blue2.x, c.blue2.y)), "blue");
        EXPECT_EQ(pages[1].pixel(c.white2.x, c.white2.y), 0xFFFFFFu);
        EXPECT_EQ(pages[2].width, 612);
        EXPECT_EQ(testing_support::ColourClass(pages[2].pixel(306 + 180, 396)), "blue");
    }
}


// The colour transform choice each page is drawn with, in the scan and then the print.
std::vector<int> g_transforms;

int recordTransform(WUdxHead* pipeline, LONG page, LONG, PrintRequest* request)
{
    g_transforms.push_back(request->Job->ColorContext->outputTransform);
    return drawSquares(pipeline, page, 0, request);
}

TEST_F(RouterTest, AMonochromePrinterPrintsWithoutTheColourTransformUnlessSeparating)
{
    struct Case {
        const char* name;
        int output;
        short color;
        bool separations;
        int printed; // the choice the printed page is drawn with
    } cases[] = {
        {"colour driver", PrnOutputDriver, DMCOLOR_COLOR, false, 1},
        {"monochrome driver", PrnOutputDriver, DMCOLOR_MONOCHROME, false, 0},
        {"monochrome PostScript", PrnOutputPsPrinter, DMCOLOR_MONOCHROME, false, 0},
        {"monochrome driver, separations", PrnOutputDriver, DMCOLOR_MONOCHROME, true, 1},
    };
    PrnWritePsPreference(12504, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorContext context;
        context.outputTransform = 1;
        PrintRequest* r = request(1, "mono.ps", recordTransform, c.output);
        r->ColorContext = &context;
        r->Job->DevMode->dmFields |= DM_COLOR;
        r->Job->DevMode->dmColor = c.color;
        ApplyDevMode(r->Job);
        PrnJobSetOutputKind(r->Job, c.output);
        if (c.separations)
            r->Job->Flags |= PrnFlagSeparations;
        g_transforms.clear();
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        ASSERT_FALSE(g_transforms.empty());
        // The scan runs before the printer's document starts, with the stored choice.
        EXPECT_EQ(g_transforms.front(), 1);
        EXPECT_EQ(g_transforms.back(), c.printed);
        EXPECT_EQ(context.outputTransform, 1) << "the user's choice is given back";
    }
}

} // namespace
