// Paths, fills, outlines and greeked text drawn on a 64 x 64 memory DC (one world unit a pixel,
// y up from the bottom row), checked at named pixels.
#include "tests/gdiutils/gdutest.h"

#include "fills/arrowlib.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using colourtest::rgb;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

FillUniform uniform(ColorValue colour)
{
    FillUniform f{};
    f.header.type = FillTypeUniform;
    f.color = colour;
    return f;
}

OutlineRecord outline(LONG width, ColorValue colour)
{
    OutlineRecord o;
    OutlineRecordInitDefault(&o, TRUE);
    o.width = width;
    o.color = colour;
    return o;
}

using GduDrawTest = GduCanvasTest;

TEST_F(GduDrawTest, UniformFillAndTouchedBounds)
{
    TestPath square = TestPath().rect(10, 10, 30, 30);
    FillUniform red = uniform(rgb(255, 0, 0));
    WorldRect touched{};
    EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(),
                              &red.header, nullptr, 0, nullptr, &touched),
              1);
    EXPECT_EQ(at(20, 20), kRed);
    EXPECT_EQ(at(5, 5), kWhite);
    EXPECT_EQ(at(40, 20), kWhite);
    EXPECT_EQ(touched.left, 10);
    EXPECT_EQ(touched.right, 30);
    EXPECT_EQ(touched.top, 30);
    EXPECT_EQ(touched.bottom, 10);
}

TEST_F(GduDrawTest, PathWithoutCloseFlagGetsOutlineButNoFill)
{
    TestPath open;
    open.move(10, 10, 0x00).line(40, 10).line(40, 40).line(10, 40).line(10, 10);
    FillUniform red = uniform(rgb(255, 0, 0));
    OutlineRecord pen = outline(1, rgb(0, 0, 0));
    GduDrawPathOnDC(&context, open.count(), open.points.data(), open.types.data(), &red.header, &pen, 0, nullptr,
                    nullptr);
    EXPECT_EQ(at(25, 25), kWhite); // no fill
    EXPECT_EQ(at(25, 10), kBlack); // the outline
}

TEST_F(GduDrawTest, OneNodeDrawsNothingAndDegenerateBoundsWiden)
{
    TestPath dot;
    dot.move(20, 20);
    FillUniform red = uniform(rgb(255, 0, 0));
    EXPECT_EQ(GduDrawPathOnDC(&context, 1, dot.points.data(), dot.types.data(), &red.header, nullptr, 0, nullptr,
                              nullptr),
              1);
    EXPECT_EQ(canvas->inkCount(), 0);
    TestPath line;
    line.move(10, 20, 0x00).line(40, 20);
    OutlineRecord pen = outline(1, rgb(0, 0, 0));
    WorldRect touched{};
    GduDrawPathOnDC(&context, line.count(), line.points.data(), line.types.data(), nullptr, &pen, 0, nullptr,
                    &touched);
    EXPECT_EQ(touched.top, 21);
    EXPECT_EQ(touched.bottom, 19);
}

TEST_F(GduDrawTest, FountainWithoutLayoutFailsAndRestoresDrawnBounds)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    TestPath square = TestPath().rect(10, 10, 30, 30);
    WorldRect outer{};
    WorldRect* previous = GduSetDrawnBounds(&outer);
    WorldRect touched{};
    EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(),
                              &fountain.header, nullptr, 0, nullptr, &touched),
              0);
    EXPECT_EQ(GduSetDrawnBounds(previous), &outer);
    FillUniform red = uniform(rgb(255, 0, 0));
    WorldRect box{0, 10, 10, 0};
    EXPECT_EQ(GduTextRunComplexFill(&context, &box, &red.header, 1), 0);
    EXPECT_EQ(canvas->inkCount(), 0);
}

TEST_F(GduDrawTest, OutlineOrderBehindAndHidden)
{
    TestPath square = TestPath().rect(10, 10, 30, 30);
    FillUniform red = uniform(rgb(255, 0, 0));
    OutlineRecord pen = outline(4, rgb(0, 0, 0));
    // Drawn after the fill, the outline shows on the edge; behind the fill, the fill covers its
    // inner half.
    GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &red.header, &pen, 0,
                    nullptr, nullptr);
    EXPECT_EQ(at(20, 11), kBlack);
    EXPECT_EQ(at(20, 9), kBlack);
    PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS);
    pen.flags |= OutlineBehindFill;
    GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &red.header, &pen, 0,
                    nullptr, nullptr);
    EXPECT_EQ(at(20, 11), kRed);
    EXPECT_EQ(at(20, 9), kBlack);
    PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS);
    pen.flags = OutlineKindNone;
    GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), nullptr, &pen, 0,
                    nullptr, nullptr);
    EXPECT_EQ(canvas->inkCount(), 0);
}

