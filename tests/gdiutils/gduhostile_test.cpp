// Hostile geometry through every entry: degenerate curves, zero-length segments, huge
// coordinates, stray node kinds and long paths come back bounded, without a crash or a hang.
#include "tests/gdiutils/gdutest.h"

namespace {

using colourtest::rgb;

int CALLBACK ignorePiece(const POINT*, const BYTE*, int, void*)
{
    return 1;
}

int CALLBACK ignoreContour(const POINT*, int, void*)
{
    return 1;
}

struct Hostile {
    const char* name;
    TestPath path;
};

std::vector<Hostile> hostilePaths()
{
    std::vector<Hostile> out;
    TestPath degenerate;
    degenerate.move(5, 5).curve({5, 5}, {5, 5}, {5, 5}).line(5, 5, 0x4C);
    out.push_back({"curve of four equal points", degenerate});
    TestPath huge;
    huge.move(-2147483647 - 1, -2147483647 - 1).line(2147483647, -2147483647 - 1).line(2147483647, 2147483647);
    huge.curve({-2147483647 - 1, 2147483647}, {2147483647, -2147483647 - 1}, {-2147483647 - 1, -2147483647 - 1}, 0x8C);
    out.push_back({"corners of the 32-bit range", huge});
    TestPath stray;
    stray.line(1, 1, 0xC0).line(2, 2, 0x84).line(3, 3, 0xC0).line(9, 9, 0x8C);
    out.push_back({"control points and curve ends without a move", stray});
    TestPath crossing;
    crossing.move(0, 0);
    for (int i = 1; i < 3000; ++i)
        crossing.line((i * 7919) % 1000, (i * 104729) % 1000);
    crossing.line(0, 0, 0x4C);
    out.push_back({"a self-crossing star of 3000 points", crossing});
    TestPath same;
    for (int i = 0; i < 50; ++i)
        same.rect(0, 0, 100, 100);
    out.push_back({"fifty copies of one square", same});
    return out;
}

class GduHostileTest : public GduCanvasTest {};

TEST_F(GduHostileTest, EveryEntryStaysBounded)
{
    FillUniform red{};
    red.header.type = FillTypeUniform;
    red.color = rgb(255, 0, 0);
    OutlineRecord pen;
    OutlineRecordInitDefault(&pen, TRUE);
    pen.width = 3;
    OutlineRecord dashed = pen;
    dashed.flags = OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 1;
    dashed.dashes[1] = 1;
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 2;
    fountain.steps = 60000;
    fountain.stopCount = 2;
    fountain.stops[0].color = rgb(0, 0, 0);
    fountain.stops[1].color = rgb(255, 255, 255);
    fountain.stops[1].position = 100;
    WorldRect layout{0, 64, 64, 0};
    for (const Hostile& h : hostilePaths()) {
        SCOPED_TRACE(h.name);
        const POINT* p = h.path.points.data();
        const BYTE* t = h.path.types.data();
        const int n = h.path.count();
        GduDrawPathOnDC(&context, n, p, t, &red.header, &pen, 0, &layout, nullptr);
        GduDrawPathOnDC(&context, n, p, t, &fountain.header, &dashed, 0, &layout, nullptr);
        GduDrawOutline(nullptr, t, p, n, &pen, 1, GduDefaultMiterLimit, ignoreContour, nullptr);
        GduClipShape rect{};
        rect.kind = 3;
        rect.values[0] = 10;
        rect.values[1] = 90;
        rect.values[2] = 90;
        rect.values[3] = 10;
        EXPECT_EQ(GduClipPathToShape(p, t, n, &rect, ignorePiece, nullptr), 1);
        std::vector<POINT> out(GduMaxClipPoints);
        std::vector<BYTE> outTypes(GduMaxClipPoints);
        int count = 0, changed = 0;
        if (GduWeldPath(p, t, n, out.data(), outTypes.data(), &count, GduMaxClipPoints, 1, 0, &changed)) {
            EXPECT_LE(count, GduMaxClipPoints);
        }
        std::vector<POINT> covered(13000);
        std::vector<BYTE> coveredTypes(13000);
        int coveredCount = 0;
        (void)GduSubtractCovered(covered.data(), coveredTypes.data(), &coveredCount, 13000, p, t, n, out.data(),
                                 outTypes.data(), &count, 1, 1);
        EXPECT_LE(coveredCount, 13000);
        (void)GduSplitPath(p, t, n, 64, ignorePiece, nullptr);
        (void)GduSplitSubpaths(p, t, n, 64, nullptr, ignorePiece, nullptr);
    }
}

} // namespace
