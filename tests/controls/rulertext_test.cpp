// The text layout of the rulers: indent knobs and tab stops dragged and added with the mouse
// (their drags started by the press or by the owner told of it), gaps between bands dragged
// (linked and not), the limit of 64 stops, drags that lose the capture or are cancelled
// putting every value back without telling the owner of an end, and a ruler placed alone; the
// measuring layout's vertical labels, written a character a line.
#include "controls/ruler.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr LONG kInch = 254000;
// 100 pixels an inch: pixels per 10^10 world units.
constexpr double kResolution = 100.0 * 1e10 / 254000.0;
constexpr int kOffset = 10; // where the bands start in the host's client area

struct Notice {
    UINT code;
    int value;
};
std::vector<Notice>& notices()
{
    static std::vector<Notice> list;
    return list;
}

RulerSet* g_set = nullptr;
// Set when the owner starts the drags of knobs and stops itself when told of their press, as
// a ruler strip in a dialog does; what it answered.
bool g_ownerStartsDrags = false;
int g_ownerStarted = -1;

LRESULT CALLBACK hostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every mouse move over a ruler is told too; the tests look at what the gestures end with.
    if (message == RULER_NOTIFY && HIWORD(wParam) != RULER_MOUSEMOVE) {
        notices().push_back(Notice{HIWORD(wParam), RulerGetNotifyValue(g_set)});
        const UINT code = HIWORD(wParam);
        if (g_ownerStartsDrags && (code == RULER_KNOB_PRESS || code == RULER_TAB_PRESS))
            g_ownerStarted = RulerBeginDrag(g_set, code == RULER_KNOB_PRESS ? 4 : 5, RulerGetNotifyValue(g_set),
                                            nullptr);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class TextRulerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!ResGetResourceInstance()) {
            s_library = LoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
            ResSetResourceInstance(s_library);
        }
        RulerRegisterClass(nullptr);
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = "TextRulerHost";
        RegisterClass(&wc);
    }
    static void TearDownTestSuite()
    {
        RulerUnregisterClass();
        if (s_library) {
            ResSetResourceInstance(nullptr);
            FreeLibrary(s_library);
            s_library = nullptr;
        }
    }
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        notices().clear();
        g_ownerStartsDrags = false;
        g_ownerStarted = -1;
        m_host = CreateWindowEx(0, "TextRulerHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 200, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(m_host, nullptr);
        m_set = g_set = RulerCreate();
        RulerSetOwner(m_set, m_host, 77);
        RulerSetHostWindow(m_set, m_host);
        RulerSetClientWindow(m_set, m_host);
        for (int which : {RulerCorner, RulerHorizontal, RulerVertical}) {
            RulerCreateParams params{m_set, which};
            ASSERT_NE(CreateWindowEx(0, kRulerClassName, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, m_host, nullptr,
                                     nullptr, &params),
                      nullptr);
        }
        RulerResize(m_set, 3);
        RulerShowWindows(m_set, 3, 1);
        RulerSetResolution(m_set, kResolution, kResolution);
        RulerSetStyle(m_set, RulerStyleText);
        RulerShowIndents(m_set, 1);
        RulerShowTabs(m_set, 1);
        RulerSetPixelOffset(m_set, POINT{kOffset, kOffset}, 3);
        m_ruler = RulerGetWindow(m_set, RulerHorizontal);
        // One band of six inches: a text frame.
        RulerBands bands;
        bands.Count = 1;
        bands.Pairs[0] = RulerBandPair{6 * kInch, 0};
        RulerSetHorizontalBands(m_set, &bands);
        RulerIndents indents;
        indents.FirstLine = kInch / 2;
        indents.Left = kInch;
        indents.Right = kInch;
        RulerSetIndents(m_set, &indents);
        RulerTabs tabs;
        tabs.Count = 2;
        tabs.Stops[0] = RulerTabStop{0, 0, 2 * kInch};
        tabs.Stops[1] = RulerTabStop{5, 1, 3 * kInch};
        RulerSetTabs(m_set, &tabs);
        Paint();
        notices().clear();
    }
    void TearDown() override
    {
        RulerDestroyWindows(m_set, 3);
        RulerDestroy(m_set);
        g_set = nullptr;
        DestroyWindow(m_host);
        platform::WinTestClearAnswers();
    }

    // A fresh ruler for the next case of a table.
    void Reset()
    {
        TearDown();
        SetUp();
    }
    void Paint()
    {
        InvalidateRect(m_ruler, nullptr, TRUE);
        UpdateWindow(m_ruler);
    }
    RECT Band()
    {
        RECT band;
        RulerGetBandRect(m_set, 1, &band);
        return band;
    }
    // The ruler x of a position in the column.
    int X(LONG world) { return Band().left + static_cast<int>(world / (kInch / 100)); }
    int TabRow() { return Band().bottom - 5; }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    void Press(HWND hwnd, int x, int y) { SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y)); }
    void Move(HWND hwnd, int x, int y) { SendMessage(hwnd, WM_MOUSEMOVE, MK_LBUTTON, At(x, y)); }
    void Release(HWND hwnd, int x, int y) { SendMessage(hwnd, WM_LBUTTONUP, 0, At(x, y)); }
    void Drag(HWND hwnd, POINT from, POINT to)
    {
        Press(hwnd, from.x, from.y);
        Move(hwnd, (from.x + to.x) / 2, to.y);
        Move(hwnd, to.x, to.y);
        Release(hwnd, to.x, to.y);
    }
    RulerIndents Indents()
    {
        RulerIndents indents;
        RulerGetIndents(m_set, &indents);
        return indents;
    }
    RulerTabs Tabs()
    {
        RulerTabs tabs;
        RulerGetTabs(m_set, &tabs);
        return tabs;
    }
    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    static HMODULE s_library;
    HWND m_host = nullptr;
    HWND m_ruler = nullptr;
    RulerSet* m_set = nullptr;
};
HMODULE TextRulerTest::s_library = nullptr;