TEST_F(GduDrawTest, ThickOutlineJoinsAndCaps)
{
    struct Case {
        const char* name;
        WORD join;
        WORD cap;
        bool closed;
        POINT probe;
        COLORREF expected;
    };
    // A 6-unit outline: half width 3. The square's corner at (10, 10); the open line ends at
    // (50, 40).
    const Case cases[] = {
        {"miter fills the corner", 0, 0, true, {8, 8}, kBlack},
        {"bevel leaves the corner", 2, 0, true, {8, 8}, kWhite},
        {"round leaves the far corner", 1, 0, true, {7, 7}, kWhite},
        {"round covers the arc", 1, 0, true, {8, 8}, kBlack},
        {"butt cap stops at the end", 0, 0, false, {52, 40}, kWhite},
        {"square cap reaches half the width beyond", 0, 2, false, {52, 40}, kBlack},
        {"round cap reaches half the width beyond", 0, 1, false, {52, 40}, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS);
        OutlineRecord pen = outline(6, rgb(0, 0, 0));
        pen.lineJoin = c.join;
        pen.lineCap = c.cap;
        TestPath path;
        if (c.closed)
            path.rect(10, 10, 40, 40);
        else
            path.move(20, 40, 0x00).line(50, 40);
        GduDrawOutline(&context, path.types.data(), path.points.data(), path.count(), &pen, 1,
                       GduDefaultMiterLimit, nullptr, nullptr);
        EXPECT_EQ(at(c.probe.x, c.probe.y), c.expected);
        EXPECT_EQ(at(25, 25), kWhite);
    }
}

TEST_F(GduDrawTest, ThinOrThickByDevicePixels)
{
    struct Case {
        LONG width;
        WORD stretch;
        int thick;
    };
    const Case cases[] = {{1, 100, 0}, {3, 100, 0}, {4, 100, 1}, {3, 80, 1}, {3, 90, 0}, {4, 90, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.stretch);
        OutlineRecord pen = outline(c.width, rgb(0, 0, 0));
        pen.stretch = c.stretch;
        EXPECT_EQ(GduOutlineIsThick(sdc, &pen, nullptr), c.thick);
    }
    OutlineRecord none = outline(10, rgb(0, 0, 0));
    none.flags = OutlineKindNone;
    EXPECT_EQ(GduOutlineIsThick(sdc, &none, nullptr), 0);
    // Without a device the threshold is 8 world units.
    OutlineRecord seven = outline(7, rgb(0, 0, 0));
    OutlineRecord eight = outline(8, rgb(0, 0, 0));
    EXPECT_EQ(GduOutlineIsThick(nullptr, &seven, nullptr), 0);
    EXPECT_EQ(GduOutlineIsThick(nullptr, &eight, nullptr), 1);
}

TEST_F(GduDrawTest, DashPeriodOnAThinLine)
{
    OutlineRecord pen = outline(1, rgb(0, 0, 0));
    pen.flags = OutlineKindDashed;
    pen.dashCount = 2;
    pen.dashes[0] = 4;
    pen.dashes[1] = 4;
    TestPath line;
    line.move(0, 30, 0x00).line(40, 30);
    GduDrawOutline(&context, line.types.data(), line.points.data(), line.count(), &pen, 1, GduDefaultMiterLimit,
                   nullptr, nullptr);
    // Dashes at 0-4, 8-12, 16-20 ...; gaps between.
    const char* expected = "XXXX....XXXX....XXXX....";
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(at(x, 30) == kBlack, expected[x] == 'X') << "x = " << x;
    // Eleven entries or all zero draw the line solid.
    for (int variant = 0; variant < 2; ++variant) {
        PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS);
        pen.dashCount = variant == 0 ? 11 : 2;
        if (variant == 1)
            pen.dashes[0] = pen.dashes[1] = 0;
        GduDrawOutline(&context, line.types.data(), line.points.data(), line.count(), &pen, 1,
                       GduDefaultMiterLimit, nullptr, nullptr);
        for (int x = 0; x < 24; ++x)
            EXPECT_EQ(at(x, 30), kBlack) << "variant " << variant << " x = " << x;
    }
}

