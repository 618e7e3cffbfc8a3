// Lines, shapes, pens, brushes, user-interface rectangles and paths, pixel by pixel.
#include "tests/support/canvas.h"

#include "platform/gdi/dc.h"

#include <fstream>
#include <functional>

namespace {

// The pixels of one row as a string: '#' for black, '.' for white, '?' otherwise.
std::string row(const Canvas& canvas, int y, int from = 0, int to = -1)
{
    std::string out;
    for (int x = from; x < (to < 0 ? canvas.width() : to); ++x) {
        COLORREF c = canvas.pixel(x, y);
        out += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
    }
    return out;
}

TEST(Lines, LineToLeavesOutTheLastPixelAndMovesThePosition)
{
    Canvas canvas(8, 3);
    HDC dc = canvas.dc();
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 6, 1);
    EXPECT_EQ(row(canvas, 1), ".#####..");
    POINT pos{};
    GetCurrentPositionEx(dc, &pos);
    EXPECT_EQ(pos.x, 6);
    LineTo(dc, 6, 3);
    EXPECT_EQ(row(canvas, 1), ".######.");
    EXPECT_EQ(row(canvas, 2), "......#.");
}

TEST(Lines, DottedPensFillGapsWithTheBackgroundWhenOpaque)
{
    Canvas canvas(12, 2);
    HDC dc = canvas.dc();
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    SetBkColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 12, 0);
    EXPECT_EQ(row(canvas, 0), "###...###...");
    SetBkMode(dc, OPAQUE);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 12, 1);
    EXPECT_EQ(row(canvas, 1), "###???###???");
    EXPECT_EQ(canvas.pixel(4, 1), RGB(255, 0, 0));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

TEST(Lines, WidePensCoverTheirWidth)
{
    Canvas canvas(12, 12);
    HDC dc = canvas.dc();
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    SelectObject(dc, wide);
    MoveToEx(dc, 3, 6, nullptr);
    LineTo(dc, 9, 6);
    EXPECT_EQ(row(canvas, 5, 3, 9), "######");
    EXPECT_EQ(row(canvas, 6, 3, 9), "######");
    EXPECT_EQ(row(canvas, 7, 3, 9), "######");
    EXPECT_EQ(row(canvas, 4, 3, 9), "......");
    EXPECT_EQ(row(canvas, 8, 3, 9), "......");
    EXPECT_EQ(canvas.pixel(2, 6), RGB(0, 0, 0)); // round caps reach past the end points
    EXPECT_EQ(canvas.pixel(1, 6), RGB(255, 255, 255));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);

    LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
    HPEN flat = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
    Canvas second(12, 12);
    SelectObject(second.dc(), flat);
    MoveToEx(second.dc(), 3, 6, nullptr);
    LineTo(second.dc(), 9, 6);
    EXPECT_EQ(row(second, 6), "...######...");
    SelectObject(second.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(flat);
}

