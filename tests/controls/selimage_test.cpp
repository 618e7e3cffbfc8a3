#include "plainctl_fixture.h"

#include "controls/selimage.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "tests/support/input.h"

#include <memory>

namespace {

constexpr int ID = 108;

using ImagePtr = std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)>;

ImagePtr blackGrey(LONG width, LONG height)
{
    ImagePtr image(ImgCreate(IMG_TYPE_GREY, width, height, 0, 0), ImgDestroy);
    if (image)
        ImgFill(image.get(), 0);
    return image;
}

// A 209 x 150 control: a 1000 x 500 image gets a 200 x 100 preview at (5, 25), five source
// pixels to a control pixel.
class SelImageTest : public PlainControlTest {
protected:
    void SetUp() override
    {
        PlainControlTest::SetUp();
        ASSERT_EQ(SelImageRegister(ResGetResourceInstance()), 1);
        control = make(SELIMAGE_CLASS, 0, 10, 10, 209, 150, ID);
        ASSERT_NE(control, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(control);
        SelImageUnregister(ResGetResourceInstance());
        PlainControlTest::TearDown();
    }
    void setImage(LONG width, LONG height, LONG byteLimit = 0)
    {
        ImagePtr image = blackGrey(width, height);
        ASSERT_TRUE(image);
        ASSERT_EQ(SelImageSetImage(parent, ID, image.get(), width, height, byteLimit, 0, nullptr), 1);
        pump();
    }
    RECT selection() const { return SelImageGetState(control)->selection; }
    RECT sourceSelection() const
    {
        RECT r;
        SelImageGetSelection(parent, ID, &r);
        return r;
    }
    void drag(int x0, int y0, int x1, int y1)
    {
        press(control, x0, y0);
        moveTo(control, x1, y1);
        release(control, x1, y1);
        testing_support::PassDoubleClickTime();
    }
    // A selection of 100 x 50 control pixels at the preview's top left.
    void halveSelection()
    {
        ASSERT_EQ(SelImageSetWidth(parent, ID, 500), 1);
        ASSERT_EQ(SelImageSetHeight(parent, ID, 250), 1);
        pump();
        clear();
    }

    HWND control = nullptr;
};

void expectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(SelImageTest, PreviewIsFittedAndCentredAndTheSelectionCoversIt)
{
    struct Case {
        LONG width, height;
        RECT image;
    };
    const Case cases[] = {
        {1000, 500, {5, 25, 204, 124}}, // wider: 200 wide, 100 high
        {500, 1000, {69, 5, 139, 145}}, // higher: 141 high, 70.5 rounded up to 71 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        setImage(c.width, c.height);
        const SelImageState* s = SelImageGetState(control);
        expectRect(s->image, c.image.left, c.image.top, c.image.right, c.image.bottom);
        expectRect(s->selection, c.image.left, c.image.top, c.image.right, c.image.bottom);
        RECT source;
        EXPECT_EQ(SelImageGetSelection(parent, ID, &source), c.width);
        expectRect(source, 0, 0, c.width - 1, c.height - 1);
    }
    EXPECT_TRUE(commands(ID).empty()); // nothing had to change
}

TEST_F(SelImageTest, PreviewAndFrameAreDrawnAndTheFrameIsTakenAwayWhenItMoves)
{
    setImage(1000, 500);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pixel(control, 2, 2), face);
    EXPECT_EQ(pixel(control, 100, 70), RGB(0, 0, 0));      // the preview
    EXPECT_EQ(pixel(control, 5, 25), RGB(255, 255, 255));   // the top-left handle
    EXPECT_EQ(pixel(control, 104, 124), RGB(255, 255, 255)); // the bottom midpoint's handle
    EXPECT_EQ(pixel(control, 40, 25), RGB(255, 255, 255));  // the top side
    EXPECT_EQ(pixel(control, 5 + 7, 25), RGB(0, 0, 0));     // the gap beside a handle

    halveSelection();
    EXPECT_EQ(pixel(control, 204, 124), RGB(0, 0, 0)); // the old corner handle is gone
    EXPECT_EQ(pixel(control, 104, 74), RGB(255, 255, 255));
}