struct Contours {
    int calls = 0;
    double area = 0;
};

int CALLBACK takeContour(const POINT* points, int count, void* data)
{
    auto* c = static_cast<Contours*>(data);
    ++c->calls;
    c->area += ShoelaceArea(points, count);
    return 1;
}

TEST_F(GduDrawTest, WithoutDeviceEveryPolygonGoesToTheProcedure)
{
    OutlineRecord pen = outline(100, rgb(0, 0, 0));
    pen.lineJoin = 2; // bevel: four segment polygons only
    TestPath square = TestPath().rect(0, 0, 1000, 1000);
    Contours got;
    EXPECT_EQ(GduDrawOutline(nullptr, square.types.data(), square.points.data(), square.count(), &pen, 1,
                             GduDefaultMiterLimit, takeContour, &got),
              1);
    EXPECT_EQ(got.calls, 4);
    // Each side's polygon: the 1000 x 100 band, plus the outer bevel triangle (50 x 50 / 2) at
    // its end, less the inner triangle of the same size that the next side covers.
    EXPECT_NEAR(got.area, 4 * (1000 * 100 + 1250 - 1250), 1e-6);
    pen.lineJoin = 0;
    got = Contours{};
    GduDrawOutline(nullptr, square.types.data(), square.points.data(), square.count(), &pen, 1,
                   GduDefaultMiterLimit, takeContour, &got);
    EXPECT_EQ(got.calls, 8); // four segments and four miters
}

TEST_F(GduDrawTest, LinearFountainBandsInsideTheShapeOnly)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    fountain.steps = 2;
    fountain.stopCount = 2;
    fountain.stops[0].color = rgb(0, 0, 0);
    fountain.stops[0].position = 0;
    fountain.stops[1].color = rgb(255, 255, 255);
    fountain.stops[1].position = 100;
    canvas->noise(7);
    const COLORREF outside = at(5, 5);
    TestPath square = TestPath().rect(10, 10, 50, 50);
    WorldRect layout{10, 50, 50, 10};
    EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(),
                              &fountain.header, nullptr, 0, &layout, nullptr),
              1);
    EXPECT_EQ(at(15, 30), kBlack);  // first step on the left (angle 0)
    EXPECT_EQ(at(45, 30), kWhite);  // last step on the right
    EXPECT_EQ(at(5, 5), outside);   // outside the shape unchanged
}