TEST_F(TextRulerTest, TheBandStartsAtThePixelOffsetAndTheKnobsStandAtTheIndents)
{
    const RECT band = Band();
    EXPECT_EQ(band.left, kOffset);
    EXPECT_EQ(band.right, kOffset + 600);
    const RulerIndents in = Indents();
    // Each knob is 9 pixels wide, centred on its position.
    EXPECT_EQ(in.FirstLineKnob.left, X(kInch / 2) - 4);
    EXPECT_EQ(in.LeftKnob.left, X(kInch) - 4);
    EXPECT_EQ(in.RightKnob.left, X(5 * kInch) - 4);
    EXPECT_LT(in.FirstLineKnob.bottom, in.LeftKnob.bottom);
}

TEST_F(TextRulerTest, DraggingAKnobChangesItsIndentAndTellsTheOwner)
{
    struct Case {
        const char* name;
        int knob; // which knob rectangle is pressed
        int dx;
        LONG firstLine, left, right;
    } cases[] = {
        {"first line right by half an inch", RulerKnobFirstLine, 50, kInch, kInch, kInch},
        {"left indent right by a quarter", RulerKnobLeft, 25, kInch / 2, kInch + kInch / 4, kInch},
        {"right indent left by an inch", RulerKnobRight, -100, kInch / 2, kInch, 2 * kInch},
        // The left knob stops where the right indent begins, and the first line at 0.
        {"left indent stops at the right indent", RulerKnobLeft, 500, kInch / 2, 5 * kInch, kInch},
        {"first line stops at the column's edge", RulerKnobFirstLine, -200, 0, kInch, kInch},
    };
    // The press is told first (the horizontal ruler's value); the drag starts on its own, or
    // from the owner answering the press, with the same result.
    for (const bool ownerStarts : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(ownerStarts ? "started by the owner" : "started by the press");
            Reset();
            g_ownerStartsDrags = ownerStarts;
            const RulerIndents in = Indents();
            const RECT& knob = c.knob == RulerKnobFirstLine ? in.FirstLineKnob
                               : c.knob == RulerKnobLeft    ? in.LeftKnob
                                                            : in.RightKnob;
            const POINT from = Centre(knob);
            Drag(m_ruler, from, POINT{from.x + c.dx, from.y});
            EXPECT_EQ(g_ownerStarted, ownerStarts ? 1 : -1);
            EXPECT_EQ(RulerGetState(m_set), 1);
            EXPECT_EQ(GetCapture(), nullptr);
            const RulerIndents out = Indents();
            EXPECT_EQ(out.FirstLine, c.firstLine);
            EXPECT_EQ(out.Left, c.left);
            EXPECT_EQ(out.Right, c.right);
            ASSERT_EQ(notices().size(), 2u);
            EXPECT_EQ(notices()[0].code, static_cast<UINT>(RULER_KNOB_PRESS));
            EXPECT_EQ(notices()[0].value, 1);
            EXPECT_EQ(notices()[1].code, static_cast<UINT>(RULER_KNOB_END));
            EXPECT_EQ(notices()[1].value, c.knob);
        }
}

