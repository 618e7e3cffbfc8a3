#include "tests/colourui/colourui_fixture.h"

#include "colourui/colourui.h"
#include "controls/mructrl.h"
#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "tests/support/tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace colouruitest {

ColorValue rgb(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

ColorValue cmyk255(BYTE cyan, BYTE magenta, BYTE yellow, BYTE black)
{
    return ColorValue{ClrModelCMYK255, ClrPaletteUser, 0, {cyan, magenta, yellow, black}};
}

namespace {

// The display conversions read the colour settings of the configuration folder: a folder of
// the tests' own, found through a registry store of their own, made once for the process.
void seedConfiguration()
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    const std::string root = testing_support::FreshTempDir("colourui-environment");
    std::filesystem::create_directories(root + "/config");
    setenv("VISTELLE_REGISTRY", (root + "/registry.txt").c_str(), 1);
    setenv("VISTELLE_CONFIG_HOME", (root + "/home").c_str(), 1);
    setenv("VISTELLE_TEMP", (root + "/private-tmp").c_str(), 1);
    platform::RegistryReload();
    testing_support::WriteHostFile(root + "/config/orvexapp.ini", "[Config]\r\n");
    ASSERT_EQ(CfgSeedConfigDir(platform::PathFromHost(root + "/config").c_str()), 1);
}

} // namespace

void ColourUiTest::SetUp()
{
    seedConfiguration();
    GridFixture::SetUp();
    ASSERT_TRUE(RegisterMruControlClass());
    m_context.paletteType = PalTypeUser;
    m_context.userPalette.type = PalTypeUser;
    setPalette({rgb(255, 0, 0), rgb(0, 128, 0), rgb(0, 0, 255), cmyk255(0, 0, 255, 0)});
}

void ColourUiTest::TearDown()
{
    dropCanvas();
    ClrUiFreeContext(&m_context);
    m_parent.DestroyWindow();
    Pump();
    ::UnregisterClass(MRUCONTROL_CLASS, ResGetResourceInstance());
    if (m_entries != 0)
        MemFree(m_entries);
    // The ink library's table lives in the memory the fixture ends: a test that loaded it (a
    // spot colour, the spot-ink view) lets it go, so the next one loads it afresh.
    for (int i = 0; i < 64; ++i)
        ClrInkLibraryRelease();
    GridFixture::TearDown();
}

void ColourUiTest::setPalette(const std::vector<ColorValue>& colours)
{
    if (m_entries != 0)
        MemFree(m_entries);
    m_entries = MemAlloc(1, 0, static_cast<DWORD>((colours.size() + 1) * sizeof(PaletteEntry)));
    ASSERT_NE(m_entries, 0u);
    auto* entries = static_cast<PaletteEntry*>(MemLock(m_entries, 0));
    for (size_t i = 0; i < colours.size(); ++i) {
        entries[i].colour = colours[i];
        std::snprintf(entries[i].name, sizeof entries[i].name, "Entry %zu", i);
    }
    MemUnlock(m_entries);
    m_context.userPalette.entries = m_entries;
    m_context.userPalette.count = static_cast<int>(colours.size());
}

HWND ColourUiTest::makeItem(int id, int width)
{
    HWND item = ::CreateWindowEx(0, MRUCONTROL_CLASS, "", WS_CHILD | WS_VISIBLE, 20, 20 + (id % 10) * 30, width, 24,
                                 m_parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                 nullptr);
    EXPECT_NE(item, nullptr);
    return item;
}

void ColourUiTest::dropCanvas()
{
    if (m_canvas == nullptr)
        return;
    ::SelectObject(m_canvas, m_oldBitmap);
    ::DeleteObject(m_bitmap);
    ::DeleteDC(m_canvas);
    m_canvas = nullptr;
}

void ColourUiTest::makeCanvas(int width, int height, COLORREF fill)
{
    dropCanvas();
    HDC screen = ::GetDC(nullptr);
    m_canvas = ::CreateCompatibleDC(screen);
    m_bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    m_oldBitmap = ::SelectObject(m_canvas, m_bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = ::CreateSolidBrush(fill);
    ::FillRect(m_canvas, &all, brush);
    ::DeleteObject(brush);
}

COLORREF ColourUiTest::canvasPixel(int x, int y) const
{
    return ::GetPixel(m_canvas, x, y);
}

} // namespace colouruitest
