// Image lists: strips cut into images, masks made of a colour, drawing transparent, over the
// list's background or as the mask alone, removal and stale handles, a bitmap file loaded as a
// list, and the drag image that restores what it covered.
#include "control_test.h"

#include "platform/window/commctrl.h"
#include "platform/window/resload.h"
#include "tests/support/canvas.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBack = RGB(10, 20, 30);

// A colour bitmap drawn from rows of letters: B blue, R red, G green, Y yellow.
HBITMAP strip(const std::vector<std::string>& rows)
{
    int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    HBITMAP bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            SetPixelV(dc, x, y, c == 'B' ? kBlue : c == 'R' ? kRed : c == 'G' ? kGreen : kYellow);
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

// The canvas as rows of letters: B, R, G, Y as above, '.' the background kBack, '?' other.
std::vector<std::string> picture(const Canvas& canvas)
{
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.width(); ++x) {
            COLORREF c = canvas.pixel(x, y);
            row += c == kBlue ? 'B' : c == kRed ? 'R' : c == kGreen ? 'G' : c == kYellow ? 'Y' : c == kBack ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

void fillCanvas(Canvas& canvas, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{0, 0, canvas.width(), canvas.height()};
    FillRect(canvas.dc(), &r, brush);
    DeleteObject(brush);
}

class ImageListTest : public ::testing::Test {
protected:
    void TearDown() override { ImageList_Destroy(list); }
    HIMAGELIST list = nullptr;
};

TEST_F(ImageListTest, AStripIsCutIntoImagesAndTheMaskColourDrawsTransparent)
{
    list = ImageList_Create(3, 2, ILC_COLOR32 | ILC_MASK, 2, 7);
    ASSERT_NE(list, nullptr);
    HBITMAP bitmap = strip({"RBRGGBYYB", "BRBBGGYBY"});
    EXPECT_EQ(ImageList_AddMasked(list, bitmap, kBlue), 0);
    EXPECT_EQ(ImageList_AddMasked(list, bitmap, kBlue), 3) << "a second strip follows the first";
    DeleteObject(bitmap);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_EQ(cy, 2);

    struct Case {
        const char* name;
        int index;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"first", 0, {"R.R", ".R."}},
        {"second", 1, {"GG.", ".GG"}},
        {"third", 2, {"YY.", "Y.Y"}},
        {"from the second strip", 5, {"YY.", "Y.Y"}},
    };
    for (const Case& c : cases) {
        Canvas canvas(3, 2);
        fillCanvas(canvas, kBack);
        EXPECT_TRUE(ImageList_Draw(list, c.index, canvas.dc(), 0, 0, ILD_NORMAL)) << c.name;
        EXPECT_EQ(picture(canvas), c.expected) << c.name;
    }
}

TEST_F(ImageListTest, DrawingStylesShowTheBackgroundTheMaskOrNothingBehind)
{
    list = ImageList_Create(3, 1, ILC_MASK, 1, 0);
    HBITMAP bitmap = strip({"RBG"});
    ASSERT_EQ(ImageList_AddMasked(list, bitmap, kBlue), 0);
    DeleteObject(bitmap);
    EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);
    struct Case {
        const char* name;
        COLORREF background;
        UINT style;
        std::string expected;
    };
    const Case cases[] = {
        {"no background: transparent", CLR_NONE, ILD_NORMAL, "R.G"},
        {"the background shows through", kYellow, ILD_NORMAL, "RYG"},
        {"transparent whatever the background", kYellow, ILD_TRANSPARENT, "R.G"},
    };
    for (const Case& c : cases) {
        ImageList_SetBkColor(list, c.background);
        Canvas canvas(3, 1);
        fillCanvas(canvas, kBack);
        ImageList_Draw(list, 0, canvas.dc(), 0, 0, c.style);
        EXPECT_EQ(picture(canvas)[0], c.expected) << c.name;
    }
    Canvas canvas(3, 1);
    fillCanvas(canvas, kBack);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_MASK);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(0, 0, 0)) << "opaque pixels are black in the mask";
    EXPECT_EQ(canvas.pixel(1, 0), RGB(255, 255, 255)) << "transparent ones white";
}

TEST_F(ImageListTest, AListWithoutMasksKeepsTheMaskColour)
{
    list = ImageList_Create(3, 1, ILC_COLOR32, 1, 0);
    HBITMAP bitmap = strip({"RBG"});
    ASSERT_EQ(ImageList_AddMasked(list, bitmap, kBlue), 0);
    DeleteObject(bitmap);
    Canvas canvas(3, 1);
    fillCanvas(canvas, kBack);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(picture(canvas)[0], "RBG");
}

