// The scaled device context: mapping and its rounding, clamping and geometric clipping, save
// levels, the metafile extents and pixels drawn through a memory device context.
#include "foundation/scaleddc.h"

#include "platform/gdi/dc.h"
#include "tests/support/canvas.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// A record over a canvas; the real DC's own viewport origin is moved right by shift so that
// device x down to -shift lands on the bitmap.
class SdcCanvas : public Canvas {
public:
    SdcCanvas(int width, int height, int shift = 0) : Canvas(width, height), m_sdc(SdcAttachDC(dc()))
    {
        SdcResetMapping(m_sdc);
        SetViewportOrgEx(dc(), shift, 0, nullptr);
    }
    ~SdcCanvas() { SdcDetachDC(m_sdc); }
    ScaledDC* sdc() const { return m_sdc; }

private:
    ScaledDC* m_sdc;
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Gives the record its window and viewport extents and origins.
void setMapping(ScaledDC* sdc, SIZE windowExt, SIZE viewportExt, POINT windowOrg, POINT viewportOrg)
{
    SdcSetWindowExt(sdc, windowExt.cx, windowExt.cy, nullptr);
    SdcSetViewportExt(sdc, viewportExt.cx, viewportExt.cy, nullptr);
    SdcSetWindowOrg(sdc, windowOrg.x, windowOrg.y, nullptr);
    SdcSetViewportOrg(sdc, viewportOrg.x, viewportOrg.y, nullptr);
}

TEST(ScaledDC, MappingRoundsTheHalfUpAndMapsBack)
{
    SdcCanvas canvas(4, 4);
    ScaledDC* sdc = canvas.sdc();
    EXPECT_EQ(SdcGetMapMode(sdc), MM_ANISOTROPIC);
    struct Case {
        int windowExt, viewportExt, windowOrg, viewportOrg;
        int in, out;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 20000, 20000},   // identity: mapping neither clamps nor clips
        {2, 1, 0, 0, 5, 3},           // 2.5 rounds up
        {2, 1, 0, 0, -5, -2},         // -2.5 rounds toward +infinity too
        {254000, 96, 0, 0, 254000, 96},
        {-254000, 96, 1000, 10, 1000, 10},
        {-254000, 96, 0, 10, 127000, -38},
        {3, 1, 0, 0, -4, -1},         // -1.33 -> floor(-0.83) = -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        setMapping(sdc, {c.windowExt, c.windowExt}, {c.viewportExt, c.viewportExt}, {c.windowOrg, c.windowOrg},
                   {c.viewportOrg, c.viewportOrg});
        POINT p = {c.in, c.in};
        POINT d;
        EXPECT_EQ(SdcLPtoDP(sdc, &p, &d, 1), 1);
        EXPECT_EQ(d.x, c.out);
        EXPECT_EQ(d.y, c.out);
    }
    // Device to world, world y up, 96 pixels an inch.
    SdcResetMapping(sdc);
    SdcSetWindowExt(sdc, 254000, -254000, nullptr);
    SdcSetViewportExt(sdc, 96, 96, nullptr);
    POINT d = {48, 48};
    POINT w;
    SdcDPtoLP(sdc, &d, &w, 1);
    EXPECT_EQ(w.x, 127000);
    EXPECT_EQ(w.y, -127000);
    EXPECT_EQ(SdcWorldToDeviceX(sdc, 127000), 48);
    EXPECT_EQ(SdcWorldToDeviceY(sdc, 127000), -48);
    EXPECT_EQ(SdcDeviceToWorldX(sdc, 48), 127000);
}

