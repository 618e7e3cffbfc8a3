// The font recorder's outline work: curves split at extrema and inflections, points that say
// nothing new dropped, stems found from the contours' edges, and glyph programs that refer to
// them, all read back through the font resource player.
#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"
#include "tests/fonts/recorder_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace fonttest {
namespace {

// The glyph program string section of a resource.
std::vector<uint8_t> glyphSection(const std::vector<uint8_t>& resource)
{
    const uint32_t at = pfr::Get24(resource.data() + pfr::kHdrGlyphOffset);
    const uint32_t size = pfr::Get24(resource.data() + pfr::kHdrGlyphSize);
    return std::vector<uint8_t>(resource.begin() + at, resource.begin() + at + size);
}

// The instructions of a simple glyph program (0x00 end, 0x10 line, 0x20 and 0x30 horizontal and
// vertical lines, 0x40 and 0x50 moves, 0x60 and 0x70 the two axis-aligned curves, 0x80 curve).
std::vector<uint8_t> instructions(const std::vector<uint8_t>& program)
{
    size_t at = 0;
    const uint8_t flags = program.at(at++);
    size_t xs = 0, ys = 0;
    if (flags & pfr::kCountsPacked) {
        xs = program.at(at) & 15;
        ys = program.at(at++) >> 4;
    } else {
        if (flags & pfr::kXCountByte)
            xs = program.at(at++);
        if (flags & pfr::kYCountByte)
            ys = program.at(at++);
    }
    for (size_t group = 0; group < xs + ys; group += 8) {
        const uint8_t mask = program.at(at++);
        for (size_t k = group; k < std::min(xs + ys, group + 8); ++k)
            at += mask >> (k - group) & 1 ? 2 : 1;
    }
    auto point = [&](uint8_t nibble) {
        static const size_t kBytes[4] = {1, 2, 1, 0};
        at += kBytes[nibble & 3] + kBytes[nibble >> 2 & 3];
    };
    std::vector<uint8_t> kinds;
    for (;;) {
        const uint8_t op = program.at(at++);
        const uint8_t kind = op >= pfr::kOpCurve ? pfr::kOpCurve : op & 0xF0;
        kinds.push_back(kind);
        if (op == pfr::kOpEnd)
            return kinds;
        if (kind == pfr::kOpLine || kind == pfr::kOpMoveHole || kind == pfr::kOpMoveOuter) {
            point(op & 15);
        } else if (kind == pfr::kOpHVCurve || kind == pfr::kOpVHCurve) {
            at += 4;
        } else if (kind == pfr::kOpCurve) {
            point(op & 15);
            const uint8_t next = program.at(at++);
            point(next & 15);
            point(next >> 4);
        }
    }
}

// The outline lines of what the player gives back, or its stem lines.
std::vector<std::string> pick(const std::vector<std::string>& lines, bool stems)
{
    std::vector<std::string> picked;
    for (const std::string& line : lines)
        if ((line[0] == 'V' || line[0] == 'H') == stems)
            picked.push_back(line);
    return picked;
}

std::vector<Op> joined(std::vector<Op> a, const std::vector<Op>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The contours of a played outline in the order written: each one's first line and the way
// it turns (+1 counter-clockwise, -1 clockwise) by the area of its points.
void contoursOf(const std::vector<std::string>& lines, std::vector<std::string>* starts, std::vector<int>* turns)
{
    std::vector<std::pair<double, double>> points;
    auto close = [&]() {
        double area = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            area += a.first * b.second - b.first * a.second;
        }
        turns->push_back(area > 0 ? 1 : -1);
        points.clear();
    };
    for (const std::string& line : pick(lines, false)) {
        double v[6] = {};
        const int count = std::sscanf(line.c_str() + 1, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        if (line[0] == 'M')
            starts->push_back(line);
        if (line[0] == 'Z')
            close();
        for (int k = 0; k + 1 < count; k += 2)
            points.emplace_back(v[k], v[k + 1]);
    }
}

TEST(RecorderOutlineTest, ContoursNestByContainmentAndTurnByTheirVote)
{
    const std::vector<Op> clockwiseCircle = {{'M', {500, 0}},
                                             {'C', {224, 0, 0, 224, 0, 500}},
                                             {'C', {0, 776, 224, 1000, 500, 1000}},
                                             {'C', {776, 1000, 1000, 776, 1000, 500}},
                                             {'C', {1000, 224, 776, 0, 500, 0}}};
    const struct {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> starts; // outer contours from their lowest point, holes from their highest
        std::vector<int> turns;          // outer contours counter-clockwise, holes clockwise
    } cases[] = {
        // Overlapping parts both fill: the second one starting inside the first is no hole.
        {"overlapping squares", joined(rectangle(0, 0, 600, 600), rectangle(300, 300, 900, 900)),
         {"M 600 0", "M 900 300"}, {1, 1}},
        {"an O with a dot in its hole", joined(ring(0, 0, 600, 600, 100), rectangle(250, 250, 350, 350)),
         {"M 600 0", "M 500 500", "M 350 250"}, {1, -1, 1}},
        {"a hole drawn before its outline", joined(rectangle(100, 100, 500, 500), rectangle(0, 0, 600, 600)),
         {"M 600 0", "M 500 500"}, {1, -1}},
        // Outer contours filed by their boxes from the left.
        {"parts side by side, the right one first", joined(rectangle(700, 0, 900, 600), rectangle(0, 0, 200, 600)),
         {"M 200 0", "M 900 0"}, {1, 1}},
        // A new part goes before the last one whose box does not come before its own.
        {"three parts from the right",
         joined(joined(rectangle(700, 0, 900, 600), rectangle(350, 0, 550, 600)), rectangle(0, 0, 200, 600)),
         {"M 550 0", "M 200 0", "M 900 0"}, {1, 1, 1}},
        {"three parts, the middle one last",
         joined(joined(rectangle(0, 0, 200, 600), rectangle(700, 0, 900, 600)), rectangle(350, 0, 550, 600)),
         {"M 200 0", "M 550 0", "M 900 0"}, {1, 1, 1}},
        {"a circle drawn clockwise", clockwiseCircle, {"M 500 0"}, {1}},
        // Its highest point lies beyond the arc's chord but inside the arc.
        {"a hole close to a curved edge", joined(clockwiseCircle, rectangle(790, 790, 820, 820)),
         {"M 500 0", "M 820 820"}, {1, -1}},
    };
    for (const auto& c : cases) {
        const TestChar ch = {'A', 0, c.ops, 1100, 0};
        std::vector<std::string> starts;
        std::vector<int> turns;
        contoursOf(playedOutline(record({ch}), 'A'), &starts, &turns);
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(turns, c.turns) << c.name;
    }
}

// The same contours drawn the other way round: each contour's calls in reverse order, from
// the same start point.
std::vector<Op> reversed(const std::vector<Op>& ops)
{
    std::vector<Op> out;
    for (size_t begin = 0; begin < ops.size();) {
        size_t end = begin + 1;
        while (end < ops.size() && ops[end].kind != 'M')
            ++end;
        // The point each call starts from: the previous call's end.
        auto endOf = [](const Op& op, int32_t* x, int32_t* y) {
            const int last = op.kind == 'C' ? 4 : op.kind == 'Q' ? 2 : 0;
            *x = op.v[last];
            *y = op.v[last + 1];
        };
        int32_t x = 0, y = 0;
        endOf(ops[begin], &x, &y);
        out.push_back({'M', {x, y}});
        // The closing line back to the start, taken first the other way round.
        endOf(ops[end - 1], &x, &y);
        out.push_back({'L', {x, y}});
        for (size_t i = end - 1; i > begin; --i) {
            int32_t fromX = 0, fromY = 0;
            endOf(ops[i - 1], &fromX, &fromY);
            const Op& op = ops[i];
            if (op.kind == 'C')
                out.push_back({'C', {op.v[2], op.v[3], op.v[0], op.v[1], fromX, fromY}});
            else if (op.kind == 'Q')
                out.push_back({'Q', {op.v[0], op.v[1], fromX, fromY}});
            else
                out.push_back({'L', {fromX, fromY}});
        }
        begin = end;
    }
    return out;
}

TEST(RecorderOutlineTest, ContoursDrawnEitherWayAreWrittenAlike)
{
    // Contours whose stretches between events need no fitting: drawn the other way round, the
    // events keep their places and are seen from the writing direction, so corners, edges and
    // stems come out the same and so does the whole glyph program.
    const struct {
        const char* name;
        std::vector<Op> ops;
    } cases[] = {
        {"a square", rectangle(0, 0, 600, 600)},
        {"a ring", ring(0, 0, 600, 700, 90)},
        {"an H",
         {{'M', {0, 0}}, {'L', {100, 0}}, {'L', {100, 300}}, {'L', {400, 300}}, {'L', {400, 0}}, {'L', {500, 0}},
          {'L', {500, 700}}, {'L', {400, 700}}, {'L', {400, 400}}, {'L', {100, 400}}, {'L', {100, 700}}, {'L', {0, 700}}}},
        {"a circle of four quarters",
         {{'M', {500, 0}},
          {'C', {776, 0, 1000, 224, 1000, 500}},
          {'C', {1000, 776, 776, 1000, 500, 1000}},
          {'C', {224, 1000, 0, 776, 0, 500}},
          {'C', {0, 224, 224, 0, 500, 0}}}},
        {"a slanted diamond with a hole",
         joined({{'M', {300, 0}}, {'L', {600, 350}}, {'L', {300, 700}}, {'L', {0, 350}}},
                {{'M', {300, 200}}, {'L', {150, 350}}, {'L', {300, 500}}, {'L', {450, 350}}})},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> forward = glyphSection(record({{'A', 0, c.ops, 1100, 0}}));
        const std::vector<uint8_t> backward = glyphSection(record({{'A', 0, reversed(c.ops), 1100, 0}}));
        EXPECT_EQ(backward, forward) << c.name;
    }
}

TEST(RecorderOutlineTest, StemsDoNotDependOnTheWayContoursAreDrawn)
{
    // Each contour started at every one of its corners, drawn either way round: the left and
    // bottom edges bound the ink from the lower side whichever way they were drawn, so the
    // stems are the same every time.
    auto startingAt = [](const std::vector<Op>& contour, size_t corner) {
        std::vector<Op> ops;
        for (size_t k = 0; k < contour.size(); ++k) {
            Op op = contour[(corner + k) % contour.size()];
            op.kind = k == 0 ? 'M' : 'L';
            ops.push_back(op);
        }
        return ops;
    };
    const struct {
        const char* name;
        std::vector<Op> outer;
        std::vector<Op> hole;
        std::vector<std::string> stems;
    } cases[] = {
        {"a square", rectangle(0, 0, 100, 100), {}, {"V 0 100", "H 0 100"}},
        {"a square below the baseline", rectangle(200, -20, 500, 280), {}, {"V 200 500", "H -20 280"}},
        {"a ring", rectangle(0, 0, 500, 700), rectangle(90, 90, 410, 610),
         {"V 0 90", "V 410 500", "H 0 90", "H 610 700"}},
    };
    for (const auto& c : cases)
        for (size_t corner = 0; corner < 4; ++corner)
            for (int way = 0; way < 4; ++way) {
                // Bit 0 turns the outer contour round, bit 1 the hole.
                const std::vector<Op> outer = startingAt(c.outer, corner);
                std::vector<Op> ops = way & 1 ? reversed(outer) : outer;
                if (!c.hole.empty()) {
                    const std::vector<Op> hole = startingAt(c.hole, corner);
                    ops = joined(ops, way & 2 ? reversed(hole) : hole);
                }
                const TestChar ch = {'a', 0, ops, 600, 0};
                EXPECT_EQ(pick(playedOutline(record({ch}), 'a'), true), c.stems)
                    << c.name << " from corner " << corner << ", way " << way;
            }
}

TEST(RecorderOutlineTest, CurvesAndPointsAsStored)
{
    const struct {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> outline;
    } cases[] = {
        // Split at its top into two pieces meeting at (50, 50), the first with the quadratic
        // control (25, 50), each kept as the cubic of the same curve; drawn clockwise, written
        // counter-clockwise from (100, 0).
        {"arch split at its extremum",
         {{'M', {0, 0}}, {'Q', {50, 100, 100, 0}}},
         {"M 100 0", "C 83 33 67 50 50 50", "C 33 50 17 33 0 0", "L 100 0", "Z"}},
        {"quadratic inside its box",
         {{'M', {0, 0}}, {'Q', {100, 0, 100, 100}}, {'L', {0, 100}}},
         {"M 0 0", "C 67 0 100 33 100 100", "L 0 100", "L 0 0", "Z"}},
        {"cubic split at its inflection",
         {{'M', {0, 0}}, {'C', {100, 0, 0, 100, 100, 100}}, {'L', {0, 100}}},
         {"M 0 0", "C 50 0 50 25 50 50", "C 50 75 50 100 100 100", "L 0 100", "L 0 0", "Z"}},
        {"cubic on its chord",
         {{'M', {0, 0}}, {'C', {30, 30, 60, 60, 100, 100}}, {'L', {0, 100}}},
         {"M 0 0", "L 100 100", "L 0 100", "L 0 0", "Z"}},
        {"duplicate and collinear points",
         {{'M', {0, 0}}, {'L', {50, 0}}, {'L', {50, 0}}, {'L', {100, 0}}, {'L', {100, 100}}, {'L', {0, 100}}},
         {"M 100 0", "L 100 100", "L 0 100", "L 0 0", "L 100 0", "Z"}},
        {"collinear start point",
         {{'M', {50, 0}}, {'L', {100, 0}}, {'L', {100, 100}}, {'L', {0, 100}}, {'L', {0, 0}}},
         {"M 100 0", "L 100 100", "L 0 100", "L 0 0", "L 100 0", "Z"}},
    };
    for (const auto& c : cases) {
        const TestChar ch = {'a', 0, c.ops, 500, 0};
        EXPECT_EQ(pick(playedOutline(record({ch}), 'a'), false), c.outline) << c.name;
    }
}

TEST(RecorderOutlineTest, StemsBecomeControlValues)
{
    const struct {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> stems;
    } cases[] = {
        // The two uprights; the bar, and the bottom and top edges as single-edge pairs.
        {"H",
         {{'M', {0, 0}}, {'L', {100, 0}}, {'L', {100, 300}}, {'L', {400, 300}}, {'L', {400, 0}}, {'L', {500, 0}},
          {'L', {500, 700}}, {'L', {400, 700}}, {'L', {400, 400}}, {'L', {100, 400}}, {'L', {100, 700}},
          {'L', {0, 700}}},
         {"V 0 100", "V 400 500", "H 0 0", "H 300 400", "H 700 700"}},
        {"square", {{'M', {0, 0}}, {'L', {0, 100}}, {'L', {100, 100}}, {'L', {100, 0}}}, {"V 0 100", "H 0 100"}},
        // Five units apart, less than one percent of the em: no stem across.
        {"hairline", {{'M', {0, 0}}, {'L', {5, 0}}, {'L', {5, 500}}, {'L', {0, 500}}}, {"H 0 0", "H 500 500"}},
        // Nothing horizontal or vertical.
        {"diamond", {{'M', {50, 0}}, {'L', {100, 50}}, {'L', {50, 100}}, {'L', {0, 50}}}, {}},
        // A ring: the edges at the extrema of the outer and inner circles face each other.
        {"ring",
         {{'M', {200, 100}}, {'C', {255, 100, 300, 145, 300, 200}}, {'C', {300, 255, 255, 300, 200, 300}},
          {'C', {145, 300, 100, 255, 100, 200}}, {'C', {100, 145, 145, 100, 200, 100}},
          {'M', {200, 150}}, {'C', {172, 150, 150, 172, 150, 200}}, {'C', {150, 228, 172, 250, 200, 250}},
          {'C', {228, 250, 250, 228, 250, 200}}, {'C', {250, 172, 228, 150, 200, 150}}},
         {"V 100 150", "V 250 300", "H 100 150", "H 250 300"}},
    };
    for (const auto& c : cases) {
        const TestChar ch = {'a', 0, c.ops, 600, 0};
        const std::vector<uint8_t> resource = record({ch});
        EXPECT_EQ(pick(playedOutline(resource, 'a'), true), c.stems) << c.name;
        if (c.stems.empty()) {
            EXPECT_EQ(glyphSection(resource).at(0), 0x00) << c.name << ": no control values";
        }
    }
}

TEST(RecorderOutlineTest, CurvesAlongTheAxesTakeTheirShortForms)
{
    // The ring's quarter arcs run from an extremum, where the tangent is horizontal or
    // vertical, to the next, whose coordinate is a control value: each is written in the form
    // that takes the first control's other coordinate and the end's from the previous point.
    const TestChar ring = {'o', 0,
                           {{'M', {200, 100}}, {'C', {255, 100, 300, 145, 300, 200}},
                            {'C', {300, 255, 255, 300, 200, 300}}, {'C', {145, 300, 100, 255, 100, 200}},
                            {'C', {100, 145, 145, 100, 200, 100}}, {'M', {200, 150}},
                            {'C', {172, 150, 150, 172, 150, 200}}, {'C', {150, 228, 172, 250, 200, 250}},
                            {'C', {228, 250, 250, 228, 250, 200}}, {'C', {250, 172, 228, 150, 200, 150}}},
                           600, 0};
    const std::vector<uint8_t> resource = record({ring});
    const std::vector<uint8_t> expected = {pfr::kOpMoveOuter, pfr::kOpHVCurve, pfr::kOpVHCurve, pfr::kOpHVCurve,
                                           pfr::kOpVHCurve,   pfr::kOpMoveHole, pfr::kOpHVCurve, pfr::kOpVHCurve,
                                           pfr::kOpHVCurve,   pfr::kOpVHCurve, pfr::kOpEnd};
    EXPECT_EQ(instructions(glyphSection(resource)), expected);
    const std::vector<std::string> outline = {
        "M 200 100", "C 255 100 300 145 300 200", "C 300 255 255 300 200 300", "C 145 300 100 255 100 200",
        "C 100 145 145 100 200 100", "Z", "M 200 250", "C 228 250 250 228 250 200", "C 250 172 228 150 200 150",
        "C 172 150 150 172 150 200", "C 150 228 172 250 200 250", "Z"};
    EXPECT_EQ(pick(playedOutline(resource, 'o'), false), outline);
}

// The depths of a one-character resource's curves, as stored.
std::vector<int> depths(const std::vector<uint8_t>& resource)
{
    const std::vector<uint8_t> program = glyphSection(resource);
    recorder::SimpleGlyphReader glyph;
    EXPECT_TRUE(glyph.Start(program.data(), program.size()));
    std::vector<int> found;
    recorder::DecodedStep step = {};
    while (glyph.Next(&step) && step.kind != pfr::kOpEnd)
        if (step.kind == pfr::kOpCurve)
            found.push_back(step.depth);
    EXPECT_EQ(step.kind, pfr::kOpEnd) << "a whole glyph program";
    return found;
}

// How far the controls of a cubic's pieces stray from their chords after halving it `times`.
double strayAfter(const double p[4][2], int times)
{
    if (times == 0) {
        const double ex = p[3][0] - p[0][0], ey = p[3][1] - p[0][1];
        const double length = std::max(1e-9, std::hypot(ex, ey));
        double worst = 0;
        for (int k = 1; k <= 2; ++k)
            worst = std::max(worst, std::fabs((p[k][0] - p[0][0]) * ey - (p[k][1] - p[0][1]) * ex) / length);
        return worst;
    }
    double left[4][2], right[4][2];
    for (int a = 0; a < 2; ++a) {
        const double m01 = (p[0][a] + p[1][a]) / 2, m12 = (p[1][a] + p[2][a]) / 2, m23 = (p[2][a] + p[3][a]) / 2;
        const double m012 = (m01 + m12) / 2, m123 = (m12 + m23) / 2, mid = (m012 + m123) / 2;
        left[0][a] = p[0][a], left[1][a] = m01, left[2][a] = m012, left[3][a] = mid;
        right[0][a] = mid, right[1][a] = m123, right[2][a] = m23, right[3][a] = p[3][a];
    }
    return std::max(strayAfter(left, times - 1), strayAfter(right, times - 1));
}

TEST(RecorderOutlineTest, CurveDepthFlattensToAUnit)
{
    // Controls less than half a unit off the chord need no halving; 0.7 off, one.
    EXPECT_EQ(depths(record({{'a', 0, {{'M', {0, 0}}, {'C', {200, 0, 700, 1, 1000, 2}}, {'L', {0, 300}}}, 1000, 0}})),
              std::vector<int>{0});
    EXPECT_EQ(depths(record({{'a', 0, {{'M', {0, 0}}, {'C', {300, 301, 700, 701, 1000, 1000}}, {'L', {0, 1000}}}, 1000,
                              0}})),
              std::vector<int>{1});
    // Quarter circles: halved as often as they stored, their pieces lie within a unit of their
    // chords, and once less would not bring them within half a unit.
    int previous = 0;
    for (int32_t r : {10, 100, 1000, 2000}) {
        const auto k = static_cast<int32_t>(r * 0.5523);
        const TestChar arc = {'a', 0, {{'M', {r, 0}}, {'C', {r, k, k, r, 0, r}}, {'L', {0, 0}}}, 1000, 0};
        const std::vector<int> found = depths(record({arc}));
        ASSERT_EQ(found.size(), 1u) << r;
        const double points[4][2] = {{double(r), 0}, {double(r), double(k)}, {double(k), double(r)}, {0, double(r)}};
        EXPECT_LE(strayAfter(points, found[0]), 1.0) << r << " at depth " << found[0];
        EXPECT_GT(strayAfter(points, found[0] - 1), 0.5) << r << " at depth " << found[0];
        EXPECT_GT(found[0], previous) << r;
        previous = found[0];
    }
}

// The curves of a played outline ("C x1 y1 x2 y2 x y" after "M"/"C"/"L" ends), as points
// along them.
std::vector<std::pair<double, double>> alongCurves(const std::vector<std::string>& lines, int* curves)
{
    std::vector<std::pair<double, double>> points;
    double x = 0, y = 0;
    *curves = 0;
    for (const std::string& line : lines) {
        double v[6] = {};
        if (line[0] == 'M' || line[0] == 'L') {
            std::sscanf(line.c_str() + 2, "%lf %lf", &x, &y);
        } else if (line[0] == 'C') {
            std::sscanf(line.c_str() + 2, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
            ++*curves;
            for (int k = 0; k <= 64; ++k) {
                const double t = k / 64.0, u = 1 - t;
                points.emplace_back(u * u * u * x + 3 * u * u * t * v[0] + 3 * u * t * t * v[2] + t * t * t * v[4],
                                    u * u * u * y + 3 * u * u * t * v[1] + 3 * u * t * t * v[3] + t * t * t * v[5]);
            }
            x = v[4];
            y = v[5];
        }
    }
    return points;
}

TEST(RecorderOutlineTest, SmoothRunsBecomeFewCubics)
{
    // A quarter of a curve x = r(a) cos a, y = r(a) sin a drawn as eight cubic pieces, joined
    // smoothly: one run between the extrema, fitted within the tolerance (four units at 1000).
    // A circle's quarter is one cubic; a spiral's does not fit one and is split.
    const struct {
        const char* name;
        double r0, r1; // radius at the start and the end
        int fewest, most;
    } cases[] = {
        {"circle", 1000, 1000, 1, 1},
        {"spiral", 300, 1500, 2, 4},
    };
    for (const auto& c : cases) {
        auto at = [&c](double a) {
            const double r = c.r0 + (c.r1 - c.r0) * a / (M_PI / 2);
            return std::make_pair(r * std::cos(a), r * std::sin(a));
        };
        std::vector<Op> ops = {{'M', {0, 0}}};
        const auto start = at(0);
        ops.push_back({'L', {static_cast<int32_t>(start.first), 0}});
        const int pieces = 8;
        for (int i = 0; i < pieces; ++i) {
            // Each piece's controls a third of the way along its end tangents.
            const double a0 = M_PI / 2 * i / pieces, a1 = M_PI / 2 * (i + 1) / pieces, h = 1e-4;
            const auto p0 = at(a0), p1 = at(a1);
            const auto d0 = std::make_pair((at(a0 + h).first - at(a0 - h).first) / (2 * h),
                                           (at(a0 + h).second - at(a0 - h).second) / (2 * h));
            const auto d1 = std::make_pair((at(a1 + h).first - at(a1 - h).first) / (2 * h),
                                           (at(a1 + h).second - at(a1 - h).second) / (2 * h));
            const double k = (a1 - a0) / 3;
            ops.push_back({'C',
                           {static_cast<int32_t>(std::lround(p0.first + k * d0.first)),
                            static_cast<int32_t>(std::lround(p0.second + k * d0.second)),
                            static_cast<int32_t>(std::lround(p1.first - k * d1.first)),
                            static_cast<int32_t>(std::lround(p1.second - k * d1.second)),
                            static_cast<int32_t>(std::lround(p1.first)), static_cast<int32_t>(std::lround(p1.second))}});
        }
        const std::vector<uint8_t> resource = record({{'a', 0, ops, 2000, 0}});
        int curves = 0;
        const auto points = alongCurves(pick(playedOutline(resource, 'a'), false), &curves);
        EXPECT_GE(curves, c.fewest) << c.name;
        EXPECT_LE(curves, c.most) << c.name;
        // Every point of the fitted curves lies near the drawn curve.
        double worst = 0;
        for (const auto& p : points) {
            double nearest = 1e9;
            for (int k = 0; k <= 2000; ++k) {
                const auto q = at(M_PI / 2 * k / 2000);
                nearest = std::min(nearest, std::hypot(p.first - q.first, p.second - q.second));
            }
            worst = std::max(worst, nearest);
        }
        EXPECT_LE(worst, 5.0) << c.name;
    }
}

} // namespace
} // namespace fonttest