TEST_F(ImageListTest, RemovingAndReplacingImagesAndStaleHandles)
{
    list = ImageList_Create(1, 1, ILC_MASK, 1, 1);
    HBITMAP bitmap = strip({"RGY"});
    ASSERT_EQ(ImageList_Add(list, bitmap, nullptr), 0);
    DeleteObject(bitmap);
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_FALSE(ImageList_Remove(list, 2)) << "past the end";
    Canvas canvas(1, 1);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.pixel(0, 0), kGreen) << "the later images move down";

    HBITMAP blue = strip({"B"});
    EXPECT_TRUE(ImageList_Replace(list, 1, blue, nullptr));
    EXPECT_FALSE(ImageList_Replace(list, 5, blue, nullptr));
    DeleteObject(blue);
    ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_NORMAL);
    EXPECT_EQ(canvas.pixel(0, 0), kBlue);
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_NORMAL));

    HIMAGELIST gone = list;
    EXPECT_TRUE(ImageList_Destroy(list));
    list = nullptr;
    EXPECT_FALSE(ImageList_Destroy(gone)) << "a stale handle is refused";
    EXPECT_EQ(ImageList_GetImageCount(gone), 0);
    EXPECT_EQ(ImageList_Add(gone, nullptr, nullptr), -1);
    EXPECT_FALSE(ImageList_Destroy(nullptr));
    EXPECT_EQ(ImageList_Create(0, 4, ILC_MASK, 1, 1), nullptr);
}

// A 24-bit bottom-up BMP file of the given rows of letters.
std::string writeBmp(const char* name, const std::vector<std::string>& rows)
{
    int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    int stride = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bytes;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(0x4D42, 2);
    put(static_cast<uint32_t>(54 + stride * h), 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<uint32_t>(w), 4);
    put(static_cast<uint32_t>(h), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(static_cast<uint32_t>(stride * h), 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (char c : rows[static_cast<size_t>(y)]) {
            COLORREF colour = c == 'B' ? kBlue : c == 'R' ? kRed : c == 'G' ? kGreen : kYellow;
            bytes.push_back(GetBValue(colour));
            bytes.push_back(GetGValue(colour));
            bytes.push_back(GetRValue(colour));
        }
        for (int pad = w * 3; pad < stride; ++pad)
            bytes.push_back(0);
    }
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST_F(ImageListTest, ABitmapFileBecomesAListOfItsCellsWithTheGivenMaskColour)
{
    std::string path = writeBmp("imagelist_strip.bmp", {"RBGBYB", "BRBGBY"});
    list = ImageList_LoadImage(nullptr, path.c_str(), 2, 7, kBlue, IMAGE_BITMAP, LR_LOADFROMFILE);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    Canvas canvas(2, 2);
    fillCanvas(canvas, kBack);
    ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(picture(canvas), (std::vector<std::string>{"G.", ".G"}));

    HIMAGELIST byCorner = ImageList_LoadImage(nullptr, path.c_str(), 2, 0, CLR_DEFAULT, IMAGE_BITMAP, LR_LOADFROMFILE);
    fillCanvas(canvas, kBack);
    ImageList_Draw(byCorner, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(picture(canvas), (std::vector<std::string>{".B", "B."})) << "the top left pixel's colour is the mask";
    ImageList_Destroy(byCorner);

    EXPECT_EQ(ImageList_LoadImage(nullptr, (path + ".missing").c_str(), 2, 0, kBlue, IMAGE_BITMAP, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(ImageList_LoadImage(nullptr, path.c_str(), 2, 0, kBlue, IMAGE_ICON, LR_LOADFROMFILE), nullptr);
}

class DragImageTest : public ControlTest {
protected:
    void TearDown() override
    {
        ImageList_EndDrag();
        ImageList_Destroy(list);
        ControlTest::TearDown();
    }
    HIMAGELIST list = nullptr;
};

TEST_F(DragImageTest, TheDragImageFollowsThePointerAndRestoresWhatItCovered)
{
    list = ImageList_Create(2, 2, ILC_MASK, 1, 0);
    HBITMAP bitmap = strip({"RB", "RR"});
    ImageList_AddMasked(list, bitmap, kBlue);
    DeleteObject(bitmap);
    HBRUSH brush = CreateSolidBrush(kYellow);
    HDC dc = GetDC(parent);
    RECT all{0, 0, 400, 300};
    FillRect(dc, &all, brush);
    ReleaseDC(parent, dc);
    DeleteObject(brush);
    RECT window;
    GetWindowRect(parent, &window);
    auto at = [&](int x, int y) { return screenPixel(window.left + x, window.top + y); };

    EXPECT_FALSE(ImageList_DragEnter(parent, 10, 10)) << "no drag has begun";
    ASSERT_TRUE(ImageList_BeginDrag(list, 0, 1, 1));
    ASSERT_TRUE(ImageList_DragEnter(parent, 11, 11)); // the hot spot puts the image at (10, 10)
    EXPECT_EQ(at(10, 10), kRed);
    EXPECT_EQ(at(11, 10), kYellow) << "the masked pixel lets the window show";
    EXPECT_EQ(at(11, 11), kRed);

    ImageList_DragMove(31, 21);
    EXPECT_EQ(at(10, 10), kYellow) << "the old place is restored";
    EXPECT_EQ(at(30, 20), kRed);

    ImageList_DragShowNolock(FALSE);
    EXPECT_EQ(at(30, 20), kYellow);
    ImageList_DragMove(41, 41); // hidden: moves without showing
    EXPECT_EQ(at(40, 40), kYellow);
    ImageList_DragShowNolock(TRUE);
    EXPECT_EQ(at(40, 40), kRed);

    ImageList_DragLeave(parent);
    ImageList_EndDrag();
    EXPECT_EQ(at(40, 40), kYellow);
    EXPECT_FALSE(ImageList_DragMove(5, 5));
}

} // namespace
