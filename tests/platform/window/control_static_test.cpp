// Statics and what all controls share: mouse transparency and SS_NOTIFY, the drawn kinds,
// text alignment, colours from WM_CTLCOLOR*, owner drawing and pictures.
#include "control_test.h"

#include "platform/system/codepage.h"
#include "platform/system/modules.h"
#include "platform/window/resload.h"
#include "tests/resources/vsttest.h"

namespace {

using Codes = std::vector<int>;

TEST_F(ControlTest, StaticsPassClicksToTheParentUnlessTheyNotify)
{
    HWND quiet = control("STATIC", "label", SS_LEFT, 10, 10, 100, 20, 1);
    HWND notifying = control("STATIC", "link", SS_LEFT | SS_NOTIFY, 10, 40, 100, 20, 2);
    click(quiet, 5, 5);
    EXPECT_GT(count(parent, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(notifications(quiet), Codes{});
    clearLog();
    click(notifying, 5, 5);
    doubleClick(notifying, 5, 5);
    EXPECT_EQ(count(parent, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(notifications(notifying), (Codes{STN_CLICKED, STN_CLICKED, STN_DBLCLK}));
    EXPECT_EQ(SendMessage(quiet, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(ControlTest, StaticShapesFillAndFrameWithSystemColours)
{
    struct Case {
        DWORD style;
        int colour;
        bool frameOnly;
    };
    for (const Case& c : {Case{SS_BLACKRECT, COLOR_WINDOWFRAME, false}, Case{SS_GRAYRECT, COLOR_BTNSHADOW, false},
                          Case{SS_WHITERECT, COLOR_BTNHIGHLIGHT, false}, Case{SS_BLACKFRAME, COLOR_WINDOWFRAME, true},
                          Case{SS_GRAYFRAME, COLOR_BTNSHADOW, true}}) {
        HWND s = control("STATIC", "", c.style, 10, 10, 20, 20, 1);
        COLORREF want = GetSysColor(c.colour);
        EXPECT_EQ(pixel(s, 0, 0), want) << "style " << c.style;
        EXPECT_EQ(pixel(s, 10, 10) == want, !c.frameOnly) << "style " << c.style;
        DestroyWindow(s);
    }
}

TEST_F(ControlTest, StaticTextFollowsItsAlignmentAndTheParentsColours)
{
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (h != parent || msg != WM_CTLCOLORSTATIC)
            return false;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
        *r = reinterpret_cast<LRESULT>(blue);
        return true;
    };
    const COLORREF ink = RGB(255, 255, 0);
    struct Case {
        DWORD style;
        bool left, middle, right; // thirds with ink
    };
    for (const Case& c : {Case{SS_LEFT, true, false, false}, Case{SS_CENTER, false, true, false},
                          Case{SS_RIGHT, false, false, true}}) {
        HWND s = control("STATIC", "ii", c.style, 10, 10, 180, 20, 1);
        EXPECT_EQ(pixel(s, 90, 19), RGB(0, 0, 255)) << "the parent's brush";
        EXPECT_EQ(countColour(s, RECT{0, 0, 60, 20}, ink) > 0, c.left) << "style " << c.style;
        EXPECT_EQ(countColour(s, RECT{60, 0, 120, 20}, ink) > 0, c.middle) << "style " << c.style;
        EXPECT_EQ(countColour(s, RECT{120, 0, 180, 20}, ink) > 0, c.right) << "style " << c.style;
        DestroyWindow(s);
    }
    // Check boxes take their colours the same way.
    HWND check = control("BUTTON", "", BS_AUTOCHECKBOX, 10, 40, 100, 20, 3);
    EXPECT_EQ(pixel(check, 60, 10), RGB(0, 0, 255));
    handler() = nullptr;
    DeleteObject(blue);
}

TEST_F(ControlTest, OwnerDrawnButtonsAndStaticsAskTheParentToDrawThem)
{
    struct Case {
        const char* className;
        DWORD style;
        UINT type;
    };
    std::vector<DRAWITEMSTRUCT>& draws = recordDrawItems();
    for (const Case& c : {Case{"BUTTON", BS_OWNERDRAW, ODT_BUTTON}, Case{"STATIC", SS_OWNERDRAW, ODT_STATIC}}) {
        draws.clear();
        HWND ctl = control(c.className, "", c.style, 10, 10, 50, 30, 77);
        ASSERT_FALSE(draws.empty()) << c.className;
        const DRAWITEMSTRUCT& d = draws.back();
        EXPECT_EQ(d.CtlType, c.type) << c.className;
        EXPECT_EQ(d.CtlID, 77u) << c.className;
        EXPECT_EQ(d.hwndItem, ctl) << c.className;
        EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE)) << c.className;
        EXPECT_EQ(d.rcItem.right, 50) << c.className;
        EXPECT_EQ(d.rcItem.bottom, 30) << c.className;
        DestroyWindow(ctl);
    }
    handler() = nullptr;
}

TEST_F(ControlTest, BitmapStaticsShowTheirPictureAtItsSize)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 6);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all{0, 0, 8, 6};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(memory, &all, green);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    HWND s = control("STATIC", "", SS_BITMAP, 10, 10, 100, 100, 5);
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    platform::WinPumpMessages();
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 6);
    EXPECT_EQ(pixel(s, 4, 3), RGB(0, 200, 0));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_ICON, 0), 0);
    DestroyWindow(s);
    DeleteObject(bitmap);
    DeleteObject(green);
}

TEST_F(ControlTest, IconStaticsLoadTheIconTheirTextNames)
{
    HINSTANCE library = LoadLibrary("VstTest");
    ASSERT_TRUE(library);
    HWND s = CreateWindowEx(0, "STATIC", "#501", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 100, 100, parent,
                            nullptr, library, nullptr);
    ASSERT_TRUE(s);
    platform::WinPumpMessages();
    HICON icon = reinterpret_cast<HICON>(SendMessage(s, STM_GETICON, 0, 0));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon, LoadIcon(library, MAKEINTRESOURCE(IDI_TEST)));
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    // The icon is drawn: not everything is the background.
    COLORREF background = GetSysColor(COLOR_BTNFACE);
    EXPECT_LT(countColour(s, r, background), r.right * r.bottom);
    // A handle set by the caller replaces it and comes back.
    EXPECT_EQ(SendMessage(s, STM_SETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), 0);
}

TEST_F(ControlTest, ControlsKeepTheFontTheyAreGiven)
{
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (const char* cls : {"BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", "SCROLLBAR"}) {
        HWND c = control(cls, "", 0, 10, 10, 80, 40, 1);
        ASSERT_TRUE(c) << cls;
        EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), 0) << cls;
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(SendMessage(c, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << cls;
        char name[32];
        GetClassName(c, name, sizeof(name));
        EXPECT_EQ(lstrcmpi(name, cls), 0);
        DestroyWindow(c);
    }
}

} // namespace
