// Outlines drawn at 2540 world units a pixel (y up), as the views draw them. Arrowheads at the
// open ends of a 4-pixel line: the shape of the definition scaled by the line width over 127000
// and turned to the line's outward direction, checked at pixels worked out from the definition.
// Thin undashed outlines: the polylines of the flattened subpaths.
#include "tests/gdiutils/gdutest.h"

#include "fills/arrowlib.h"

#include <vector>

namespace {

using colourtest::rgb;

using GduOutlineTest = GduScaledCanvasTest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST_F(GduOutlineTest, ArrowheadsStandBeyondTheLineEnds)
{
    // A triangle whose base lies on the placement point and whose tip is 254000 units out along
    // the line, 381000 units wide. On a 4-pixel line (10160 units) it scales by 0.08: the tip
    // lies 8 pixels beyond the end and the base is 12 pixels wide.
    const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    const POINT shape[4] = {{0, 190500}, {254000, 0}, {0, -190500}, {0, 190500}};
    MemHandle arrow = ArrowShapeCreate(0, 4, types, shape);
    ASSERT_NE(arrow, 0u);
    struct Probe {
        int x, y; // pixels, y up
        COLORREF colour;
    };
    const struct {
        const char* name;
        bool start, end;
        Probe probes[6];
    } cases[] = {
        {"end arrowhead",
         false,
         true,
         {{124, 80, kBlack}, {121, 84, kBlack}, {126, 80, kBlack}, {130, 80, kWhite}, {121, 88, kWhite},
          {16, 80, kWhite}}},
        {"start arrowhead",
         true,
         false,
         {{16, 80, kBlack}, {19, 76, kBlack}, {14, 80, kBlack}, {10, 80, kWhite}, {19, 72, kWhite},
          {124, 80, kWhite}}},
        {"both",
         true,
         true,
         {{16, 80, kBlack}, {124, 80, kBlack}, {126, 80, kBlack}, {14, 80, kBlack}, {130, 80, kWhite},
          {10, 80, kWhite}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        OutlineRecord pen;
        OutlineRecordInitDefault(&pen, TRUE);
        pen.width = 4 * kUnit;
        pen.color = rgb(0, 0, 0);
        pen.startArrow = c.start ? arrow : 0;
        pen.endArrow = c.end ? arrow : 0;
        TestPath line;
        line.move(20 * kUnit, 80 * kUnit, 0x00).line(120 * kUnit, 80 * kUnit);
        EXPECT_EQ(GduDrawPathOnDC(&context, line.count(), line.points.data(), line.types.data(), nullptr, &pen, 0,
                                  nullptr, nullptr),
                  1);
        const Pixels p = pixels();
        EXPECT_EQ(p.at(70, kHeight - 1 - 80), kBlack); // the line itself
        for (const Probe& probe : c.probes)
            EXPECT_EQ(p.at(probe.x, kHeight - 1 - probe.y), probe.colour) << probe.x << ", " << probe.y;
    }
    MemFree(arrow);
}

using Polylines = std::vector<std::vector<POINT>>;

// The thin outline of a path by its definition: each subpath's points in order, every curve
// replaced by the points GduFlattenCurve gives for it, a point equal to the one before it left
// out; a subpath of fewer than two points draws nothing, and one of more than 4000 is drawn as
// polylines of 4000 points, each starting where the one before ended.
Polylines thinOutlineByDefinition(const ScaledDC* flattenDc, const TestPath& path)
{
    std::vector<std::vector<POINT>> subpaths;
    POINT last{0, 0};
    auto add = [&](POINT p) {
        std::vector<POINT>& sub = subpaths.back();
        if (sub.empty() || sub.back().x != p.x || sub.back().y != p.y)
            sub.push_back(p);
    };
    for (int i = 0; i < path.count(); ++i) {
        const BYTE kind = path.types[i] & 0xC0;
        if (kind == 0x00 || i == 0) {
            subpaths.emplace_back();
            add(path.points[i]);
        } else if (kind == 0x40 || (kind == 0x80 && i < 3)) {
            add(path.points[i]);
        } else if (kind == 0x80) {
            const POINT curve[4] = {last, path.points[i - 2], path.points[i - 1], path.points[i]};
            POINT flat[33];
            const int steps = GduFlattenCurve(flattenDc, curve, flat, 1);
            for (int k = 0; k <= steps; ++k)
                add(flat[k]);
        }
        if (kind != 0xC0)
            last = path.points[i];
    }
    Polylines out;
    for (const std::vector<POINT>& sub : subpaths) {
        for (size_t first = 0; first + 1 < sub.size(); first += 3999) {
            const size_t end = std::min(sub.size(), first + 4000);
            out.emplace_back(sub.begin() + long(first), sub.begin() + long(end));
        }
    }
    return out;
}

int CALLBACK takePolyline(const POINT* points, int count, void* data)
{
    static_cast<Polylines*>(data)->emplace_back(points, points + count);
    return 1;
}

bool samePolylines(const Polylines& a, const Polylines& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (size_t k = 0; k < a[i].size(); ++k)
            if (a[i][k].x != b[i][k].x || a[i][k].y != b[i][k].y)
                return false;
    }
    return true;
}

// A zigzag of n points from (x, y) on, rising and falling by `height`.
TestPath& zigzag(TestPath& path, LONG x, LONG y, LONG step, LONG height, int n)
{
    path.move(x, y, 0x00);
    for (int k = 1; k < n; ++k)
        path.line(x + k * step, y + (k % 2) * height);
    return path;
}

// Loops of curves along a row, each a circle-like turn of four curves.
TestPath& loops(TestPath& path, LONG x, LONG y, LONG r, int n)
{
    path.move(x, y, 0x00);
    for (int k = 0; k < n; ++k) {
        const LONG cx = x + k * r / 8;
        path.curve({cx + r, y}, {cx + r, y + r}, {cx, y + r});
        path.curve({cx - r, y + r}, {cx - r, y}, {cx, y});
    }
    return path;
}

TEST_F(GduOutlineTest, ThinOutlinesAreThePolylinesOfTheFlattenedSubpaths)
{
    const LONG u = kUnit;
    struct Case {
        const char* name;
        TestPath path;
    };
    std::vector<Case> cases;
    cases.push_back({"closed circle of curves", TestPath().circle(100 * u, 100 * u, 60 * u)});
    {
        TestPath p;
        p.move(10 * u, 10 * u, 0x00).line(50 * u, 10 * u).line(50 * u, 10 * u); // a repeated point
        p.curve({50 * u, 10 * u}, {90 * u, 60 * u}, {120 * u, 20 * u});         // control on the start
        p.curve({120 * u, 20 * u}, {120 * u, 20 * u}, {120 * u, 20 * u});       // no length at all
        p.curve({150 * u, 90 * u}, {60 * u, 150 * u}, {30 * u, 120 * u});
        const POINT at = p.points.back();
        p.curve({at.x + 1, at.y + 2}, {at.x + 3, at.y}, {at.x + 2, at.y + 1}); // flattened points repeat
        p.line(20 * u, 20 * u);
        cases.push_back({"open lines and curves with repeats", p});
    }
    {
        TestPath p;
        p.rect(5 * u, 5 * u, 40 * u, 40 * u);
        p.move(60 * u, 60 * u, 0x00);                            // a move alone
        p.move(70 * u, 70 * u, 0x00).line(70 * u, 70 * u);      // a line of no length
        p.move(80 * u, 20 * u, 0x00).curve({200 * u, 30 * u}, {90 * u, 180 * u}, {210 * u, 170 * u});
        p.circle(160 * u, 60 * u, 25 * u);
        cases.push_back({"several subpaths, some empty", p});
    }
    {
        TestPath p;
        p.line(30 * u, 30 * u).line(30 * u, 30 * u).line(90 * u, 140 * u, 0x84); // no move first
        p.curve({100 * u, 10 * u}, {200 * u, 190 * u}, {220 * u, 30 * u});
        cases.push_back({"no move first, a curve end among the first points", p});
    }
    {
        TestPath p;
        zigzag(p, 2 * u, 20 * u, u / 20, 150 * u, 4500);
        cases.push_back({"4500 points of lines", p});
    }
    {
        TestPath p;
        loops(p, 30 * u, 30 * u, 40 * u, 400);
        p.line(220 * u, 190 * u, 0x4C);
        zigzag(p, 10 * u, 180 * u, u / 10, 10 * u, 8100);
        cases.push_back({"thousands of curve points, then 8100 points of lines", p});
    }
    HPEN onePixel = CreatePen(PS_SOLID, 1, kBlack);
    ASSERT_NE(onePixel, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlineRecord pen;
        OutlineRecordInitDefault(&pen, TRUE);
        pen.color = rgb(0, 0, 0);
        // Without a device a width under 8 world units is thin, and curves flatten in world units.
        pen.width = 1;
        Polylines got;
        EXPECT_EQ(GduDrawOutline(nullptr, c.path.types.data(), c.path.points.data(), c.path.count(), &pen, 1,
                                 GduDefaultMiterLimit, takePolyline, &got),
                  1);
        const Polylines expected = thinOutlineByDefinition(nullptr, c.path);
        EXPECT_TRUE(samePolylines(got, expected)) << got.size() << " polylines, " << expected.size() << " expected";
        // On the device: the same pixels as the polylines of the definition drawn with a one-pixel pen.
        clear();
        EXPECT_EQ(GduDrawOutline(&context, c.path.types.data(), c.path.points.data(), c.path.count(), &pen, 1,
                                 GduDefaultMiterLimit, nullptr, nullptr),
                  1);
        const Pixels drawn = pixels();
        clear();
        {
            HGDIOBJ old = SelectObject(canvas->dc(), onePixel);
            for (const std::vector<POINT>& line : thinOutlineByDefinition(sdc, c.path))
                SdcPolyline(sdc, line.data(), int(line.size()));
            SelectObject(canvas->dc(), old);
        }
        const Pixels reference = pixels();
        int differing = 0, inked = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                differing += drawn.at(x, y) != reference.at(x, y);
                inked += reference.at(x, y) == kBlack;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0);
    }
    DeleteObject(onePixel);
}

} // namespace
