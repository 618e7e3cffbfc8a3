// File > Print in the running program: a two-slide presentation printed to the PostScript-file
// printer, checked with Ghostscript.
#include "tests/app/apptestsupport.h"

#include "app/appids.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "platform/framework/frameworkids.h"
#include "platform/gdi/print.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/support/program.h"
#include "views/showview.h"

#include <filesystem>

using testing_support::RenderedPage;

namespace {

constexpr UINT kProgramName = 528;
constexpr int kDpi = 72;

class PrintCommandTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        ShowAppTest::TearDown();
    }

    // Pixel of a world point of the page on the rendered paper, the page centred on it.
    static POINT pixelOf(const RenderedPage& page, LONG x, LONG y)
    {
        return POINT{page.width / 2 + MulDiv(x, kDpi, 254000), page.height / 2 - MulDiv(y, kDpi, 254000)};
    }
};

TEST_F(PrintCommandTest, TwoSlidesPrintToThePostScriptFilePrinter)
{
    ASSERT_TRUE(Start());
    Command(ID_NEW_PRESENTATION);
    auto* view = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(view, nullptr);
    CShowDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetSlideCount(), 1);
    const WorldRect red = {-1000000, 700000, 0, 0};
    ASSERT_NE(AddRedRectangle(view, red), nullptr);
    auto* create = new CCreateSlideTransaction(1, doc->GetSlideGroup(), doc->GetSlide(0), doc, 1);
    create->Do(view);
    doc->AddTransaction(create);
    ASSERT_EQ(doc->GetSlideCount(), 2);
    const WorldRect blue = {0, 0, 1000000, -700000};
    CDrawObjectFrame* shape = NewRectangle(blue, RGB(0, 0, 255));
    ASSERT_TRUE(doc->AddFrameToGroup(shape, doc->GetSlide(1), nullptr));

    // The slides are wider than high: the paper is turned when asked.
    std::string title = ResLoadString(kProgramName);
    platform::WinTestAnswerMessageBox(title.c_str(), IDYES);
    std::string out = HostPath("slides.ps");
    TypeNameInNextFileDialog(platform::PathFromHost(out).c_str());
    Command(ID_FILE_PRINT);

    ASSERT_TRUE(std::filesystem::exists(out));
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_GT(page.width, page.height); // landscape
    POINT inRed = pixelOf(page, -500000, 350000);
    POINT outside = pixelOf(page, 500000, 350000);
    EXPECT_EQ(page.pixel(inRed.x, inRed.y), 0xFF0000u);
    EXPECT_NE(page.pixel(outside.x, outside.y), 0xFF0000u);
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    POINT inBlue = pixelOf(page, 500000, -350000);
    EXPECT_EQ(page.pixel(inBlue.x, inBlue.y), 0x0000FFu);
    EXPECT_NE(page.pixel(inRed.x, inRed.y), 0xFF0000u);
    EXPECT_EQ(Exit(), 0);
}

} // namespace
