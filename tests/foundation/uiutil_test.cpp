// Window utilities: placement, squares, the busy cursor, grey text, window data, the combo-box
// test, owner-drawn menu items and the shared dialog font (headless window system).
#include "foundation/uiutil.h"

#include "foundation/fndhooks.h"
#include "foundation/foundation_internal.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Windows of a class with 12 extra bytes whose procedure records WM_SETFONT and answers
// CB_GETDROPPEDSTATE with s_dropped.
class UiWindowTest : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_SETFONT)
            s_fontsSet.push_back(hwnd);
        if (msg == CB_GETDROPPEDSTATE)
            return s_dropped;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void SetUp() override
    {
        MemInit();
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.cbWndExtra = 12;
        wc.lpszClassName = "UiTestWindow";
        RegisterClass(&wc);
        s_fontsSet.clear();
        s_dropped = 0;
    }
    void TearDown() override
    {
        for (HWND hwnd : m_windows)
            DestroyWindow(hwnd);
        MemTerm();
    }
    HWND create(int x, int y, int cx, int cy, HWND parent = nullptr, int id = 0)
    {
        DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
        HWND hwnd = CreateWindow("UiTestWindow", "", style, x, y, cx, cy, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        if (!parent)
            m_windows.push_back(hwnd);
        return hwnd;
    }
    static RECT rectOf(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r;
    }

    static std::vector<HWND> s_fontsSet;
    static LRESULT s_dropped;
    std::vector<HWND> m_windows;
};

std::vector<HWND> UiWindowTest::s_fontsSet;
LRESULT UiWindowTest::s_dropped = 0;

TEST_F(UiWindowTest, CentringKeepsWindowsOnTheScreen)
{
    int screenW = GetSystemMetrics(SM_CXSCREEN);
    int screenH = GetSystemMetrics(SM_CYSCREEN);
    int border = GetSystemMetrics(SM_CXBORDER);
    HWND parent = create(0, 0, 1000, 800);
    HWND box = create(5, 5, 300, 200);
    ASSERT_TRUE(UiCenterOver(box, parent));
    EXPECT_EQ(rectOf(box).left, 350);
    EXPECT_EQ(rectOf(box).top, 300);
    EXPECT_EQ(rectOf(box).right, 650); // the size stays

    // A parent hanging off the right edge: the box ends one border beyond the screen.
    MoveWindow(parent, screenW - 200, 0, 1000, 800, FALSE);
    UiCenterOver(box, parent);
    EXPECT_EQ(rectOf(box).right, screenW + border);

    // Larger than the screen: the top-left sits one border off it.
    HWND huge = create(0, 0, screenW + 100, screenH + 100);
    UiCenterOnScreen(huge);
    EXPECT_EQ(rectOf(huge).left, -border);
    EXPECT_EQ(rectOf(huge).top, -GetSystemMetrics(SM_CYBORDER));
    // No window to centre over: the screen.
    UiCenterOver(box, nullptr);
    EXPECT_EQ(rectOf(box).left, (screenW - 300) / 2);
}

TEST_F(UiWindowTest, DialogItemRectsAreInClientCoordinates)
{
    HWND dialog = create(100, 50, 300, 200);
    create(10, 20, 30, 40, dialog, 77);
    RECT r = {-1, -1, -1, -1};
    UiGetDlgItemRect(dialog, 77, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 60);
    RECT untouched = {-1, -1, -1, -1};
    UiGetDlgItemRect(dialog, 78, &untouched);
    EXPECT_EQ(untouched.left, -1);
}

TEST(UiUtil, SquaresAreCentredInRectangles)
{
    struct Case {
        RECT in, out;
    };
    const Case cases[] = {
        {{0, 0, 100, 40}, {30, 0, 70, 40}},
        {{0, 0, 40, 100}, {0, 30, 40, 70}},
        {{0, 0, 41, 40}, {0, 0, 41, 40}}, // half of 1 rounds to 0
        {{5, 5, 15, 15}, {5, 5, 15, 15}},
    };
    for (const Case& c : cases) {
        RECT out;
        UiSquareInRect(&out, &c.in);
        EXPECT_TRUE(EqualRect(&out, &c.out)) << out.left << "," << out.top << "," << out.right << "," << out.bottom;
    }
}

TEST(UiUtil, GreyTextAvoidsTheBackground)
{
    INT index = COLOR_GRAYTEXT;
    COLORREF saved = GetSysColor(index);
    COLORREF grey = RGB(128, 128, 128);
    SetSysColors(1, &index, &grey);
    EXPECT_EQ(UiGetGrayTextColor(RGB(255, 255, 255)), grey);
    EXPECT_EQ(UiGetGrayTextColor(grey), RGB(0, 0, 0));
    COLORREF black = 0;
    SetSysColors(1, &index, &black);
    EXPECT_EQ(UiGetGrayTextColor(RGB(255, 255, 255)), grey);
    SetSysColors(1, &index, &saved);
}

