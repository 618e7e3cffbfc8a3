#include "tests/colourui/colorctrl_fixture.h"

#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/window/testhooks.h"

#include <cstdlib>
#include <cstring>
#include <ostream>

namespace colouruitest {
namespace {

constexpr const char* kHostClass = "ClrCtrlTestHost";

struct HostState {
    std::vector<GridMessage> log;
    PaletteEntry colour{};
    HWND dropTarget = nullptr;
};

HostState& host()
{
    static HostState state;
    return state;
}

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CCM_GETNAMEDCOLOR) {
        *reinterpret_cast<PaletteEntry*>(lParam) = host().colour;
        return 0;
    }
    if (message == WM_COMMAND || (message >= WM_USER && message < 0x8000))
        host().log.push_back({message, wParam, lParam});
    // As a colour dialog does: a drag that ended over the palette list adds the host's colour.
    if (message == CCM_DROP && host().dropTarget != nullptr)
        return ::SendMessage(host().dropTarget, CCM_DROP, wParam, lParam);
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

std::vector<ColorValue> Greys(int count)
{
    std::vector<ColorValue> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(rgb(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)));
    return colours;
}

Components components(const ColorValue& colour)
{
    return Components{colour.model, colour.comp[0], colour.comp[1], colour.comp[2], colour.comp[3]};
}

void PrintTo(const Components& c, std::ostream* os)
{
    *os << "model " << c.model << " (" << c.b8 << ", " << c.b9 << ", " << c.b10 << ", " << c.b11 << ")";
}

::testing::AssertionResult near(COLORREF actual, int red, int green, int blue, int tolerance)
{
    const int r = GetRValue(actual), g = GetGValue(actual), b = GetBValue(actual);
    if (std::abs(r - red) <= tolerance && std::abs(g - green) <= tolerance && std::abs(b - blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << r << ", " << g << ", " << b << ") is not near (" << red
                                         << ", " << green << ", " << blue << ")";
}

void ColorCtrlTest::SetUp()
{
    ColourUiTest::SetUp();
    host() = HostState{};
    // Palettes missing from the test's data folder are reported with a message box.
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    ASSERT_TRUE(ClrCtrlRegisterClass(ResGetResourceInstance()));
    WNDCLASS wc{};
    wc.lpfnWndProc = hostProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kHostClass;
    ASSERT_NE(::RegisterClass(&wc), 0);
    m_host = ::CreateWindowEx(0, kHostClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 480, 380,
                              m_parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(m_host, nullptr);
    Pump();
}

void ColorCtrlTest::TearDown()
{
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    if (m_host != nullptr)
        ::DestroyWindow(m_host);
    Pump();
    ::UnregisterClass(kHostClass, nullptr);
    ClrCtrlUnregisterClass(ResGetResourceInstance());
    host() = HostState{};
    ColourUiTest::TearDown();
}

HWND ColorCtrlTest::make(int id, RECT area, int mode, const PalListSetup* record)
{
    HWND control = ::CreateWindowEx(0, CLR_COLOR_CTRL_CLASS, "", WS_CHILD | WS_VISIBLE, area.left, area.top,
                                    area.right - area.left, area.bottom - area.top, m_host,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control == nullptr)
        return nullptr;
    EXPECT_TRUE(ClrCtrlSetUp(&m_context, m_host, FALSE, id, nullptr, nullptr));
    if (mode != 0) {
        EXPECT_TRUE(ClrCtrlSetMode(m_host, id, mode, record));
    }
    ::UpdateWindow(control);
    Pump();
    host().log.clear();
    return control;
}

std::vector<std::pair<WPARAM, LPARAM>> ColorCtrlTest::taken(UINT message)
{
    Pump();
    std::vector<std::pair<WPARAM, LPARAM>> result;
    for (const GridMessage& m : host().log)
        if (m.message == message)
            result.emplace_back(m.wParam, m.lParam);
    host().log.clear();
    return result;
}

void ColorCtrlTest::setHostColour(const ColorValue& colour, const char* name)
{
    host().colour.colour = colour;
    lstrcpyn(host().colour.name, name, PAL_NAME_SIZE);
}

void ColorCtrlTest::setDropTarget(HWND list)
{
    host().dropTarget = list;
}

} // namespace colouruitest