TEST_F(TextRulerTest, ADragAskedForStartsOnlyOnAMarkOfItsKind)
{
    const RulerIndents in = Indents();
    struct Case {
        const char* name;
        int type;
        POINT point; // ruler pixels
        int started;
        int state;
    } cases[] = {
        {"a knob drag on the left knob", 4, Centre(in.LeftKnob), 1, 9},
        {"a knob drag on the bare band", 4, POINT{X(4 * kInch), TabRow()}, 0, 1},
        {"a tab drag on the stop at 2 inches", 5, POINT{X(2 * kInch), TabRow()}, 1, 13},
        {"a tab drag on the left knob", 5, Centre(in.LeftKnob), 0, 1},
        {"a gap drag with one band", 3, POINT{X(4 * kInch), TabRow()}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        POINT inHost = c.point;
        MapWindowPoints(m_ruler, m_host, &inHost, 1);
        EXPECT_EQ(RulerBeginDrag(m_set, c.type, 1, &inHost), c.started);
        EXPECT_EQ(RulerGetState(m_set), c.state);
        RulerCancelDrag(m_set);
    }
    EXPECT_EQ(RulerBeginDrag(m_set, 4, 2, nullptr), 0) << "the vertical ruler has no knobs";
    EXPECT_TRUE(notices().empty());
}

// A ruler moved on its own is placed with the size asked for, or keeps its own width or height
// for a zero; it is painted once, after the move, and its band starts at the host's pixel
// offset wherever the ruler now stands.
TEST_F(TextRulerTest, ARulerStandingAloneIsPlacedWhereItIsToldAndKeepsItsBandThere)
{
    RECT own;
    GetClientRect(m_ruler, &own);
    struct Case {
        const char* name;
        int x, y, width, height;
        SIZE expected;
    };
    const Case cases[] = {
        {"sized", 30, 40, 300, 24, {300, 24}},
        {"own width", 20, 50, 0, 30, {own.right, 30}},
        {"own height", 10, 60, 250, 0, {250, own.bottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        platform::WinTestClearPaints();
        EXPECT_EQ(RulerMoveWindows(m_set, 1, c.x, c.y, c.width, c.height), 1);
        RECT rect;
        GetWindowRect(m_ruler, &rect);
        MapWindowPoints(nullptr, m_host, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, c.x);
        EXPECT_EQ(rect.top, c.y);
        EXPECT_EQ(rect.right - rect.left, c.expected.cx);
        EXPECT_EQ(rect.bottom - rect.top, c.expected.cy);
        POINT position{0, 0};
        RulerGetPosition(m_set, &position, 1);
        EXPECT_EQ(position.y, c.y);
        EXPECT_EQ(Band().left, kOffset - c.x);
        // Painted whole, once it stands in its new place.
        int nPaints = 0;
        for (const platform::WinTestPaintRecord& paint : platform::WinTestPaints())
            if (paint.hwnd == m_ruler) {
                ++nPaints;
                EXPECT_EQ(paint.rcPaint.right, c.expected.cx);
                EXPECT_EQ(paint.rcPaint.bottom, c.expected.cy);
            }
        EXPECT_EQ(nPaints, 1);
    }
    EXPECT_EQ(RulerMoveWindows(nullptr, 1, 0, 0, 1, 1), 0);
    EXPECT_EQ(RulerSetLayout(m_set, 1, 30, 40, 300, 24), 1);
}

// After the system's colours change the rulers paint with the new button face.
TEST_F(TextRulerTest, TheRulersPaintWithTheFaceColourAfterTheSystemColoursChange)
{
    UiHelpersInit();
    const COLORREF old = GetSysColor(COLOR_BTNFACE);
    const COLORREF face = RGB(20, 200, 40);
    const auto facePixels = [this, face] {
        RECT client;
        GetClientRect(m_ruler, &client);
        HDC hdc = GetDC(m_ruler);
        int n = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; x += 2)
                n += GetPixel(hdc, x, y) == face ? 1 : 0;
        ReleaseDC(m_ruler, hdc);
        return n;
    };
    const INT index = COLOR_BTNFACE;
    SetSysColors(1, &index, &face);
    for (HWND hwnd : {m_ruler, RulerGetWindow(m_set, RulerVertical), RulerGetWindow(m_set, RulerCorner)})
        SendMessage(hwnd, WM_SYSCOLORCHANGE, 0, 0);
    Paint();
    // The face fills the ruler around its band; a few lines of the face colour are drawn with
    // pens of the current colours whatever the brushes.
    RECT client;
    GetClientRect(m_ruler, &client);
    EXPECT_GT(facePixels(), client.right * client.bottom / 2 / 5);
    SetSysColors(1, &index, &old);
    SendMessage(m_ruler, WM_SYSCOLORCHANGE, 0, 0);
    Paint();
    EXPECT_EQ(facePixels(), 0);
}

TEST_F(TextRulerTest, ClicksAddStopsAndDragsMoveOrRemoveThem)
{
    // A click on the bare band adds a stop of the first kind there, in order.
    Press(m_ruler, X(kInch / 4), TabRow());
    Release(m_ruler, X(kInch / 4), TabRow());
    RulerTabs tabs = Tabs();
    ASSERT_EQ(tabs.Count, 3);
    EXPECT_EQ(tabs.Stops[0].Position, kInch / 4);
    EXPECT_EQ(tabs.Stops[0].Kind, 0);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].code, static_cast<UINT>(RULER_TAB_ADDED));
    // Within four pixels of a stop's drawn place, off its glyph, nothing is added.
    notices().clear();
    Press(m_ruler, X(2 * kInch) + 4, Band().top + 3);
    Release(m_ruler, X(2 * kInch) + 4, Band().top + 3);
    EXPECT_EQ(Tabs().Count, 3);
    EXPECT_TRUE(notices().empty());

    // The stop at 2 inches dragged past the one at 3 inches: it moves there, after it in order,
    // keeping its kind.
    Drag(m_ruler, POINT{X(2 * kInch), TabRow()}, POINT{X(3 * kInch + kInch / 2), TabRow()});
    tabs = Tabs();
    ASSERT_EQ(tabs.Count, 3);
    EXPECT_EQ(tabs.Stops[1].Position, 3 * kInch);
    EXPECT_EQ(tabs.Stops[1].Reserved, 5);
    EXPECT_EQ(tabs.Stops[2].Position, 3 * kInch + kInch / 2);
    EXPECT_EQ(tabs.Stops[2].Kind, 0);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().code, static_cast<UINT>(RULER_TAB_END));

    // Dragged off the column, a stop goes.
    Drag(m_ruler, POINT{X(3 * kInch), TabRow()}, POINT{X(3 * kInch), Band().bottom + 40});
    tabs = Tabs();
    ASSERT_EQ(tabs.Count, 2);
    EXPECT_EQ(tabs.Stops[0].Position, kInch / 4);
    EXPECT_EQ(tabs.Stops[1].Position, 3 * kInch + kInch / 2);
}