// One axis of the mapping as its definition gives it: floor((v - windowOrg) / windowExt *
// viewportExt + viewportOrg + 0.5) in double precision, no number giving 0, and results beyond
// the 32-bit range the nearest 32-bit value.
int mapByDefinition(int v, int windowOrg, int windowExt, int viewportExt, int viewportOrg)
{
    const double d = std::floor((double(v) - windowOrg) / windowExt * viewportExt + viewportOrg + 0.5);
    if (d != d)
        return 0;
    if (d >= 2147483647.0)
        return 2147483647;
    if (d <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(d);
}

TEST(ScaledDC, EveryPointMapsAsTheDefinitionSays)
{
    SdcCanvas canvas(4, 4);
    ScaledDC* sdc = canvas.sdc();
    struct Mapping {
        const char* name;
        int windowExtX, windowExtY, viewportExtX, viewportExtY;
        int windowOrgX, windowOrgY, viewportOrgX, viewportOrgY;
    };
    const Mapping mappings[] = {
        {"a view, y up", 254000, 254000, 96, -96, -12000, 50000, 960, 540},
        {"halves and thirds", 2, 3, 1, 1, 0, 0, 0, 0},
        {"odd signs and origins", -7, 3, 13, -11, 5, -9, 100, -100},
        {"scaled up past the 32-bit range", 1, 3, 100000, -70000, 0, 0, 0, 0},
        {"origins near the 32-bit limits", 1, 1, 1, 1, 0, 0, 2147483000, -2147483000},
        {"zero extents", 0, 5, 1, 0, 0, 0, 0, 0},
    };
    // Points: the 32-bit extremes, small values around zero (ties of the halves and thirds),
    // and a spread of pseudo-random ones.
    std::vector<POINT> points = {{0, 0},
                                 {2147483647, -2147483647 - 1},
                                 {-2147483647 - 1, 2147483647},
                                 {2147483000, 2147483647},
                                 {-2147483000, -2147483647 - 1}};
    for (int v = -12; v <= 12; ++v)
        points.push_back({v, -v * 5 / 3});
    uint32_t seed = 12345;
    for (int k = 0; k < 2000; ++k) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>(seed) >> (seed % 24);
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>(seed) >> (seed % 24);
        points.push_back({x, y});
    }
    for (const Mapping& m : mappings) {
        SCOPED_TRACE(m.name);
        setMapping(sdc, {m.windowExtX, m.windowExtY}, {m.viewportExtX, m.viewportExtY}, {m.windowOrgX, m.windowOrgY},
                   {m.viewportOrgX, m.viewportOrgY});
        std::vector<POINT> mapped(points.size());
        EXPECT_EQ(SdcLPtoDP(sdc, points.data(), mapped.data(), static_cast<int>(points.size())), 1);
        // Mapped where they lie, as callers that map a list onto itself do.
        std::vector<POINT> inPlace = points;
        SdcLPtoDP(sdc, inPlace.data(), inPlace.data(), static_cast<int>(inPlace.size()));
        int wrong = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const int x = mapByDefinition(points[i].x, m.windowOrgX, m.windowExtX, m.viewportExtX, m.viewportOrgX);
            const int y = mapByDefinition(points[i].y, m.windowOrgY, m.windowExtY, m.viewportExtY, m.viewportOrgY);
            const bool right = mapped[i].x == x && mapped[i].y == y && inPlace[i].x == x && inPlace[i].y == y;
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "(" << points[i].x << ", " << points[i].y << ") -> (" << mapped[i].x << ", "
                              << mapped[i].y << "), expected (" << x << ", " << y << ")";
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ScaledDC, RecordSettersKeepTheRealDCOneToOne)
{
    SdcCanvas canvas(4, 4);
    ScaledDC* sdc = canvas.sdc();
    POINT oldOrg;
    SIZE oldExt;
    EXPECT_EQ(SdcSetWindowOrg(sdc, 5, 6, &oldOrg), 1);
    EXPECT_EQ(oldOrg.x, 0);
    EXPECT_EQ(SdcOffsetWindowOrg(sdc, 1, 1, &oldOrg), 1);
    EXPECT_EQ(oldOrg.x, 5);
    EXPECT_EQ(SdcOffsetViewportOrg(nullptr, 1, 1, nullptr), 0);
    EXPECT_EQ(SdcSetWindowExt(nullptr, 1, 1, nullptr), 0);
    SdcSetViewportExt(sdc, 7, -7, nullptr);
    EXPECT_EQ(SdcScaleViewportExt(sdc, 3, 2, 3, 2, &oldExt), 1);
    EXPECT_EQ(oldExt.cx, 7);
    SIZE ext;
    EXPECT_EQ(SdcGetViewportExt(sdc, &ext), 1);
    EXPECT_EQ(ext.cx, 10);  // 21 / 2 toward zero
    EXPECT_EQ(ext.cy, -10); // -21 / 2 toward zero
    EXPECT_EQ(SdcGetWindowOrg(sdc, nullptr), 0);
    POINT org;
    EXPECT_EQ(SdcGetWindowOrg(sdc, &org), 1);
    EXPECT_EQ(org.x, 6);
    // None of this reached the device.
    GetWindowOrgEx(sdc->hdc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_EQ(GetMapMode(sdc->hdc), MM_ANISOTROPIC);

    EXPECT_EQ(SdcSetMapMode(sdc, MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(SdcGetMapMode(sdc), MM_TEXT);
    SdcGetWindowExt(sdc, &ext);
    EXPECT_EQ(ext.cx, 1);
    SdcGetWindowOrg(sdc, &org);
    EXPECT_EQ(org.x, 6); // the origins stay
    EXPECT_EQ(GetMapMode(sdc->hdc), MM_ANISOTROPIC);
    GetWindowExtEx(sdc->hdc, &ext);
    EXPECT_EQ(ext.cx, 1);
}

TEST(ScaledDC, SingleCoordinatesAreClampedToTheSquare)
{
    SdcCanvas canvas(4, 4);
    POINT in[2] = {{20000, -20000}, {15999, -16001}};
    POINT out[2];
    SdcLPtoDPClamped(canvas.sdc(), in, out, 2);
    EXPECT_EQ(out[0].x, 16000);
    EXPECT_EQ(out[0].y, -16000);
    EXPECT_EQ(out[1].x, 15999);
    EXPECT_EQ(out[1].y, -16000);
    RECT world = {30000, 10, -30000, 5};
    RECT device;
    SdcWorldToDeviceRect(canvas.sdc(), &world, &device);
    EXPECT_EQ(device.left, 16000); // no reordering
    EXPECT_EQ(device.right, -16000);
    EXPECT_EQ(device.top, 10);
}

TEST(ScaledDC, FarPointsDrawAtTheBorderOfTheSquare)
{
    // The device is shifted by 16000 so that -16000..16000 lies on a 32001-pixel row.
    SdcCanvas canvas(32001, 1, 16000);
    ScaledDC* sdc = canvas.sdc();
    SdcSetPixel(sdc, 20000, 0, kBlack);
    EXPECT_EQ(canvas.pixel(32000, 0), kBlack);
    PatBlt(sdc->hdc, -16000, 0, 32001, 1, WHITENESS);

    SdcMoveTo(sdc, -100000, 0, nullptr);
    EXPECT_EQ(sdc->lastDeviceX, -100000); // kept unclamped
    SdcLineTo(sdc, 100000, 0);
    EXPECT_EQ(canvas.pixel(0, 0), kBlack);
    EXPECT_EQ(canvas.pixel(31999, 0), kBlack);
    EXPECT_EQ(canvas.pixel(32000, 0), kWhite); // LineTo leaves the last pixel
    POINT pos;
    GetCurrentPositionEx(sdc->hdc, &pos);
    EXPECT_EQ(pos.x, 16000);
    SdcGetCurrentPosition(sdc, &pos);
    EXPECT_EQ(pos.x, 16000);
    EXPECT_EQ(sdc->lastDeviceX, 100000);

    SdcMoveTo(sdc, 0, 0, nullptr);
    SdcLineTo(sdc, 40000, 40000);
    GetCurrentPositionEx(sdc->hdc, &pos);
    EXPECT_EQ(pos.x, 16000);
    EXPECT_EQ(pos.y, 16000);
}

TEST(ScaledDC, SegmentEndsMoveAlongTheirLine)
{
    struct Case {
        POINT anchor, end;
        POINT expected;
    };
    const Case cases[] = {
        {{0, 0}, {100000, 0}, {16000, 0}},
        {{0, 0}, {32000, 64000}, {8000, 16000}},     // y first
        {{0, 0}, {64000, 32000}, {16000, 8000}},     // then x
        {{0, 0}, {-40000, -40000}, {-16000, -16000}},
        {{20000, 0}, {30000, 0}, {16000, 0}},        // anchor outside too: r > 1, clamped
        {{100, 100}, {200, 200}, {200, 200}},        // inside: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end.x);
        int xb = c.end.x > 16000 ? 16000 : (c.end.x < -16000 ? -16000 : 0);
        int yb = c.end.y > 16000 ? 16000 : (c.end.y < -16000 ? -16000 : 0);
        POINT out;
        SdcClipSegmentEnd(c.anchor.x, c.anchor.y, c.end.x, c.end.y, &out, xb, yb);
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
    }
}

TEST(ScaledDC, ClippedPolylinesAndPolygons)
{
    POINT out[8];
    // Both ends outside on the same side: a segment on the border.
    POINT sameSide[2] = {{20000, -100}, {30000, 100}};
    ASSERT_EQ(SdcClipPoints(sameSide, out, 2, 2), 2);
    EXPECT_EQ(out[0].x, 16000);
    EXPECT_EQ(out[1].x, 16000);
    EXPECT_EQ(out[0].y, -100);
    EXPECT_EQ(out[1].y, 100);
    // A polygon of two points is padded to three by repeating the last.
    POINT two[2] = {{0, 0}, {10, 10}};
    ASSERT_EQ(SdcClipPoints(two, out, 2, 3), 3);
    EXPECT_EQ(out[2].x, 10);
    // Passing through the square: both ends cut, equal neighbours written once.
    POINT through[3] = {{-50000, 0}, {50000, 0}, {50000, 10}};
    int n = SdcClipPoints(through, out, 3, 2);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0].x, -16000);
    EXPECT_EQ(out[1].x, 16000);
    EXPECT_EQ(out[2].x, 16000);
    EXPECT_EQ(out[2].y, 10);
    EXPECT_EQ(SdcClipPoints(two, out, 1, 2), 0);
}

TEST(ScaledDC, LargePolygonsDrawThroughTheirOwnBuffers)
{
    SdcCanvas canvas(64, 64);
    // 600 points (more than the shared buffers hold) tracing a square 10..50 many times over.
    std::vector<POINT> points;
    for (int i = 0; i < 150; ++i) {
        points.push_back({10, 10});
        points.push_back({50, 10});
        points.push_back({50, 50});
        points.push_back({10, 50});
    }
    ASSERT_TRUE(SdcPolyline(canvas.sdc(), points.data(), static_cast<int>(points.size())));
    EXPECT_EQ(canvas.pixel(30, 10), kBlack);
    EXPECT_EQ(canvas.pixel(50, 30), kBlack);
    EXPECT_EQ(canvas.pixel(30, 30), kWhite);
    SelectObject(canvas.sdc()->hdc, GetStockObject(BLACK_BRUSH));
    POINT far[4] = {{20, 20}, {100000, 20}, {100000, 100000}, {20, 100000}};
    INT counts[2] = {4, 0};
    ASSERT_TRUE(SdcPolyPolygon(canvas.sdc(), far, counts, 2));
    EXPECT_EQ(canvas.pixel(40, 40), kBlack);
    EXPECT_EQ(canvas.pixel(15, 40), kWhite);
}

TEST(ScaledDC, ElevenSavesFailAndRestoreCountsBothWays)
{
    SdcCanvas canvas(4, 4);
    ScaledDC* sdc = canvas.sdc();
    for (int i = 1; i <= 10; ++i) {
        SdcSetWindowOrg(sdc, i, i, nullptr);
        ASSERT_EQ(SdcSaveDC(sdc), i);
    }
    SdcSetWindowOrg(sdc, 99, 99, nullptr);
    EXPECT_EQ(SdcSaveDC(sdc), 0);
    EXPECT_EQ(sdc->saveTop, 9);
    EXPECT_EQ(sdc->windowOrgX, 99);
    // The device's own save was undone: its next level is the eleventh.
    int next = SaveDC(sdc->hdc);
    EXPECT_EQ(next, 11);
    RestoreDC(sdc->hdc, next);

    EXPECT_EQ(SdcRestoreDC(sdc, 0), 0);
    EXPECT_EQ(SdcRestoreDC(sdc, 11), 0);
    EXPECT_EQ(SdcRestoreDC(sdc, -11), 0);
    sdc->lastDeviceX = 1234;
    EXPECT_EQ(SdcRestoreDC(sdc, 3), 1);
    EXPECT_EQ(sdc->windowOrgX, 3);
    EXPECT_EQ(sdc->lastDeviceX, 1234); // the pen position is not part of a level
    EXPECT_EQ(sdc->saveTop, 1);
    EXPECT_EQ(SdcRestoreDC(sdc, -1), 1);
    EXPECT_EQ(sdc->windowOrgX, 2);
    EXPECT_EQ(SdcRestoreDC(sdc, -1), 1);
    EXPECT_EQ(sdc->windowOrgX, 1);
    EXPECT_EQ(sdc->saveTop, -1);
    EXPECT_EQ(sdc->savedStates, nullptr);

    EXPECT_EQ(SdcSaveDC(sdc), 1);
    EXPECT_EQ(SdcRestoreDC(sdc, -1), 1);
    EXPECT_EQ(sdc->savedStates, nullptr);
}

TEST(ScaledDC, MetafileRecordsDeriveTheirDeviceExtent)
{
    SdcCanvas canvas(4, 4);
    ScaledDC* sdc = canvas.sdc();
    sdc->isMetafile = 1;
    struct Case {
        int x, y, ex, ey;
    };
    const Case cases[] = {
        {254000, -254000, 300, 300},
        {25400000, 12700000, 16000, 8000},
        {-12700000, 25400000, 8000, 16000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        sdc->viewportOrgX = 5;
        EXPECT_EQ(SdcSetWindowExt(sdc, c.x, c.y, nullptr), 1);
        EXPECT_EQ(sdc->windowExtX, c.x);
        EXPECT_EQ(sdc->viewportExtX, c.ex);
        EXPECT_EQ(sdc->viewportExtY, c.ey);
        EXPECT_EQ(sdc->viewportOrgX, 0);
        SIZE ext;
        GetWindowExtEx(sdc->hdc, &ext);
        EXPECT_EQ(ext.cx, c.ex);
        EXPECT_EQ(ext.cy, c.ey);
    }
}

TEST(ScaledDC, MetafileRecordsRecordWorldDrawingInTheirDeviceExtent)
{
    ScaledDC* sdc = SdcCreateMetaFile(nullptr);
    ASSERT_NE(sdc, nullptr);
    EXPECT_EQ(sdc->isMetafile, 1);
    EXPECT_EQ(GetObjectType(sdc->hdc), DWORD(OBJ_METADC));
    EXPECT_EQ(SdcGetMapMode(sdc), MM_ANISOTROPIC);
    // One inch of world units is 300 device units of the metafile.
    SdcSetWindowExt(sdc, 254000, 254000, nullptr);
    SdcRectangle(sdc, 0, 0, 127000, 127000);
    HMETAFILE mf = CloseMetaFile(SdcDetachDC(sdc));
    ASSERT_NE(mf, nullptr);
    struct Seen {
        std::vector<std::vector<int>> records;
    } seen;
    EnumMetaFile(
        nullptr, mf,
        [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM data) -> int {
            if (r->rdFunction == META_SETWINDOWEXT || r->rdFunction == META_RECTANGLE) {
                std::vector<int> params{r->rdFunction};
                for (DWORD i = 0; i + 3 < r->rdSize; ++i)
                    params.push_back(static_cast<int16_t>(r->rdParm[i]));
                reinterpret_cast<Seen*>(data)->records.push_back(params);
            }
            return 1;
        },
        reinterpret_cast<LPARAM>(&seen));
    std::vector<std::vector<int>> expected = {{META_SETWINDOWEXT, 1, 1},
                                              {META_SETWINDOWEXT, 300, 300},
                                              {META_RECTANGLE, 150, 150, 0, 0}};
    EXPECT_EQ(seen.records, expected);
    // Played onto a viewport of 30 pixels an inch, the square covers 15 pixels.
    Canvas canvas(20, 20);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), 30, 30, nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), mf));
    SetMapMode(canvas.dc(), MM_TEXT);
    EXPECT_EQ(canvas.pixel(14, 0), kBlack);
    EXPECT_EQ(canvas.pixel(16, 16), kWhite);
    DeleteMetaFile(mf);
}