// A two-colour pattern is drawn only from a monochrome bitmap of at most 256 by 256 pixels
// whose header counts no colours of its own: an 8 by 8 checker tiles the square with both
// colours, a pattern 257 pixels wide or high, of two bits a pixel or with a colour count
// paints nothing. Outside the square nothing
// changes either way.
TEST_F(GduDrawTest, TwoColourPatternsComeOnlyFromSmallMonochromeBitmaps)
{
    const struct {
        const char* name;
        LONG width, height;
        WORD bitsPerPixel;
        DWORD coloursUsed;
        bool drawn;
    } rows[] = {
        {"8 x 8", 8, 8, 1, 0, true},
        {"256 x 8", 256, 8, 1, 0, true},
        {"257 x 8", 257, 8, 1, 0, false},
        {"8 x 257", 8, 257, 1, 0, false},
        {"two bits a pixel", 8, 8, 2, 0, false},
        {"a colour count in the header", 8, 8, 1, 2, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A 40-byte bitmap information header and two colours, then rows of 16-bit words of a
        // checker of 4-pixel squares.
        const DWORD rowBytes = DWORD((row.width * row.bitsPerPixel + 15) / 16) * 2;
        const DWORD size = 48 + rowBytes * DWORD(row.height);
        MemHandle block = MemAlloc(1, 0, size);
        ASSERT_NE(block, MemHandle{});
        auto* bytes = static_cast<BYTE*>(MemLock(block, 0));
        ASSERT_NE(bytes, nullptr);
        std::memset(bytes, 0, size);
        const DWORD headerSize = 40;
        const WORD planes = 1;
        std::memcpy(bytes, &headerSize, 4);
        std::memcpy(bytes + 4, &row.width, 4);
        std::memcpy(bytes + 8, &row.height, 4);
        std::memcpy(bytes + 12, &planes, 2);
        std::memcpy(bytes + 14, &row.bitsPerPixel, 2);
        std::memcpy(bytes + 32, &row.coloursUsed, 4);
        for (LONG y = 0; y < row.height; ++y)
            std::memset(bytes + 48 + rowBytes * DWORD(y), (y / 4) % 2 ? 0x0F : 0xF0, rowBytes);
        MemUnlock(block);
        FillTwoColorPattern pattern{};
        pattern.header.type = FillTypeTwoColorPattern;
        pattern.pattern = block;
        // One world unit a pixel: each tile shows the pattern at its own size.
        pattern.tile.tileWidth = row.width;
        pattern.tile.tileHeight = row.height;
        pattern.foreground = rgb(255, 0, 0);
        pattern.background = rgb(0, 0, 255);
        canvas->noise(11);
        const COLORREF outside = at(5, 5);
        std::vector<COLORREF> before;
        for (int y = 12; y < 48; ++y)
            for (int x = 12; x < 48; ++x)
                before.push_back(at(x, y));
        TestPath square = TestPath().rect(10, 10, 50, 50);
        WorldRect layout{10, 50, 50, 10};
        (void)GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &pattern.header,
                              nullptr, 0, &layout, nullptr);
        std::vector<COLORREF> after;
        int red = 0, blue = 0;
        for (int y = 12; y < 48; ++y) {
            for (int x = 12; x < 48; ++x) {
                after.push_back(at(x, y));
                red += at(x, y) == kRed;
                blue += at(x, y) == RGB(0, 0, 255);
            }
        }
        if (row.drawn) {
            EXPECT_EQ(red + blue, int(after.size()));
            EXPECT_GT(red, 0);
            EXPECT_GT(blue, 0);
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(at(5, 5), outside);
        MemFree(block);
    }
}

// A conical fountain of two steps is two half-planes split by the line through its centre at
// the fountain's angle: at 0 degrees the rows above the centre take one end colour and those
// below it the other.
TEST_F(GduDrawTest, AConicalFountainOfTwoStepsIsTwoHalfPlanes)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 3;
    fountain.steps = 2;
    fountain.stopCount = 2;
    fountain.stops[0].color = rgb(0, 0, 0);
    fountain.stops[0].position = 0;
    fountain.stops[1].color = rgb(255, 255, 255);
    fountain.stops[1].position = 100;
    canvas->noise(5);
    TestPath square = TestPath().rect(10, 10, 50, 50);
    WorldRect layout{10, 50, 50, 10};
    (void)GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &fountain.header,
                          nullptr, 0, &layout, nullptr);
    const COLORREF above = at(20, 40), below = at(20, 20);
    EXPECT_TRUE((above == kBlack && below == kWhite) || (above == kWhite && below == kBlack));
    for (int x = 12; x < 48; x += 5) {
        for (int y = 32; y < 48; y += 3)
            EXPECT_EQ(at(x, y), above) << x << "," << y;
        for (int y = 12; y < 29; y += 3)
            EXPECT_EQ(at(x, y), below) << x << "," << y;
    }
}

// A linear fountain of 50 steps draws no more steps than its box is device pixels long (the
// box is the shape widened by a unit on each side): a square 2 pixels wide is painted in 4
// steps, one 18 wide in 20, so every pixel shows one of those steps' greys, black to white.
TEST_F(GduDrawTest, ALinearFountainHasNoMoreStepsThanItsBoxHasPixels)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    fountain.steps = 50;
    fountain.stopCount = 2;
    fountain.stops[0].color = rgb(0, 0, 0);
    fountain.stops[0].position = 0;
    fountain.stops[1].color = rgb(255, 255, 255);
    fountain.stops[1].position = 100;
    const struct {
        LONG width;
        int steps;
    } rows[] = {{2, 4}, {18, 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.width);
        canvas->noise(3);
        TestPath square = TestPath().rect(20, 10, 20 + row.width, 50);
        WorldRect layout{20, 50, 20 + row.width, 10};
        ASSERT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(),
                                  &fountain.header, nullptr, 0, &layout, nullptr),
                  1);
        for (int x = 20; x < 20 + row.width; ++x) {
            const COLORREF c = at(x, 30);
            const int grey = GetRValue(c);
            EXPECT_EQ(GetGValue(c), grey) << x;
            EXPECT_EQ(GetBValue(c), grey) << x;
            bool aStep = false;
            for (int k = 0; k < row.steps; ++k)
                aStep = aStep || std::abs(grey - 255.0 * k / (row.steps - 1)) <= 1.0;
            EXPECT_TRUE(aStep) << x << ": grey " << grey;
        }
    }
}