TEST(UiUtil, BusyLevelsRestoreTheCursorOnceAtTheOutermostEnd)
{
    FndSetHooks(nullptr);
    UiBusyCursorInit();
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(arrow);
    UiEndBusyCursor(); // no matching begin: nothing happens
    EXPECT_EQ(UiGetBusyDepth(), 0);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(UiBeginBusyCursor(), arrow);
    EXPECT_EQ(UiBeginBusyCursor(), wait);
    EXPECT_EQ(GetCursor(), wait);
    UiEndBusyCursor();
    EXPECT_EQ(GetCursor(), wait);
    UiEndBusyCursor();
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(UiStepBusyCursor(), 0);
    // The foundation's own busy cursor is this one unless a hook is installed.
    fndBeginBusyCursor();
    EXPECT_EQ(UiGetBusyDepth(), 1);
    fndEndBusyCursor();
    EXPECT_EQ(UiGetBusyDepth(), 0);
    UiBusyCursorTerm();
}

TEST_F(UiWindowTest, WindowDataLivesInTheWindowLong)
{
    HWND hwnd = create(0, 0, 10, 10);
    EXPECT_EQ(WndGetData(hwnd), nullptr);
    int* data = static_cast<int*>(WndAllocData(hwnd, 16));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[3], 0);
    data[3] = 42;
    EXPECT_NE(GetWindowLong(hwnd, 8), 0);
    WndUnlockData(hwnd);
    EXPECT_EQ(static_cast<int*>(WndGetData(hwnd))[3], 42);
    WndFreeData(hwnd);
    EXPECT_EQ(GetWindowLong(hwnd, 8), 0);
    EXPECT_EQ(WndGetData(hwnd), nullptr);
    WndFreeData(hwnd); // nothing left: harmless
}

INT_PTR CALLBACK uiTestDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(UiWindowTest, ADialogKeepsItsDataInItsUserSlot)
{
    HWND dialog = CreateWindowEx(0, "#32770", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&uiTestDialogProc));
    ASSERT_NE(WndAllocData(dialog, 8), nullptr);
    // The dialog procedure is untouched; the handle sits in the user slot.
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(&uiTestDialogProc));
    EXPECT_NE(GetWindowLongPtr(dialog, DWLP_USER), 0);
    WndFreeData(dialog);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_USER), 0);
    DestroyWindow(dialog);
}

TEST_F(UiWindowTest, ComboSelectionIsFinalOnlyWithTheListClosed)
{
    HWND dialog = create(0, 0, 100, 100);
    create(0, 0, 50, 20, dialog, 100);
    EXPECT_TRUE(UiIsComboSelectionFinal(dialog, MAKEWPARAM(100, CBN_SELCHANGE)));
    EXPECT_TRUE(UiIsComboSelectionFinal(dialog, MAKEWPARAM(100, CBN_CLOSEUP)));
    EXPECT_FALSE(UiIsComboSelectionFinal(dialog, MAKEWPARAM(100, CBN_DROPDOWN)));
    s_dropped = 1;
    EXPECT_FALSE(UiIsComboSelectionFinal(dialog, MAKEWPARAM(100, CBN_SELCHANGE)));
    EXPECT_TRUE(UiIsComboSelectionFinal(dialog, MAKEWPARAM(100, CBN_CLOSEUP)));
}

TEST(UiUtil, OwnerDrawnMenuItemsHaveNoMenu)
{
    MEASUREITEMSTRUCT measure = {ODT_MENU, 0, 1, 0, 0, MAKELONG(2, 0)};
    EXPECT_EQ(UiMeasureMenuItem(nullptr, &measure), -1);
    EXPECT_EQ(UiMenuItemMessage(nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), 0);
    EXPECT_EQ(measure.itemHeight, 0u);
}

TEST_F(UiWindowTest, TheDialogFontComesFromTheCarrierTemplate)
{
    SIZE units;
    HINSTANCE library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
    ASSERT_NE(library, nullptr);
    ResSetResourceInstance(library);
    EXPECT_EQ(UiHelpersInit(), 1);
    ASSERT_TRUE(UiGetDialogBaseUnits(&units));
    EXPECT_EQ(units.cy, UiGetDialogUnitHeight());
    LOGFONT dialog, small;
    ASSERT_EQ(GetObject(UiGetDialogFont(), sizeof(dialog), &dialog), static_cast<int>(sizeof(dialog)));
    EXPECT_EQ(dialog.lfWeight, FW_NORMAL);
    ASSERT_EQ(GetObject(UiGetSmallFont(), sizeof(small), &small), static_cast<int>(sizeof(small)));
    EXPECT_EQ(small.lfHeight, dialog.lfHeight * 5 / 6);
    EXPECT_STREQ(small.lfFaceName, "Arial");
    EXPECT_NE(UiGetFaceBrush(), nullptr);

    HWND dialogWindow = create(0, 0, 100, 100);
    HWND child = create(0, 0, 10, 10, dialogWindow, 1);
    UiSetDialogFont(dialogWindow, 0, TRUE);
    EXPECT_EQ(s_fontsSet, (std::vector<HWND>{dialogWindow, child}));
    EXPECT_FALSE(UiSubclassControl3D(child));
    EXPECT_EQ(UiCtlColor3D(WM_CTLCOLORDLG, 0, 0, TRUE), nullptr);

    UiHelpersTerm();
    EXPECT_FALSE(UiGetDialogBaseUnits(&units));
    EXPECT_EQ(UiGetFaceBrush(), nullptr);
    ResSetResourceInstance(nullptr);
    FreeLibrary(library);
}

} // namespace