TEST(Shapes, RectangleFrameAndInterior)
{
    Canvas canvas(8, 6);
    HDC dc = canvas.dc();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    Rectangle(dc, 1, 1, 6, 5);
    EXPECT_EQ(row(canvas, 0), "........");
    EXPECT_EQ(row(canvas, 1), ".#####..");
    EXPECT_EQ(row(canvas, 2), ".#???#..");
    EXPECT_EQ(row(canvas, 4), ".#####..");
    EXPECT_EQ(row(canvas, 5), "........");
    // Without a pen the fill stops one pixel short on the right and bottom.
    Canvas bare(8, 6);
    SelectObject(bare.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(bare.dc(), GetStockObject(NULL_PEN));
    Rectangle(bare.dc(), 1, 1, 6, 5);
    EXPECT_EQ(row(bare, 1), ".####...");
    EXPECT_EQ(row(bare, 3), ".####...");
    EXPECT_EQ(row(bare, 4), "........");
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

// A DC keeps lists for drawing from call to call: shapes of every size drawn one after the
// other through one DC, XORed so that any pixel painted twice or left over shows, give the
// pixels that a fresh DC for each shape gives.
TEST(Shapes, OneDcDrawsEachShapeAsAFreshDcWould)
{
    const POINT three[] = {{2, 2}, {30, 4}, {16, 28}, {40, 40}, {60, 38}, {50, 60}, {62, 2},
                           {70, 20}, {55, 25}, {45, 6}};
    const INT threeCounts[] = {3, 3, 4};
    const POINT star[] = {{35, 5}, {41, 25}, {60, 25}, {44, 37}, {50, 58}, {35, 45}, {20, 58},
                          {26, 37}, {10, 25}, {29, 25}};
    const POINT triangle[] = {{5, 60}, {25, 45}, {20, 70}};
    const std::function<void(HDC)> shapes[] = {
        [&](HDC dc) { PolyPolygon(dc, three, threeCounts, 3); },
        [&](HDC dc) { Polygon(dc, triangle, 3); },
        [&](HDC dc) { SetPolyFillMode(dc, WINDING); Polygon(dc, star, 10); },
        [&](HDC dc) { SelectObject(dc, GetStockObject(BLACK_PEN)); Polygon(dc, star, 10); },
        [&](HDC dc) { Polygon(dc, triangle, 2); },
        [&](HDC dc) { SelectObject(dc, GetStockObject(BLACK_PEN)); Ellipse(dc, 8, 8, 70, 66); },
        [&](HDC dc) { BeginPath(dc); Polygon(dc, star, 10); EndPath(dc); FillPath(dc); },
        [&](HDC dc) { Polygon(dc, triangle, 3); },
    };
    auto prepare = [](HDC dc) {
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        SelectObject(dc, GetStockObject(NULL_PEN));
        SetROP2(dc, R2_XORPEN);
        SetPolyFillMode(dc, ALTERNATE);
    };
    Canvas shared(80, 80), fresh(80, 80);
    HBITMAP stand = CreateBitmap(1, 1, 1, 1, nullptr);
    for (const auto& draw : shapes) {
        prepare(shared.dc());
        draw(shared.dc());
        HDC own = CreateCompatibleDC(nullptr);
        SelectObject(fresh.dc(), stand); // the canvas's bitmap goes to the new DC for one shape
        HGDIOBJ before = SelectObject(own, fresh.bitmap());
        prepare(own);
        draw(own);
        SelectObject(own, before);
        DeleteDC(own);
        SelectObject(fresh.dc(), fresh.bitmap());
    }
    DeleteObject(stand);
    EXPECT_EQ(shared.bits(), fresh.bits());
    EXPECT_GT(shared.inkCount(), 500);
}

TEST(Shapes, EllipseIsSymmetricAndInsideItsBox)
{
    Canvas canvas(21, 21);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, 0, 0, 21, 21);
    for (int y = 0; y < 21; ++y) {
        std::string line = row(canvas, y);
        EXPECT_EQ(line, std::string(line.rbegin(), line.rend())) << y;
        EXPECT_EQ(line, row(canvas, 20 - y)) << y;
    }
    EXPECT_EQ(canvas.pixel(10, 0), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 255, 255));
}

