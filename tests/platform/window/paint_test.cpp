// Painting: update regions, WM_PAINT and WM_ERASEBKGND, drawing through GetDC on the shared
// screen, clipping to visible regions, scrolling, WM_SETREDRAW and LockWindowUpdate.
#include "wintest.h"

#include "tests/support/testdisplay.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Paints a window's client rectangle black through a DC of the given kind.
void fillBlack(HWND w, const RECT& rect, DWORD dcxFlags = DCX_USESTYLE)
{
    HDC dc = GetDCEx(w, nullptr, dcxFlags);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
}

TEST_F(WindowTest, XorDrawingThroughGetDcIsErasedByASecondPass)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 40, 40, 100, 100);
    platform::WinPumpMessages();
    ASSERT_EQ(screenPixel(60, 60), kWhite);
    auto pass = [&]() {
        HDC dc = GetDC(w);
        SetROP2(dc, R2_XORPEN);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 10, 10, 60, 60);
        SelectObject(dc, old);
        DeleteObject(pen);
        ReleaseDC(w, dc);
    };
    pass();
    EXPECT_EQ(screenPixel(50, 50), RGB(0, 255, 255)) << "white XOR red on the outline";
    EXPECT_EQ(screenPixel(60, 60), kWhite) << "inside untouched";
    EXPECT_EQ(count(w, WM_PAINT), 1) << "drawing outside WM_PAINT sends nothing";
    pass();
    EXPECT_EQ(screenPixel(50, 50), kWhite);
}

TEST_F(WindowTest, GetDcDrawsOnlyWhereTheWindowIsVisible)
{
    HWND below = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND above = create(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, nullptr, 0, "PlainWindow");
    platform::WinPumpMessages();
    RECT all{0, 0, 100, 100};
    fillBlack(below, all);
    EXPECT_EQ(screenPixel(20, 20), RGB(0, 0, 0));
    EXPECT_EQ(screenPixel(70, 70), kWhite) << "the window above keeps its pixels";
    // A child clipped by WS_CLIPCHILDREN of its parent.
    HWND parent = create(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 300, 300, 100, 100);
    create(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 0, "PlainWindow", 1);
    platform::WinPumpMessages();
    fillBlack(parent, all);
    EXPECT_EQ(screenPixel(305, 305), RGB(0, 0, 0));
    EXPECT_EQ(screenPixel(315, 315), kWhite);
    (void)above;
}

TEST_F(WindowTest, InvalidRegionsMergeIntoOnePaintWithTheirBoundingBox)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    platform::WinPumpMessages();
    static RECT painted;
    static BOOL erase;
    handler() = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        painted = ps.rcPaint;
        erase = ps.fErase;
        EndPaint(h, &ps);
        return true;
    };
    clearLog();
    RECT a{10, 10, 20, 20};
    RECT b{50, 40, 70, 60};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 60);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_PAINT), 1);
    EXPECT_EQ(count(w, WM_ERASEBKGND), 1);
    RECT expected{10, 10, 70, 60};
    EXPECT_TRUE(EqualRect(&painted, &expected));
    EXPECT_FALSE(erase) << "the class brush erased the background";
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));

    // Validated parts are not painted; a fully validated window gets no WM_PAINT.
    clearLog();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_PAINT), 0);
}

TEST_F(WindowTest, UncoveringAWindowRepaintsWhatWasBelow)
{
    HWND below = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND above = create(WS_POPUP | WS_VISIBLE, 50, 0, 100, 100, nullptr, 0, "PlainWindow");
    platform::WinPumpMessages();
    fillBlack(above, RECT{0, 0, 100, 100});
    ASSERT_EQ(screenPixel(60, 10), RGB(0, 0, 0));
    clearLog();
    ShowWindow(above, SW_HIDE);
    platform::WinPumpMessages();
    EXPECT_EQ(count(below, WM_PAINT), 1);
    EXPECT_EQ(screenPixel(60, 10), kWhite);
    EXPECT_EQ(screenPixel(120, 10), GetSysColor(COLOR_BACKGROUND)) << "the desktop shows again";
}

TEST_F(WindowTest, AProcedureThatOnlyValidatesGetsItsFrameAndNoEndlessPaint)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    handler() = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg != WM_PAINT)
            return false;
        ValidateRect(h, nullptr);
        return true;
    };
    clearLog();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_INTERNALPAINT);
    EXPECT_EQ(platform::WinPumpMessages(), 1);
    EXPECT_EQ(count(w, WM_NCPAINT), 1);
    EXPECT_EQ(messagesOf(w, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
}

TEST_F(WindowTest, InvalidatingNoWindowRepaintsTheWholeScreen)
{
    HWND a = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a, 0, "LogWindow", 1);
    platform::WinPumpMessages();
    clearLog();
    InvalidateRect(nullptr, nullptr, TRUE);
    platform::WinPumpMessages();
    EXPECT_EQ(count(a, WM_NCPAINT), 1);
    EXPECT_EQ(count(a, WM_PAINT), 1);
    EXPECT_EQ(count(b, WM_PAINT), 1);
}