TEST(ScaledDC, EnhancedMetafileRecordsAreNotFlaggedAndTakeTheReferenceDevice)
{
    SdcCanvas reference(4, 4);
    RECT frame{0, 0, 1000, 1000};
    ScaledDC* sdc = SdcCreateEnhMetaFile(reference.sdc(), nullptr, &frame, nullptr);
    ASSERT_NE(sdc, nullptr);
    EXPECT_EQ(sdc->isMetafile, 0);
    EXPECT_EQ(GetObjectType(sdc->hdc), DWORD(OBJ_ENHMETADC));
    SdcRectangle(sdc, 2, 3, 10, 12);
    HENHMETAFILE emf = CloseEnhMetaFile(SdcDetachDC(sdc));
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof header, &header), sizeof header);
    RECT bounds{2, 3, 10, 12};
    EXPECT_TRUE(EqualRect(&header.rclBounds, &bounds));
    EXPECT_TRUE(EqualRect(&header.rclFrame, &frame));
    DeleteEnhMetaFile(emf);
}

TEST(ScaledDC, BlockTransfersClipBothRectangles)
{
    // Clipped on the left by 100 device pixels at 2:1 source/destination.
    int sx = 0, sy = 0, sw = 400, sh = 20, dx = -16100, dy = 0, dw = 200, dh = 10;
    ASSERT_TRUE(SdcClipBltRectsTo(&sx, &sy, &sw, &sh, &dx, &dy, &dw, &dh, -16000, 16000));
    EXPECT_EQ(dx, -16000);
    EXPECT_EQ(dw, 100);
    EXPECT_EQ(sx, 200);
    EXPECT_EQ(sw, 200);
    // The source clipped in turn moves the destination by the inverse ratio.
    sx = 15900, sy = 0, sw = 400, sh = 20, dx = 0, dy = 0, dw = 200, dh = 10;
    ASSERT_TRUE(SdcClipBltRects(&sx, &sy, &sw, &sh, &dx, &dy, &dw, &dh));
    EXPECT_EQ(sw, 100);
    EXPECT_EQ(dw, 50);
    EXPECT_EQ(dx, 0);

    int x = 16100, y = 0, w = 50, h = 50;
    EXPECT_FALSE(SdcClampRect(&x, &y, &w, &h));
    x = -16050, y = 15990, w = 100, h = 20;
    ASSERT_TRUE(SdcClampRect(&x, &y, &w, &h));
    EXPECT_EQ(x, -16000);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 10);

    SdcCanvas dst(32, 32);
    SdcCanvas src(32, 32);
    PatBlt(src.sdc()->hdc, 0, 0, 32, 32, BLACKNESS);
    EXPECT_FALSE(SdcBitBlt(dst.sdc(), 16001, 0, 10, 10, src.sdc(), 0, 0, SRCCOPY));
    EXPECT_TRUE(SdcBitBlt(dst.sdc(), 4, 4, 8, 8, src.sdc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.pixel(4, 4), kBlack);
    EXPECT_EQ(dst.pixel(12, 12), kWhite);
    EXPECT_TRUE(SdcPatBlt(dst.sdc(), 20, 20, 4, 4, BLACKNESS));
    EXPECT_EQ(dst.pixel(23, 23), kBlack);
    EXPECT_FALSE(SdcPatBlt(dst.sdc(), -20000, 0, 100, 4, BLACKNESS));
}