TEST(Shapes, PieCoversItsQuarterOnly)
{
    Canvas canvas(41, 41);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // Counterclockwise from the right (3 o'clock) to the top (12 o'clock).
    Pie(dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(canvas.pixel(30, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(canvas.pixel(30, 30), RGB(255, 255, 255));
    SetArcDirection(dc, AD_CLOCKWISE);
    Pie(dc, 0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(canvas.pixel(10, 30), RGB(0, 0, 0));
}

TEST(Brushes, HatchesAreTransparentOrOpaqueByBackgroundMode)
{
    Canvas canvas(8, 16);
    HDC dc = canvas.dc();
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 0));
    SelectObject(dc, hatch);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetBkColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 0, 0, 9, 9);
    EXPECT_EQ(row(canvas, 7), "########");
    EXPECT_EQ(row(canvas, 6), "........");
    SetBkMode(dc, OPAQUE);
    Rectangle(dc, 0, 8, 9, 17);
    EXPECT_EQ(row(canvas, 15), "########");
    EXPECT_EQ(canvas.pixel(3, 12), RGB(255, 0, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}

TEST(UserRects, FillRectIgnoresRop2AndTakesSystemColourIndices)
{
    Canvas canvas(6, 6);
    HDC dc = canvas.dc();
    SetROP2(dc, R2_NOP);
    RECT r{1, 1, 4, 4};
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNSHADOW + 1)));
    EXPECT_EQ(canvas.pixel(1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.pixel(4, 4), RGB(255, 255, 255));
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(row(canvas, 2, 1, 4), "#?#");
}

TEST(UserRects, InvertAndFocusRectanglesUndoThemselves)
{
    Canvas canvas(10, 10);
    canvas.noise(11);
    std::vector<uint8_t> before = canvas.bits();
    RECT r{1, 2, 9, 8};
    InvertRect(canvas.dc(), &r);
    EXPECT_NE(canvas.bits(), before);
    InvertRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.bits(), before);
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_NE(canvas.bits(), before);
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.bits(), before);
}

TEST(UserRects, DrawEdgeUsesTheBevelColoursAndAdjusts)
{
    Canvas canvas(10, 10);
    RECT r{0, 0, 10, 10};
    DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_EQ(canvas.pixel(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.pixel(9, 9), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.pixel(1, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(canvas.pixel(8, 8), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.pixel(5, 5), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 8);
}

TEST(Paths, RecordingDrawsNothingAndGetPathGivesLogicalPoints)
{
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, 2, 2, nullptr);
    ASSERT_TRUE(BeginPath(dc));
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 8, 1);
    LineTo(dc, 8, 8);
    CloseFigure(dc);
    const POINT curve[] = {{1, 8}, {2, 9}, {3, 9}, {4, 8}};
    PolyBezier(dc, curve, 4);
    ASSERT_TRUE(EndPath(dc));
    EXPECT_EQ(canvas.inkCount(), 0);
    int count = GetPath(dc, nullptr, nullptr, 0);
    ASSERT_EQ(count, 7);
    std::vector<POINT> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    ASSERT_EQ(GetPath(dc, points.data(), types.data(), count), count);
    EXPECT_EQ(points[1].x, 8);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(types[4], PT_BEZIERTO);
    ASSERT_TRUE(FlattenPath(dc));
    EXPECT_GT(GetPath(dc, nullptr, nullptr, 0), count - 2);
    EXPECT_TRUE(AbortPath(dc));
    EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1);
}

