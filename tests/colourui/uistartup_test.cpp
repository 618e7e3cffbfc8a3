#include "colourui/colourui.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgscreen.h"
#include "platform/system/profile.h"
#include "tests/colourui/colourui_fixture.h"

#include <string>
#include <vector>

namespace colouruitest {
namespace {

// The registration pairs record the order they run in; a slot can be told to fail.
std::vector<std::string> g_calls;
int g_failingSlot = -1;

template <int Slot>
BOOL registerSlot()
{
    g_calls.push_back("register " + std::to_string(Slot));
    return Slot != g_failingSlot;
}

template <int Slot>
void unregisterSlot()
{
    g_calls.push_back("unregister " + std::to_string(Slot));
}

LRESULT CALLBACK paletteProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool paletteClassRegistered()
{
    WNDCLASS wc{};
    return ::GetClassInfo(ResGetResourceInstance(), CLR_PALETTE_WINDOW_CLASS, &wc) != 0;
}

class UiStartupTest : public ColourUiTest {
protected:
    void SetUp() override
    {
        ColourUiTest::SetUp();
        g_calls.clear();
        g_failingSlot = -1;
        ClrUiSetPaletteWindowProc(&paletteProc);
        ClrUiSetClassHooks(ClrUiColorCtrlClass, &registerSlot<0>, &unregisterSlot<0>);
        ClrUiSetClassHooks(ClrUiPaintAreaClass, &registerSlot<1>, &unregisterSlot<1>);
        ClrUiSetClassHooks(ClrUiOnscreenPaletteClass, &registerSlot<2>, &unregisterSlot<2>);
        ClrUiSetClassHooks(ClrUiPaletteStripClass, &registerSlot<3>, &unregisterSlot<3>);
    }
    void TearDown() override
    {
        while (ClrUiGetUseCount() > 0)
            ClrUiShutdown();
        for (int slot = 0; slot < ClrUiClassSlotCount; ++slot)
            ClrUiSetClassHooks(slot, nullptr, nullptr);
        ClrUiSetPaletteWindowProc(nullptr);
        ColourUiTest::TearDown();
    }
};

TEST_F(UiStartupTest, RegistersThePaletteClassAndTheHookedClassesInOrder)
{
    ASSERT_TRUE(ClrUiStartup());
    WNDCLASS wc{};
    ASSERT_TRUE(::GetClassInfo(ResGetResourceInstance(), CLR_PALETTE_WINDOW_CLASS, &wc));
    EXPECT_EQ(wc.lpfnWndProc, &paletteProc);
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
    EXPECT_EQ(wc.cbWndExtra, 4);
    EXPECT_EQ(wc.hbrBackground, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"register 0", "register 1", "register 2", "register 3"}));
    g_calls.clear();
    ClrUiShutdown();
    EXPECT_FALSE(paletteClassRegistered());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"unregister 3", "unregister 2", "unregister 1", "unregister 0"}));
}

// Two contexts start the user interface; freeing the first must leave the second's windows.
TEST_F(UiStartupTest, StaysRegisteredUntilTheLastUserStops)
{
    ASSERT_TRUE(ClrUiStartup());
    ASSERT_TRUE(ClrUiStartup());
    EXPECT_EQ(ClrUiGetUseCount(), 2);
    EXPECT_EQ(g_calls.size(), 4u); // the second start registers nothing
    g_calls.clear();
    ClrUiShutdown();
    EXPECT_TRUE(paletteClassRegistered());
    EXPECT_TRUE(g_calls.empty());
    ClrUiShutdown();
    EXPECT_FALSE(paletteClassRegistered());
    EXPECT_EQ(g_calls.size(), 4u);
    g_calls.clear();
    ClrUiShutdown(); // not started: nothing
    EXPECT_EQ(ClrUiGetUseCount(), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(UiStartupTest, FailedRegistrationUndoesTheStartAndCanBeRetried)
{
    g_failingSlot = 2;
    EXPECT_FALSE(ClrUiStartup());
    EXPECT_EQ(ClrUiGetUseCount(), 0);
    EXPECT_FALSE(paletteClassRegistered());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"register 0", "register 1", "register 2", "unregister 1",
                                                 "unregister 0"}));
    g_failingSlot = -1;
    g_calls.clear();
    ASSERT_TRUE(ClrUiStartup());
    EXPECT_TRUE(paletteClassRegistered());
    EXPECT_EQ(g_calls.size(), 4u);
}

