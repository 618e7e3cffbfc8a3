// Clips of complex fills: a region of the shape's polygons within the device's limits, or the
// pipeline's own clip path when it clips on the device. Which pixels a clip lets through is
// read back from the canvas.
#include "tests/gdiutils/gdutest.h"

#include "platform/gdi/metafile.h"
#include "platform/gdi/print.h"

#include <cmath>
#include <vector>

namespace gdufillclip {

constexpr COLORREF kUnpainted = RGB(255, 255, 255);
constexpr COLORREF kPainted = RGB(0, 0, 0);

// Polygons of n points each around distinct centres, as one point list with its counts.
struct Polygons {
    std::vector<POINT> points;
    std::vector<INT> counts;
};

Polygons regularPolygons(int polygons, int n)
{
    Polygons p;
    for (int k = 0; k < polygons; ++k) {
        const double cx = 32 + (k % 7), cy = 32 + (k / 7);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            p.points.push_back({LONG(std::lround(cx + 20 * std::cos(a))), LONG(std::lround(cy + 20 * std::sin(a)))});
        }
        p.counts.push_back(n);
    }
    return p;
}

Polygons square(LONG left, LONG bottom, LONG right, LONG top)
{
    return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}}, {5}};
}

// A pipeline stage that clips on the device: it records the shapes pushed onto its clip path.
struct FakeStage {
    int onDevice = 1;
    int pushed = 0;
    int pushedCount = 0;
    int popped = 0;
};

int onDevice(void* stage)
{
    return static_cast<FakeStage*>(stage)->onDevice;
}

int pushPath(void* stage, int count, const POINT*, const BYTE*)
{
    auto* s = static_cast<FakeStage*>(stage);
    ++s->pushed;
    s->pushedCount = count;
    return 0;
}

int popClip(void* stage)
{
    ++static_cast<FakeStage*>(stage)->popped;
    return 0;
}

class GduFillClipTest : public GduCanvasTest {
protected:
    void paintAll() { PatBlt(canvas->dc(), 0, 0, kSize, kSize, BLACKNESS); }
    void clearAll() { PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS); }
};

} // namespace gdufillclip

using gdufillclip::GduFillClipTest;