TEST_F(GduDrawTest, GreekedCharactersAreBoxes)
{
    context.greekThreshold = 5;
    AffineMatrix identity;
    MatSetIdentity(&identity);
    POINT box[5];
    EXPECT_EQ(GduIsGreeked(&context, 4, {10, 10}, &identity, box), 1);
    EXPECT_EQ(GduIsGreeked(&context, 6, {10, 10}, &identity, box), 0);
    context.greekThreshold = 0;
    EXPECT_EQ(GduIsGreeked(&context, 4, {10, 10}, &identity, box), 0);
    // The box: a third of the size wide and two thirds high from the position.
    EXPECT_EQ(box[0].x, 10);
    EXPECT_EQ(box[2].x, 11);
    EXPECT_EQ(box[2].y, 12);
    // A greeked run on the screen fills its boxes with the brush and draws no text.
    context.greekThreshold = 5;
    FillUniform red = uniform(rgb(255, 0, 0));
    uint16_t chars[2] = {'A', 'B'};
    POINT positions[2] = {{10, 10}, {40, 40}};
    // Size 4 on a one-to-one mapping: 4 device pixels, below the threshold. The boxes run from
    // each position 1 unit wide and 2 high (a third and two thirds of 4, truncated).
    EXPECT_EQ(GduDrawTextOnDC(&context, 0, 4, chars, 2, positions, &identity, nullptr, &red.header, nullptr, 0,
                              nullptr, nullptr),
              1);
    EXPECT_EQ(at(10, 11), kRed);
    EXPECT_EQ(at(40, 41), kRed);
    EXPECT_EQ(at(25, 25), kWhite);
    EXPECT_LE(canvas->inkCount(), 2 * 2 * 3);
    EXPECT_EQ(GduDrawTextOnDC(&context, 0, 30, chars, 0, positions, &identity, nullptr, &red.header, nullptr, 0,
                              nullptr, nullptr),
              1);
}

TEST_F(GduDrawTest, FillRecordSizes)
{
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.stopCount = 3;
    EXPECT_EQ(GduFillRecordSize(&fountain.header), 100u);
    EXPECT_EQ(GduFillRecordSize(nullptr), 1668u);
    fountain.stopCount = 60000; // a damaged count is held to 101 stops
    EXPECT_EQ(GduFillRecordSize(&fountain.header), 52u + 16u * 101u);
    const struct {
        WORD type;
        DWORD size;
    } sizes[] = {{1, 32}, {6, 18}, {7, 64}, {8, 64}, {9, 48}, {10, 48}, {11, 252}, {3, 4}, {0, 4}};
    for (const auto& s : sizes) {
        FillRecord r{s.type, 0};
        EXPECT_EQ(GduFillRecordSize(&r), s.size) << s.type;
    }
}

} // namespace

namespace {

struct TileCalls {
    int calls = 0;
    HBRUSH brush = nullptr;
};

// Fills the left half of the object's rectangle (0, 100) - (100, 0).
int CALLBACK leftHalfTile(const FillRecord*, ScaledDC* sdc, MemHandle, void* data)
{
    auto* t = static_cast<TileCalls*>(data);
    ++t->calls;
    HGDIOBJ old = SelectObject(sdc->hdc, t->brush);
    HGDIOBJ oldPen = SelectObject(sdc->hdc, GetStockObject(NULL_PEN));
    POINT half[5] = {{0, 0}, {50, 0}, {50, 100}, {0, 100}, {0, 0}};
    SdcPolygon(sdc, half, 5);
    SelectObject(sdc->hdc, old);
    SelectObject(sdc->hdc, oldPen);
    return 1;
}

TEST_F(GduDrawTest, TiledObjectFillDrawsTheTileOnceAndRepeatsIt)
{
    TileCalls tiles;
    tiles.brush = CreateSolidBrush(kRed);
    context.hooks.tileProc = leftHalfTile;
    context.hooks.tileData = &tiles;
    FillPatternTile fill{};
    fill.header.type = FillTypeVectorPattern;
    fill.tile.tileWidth = 10;
    fill.tile.tileHeight = 10;
    fill.tileRect[0] = 0;
    fill.tileRect[1] = 100;
    fill.tileRect[2] = 100;
    fill.tileRect[3] = 0;
    TestPath square = TestPath().rect(10, 10, 50, 50);
    WorldRect layout{10, 50, 50, 10};
    EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), &fill.header,
                              nullptr, 0, &layout, nullptr),
              1);
    // A small tile is drawn once off-screen and blitted to every position.
    EXPECT_EQ(tiles.calls, 1);
    // Tiles start at the layout's corner: in each 10-unit tile the left 5 columns are red.
    EXPECT_EQ(at(12, 30), kRed);
    EXPECT_EQ(at(17, 30), kWhite);
    EXPECT_EQ(at(22, 30), kRed);
    EXPECT_EQ(at(5, 30), kWhite); // outside the shape
    EXPECT_EQ(at(55, 30), kWhite);
    DeleteObject(tiles.brush);
}