TEST_F(UiStartupTest, TakenPaletteClassNameFailsTheStart)
{
    WNDCLASS other{};
    other.lpfnWndProc = &DefWindowProc;
    other.hInstance = ResGetResourceInstance();
    other.lpszClassName = CLR_PALETTE_WINDOW_CLASS;
    ASSERT_NE(::RegisterClass(&other), 0);
    EXPECT_FALSE(ClrUiStartup());
    EXPECT_EQ(ClrUiGetUseCount(), 0);
    EXPECT_TRUE(g_calls.empty());
    ::UnregisterClass(CLR_PALETTE_WINDOW_CLASS, ResGetResourceInstance());
}

TEST_F(UiStartupTest, UnhookedSlotsArePassedOver)
{
    ClrUiSetClassHooks(ClrUiPaintAreaClass, nullptr, nullptr);
    ClrUiSetClassHooks(ClrUiClassSlotCount, &registerSlot<9>, &unregisterSlot<9>); // ignored
    ClrUiSetPaletteWindowProc(nullptr);
    ASSERT_TRUE(ClrUiStartup());
    EXPECT_FALSE(paletteClassRegistered());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"register 0", "register 2", "register 3"}));
}

TEST_F(ColourUiTest, InitContextMakesThePaintContextAndClearsTheCellState)
{
    m_context.cachedRect = RECT{1, 2, 3, 4};
    m_context.dialogByte = 7;
    ASSERT_TRUE(ClrUiInitContext(&m_context));
    EXPECT_EQ(m_context.dialogByte, 0);
    EXPECT_EQ(m_context.cachedRect.right, 0);
    ClrUiContext* ui = ClrUiGetContext(&m_context);
    ASSERT_NE(ui, nullptr);
    EXPECT_NE(ui->paintContext, nullptr);
    EXPECT_EQ(ui->imageB, nullptr);
    EXPECT_EQ(ui->imageC, nullptr);
    // Initialising again keeps one record.
    ImgPaintContext* paint = ui->paintContext;
    ASSERT_TRUE(ClrUiInitContext(&m_context));
    EXPECT_EQ(ClrUiGetContext(&m_context)->paintContext, paint);

    EXPECT_FALSE(ClrUiInitContext(nullptr));
    EXPECT_EQ(ClrUiGetContext(nullptr), nullptr);
    ClrUiFreeContext(nullptr);
    ClrUiFreeContext(&m_context);
    ClrUiFreeContext(&m_context); // already freed: nothing
}

// The screen context a colour context shows images through: made with the user-interface part,
// carrying the context's transform and the configuration's bitmap-display switches, read when
// it is made; a given one is taken over; it is the display target the colour controls get.
TEST_F(ColourUiTest, EachContextKeepsAScreenContextWithTheDisplaySwitches)
{
    char appIni[MAX_PATH] = {};
    ASSERT_GT(CfgGetAppIniPath(appIni, sizeof appIni), 0);
    ASSERT_TRUE(WritePrivateProfileString("Config", "CPUForBitmapDisplayStretch", "0", appIni));
    ASSERT_TRUE(WritePrivateProfileString("Config", "CPUForBitmapDisplayShrink", "1", appIni));
    ASSERT_TRUE(ClrUiInitContext(&m_context));
    ImgScreenContext* screen = ClrUiGetScreenContext(&m_context);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->stretchByEngine, FALSE);
    EXPECT_EQ(screen->shrinkByEngine, TRUE);
    EXPECT_EQ(screen->colourTransform, m_context.transform);
    EXPECT_EQ(ClrUiGetScreenContext(&m_context), screen) << "kept, not made again";

    ImgScreenContext* given = ImgCreateScreenContext();
    ASSERT_NE(given, nullptr);
    ASSERT_TRUE(WritePrivateProfileString("Config", "CPUForBitmapDisplayStretch", "1", appIni));
    ASSERT_TRUE(ClrUiInitContext(&m_context, given));
    EXPECT_EQ(ClrUiGetScreenContext(&m_context), given);
    EXPECT_EQ(given->stretchByEngine, TRUE);
    ClrUiFreeContext(&m_context);
    EXPECT_EQ(ClrUiGetScreenContext(nullptr), nullptr);
}

TEST_F(ColourUiTest, UserPaletteFileIsThePathInTheContext)
{
    std::snprintf(m_context.userPalette.path, sizeof m_context.userPalette.path, "C:\\CUSTOM\\MINE.CPL");
    EXPECT_EQ(ClrGetUserPaletteFile(&m_context), m_context.userPalette.path);
    EXPECT_EQ(ClrGetUserPaletteFile(nullptr), nullptr);
}

} // namespace
} // namespace colouruitest
