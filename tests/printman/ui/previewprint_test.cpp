// Printing from the print preview: a page moved or resized in the preview prints where the
// preview shows it (rendered with Ghostscript).
#include "tests/printman/printtest.h"
#include "tests/printman/ui/printui_fixture.h"

#include "printman/printrun.h"
#include "printman/ui/preview.h"
#include "platform/window/window.h"

#include <cstring>

namespace printui {
namespace {

constexpr int kPreviewControl = 5055;

// One red square of an inch around the page's centre.
int drawSquare(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    const LONG half = kPrintTestInch / 2;
    return PrintTestRect(pipeline, PrintTestRgb(255, 0, 0), WorldRect{-half, half, half, -half});
}

// The rendered pixel of a point of the paper frame (top-left origin, y down, world units).
unsigned paperPixel(const testing_support::RenderedPage& page, LONG x, LONG y)
{
    return page.pixel(MulDiv(x, kPrintTestDpi, kPrintTestInch), MulDiv(y, kPrintTestDpi, kPrintTestInch));
}

struct PreviewDrag {
    const char* name;
    bool fromCorner; // the lower right handle, else the middle of the image
    int dx, dy;      // pixels of the preview
};

class PreviewPrintTest : public PrintUiTest, public ::testing::WithParamInterface<PreviewDrag> {};

TEST_P(PreviewPrintTest, PrintsThePageWhereThePreviewShowsIt)
{
    const PreviewDrag& c = GetParam();
    m_request->DrawPage = drawSquare;
    m_request->PageCount = 1;
    m_request->LastPage = 1;
    m_request->CurrentPage = 1;
    RECT before{}, shown{};
    Then([&](HWND preview) {
        HWND control = GetDlgItem(preview, kPreviewControl);
        ASSERT_TRUE(control);
        UpdateWindow(control);
        PreviewState* state = PrnPreviewStateOf(control);
        ASSERT_TRUE(state && state->ItemCount == 1);
        before = state->ImageRect;
        const RECT& r = state->Items[0].DeviceRect;
        const POINT from = c.fromCorner ? POINT{r.right, r.bottom} : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        SendMessage(control, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + c.dx, from.y + c.dy));
        SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(from.x + c.dx, from.y + c.dy));
        shown = state->ImageRect;
        PressOk(preview);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\placed.ps"); });
    ASSERT_EQ(PrnShowPreview(m_request), 1);
    ASSERT_NE(std::memcmp(&before, &shown, sizeof before), 0) << "the drag changed nothing";
    ASSERT_EQ(PrnPrint(m_request), 1);

    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("placed.ps"), kPrintTestDpi, 1, &page, &messages)) << messages;
    const LONG inset = kPrintTestInch / 24; // 3 pixels
    const LONG midX = (shown.left + shown.right) / 2, midY = (shown.top + shown.bottom) / 2;
    EXPECT_EQ(testing_support::ColourClass(paperPixel(page, midX, midY)), "red");
    EXPECT_EQ(testing_support::ColourClass(paperPixel(page, shown.left + inset, shown.top + inset)), "red");
    EXPECT_EQ(testing_support::ColourClass(paperPixel(page, shown.right - inset, shown.bottom - inset)), "red");
    EXPECT_EQ(testing_support::ColourClass(paperPixel(page, shown.right + inset, shown.bottom + inset)), "white");
    EXPECT_EQ(testing_support::ColourClass(paperPixel(page, shown.left - inset, shown.top - inset)), "white");
}

INSTANTIATE_TEST_SUITE_P(Drags, PreviewPrintTest,
                         ::testing::Values(PreviewDrag{"Moved", false, 40, 30}, PreviewDrag{"Enlarged", true, 25, 25}),
                         [](const ::testing::TestParamInfo<PreviewDrag>& info) { return std::string(info.param.name); });

} // namespace
} // namespace printui