TEST_F(GduDrawTest, EndArrowheadBeyondTheLine)
{
    // 1000 world units a pixel: a 4-pixel line, so the arrowhead scales by 4000 / 127000.
    SdcSetWindowExt(sdc, 1000, 1000, nullptr);
    const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    const POINT points[4] = {{0, 190500}, {254000, 0}, {0, -190500}, {0, 190500}};
    MemHandle arrow = ArrowShapeCreate(0, 4, types, points);
    ASSERT_NE(arrow, 0u);
    OutlineRecord pen = outline(4000, rgb(0, 0, 0));
    TestPath line;
    line.move(10000, 30000, 0x00).line(40000, 30000);
    GduDrawOutline(&context, line.types.data(), line.points.data(), line.count(), &pen, 1, GduDefaultMiterLimit,
                   nullptr, nullptr);
    EXPECT_EQ(at(43, 30), kWhite);
    pen.endArrow = arrow;
    GduDrawOutline(&context, line.types.data(), line.points.data(), line.count(), &pen, 1, GduDefaultMiterLimit,
                   nullptr, nullptr);
    // The tip lies 254000 x 4000 / 127000 = 8000 units (8 pixels) beyond the end.
    EXPECT_EQ(at(43, 30), kBlack);
    EXPECT_EQ(at(46, 30), kBlack);
    EXPECT_EQ(at(50, 30), kWhite);
    EXPECT_EQ(at(8, 30), kWhite); // no start arrowhead
    MemFree(arrow);
}

// A tile procedure that refuses to draw.
int CALLBACK refusingTile(const FillRecord*, ScaledDC*, MemHandle, void*)
{
    return 0;
}

TEST_F(GduDrawTest, AFillThatCannotBePaintedFailsTheDrawingButNotTheOutline)
{
    FillFountain unknownKind{};
    unknownKind.header.type = FillTypeFountain;
    unknownKind.kind = 9;
    FillTwoColorPattern noBitmap{};
    noBitmap.header.type = 7;
    noBitmap.tile.tileWidth = 8;
    noBitmap.tile.tileHeight = 8;
    FillPatternTile refused{};
    refused.header.type = FillTypeVectorPattern;
    refused.tile.tileWidth = 10;
    refused.tile.tileHeight = 10;
    refused.tileRect[1] = 100;
    refused.tileRect[2] = 100;
    const struct {
        const char* name;
        const FillRecord* fill;
    } cases[] = {
        {"fountain of an unknown kind", &unknownKind.header},
        {"two-colour pattern without its bitmap", &noBitmap.header},
        {"tile the procedure will not draw", &refused.header},
    };
    context.hooks.tileProc = refusingTile;
    TestPath square = TestPath().rect(10, 10, 50, 50);
    WorldRect layout{10, 50, 50, 10};
    OutlineRecord pen = outline(1, rgb(0, 0, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PatBlt(canvas->dc(), 0, 0, kSize, kSize, WHITENESS);
        EXPECT_EQ(GduFillPathOnDC(&context, square.count(), square.points.data(), square.types.data(), c.fill,
                                  &layout),
                  0);
        EXPECT_EQ(GduDrawPathOnDC(&context, square.count(), square.points.data(), square.types.data(), c.fill,
                                  &pen, 0, &layout, nullptr),
                  0);
        EXPECT_EQ(at(30, 10), kBlack); // the outline is still drawn
        EXPECT_EQ(at(30, 30), kWhite); // no exclusive-or pass is left behind
        EXPECT_EQ(at(5, 5), kWhite);
    }
}

} // namespace