TEST_F(WindowTest, SetRedrawOffSuppressesPaintingUntilTurnedOn)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    clearLog();
    InvalidateRect(w, nullptr, TRUE);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_PAINT), 0);
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(count(w, WM_PAINT), 1) << "UpdateWindow paints at once";
}

TEST_F(WindowTest, LockWindowUpdateKeepsDrawingOffTheScreenUntilUnlocked)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    ASSERT_TRUE(LockWindowUpdate(w));
    EXPECT_FALSE(LockWindowUpdate(w)) << "one window at a time";
    RECT all{0, 0, 100, 100};
    fillBlack(w, all);
    EXPECT_EQ(screenPixel(10, 10), kWhite);
    // The lock's own DC still draws (tracking outlines on a locked desktop).
    fillBlack(w, all, DCX_LOCKWINDOWUPDATE);
    EXPECT_EQ(screenPixel(10, 10), RGB(0, 0, 0));
    clearLog();
    LockWindowUpdate(nullptr);
    platform::WinPumpMessages();
    EXPECT_EQ(count(w, WM_PAINT), 1);
    EXPECT_EQ(screenPixel(10, 10), kWhite);
}

TEST_F(WindowTest, ScrollWindowExMovesPixelsAndInvalidatesWhatItUncovers)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    fillBlack(w, RECT{10, 10, 20, 20});
    RECT uncovered;
    EXPECT_EQ(ScrollWindowEx(w, 0, 30, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE), SIMPLEREGION);
    EXPECT_EQ(screenPixel(15, 45), RGB(0, 0, 0));
    RECT expected{0, 0, 100, 30};
    EXPECT_TRUE(EqualRect(&uncovered, &expected));
    RECT update;
    GetUpdateRect(w, &update, FALSE);
    EXPECT_TRUE(EqualRect(&update, &expected));
}

TEST_F(WindowTest, EachPaintIsRecordedWithItsUpdateBox)
{
    HWND w = create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    platform::WinPumpMessages();
    platform::WinTestClearPaints();
    RECT a{10, 10, 20, 20};
    RECT b{30, 40, 50, 45};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    platform::WinPumpMessages();
    ASSERT_EQ(platform::WinTestPaints().size(), 1u);
    const platform::WinTestPaintRecord& record = platform::WinTestPaints()[0];
    EXPECT_EQ(record.hwnd, w);
    RECT expected{10, 10, 50, 45};
    EXPECT_TRUE(EqualRect(&record.rcPaint, &expected));
    platform::WinTestClearPaints();
    EXPECT_TRUE(platform::WinTestPaints().empty());
}

TEST_F(WindowTest, TheFrameIsPaintedWithTheCaptionColours)
{
    HWND w = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    platform::WinPumpMessages();
    EXPECT_EQ(screenPixel(100 + 150, 100 + 6), GetSysColor(COLOR_ACTIVECAPTION));
    HWND other = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 100, 200, 200);
    platform::WinPumpMessages();
    EXPECT_EQ(screenPixel(100 + 150, 100 + 6), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(screenPixel(100 + 150, 100 + 100), kWhite) << "client area erased with the class brush";
    (void)other;
    (void)w;
}

} // namespace

namespace {

// A display that records what the screen showed each time it was presented.
class RecordingDisplay : public testing_support::TestDisplay {
public:
    explicit RecordingDisplay(std::function<COLORREF()> probe) : m_probe(std::move(probe)) {}

    void present() override { shown.push_back(m_probe()); }

    std::vector<COLORREF> shown; // the probe's pixel at each presentation

private:
    std::function<COLORREF()> m_probe;
};

// A program that shows a window and goes on working without waiting (a start-up showing its
// welcome screen) has the window on the display at once, not after the work.
TEST_F(WindowTest, APaintedWindowReachesTheDisplayBeforeTheProgramWaits)
{
    RecordingDisplay display([] { return screenPixel(60, 60); });
    HWND w = create(WS_POPUP, 40, 40, 100, 80);
    handler() = [w](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
        if (hwnd != w || msg != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        *result = 0;
        return true;
    };
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    ASSERT_FALSE(display.shown.empty());
    EXPECT_EQ(display.shown.back(), RGB(0, 0, 0));
    DestroyWindow(w);
}

} // namespace