TEST_F(SelImageTest, HitCodesOfHandlesInsideAndOutside)
{
    const RECT r{10, 10, 110, 60};
    const struct {
        int x, y, code;
    } cases[] = {
        {10, 10, SELHIT_TOPLEFT}, {15, 5, SELHIT_TOPLEFT},  {110, 10, SELHIT_TOPRIGHT}, {110, 60, SELHIT_BOTTOMRIGHT},
        {10, 60, SELHIT_BOTTOMLEFT}, {61, 10, SELHIT_TOP}, {61, 60, SELHIT_BOTTOM},     {10, 36, SELHIT_LEFT},
        {110, 36, SELHIT_RIGHT},  {40, 30, SELHIT_INSIDE},  {16, 10, SELHIT_INSIDE},    {120, 30, SELHIT_OUTSIDE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelImageHitTest(r, c.x, c.y), c.code) << c.x << ", " << c.y;
}

TEST_F(SelImageTest, DraggingTheRightEdgeLeftStopsAtTheMinimumWidth)
{
    setImage(1000, 500);
    drag(204, 75, 20, 75);
    RECT r = selection();
    EXPECT_EQ(r.right - r.left + 1, SELIMAGE_MIN_SIZE);
    EXPECT_EQ(commands(ID).size(), 1u);
    RECT source = sourceSelection();
    expectRect(source, 0, 0, 99, 499);
}

TEST_F(SelImageTest, DraggingACornerKeepsTheRatio)
{
    struct Case {
        int x, y;     // where the bottom-right corner is dragged
        RECT expected;
    };
    const Case cases[] = {
        {150, 60, {5, 25, 150, 97}},  // nearer horizontally: x follows, height = width / 2
        {104, 120, {5, 25, 196, 120}}, // nearer vertically: y follows, width = height x 2
    };
    for (const Case& c : cases) {
        setImage(1000, 500);
        drag(204, 124, c.x, c.y);
        RECT r = selection();
        expectRect(r, c.expected.left, c.expected.top, c.expected.right, c.expected.bottom);
    }
}

TEST_F(SelImageTest, MovingPastThePreviewLeavesTheSelectionAtItsEdge)
{
    setImage(1000, 500);
    halveSelection();
    drag(40, 50, 400, 300);
    expectRect(selection(), 105, 75, 204, 124);
    EXPECT_EQ(commands(ID).size(), 1u);
    expectRect(sourceSelection(), 500, 250, 999, 499);
}

TEST_F(SelImageTest, AClickOutsideCentresTheSelectionAndReportsItsPlace)
{
    setImage(1000, 500);
    halveSelection();
    click(control, 150, 100);
    expectRect(selection(), 100, 75, 199, 124);
    EXPECT_EQ(commands(ID).size(), 1u);
    expectRect(sourceSelection(), 475, 250, 974, 499);
}

TEST_F(SelImageTest, ADoubleClickIsTheDialogsOk)
{
    setImage(1000, 500);
    press(control, 100, 70);
    release(control, 100, 70);
    clear();
    testing_support::MousePress(control, 100, 70);
    testing_support::MouseRelease(control, 100, 70);
    pump();
    const std::vector<ParentMessage> got = received(WM_COMMAND);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().first, IDOK);
    EXPECT_EQ(got.back().from, nullptr); // lParam 0: a command, not a control's notification
}

TEST_F(SelImageTest, SizeAndPlaceFromTheDialog)
{
    setImage(1000, 500);
    EXPECT_EQ(SelImageSetWidth(parent, ID, 95), 0); // 19 control pixels
    EXPECT_EQ(SelImageSetHeight(parent, ID, 97), 0);
    expectRect(sourceSelection(), 0, 0, 999, 499);
    EXPECT_EQ(SelImageSetWidth(parent, ID, 100), 1);
    EXPECT_EQ(SelImageSetHeight(parent, ID, 100), 1);
    expectRect(selection(), 5, 25, 24, 44);
    EXPECT_EQ(SelImageSetLeft(parent, ID, 500), 1);
    EXPECT_EQ(SelImageSetTop(parent, ID, 250), 1);
    expectRect(selection(), 105, 75, 124, 94);
    pump();
    EXPECT_TRUE(commands(ID).empty()); // every value was taken as given

    // A place past the preview's edge is pulled back and the dialog told the place it got.
    EXPECT_EQ(SelImageSetLeft(parent, ID, 990), 1);
    pump();
    expectRect(selection(), 185, 75, 204, 94);
    EXPECT_EQ(commands(ID).size(), 1u);
    expectRect(sourceSelection(), 900, 250, 999, 349);
}

TEST_F(SelImageTest, TheByteLimitShrinksTheSelection)
{
    // A quarter of the source's bytes: the whole preview (20000 bytes) is cut to 5000, both
    // sides halved away from the top-left corner.
    setImage(1000, 500, 1000 * 500 / 4);
    expectRect(selection(), 5, 25, 104, 74);
    EXPECT_EQ(commands(ID).size(), 1u);
    expectRect(sourceSelection(), 0, 0, 499, 249);

    // Widening from the dialog is cut back at the right edge: 5000 bytes over 50 rows give
    // (100 x 8 - 7) / 8 pixels, rounded to 99.
    clear();
    EXPECT_EQ(SelImageSetWidth(parent, ID, 1000), 1);
    pump();
    expectRect(selection(), 5, 25, 103, 74);
    EXPECT_EQ(commands(ID).size(), 1u);
}

TEST_F(SelImageTest, EntryPointsWithoutTheControlDoNothing)
{
    ImagePtr image = blackGrey(10, 10);
    RECT r{1, 2, 3, 4};
    EXPECT_EQ(SelImageSetImage(parent, ID + 1, image.get(), 10, 10, 0, 0, nullptr), 0);
    EXPECT_EQ(SelImageSetImage(parent, ID, image.get(), 10, 10, 0, 1, nullptr), 0); // pattern mode
    EXPECT_EQ(SelImageSetWidth(parent, ID + 1, 100), 0);
    EXPECT_EQ(SelImageSetLeft(parent, ID, 0), 0); // no image yet
    EXPECT_EQ(SelImageGetSelection(parent, ID, &r), 0);
    expectRect(r, 0, 0, 0, 0);
}

TEST_F(SelImageTest, RegistrationIsCounted)
{
    HINSTANCE instance = ResGetResourceInstance();
    EXPECT_EQ(SelImageRegister(instance), 1);
    EXPECT_EQ(SelImageUnregister(instance), 1);
    // Still registered once (by the fixture): a new control can be made.
    HWND another = make(SELIMAGE_CLASS, 0, 0, 0, 50, 50, ID + 1);
    EXPECT_NE(another, nullptr);
    DestroyWindow(another);
}

} // namespace