TEST(Paths, FillStrokeAndClip)
{
    Canvas canvas(20, 20);
    HDC dc = canvas.dc();
    auto triangle = [&] {
        BeginPath(dc);
        MoveToEx(dc, 2, 2, nullptr);
        LineTo(dc, 17, 2);
        LineTo(dc, 2, 17);
        CloseFigure(dc);
        EndPath(dc);
    };
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    triangle();
    ASSERT_TRUE(FillPath(dc));
    EXPECT_EQ(canvas.pixel(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(15, 15), RGB(255, 255, 255));
    EXPECT_FALSE(FillPath(dc)); // the path is used up

    triangle();
    HRGN region = PathToRegion(dc);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(PtInRegion(region, 5, 5));
    EXPECT_FALSE(PtInRegion(region, 15, 15));
    DeleteObject(region);

    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    triangle();
    ASSERT_TRUE(SelectClipPath(dc, RGN_COPY));
    PatBlt(dc, 0, 0, 20, 20, BLACKNESS);
    EXPECT_EQ(canvas.pixel(5, 5), RGB(0, 0, 0));
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(canvas.pixel(15, 15), RGB(255, 255, 255));

    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    triangle();
    ASSERT_TRUE(StrokeAndFillPath(dc));
    EXPECT_EQ(canvas.pixel(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(5, 5), RGB(255, 0, 0));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(Png, SavesADcAsAPngFile)
{
    Canvas canvas(5, 4);
    const char* dir = std::getenv("VISTELLE_TEST_TMP");
    std::string base = dir ? dir : ::testing::TempDir();
    std::error_code error;
    std::filesystem::create_directories(base, error);
    std::string path = base + "/canvas.png";
    ASSERT_TRUE(GdiSavePng(canvas.dc(), path.c_str()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_FALSE(GdiSavePng(canvas.dc(), "/nonexistent-dir/x.png"));
    EXPECT_TRUE(GdiSaveBitmapPng(canvas.bitmap(), path.c_str()));
}

} // namespace

namespace {

// Coordinates far outside the surface draw what falls inside, quickly and without exhausting
// memory.
TEST(HugeCoordinates, DrawOnlyTheVisiblePart)
{
    struct Case {
        const char* name;
        void (*draw)(HDC);
        int x, y; // a pixel that must be painted
    };
    const Case cases[] = {
        {"long_line", [](HDC dc) { MoveToEx(dc, -1000000000, 5, nullptr); LineTo(dc, 1000000000, 5); }, 7, 5},
        {"long_dotted_line", [](HDC dc) {
             HPEN pen = CreatePen(PS_DASHDOT, 0, RGB(0, 0, 0));
             HGDIOBJ old = SelectObject(dc, pen);
             MoveToEx(dc, 3, -2000000000, nullptr);
             LineTo(dc, 3, 2000000000);
             SelectObject(dc, old);
             DeleteObject(pen);
         }, 3, -1},
        {"long_geometric_dashes", [](HDC dc) {
             LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
             HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_DOT | PS_ENDCAP_FLAT, 2, &lb, 0, nullptr);
             HGDIOBJ old = SelectObject(dc, pen);
             MoveToEx(dc, -2000000000, 8, nullptr);
             LineTo(dc, 2000000000, 8);
             SelectObject(dc, old);
             DeleteObject(pen);
         }, 0, -1},
        {"huge_polygon", [](HDC dc) {
             const POINT p[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Polygon(dc, p, 3);
         }, 8, 8},
        {"huge_stretch", [](HDC dc) {
             HDC source = CreateCompatibleDC(dc);
             HBITMAP bits = CreateBitmap(2, 2, 1, 32, nullptr); // black
             HGDIOBJ old = SelectObject(source, bits);
             StretchBlt(dc, -1000000000, -1000000000, 2000000000, 2000000000, source, 0, 0, 2, 2, SRCCOPY);
             SelectObject(source, old);
             DeleteObject(bits);
             DeleteDC(source);
         }, 4, 4},
        {"huge_focus_rect", [](HDC dc) {
             RECT r{-2000000000, 0, 2000000000, 2000000000};
             DrawFocusRect(dc, &r);
         }, 0, 0},
        {"huge_mapping", [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetViewportExtEx(dc, 2000000000, 2000000000, nullptr);
             SetWindowExtEx(dc, 1, 1, nullptr);
             Rectangle(dc, 0, 0, 1000, 1000);
             SetMapMode(dc, MM_TEXT);
         }, 0, 0},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        c.draw(canvas.dc());
        if (c.y >= 0)
            EXPECT_EQ(canvas.pixel(c.x, c.y), RGB(0, 0, 0)) << c.name;
        else
            EXPECT_GT(canvas.inkCount(), 0) << c.name;
    }
    const POINT far[] = {{-2000000000, 0}, {2000000000, 0}, {0, 2000000000}};
    HRGN region = CreatePolygonRgn(far, 3, WINDING);
    EXPECT_TRUE(PtInRegion(region, 0, 10));
    DeleteObject(region);
}

// Block transfers whose coordinates lie at the ends of the 32-bit range, as a damaged
// metafile gives them: what falls on the surface is drawn, nothing else, and no sum passes the
// range on the way.
TEST(HugeCoordinates, TransfersAtTheEndsOfTheRange)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -kMax - 1;
    struct Case {
        const char* name;
        int x, y, width, height;        // destination
        int sx, sy, sWidth, sHeight;     // source (a black 2 by 2 bitmap)
        bool bInked;                     // whether pixel (4, 4) turns black
    };
    const Case cases[] = {
        {"source_past_the_last_column", 0, 0, 16, 16, kMax - 1, 0, 2, 2, false},
        {"source_past_the_last_row", 0, 0, 16, 16, 0, kMax - 1, 2, 2, false},
        {"mirrored_source_before_the_first_column", 0, 0, 16, 16, kMin, 0, -2, 2, false},
        {"destination_from_the_first_column", kMin, 0, kMax, 16, 0, 0, 2, 2, false},
        {"mirrored_destination_from_the_last_column", kMax, 0, kMin, 16, 0, 0, 2, 2, true},
        {"mirrored_destination_over_the_surface", 15, 15, -16, -16, 0, 0, 2, 2, true},
    };
    for (const Case& c : cases) {
        Canvas canvas(16, 16);
        HDC source = CreateCompatibleDC(canvas.dc());
        HBITMAP bits = CreateBitmap(2, 2, 1, 32, nullptr); // black
        HGDIOBJ old = SelectObject(source, bits);
        StretchBlt(canvas.dc(), c.x, c.y, c.width, c.height, source, c.sx, c.sy, c.sWidth, c.sHeight, SRCCOPY);
        SelectObject(source, old);
        DeleteObject(bits);
        DeleteDC(source);
        EXPECT_EQ(canvas.pixel(4, 4), c.bInked ? RGB(0, 0, 0) : RGB(255, 255, 255)) << c.name;
    }
}

// The dash pattern runs on where the clip cuts a line, so a clipped line shows the same
// dashes as the unclipped one.
TEST(Lines, DashPhaseSurvivesClipping)
{
    Canvas wide(120, 1);
    Canvas narrow(20, 1);
    HPEN pen = CreatePen(PS_DASHDOTDOT, 0, RGB(0, 0, 0));
    for (Canvas* c : {&wide, &narrow})
        SelectObject(c->dc(), pen);
    MoveToEx(wide.dc(), 0, 0, nullptr);
    LineTo(wide.dc(), 120, 0);
    SetViewportOrgEx(narrow.dc(), -100, 0, nullptr);
    MoveToEx(narrow.dc(), 0, 0, nullptr);
    LineTo(narrow.dc(), 120, 0);
    EXPECT_EQ(row(narrow, 0), row(wide, 0, 100, 120));
    for (Canvas* c : {&wide, &narrow})
        SelectObject(c->dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Shapes, InsideFramePensStayInsideTheBox)
{
    Canvas canvas(20, 20);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 5, RGB(0, 0, 0));
    SelectObject(canvas.dc(), pen);
    Ellipse(canvas.dc(), 2, 2, 18, 18);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(canvas.pixel(i, 1), RGB(255, 255, 255)) << i;
        EXPECT_EQ(canvas.pixel(1, i), RGB(255, 255, 255)) << i;
        EXPECT_EQ(canvas.pixel(i, 18), RGB(255, 255, 255)) << i;
    }
    EXPECT_EQ(canvas.pixel(10, 2), RGB(0, 0, 0));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

// The glyph primitive the text code draws with: mask bits at a device position, clipped.
TEST(Raster, FillMaskPaintsSetBitsThroughTheClip)
{
    Canvas canvas(8, 2);
    IntersectClipRect(canvas.dc(), 0, 0, 6, 2);
    const uint8_t mask[] = {0xF3, 0x00, 0x81, 0x00}; // two rows, stride 2
    platform::DeviceContext* dc = platform::DcFromHandle(canvas.dc());
    platform::DcFillMask(*dc, 0, 0, 8, 2, mask, 2, RGB(0, 0, 0), R2_COPYPEN);
    EXPECT_EQ(row(canvas, 0), "####....");
    EXPECT_EQ(row(canvas, 1), "#.......");
    platform::DcFillMask(*dc, 0, 0, 8, 2, mask, 2, RGB(255, 255, 255), R2_XORPEN);
    EXPECT_EQ(row(canvas, 0), "........");
}

} // namespace

namespace {

// The "To" calls start at the current position and leave it at their last point.
TEST(Lines, ToCallsContinueFromTheCurrentPosition)
{
    Canvas canvas(12, 12);
    HDC dc = canvas.dc();
    MoveToEx(dc, 1, 1, nullptr);
    const POINT line[] = {{5, 1}, {5, 5}};
    ASSERT_TRUE(PolylineTo(dc, line, 2));
    EXPECT_EQ(row(canvas, 1, 0, 6), ".#####");
    const POINT curve[] = {{6, 5}, {8, 5}, {9, 5}};
    ASSERT_TRUE(PolyBezierTo(dc, curve, 3));
    EXPECT_EQ(row(canvas, 5, 5, 10), "####.");
    POINT pos{};
    GetCurrentPositionEx(dc, &pos);
    EXPECT_EQ(pos.x, 9);
    ASSERT_TRUE(ArcTo(dc, 0, 0, 11, 11, 11, 5, 5, 0)); // a line to the arc's start, then the arc
    GetCurrentPositionEx(dc, &pos);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(canvas.pixel(9, 5), RGB(0, 0, 0));
    const POINT two[] = {{0, 10}, {4, 10}, {6, 10}, {11, 10}};
    const DWORD counts[] = {2, 2};
    ASSERT_TRUE(PolyPolyline(dc, two, counts, 2));
    EXPECT_EQ(row(canvas, 10), "####..#####.");
}

TEST(Paths, StrokePathKeepsOpenFiguresOpen)
{
    Canvas canvas(10, 10);
    HDC dc = canvas.dc();
    BeginPath(dc);
    MoveToEx(dc, 1, 1, nullptr);
    LineTo(dc, 8, 1);
    LineTo(dc, 8, 8);
    EndPath(dc);
    ASSERT_TRUE(StrokePath(dc));
    EXPECT_EQ(canvas.pixel(8, 7), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(4, 4), RGB(255, 255, 255)); // no closing diagonal
}

TEST(Brushes, DcBrushAndPenTakeTheDcColours)
{
    Canvas canvas(6, 6);
    HDC dc = canvas.dc();
    SelectObject(dc, GetStockObject(DC_BRUSH));
    SelectObject(dc, GetStockObject(DC_PEN));
    EXPECT_EQ(SetDCBrushColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    SetDCPenColor(dc, RGB(255, 0, 0));
    Rectangle(dc, 0, 0, 6, 6);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 2), RGB(0, 0, 255));
}

TEST(UserRects, SystemColoursCanChange)
{
    const INT index = COLOR_INFOBK;
    const COLORREF old = GetSysColor(index);
    HBRUSH before = GetSysColorBrush(index);
    const COLORREF pink = RGB(255, 200, 200);
    ASSERT_TRUE(SetSysColors(1, &index, &pink));
    EXPECT_EQ(GetSysColor(index), pink);
    LOGBRUSH lb{};
    GetObject(GetSysColorBrush(index), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, pink);
    EXPECT_EQ(GetObjectType(before), static_cast<DWORD>(OBJ_BRUSH)); // old brushes stay usable
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(index)));               // and are never deleted
    EXPECT_EQ(GetObjectType(GetSysColorBrush(index)), static_cast<DWORD>(OBJ_BRUSH));
    SetSysColors(1, &index, &old);
}

} // namespace