TEST_F(TextRulerTest, TheContextMenuSetsTheKindOfTheStopUnderItOrOfNewStops)
{
    // The menu opens at the point and picks its item number `item` (counted from 1) by key.
    const auto menuAt = [&](int x, int y, int item) {
        POINT screen{x, y};
        ClientToScreen(m_ruler, &screen);
        for (int i = 0; i < item; ++i) {
            platform::WinInjectKey(VK_DOWN, true);
            platform::WinInjectKey(VK_DOWN, false);
        }
        platform::WinInjectKey(VK_RETURN, true);
        platform::WinInjectKey(VK_RETURN, false);
        SendMessage(m_ruler, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_ruler), MAKELPARAM(screen.x, screen.y));
        // The chosen command arrives as a message after the menu has closed.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    };
    RulerSetMenuVariant(m_set, 1);
    // Over the first stop: Centre Tab (the second item) makes it a centred stop (kind 2).
    menuAt(X(2 * kInch), TabRow(), 2);
    EXPECT_EQ(RulerGetMenuTab(m_set), 0);
    EXPECT_EQ(Tabs().Stops[0].Kind, 2);
    EXPECT_EQ(Tabs().Stops[1].Kind, 1);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].code, static_cast<UINT>(RULER_TAB_ADDED));
    // Away from the stops: Decimal Tab (the fourth) is the kind of the next stop clicked in.
    notices().clear();
    menuAt(X(4 * kInch), TabRow(), 4);
    EXPECT_EQ(RulerGetMenuTab(m_set), -1);
    EXPECT_EQ(RulerGetNewTabKind(m_set), 3);
    EXPECT_TRUE(notices().empty());
    Press(m_ruler, X(4 * kInch), TabRow());
    Release(m_ruler, X(4 * kInch), TabRow());
    ASSERT_EQ(Tabs().Count, 3);
    EXPECT_EQ(Tabs().Stops[2].Kind, 3);
    // The measuring menu: its first item asks the owner for the setup, naming the window.
    notices().clear();
    RulerSetMenuVariant(m_set, 0);
    menuAt(X(4 * kInch), TabRow(), 1);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].code, static_cast<UINT>(RULER_MENU_SETUP));
    EXPECT_EQ(notices()[0].value, RulerHorizontal);
}