TEST(ScaledDC, RectVisibleFallsBackToTheWorldClipBox)
{
    SdcCanvas canvas(100, 100);
    ScaledDC* sdc = canvas.sdc();
    SdcSetWindowExt(sdc, 1, -1, nullptr); // world y up: device y = -world y
    SdcSetViewportOrg(sdc, 0, 100, nullptr);
    RECT inside = {10, 50, 20, 40}; // top above bottom in world units
    EXPECT_TRUE(SdcRectVisible(sdc, &inside));
    RECT outside = {200, 50, 210, 40};
    EXPECT_FALSE(SdcRectVisible(sdc, &outside));
    RECT box;
    EXPECT_NE(SdcGetClipBox(sdc, &box), 0);
    EXPECT_EQ(box.top, 100);
    EXPECT_EQ(box.bottom, 0);
}

class ScaledDCWindow : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    void SetUp() override
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "SdcTestWindow";
        RegisterClass(&wc);
        m_hwnd = CreateWindow("SdcTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                              nullptr, nullptr, nullptr);
    }
    void TearDown() override { DestroyWindow(m_hwnd); }
    HWND m_hwnd = nullptr;
};

TEST_F(ScaledDCWindow, PaintRecordsReportTextModeAndOthersAnisotropic)
{
    ASSERT_NE(m_hwnd, nullptr);
    InvalidateRect(m_hwnd, nullptr, FALSE);
    PAINTSTRUCT ps;
    ScaledDC* paint = SdcBeginPaint(m_hwnd, &ps);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(SdcGetMapMode(paint), MM_TEXT);
    EXPECT_EQ(GetMapMode(paint->hdc), MM_ANISOTROPIC);
    EXPECT_TRUE(SdcEndPaint(m_hwnd, &ps, paint));
    ScaledDC* dc = SdcGetDC(m_hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SdcGetMapMode(dc), MM_ANISOTROPIC);
    EXPECT_EQ(SdcReleaseDC(m_hwnd, dc), 1);

    HDC hdc = GetDC(m_hwnd);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 10, 10, nullptr);
    SetViewportOrgEx(hdc, 3, 4, nullptr);
    ScaledDC* attached = SdcAttachDC(hdc);
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->windowExtX, 10);
    EXPECT_EQ(attached->viewportOrgY, 4);
    POINT org;
    GetViewportOrgEx(hdc, &org);
    EXPECT_EQ(org.y, 0);
    EXPECT_EQ(SdcDetachDC(attached), hdc);
    ReleaseDC(m_hwnd, hdc);
    EXPECT_EQ(SdcAttachDC(nullptr), nullptr);
}

} // namespace
