// One slide drawn through a display pipeline into a memory device context: every fill type,
// the outline features, turned and skewed text, a clipped group and a lens, each proved by
// pixels. The picture is saved as displaysink_slide.png in the test output folder.
#include "colour/colourfx.h"
#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "fills/patternfile.h"
#include "fonts/fontmanager.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "platform/gdi/metafile.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/dispglue/displaysink.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxlens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr LONG kUnit = 2540; // world units per pixel

// The world point at the centre of pixel (x, row).
POINT at(int x, int row)
{
    return {x * kUnit + kUnit / 2, (kHeight - row) * kUnit - kUnit / 2};
}

// The world rectangle covering pixels x0..x1-1, rows r0..r1-1.
WorldRect box(int x0, int r0, int x1, int r1)
{
    return {x0 * kUnit, (kHeight - r0) * kUnit, x1 * kUnit, (kHeight - r1) * kUnit};
}

ColorValue rgb(BYTE r, BYTE g, BYTE b)
{
    return {ClrModelRGB, 0, 0, {b, g, r, 0}};
}

struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int count() const { return int(points.size()); }
};

Path rectPath(const WorldRect& r)
{
    Path p;
    p.points = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    p.types = {0x0C, 0x44, 0x44, 0x44, 0x48};
    return p;
}

Path linePath(POINT a, POINT b)
{
    Path p;
    p.points = {a, b};
    p.types = {0x00, 0x40};
    return p;
}

FillUniform uniform(ColorValue colour)
{
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    fill.color = colour;
    PSOptionsInit(&fill.psOptions);
    return fill;
}

OutlineRecord outlineOf(int widthPixels, ColorValue colour)
{
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = widthPixels * kUnit;
    outline.color = colour;
    return outline;
}

// The client's tile procedure: every tile object is a green square filling its tile.
UdxResult drawTile(WUdxHead* pipeline, LONG, void*)
{
    FillUniform green = uniform(rgb(0, 160, 0));
    const UdxAttributePair pair = {&green.header, nullptr, nullptr, 0, nullptr};
    Path square = rectPath({-1000000, 1000000, 1000000, -1000000});
    return UdxDrawPath(pipeline, &pair, square.count(), square.points.data(), square.types.data(), nullptr, nullptr);
}

// Hook B: what lies beneath the lens, a red square.
UdxResult drawBeneathLens(WUdxHead* pipeline, LONG, void*)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    const UdxAttributePair pair = {&red.header, nullptr, nullptr, 0, nullptr};
    Path square = rectPath(box(300, 380, 380, 460));
    (void)UdxDrawPath(pipeline, &pair, square.count(), square.points.data(), square.types.data(), nullptr, nullptr);
    return 1;
}

// The page's mapping: kUnit world units a pixel, y up from the bottom row.
void mapPage(ScaledDC* sdc)
{
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowOrg(sdc, 0, 0, nullptr);
    SdcSetWindowExt(sdc, kWidth * kUnit, kHeight * kUnit, nullptr);
    SdcSetViewportOrg(sdc, 0, kHeight, nullptr);
    SdcSetViewportExt(sdc, kWidth, -kHeight, nullptr);
}

class SlideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_sdc = SdcAttachDC(m_canvas.dc());
        ASSERT_NE(m_sdc, nullptr);
        mapPage(m_sdc);
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
        m_context.hooks.tileProc = reinterpret_cast<GduTileProc>(reinterpret_cast<void (*)()>(drawTile));
        m_head = UdxOpen(UdxDeviceDisplay, &m_context);
        ASSERT_NE(m_head, nullptr);
        UdxClientHooks hooks = {drawTile, nullptr, drawBeneathLens, nullptr, nullptr};
        UdxExchangeClientHooks(m_head, &hooks, nullptr);
    }
    void TearDown() override
    {
        UdxClose(m_head);
        SdcDetachDC(m_sdc);
    }

    void draw(const Path& path, const FillRecord* fill, const OutlineRecord* outline, const UdxLensRecord* lens = nullptr)
    {
        const UdxAttributePair pair = {fill, outline, lens, 0, nullptr};
        WorldRect bounds;
        GduPointsBounds(path.points.data(), path.count(), &bounds);
        EXPECT_EQ(UdxDrawPath(m_head, &pair, path.count(), path.points.data(), path.types.data(), &bounds, nullptr),
                  UdxOk);
    }

    COLORREF pixel(int x, int row) const { return m_canvas.pixel(x, row); }

    void clear()
    {
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(m_canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // One glyph of the default font, 40 pixels high, in blue at pixel (100, 100), written by a
    // metafile-context sink as a run of its own.
    void writeGlyph(WUdxMetafileDCSink& sink, WORD code)
    {
        FontNumber font = 0;
        uint32_t style = 0;
        ASSERT_TRUE(FMGetDefaultFont(&font, &style));
        FillUniform blue = uniform(rgb(0, 0, 255));
        const UdxAttributePair pair = {&blue.header, nullptr, nullptr, 0, nullptr};
        AffineMatrix identity;
        MatSetIdentity(&identity);
        EXPECT_EQ(sink.BeginTextRun(&pair, &identity, nullptr), UdxOk);
        EXPECT_EQ(sink.SelectFont(&pair, font, LONG(style), 40 * kUnit, 0), UdxOk);
        const POINT position = at(100, 100);
        EXPECT_EQ(sink.DrawGlyph(code, &position), UdxOk);
        EXPECT_EQ(sink.EndTextRun(), UdxOk);
    }

    // The pixels around where writeGlyph puts its glyph.
    std::vector<COLORREF> glyphArea() const
    {
        std::vector<COLORREF> area;
        for (int row = 40; row < 120; ++row)
            for (int x = 90; x < 160; ++x)
                area.push_back(pixel(x, row));
        return area;
    }

    // Runs of equal colour along a row from x0 to x1 (exclusive).
    int runs(int row, int x0, int x1) const
    {
        int n = 1;
        for (int x = x0 + 1; x < x1; ++x)
            n += pixel(x, row) != pixel(x - 1, row);
        return n;
    }

    UdxTestLibrary m_library;
    Canvas m_canvas{kWidth, kHeight};
    ScaledDC* m_sdc = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_head = nullptr;
};

const COLORREF kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

} // namespace

