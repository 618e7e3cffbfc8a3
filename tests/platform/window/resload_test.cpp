// Pictures from the test resource library and from files: bitmaps, icons and cursors, the
// standard bitmaps and icons, drawing icons through their masks, and damaged bitmap files.
#include "wintest.h"

#include "platform/system/modules.h"
#include "platform/window/accel.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/resload.h"
#include "tests/resources/vsttest.h"
#include "tests/support/canvas.h"
#include "platform/gdi/dcscope.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

COLORREF pixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    COLORREF c = CLR_INVALID;
    {
        DcSelect selected(dc, bitmap);
        c = GetPixel(dc, x, y);
    }
    DeleteDC(dc);
    return c;
}

SIZE sizeOf(HGDIOBJ bitmap)
{
    BITMAP bm{};
    GetObject(bitmap, sizeof(bm), &bm);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

std::string tempDir()
{
    const char* env = std::getenv("VISTELLE_TEST_TMP");
    static std::string dir;
    if (dir.empty()) {
        if (env && *env) {
            dir = env;
            std::system(("mkdir -p '" + dir + "'").c_str());
        } else {
            char pattern[] = "/tmp/resloadXXXXXX";
            dir = mkdtemp(pattern);
        }
    }
    return dir;
}

void put16(std::vector<BYTE>& b, uint32_t v)
{
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
}
void put32(std::vector<BYTE>& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A bitmap file: width x height at `depth` with `colours` table entries and `bitsBytes` of bits.
std::vector<BYTE> bitmapFile(int32_t width, int32_t height, int depth, uint32_t compression,
                             const std::vector<uint32_t>& colours, size_t bitsBytes, BYTE fill = 0)
{
    std::vector<BYTE> b{'B', 'M'};
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(14 + 40 + 4 * colours.size()));
    put32(b, 40);
    put32(b, static_cast<uint32_t>(width));
    put32(b, static_cast<uint32_t>(height));
    put16(b, 1);
    put16(b, static_cast<uint32_t>(depth));
    put32(b, compression);
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, static_cast<uint32_t>(colours.size()));
    put32(b, 0);
    for (uint32_t c : colours)
        put32(b, c);
    b.insert(b.end(), bitsBytes, fill);
    return b;
}

std::string writeFile(const std::string& name, const std::vector<BYTE>& bytes)
{
    std::string path = tempDir() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

class ResLoadTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_library = LoadLibrary("VstTest");
        ASSERT_NE(m_library, nullptr);
    }
    HMODULE m_library = nullptr;
};

