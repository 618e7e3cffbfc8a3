// The paint area's pictures (bitmap files read and written, fitted onto the canvas) and the
// paint area window: picking, dropping, painting and filling on the context's canvas.
#include "colourui/bmpfile.h"
#include "colourui/colordialog.h"
#include "colourui/colourui.h"
#include "colourui/paintarea.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "platform/system/littleendian.h"
#include "platform/system/paths.h"
#include "tests/colourui/colourui_fixture.h"
#include "tests/support/tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace colouruitest {
namespace {

using Bytes = std::vector<BYTE>;

void put16(Bytes& b, size_t at, int value)
{
    platform::LePut16(b.data() + at, static_cast<WORD>(value));
}

void put32(Bytes& b, size_t at, long value)
{
    platform::LePut32(b.data() + at, static_cast<DWORD>(value));
}

// A bitmap file with a 40-byte header (or the 12-byte core one), its colour table entries
// (blue, green, red; the colours used unless given, and a core table padded to its full size)
// and its rows, each padded to 4 bytes.
Bytes bitmapFile(int width, int height, int bits, std::vector<std::vector<BYTE>> table, const std::vector<Bytes>& rows,
                 bool core = false, int compression = 0, long coloursUsed = -1)
{
    if (coloursUsed < 0)
        coloursUsed = static_cast<long>(table.size());
    if (core)
        table.resize(size_t(1) << bits, std::vector<BYTE>(3, 0));
    const size_t header = core ? 12 : 40;
    const size_t entry = core ? 3 : 4;
    Bytes b(14 + header + table.size() * entry, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, static_cast<long>(b.size()));
    put32(b, 14, static_cast<long>(header));
    if (core) {
        put16(b, 18, width);
        put16(b, 20, height);
        put16(b, 22, 1);
        put16(b, 24, bits);
    } else {
        put32(b, 18, width);
        put32(b, 22, height);
        put16(b, 26, 1);
        put16(b, 28, bits);
        put32(b, 30, compression);
        put32(b, 38, 2835);
        put32(b, 42, 2835);
        put32(b, 46, coloursUsed);
    }
    for (size_t i = 0; i < table.size(); ++i)
        std::memcpy(b.data() + 14 + header + i * entry, table[i].data(), 3);
    for (Bytes row : rows) {
        row.resize((row.size() + 3) / 4 * 4, 0);
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

class PaintAreaPictures : public ColourUiTest {
protected:
    std::string write(const Bytes& bytes)
    {
        const std::string file = testing_support::FreshTempDir("paint-area-pictures") + "/picture.bmp";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        EXPECT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
        return platform::PathFromHost(file);
    }
    // The pixel (x, row from the bottom) as red, green, blue.
    static std::vector<int> pixel(const ImgImage* image, int x, int y)
    {
        const BYTE* p = ImgPixelAddress(image, x, y);
        return {p[2], p[1], p[0]};
    }
};

// Every form read gives the pixels its table and bits say, rows from the bottom, and a
// one-bit picture is black and white whatever its table holds.
TEST_F(PaintAreaPictures, ReadsEveryFormItTakes)
{
    const std::vector<std::vector<BYTE>> redBlue = {{0, 0, 255}, {255, 0, 0}};
    const std::vector<std::vector<BYTE>> four = {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<int> first, second, top; // pixels (0,0), (1,0) and (0,1)
    } cases[] = {
        {"1 bit", bitmapFile(2, 2, 1, redBlue, {{0x40}, {0x80}}), {0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
        {"4 bits", bitmapFile(2, 2, 4, four, {{0x12}, {0x30}}), {30, 20, 10}, {60, 50, 40}, {90, 80, 70}},
        {"8 bits", bitmapFile(2, 2, 8, four, {{3, 2}, {1, 0}}), {90, 80, 70}, {60, 50, 40}, {30, 20, 10}},
        {"core header", bitmapFile(2, 2, 8, four, {{1, 3}, {2, 2}}, true), {30, 20, 10}, {90, 80, 70}, {60, 50, 40}},
        {"24 bits", bitmapFile(2, 2, 24, {}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 0, 0, 0}}), {3, 2, 1}, {6, 5, 4}, {9, 8, 7}},
        // An index past the colours the file uses is black.
        {"short table", bitmapFile(2, 2, 8, {{10, 20, 30}}, {{0, 9}, {0, 0}}, false, 0, 1), {30, 20, 10}, {0, 0, 0},
         {30, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImgImage* image = nullptr;
        ASSERT_EQ(ClrReadBmpFile(write(c.file).c_str(), &image), ClrBmpOk);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        EXPECT_EQ(pixel(image, 0, 0), c.first);
        EXPECT_EQ(pixel(image, 1, 0), c.second);
        EXPECT_EQ(pixel(image, 0, 1), c.top);
        ImgDestroy(image);
    }
}

// Damaged and unsupported files give their codes and no image.
TEST_F(PaintAreaPictures, RefusesWhatItCannotReadWithItsCode)
{
    const std::vector<std::vector<BYTE>> two = {{0, 0, 0}, {255, 255, 255}};
    Bytes truncatedPixels = bitmapFile(4, 4, 24, {}, {{1, 2, 3}, {4, 5, 6}});
    Bytes truncatedTable = bitmapFile(2, 2, 8, two, {}, false, 0, 200);
    truncatedTable.resize(14 + 40 + 8);
    Bytes notBitmap = bitmapFile(2, 2, 24, {}, {{0}, {0}});
    notBitmap[0] = 'X';
    Bytes wrongHeader = bitmapFile(2, 2, 24, {}, {{0}, {0}});
    put32(wrongHeader, 14, 64);
    Bytes topDown = bitmapFile(2, 2, 24, {}, {{0}, {0}});
    put32(topDown, 22, -2);
    Bytes huge = bitmapFile(2, 2, 24, {}, {{0}, {0}});
    put32(huge, 18, 0x7FFFFFFF);
    struct Case {
        const char* name;
        Bytes file;
        int code;
    } cases[] = {
        {"compressed", bitmapFile(2, 2, 8, two, {{0, 1}, {1, 0}}, false, 1), ClrBmpUnreadable},
        {"16 bits", bitmapFile(2, 2, 16, {}, {{0, 0, 0, 0}, {0, 0, 0, 0}}), ClrBmpUnreadable},
        {"32 bits", bitmapFile(2, 2, 32, {}, {Bytes(8, 0), Bytes(8, 0)}), ClrBmpUnreadable},
        {"no signature", notBitmap, ClrBmpUnreadable},
        {"unknown header size", wrongHeader, ClrBmpUnreadable},
        {"rows from the top", topDown, ClrBmpUnreadable},
        {"too wide", huge, ClrBmpUnreadable},
        {"short header", Bytes{'B', 'M', 0, 0}, ClrBmpUnreadable},
        {"pixels end early", truncatedPixels, ClrBmpReadError},
        {"table ends early", truncatedTable, ClrBmpReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImgImage* image = reinterpret_cast<ImgImage*>(1);
        EXPECT_EQ(ClrReadBmpFile(write(c.file).c_str(), &image), c.code);
        EXPECT_EQ(image, nullptr);
    }
    ImgImage* image = nullptr;
    EXPECT_EQ(ClrReadBmpFile("c:\\no\\such\\picture.bmp", &image), ClrBmpCannotOpen);
}

// A written picture has the 24-bit header with the image's sizes, reads back the same and shows the
// same pixels to an independent reader.
TEST_F(PaintAreaPictures, WritesA24BitFileThatReadsBack)
{
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 3, 2, 0, 0);
    ASSERT_NE(image, nullptr);
    ImgFill(image, 0);
    for (LONG y = 0; y < 2; ++y)
        for (LONG x = 0; x < 3; ++x) {
            BYTE* p = ImgPixelAddress(image, x, y);
            p[0] = static_cast<BYTE>(10 * x);
            p[1] = static_cast<BYTE>(100 + y);
            p[2] = static_cast<BYTE>(200 + x + y);
        }
    const std::string path = write({});
    ASSERT_EQ(ClrWriteBmpFile(nullptr, image, path.c_str(), 0), ClrBmpOk);
    std::FILE* in = std::fopen(platform::PathToHost(path.c_str()).c_str(), "rb");
    ASSERT_NE(in, nullptr);
    Bytes bytes(200);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
    std::fclose(in);
    ASSERT_EQ(bytes.size(), 54u + image->pixelBytes);
    EXPECT_EQ(platform::LeGet32(bytes.data() + 2), bytes.size());
    EXPECT_EQ(platform::LeGet32(bytes.data() + 10), 54u);
    EXPECT_EQ(platform::LeGet32(bytes.data() + 14), 40u);
    EXPECT_EQ(platform::LeGet32(bytes.data() + 18), 3u);
    EXPECT_EQ(platform::LeGet32(bytes.data() + 22), 2u);
    EXPECT_EQ(platform::LeGet16(bytes.data() + 28), 24);
    ImgImage* back = nullptr;
    ASSERT_EQ(ClrReadBmpFile(path.c_str(), &back), ClrBmpOk);
    for (LONG y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(ImgPixelAddress(back, 0, y), ImgPixelAddress(image, 0, y), 9), 0) << y;
    ImgDestroy(back);
    ImgDestroy(image);

    // An independent reader sees the top row (the image's row 1) first, in red, green, blue.
    if (std::system("command -v convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no independent bitmap reader";
    const std::string host = platform::PathToHost(path.c_str());
    const std::string listing = host + ".txt";
    ASSERT_EQ(std::system(("convert '" + host + "' txt:- > '" + listing + "'").c_str()), 0);
    std::FILE* text = std::fopen(listing.c_str(), "r");
    ASSERT_NE(text, nullptr);
    std::string seen;
    char line[256];
    while (std::fgets(line, sizeof line, text) != nullptr)
        seen += line;
    std::fclose(text);
    for (const char* pixel : {"0,0: (201,101,0)", "2,0: (203,101,20)", "0,1: (200,100,0)", "2,1: (202,100,20)"})
        EXPECT_NE(seen.find(pixel), std::string::npos) << pixel << "\n" << seen;
}

// One side of the source follows the canvas's shape; the first case is a 200 x 100 picture on
// the dialog's 90 x 61 canvas.
TEST(PaintAreaFitting, OneSideOfTheSourceFollowsTheCanvas)
{
    struct Case {
        LONG b, c, d, e, width, height;
    } cases[] = {
        {90, 61, 200, 100, 200, 135},
        {90, 61, 100, 100, 147, 100}, // a square picture: 90 x 100 div 61
        {50, 100, 300, 100, 300, 150}, // a tall canvas, a wide picture: 50 x 300 div 100
        {50, 100, 100, 100, 200, 100}, // a tall canvas, a square picture: 100 x 100 div 50
    };
    for (const Case& c : cases) {
        LONG width = c.d, height = c.e;
        ClrFitPictureSource(c.b, c.c, &width, &height);
        EXPECT_EQ(width, c.width) << c.b << "x" << c.c;
        EXPECT_EQ(height, c.height) << c.b << "x" << c.c;
    }
}

class PaintAreaWindow : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        ASSERT_TRUE(ClrRegisterPaintAreaClass(ResGetResourceInstance()));
        m_area = ::CreateWindow(CLR_PAINT_AREA_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, m_parent.m_hWnd,
                                reinterpret_cast<HMENU>(kId), nullptr, nullptr);
        ASSERT_NE(m_area, nullptr);
        ASSERT_TRUE(ClrPaintAreaSetUp(m_parent.m_hWnd, kId, ResGetResourceInstance(), &m_context, FALSE));
        Forget();
    }
    void TearDown() override
    {
        ::DestroyWindow(m_area);
        ClrUnregisterPaintAreaClass(ResGetResourceInstance());
        ColourUiTest::TearDown();
    }
    ImgImage* canvas() { return ClrUiGetContext(&m_context)->imageA; }
    // The canvas pixel under a window point, as stored (blue, green, red).
    std::vector<int> under(int x, int y)
    {
        const BYTE* p = ImgPixelAddress(canvas(), x, canvas()->height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    std::vector<GridMessage> messages(UINT message)
    {
        Pump();
        std::vector<GridMessage> found;
        for (const GridMessage& m : m_parent.m_log)
            if (m.message == message)
                found.push_back(m);
        return found;
    }
    static constexpr int kId = 73;
    HWND m_area = nullptr;
};

// The canvas is the area's size plus one, white without a picture file; a pick reports the
// colour under the pointer at once, and a drop only when the pick is released elsewhere.
TEST_F(PaintAreaWindow, PickingReportsTheColourAndADragReportsADrop)
{
    ASSERT_NE(canvas(), nullptr);
    EXPECT_EQ(canvas()->width, 41);
    EXPECT_EQ(canvas()->height, 31);
    EXPECT_EQ(under(5, 5), (std::vector<int>{255, 255, 255}));
    BYTE* p = ImgPixelAddress(canvas(), 5, canvas()->height - 1 - 7);
    p[0] = 1, p[1] = 2, p[2] = 3;
    Press(m_area, 5, 7);
    EXPECT_EQ(messages(PAN_PICKED).size(), 1u);
    ColorValue picked{};
    ClrPaintAreaGetColor(m_parent.m_hWnd, kId, &picked);
    EXPECT_EQ(picked.model, ClrModelRGB);
    EXPECT_EQ(std::vector<int>(picked.comp, picked.comp + 3), (std::vector<int>{1, 2, 3}));
    Release(m_area, 5, 7);
    EXPECT_TRUE(messages(PAN_DROP).empty());
    Press(m_area, 5, 7);
    Release(m_area, 20, 9);
    const std::vector<GridMessage> drops = messages(PAN_DROP);
    ASSERT_EQ(drops.size(), 1u);
    POINT screen{20, 9};
    ::ClientToScreen(m_area, &screen);
    EXPECT_EQ(static_cast<LONG>(drops[0].wParam), screen.x);
    EXPECT_EQ(static_cast<LONG>(drops[0].lParam), screen.y);
    // Filling without a colour fills with the colour picked last.
    ::SendMessage(m_area, PAM_FILL, 0, 0);
    EXPECT_EQ(under(30, 20), (std::vector<int>{1, 2, 3}));
}

// The roll-up's paint area has a canvas of its own, filled from the roll-up's picture file; the
// dialog's canvas stays as it was.
TEST_F(PaintAreaWindow, TheRollUpsAreaHasItsOwnCanvasAndPicture)
{
    const std::string folder = testing_support::FreshTempDir("paint-area-rollup");
    lstrcpyn(m_context.customDir, (platform::PathFromHost(folder) + "\\").c_str(), sizeof m_context.customDir);
    char path[MAX_PATH] = {};
    ASSERT_GT(ClrGetRollupPaintAreaPath(&m_context, path, sizeof path), 0);
    const Bytes green = bitmapFile(2, 2, 24, {}, {{0, 255, 0, 0, 255, 0}, {0, 255, 0, 0, 255, 0}});
    {
        std::FILE* out = std::fopen(platform::PathToHost(path).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(green.data(), 1, green.size(), out);
        std::fclose(out);
    }
    constexpr int kRollupId = kId + 1;
    HWND rollup = ::CreateWindow(CLR_PAINT_AREA_CLASS, "", WS_CHILD | WS_VISIBLE, 50, 0, 20, 10, m_parent.m_hWnd,
                                 reinterpret_cast<HMENU>(kRollupId), nullptr, nullptr);
    ASSERT_NE(rollup, nullptr);
    ASSERT_TRUE(ClrPaintAreaSetUp(m_parent.m_hWnd, kRollupId, ResGetResourceInstance(), &m_context, TRUE));
    const ImgImage* rollupCanvas = ClrUiGetContext(&m_context)->imageD;
    ASSERT_NE(rollupCanvas, nullptr);
    EXPECT_NE(rollupCanvas, canvas());
    EXPECT_EQ(rollupCanvas->width, 21);
    EXPECT_EQ(rollupCanvas->height, 11);
    Press(rollup, 3, 3);
    Release(rollup, 3, 3);
    ColorValue picked{};
    ClrPaintAreaGetColor(m_parent.m_hWnd, kRollupId, &picked);
    EXPECT_EQ(std::vector<int>(picked.comp, picked.comp + 3), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(under(3, 3), (std::vector<int>{255, 255, 255})) << "the dialog's canvas";
    ::DestroyWindow(rollup);
}

// The paint tool stamps the nib in the set colour where the button goes down and along a drag,
// except on the first move after set-up; the nib is round, its size and two percentages
// (hardness, density) give its coverage: the density is the centre's level, the edge that
// much lower as the hardness falls short of 100, quadratic in between.
TEST_F(PaintAreaWindow, PaintingStampsTheNibButNotOnTheFirstMove)
{
    const ColorValue red{ClrModelRGB, ClrPaletteUser, 0, {0, 0, 255, 0}};
    const ColorValue white{ClrModelRGB, ClrPaletteUser, 0, {255, 255, 255, 0}};
    ASSERT_TRUE(ClrPaintAreaSetColor(m_parent.m_hWnd, kId, &red));
    ASSERT_TRUE(ClrPaintAreaSetTool(m_parent.m_hWnd, kId, ClrPaintToolPaint));
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBSIZE, 0, 0), 25);
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBPERCENTA, 0, 0), 100);
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBPERCENTB, 0, 0), 50);
    ::SendMessage(m_area, PAM_SETNIBPERCENTB, 100, 0);
    ::SendMessage(m_area, PAM_SETNIBSIZE, 6, 0);
    ::SendMessage(m_area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
    EXPECT_EQ(under(30, 20), (std::vector<int>{255, 255, 255}));
    // The button going down gives the nib the colour and stamps it; the drag stamps on.
    ::SendMessage(m_area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(under(10, 10), (std::vector<int>{0, 0, 255}));
    ::SendMessage(m_area, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, 20));
    EXPECT_EQ(under(30, 20), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(under(30, 27), (std::vector<int>{255, 255, 255})); // beyond the nib
    EXPECT_TRUE(messages(PAN_PICKED).empty());

    // Red over white: green and blue fall by the coverage at the nib's centre.
    struct Case {
        const char* name;
        int size, hardness, density;
        int coverage;
    } const cases[] = {
        {"hard and dense", 6, 100, 100, 255},
        {"hard, half dense (the settings at set-up)", 25, 100, 50, 127},
        {"no density paints nothing", 25, 100, 0, 0},
        // Edge 0, 12 rings: the centre has the level after ring 10, 255 x 10^2 / 12^2.
        {"soft and dense", 25, 0, 100, 177},
        // A size of 1 is one ring at the edge level 255 x (0.8 + 0.5 - 1).
        {"one pixel, hardness 80, half dense", 1, 80, 50, 76},
    };
    for (const Case& c : cases) {
        ::SendMessage(m_area, PAM_FILL, 0, reinterpret_cast<LPARAM>(&white));
        ::SendMessage(m_area, PAM_SETNIBSIZE, static_cast<WPARAM>(c.size), 0);
        ::SendMessage(m_area, PAM_SETNIBPERCENTA, static_cast<WPARAM>(c.hardness), 0);
        ::SendMessage(m_area, PAM_SETNIBPERCENTB, static_cast<WPARAM>(c.density), 0);
        ::SendMessage(m_area, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
        const int rest = 255 - c.coverage;
        EXPECT_EQ(under(20, 15), (std::vector<int>{rest, rest, 255})) << c.name;
        EXPECT_EQ(under(20 + c.size / 2 + 1, 15), (std::vector<int>{255, 255, 255})) << c.name;
    }
}

// The entry points over the nib messages store what the messages store; the repaint answers 1.
TEST_F(PaintAreaWindow, NibEntryPointsSetTheNib)
{
    EXPECT_TRUE(ClrPaintAreaSetNibPercentB(m_parent.m_hWnd, kId, 30));
    EXPECT_TRUE(ClrPaintAreaSetNibSize(m_parent.m_hWnd, kId, 12));
    EXPECT_TRUE(ClrPaintAreaSetNibPercentA(m_parent.m_hWnd, kId, 70));
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBPERCENTB, 0, 0), 30);
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBSIZE, 0, 0), 12);
    EXPECT_EQ(::SendMessage(m_area, PAM_GETNIBPERCENTA, 0, 0), 70);
    EXPECT_TRUE(ClrPaintAreaRepaint(m_parent.m_hWnd, kId));
}

// A pasted image is stretched over the whole canvas: a 2 x 1 image of red and blue makes the
// canvas's left half red and its right half blue. Without an image nothing is pasted.
TEST_F(PaintAreaWindow, APastedImageIsStretchedOverTheWholePicture)
{
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    BYTE* left = ImgPixelAddress(image, 0, 0);
    left[0] = 0, left[1] = 0, left[2] = 255;
    BYTE* right = ImgPixelAddress(image, 1, 0);
    right[0] = 255, right[1] = 0, right[2] = 0;
    EXPECT_TRUE(ClrPaintAreaPasteImage(m_parent.m_hWnd, kId, image));
    const std::vector<int> red{0, 0, 255}, blue{255, 0, 0};
    for (int y : {0, 15, 30}) {
        EXPECT_EQ(under(0, y), red) << y;
        EXPECT_EQ(under(19, y), red) << y;
        EXPECT_EQ(under(21, y), blue) << y;
        EXPECT_EQ(under(40, y), blue) << y;
    }
    EXPECT_FALSE(ClrPaintAreaPasteImage(m_parent.m_hWnd, kId, nullptr));
    ImgDestroy(image);
}

// Scattering an empty user palette leaves a white picture; a palette's colours land on it.
TEST_F(PaintAreaWindow, ScatteringThePaletteStampsItsColoursOnWhite)
{
    ::SendMessage(m_area, PAM_FILL, 0, reinterpret_cast<LPARAM>(&m_context.userPalette)); // anything but white
    setPalette({});
    ::SendMessage(m_area, PAM_SCATTERPALETTE, 0, 0);
    int white = 0;
    for (LONG y = 0; y < canvas()->height; ++y)
        for (LONG x = 0; x < canvas()->width; ++x)
            white += under(x, y) == std::vector<int>{255, 255, 255};
    EXPECT_EQ(white, canvas()->width * canvas()->height);
    setPalette({rgb(0, 0, 0)});
    ::SendMessage(m_area, PAM_SETNIBPERCENTB, 100, 0);
    ::SendMessage(m_area, PAM_SCATTERPALETTE, 0, 0);
    int black = 0;
    for (LONG y = 0; y < canvas()->height; ++y)
        for (LONG x = 0; x < canvas()->width; ++x)
            black += under(x, y) == std::vector<int>{0, 0, 0};
    EXPECT_GT(black, 0);
}

} // namespace
} // namespace colouruitest