TEST_F(SlideTest, EveryFeatureOfTheSlideShowsInItsPixels)
{
    // ---- Fills ----
    FillUniform red = uniform(rgb(255, 0, 0));
    draw(rectPath(box(20, 20, 80, 80)), &red.header, nullptr);

    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    fountain.steps = 8;
    fountain.stopCount = 2;
    fountain.stops[0] = {rgb(0, 0, 0), 0, 0};
    fountain.stops[1] = {rgb(255, 255, 255), 100, 0};
    PSOptionsInit(&fountain.psOptions);
    draw(rectPath(box(100, 20, 260, 80)), &fountain.header, nullptr);

    static const BYTE checker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = PatternCreate(8, 8, checker);
    ASSERT_NE(pattern.pattern, 0u);
    pattern.tile = {8 * kUnit, 8 * kUnit, 0, 0, 0, 0};
    pattern.foreground = rgb(0, 0, 255);
    pattern.background = rgb(255, 255, 0);
    PSOptionsInit(&pattern.psOptions);
    draw(rectPath(box(280, 20, 340, 80)), &pattern.header, nullptr);

    FillPostScript postscript = {};
    postscript.header.type = FillTypePostScript;
    draw(rectPath(box(360, 20, 420, 80)), &postscript.header, nullptr);

    FillPatternTile tiles = {};
    tiles.header.type = FillTypeFullColorPattern;
    tiles.patternObject = 1;
    tiles.tile = {20 * kUnit, 20 * kUnit, 0, 0, 0, 0};
    const WorldRect tileRect = {-1000000, 1000000, 1000000, -1000000};
    std::memcpy(tiles.tileRect, &tileRect, sizeof(tileRect));
    draw(rectPath(box(440, 20, 500, 80)), &tiles.header, nullptr);

    FillTexture texture = {};
    texture.head = tiles;
    texture.head.header.type = FillTypeTexture;
    draw(rectPath(box(520, 20, 580, 80)), &texture.head.header, nullptr);

    // ---- Outlines ----
    OutlineRecord round = outlineOf(12, rgb(0, 0, 255));
    round.lineCap = 1;
    draw(linePath(at(40, 130), at(140, 130)), nullptr, &round);
    OutlineRecord butt = outlineOf(12, rgb(0, 0, 255));
    butt.lineCap = 0;
    draw(linePath(at(40, 160), at(140, 160)), nullptr, &butt);

    OutlineRecord dashed = outlineOf(4, rgb(0, 0, 255));
    dashed.flags = OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 3;
    dashed.dashes[1] = 2;
    draw(linePath(at(40, 200), at(240, 200)), nullptr, &dashed);

    std::vector<BYTE> arrowTypes = {0x0C, 0x44, 0x44, 0x48};
    std::vector<POINT> arrowPoints = {{0, 190500}, {254000, 0}, {0, -190500}, {0, 190500}};
    OutlineRecord arrowed = outlineOf(4, rgb(0, 0, 255));
    arrowed.endArrow = ArrowShapeCreate(0, 4, arrowTypes.data(), arrowPoints.data());
    ASSERT_NE(arrowed.endArrow, 0u);
    draw(linePath(at(300, 130), at(400, 130)), nullptr, &arrowed);

    OutlineRecord miter = outlineOf(10, rgb(0, 0, 255));
    miter.lineJoin = 0;
    Path corner;
    corner.points = {at(460, 200), at(460, 130), at(560, 130)};
    corner.types = {0x00, 0x40, 0x40};
    draw(corner, nullptr, &miter);

    OutlineRecord pen = outlineOf(4, rgb(0, 0, 255));
    pen.flags |= OutlineFollowsPenMatrix;
    MatSetIdentity(&pen.penMatrix);
    pen.penMatrix.d = 3; // three times as thick across a horizontal edge
    draw(rectPath(box(300, 170, 400, 230)), nullptr, &pen);

    // ---- Text: turned and skewed ----
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    FillUniform black = uniform(rgb(0, 0, 0));
    const UdxAttributePair textPair = {&black.header, nullptr, nullptr, 0, nullptr};
    const WORD text[] = {'H', 'H', 'H'};
    const POINT positions[3] = {{0, 0}, {30 * kUnit, 0}, {60 * kUnit, 0}};
    AffineMatrix turned;
    MatSetIdentity(&turned);
    MatRotate(&turned, 90000000);
    MatTranslate(&turned, at(60, 360).x, at(60, 360).y);
    EXPECT_EQ(UdxDrawTextW(m_head, &textPair, font, LONG(style), 40 * kUnit, 0, &turned, positions, text, 3, nullptr),
              UdxOk);
    AffineMatrix skewed;
    MatSetIdentity(&skewed);
    MatSkewAbout(&skewed, 30000000, 0, 0, 0);
    MatTranslate(&skewed, at(140, 330).x, at(140, 330).y);
    EXPECT_EQ(UdxDrawTextW(m_head, &textPair, font, LONG(style), 40 * kUnit, 0, &skewed, positions, text, 3, nullptr),
              UdxOk);

    // ---- A clipped group ----
    Path ellipse;
    {
        POINT points[16];
        BYTE types[16];
        const POINT centre = at(520, 320);
        int n = GduEllipseToPath(centre.x, centre.y, 100 * kUnit, 60 * kUnit, 0, 0, 0, 360000000, 1, 0, 0, 16, points,
                                 types);
        ASSERT_GT(n, 0);
        ellipse.points.assign(points, points + n);
        ellipse.types.assign(types, types + n);
    }
    UdxClipShape clip = {};
    clip.kind = UdxClipPath;
    clip.path = {ellipse.count(), ellipse.points.data(), ellipse.types.data(), 0, 0};
    ASSERT_EQ(UdxBeginGroup(m_head), UdxOk);
    ASSERT_EQ(UdxPushClipShape(m_head, &clip, 1), UdxOk);
    FillUniform green = uniform(rgb(0, 160, 0));
    draw(rectPath(box(440, 260, 600, 380)), &green.header, nullptr);
    draw(rectPath(box(440, 260, 600, 380)), nullptr, &round);
    ASSERT_EQ(UdxPopClipShape(m_head), UdxOk);
    ASSERT_EQ(UdxEndGroup(m_head), UdxOk);

    // ---- A colour lens that inverts what lies beneath it ----
    UdxLensRecord lens = {};
    lens.kind = UdxLensColor;
    lens.key = 77;
    lens.colour.operation = ClrStepInvert;
    lens.colour.rate = 100;
    Path lensPath = rectPath(box(340, 400, 440, 470));
    ASSERT_EQ(UdxBeginLensCapture(m_head, nullptr), UdxOk);
    draw(lensPath, nullptr, nullptr, &lens);
    ASSERT_EQ(UdxEndLensCapture(m_head), UdxOk);
    drawBeneathLens(m_head, 0, nullptr);
    OutlineRecord thin = outlineOf(1, rgb(0, 0, 0));
    draw(lensPath, nullptr, &thin, &lens);

    m_canvas.dump("displaysink_slide");

    // Uniform fill.
    EXPECT_EQ(pixel(50, 50), kRed);
    EXPECT_EQ(pixel(18, 50), kWhite);
    // The fountain shows exactly its eight bands across its width.
    EXPECT_EQ(runs(50, 101, 259), 8);
    EXPECT_EQ(pixel(101, 50), RGB(0, 0, 0));
    EXPECT_EQ(pixel(258, 50), kWhite);
    // The two-colour pattern shows both of its colours.
    {
        int blue = 0, yellow = 0;
        for (int x = 282; x < 338; ++x) {
            blue += pixel(x, 50) == kBlue;
            yellow += pixel(x, 50) == RGB(255, 255, 0);
        }
        EXPECT_GT(blue, 10);
        EXPECT_GT(yellow, 10);
    }
    // The PostScript texture is painted with the halftone pattern: ink, but not solid.
    {
        int ink = 0;
        for (int x = 362; x < 418; ++x)
            ink += pixel(x, 50) != kWhite;
        EXPECT_GT(ink, 5);
        EXPECT_LT(ink, 56);
    }
    // Tiled and texture fills are drawn by the client's tile object.
    EXPECT_EQ(pixel(470, 50), RGB(0, 160, 0));
    EXPECT_EQ(pixel(550, 50), RGB(0, 160, 0));

    // Round caps reach half the width past the end, butt caps stop at it.
    EXPECT_EQ(pixel(144, 130), kBlue);
    EXPECT_EQ(pixel(148, 130), kWhite);
    EXPECT_EQ(pixel(138, 160), kBlue);
    EXPECT_EQ(pixel(144, 160), kWhite);
    // Dashes of 3 and gaps of 2 widths: a period of 20 pixels.
    {
        std::vector<int> starts;
        for (int x = 41; x < 239; ++x)
            if (pixel(x, 200) == kBlue && pixel(x - 1, 200) != kBlue)
                starts.push_back(x);
        ASSERT_GE(starts.size(), 4u);
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - starts[i - 1], 20, 1) << "dash " << i;
        int dashLength = 0;
        for (int x = starts[1]; pixel(x, 200) == kBlue; ++x)
            ++dashLength;
        EXPECT_NEAR(dashLength, 12, 1);
    }
    // The arrowhead's tip lies two line widths past the line's end.
    {
        int tip = 400;
        for (int x = 400; x < 440; ++x)
            if (pixel(x, 130) == kBlue)
                tip = x;
        EXPECT_NEAR(tip, 408, 1);
        // At its base the head reaches one and a half widths to each side, past the line.
        EXPECT_EQ(pixel(395, 127), kWhite);
        EXPECT_EQ(pixel(401, 127), kBlue) << "the head is wider than the line";
    }
    // A miter join fills the outer corner.
    EXPECT_EQ(pixel(457, 127), kBlue);
    // The pen matrix makes horizontal edges three times as thick as vertical ones.
    {
        int across = 0, side = 0;
        for (int row = 160; row < 180; ++row)
            across += pixel(350, row) == kBlue;
        for (int x = 290; x < 310; ++x)
            side += pixel(x, 200) == kBlue;
        EXPECT_NEAR(across, 12, 1);
        EXPECT_NEAR(side, 4, 1);
    }

    // Turned text runs upwards: its ink is taller than wide.
    {
        int top = kHeight, bottom = 0, left = kWidth, right = 0;
        for (int row = 250; row < 380; ++row)
            for (int x = 20; x < 110; ++x)
                if (pixel(x, row) == RGB(0, 0, 0)) {
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(top, bottom);
        EXPECT_GT(bottom - top, 2 * (right - left));
        EXPECT_LE(bottom, 361) << "the text starts at its origin and runs up";
    }
    // Skewed text leans: the ink of its top rows lies further right than that of its bottom.
    {
        auto leftmostInk = [&](int row) {
            for (int x = 130; x < 300; ++x)
                if (pixel(x, row) == RGB(0, 0, 0))
                    return x;
            return -1;
        };
        int lowest = -1, highest = -1;
        for (int row = 331; row > 280 && lowest < 0; --row)
            if (leftmostInk(row) >= 0)
                lowest = row;
        for (int row = 280; row < 331 && highest < 0; ++row)
            if (leftmostInk(row) >= 0)
                highest = row;
        ASSERT_GE(lowest, 0);
        ASSERT_GE(highest, 0);
        EXPECT_GT(leftmostInk(highest), leftmostInk(lowest) + 5);
    }

    // The clipped group shows only inside the ellipse.
    EXPECT_EQ(pixel(520, 320), RGB(0, 160, 0));
    EXPECT_EQ(pixel(445, 265), kWhite);
    EXPECT_EQ(pixel(598, 378), kWhite);

    // The lens inverts what lies beneath it and nothing else.
    EXPECT_EQ(pixel(320, 420), kRed);
    EXPECT_EQ(pixel(360, 420), RGB(0, 255, 255));
    EXPECT_EQ(pixel(420, 420), RGB(0, 0, 0)) << "the white background inverted";
    EXPECT_EQ(pixel(450, 420), kWhite);
}