TEST_F(ResLoadTest, ABitmapResourceLoadsWithItsPixels)
{
    HBITMAP bitmap = LoadBitmap(m_library, MAKEINTRESOURCE(IDB_TEST));
    ASSERT_NE(bitmap, nullptr);
    SIZE size = sizeOf(bitmap);
    EXPECT_EQ(size.cx, 6);
    EXPECT_EQ(size.cy, 4);
    // The top row is blue for three pixels, then red; the bottom row is all red.
    EXPECT_EQ(pixelOf(bitmap, 0, 0), kBlue);
    EXPECT_EQ(pixelOf(bitmap, 2, 0), kBlue);
    EXPECT_EQ(pixelOf(bitmap, 3, 0), kRed);
    EXPECT_EQ(pixelOf(bitmap, 0, 3), kRed);
    DeleteObject(bitmap);

    // The same picture from its file, stretched to twice its size, and as a DIB section.
    std::string file = std::string(VISTELLE_TEST_DATA) + "/resources/images/test.bmp";
    HBITMAP big = static_cast<HBITMAP>(LoadImage(nullptr, file.c_str(), IMAGE_BITMAP, 12, 8, LR_LOADFROMFILE));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(sizeOf(big).cx, 12);
    EXPECT_EQ(pixelOf(big, 5, 1), kBlue);
    EXPECT_EQ(pixelOf(big, 6, 1), kRed);
    DeleteObject(big);
    HBITMAP section = static_cast<HBITMAP>(
        LoadImage(m_library, MAKEINTRESOURCE(IDB_TEST), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(section, nullptr);
    DIBSECTION ds{};
    EXPECT_EQ(GetObject(section, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBmih.biBitCount, 24);
    DeleteObject(section);

    EXPECT_EQ(LoadBitmap(m_library, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(ResLoadTest, DamagedBitmapFilesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"truncated_bits", bitmapFile(16, 16, 24, 0, {}, 16 * 48 - 1)},
        {"odd_depth", bitmapFile(4, 4, 7, 0, {}, 64)},
        {"rle_compressed", bitmapFile(4, 4, 8, 1, std::vector<uint32_t>(256), 64)},
        {"negative_width", bitmapFile(-4, 4, 24, 0, {}, 64)},
        {"huge_height", bitmapFile(4, 0x7FFFFFF, 24, 0, {}, 64)},
        {"too_many_colours", bitmapFile(4, 4, 1, 0, std::vector<uint32_t>(3), 16)},
        {"table_past_end", bitmapFile(4, 4, 8, 0, std::vector<uint32_t>(10), 0)},
    };
    std::vector<BYTE> noMagic = bitmapFile(2, 2, 24, 0, {}, 16);
    noMagic[0] = 'X';
    cases.push_back({"no_magic", noMagic});
    for (const Case& c : cases) {
        std::string path = writeFile(std::string(c.name) + ".bmp", c.bytes);
        SetLastError(0);
        EXPECT_EQ(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << c.name;
        EXPECT_EQ(GetLastError(), 13u) << c.name;
    }
    EXPECT_EQ(LoadImage(nullptr, (tempDir() + "/missing.bmp").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ResLoadTest, ColourTableFlagsMapGreysAndTheTransparentColour)
{
    // A 4-bit picture: index 0 light grey, 1 dark grey, 2 green; first pixel index 2.
    std::vector<uint32_t> table{0xC0C0C0, 0x808080, 0x00FF00};
    std::vector<BYTE> file = bitmapFile(2, 1, 4, 0, table, 4);
    file[file.size() - 4] = 0x20; // pixels 2 and 0
    std::string path = writeFile("greys.bmp", file);
    HBITMAP plain = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    HBITMAP mapped = static_cast<HBITMAP>(
        LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS | LR_LOADTRANSPARENT));
    ASSERT_TRUE(plain && mapped);
    EXPECT_EQ(pixelOf(plain, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(pixelOf(plain, 1, 0), RGB(192, 192, 192));
    EXPECT_EQ(pixelOf(mapped, 0, 0), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pixelOf(mapped, 1, 0), GetSysColor(COLOR_BTNFACE));
    DeleteObject(plain);
    DeleteObject(mapped);
}

TEST_F(ResLoadTest, IconsAndCursorsLoadFromTheirGroupsAndDrawThroughTheirMasks)
{
    HICON icon = LoadIcon(m_library, MAKEINTRESOURCE(IDI_TEST));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(m_library, MAKEINTRESOURCE(IDI_TEST)), icon); // shared
    EXPECT_TRUE(DestroyIcon(icon));                                   // and kept
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(sizeOf(info.hbmColor).cx, 16); // the image nearest the 32-pixel standard size
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    Canvas canvas(40, 40);
    canvas.fill(RGB(0, 255, 0));
    ASSERT_TRUE(DrawIcon(canvas.dc(), 10, 10, icon));
    // Row t from the top is blue left of column 15 - t, red from there on; the mask is opaque.
    EXPECT_EQ(canvas.pixel(10, 10), kBlue);
    EXPECT_EQ(canvas.pixel(10 + 15, 10), kRed);
    EXPECT_EQ(canvas.pixel(10, 10 + 15), kRed);
    EXPECT_EQ(canvas.pixel(9, 10), RGB(0, 255, 0));
    EXPECT_EQ(canvas.pixel(26, 10), RGB(0, 255, 0));

    HICON small = static_cast<HICON>(LoadImage(m_library, MAKEINTRESOURCE(IDI_TEST), IMAGE_ICON, 8, 8, 0));
    ASSERT_NE(small, nullptr);
    ASSERT_TRUE(GetIconInfo(small, &info));
    EXPECT_EQ(sizeOf(info.hbmColor).cx, 8);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(small));
    EXPECT_FALSE(DestroyIcon(small));

    HCURSOR cursor = LoadCursor(m_library, MAKEINTRESOURCE(IDCUR_TEST));
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 3u);
    EXPECT_EQ(info.yHotspot, 5u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(LoadIcon(m_library, MAKEINTRESOURCE(9999)), nullptr);
}

TEST_F(ResLoadTest, StandardIconsAndBitmapsComeWithoutAModule)
{
    HICON hand = LoadIcon(nullptr, IDI_HAND);
    ASSERT_NE(hand, nullptr);
    Canvas canvas(32, 32);
    canvas.fill(RGB(0, 255, 0));
    DrawIcon(canvas.dc(), 0, 0, hand);
    EXPECT_EQ(canvas.pixel(16, 16), kRed);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(0, 255, 0)); // outside the disc the background shows
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);

    HBITMAP check = LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_CHECK));
    ASSERT_NE(check, nullptr);
    BITMAP bm{};
    GetObject(check, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 13);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(check);
    EXPECT_NE(LoadBitmap(nullptr, MAKEINTRESOURCE(OBM_COMBO)), nullptr);
}

TEST_F(ResLoadTest, DamagedTemplatesOfTheLibraryAreRefusedWithoutAWindowLeft)
{
    HWND owner = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    auto proc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
    struct Case {
        const char* defect;
        std::function<bool()> refused;
    };
    const Case cases[] = {
        {"dialog truncated",
         [&] { return DialogBoxParam(m_library, MAKEINTRESOURCE(IDD_BAD_TRUNCATED), owner, proc, 0) == -1; }},
        {"dialog truncated, modeless",
         [&] { return CreateDialogParam(m_library, MAKEINTRESOURCE(IDD_BAD_TRUNCATED), owner, proc, 0) == nullptr; }},
        {"dialog control class",
         [&] { return DialogBoxParam(m_library, MAKEINTRESOURCE(IDD_BAD_CLASS), owner, proc, 0) == -1; }},
        {"menu truncated", [&] { return LoadMenu(m_library, MAKEINTRESOURCE(IDM_BAD_TRUNCATED)) == nullptr; }},
        {"accelerators short", [&] { return LoadAccelerators(m_library, MAKEINTRESOURCE(IDA_BAD_SHORT)) == nullptr; }},
        {"icon image missing", [&] { return LoadIcon(m_library, MAKEINTRESOURCE(IDI_BAD_MISSING)) == nullptr; }},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_TRUE(c.refused()) << c.defect;
        EXPECT_EQ(GetLastError(), 13u) << c.defect;
        EXPECT_EQ(FindWindow("#32770", nullptr), nullptr) << c.defect;
        EXPECT_TRUE(IsWindowEnabled(owner)) << c.defect;
    }
}

} // namespace