TEST_F(GduFillClipTest, RegionClipsWithinTheDisplaysLimits)
{
    using namespace gdufillclip;
    Polygons sameStart = square(10, 10, 30, 30);
    sameStart.points.insert(sameStart.points.end(), {{10, 10}, {5, 20}, {0, 10}, {10, 10}});
    sameStart.counts.push_back(4);
    const Polygons none{};
    struct Case {
        const char* name;
        Polygons polygons;
        int selected;
    } cases[] = {
        {"a square", square(10, 10, 30, 30), 1},
        {"999 points", regularPolygons(1, 999), 1},
        {"1000 points: too many for a region", regularPolygons(1, 1000), 0},
        {"49 polygons", regularPolygons(49, 4), 1},
        {"50 polygons: too many for a region", regularPolygons(50, 4), 0},
        {"two polygons starting at one point", sameStart, 0},
        {"no points", none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        const int value = GduSelectPolygonClip(&context, c.polygons.points.data(), int(c.polygons.points.size()),
                                               int(c.polygons.counts.size()), c.polygons.counts.data());
        EXPECT_EQ(value != 0, c.selected != 0);
        // Without a region the device is as it was: painting reaches every pixel.
        paintAll();
        EXPECT_EQ(at(2, 2), c.selected ? kUnpainted : kPainted);
        EXPECT_EQ(GduRestorePolygonClip(&context, value), c.selected);
        clearAll();
        paintAll();
        EXPECT_EQ(at(2, 2), kPainted);
    }
    // The square's region lets paint in only inside it.
    const Polygons sq = square(10, 10, 30, 30);
    clearAll();
    const int value = GduSelectPolygonClip(&context, sq.points.data(), 5, 1, sq.counts.data());
    ASSERT_NE(value, 0);
    paintAll();
    EXPECT_EQ(at(20, 20), kPainted);
    EXPECT_EQ(at(40, 20), kUnpainted);
    EXPECT_EQ(at(20, 40), kUnpainted);
    EXPECT_EQ(GduRestorePolygonClip(&context, value), 1);
}

TEST_F(GduFillClipTest, FillClipsFollowThePipelineOrTheShape)
{
    using namespace gdufillclip;
    TestPath shape = TestPath().rect(10, 10, 30, 30);
    TestPath glyphs = TestPath().rect(10, 10, 30, 30);
    glyphs.types[0] |= GduNodeNewGroup;
    const Polygons sq = square(10, 10, 30, 30);
    struct Case {
        const char* name;
        const TestPath* path;
        int stageOnDevice; // -1: no clip-state stage
        int kind;          // of the clip, -1 for none
        bool paintClipped;
    } cases[] = {
        {"the pipeline clips on the device: its clip path", &shape, 1, 1, false},
        {"the pipeline does not: a region", &shape, 0, 2, true},
        {"no clip-state stage: a region", &shape, -1, 2, true},
        {"polygon groups of glyph outlines: no clip", &glyphs, -1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStage stage;
        stage.onDevice = c.stageOnDevice;
        GduClipState state{&stage, onDevice, pushPath, popClip};
        context.clipState = c.stageOnDevice >= 0 ? &state : nullptr;
        clearAll();
        GduFillClip* clip = GduBeginFillClip(&context, c.path->count(), c.path->points.data(), c.path->types.data(),
                                             sq.points.data(), 5, 1, sq.counts.data());
        if (c.kind < 0) {
            EXPECT_EQ(clip, nullptr);
        } else {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->kind, c.kind);
        }
        EXPECT_EQ(stage.pushed, c.kind == 1 ? 1 : 0);
        if (c.kind == 1) {
            EXPECT_EQ(stage.pushedCount, c.path->count());
        }
        paintAll();
        EXPECT_EQ(at(40, 40), c.paintClipped ? kUnpainted : kPainted);
        EXPECT_EQ(GduEndFillClip(&context, clip), c.kind > 0 ? 1 : 0);
        EXPECT_EQ(stage.popped, c.kind == 1 ? 1 : 0);
        clearAll();
        paintAll();
        EXPECT_EQ(at(40, 40), kPainted);
        context.clipState = nullptr;
    }
}

namespace gdufillclip {

// Printers and enhanced metafiles: the built-in file printer, no print server asked.
class GduFillClipDeviceTest : public GduTest {
protected:
    void SetUp() override
    {
        GduTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        GduTest::TearDown();
    }
    // Whether a region of the polygons is selected on the device.
    static bool regionOn(HDC dc, const Polygons& p)
    {
        ScaledDC* sdc = SdcAttachDC(dc);
        if (!sdc)
            return false;
        GduDrawContext context{};
        GduInitDrawContext(&context, sdc, nullptr);
        const int value =
            GduSelectPolygonClip(&context, p.points.data(), int(p.points.size()), int(p.counts.size()), p.counts.data());
        GduRestorePolygonClip(&context, value);
        SdcDetachDC(sdc);
        return value != 0;
    }
};

} // namespace gdufillclip

using gdufillclip::GduFillClipDeviceTest;

// With the setting's default 3 raster printers take regions of fewer than 600 points and 30
// polygons; enhanced metafiles take none.
TEST_F(GduFillClipDeviceTest, PrintersHaveTighterLimitsAndMetafilesNone)
{
    using namespace gdufillclip;
    HDC printer = CreateDC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, nullptr);
    ASSERT_NE(printer, nullptr);
    HDC metafile = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(metafile, nullptr);
    struct Case {
        const char* name;
        HDC dc;
        Polygons polygons;
        bool selected;
    } cases[] = {
        {"599 points on a printer", printer, regularPolygons(1, 599), true},
        {"600 points on a printer", printer, regularPolygons(1, 600), false},
        {"29 polygons on a printer", printer, regularPolygons(29, 4), true},
        {"30 polygons on a printer", printer, regularPolygons(30, 4), false},
        {"a square on an enhanced metafile", metafile, square(10, 10, 30, 30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regionOn(c.dc, c.polygons), c.selected);
    }
    // The printer tells its scaling, none, so the region's points are taken as they map.
    const int escape = GETSCALINGFACTOR;
    EXPECT_EQ(Escape(printer, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr), 1);
    POINT exponents{-1, -1};
    EXPECT_EQ(Escape(printer, GETSCALINGFACTOR, 0, nullptr, &exponents), 1);
    EXPECT_EQ(exponents.x, 0);
    EXPECT_EQ(exponents.y, 0);
    DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
    DeleteDC(printer);
}