TEST_F(TextRulerTest, TheSixtyFourthStopIsAddedAndAFurtherOneRefusedWithAWarning)
{
    RulerTabs tabs;
    tabs.Count = 63;
    for (int i = 0; i < 63; ++i)
        tabs.Stops[i] = RulerTabStop{0, 0, i * kInch / 12};
    RulerSetTabs(m_set, &tabs);
    Paint();
    const int x = X(5 * kInch + kInch / 2);
    Press(m_ruler, x, TabRow());
    Release(m_ruler, x, TabRow());
    EXPECT_EQ(Tabs().Count, 64);
    platform::WinTestAnswerMessageBox("Tessalin!", IDOK);
    Paint();
    Press(m_ruler, x + 20, TabRow());
    Release(m_ruler, x + 20, TabRow());
    EXPECT_EQ(Tabs().Count, 64);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "There are already 64 tabs which is the maximum number allowed.");
}

TEST_F(TextRulerTest, ALostCaptureOrACancelPutsEverythingBack)
{
    const RulerIndents before = Indents();
    const RulerTabs tabsBefore = Tabs();
    struct Case {
        const char* name;
        POINT from;
        bool cancel; // else the capture is taken away
    } cases[] = {
        {"knob, capture lost", Centre(before.LeftKnob), false},
        {"knob, cancelled", Centre(before.RightKnob), true},
        {"tab stop, capture lost", POINT{X(2 * kInch), TabRow()}, false},
        {"tab stop, cancelled", POINT{X(3 * kInch), TabRow()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Press(m_ruler, c.from.x, c.from.y);
        Move(m_ruler, c.from.x + 60, c.from.y);
        ASSERT_NE(RulerGetState(m_set), 1);
        if (c.cancel)
            EXPECT_EQ(RulerCancelDrag(m_set), 1);
        else
            ReleaseCapture();
        EXPECT_EQ(RulerGetState(m_set), 1);
        EXPECT_EQ(GetCapture(), nullptr);
        // A release that follows finds no drag.
        Release(m_ruler, c.from.x + 60, c.from.y);
        const RulerIndents in = Indents();
        EXPECT_EQ(in.FirstLine, before.FirstLine);
        EXPECT_EQ(in.Left, before.Left);
        EXPECT_EQ(in.Right, before.Right);
        const RulerTabs tabs = Tabs();
        ASSERT_EQ(tabs.Count, tabsBefore.Count);
        for (int i = 0; i < tabs.Count; ++i)
            EXPECT_EQ(tabs.Stops[i].Position, tabsBefore.Stops[i].Position);
        // Only the press was told.
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_TRUE(notices()[0].code == RULER_KNOB_PRESS || notices()[0].code == RULER_TAB_PRESS);
        notices().clear();
    }
    EXPECT_EQ(RulerCancelDrag(m_set), 0);
}

// The measuring layout keeps its gestures: a line dragged out of a ruler ends with its drop
// point, a press that moves less than three pixels ends with nothing, and a line drag that
// loses the capture ends without a drop.
TEST_F(TextRulerTest, MeasuringRulersDropLinesAndALostCaptureDropsNothing)
{
    RulerSetStyle(m_set, RulerStyleMeasuring);
    HWND vertical = RulerGetWindow(m_set, RulerVertical);
    struct Case {
        const char* name;
        int dx;
        bool loseCapture;
        bool dropped;
    } cases[] = {
        {"dragged into the host", 40, false, true},
        {"moved two pixels", 2, false, false},
        {"capture lost", 40, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices().clear();
        Press(vertical, 5, 100);
        ASSERT_FALSE(notices().empty());
        EXPECT_EQ(notices().back().code, static_cast<UINT>(RULER_PRESS));
        // The owner answers a press with a line drag, as the desktop rulers do.
        POINT press{5, 100};
        MapWindowPoints(vertical, m_host, &press, 1);
        RulerBeginDrag(m_set, 0, 2, &press);
        Move(vertical, 5 + c.dx, 100);
        if (c.loseCapture)
            ReleaseCapture();
        Release(vertical, 5 + c.dx, 100);
        EXPECT_EQ(RulerGetState(m_set), 1);
        EXPECT_EQ(GetCapture(), nullptr);
        const bool ended = notices().back().code == static_cast<UINT>(RULER_LINE_END);
        EXPECT_EQ(ended, c.dropped);
        if (c.dropped) {
            POINT drop{};
            RulerGetDropPoint(m_set, &drop);
            EXPECT_EQ(drop.x, press.x + c.dx);
        }
    }
}

// Three bands of two inches with half-inch gaps; the gap after the first is dragged.
class BandRulerTest : public TextRulerTest {
protected:
    void SetUp() override
    {
        TextRulerTest::SetUp();
        RulerShowIndents(m_set, 0);
        RulerShowTabs(m_set, 0);
        RulerBands bands;
        bands.Count = 3;
        for (int i = 0; i < 3; ++i)
            bands.Pairs[i] = RulerBandPair{2 * kInch, kInch / 2};
        RulerSetHorizontalBands(m_set, &bands);
        Paint();
        notices().clear();
    }
    RulerBands Bands()
    {
        RulerBands bands;
        RulerGetHorizontalBands(m_set, &bands);
        return bands;
    }
    LONG Length(const RulerBands& b)
    {
        LONG length = 0;
        for (int i = 0; i < b.Count; ++i)
            length += b.Pairs[i].Size + (i + 1 < b.Count ? b.Pairs[i].Gap : 0);
        return length;
    }
    // The first gap runs from 200 to 250 pixels after the band's start.
    int GapStart() { return Band().left + 200; }
    int GapEnd() { return Band().left + 250; }
};

TEST_F(BandRulerTest, UnlinkedHandlesMoveOneBoundary)
{
    struct Case {
        const char* name;
        int at;
        int dx;
        LONG size0, gap0, size1;
    } cases[] = {
        {"end of the band to the right narrows the gap", 200, 20, 2 * kInch + kInch / 5, kInch / 2 - kInch / 5, 2 * kInch},
        {"start of the next band to the left narrows the gap", 249, -20, 2 * kInch, kInch / 2 - kInch / 5,
         2 * kInch + kInch / 5},
        {"the middle moves the whole gap", 225, 30, 2 * kInch + 3 * kInch / 10, kInch / 2, 2 * kInch - 3 * kInch / 10},
        // A gap never turns negative however far the mouse goes.
        {"the gap closes and stops", 200, 120, 2 * kInch + kInch / 2, 0, 2 * kInch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const int x = Band().left + c.at, y = Band().top + 8;
        Drag(m_ruler, POINT{x, y}, POINT{x + c.dx, y});
        const RulerBands b = Bands();
        EXPECT_EQ(b.Pairs[0].Size, c.size0);
        EXPECT_EQ(b.Pairs[0].Gap, c.gap0);
        EXPECT_EQ(b.Pairs[1].Size, c.size1);
        ASSERT_EQ(notices().size(), 1u);
        EXPECT_EQ(notices()[0].code, static_cast<UINT>(RULER_BAND_END));
    }
}

TEST_F(BandRulerTest, LinkedBandsChangeAlikeAndKeepTheAxisLength)
{
    RulerSetLinkedBands(m_set, 1);
    const LONG length = Length(Bands());
    const int y = Band().top + 8;
    Drag(m_ruler, POINT{GapStart() + 1, y}, POINT{GapStart() + 31, y});
    const RulerBands b = Bands();
    EXPECT_EQ(Length(b), length);
    EXPECT_LT(b.Pairs[0].Gap, kInch / 2);
    for (int i = 1; i < b.Count; ++i) {
        EXPECT_EQ(b.Pairs[i].Size, b.Pairs[0].Size);
        EXPECT_EQ(b.Pairs[i].Gap, b.Pairs[0].Gap);
    }
    // The vertical ruler has no bands of its own here: a press on it starts nothing.
    HWND vertical = RulerGetWindow(m_set, RulerVertical);
    Press(vertical, 5, 50);
    EXPECT_EQ(RulerGetState(m_set), 1);
    Release(vertical, 5, 50);
}

TEST_F(BandRulerTest, AGapDragThatLosesTheCapturePutsTheBandsBack)
{
    const int y = Band().top + 8;
    Press(m_ruler, GapStart() + 1, y);
    Move(m_ruler, GapStart() + 21, y);
    EXPECT_NE(Bands().Pairs[0].Gap, kInch / 2);
    ReleaseCapture();
    EXPECT_EQ(Bands().Pairs[0].Gap, kInch / 2);
    EXPECT_EQ(Bands().Pairs[0].Size, 2 * kInch);
    EXPECT_TRUE(notices().empty());
}

// The ink of one label's character: its rows (from the first inked one) and columns.
struct Glyph {
    int top = 0;
    int bottom = 0; // past the last inked row
    int left = 0;
    int right = 0; // past the last inked column
    std::vector<bool> ink;
    bool operator==(const Glyph& other) const
    {
        return bottom - top == other.bottom - other.top && left == other.left && right == other.right &&
               ink == other.ink;
    }
};

// The measuring layout's vertical ruler, in inches at three quarters of 100 pixels an inch: the
// major interval is an inch of 75 pixels, room for a whole label each.
class VerticalLabelTest : public TextRulerTest {
protected:
    static constexpr double kScale = 0.75;
    static constexpr int kInchPixels = 75;
    static constexpr int kZeroY = 260;

    void SetUp() override
    {
        TextRulerTest::SetUp();
        MoveWindow(m_host, 0, 0, 300, 460, TRUE);
        RulerResize(m_set, 3);
        RulerSetStyle(m_set, RulerStyleMeasuring);
        RulerSetScale(m_set, kScale, kScale);
        RulerSetOrigin(m_set, POINT{100, kZeroY}, 3);
        m_ruler = RulerGetWindow(m_set, RulerVertical);
        Paint();
    }
    // Text ink on the vertical ruler at (x, y) of its client area.
    bool inkAt(int x, int y)
    {
        POINT at{x, y};
        ClientToScreen(m_ruler, &at);
        HDC hdc = GetDCEx(nullptr, nullptr, DCX_LOCKWINDOWUPDATE);
        const COLORREF colour = GetPixel(hdc, at.x, at.y);
        ReleaseDC(nullptr, hdc);
        return colour == GetSysColor(COLOR_BTNTEXT);
    }
    // The characters of the label at the tick row y, top to bottom: runs of inked rows within
    // half an interval of the tick, left of where the ticks reach.
    std::vector<Glyph> glyphsAround(int y)
    {
        RECT rect;
        GetClientRect(m_ruler, &rect);
        const int nTextRight = rect.right - 9;
        std::vector<Glyph> glyphs;
        bool bInRun = false;
        for (int row = y - kInchPixels / 2; row <= y + kInchPixels / 2; ++row) {
            std::vector<bool> line;
            for (int x = rect.left + 1; x < nTextRight; ++x)
                line.push_back(inkAt(x, row));
            const bool bInk = std::find(line.begin(), line.end(), true) != line.end();
            if (bInk && !bInRun)
                glyphs.push_back(Glyph{row, row, nTextRight, rect.left + 1, {}});
            if (bInk) {
                Glyph& g = glyphs.back();
                g.bottom = row + 1;
                for (size_t i = 0; i < line.size(); ++i) {
                    if (line[i]) {
                        g.left = std::min(g.left, rect.left + 1 + static_cast<int>(i));
                        g.right = std::max(g.right, rect.left + 2 + static_cast<int>(i));
                    }
                }
                g.ink.insert(g.ink.end(), line.begin(), line.end());
            }
            bInRun = bInk;
        }
        return glyphs;
    }

};

TEST_F(VerticalLabelTest, VerticalLabelsStandACharacterALineWithTheSeparatorOnTheTick)
{
    const struct {
        const char* name;
        int inches; // below the zero point; negative above it
    } cases[] = {
        {"one inch below the zero", 1},
        {"two inches below the zero", 2},
        {"one inch above the zero", -1},
        {"two inches above the zero", -2},
    };
    std::map<int, Glyph> wholes;
    std::vector<Glyph> decimals;
    for (const auto& c : cases) {
        const int y = kZeroY + c.inches * kInchPixels;
        const std::vector<Glyph> glyphs = glyphsAround(y);
        // " 1.0" from the bottom up: "0", the separator, "1"; the blank leaves no ink.
        ASSERT_EQ(glyphs.size(), 3u) << c.name;
        const Glyph& whole = glyphs[0];
        const Glyph& separator = glyphs[1];
        const Glyph& decimal = glyphs[2];
        EXPECT_LE(separator.bottom - separator.top, 3) << c.name;
        EXPECT_GE(separator.top, y - 2) << c.name;
        EXPECT_LE(separator.bottom, y + 2) << c.name;
        EXPECT_LT(whole.bottom, separator.top) << c.name;
        EXPECT_GT(decimal.top, separator.bottom) << c.name;
        // One character's width, five pixels in from the ruler's edge.
        for (const Glyph& g : glyphs) {
            EXPECT_GE(g.left, 5) << c.name;
            EXPECT_LE(g.right - g.left, 8) << c.name;
        }
        decimals.push_back(decimal);
        if (c.inches > 0)
            wholes[c.inches] = whole;
        else
            EXPECT_TRUE(whole == wholes[-c.inches]) << c.name << ": reads as the position below";
    }
    // The whole numbers differ and the decimals are all "0": the label is read upward.
    EXPECT_FALSE(wholes[1] == wholes[2]);
    for (const Glyph& g : decimals)
        EXPECT_TRUE(g == decimals[0]);
}

} // namespace