namespace {

// A red 8 x 4 image; with a mask, its left half set and its top right pixel set too.
UdxImage* redImage(bool masked)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 8, 4, 0, 0);
    if (!image)
        return nullptr;
    ImgImage* pixels = UdxGetImage(image)->image;
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 8; ++x) {
            BYTE* p = ImgPixelAddress(pixels, x, y);
            p[0] = 0, p[1] = 0, p[2] = 255;
        }
    if (!masked)
        return image;
    ImgImage* bits = ImgCreate(IMG_TYPE_BIT, 8, 4, 0, 0);
    ImgFill(bits, 0);
    for (LONG y = 0; y < 4; ++y)
        ImgPixelAddress(bits, 0, y)[0] = 0xF0;
    ImgPixelAddress(bits, 0, 3)[0] |= 0x01; // top row, last pixel
    UdxImage* mask = UdxWrapImage(bits);
    UdxSetImageMask(image, mask);
    UdxReleaseImage(mask);
    ImgDestroy(bits);
    return image;
}

} // namespace

TEST_F(SlideTest, AMaskedImageShowsOnlyWhereItsMaskIsSet)
{
    // Each image pixel covers 10 x 10 device pixels: the first image at columns 100-179, the second
    // one at 300-379, both over rows 100-139.
    struct Case {
        const char* name;
        bool masked;
        int left;
    };
    const Case cases[] = {{"masked", true, 100}, {"unmasked", false, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdxImage* image = redImage(c.masked);
        ASSERT_NE(image, nullptr);
        const WorldRect r = box(c.left, 100, c.left + 80, 140);
        const POINT corners[2] = {{r.left, r.bottom}, {r.right, r.top}};
        EXPECT_EQ(UdxDrawImage(m_head, image, corners), UdxOk);
        UdxReleaseImage(image);
        const COLORREF hidden = c.masked ? kWhite : kRed;
        EXPECT_EQ(pixel(c.left + 5, 135), kRed);    // left half, bottom row
        EXPECT_EQ(pixel(c.left + 35, 105), kRed);   // left half, top row
        EXPECT_EQ(pixel(c.left + 45, 135), hidden); // right half, bottom row
        EXPECT_EQ(pixel(c.left + 65, 105), hidden); // right half, top row
        EXPECT_EQ(pixel(c.left + 75, 105), kRed);   // the top row's last pixel
        EXPECT_EQ(pixel(c.left + 75, 115), hidden); // the one beneath it
    }
    m_canvas.dump("displaysink_masked");
}

TEST_F(SlideTest, ATurnedImageCoversExactlyItsParallelogram)
{
    // The 8 x 4 image over columns 200-279 (left) or 400-479 (right), rows 300-339, turned by 30
    // degrees about its centre. Every sampled pixel away from the image's pixel edges must be red
    // inside the turned image (where the mask is set) and white elsewhere in its bounding box.
    struct Case {
        const char* name;
        bool masked;
        int left;
        bool clipped; // to a polygon over the columns of the unturned image's left half
    };
    const Case cases[] = {{"unmasked", false, 200, false}, {"masked", true, 400, false}, {"clipped", false, 40, true}};
    const double turn = 30 * 3.14159265358979 / 180, cosine = std::cos(turn), sine = std::sin(turn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UdxImage* image = redImage(c.masked);
        ASSERT_NE(image, nullptr);
        const WorldRect r = box(c.left, 300, c.left + 80, 340);
        const double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
        const AffineMatrix turned = {cosine, -sine, cx - cosine * cx + sine * cy,
                                     sine,   cosine, cy - sine * cx - cosine * cy};
        const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
        const Path clip = rectPath(box(c.left, 260, c.left + 40, 380));
        if (c.clipped)
            EXPECT_EQ(m_head->DrawImageInRect(&pair, image, 5, clip.count(), clip.points.data(), clip.types.data(),
                                              &r, nullptr, &turned, 0),
                      UdxOk);
        else
            EXPECT_EQ(UdxDrawBitmap(m_head, &pair, image, 5, &r, &turned, nullptr, 0, 0), UdxOk);
        UdxReleaseImage(image);
        const double pixelSize = 10.0 * kUnit, margin = 1.5 * kUnit;
        int red = 0, white = 0, wrong = 0;
        for (int row = 270; row < 372; row += 2) {
            for (int x = c.left - 10; x < c.left + 92; x += 2) {
                const POINT p = at(x, row);
                // Back into the unturned image.
                const double dx = p.x - cx, dy = p.y - cy;
                const double lx = cosine * dx + sine * dy + cx - r.left, ly = -sine * dx + cosine * dy + cy - r.bottom;
                const double nearX = std::fabs(lx - std::round(lx / pixelSize) * pixelSize);
                const double nearY = std::fabs(ly - std::round(ly / pixelSize) * pixelSize);
                const double clipLeft = double(c.left) * kUnit, clipRight = double(c.left + 40) * kUnit;
                if (nearX < margin || nearY < margin ||
                    (c.clipped && (std::fabs(p.x - clipLeft) < margin || std::fabs(p.x - clipRight) < margin)))
                    continue;
                const bool inside = lx > 0 && lx < 8 * pixelSize && ly > 0 && ly < 4 * pixelSize;
                const int column = int(lx / pixelSize), imageRow = int(ly / pixelSize);
                const bool shown = inside && (!c.masked || column < 4 || (column == 7 && imageRow == 3)) &&
                                   (!c.clipped || (p.x > clipLeft && p.x < clipRight));
                const COLORREF expected = shown ? kRed : kWhite;
                (shown ? red : white)++;
                if (pixel(x, row) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << row << (shown ? " should be red" : " should be white");
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(red, 100);
        EXPECT_GT(white, 100);
    }
    m_canvas.dump("displaysink_turned");
}

TEST_F(SlideTest, ATurnedImageReportsProgressByTilesAndStopsWhenAsked)
{
    // A 500 x 40 pixel image over columns 60-559, rows 200-239, turned by 10 degrees about its
    // centre: its device box is three tiles wide and one high, so the hook is called
    // MulDiv(50, 2, 3) = 33 times; an answer of 1 stops it after the second tile.
    const double turn = 10 * 3.14159265358979 / 180, cosine = std::cos(turn), sine = std::sin(turn);
    const WorldRect r = box(60, 200, 560, 240);
    const double cx = (double(r.left) + r.right) / 2, cy = (double(r.top) + r.bottom) / 2;
    const AffineMatrix turned = {cosine, -sine, cx - cosine * cx + sine * cy, sine, cosine, cy - sine * cx - cosine * cy};
    // The device pixel of a point of the unturned image.
    auto pixelOf = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        const double wx = cosine * dx - sine * dy + cx, wy = sine * dx + cosine * dy + cy;
        return POINT{LONG(wx / kUnit), LONG(kHeight - wy / kUnit)};
    };
    const POINT leftEnd = pixelOf(r.left + 10.0 * kUnit, cy), rightEnd = pixelOf(r.right - 10.0 * kUnit, cy);
    struct Case {
        int answer;
        int calls;
        COLORREF rightEnd;
    };
    const Case cases[] = {{0, 33, kRed}, {1, 17, kWhite}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(PatBlt(m_canvas.dc(), 0, 0, kWidth, kHeight, WHITENESS));
        UdxTestProgress counter;
        counter.answer = c.answer;
        m_context.printHook = UdxTestCountProgress;
        m_context.printHookData = &counter;
        UdxImage* image = UdxTestSolidImage(50, 4, 255, 0, 0);
        ASSERT_NE(image, nullptr);
        const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(UdxDrawBitmap(m_head, &pair, image, 5, &r, &turned, nullptr, 0, 0), UdxOk);
        UdxReleaseImage(image);
        m_context.printHook = nullptr;
        EXPECT_EQ(counter.calls, c.calls);
        EXPECT_EQ(pixel(leftEnd.x, leftEnd.y), kRed);
        EXPECT_EQ(pixel(rightEnd.x, rightEnd.y), c.rightEnd);
    }
}

// A metafile-context sink writes each glyph with a GDI font. Codes up to 255 are code page
// bytes; a larger code is its own character, not its low byte nor the font's missing glyph.
TEST_F(SlideTest, AMetafileContextWritesCharactersBeyondTheCodePageWithTheirOwnGlyphs)
{
    WUdxMetafileDCSink sink(nullptr, &m_context);
    auto inkOf = [&](WORD code) {
        clear();
        writeGlyph(sink, code);
        return glyphArea();
    };
    const std::vector<COLORREF> omega = inkOf(0x03A9);
    EXPECT_GT(std::count(omega.begin(), omega.end(), kBlue), 40) << "the character is written in the run's colour";
    EXPECT_NE(omega, inkOf(0x00A9)) << "written as its low byte";
    EXPECT_NE(omega, inkOf(0xE000)) << "written as the font's missing glyph";
    const std::vector<COLORREF> eAcute = inkOf(0x00E9);
    EXPECT_GT(std::count(eAcute.begin(), eAcute.end(), kBlue), 20) << "a code page byte is still written";
}

// On a real enhanced metafile the character is recorded as itself: played back, it shows its
// own glyph, not its low byte's.
TEST_F(SlideTest, AMetafileContextRecordsCharactersBeyondTheCodePageForPlayback)
{
    auto playedInkOf = [&](WORD code) {
        HDC recording = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(recording, nullptr);
        if (!recording)
            return std::vector<COLORREF>();
        ScaledDC* sdc = SdcAttachDC(recording);
        mapPage(sdc);
        GduDrawContext context = {};
        EXPECT_EQ(GduInitDrawContext(&context, sdc, nullptr), 1);
        {
            WUdxMetafileDCSink sink(nullptr, &context);
            writeGlyph(sink, code);
        }
        SdcDetachDC(sdc);
        HENHMETAFILE picture = CloseEnhMetaFile(recording);
        EXPECT_NE(picture, nullptr);
        // Played at the size it was recorded.
        ENHMETAHEADER header = {};
        EXPECT_GT(GetEnhMetaFileHeader(picture, sizeof header, &header), 0u);
        const RECT bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
                             header.rclBounds.bottom + 1};
        clear();
        EXPECT_TRUE(PlayEnhMetaFile(m_canvas.dc(), picture, &bounds));
        DeleteEnhMetaFile(picture);
        return glyphArea();
    };
    const std::vector<COLORREF> omega = playedInkOf(0x03A9);
    EXPECT_GT(std::count(omega.begin(), omega.end(), kBlue), 40);
    EXPECT_NE(omega, playedInkOf(0x00A9)) << "recorded as its low byte";
}

// A colour lens changes what lies beneath it by its colour operation at its rate: the red square
// beneath it and the white background it paints both pass through the step.
TEST_F(SlideTest, AColourLensAppliesItsOperationToWhatLiesBeneathIt)
{
    struct Case {
        const char* name;
        BYTE operation;
        SHORT rate;
        ColorValue colour;
        COLORREF overRed, overWhite;
    };
    const Case cases[] = {
        {"tint all the way to the lens colour", ClrStepTint, 1000, rgb(0, 0, 255), kBlue, kBlue},
        {"a green filter takes away red", ClrStepFilter, 1000, rgb(0, 255, 0), RGB(0, 0, 0), RGB(0, 255, 0)},
        {"invert", ClrStepInvert, 0, rgb(0, 0, 0), RGB(0, 255, 255), RGB(0, 0, 0)},
        {"a negative rate darkens", ClrStepBrightness, -400, rgb(0, 0, 0), RGB(155, 0, 0),
         RGB(155, 155, 155)},
        {"an operation beyond the kinds adds light", 42, 1000, rgb(0, 0, 255), RGB(255, 0, 255), kWhite},
    };
    DWORD key = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        UdxLensRecord lens = {};
        lens.kind = UdxLensColor;
        lens.key = ++key;
        lens.colour.operation = c.operation;
        lens.colour.rate = c.rate;
        lens.colour.color1 = c.colour;
        Path lensPath = rectPath(box(340, 400, 440, 470));
        WUdxHead* head = UdxOpen(UdxDeviceDisplay, &m_context);
        ASSERT_NE(head, nullptr);
        UdxClientHooks hooks = {drawTile, nullptr, drawBeneathLens, nullptr, nullptr};
        UdxExchangeClientHooks(head, &hooks, nullptr);
        std::swap(head, m_head);
        ASSERT_EQ(UdxBeginLensCapture(m_head, nullptr), UdxOk);
        draw(lensPath, nullptr, nullptr, &lens);
        ASSERT_EQ(UdxEndLensCapture(m_head), UdxOk);
        draw(lensPath, nullptr, nullptr, &lens);
        std::swap(head, m_head);
        UdxClose(head);
        EXPECT_EQ(pixel(360, 440), c.overRed);
        EXPECT_EQ(pixel(420, 440), c.overWhite);
        EXPECT_EQ(pixel(320, 440), kWhite) << "what lies beneath is redrawn only inside the lens";
        EXPECT_EQ(pixel(360, 480 - 5), kWhite) << "outside the lens nothing changes";
    }
}

// The matrix of an image places its rectangle in world coordinates: a point p of the rectangle
// lands at matrix(p), whichever part is drawn and wherever the rectangle lies, and a transform
// pushed on the pipeline is applied after it. So an image whose rectangle is far from the origin,
// moved by its matrix and then halved about the origin by a pushed transform, lands at the half
// of where the matrix put it (not halved about its own corner).
TEST_F(SlideTest, AnImageMatrixActsInWorldCoordinatesAndTransformsFollowIt)
{
    struct Case {
        const char* name;
        bool halved;
        bool narrowed; // only the left half of the rectangle is asked for
        int left, right, top, bottom; // the expected red pixels
    };
    const Case cases[] = {
        {"the matrix alone", false, false, 300, 380, 300, 340},
        {"the matrix alone, left half", false, true, 300, 340, 300, 340},
        {"halved about the origin by a pushed transform", true, false, 150, 190, 390, 410},
        {"halved, left half", true, true, 150, 170, 390, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        UdxImage* image = redImage(false);
        ASSERT_NE(image, nullptr);
        const WorldRect r = box(200, 300, 280, 340);
        const WorldRect leftHalf = box(200, 300, 240, 340);
        AffineMatrix moved;
        MatSetIdentity(&moved);
        MatTranslate(&moved, 100 * kUnit, 0);
        AffineMatrix half;
        MatSetIdentity(&half);
        MatScaleAbout(&half, 0.5, 0.5, 0, 0);
        if (c.halved) {
            ASSERT_EQ(UdxPushTransform(m_head, &half), UdxOk);
        }
        const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(UdxDrawBitmap(m_head, &pair, image, 5, &r, &moved, c.narrowed ? &leftHalf : nullptr, 0, 0), UdxOk);
        if (c.halved) {
            ASSERT_EQ(UdxPopTransform(m_head), UdxOk);
        }
        UdxReleaseImage(image);
        // One pixel in from every edge of the expected area is red, one pixel out is white.
        const int midX = (c.left + c.right) / 2, midRow = (c.top + c.bottom) / 2;
        EXPECT_EQ(pixel(c.left + 1, midRow), kRed);
        EXPECT_EQ(pixel(c.right - 2, midRow), kRed);
        EXPECT_EQ(pixel(midX, c.top + 1), kRed);
        EXPECT_EQ(pixel(midX, c.bottom - 2), kRed);
        EXPECT_EQ(pixel(c.left - 2, midRow), kWhite);
        EXPECT_EQ(pixel(c.right + 1, midRow), kWhite);
        EXPECT_EQ(pixel(midX, c.top - 2), kWhite);
        EXPECT_EQ(pixel(midX, c.bottom + 1), kWhite);
    }
}
