// Drawings recorded through the metafile writer of the output pipeline, read back by the player
// and drawn again: the pixels must be those of drawing the same calls directly. Damaged files
// are refused or played in part, never with a crash, a hang or a runaway allocation.
#include "colour/colourfx.h"
#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "fills/patternfile.h"
#include "fonts/fontmanager.h"
#include "fonts/fontmaptable.h"
#include "foundation/cfg.h"
#include "foundation/tmp.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "players/rtfplyr/rtfparse.h"
#include "players/zmf/zmfheader.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmf/zmfrecorder.h"
#include "players/zmf/zmfrecordreader.h"
#include "players/zmfglue/zmfwriter.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxcontainer.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxlens.h"
#include "zmf_test_util.h"
#include "zmfpixelmap_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;

constexpr int kWidth = 160, kHeight = 120;
constexpr LONG kUnit = 2540; // world units per pixel

// World coordinates of the lower-left corner of pixel column x and of the top of pixel row.
LONG worldX(int x)
{
    return x * kUnit;
}

LONG worldY(int row)
{
    return (kHeight - row) * kUnit;
}

POINT at(int x, int row)
{
    return {worldX(x) + kUnit / 2, worldY(row) - kUnit / 2};
}

WorldRect box(int x0, int r0, int x1, int r1)
{
    return {worldX(x0), worldY(r0), worldX(x1), worldY(r1)};
}

ColorValue rgb(BYTE r, BYTE g, BYTE b)
{
    return UdxTestRgb(r, g, b);
}

FillUniform uniform(ColorValue colour)
{
    return UdxTestUniform(colour);
}

OutlineRecord outlineOf(int widthPixels, ColorValue colour)
{
    return UdxTestOutline(widthPixels * kUnit, colour);
}

void drawRectPath(WUdxHead* head, const WorldRect& r, const FillRecord* fill, const OutlineRecord* outline)
{
    const POINT points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const UdxAttributePair pair = {fill, outline, nullptr, 0, nullptr};
    // Fountains and patterns are laid out over the bounds.
    EXPECT_EQ(UdxDrawPath(head, &pair, 5, points, types, &r, nullptr), UdxOk);
}

// ---- The drawings of the round trip ----

void shapes(WUdxHead* head)
{
    EXPECT_EQ(head->BeginPage(), UdxOk);
    FillUniform red = uniform(rgb(255, 0, 0));
    OutlineRecord blue = outlineOf(3, rgb(0, 0, 255));
    drawRectPath(head, box(10, 10, 60, 50), &red.header, &blue);
    FillUniform green = uniform(rgb(0, 160, 0));
    const UdxAttributePair rounded = {&green.header, &blue, nullptr, 0, nullptr};
    EXPECT_EQ(head->DrawRectangle(&rounded, 100 * kUnit, 90 * kUnit, 50 * kUnit, 30 * kUnit, 8 * kUnit, 30000000,
                                  nullptr, nullptr),
              UdxOk);
    const UdxAttributePair pie = {&red.header, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(head->DrawEllipse(&pie, 40 * kUnit, 30 * kUnit, 25 * kUnit, 15 * kUnit, 0, 270000000, 2, 0, nullptr,
                                nullptr),
              UdxOk);
    OutlineRecord dashed = outlineOf(2, rgb(0, 0, 0));
    dashed.flags = OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = 3;
    dashed.dashes[1] = 2;
    const POINT line[2] = {at(10, 110), at(150, 70)};
    const BYTE lineTypes[2] = {0x00, 0x40};
    const UdxAttributePair stroke = {nullptr, &dashed, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawPath(head, &stroke, 2, line, lineTypes, nullptr, nullptr), UdxOk);
    // An arrowhead at the end of a line: the outline's arrowheads go into their own table.
    const BYTE arrowTypes[4] = {0x0C, 0x44, 0x44, 0x48};
    const POINT arrowPoints[4] = {{0, 190500}, {254000, 0}, {0, -190500}, {0, 190500}};
    OutlineRecord arrowed = outlineOf(4, rgb(0, 0, 255));
    arrowed.endArrow = ArrowShapeCreate(0, 4, arrowTypes, arrowPoints);
    ASSERT_NE(arrowed.endArrow, 0u);
    const POINT shaft[2] = {at(20, 100), at(90, 100)};
    const UdxAttributePair arrow = {nullptr, &arrowed, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawPath(head, &arrow, 2, shaft, lineTypes, nullptr, nullptr), UdxOk);
    MemFree(arrowed.endArrow);
    EXPECT_EQ(head->EndPage(), UdxOk);
}

void fills(WUdxHead* head)
{
    // No BeginPage: the first drawing opens one.
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 2;
    fountain.steps = 12;
    fountain.stopCount = 2;
    fountain.stops[0] = {rgb(0, 0, 0), 0, 0};
    fountain.stops[1] = {rgb(255, 255, 0), 100, 0};
    PSOptionsInit(&fountain.psOptions);
    drawRectPath(head, box(5, 5, 75, 70), &fountain.header, nullptr);
    static const BYTE checker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = PatternCreate(8, 8, checker);
    ASSERT_NE(pattern.pattern, 0u);
    pattern.tile = {8 * kUnit, 8 * kUnit, 0, 0, 0, 0};
    pattern.foreground = rgb(0, 0, 255);
    pattern.background = rgb(255, 255, 0);
    PSOptionsInit(&pattern.psOptions);
    drawRectPath(head, box(85, 5, 155, 70), &pattern.header, nullptr);
    MemFree(pattern.pattern);
}

void text(WUdxHead* head)
{
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    FillUniform blue = uniform(rgb(0, 0, 255));
    const UdxAttributePair pair = {&blue.header, nullptr, nullptr, 0, nullptr};
    const WORD characters[4] = {'Z', 'e', 'f', '!'};
    const POINT positions[4] = {at(10, 60), at(40, 60), at(60, 60), at(80, 60)};
    EXPECT_EQ(head->DrawTextW(&pair, font, LONG(style), 30 * kUnit, 0, nullptr, positions, characters, 4, nullptr),
              UdxOk);
    // A run of glyphs of its own.
    AffineMatrix identity;
    MatSetIdentity(&identity);
    const WorldRect bounds = box(90, 70, 150, 110);
    EXPECT_EQ(head->BeginTextRun(&pair, &identity, &bounds), UdxOk);
    EXPECT_EQ(head->SelectFont(&pair, font, LONG(style), 25 * kUnit, 0), UdxOk);
    const WORD glyphs[2] = {'A', 'W'};
    const POINT glyphPositions[2] = {at(95, 105), at(120, 105)};
    EXPECT_EQ(head->DrawGlyphs(2, glyphs, glyphPositions), UdxOk);
    EXPECT_EQ(head->EndTextRun(), UdxOk);
}

void containers(WUdxHead* head)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    FillUniform grey = uniform(rgb(128, 128, 128));
    EXPECT_EQ(head->BeginPage(), UdxOk);
    EXPECT_EQ(head->BeginLayer(7), UdxOk);
    EXPECT_EQ(head->BeginGroup(), UdxOk);
    drawRectPath(head, box(10, 10, 40, 40), &red.header, nullptr);
    EXPECT_EQ(head->BeginGroup(), UdxOk);
    drawRectPath(head, box(30, 30, 70, 70), &grey.header, nullptr);
    EXPECT_EQ(head->EndGroup(), UdxOk);
    EXPECT_EQ(head->EndGroup(), UdxOk);
    // A second layer closes the first; its group is closed with it.
    EXPECT_EQ(head->BeginLayer(8), UdxOk);
    EXPECT_EQ(head->BeginGroup(), UdxOk);
    drawRectPath(head, box(90, 50, 150, 110), &grey.header, nullptr);
    EXPECT_EQ(head->EndLayer(), UdxOk);
    EXPECT_EQ(head->EndPage(), UdxOk);
}

void clipsAndTransforms(WUdxHead* head)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    FillUniform blue = uniform(rgb(0, 0, 255));
    UdxClipShape clip = {};
    clip.kind = UdxClipRect;
    const WorldRect r = box(20, 20, 60, 60);
    clip.rect = {r.top, r.left, r.bottom, r.right};
    EXPECT_EQ(head->PushClipShape(&clip, 0, 1), UdxOk);
    drawRectPath(head, box(0, 0, 80, 80), &red.header, nullptr);
    EXPECT_EQ(head->PopClipShape(), UdxOk);
    UdxClipShape band = {};
    band.kind = UdxClipXBand;
    band.xBand = {100 * kUnit, 110 * kUnit};
    EXPECT_EQ(head->PushClipShape(&band, 0, 1), UdxOk);
    drawRectPath(head, box(90, 10, 150, 40), &blue.header, nullptr);
    EXPECT_EQ(head->PopClipShape(), UdxOk);
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, 30000000, 110 * kUnit, 40 * kUnit);
    EXPECT_EQ(head->PushTransform(&turn), UdxOk);
    drawRectPath(head, box(90, 60, 130, 100), &blue.header, nullptr);
    EXPECT_EQ(head->PopTransform(), UdxOk);
}

void bitmaps(WUdxHead* head)
{
    // A colour image with a pattern of its own, drawn twice (the second time turned and in
    // part), beside a shape.
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 16, 12, 0, 0);
    ASSERT_NE(image, nullptr);
    ImgImage* pixels = UdxGetImage(image)->image;
    for (LONG y = 0; y < 12; ++y)
        for (LONG x = 0; x < 16; ++x) {
            BYTE* p = ImgPixelAddress(pixels, x, y);
            p[0] = BYTE(x * 16), p[1] = BYTE(y * 20), p[2] = BYTE((x ^ y) & 1 ? 255 : 0);
        }
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    const WorldRect placed = box(10, 10, 74, 58);
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &placed, nullptr, nullptr, 0, 0), UdxOk);
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatRotateAbout(&turn, 20000000, 110 * kUnit, 60 * kUnit);
    const WorldRect half = box(10, 34, 74, 58);
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &placed, &turn, &half, 0, 0), UdxOk);
    UdxReleaseImage(image);
    FillUniform red = uniform(rgb(255, 0, 0));
    drawRectPath(head, box(90, 90, 150, 110), &red.header, nullptr);
}

// ---- Pattern fills of objects ----

constexpr LONG kPatternSquare = 1;
constexpr LONG kPatternTriangle = 2;
constexpr LONG kPatternOfItself = 5;

FillPatternTile patternFill(WORD type, LONG key)
{
    FillPatternTile fill = {};
    fill.header.type = type;
    fill.patternObject = static_cast<MemHandle>(key);
    fill.tile = {16 * kUnit, 16 * kUnit, 0, 0, 0, 0};
    // The object's picture lies in a rectangle of 10 pixels, which each tile shows.
    fill.tileRect[1] = 10 * kUnit;
    fill.tileRect[2] = 10 * kUnit;
    return fill;
}

// The client's pattern objects, drawn into the pipeline that a tile or a recording gives:
// a red square with a blue corner, a green triangle, and a square filled with its own pattern.
UdxResult drawPatternObject(WUdxHead* pipeline, LONG key, void*)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    FillUniform blue = uniform(rgb(0, 0, 255));
    FillUniform green = uniform(rgb(0, 160, 0));
    const WorldRect picture = {0, 10 * kUnit, 10 * kUnit, 0};
    switch (key) {
    case kPatternSquare:
        drawRectPath(pipeline, picture, &red.header, nullptr);
        drawRectPath(pipeline, {0, 4 * kUnit, 4 * kUnit, 0}, &blue.header, nullptr);
        return UdxOk;
    case kPatternTriangle: {
        const POINT points[4] = {{0, 0}, {10 * kUnit, 0}, {5 * kUnit, 10 * kUnit}, {0, 0}};
        const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
        const UdxAttributePair pair = {&green.header, nullptr, nullptr, 0, nullptr};
        return UdxDrawPath(pipeline, &pair, 4, points, types, &picture, nullptr);
    }
    case kPatternOfItself: {
        FillPatternTile self = patternFill(FillTypeVectorPattern, kPatternOfItself);
        drawRectPath(pipeline, picture, &blue.header, nullptr);
        drawRectPath(pipeline, {2 * kUnit, 8 * kUnit, 8 * kUnit, 2 * kUnit}, &self.header, nullptr);
        return UdxOk;
    }
    default:
        return UdxFailed;
    }
}

void useClientPatterns(WUdxHead* head)
{
    const UdxClientHooks hooks = {drawPatternObject, nullptr, nullptr, nullptr, nullptr};
    EXPECT_NE(UdxExchangeClientHooks(head, &hooks, nullptr), 0);
}

void patterns(WUdxHead* head)
{
    useClientPatterns(head);
    FillPatternTile vector = patternFill(FillTypeVectorPattern, kPatternSquare);
    drawRectPath(head, box(5, 5, 75, 70), &vector.header, nullptr);
    // A full-colour pattern whose tiles are a quarter of the shape each way.
    FillPatternTile full = patternFill(FillTypeFullColorPattern, kPatternTriangle);
    full.tile = {25, 25, 0, 50, 0, FillTileRelativeSize};
    drawRectPath(head, box(85, 10, 155, 70), &full.header, nullptr);
    // The first pattern again: its object is in the file once.
    OutlineRecord black = outlineOf(1, rgb(0, 0, 0));
    drawRectPath(head, box(10, 80, 60, 110), &vector.header, &black);
    FillTexture texture = {};
    texture.head = patternFill(FillTypeTexture, kPatternTriangle);
    texture.head.header.type = FillTypeTexture;
    std::memcpy(texture.texture + kZmfTextureNames, "Bricks", 7);
    drawRectPath(head, box(90, 80, 150, 110), &texture.head.header, nullptr);
}

// A texture whose tiles are a quarter of the shape each way.
FillTexture relativeTexture()
{
    FillTexture texture = {};
    texture.head = patternFill(FillTypeTexture, kPatternTriangle);
    texture.head.header.type = FillTypeTexture;
    texture.head.tile = {25, 25, 10, 0, 0, FillTileRelativeSize};
    std::memcpy(texture.texture + kZmfTextureNames, "Bricks", 7);
    return texture;
}

void relativeTextures(WUdxHead* head)
{
    useClientPatterns(head);
    FillTexture texture = relativeTexture();
    drawRectPath(head, box(20, 20, 140, 100), &texture.head.header, nullptr);
}

// The client's container contents (hook A): stripes across the whole canvas, which the
// container's shape clips.
constexpr LONG kStripes = 3;

UdxResult drawContents(WUdxHead* pipeline, LONG key, void*)
{
    if (key != kStripes)
        return 0;
    FillUniform green = uniform(rgb(0, 160, 0));
    for (int row = 0; row < kHeight; row += 12)
        drawRectPath(pipeline, box(0, row, kWidth, row + 5), &green.header, nullptr);
    return 1;
}

void containerContents(WUdxHead* head)
{
    const UdxClientHooks hooks = {drawPatternObject, drawContents, nullptr, nullptr, nullptr};
    EXPECT_NE(UdxExchangeClientHooks(head, &hooks, nullptr), 0);
    FillUniform yellow = uniform(rgb(255, 255, 0));
    OutlineRecord blue = outlineOf(2, rgb(0, 0, 255));
    UdxContainerRecord container = {kStripes, 0, 0};
    const POINT triangle[4] = {at(10, 110), at(80, 110), at(45, 10), at(10, 110)};
    const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    const UdxAttributePair pair = {&yellow.header, &blue, nullptr, 0, &container};
    EXPECT_EQ(UdxDrawPath(head, &pair, 4, triangle, types, nullptr, nullptr), UdxOk);
    // The same contents in a second container, filled with a pattern.
    FillPatternTile vector = patternFill(FillTypeVectorPattern, kPatternSquare);
    const UdxAttributePair patterned = {&vector.header, nullptr, nullptr, 0, &container};
    const POINT square[5] = {at(90, 20), at(150, 20), at(150, 100), at(90, 100), at(90, 20)};
    const BYTE squareTypes[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    // Patterns are laid out over the bounds.
    WorldRect bounds;
    GduPointsBounds(square, 5, &bounds);
    EXPECT_EQ(UdxDrawPath(head, &patterned, 5, square, squareTypes, &bounds, nullptr), UdxOk);
}

// Three squares, and two lenses over parts of them: a colour lens that inverts what lies
// beneath it and a magnifying lens. The client draws as a view does: it captures the lenses
// first (a pipeline that wants them captured), then draws the squares and the lenses, and
// redraws the squares through hook B when the pipeline asks what lies beneath a lens.
void lensSquares(WUdxHead* head)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    FillUniform green = uniform(rgb(0, 160, 0));
    FillUniform blue = uniform(rgb(0, 0, 255));
    OutlineRecord black = outlineOf(1, rgb(0, 0, 0));
    drawRectPath(head, box(10, 10, 60, 60), &red.header, &black);
    drawRectPath(head, box(50, 50, 100, 100), &green.header, nullptr);
    drawRectPath(head, box(100, 20, 150, 70), &blue.header, &black);
}

UdxResult redrawBeneathLens(WUdxHead* pipeline, LONG, void*)
{
    lensSquares(pipeline);
    return 1;
}

struct LensPlace {
    WorldRect r;
    const UdxLensRecord* lens;
};

// Each lens object: its rectangle outlined in grey.
void drawLensShapes(WUdxHead* head, std::initializer_list<LensPlace> places)
{
    OutlineRecord grey = outlineOf(1, rgb(128, 128, 128));
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    for (const LensPlace& lens : places) {
        const WorldRect& r = lens.r;
        const POINT points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
        const UdxAttributePair pair = {nullptr, &grey, lens.lens, 0, nullptr};
        EXPECT_EQ(UdxDrawPath(head, &pair, 5, points, types, &r, nullptr), UdxOk);
    }
}

// The squares beneath lenses as a view draws them: the lenses captured first (when the
// pipeline wants them captured), then the squares and the lenses, the squares drawn again
// through hook B when the pipeline asks what lies beneath a lens.
void squaresUnderLenses(WUdxHead* head, void (*lensObjects)(WUdxHead*))
{
    const UdxClientHooks hooks = {nullptr, nullptr, redrawBeneathLens, nullptr, nullptr};
    EXPECT_NE(UdxExchangeClientHooks(head, &hooks, nullptr), 0);
    if (UdxQueryClipCapture(head) != 0) {
        ASSERT_EQ(UdxBeginLensCapture(head, nullptr), UdxOk);
        lensObjects(head);
        ASSERT_EQ(UdxEndLensCapture(head), UdxOk);
    }
    lensSquares(head);
    lensObjects(head);
}

void lensShapes(WUdxHead* head)
{
    UdxLensRecord invert = {};
    invert.kind = UdxLensColor;
    invert.key = 41;
    invert.colour.operation = ClrStepInvert;
    invert.colour.rate = 100;
    UdxLensRecord magnify = {};
    magnify.kind = UdxLensMagnify;
    magnify.key = 42;
    magnify.magnify.magnification = 20;
    drawLensShapes(head, {{box(30, 30, 75, 80), &invert}, {box(90, 30, 120, 60), &magnify}});
}

// A fish-eye lens that bulges the middle of the squares beneath it and a wireframe lens that
// draws their outlines in red without their fills, drawn as `lenses` draws its lenses.
void shapeLensShapes(WUdxHead* head)
{
    UdxLensRecord fishEye = {};
    fishEye.kind = UdxLensFishEye;
    fishEye.key = 51;
    fishEye.fishEye.strength = 80;
    UdxLensRecord wireframe = {};
    wireframe.kind = UdxLensWireframe;
    wireframe.key = 52;
    wireframe.wireframe.outlineMode = 2;
    wireframe.wireframe.outlineColor = rgb(255, 0, 0);
    wireframe.wireframe.fillMode = 1;
    drawLensShapes(head, {{box(20, 20, 90, 90), &fishEye}, {box(95, 15, 145, 65), &wireframe}});
}

void shapeLenses(WUdxHead* head)
{
    squaresUnderLenses(head, shapeLensShapes);
}

void lenses(WUdxHead* head);

// The same lenses inside a layer of the page.
void lensesInALayer(WUdxHead* head)
{
    EXPECT_EQ(head->BeginPage(), UdxOk);
    EXPECT_EQ(head->BeginLayer(5), UdxOk);
    lenses(head);
    EXPECT_EQ(head->EndLayer(), UdxOk);
    EXPECT_EQ(head->EndPage(), UdxOk);
}

void lenses(WUdxHead* head)
{
    squaresUnderLenses(head, lensShapes);
}

// The same lenses inside a container's contents, which the file keeps as a procedure.
constexpr LONG kLensContents = 4;

UdxResult drawLensContents(WUdxHead* pipeline, LONG key, void*)
{
    if (key != kLensContents)
        return 0;
    if (UdxQueryClipCapture(pipeline) != 0) {
        EXPECT_EQ(UdxBeginLensCapture(pipeline, nullptr), UdxOk);
        lensShapes(pipeline);
        EXPECT_EQ(UdxEndLensCapture(pipeline), UdxOk);
    }
    lensSquares(pipeline);
    lensShapes(pipeline);
    return 1;
}

void lensesInAContainer(WUdxHead* head)
{
    const UdxClientHooks hooks = {nullptr, drawLensContents, redrawBeneathLens, nullptr, nullptr};
    EXPECT_NE(UdxExchangeClientHooks(head, &hooks, nullptr), 0);
    FillUniform white = uniform(rgb(255, 255, 255));
    UdxContainerRecord container = {kLensContents, 0, 0};
    const UdxAttributePair pair = {&white.header, nullptr, nullptr, 0, &container};
    const POINT square[5] = {at(5, 5), at(155, 5), at(155, 115), at(5, 115), at(5, 5)};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    EXPECT_EQ(UdxDrawPath(head, &pair, 5, square, types, nullptr, nullptr), UdxOk);
}

const char kRichText[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                         "\\pard\\qc\\sb120\\sa60\\fs28 Hello \\b bold\\b0  \\cf1 red\\cf0\\par"
                         "\\pard\\li720\\fi-360\\tx1440\\sl-300\\f1 second\\tab {\\cf2\\i line}\\par}";

// Structured text of two paragraphs, as the rich text player hands it to the pipeline.
void richText(WUdxHead* head)
{
    EXPECT_EQ(RtfPlayMemory(kRichText, sizeof kRichText - 1, head, nullptr), kRtfOk);
}

// ---- Recording and playing ----

// A display pipeline on a white canvas: kUnit world units a pixel, y up from the bottom row.
class Screen {
public:
    Screen()
    {
        m_sdc = SdcAttachDC(m_canvas.dc());
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowOrg(m_sdc, 0, 0, nullptr);
        SdcSetWindowExt(m_sdc, kWidth * kUnit, kHeight * kUnit, nullptr);
        SdcSetViewportOrg(m_sdc, 0, kHeight, nullptr);
        SdcSetViewportExt(m_sdc, kWidth, -kHeight, nullptr);
        GduInitDrawContext(&m_context, m_sdc, nullptr);
        m_head = UdxOpen(UdxDeviceDisplay, &m_context);
    }
    ~Screen()
    {
        UdxClose(m_head);
        SdcDetachDC(m_sdc);
    }
    WUdxHead* head() const { return m_head; }
    std::vector<uint8_t> bits() const { return m_canvas.bits(); }
    int differing(const Screen& other) const
    {
        const std::vector<uint8_t> a = bits(), b = other.bits();
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += std::memcmp(&a[i], &b[i], 3) != 0;
        return n;
    }
    COLORREF pixel(int x, int row) const { return m_canvas.pixel(x, row); }
    // Pixels of one colour.
    int count(BYTE r, BYTE g, BYTE b) const
    {
        const std::vector<uint8_t> a = bits();
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += a[i] == b && a[i + 1] == g && a[i + 2] == r;
        return n;
    }
    // Pixels that are not white.
    int inked() const
    {
        const std::vector<uint8_t> a = bits();
        int n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += !(a[i] == 255 && a[i + 1] == 255 && a[i + 2] == 255);
        return n;
    }

private:
    Canvas m_canvas{kWidth, kHeight};
    ScaledDC* m_sdc = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_head = nullptr;
};

// The bytes of a metafile recorded through a pipeline of device type 9.
Bytes record(const std::function<void(WUdxHead*)>& draw, int platform, bool wide, const char* keywords = nullptr)
{
    ZmfMemFile file;
    ZmfWriterBlock block = {};
    block.stream = const_cast<StreamRec*>(&file.Stream());
    block.platformKey = platform;
    block.wide = wide ? 1 : 0;
    block.keywords = keywords;
    WUdxHead* head = UdxOpen(UdxDeviceZmfWriter, &block);
    EXPECT_NE(head, nullptr);
    if (head == nullptr)
        return {};
    EXPECT_EQ(UdxGetDeviceType(head), UdxDeviceZmfWriter);
    draw(head);
    UdxClose(head);
    const LONG end = mmioSeek(file.Mmio(), 0, SEEK_END);
    return end > 0 ? file.Bytes(end) : Bytes();
}

// Opens the bytes and plays every page into the screen; the player's result, or -1 when the
// file was refused at opening.
int play(const Bytes& bytes, Screen& screen, int* pages = nullptr)
{
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    if (player == nullptr)
        return -1;
    if (pages != nullptr) {
        EXPECT_EQ(ZmfPlayerGetPageCount(player, pages), 0);
    }
    const int result = ZmfPlayerPlay(player, screen.head());
    ZmfPlayerClose(player);
    return result;
}

class ZmfPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }

    UdxTestLibrary m_library;
};

struct Drawing {
    const char* name;
    void (*draw)(WUdxHead*);
    int pages;
};

const Drawing kDrawings[] = {
    {"shapes", shapes, 1},
    {"fills", fills, 1},
    {"text", text, 1},
    {"containers", containers, 1},
    {"clips and transforms", clipsAndTransforms, 1},
    {"bitmaps", bitmaps, 1},
    {"patterns", patterns, 1},
    {"container contents", containerContents, 1},
    {"lenses", lenses, 1},
    {"lenses in a layer", lensesInALayer, 1},
    {"lenses in a container", lensesInAContainer, 1},
    {"textures sized relative to the shape", relativeTextures, 1},
};

} // namespace

// Tagged files keep world units exactly: the replay is pixel for pixel the direct drawing.
// Compact files keep thousandths of an inch (254 world units, a tenth of a pixel here), so edges
// may move by a pixel: at most 2% of the inked pixels may differ.
TEST_F(ZmfPlayerTest, RecordedDrawingsPlayBackAsDrawnDirectly)
{
    for (const Drawing& drawing : kDrawings) {
        for (int platform : {2, 4}) {
            for (bool wide : {true, false}) {
                SCOPED_TRACE(testing::Message() << drawing.name << " platform " << platform << " wide " << wide);
                Screen direct;
                drawing.draw(direct.head());
                ASSERT_GT(direct.inked(), 100);
                const Bytes bytes = record(drawing.draw, platform, wide);
                ASSERT_GT(bytes.size(), 200u);
                Screen replay;
                int pages = 0;
                ASSERT_EQ(play(bytes, replay, &pages), 0);
                EXPECT_EQ(pages, drawing.pages);
                if (wide)
                    EXPECT_EQ(direct.differing(replay), 0);
                else
                    EXPECT_LE(direct.differing(replay), direct.inked() / 50);
            }
        }
    }
}

// A 4 x 2 image whose pixel (x, r), r counted from the top, has colours[r][x] (red, green,
// blue), drawn over eight pixels a side.
using PixelRows = std::array<std::array<std::array<BYTE, 3>, 4>, 2>;
UdxImage* imageOf(const PixelRows& colours)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 4, 2, 0, 0);
    if (image == nullptr)
        return nullptr;
    for (LONG r = 0; r < 2; ++r)
        for (LONG x = 0; x < 4; ++x) {
            BYTE* p = ImgPixelAddress(UdxGetImage(image)->image, x, 1 - r); // rows are kept bottom first
            p[0] = colours[size_t(r)][size_t(x)][2], p[1] = colours[size_t(r)][size_t(x)][1];
            p[2] = colours[size_t(r)][size_t(x)][0];
        }
    return image;
}

void drawImageOf(WUdxHead* head, UdxImage* image)
{
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    const WorldRect placed = box(10, 10, 42, 26);
    EXPECT_EQ(UdxDrawBitmap(head, &pair, image, 5, &placed, nullptr, nullptr, 0, 0), UdxOk);
}

// A drawn image that another writer of the other byte order stored as a pixel map: the raster
// file our recorder wrote is replaced in place by a pixel map of other colours (padded to the
// same size, its form changed to 32), which the player converts and draws as those colours.
TEST_F(ZmfPlayerTest, DrawnPixelMapImagesAreConverted)
{
    const PixelRows recorded = {};
    const PixelRows stored = {{{{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}},
                               {{{0, 255, 255}, {255, 0, 255}, {10, 20, 30}, {0, 0, 0}}}}};
    UdxImage* original = imageOf(recorded);
    UdxImage* replacement = imageOf(stored);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(replacement, nullptr);
    std::vector<uint8_t> raster;
    ASSERT_TRUE(ZmfImageStream(UdxGetImage(original)->image, &raster));
    zmftest::PixelMap map{4, 2, 16, 32, 16, {}, {}};
    for (const auto& row : stored)
        for (const auto& pixel : row)
            map.rows.insert(map.rows.end(), {0, pixel[0], pixel[1], pixel[2]});
    Bytes pixelMap = map.bytes();
    ASSERT_LE(pixelMap.size(), raster.size());
    pixelMap.resize(raster.size(), 0);
    Screen direct;
    drawImageOf(direct.head(), replacement);
    for (int platform : {2, 4}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << "platform " << platform << " wide " << wide);
            Bytes bytes = record([&](WUdxHead* head) { drawImageOf(head, original); }, platform, wide);
            const size_t at = std::search(bytes.begin(), bytes.end(), raster.begin(), raster.end()) - bytes.begin();
            ASSERT_LT(at, bytes.size());
            std::copy(pixelMap.begin(), pixelMap.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
            // The information record before it: form 16, the image type, then the size twice.
            const bool big = platform == 4;
            Bytes info;
            auto put = [&](uint32_t value, int width) {
                for (int i = 0; i < width; ++i)
                    info.push_back(uint8_t(value >> (8 * (big ? width - 1 - i : i))));
            };
            put(16, 2);
            put(IMG_TYPE_RGB, 2);
            put(uint32_t(raster.size()), 4);
            put(uint32_t(raster.size()), 4);
            const size_t formAt = std::search(bytes.begin(), bytes.end(), info.begin(), info.end()) - bytes.begin();
            ASSERT_LT(formAt, at);
            bytes[formAt + (big ? 1 : 0)] = 32;
            Screen replay;
            ASSERT_EQ(play(bytes, replay), 0);
            EXPECT_EQ(direct.differing(replay), 0);
            EXPECT_EQ(replay.pixel(11, 11), RGB(255, 0, 0));
        }
    }
    UdxReleaseImage(original);
    UdxReleaseImage(replacement);
}

TEST_F(ZmfPlayerTest, RecordingTheSameDrawingTwiceGivesTheSameBytes)
{
    for (const Drawing& drawing : kDrawings) {
        SCOPED_TRACE(drawing.name);
        EXPECT_EQ(record(drawing.draw, 2, true), record(drawing.draw, 2, true));
        EXPECT_EQ(record(drawing.draw, 4, false), record(drawing.draw, 4, false));
    }
}

TEST_F(ZmfPlayerTest, HeaderCarriesBoundsRecordCountAndTexts)
{
    const Bytes bytes = record(containers, 2, true, "one,two");
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    RECT bounds = {};
    ASSERT_EQ(ZmfPlayerGetPageBounds(player, 0, &bounds), 0);
    // Everything drawn: pixels 10..150 across, rows 10..110.
    EXPECT_EQ(bounds.left, 10 * kUnit);
    EXPECT_EQ(bounds.right, 150 * kUnit);
    EXPECT_EQ(bounds.top, (kHeight - 10) * kUnit);
    EXPECT_EQ(bounds.bottom, (kHeight - 110) * kUnit);
    RECT page = {};
    ASSERT_EQ(ZmfPlayerGetPageBounds(player, 1, &page), 0);
    EXPECT_EQ(std::memcmp(&page, &bounds, sizeof page), 0);
    EXPECT_EQ(ZmfPlayerGetPageBounds(player, 2, &page), kZmfUnreadable);
    RECT extent = {};
    ASSERT_EQ(ZmfPlayerGetExtent(player, &extent), 0);
    EXPECT_EQ(std::memcmp(&extent, &bounds, sizeof extent), 0);
    ZmfPlayerClose(player);
    // The keywords, separators replaced, in the INFO list.
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_NE(all.find("IKEY"), std::string::npos);
    EXPECT_NE(all.find("one;two"), std::string::npos);
}

// The bounds of an outlined shape are what its outline covers: a line 12700 wide with an
// arrowhead at its start (a triangle reaching one width beyond the line's end, half a width to
// either side) reaches 12700 left of the line's start, further than half the width.
TEST_F(ZmfPlayerTest, AnOutlinedLineCoversItsArrowhead)
{
    const POINT triangle[4] = {{0, 63500}, {127000, 0}, {0, -63500}, {0, 63500}};
    const BYTE triangleTypes[4] = {0x0C, 0x44, 0x44, 0x48};
    OutlineRecord outline = UdxTestOutline(12700, rgb(0, 0, 0));
    outline.startArrow = ArrowShapeCreate(127000, 4, triangleTypes, triangle);
    ASSERT_NE(outline.startArrow, 0u);
    const Bytes bytes = record(
        [&](WUdxHead* head) {
            EXPECT_EQ(head->BeginPage(), UdxOk);
            const POINT line[2] = {{0, 0}, {100000, 0}};
            const BYTE lineTypes[2] = {0x00, 0x40};
            const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
            EXPECT_EQ(UdxDrawPath(head, &pair, 2, line, lineTypes, nullptr, nullptr), UdxOk);
            EXPECT_EQ(head->EndPage(), UdxOk);
        },
        2, true);
    MemFree(outline.startArrow);
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    RECT bounds = {};
    ASSERT_EQ(ZmfPlayerGetPageBounds(player, 1, &bounds), 0);
    EXPECT_EQ(bounds.left, -12700);
    EXPECT_EQ(bounds.top, 6350);
    EXPECT_EQ(bounds.bottom, -6350);
    ZmfPlayerClose(player);
}

// A file with nothing drawn: no page, layer or page-layer indexes; the master index names the
// page index and the layer indexes with -1; no preview; the player finds no page to play.
TEST_F(ZmfPlayerTest, AFileWithoutPagesHasNoPageIndexes)
{
    for (bool wide : {true, false}) {
        const Bytes bytes = record([](WUdxHead*) {}, 2, wide);
        ASSERT_GT(bytes.size(), 20u + 180u);
        const auto i32 = [&](size_t at) {
            int32_t v = 0;
            std::memcpy(&v, bytes.data() + at, 4);
            return v;
        };
        const auto u16 = [&](size_t at) { return static_cast<int>(bytes[at] | bytes[at + 1] << 8); };
        const std::string all(bytes.begin(), bytes.end());
        for (const char* code : {"page", "ixpg", "ixlr", "DISP"})
            EXPECT_EQ(all.find(code), std::string::npos) << code << (wide ? " tagged" : " compact");
        EXPECT_EQ(i32(20 + 92), -1); // no preview
        const int32_t master = i32(20 + 84);
        ASSERT_GT(master, 0);
        ASSERT_LE(static_cast<size_t>(master) + 14, bytes.size());
        EXPECT_EQ(all.compare(static_cast<size_t>(master), 4, "ixmr"), 0);
        const size_t body = static_cast<size_t>(master) + 8;
        EXPECT_EQ(u16(body), 1);
        EXPECT_EQ(u16(body + 2), kZmfMasterIndexCapacity);
        std::map<int, int32_t> entries;
        for (int i = 0; i < u16(body + 4); ++i)
            entries[u16(body + 6 + 6 * size_t(i))] = i32(body + 8 + 6 * size_t(i));
        EXPECT_EQ(entries[1], master);
        ASSERT_EQ(entries.count(2), 1u);
        ASSERT_EQ(entries.count(3), 1u);
        EXPECT_EQ(entries[2], -1);
        EXPECT_EQ(entries[3], -1);
        ZmfMemFile file(bytes);
        ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
        ASSERT_NE(player, nullptr);
        int pages = -1;
        EXPECT_EQ(ZmfPlayerGetPageCount(player, &pages), 0);
        EXPECT_EQ(pages, 0);
        Screen screen;
        EXPECT_EQ(ZmfPlayerPlay(player, screen.head()), kZmfOk);
        ZmfPlayerClose(player);
    }
}

TEST_F(ZmfPlayerTest, WriterBookKeeping)
{
    ZmfMemFile file;
    ZmfWriterBlock block = {};
    block.stream = const_cast<StreamRec*>(&file.Stream());
    block.wide = 1;
    WUdxHead* head = UdxOpen(UdxDeviceZmfWriter, &block);
    ASSERT_NE(head, nullptr);
    const BYTE preview[4] = {1, 2, 3, 4};
    // A preview outside pages is written once; a second one is refused; inside a page it is
    // passed over.
    EXPECT_EQ(head->StoreDataBlock(preview, 4), UdxOk);
    EXPECT_EQ(head->StoreDataBlock(preview, 4), UdxZmfMisused);
    EXPECT_EQ(head->StoreDataBlock(preview, 0), UdxZmfMisused);
    EXPECT_EQ(head->EndGroup(), UdxOk); // no group open: nothing
    EXPECT_EQ(head->BeginPage(), UdxOk);
    EXPECT_EQ(head->StoreDataBlock(preview, 4), UdxOk);
    // A page in a page belongs to a reference.
    EXPECT_EQ(head->BeginPage(), UdxZmfNoReference);
    LONG first = 0, second = 0, third = 0;
    EXPECT_EQ(head->OpenReference(77, &first), UdxOk);
    EXPECT_EQ(head->BeginPage(), UdxOk);
    EXPECT_EQ(head->EndPage(), UdxOk);
    EXPECT_EQ(head->CloseReference(first), UdxOk);
    EXPECT_EQ(head->OpenReference(77, &second), UdxOk);
    EXPECT_EQ(head->CloseReference(second), UdxOk);
    EXPECT_EQ(head->OpenReference(0, &third), UdxOk);
    EXPECT_EQ(head->CloseReference(third), UdxOk);
    EXPECT_EQ(head->CloseReference(third), UdxFailed);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    // Text definitions do not nest: the second is refused as a failed record.
    EXPECT_EQ(UdxBeginTextDefinition(head, nullptr), UdxOk);
    EXPECT_EQ(UdxBeginTextDefinition(head, nullptr), UdxZmfWriteFailed);
    EXPECT_EQ(UdxEndTextDefinition(head), UdxOk);
    // A layer of the same value twice on a page is refused.
    EXPECT_EQ(head->BeginLayer(3), UdxOk);
    EXPECT_EQ(head->EndLayer(), UdxOk);
    EXPECT_EQ(head->BeginLayer(3), UdxZmfWriteFailed);
    // Pops without their push are refused; an unknown clip kind has no stored form.
    EXPECT_EQ(head->PopClipShape(), UdxZmfBadScope);
    EXPECT_EQ(head->PopTransform(), UdxZmfBadScope);
    UdxClipShape odd = {};
    odd.kind = 9;
    EXPECT_EQ(head->PushClipShape(&odd, 0, 1), UdxZmfNoTranslation);
    EXPECT_EQ(head->EndPage(), UdxOk);
    UdxClose(head);

    const LONG end = mmioSeek(file.Mmio(), 0, SEEK_END);
    const Bytes bytes = file.Bytes(end);
    const std::string all(bytes.begin(), bytes.end());
    EXPECT_EQ(all.find("DISP"), all.rfind("DISP"));
    ZmfMemFile again(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&again.Stream());
    ASSERT_NE(player, nullptr);
    int pages = 0;
    EXPECT_EQ(ZmfPlayerGetPageCount(player, &pages), 0);
    EXPECT_EQ(pages, 1);
    ZmfPlayerClose(player);
}

TEST_F(ZmfPlayerTest, PlayerRefusesBadHandlesAndArguments)
{
    const Bytes bytes = record(shapes, 2, true);
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    Screen screen;
    EXPECT_EQ(ZmfPlayerPlay(nullptr, screen.head()), kZmfBadArgument);
    EXPECT_EQ(ZmfPlayerPlay(player, nullptr), kZmfBadArgument);
    EXPECT_EQ(ZmfPlayerPlayPage(player, 0, screen.head()), kZmfUnreadable);
    EXPECT_EQ(ZmfPlayerPlayPage(player, 2, screen.head()), kZmfUnreadable);
    EXPECT_EQ(ZmfPlayerPlayPage(player, 1, screen.head()), 0);
    ZmfPlayerClose(player);
    ZmfPlayerClose(nullptr);
    EXPECT_EQ(ZmfPlayerOpen(nullptr), nullptr);
}

namespace {

// A file of one page holding the records that write puts through a recorder.
Bytes recordDirect(bool wide, const std::function<void(ZmfRecorder&)>& write, uint32_t pageFlags = 0)
{
    ZmfMemFile file;
    {
        ZmfObjectRegistry registry(0, 0);
        ZmfWriterOptions options;
        options.wide = wide ? 1 : 0;
        ZmfRecorder recorder(file.Stream(), &registry, options);
        EXPECT_EQ(recorder.Begin(), 0);
        AffineMatrix identity;
        MatSetIdentity(&identity);
        int page = 0;
        EXPECT_EQ(recorder.BeginPage(0, identity, nullptr, &page), 0);
        write(recorder);
        EXPECT_EQ(recorder.EndPage(pageFlags, {0, 100000, 100000, 0}, 1), 0);
        EXPECT_EQ(recorder.Finish({0, 100000, 100000, 0}), 0);
    }
    const LONG end = mmioSeek(file.Mmio(), 0, SEEK_END);
    return file.Bytes(end);
}

int progressStops(const ZmfProgress* progress)
{
    return progress->played >= 3;
}

std::vector<std::pair<int32_t, int32_t>> g_progressReports; // (played, total)

int progressNotes(const ZmfProgress* progress)
{
    g_progressReports.emplace_back(progress->played, progress->total);
    return 0;
}

ZmfPlayer* openWithProgress(ZmfMemFile& file, ZmfProgressProc procedure)
{
    ZmfPlayOptions options = {};
    options.progress.procedure = procedure;
    return ZmfPlayerOpenWithOptions(&file.Stream(), &options);
}

} // namespace

TEST_F(ZmfPlayerTest, TooManyUnplayableRecordsStopThePlay)
{
    // Record type 5 is no record the player knows.
    const Bytes bytes = recordDirect(true, [](ZmfRecorder& r) {
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(r.EmptyRecord(5), 0);
    });
    Screen screen;
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(ZmfPlayerPlayPage(player, 1, screen.head()), kZmfTooManyFailures);
    // The whole play reports a failed page as unreadable.
    EXPECT_EQ(ZmfPlayerPlay(player, screen.head()), kZmfUnreadable);
    ZmfPlayerClose(player);
}

namespace {

// What a callback pipeline receives of pages, groups and comments, and which bounds it takes as
// visible: all, none, or all but those lying right of x = 50000 (the group's).
struct BracketCalls {
    enum Visible { kAll, kNone, kNotRight } visible = kAll;
    std::vector<std::string> lines;
};

BracketCalls& bracketsOf(void* user)
{
    return *static_cast<BracketCalls*>(user);
}

UdxCallbackTable bracketTable(BracketCalls* calls)
{
    UdxCallbackTable table = {};
    table.user = calls;
    table.beginPage = [](void* u) -> LONG { return bracketsOf(u).lines.push_back("page"), 0; };
    table.endPage = [](void* u) -> LONG { return bracketsOf(u).lines.push_back("end page"), 0; };
    table.beginGroup = [](void* u) -> LONG { return bracketsOf(u).lines.push_back("group"), 0; };
    table.endGroup = [](void* u) -> LONG { return bracketsOf(u).lines.push_back("end group"), 0; };
    table.passUserData = [](void* u, const void*, LONG) -> LONG {
        return bracketsOf(u).lines.push_back("comment"), 0;
    };
    table.isRectVisible = [](void* u, const POINT* corners) -> LONG {
        const BracketCalls& calls = bracketsOf(u);
        return calls.visible == BracketCalls::kAll ||
               (calls.visible == BracketCalls::kNotRight && std::min(corners[0].x, corners[1].x) < 50000);
    };
    return table;
}

} // namespace

// Page flag 1 keeps the page's own brackets out of the pipeline; a page the pipeline does not
// show is left at once and counts as played; a group it does not show is passed over whole, its
// end included, and the page goes on after it.
TEST_F(ZmfPlayerTest, HiddenPagesAndGroupsAndUnbracketedPages)
{
    struct Case {
        const char* name;
        uint32_t pageFlags;
        BracketCalls::Visible visible;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"shown", 0, BracketCalls::kAll, {"page", "comment", "group", "comment", "end group", "comment", "end page"}},
        {"page flag 1", 1, BracketCalls::kAll, {"comment", "group", "comment", "end group", "comment"}},
        {"page not shown", 0, BracketCalls::kNone, {}},
        {"group not shown", 0, BracketCalls::kNotRight, {"page", "comment", "comment", "end page"}},
    };
    for (bool wide : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (wide ? " tagged" : " compact"));
            const Bytes bytes = recordDirect(
                wide,
                [](ZmfRecorder& r) {
                    ASSERT_EQ(r.Comment("a", 2), 0);
                    ASSERT_EQ(r.BeginGroup(), 0);
                    ASSERT_EQ(r.Comment("b", 2), 0);
                    ASSERT_EQ(r.EndGroup({50800, 50800, 76200, 25400}, 1), 0);
                    ASSERT_EQ(r.Comment("c", 2), 0);
                },
                c.pageFlags);
            ZmfMemFile file(bytes);
            ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
            ASSERT_NE(player, nullptr);
            BracketCalls calls;
            calls.visible = c.visible;
            UdxCallbackTable table = bracketTable(&calls);
            WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
            ASSERT_NE(head, nullptr);
            // Played into the sink itself: the head answers every visibility question with 1.
            WUdxStage* sink = head->GetNext();
            ASSERT_NE(dynamic_cast<WUdxCallbackSink*>(sink), nullptr);
            EXPECT_EQ(ZmfPlayerPlayPage(player, 1, sink), kZmfOk);
            UdxClose(head);
            ZmfPlayerClose(player);
            EXPECT_EQ(calls.lines, c.lines);
        }
    }
}

TEST_F(ZmfPlayerTest, ProgressProcedureStopsThePlay)
{
    const Bytes bytes = record(containers, 2, true);
    ZmfMemFile file(bytes);
    ZmfPlayer* player = openWithProgress(file, progressStops);
    ASSERT_NE(player, nullptr);
    Screen screen;
    EXPECT_EQ(ZmfPlayerPlayPage(player, 1, screen.head()), kZmfStopped);
    // Stopping is not reported as a damaged file.
    EXPECT_EQ(ZmfPlayerPlay(player, screen.head()), kZmfStopped);
    ZmfPlayerClose(player);
}

// A whole play reports progress over the header's record count without starting again at each
// page; a page played alone counts over its own records. Records of types no reader knows are
// not counted.
TEST_F(ZmfPlayerTest, ProgressRunsOverTheWholeFileOrOverOnePage)
{
    FillUniform red = uniform(rgb(255, 0, 0));
    const Bytes bytes = recordDirect(true, [](ZmfRecorder& r) { ASSERT_EQ(r.EmptyRecord(5), 0); });
    const Bytes pages = record(
        [&](WUdxHead* head) {
            for (int page = 0; page < 2; ++page) {
                EXPECT_EQ(head->BeginPage(), UdxOk);
                drawRectPath(head, box(10, 10, 40, 40), &red.header, nullptr);
                drawRectPath(head, box(50, 10, 90, 40), &red.header, nullptr);
                EXPECT_EQ(head->EndPage(), UdxOk);
            }
        },
        2, true);
    ZmfMemFile file(pages);
    ZmfPlayer* player = openWithProgress(file, progressNotes);
    ASSERT_NE(player, nullptr);
    Screen screen;

    g_progressReports.clear();
    ASSERT_EQ(ZmfPlayerPlay(player, screen.head()), kZmfOk);
    ASSERT_GE(g_progressReports.size(), 8u); // two pages of at least four records each
    const int32_t total = g_progressReports.front().second;
    for (size_t i = 0; i < g_progressReports.size(); ++i) {
        EXPECT_EQ(g_progressReports[i].first, static_cast<int32_t>(i + 1)) << i;
        EXPECT_EQ(g_progressReports[i].second, total) << i;
    }
    EXPECT_LE(g_progressReports.back().first, total);

    g_progressReports.clear();
    ASSERT_EQ(ZmfPlayerPlayPage(player, 2, screen.head()), kZmfOk);
    ASSERT_FALSE(g_progressReports.empty());
    EXPECT_EQ(g_progressReports.front().first, 1);
    EXPECT_LT(g_progressReports.front().second, total);
    EXPECT_EQ(g_progressReports.back().first, static_cast<int32_t>(g_progressReports.size()));
    ZmfPlayerClose(player);

    // The unknown record fails but leaves the count at the page's bracket records.
    ZmfMemFile unknown(bytes);
    player = openWithProgress(unknown, progressNotes);
    ASSERT_NE(player, nullptr);
    g_progressReports.clear();
    EXPECT_EQ(ZmfPlayerPlayPage(player, 1, screen.head()), kZmfOk);
    EXPECT_EQ(g_progressReports.size(), 2u); // BeginPage and EndPage
    ZmfPlayerClose(player);
}

// The font-matching option: with it the font mapper's dialog is asked about the faces the file
// names that are not installed; answering it takes the mapping, as playing without the option
// does, and cancelling it leaves those faces to the lookup by name, which gives the default font.
TEST_F(ZmfPlayerTest, FontMatchingAsksTheMappersDialog)
{
    FontNumber serif = -1, fallback = -1;
    uint32_t fallbackStyle = 0;
    ASSERT_TRUE(FMFindFontNumber("Liberation Serif", &serif, nullptr));
    ASSERT_TRUE(FMGetDefaultFont(&fallback, &fallbackStyle));
    const auto words = [](FontNumber font) {
        return [font](WUdxHead* head) {
            FillUniform black = uniform(rgb(0, 0, 0));
            const UdxAttributePair pair = {&black.header, nullptr, nullptr, 0, nullptr};
            const WORD characters[3] = {'R', 'g', 'a'};
            const POINT positions[3] = {at(10, 60), at(50, 60), at(90, 60)};
            EXPECT_EQ(head->DrawTextW(&pair, font, LONG(kFMStyleNormal), 40 * kUnit, 0, nullptr, positions, characters,
                                      3, nullptr),
                      UdxOk);
        };
    };
    // The serif face renamed to one that is not installed (same length).
    Bytes bytes = record(words(serif), 2, false);
    const std::string all(bytes.begin(), bytes.end());
    const size_t name = all.find("Liberation Serif");
    ASSERT_NE(name, std::string::npos);
    std::memcpy(&bytes[name], "Liberation Qerif", 16);

    // Mapping on, asking on.
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    const std::string table = std::string(folder) + "\\fontmap.tbl";
    FMapTable settings;
    settings.settings.enabled = 1;
    settings.settings.ask = 1;
    settings.settings.tolerance = 30;
    // Faces the mapper cannot match go to the serif face: not the default font.
    FMMappingName("Liberation Serif", kFMStyleNormal, settings.settings.defaultSubstitute,
                  sizeof settings.settings.defaultSubstitute);
    FMCloseMappingTable();
    ASSERT_EQ(FMapWriteTable(table.c_str(), settings), kFMapOk);

    const auto played = [&bytes](LONG fontMatching, INT_PTR answer, Screen& screen) {
        platform::WinTestAnswerDialog(27915, answer);
        ZmfMemFile file(bytes);
        ZmfPlayOptions options = {};
        options.fontMatching = fontMatching;
        ZmfPlayer* player = ZmfPlayerOpenWithOptions(&file.Stream(), &options);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(ZmfPlayerPlay(player, screen.head()), 0);
        ZmfPlayerClose(player);
    };
    Screen withoutOption, answered, cancelled, fallbackFont;
    // Without the option a registered cancel is never consulted.
    played(0, IDCANCEL, withoutOption);
    played(1, IDOK, answered);
    played(1, IDCANCEL, cancelled);
    words(fallback)(fallbackFont.head());
    Screen serifFont;
    words(serif)(serifFont.head());
    EXPECT_GT(serifFont.differing(fallbackFont), 0);
    EXPECT_EQ(withoutOption.differing(serifFont), 0);
    EXPECT_EQ(answered.differing(serifFont), 0);
    EXPECT_EQ(cancelled.differing(fallbackFont), 0);
    platform::WinTestClearAnswers();
    FMCloseMappingTable();
    std::remove(platform::PathToHost(table.c_str()).c_str());
}

// A font entry carries the face's PANOSE number, so a file naming a face this machine lacks
// plays in the installed face most like it (a serif for a serif) rather than in the mapping
// table's default substitute, a sans serif face.
TEST_F(ZmfPlayerTest, AMissingFaceIsMappedByTheClassificationItWasRecordedWith)
{
    FontNumber serif = -1, sans = -1;
    ASSERT_TRUE(FMFindFontNumber("Liberation Serif", &serif, nullptr));
    ASSERT_TRUE(FMFindFontNumber("Liberation Sans", &sans, nullptr));
    const auto words = [](FontNumber font) {
        return [font](WUdxHead* head) {
            FillUniform black = uniform(rgb(0, 0, 0));
            const UdxAttributePair pair = {&black.header, nullptr, nullptr, 0, nullptr};
            const WORD characters[3] = {'R', 'g', 'a'};
            const POINT positions[3] = {at(10, 60), at(50, 60), at(90, 60)};
            EXPECT_EQ(head->DrawTextW(&pair, font, LONG(kFMStyleNormal), 40 * kUnit, 0, nullptr, positions, characters,
                                      3, nullptr),
                      UdxOk);
        };
    };
    Bytes bytes = record(words(serif), 2, false);
    const std::string all(bytes.begin(), bytes.end());
    const size_t name = all.find("Liberation Serif");
    ASSERT_NE(name, std::string::npos);
    // The entry's ten classification bytes follow the name and the style word (each field may be
    // padded); they are the serif face's PANOSE number.
    uint8_t panose[10] = {};
    ASSERT_EQ(FMLookupFontMapping(serif, kFMStyleNormal, panose), 1);
    EXPECT_NE(all.find(std::string(reinterpret_cast<const char*>(panose), 10), name), std::string::npos);
    std::memcpy(&bytes[name], "Liberation Qerif", 16);

    // The mapping table as a new one is made: mapping on, never asking, a sans serif default.
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    const std::string table = std::string(folder) + "\\fontmap.tbl";
    FMCloseMappingTable();
    std::remove(platform::PathToHost(table.c_str()).c_str());

    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    Screen played, serifFont, sansFont;
    EXPECT_EQ(ZmfPlayerPlay(player, played.head()), 0);
    ZmfPlayerClose(player);
    words(serif)(serifFont.head());
    words(sans)(sansFont.head());
    EXPECT_GT(serifFont.differing(sansFont), 0);
    EXPECT_EQ(played.differing(serifFont), 0);
    FMCloseMappingTable();
    std::remove(platform::PathToHost(table.c_str()).c_str());
}

namespace {

// Puts value little-endian at offset.
void poke(Bytes& bytes, size_t offset, uint32_t value, int width)
{
    for (int i = 0; i < width && offset + i < bytes.size(); ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t find(const Bytes& bytes, const char* code, size_t from = 0)
{
    const std::string all(bytes.begin(), bytes.end());
    return all.find(code, from);
}

// The offset of the first record of type in the first page chunk of a tagged file.
size_t recordOf(const Bytes& bytes, int type)
{
    size_t at = find(bytes, "page") + 8;
    while (at + 4 <= bytes.size()) {
        const int size = bytes[at] | bytes[at + 1] << 8;
        const int stored = static_cast<int16_t>(bytes[at + 2] | bytes[at + 3] << 8);
        if (stored == type)
            return at;
        if (size < 4)
            break;
        at += static_cast<size_t>(size);
    }
    ADD_FAILURE() << "no record " << type;
    return 0;
}

} // namespace

// Each damage either refuses the file at opening (-1), fails the play, or plays what is sound;
// what matters is that none of them crashes, hangs or allocates without bound (ASan runs).
namespace {

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    int expected; // -1 refused at opening; else the play's result
};

void expectDamages(const Bytes& sound, const std::vector<Damage>& damages)
{
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Bytes bytes = sound;
        damage.apply(bytes);
        Screen screen;
        EXPECT_EQ(play(bytes, screen), damage.expected);
    }
}

} // namespace

TEST_F(ZmfPlayerTest, DamagedFilesAreRefusedOrPlayedInPart)
{
    expectDamages(record(containers, 2, true), {
        {"header cut short", [](Bytes& b) { b.resize(60); }, -1},
        {"file cut in the page", [](Bytes& b) { b.resize(recordOf(b, kZmfRecEndGroup)); }, -1},
        {"width text 3", [](Bytes& b) { b[20 + 52] = '3'; }, -1},
        {"unknown platform", [](Bytes& b) { std::memcpy(&b[20 + 32], "Unknown\0\0\0\0", 12); }, -1},
        {"master index far away", [](Bytes& b) { poke(b, 20 + 84, 0x7FFFFFF0, 4); }, -1},
        {"page index count huge", [](Bytes& b) { poke(b, find(b, "ixpg") + 8, 0xFFFF, 2); }, -1},
        {"layer index count huge", [](Bytes& b) { poke(b, find(b, "ixlr") + 8, 0xFFFF, 2); }, -1},
        {"layer index of the page elsewhere",
         [](Bytes& b) { poke(b, find(b, "ixpg") + 8 + 2 + 2 + 4, uint32_t(find(b, "page")), 4); }, -1},
        {"colour table count huge", [](Bytes& b) { poke(b, find(b, "rclr") + 8, 0xFFFF, 2); }, -1},
        {"page chunk size huge", [](Bytes& b) { poke(b, find(b, "page") + 4, 0x7FFFFFFF, 4); }, kZmfUnreadable},
        {"record size beyond the page",
         [](Bytes& b) { poke(b, recordOf(b, kZmfRecPolyCurve), 0x7FFF, 2); }, kZmfOk},
        {"record size below its header",
         [](Bytes& b) { poke(b, recordOf(b, kZmfRecPolyCurve), 2, 2); }, kZmfOk},
        // Field 2 of the path: tag, length, then the node count.
        {"path node count huge",
         [](Bytes& b) {
             const size_t rec = recordOf(b, kZmfRecPolyCurve);
             const size_t field2 = rec + 4 + (b[rec + 5] | b[rec + 6] << 8);
             poke(b, field2 + 3, 0xFFFF, 2);
         },
         kZmfOk},
        // Field 1 of a path record: tag, length, flag byte, then the fill list: its field 1 tag
        // and length, the fill type, then the uniform fill's list: tag, length, colour number.
        {"colour number beyond the table",
         [](Bytes& b) { poke(b, recordOf(b, kZmfRecPolyCurve) + 4 + 3 + 1 + 3 + 2 + 3, 999, 2); }, kZmfOk},
        // A group record turned into a jump back to the page's first record: played as it
        // says, the page would go round for ever.
        {"jump backwards",
         [](Bytes& b) {
             const size_t rec = recordOf(b, kZmfRecBeginGroup);
             poke(b, rec + 2, kZmfRecJumpAbsolute, 2);
             poke(b, rec + 7, static_cast<uint32_t>(find(b, "page") + 8), 4);
         },
         kZmfUnreadable},
        {"jump beyond the page",
         [](Bytes& b) {
             const size_t rec = recordOf(b, kZmfRecBeginGroup);
             poke(b, rec + 2, kZmfRecJumpAbsolute, 2);
             poke(b, rec + 7, static_cast<uint32_t>(b.size() - 8), 4);
         },
         kZmfUnreadable},
    });
}

// Damaged pattern fills and procedures: a fill whose procedure cannot be played is not drawn,
// and the rest of the page is.
TEST_F(ZmfPlayerTest, DamagedPatternFilesArePlayedInPart)
{
    const Bytes sound = record(patterns, 2, true);
    // The procedure number of the first pattern fill: after the record header, the path
    // record's field 1 (tag and length), its presence byte, the fill's list (tag, length,
    // type), the pattern's list (tag, length).
    const size_t number = recordOf(sound, kZmfRecPolyCurve) + 4 + 3 + 1 + 5 + 3;
    ASSERT_EQ(sound[number], 1);
    ASSERT_EQ(sound[number + 2 + 3 + 16 + 1 + 4], 0x38); // the picture's top: 25400, 0x6338
    // The first entry of the tagged procedure index: count, entry length, list offset, chunk.
    const size_t firstChunk = find(sound, "ixpc") + 8 + 2 + 2 + 4;
    // The texture's group count follows its three names ("Bricks" and two empty ones).
    const size_t groups = find(sound, "Bricks") + 7 + 3 + 3;
    ASSERT_EQ(sound[groups - 6], 1);
    ASSERT_EQ(sound[groups - 3], 1);
    expectDamages(sound, {
        {"fill naming a procedure the file lacks", [&](Bytes& b) { poke(b, number, 999, 2); }, kZmfOk},
        // After the number: the tile's list (tag, length, 16 bytes, 255), then the picture's
        // left, which makes it wider than 32 bits.
        {"pattern picture wider than a 32-bit number",
         [&](Bytes& b) { poke(b, number + 2 + 3 + 16 + 1, 0x80000000u, 4); }, kZmfOk},
        {"procedure index count huge", [](Bytes& b) { poke(b, find(b, "ixpc") + 8, 0xFFFF, 2); }, -1},
        {"procedure chunk on the page", [&](Bytes& b) { poke(b, firstChunk, uint32_t(find(b, "page")), 4); },
         kZmfOk},
        {"procedure chunk beyond the file", [&](Bytes& b) { poke(b, firstChunk, 0x7FFFFFF0, 4); }, kZmfOk},
        {"procedure opening with another record", [](Bytes& b) { poke(b, find(b, "proc") + 8 + 2, 5, 2); },
         kZmfOk},
        {"texture group count huge", [&](Bytes& b) { poke(b, groups, 0xFFFF, 2); }, kZmfOk},
    });
}

// Every byte of a small file set to other values in turn: opening and playing never
// crashes (the sanitizers watch) and always ends.
TEST_F(ZmfPlayerTest, EveryByteDamagedInTurnEndsCleanly)
{
    // Every image played makes a temporary file: the files with images take one value only.
    struct Sample {
        void (*draw)(WUdxHead*);
        int platform;
        bool wide;
        std::vector<uint8_t> values;
    };
    const std::vector<uint8_t> all = {0x00, 0xFF, 0x80};
    for (const Sample& sample : {Sample{containers, 2, true, all}, Sample{containers, 4, false, all},
                                 Sample{bitmaps, 2, true, {0xFF}}, Sample{bitmaps, 4, false, {0xFF}},
                                 Sample{patterns, 2, true, {0x80}}, Sample{containerContents, 4, false, {0x80}},
                                 Sample{richText, 2, true, {0xFF}}, Sample{richText, 4, false, {0xFF}},
                                 Sample{lensesInALayer, 2, true, {0x80}}, Sample{lenses, 4, false, {0x00}}}) {
        const Bytes sound = record(sample.draw, sample.platform, sample.wide);
        Screen screen;
        for (size_t i = 0; i < sound.size(); ++i) {
            for (uint8_t value : sample.values) {
                Bytes bytes = sound;
                bytes[i] = value;
                const int result = play(bytes, screen);
                EXPECT_TRUE(result == -1 || result == 0 || result == kZmfUnreadable || result == kZmfTooManyFailures)
                    << "byte " << i << " result " << result;
            }
        }
    }
}

// The recorded records read back one by one: compact files store every type negated, every
// group's begin record points just past its end record, the page record holds the page's
// bounds, and the header counts every record.
namespace {

// A recorded file of one page opened for reading record by record: its header, master index
// and page index.
struct RecordedFile {
    explicit RecordedFile(const Bytes& bytes) : file(bytes), in(file.Stream(), 0)
    {
        EXPECT_EQ(ZmfReadHeader(&in, &header), kZmfOk);
        reader.reset(new ZmfRecordReader(&in, header.compact, header.scale));
        EXPECT_EQ(reader->ReadIndexIxmr(header.words[3], &master), kZmfOk);
        EXPECT_EQ(reader->ReadIndexIxpg(master[2], &pages), kZmfOk);
        EXPECT_EQ(pages.size(), 1u);
        pages.resize(1);
    }
    ZmfMemFile file;
    ZmfInputStream in;
    ZmfHeader header;
    std::unique_ptr<ZmfRecordReader> reader;
    ZmfMasterIndex master;
    std::vector<ZmfPageIndexEntry> pages;
};

} // namespace

TEST_F(ZmfPlayerTest, ContainerRecordsArePatchedWhenTheyClose)
{
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "tagged" : "compact");
        RecordedFile recorded(record(containers, 2, wide));
        ZmfInputStream& in = recorded.in;
        ZmfRecordReader& reader = *recorded.reader;
        const ZmfHeader& header = recorded.header;
        ASSERT_EQ(in.EnterChunk(kZmfChunkPage, recorded.pages[0].page), kZmfOk);
        reader.SetListEnd(in.ChunkEnd());
        std::vector<uint32_t> groupEnds;
        std::vector<LONG> afterEndGroups;
        int records = 0;
        for (;;) {
            int type = 0, marker = 0, atEnd = 0;
            ASSERT_EQ(reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
            if (atEnd)
                break;
            ++records;
            EXPECT_EQ(marker, wide ? 0 : 1) << "type " << type;
            if (type == kZmfRecBeginPage) {
                ZmfBeginPageBody page;
                ASSERT_EQ(reader.ReadBeginPage(&page), kZmfOk);
                EXPECT_EQ(std::memcmp(&page.bounds, &header.bounds, sizeof page.bounds), 0);
                EXPECT_EQ(page.progressTotal, static_cast<uint32_t>(header.recordCount));
            } else if (type == kZmfRecBeginGroup) {
                ZmfBeginGroupBody group;
                ASSERT_EQ(reader.ReadBeginGroup(&group), kZmfOk);
                groupEnds.push_back(group.end);
            }
            ASSERT_EQ(reader.SkipRecord(), kZmfOk);
            if (type == kZmfRecEndGroup)
                afterEndGroups.push_back(in.Tell());
        }
        EXPECT_EQ(records, header.recordCount);
        // Groups nest: the first opened closes last.
        ASSERT_EQ(groupEnds.size(), 3u);
        ASSERT_EQ(afterEndGroups.size(), 3u);
        EXPECT_EQ(groupEnds[0], static_cast<uint32_t>(afterEndGroups[1]));
        EXPECT_EQ(groupEnds[1], static_cast<uint32_t>(afterEndGroups[0]));
        EXPECT_EQ(groupEnds[2], static_cast<uint32_t>(afterEndGroups[2]));
    }
}

// A metafile kept in temporary storage plays one page fitted into a rectangle: the same pixels
// as drawing the page under the mapping of its bounds onto the rectangle.
TEST_F(ZmfPlayerTest, PageInRectFitsTheDrawingIntoTheTarget)
{
    ASSERT_EQ(TmpStartup(), 1);
    const Bytes bytes = record(shapes, 2, true);
    int block = 0;
    HMMIO file = TmpCreateFile(&block, static_cast<DWORD>(bytes.size()));
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(TmpWrite(file, reinterpret_cast<const char*>(bytes.data()), static_cast<LONG>(bytes.size())),
              static_cast<LONG>(bytes.size()));
    TmpClose(file);

    RECT extent = {};
    {
        ZmfMemFile copy(bytes);
        ZmfPlayer* player = ZmfPlayerOpen(&copy.Stream());
        ASSERT_NE(player, nullptr);
        ASSERT_EQ(ZmfPlayerGetExtent(player, &extent), 0);
        ZmfPlayerClose(player);
    }
    const WorldRect source = {extent.left, extent.top, extent.right, extent.bottom};
    const WorldRect target = box(20, 20, 100, 80);
    Screen direct;
    ASSERT_EQ(direct.head()->PushMapping(&source, &target), UdxOk);
    shapes(direct.head());
    ASSERT_EQ(direct.head()->PopMapping(), UdxOk);
    Screen fitted;
    EXPECT_EQ(ZmfPlayPageInRect(block, 1, &target, fitted.head()), 0);
    EXPECT_GT(direct.inked(), 100);
    EXPECT_EQ(direct.differing(fitted), 0);

    EXPECT_EQ(ZmfPlayPageInRect(0, 1, &target, fitted.head()), kZmfBadArgument);
    EXPECT_EQ(ZmfPlayPageInRect(block + 100, 1, &target, fitted.head()), kZmfBadArgument);
    EXPECT_EQ(ZmfPlayPageInRect(block, 1, nullptr, fitted.head()), kZmfBadArgument);
    EXPECT_EQ(ZmfPlayPageInRect(block, 2, &target, fitted.head()), kZmfUnreadable);
    TmpRelease(block);
    TmpShutdown();
}

// A metafile played into the metafile writer is recorded as a reference inside the writer's
// page; the new file draws what the first one drew.
// Pattern objects are drawn for the new file by the first file's procedures.
TEST_F(ZmfPlayerTest, PlayingIntoTheWriterRecordsTheDrawingAgain)
{
    for (auto draw : {shapes, patterns, containerContents, lenses}) {
        const Bytes first = record(draw, 2, true);
        const Bytes second = record(
            [&](WUdxHead* head) {
                ZmfMemFile file(first);
                ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
                ASSERT_NE(player, nullptr);
                EXPECT_EQ(ZmfPlayerPlay(player, head), 0);
                ZmfPlayerClose(player);
            },
            2, true);
        Screen direct;
        draw(direct.head());
        Screen replay;
        int pages = 0;
        ASSERT_EQ(play(second, replay, &pages), 0);
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(direct.differing(replay), 0);
        if (draw == containerContents) {
            EXPECT_GT(replay.count(0, 160, 0), 500);
            EXPECT_GT(replay.count(255, 0, 0), 500);
        }
        if (draw == patterns) {
            // The objects' colours are there: the tiles were drawn.
            EXPECT_GT(replay.count(255, 0, 0), 500);
            EXPECT_GT(replay.count(0, 0, 255), 100);
            EXPECT_GT(replay.count(0, 160, 0), 500);
        }
    }
}

// A lens keeps its effect: the colour lens inverts the squares beneath it and the magnifying
// lens shows the blue square's left edge twice as far from its centre. Each lens names its
// region, an object of the file in a "plns" chunk, and the page's list names the lens's record.
TEST_F(ZmfPlayerTest, LensesKeepTheirEffectsAndNameTheirRegions)
{
    for (auto draw : {lenses, lensesInALayer}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << (draw == lenses ? "page" : "layer") << (wide ? " tagged" : " compact"));
            const Bytes bytes = record(draw, 2, wide);
            Screen replay;
            ASSERT_EQ(play(bytes, replay), 0);
            EXPECT_EQ(replay.pixel(40, 40), RGB(0, 255, 255)); // red inverted
            EXPECT_EQ(replay.pixel(70, 70), RGB(255, 95, 255)); // green inverted
            EXPECT_EQ(replay.pixel(20, 20), RGB(255, 0, 0));    // outside the lens
            EXPECT_EQ(replay.pixel(98, 45), RGB(0, 0, 255));    // magnified: white without the lens
            EXPECT_EQ(replay.pixel(86, 45), RGB(255, 255, 255));

            RecordedFile recorded(bytes);
            ASSERT_GT(recorded.master[4], 0);
            std::vector<ZmfProcIndexEntry> regions;
            ASSERT_EQ(recorded.reader->ReadIndexIxpc(recorded.master[4], &regions), kZmfOk);
            ASSERT_EQ(regions.size(), 2u);
            for (const ZmfProcIndexEntry& region : regions)
                EXPECT_EQ(region.chunk, static_cast<int32_t>(find(bytes, "plns", region.chunk)));
            // The lenses' records, filed in the list of the page or of the layer.
            int32_t list = recorded.pages[0].references;
            std::vector<ZmfReferenceEntry> references;
            ASSERT_EQ(recorded.reader->ReadReferenceList(list, &references), kZmfOk);
            if (draw == lensesInALayer) {
                ASSERT_EQ(references.size(), 1u);
                EXPECT_EQ(references[0].kind, kZmfTableLayer);
                ZmfLayerIndex layers;
                ASSERT_EQ(recorded.reader->ReadIndexIxlr(recorded.pages[0].layers, &layers), kZmfOk);
                ASSERT_EQ(layers.layers.size(), 1u);
                ASSERT_EQ(recorded.reader->ReadReferenceList(layers.layers[0].references, &references), kZmfOk);
            }
            std::vector<int32_t> lensRecords;
            for (const ZmfReferenceEntry& entry : references) {
                if (entry.key == kZmfReferenceLens)
                    lensRecords.push_back(entry.value);
            }
            ASSERT_EQ(lensRecords.size(), 2u);
            for (int32_t offset : lensRecords) {
                int16_t type = 0;
                std::memcpy(&type, &bytes[static_cast<size_t>(offset) + 2], 2);
                EXPECT_EQ(type, wide ? kZmfRecPolyCurve : -kZmfRecPolyCurve);
            }
            // The page, and the layer holding the lenses, say that they hold lenses.
            ZmfRecordReader& reader = *recorded.reader;
            ASSERT_EQ(recorded.in.EnterChunk(kZmfChunkPage, recorded.pages[0].page), kZmfOk);
            reader.SetListEnd(recorded.in.ChunkEnd());
            int marked = 0;
            for (;;) {
                int type = 0, marker = 0, atEnd = 0;
                ASSERT_EQ(reader.ReadRecordHeader(&type, &marker, &atEnd), kZmfOk);
                if (atEnd)
                    break;
                if (type == kZmfRecBeginPage) {
                    ZmfBeginPageBody body;
                    ASSERT_EQ(reader.ReadBeginPage(&body), kZmfOk);
                    marked += (body.flags & kZmfPageLens) != 0;
                } else if (type == kZmfRecBeginLayer) {
                    ZmfBeginLayerBody body;
                    ASSERT_EQ(reader.ReadBeginLayer(&body), kZmfOk);
                    marked += (body.flags & kZmfLayerLens) != 0;
                }
                ASSERT_EQ(reader.SkipRecord(), kZmfOk);
            }
            EXPECT_EQ(marked, draw == lenses ? 1 : 2);
        }
    }
}

// Fish-eye and wireframe lenses: tagged files keep them (a lens of code 0 whose second
// sub-field holds the settings), so the replay is the direct drawing pixel for pixel; compact
// files have no place for them and keep only the lens shapes' outlines over the squares.
TEST_F(ZmfPlayerTest, FishEyeAndWireframeLensesPlayBackFromTaggedFiles)
{
    Screen direct;
    shapeLenses(direct.head());
    Screen withoutLenses;
    lensSquares(withoutLenses.head());
    ASSERT_GT(direct.differing(withoutLenses), 100) << "the lenses change what lies beneath them";
    for (int platform : {2, 4}) {
        SCOPED_TRACE(platform);
        Screen tagged;
        ASSERT_EQ(play(record(shapeLenses, platform, true), tagged), 0);
        EXPECT_EQ(direct.differing(tagged), 0);
        Screen compact;
        ASSERT_EQ(play(record(shapeLenses, platform, false), compact), 0);
        EXPECT_GT(direct.differing(compact), 100);
        EXPECT_EQ(compact.pixel(70, 70), RGB(0, 160, 0)) << "the green square unchanged beneath the fish-eye's place";
    }
}

// Lenses whose settings the file has no place for keep their shape: tagged files store them as
// a lens of code 0 with a region, compact files without the lens; either plays back the shape's
// outline.
// Lenses inside a procedure name the procedure as their region's container (kind 4). Files of
// other writers may name it by the procedure's object kind (11, 12 or 13), which plays the
// same; any other kind gives the lens nothing beneath it.
TEST_F(ZmfPlayerTest, LensesInsideProceduresNameTheProcedure)
{
    for (int platform : {2, 4}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << "platform " << platform << " wide " << wide);
            const Bytes bytes = record(lensesInAContainer, platform, wide);
            Screen played;
            ASSERT_EQ(play(bytes, played), 0);
            EXPECT_EQ(played.pixel(40, 40), RGB(0, 255, 255)); // red inverted
            EXPECT_EQ(played.pixel(20, 20), RGB(255, 0, 0));   // outside the lens
            EXPECT_EQ(played.pixel(98, 45), RGB(0, 0, 255));   // magnified
            const bool big = platform == 4;
            std::vector<size_t> kinds;
            for (size_t at = find(bytes, "plns"); at != std::string::npos; at = find(bytes, "plns", at + 1))
                kinds.push_back(at + 8);
            ASSERT_EQ(kinds.size(), 2u);
            for (size_t at : kinds)
                EXPECT_EQ(bytes[at + (big ? 1 : 0)] | bytes[at + (big ? 0 : 1)] << 8, kZmfTableObject);
            for (int kind : {11, 12, 13, 7}) {
                SCOPED_TRACE(kind);
                Bytes patched = bytes;
                for (size_t at : kinds)
                    patched[at + (big ? 1 : 0)] = static_cast<uint8_t>(kind);
                Screen replay;
                play(patched, replay);
                if (kind != 7)
                    EXPECT_EQ(played.differing(replay), 0);
                else
                    EXPECT_NE(replay.pixel(40, 40), RGB(0, 255, 255));
            }
        }
    }
}

TEST_F(ZmfPlayerTest, LensesWithoutAStoredFormKeepTheirShape)
{
    for (BYTE kind : {BYTE(5), BYTE(200)}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(kind) << (wide ? " tagged" : " compact"));
            const auto draw = [kind](WUdxHead* head) {
                UdxLensRecord lens = {};
                lens.kind = kind;
                lens.key = 9;
                OutlineRecord black = outlineOf(2, rgb(0, 0, 0));
                const WorldRect r = box(10, 10, 50, 50);
                const POINT points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                         {r.left, r.top}};
                const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
                const UdxAttributePair pair = {nullptr, &black, &lens, 0, nullptr};
                EXPECT_EQ(UdxDrawPath(head, &pair, 5, points, types, &r, nullptr), UdxOk);
            };
            const Bytes bytes = record(draw, 2, wide);
            Screen replay;
            ASSERT_EQ(play(bytes, replay), 0);
            EXPECT_GT(replay.count(0, 0, 0), 100);
            RecordedFile recorded(bytes);
            std::vector<ZmfProcIndexEntry> regions;
            if (recorded.master[4] > 0) {
                ASSERT_EQ(recorded.reader->ReadIndexIxpc(recorded.master[4], &regions), kZmfOk);
            }
            EXPECT_EQ(regions.size(), wide ? 1u : 0u);
        }
    }
}

// Lenses of kinds 6 and 7 have codes in the tagged form but no settings it can hold: the path
// that carries one fails as a failed write. The compact form leaves such lenses out and draws
// the path.
TEST_F(ZmfPlayerTest, LensesOfKindsSixAndSevenFailTheirPathInTheTaggedForm)
{
    for (BYTE kind : {BYTE(6), BYTE(7)}) {
        for (bool wide : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(kind) << (wide ? " tagged" : " compact"));
            const auto draw = [kind, wide](WUdxHead* head) {
                UdxLensRecord lens = {};
                lens.kind = kind;
                lens.key = 9;
                OutlineRecord black = outlineOf(2, rgb(0, 0, 0));
                const WorldRect r = box(10, 10, 50, 50);
                const POINT points[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                         {r.left, r.top}};
                const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
                const UdxAttributePair pair = {nullptr, &black, &lens, 0, nullptr};
                EXPECT_EQ(UdxDrawPath(head, &pair, 5, points, types, &r, nullptr), wide ? UdxZmfWriteFailed : UdxOk);
            };
            (void)record(draw, 2, wide);
        }
    }
}

namespace {

int g_objectsDrawn = 0;

UdxResult countPatternObject(WUdxHead* pipeline, LONG key, void* user)
{
    ++g_objectsDrawn;
    return drawPatternObject(pipeline, key, user);
}

// The procedure index and the reference list of page 1 of a recorded file.
void readStructure(const Bytes& bytes, std::vector<ZmfProcIndexEntry>* procedures,
                   std::vector<ZmfReferenceEntry>* references)
{
    RecordedFile recorded(bytes);
    ASSERT_GT(recorded.master[4], 0);
    ASSERT_EQ(recorded.reader->ReadIndexIxpc(recorded.master[4], procedures), kZmfOk);
    ASSERT_GT(recorded.pages[0].references, 0);
    ASSERT_EQ(recorded.reader->ReadReferenceList(recorded.pages[0].references, references), kZmfOk);
}

} // namespace

// Each pattern object is drawn once, into a procedure of the file that lies inside the page
// behind a jump, and the page's reference list names it.
TEST_F(ZmfPlayerTest, PatternObjectsBecomeProceduresOfTheFile)
{
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "tagged" : "compact");
        g_objectsDrawn = 0;
        const Bytes bytes = record(
            [](WUdxHead* head) {
                patterns(head);
                const UdxClientHooks counting = {countPatternObject, nullptr, nullptr, nullptr, nullptr};
                EXPECT_NE(UdxExchangeClientHooks(head, &counting, nullptr), 0);
                // Both objects are in the file already.
                FillPatternTile again = patternFill(FillTypeVectorPattern, kPatternTriangle);
                drawRectPath(head, box(0, 0, 20, 20), &again.header, nullptr);
            },
            2, wide);
        EXPECT_EQ(g_objectsDrawn, 0);
        std::vector<ZmfProcIndexEntry> procedures;
        std::vector<ZmfReferenceEntry> references;
        readStructure(bytes, &procedures, &references);
        ASSERT_EQ(procedures.size(), 2u);
        const size_t page = find(bytes, "page");
        const size_t firstProcedure = find(bytes, "proc");
        // The triangle serves the full-colour pattern and the texture: one object.
        ASSERT_EQ(references.size(), 2u);
        for (size_t i = 0; i < references.size(); ++i) {
            EXPECT_EQ(references[i].key, 2);
            EXPECT_EQ(references[i].kind, kZmfTableProcedure2);
            EXPECT_EQ(references[i].value, static_cast<int32_t>(i) + 1);
            EXPECT_EQ(procedures[i].chunk, static_cast<int32_t>(find(bytes, "proc", procedures[i].chunk)));
            EXPECT_GT(static_cast<size_t>(procedures[i].chunk), page);
        }
        EXPECT_EQ(static_cast<size_t>(procedures[0].chunk), firstProcedure);
        // The record before the first procedure is the jump over it.
        const size_t jump = recordOf(bytes, wide ? kZmfRecJumpAbsolute : -kZmfRecJumpAbsolute);
        EXPECT_LT(jump, firstProcedure);
    }
}

// A page's reference list names its layers.
TEST_F(ZmfPlayerTest, PageListNamesItsLayers)
{
    RecordedFile recorded(record(containers, 2, true));
    ASSERT_GT(recorded.pages[0].references, 0);
    std::vector<ZmfReferenceEntry> references;
    ASSERT_EQ(recorded.reader->ReadReferenceList(recorded.pages[0].references, &references), kZmfOk);
    ASSERT_EQ(references.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(references[size_t(i)].key, 2);
        EXPECT_EQ(references[size_t(i)].kind, kZmfTableLayer);
        EXPECT_EQ(references[size_t(i)].value, i + 1);
    }
}

// Mapping and transform records are named by offset in the reference list of their page.
TEST_F(ZmfPlayerTest, MappingAndTransformRecordsAreReferencedByTheirPage)
{
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "tagged" : "compact");
        const Bytes bytes = record(
            [](WUdxHead* head) {
                FillUniform red = uniform(rgb(255, 0, 0));
                const WorldRect source = box(0, 0, 80, 60);
                const WorldRect target = box(0, 0, 160, 120);
                EXPECT_EQ(head->PushMapping(&source, &target), UdxOk);
                drawRectPath(head, box(10, 10, 20, 20), &red.header, nullptr);
                EXPECT_EQ(head->PopMapping(), UdxOk);
                AffineMatrix turn;
                MatSetIdentity(&turn);
                MatRotateAbout(&turn, 30000000, 50 * kUnit, 50 * kUnit);
                EXPECT_EQ(head->PushTransform(&turn), UdxOk);
                drawRectPath(head, box(30, 30, 60, 60), &red.header, nullptr);
                EXPECT_EQ(head->PopTransform(), UdxOk);
            },
            2, wide);
        RecordedFile recorded(bytes);
        ASSERT_GT(recorded.pages[0].references, 0);
        std::vector<ZmfReferenceEntry> references;
        ASSERT_EQ(recorded.reader->ReadReferenceList(recorded.pages[0].references, &references), kZmfOk);
        const int types[4] = {kZmfRecPushMappingMode, kZmfRecPopMappingMode, kZmfRecAddGlobalTransfo,
                              kZmfRecRestoreLastGlobalTransfo};
        ASSERT_EQ(references.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(references[i].key, 3);
            const size_t at = static_cast<size_t>(references[i].value);
            ASSERT_LT(at + 4, bytes.size());
            const int stored = static_cast<int16_t>(bytes[at + 2] | bytes[at + 3] << 8);
            EXPECT_EQ(stored, wide ? types[i] : -types[i]) << i;
        }
    }
}

// A pattern whose object is filled with the pattern itself: the player stops going deeper
// after a few levels instead of drawing tiles of tiles for ever.
TEST_F(ZmfPlayerTest, PatternFilledWithItselfPlaysToAnEnd)
{
    const Bytes bytes = record(
        [](WUdxHead* head) {
            useClientPatterns(head);
            FillPatternTile self = patternFill(FillTypeVectorPattern, kPatternOfItself);
            drawRectPath(head, box(10, 10, 100, 100), &self.header, nullptr);
        },
        2, true);
    Screen replay;
    EXPECT_EQ(play(bytes, replay), 0);
    EXPECT_GT(replay.inked(), 1000);
}

// A client that cannot draw a pattern's object fails the drawing that uses it; the file is
// still finished and plays.
TEST_F(ZmfPlayerTest, PatternObjectTheClientCannotDraw)
{
    UdxResult drawn = UdxOk;
    const Bytes bytes = record(
        [&](WUdxHead* head) {
            useClientPatterns(head);
            FillPatternTile unknown = patternFill(FillTypeVectorPattern, 99);
            const POINT points[3] = {at(1, 1), at(50, 1), at(1, 50)};
            const BYTE types[3] = {0x0C, 0x44, 0x48};
            const UdxAttributePair pair = {&unknown.header, nullptr, nullptr, 0, nullptr};
            drawn = UdxDrawPath(head, &pair, 3, points, types, nullptr, nullptr);
        },
        2, true);
    EXPECT_EQ(drawn, UdxZmfWriteFailed);
    Screen replay;
    EXPECT_EQ(play(bytes, replay), 0);
}

// The pipeline's own play of a stored metafile draws every page through the pipeline.
TEST_F(ZmfPlayerTest, PipelinePlaysAStoredMetafile)
{
    const Bytes bytes = record(containers, 2, true);
    Screen direct;
    containers(direct.head());
    Screen played;
    ZmfMemFile file(bytes);
    EXPECT_EQ(UdxPlayMetafile(played.head(), const_cast<StreamRec*>(&file.Stream())), UdxOk);
    EXPECT_EQ(direct.differing(played), 0);
    ZmfMemFile garbage(Bytes(64, 0x41));
    EXPECT_EQ(UdxPlayMetafile(played.head(), const_cast<StreamRec*>(&garbage.Stream())), UdxBadMetafile);
    EXPECT_EQ(UdxPlayMetafile(played.head(), nullptr), UdxBadMetafile);
}

namespace {

// ---- Structured text ----

// The structured-text calls a pipeline receives, one line each; detailed lines carry every
// value that the file stores (compact files keep fewer of them exactly).
struct TextCalls {
    bool detailed = true;
    bool takesStructuredText = false;
    std::vector<std::string> lines;
};

TextCalls& callsOf(void* user)
{
    return *static_cast<TextCalls*>(user);
}

std::string colourOf(const FillRecord* fill)
{
    if (fill == nullptr || fill->type != FillTypeUniform)
        return " no colour";
    const ColorValue& c = reinterpret_cast<const FillUniform*>(fill)->color;
    return " colour " + std::to_string(c.comp[2]) + "," + std::to_string(c.comp[1]) + "," + std::to_string(c.comp[0]);
}

LONG textStream(void* user, const void*)
{
    callsOf(user).lines.push_back("stream");
    return 0;
}

LONG textStreamEnd(void* user)
{
    callsOf(user).lines.push_back("end stream");
    return 0;
}

LONG paragraph(void* user, const void* style)
{
    const auto& s = *static_cast<const RtfParagraphStyle*>(style);
    std::string line = "paragraph" + colourOf(s.fill);
    const int32_t* f = s.fields;
    line += " font " + std::to_string(f[kRtfParaFont]) + " style " + std::to_string(f[kRtfParaStyle]) +
            " alignment " + std::to_string(f[kRtfParaAlignment]);
    if (callsOf(user).detailed) {
        // Size, spacing, rules, tab stops, the indents' rectangle and the indent block.
        for (int i : {kRtfParaSize})
            line += " " + std::to_string(f[i]);
        for (int i = 14; i < 60; ++i)
            line += " " + std::to_string(f[i]);
        for (int i = kRtfParaTabCount; i <= kRtfParaTabCount + 3 * kRtfTabStops; ++i)
            line += " " + std::to_string(f[i]);
        for (int i = kRtfParaOutdent; i < 280; ++i)
            line += " " + std::to_string(f[i]);
    }
    callsOf(user).lines.push_back(line);
    return 0;
}

LONG paragraphEnd(void* user)
{
    callsOf(user).lines.push_back("end paragraph");
    return 0;
}

LONG characterStyle(void* user, const void* style)
{
    const auto& s = *static_cast<const RtfCharacterStyle*>(style);
    std::string line = "style " + std::to_string(s.flags);
    if (s.flags & kRtfCharFont)
        line += " font " + std::to_string(s.font);
    if (s.flags & kRtfCharStyle)
        line += " style " + std::to_string(s.style);
    if ((s.flags & kRtfCharSize) && callsOf(user).detailed)
        line += " size " + std::to_string(s.size);
    if (s.flags & kRtfCharColour)
        line += colourOf(s.fill);
    callsOf(user).lines.push_back(line);
    return 0;
}

LONG characters(void* user, int count, const WORD* text, const void* data)
{
    const auto* values = static_cast<const int32_t*>(data);
    std::string line = "characters ";
    for (int i = 0; i < count; ++i)
        line += std::to_string(text[i]) + ":" + std::to_string(values[i]) + " ";
    callsOf(user).lines.push_back(line);
    return 0;
}

LONG textBlock(void* user, LONG*)
{
    callsOf(user).lines.push_back("text block");
    return 0;
}

// The player asks whether the pipeline takes structured text (and then needs no drawn copy).
LONG playerQuery(void* user, int number, const void*)
{
    return number == UdxCapPlayerQuery && callsOf(user).takesStructuredText ? 1 : 0;
}

// A pipeline that notes the structured-text calls and the text blocks it gets.
class TextCapture {
public:
    explicit TextCapture(bool detailed, bool takesStructuredText = false)
    {
        m_calls.detailed = detailed;
        m_calls.takesStructuredText = takesStructuredText;
        m_table.beginTextBlock = textBlock;
        m_table.queryCapability = playerQuery;
        m_table.beginTextDefinition = textStream;
        m_table.endTextDefinition = textStreamEnd;
        m_table.beginParagraph = paragraph;
        m_table.endParagraph = paragraphEnd;
        m_table.setCharacterStyle = characterStyle;
        m_table.addCharacters = characters;
        m_table.user = &m_calls;
        m_head = UdxOpen(UdxDeviceCallbacks, &m_table);
    }
    ~TextCapture() { UdxClose(m_head); }
    WUdxHead* head() const { return m_head; }
    const std::vector<std::string>& lines() const { return m_calls.lines; }

private:
    UdxCallbackTable m_table = {};
    TextCalls m_calls;
    WUdxHead* m_head = nullptr;
};

} // namespace

// Structured text recorded from a rich text and played back reaches the pipeline as the rich
// text player gave it: the same paragraphs, styles and characters, in tagged files with every
// stored value.
TEST_F(ZmfPlayerTest, StructuredTextPlaysBackAsRecorded)
{
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "tagged" : "compact");
        TextCapture direct(wide);
        richText(direct.head());
        ASSERT_GT(direct.lines().size(), 6u);
        const Bytes bytes = record(richText, 2, wide);
        ZmfMemFile file(bytes);
        ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
        ASSERT_NE(player, nullptr);
        TextCapture replay(wide);
        EXPECT_EQ(ZmfPlayerPlay(player, replay.head()), 0);
        ZmfPlayerClose(player);
        EXPECT_EQ(replay.lines(), direct.lines());
    }
}

namespace {

FillTileParams g_paragraphTile = {};

// One text definition of one paragraph of the style.
void writeParagraph(WUdxHead* head, const RtfParagraphStyle* style)
{
    EXPECT_EQ(UdxBeginTextDefinition(head, nullptr), UdxOk);
    EXPECT_EQ(UdxBeginParagraph(head, style), UdxOk);
    EXPECT_EQ(UdxEndParagraph(head), UdxOk);
    EXPECT_EQ(UdxEndTextDefinition(head), UdxOk);
}

// Records the drawing (platform 2, tagged or compact) and plays it into a callback pipeline
// whose paragraph start is the procedure.
void playParagraphs(const std::function<void(WUdxHead*)>& draw, bool wide,
                    LONG (*beginParagraph)(void*, const void*))
{
    const Bytes bytes = record(draw, 2, wide);
    ZmfMemFile file(bytes);
    ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
    ASSERT_NE(player, nullptr);
    UdxCallbackTable table = {};
    table.beginParagraph = beginParagraph;
    WUdxHead* head = UdxOpen(UdxDeviceCallbacks, &table);
    EXPECT_EQ(ZmfPlayerPlay(player, head), 0);
    UdxClose(head);
    ZmfPlayerClose(player);
}

LONG paragraphTile(void*, const void* style)
{
    const auto& s = *static_cast<const RtfParagraphStyle*>(style);
    if (s.fill != nullptr && s.fill->type == FillTypeTexture)
        g_paragraphTile = reinterpret_cast<const FillPatternTile*>(s.fill)->tile;
    return 0;
}

} // namespace

// A paragraph's texture keeps its tile in tagged files; a compact file keeps only the tile's
// size, which a paragraph has no bounds to relate to: it is one inch.
TEST_F(ZmfPlayerTest, ParagraphTexturesInCompactFilesKeepOnlyTheirTileSize)
{
    const auto paragraph = [](WUdxHead* head) {
        useClientPatterns(head);
        FillTexture texture = relativeTexture();
        auto style = std::make_unique<RtfParagraphStyle>();
        std::memset(style.get(), 0, sizeof *style);
        style->fill = &texture.head.header;
        writeParagraph(head, style.get());
    };
    struct Case {
        bool wide;
        FillTileParams tile;
    };
    const Case cases[] = {
        {true, {25, 25, 10, 0, 0, FillTileRelativeSize}},
        {false, {254000, 254000, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide ? "tagged" : "compact");
        g_paragraphTile = {};
        playParagraphs(paragraph, c.wide, paragraphTile);
        const FillTileParams& t = g_paragraphTile;
        EXPECT_EQ(t.tileWidth, c.tile.tileWidth);
        EXPECT_EQ(t.tileHeight, c.tile.tileHeight);
        EXPECT_EQ(t.firstOffsetX, c.tile.firstOffsetX);
        EXPECT_EQ(t.tileFlags, c.tile.tileFlags);
    }
}

namespace {

RtfParagraphStyle g_playedParagraph = {};

LONG keepParagraph(void*, const void* style)
{
    g_playedParagraph = *static_cast<const RtfParagraphStyle*>(style);
    return 0;
}

} // namespace

// A paragraph's bullet is recorded and played back: on, its character, offset and angle, and
// its font (here the paragraph's own); the second flag only in tagged files.
TEST_F(ZmfPlayerTest, ParagraphBulletsAreRecordedAndPlayedBack)
{
    const auto paragraph = [](WUdxHead* head) {
        auto style = std::make_unique<RtfParagraphStyle>();
        std::memset(style.get(), 0, sizeof *style);
        int32_t* f = style->fields;
        f[kRtfParaSize] = 2540;
        f[kRtfParaBullet] = 1;
        f[kRtfParaBullet + 1] = 1;
        f[kRtfParaBulletFont + 4] = 5080;
        f[kRtfParaBulletChar] = 0x2022;
        f[kRtfParaBulletOffsets] = 254;
        f[kRtfParaBulletOffsets + 1] = -508;
        f[kRtfParaBulletOffsets + 2] = 1800000;
        writeParagraph(head, style.get());
    };
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "tagged" : "compact");
        g_playedParagraph = {};
        playParagraphs(paragraph, wide, keepParagraph);
        const int32_t* f = g_playedParagraph.fields;
        EXPECT_EQ(f[kRtfParaBullet], 1);
        EXPECT_EQ(f[kRtfParaBullet + 1], wide ? 1 : 0);
        EXPECT_EQ(f[kRtfParaBulletFont + 1], f[kRtfParaFont]);
        EXPECT_EQ(f[kRtfParaBulletFont + 4], 5080);
        EXPECT_EQ(f[kRtfParaBulletChar], 0x2022);
        EXPECT_EQ(f[kRtfParaBulletOffsets], 254);
        EXPECT_EQ(f[kRtfParaBulletOffsets + 1], -508);
        EXPECT_EQ(f[kRtfParaBulletOffsets + 2], 1800000);
    }
}

namespace {

// What a played paragraph gives of its stops and its bullet's colour.
struct PlayedStops {
    int count = 0;
    std::vector<int32_t> leaders; // the stops that have one
    int32_t leaderChar = 0;
    int32_t leaderSpacing = 0;
    int32_t lastPosition = 0;
    bool bulletRed = false;
};
PlayedStops g_playedStops;

LONG keepStops(void*, const void* style)
{
    const auto& s = *static_cast<const RtfParagraphStyle*>(style);
    const int32_t* f = s.fields;
    PlayedStops played;
    played.count = f[kRtfParaTabCount];
    for (int i = 0; i < played.count && i < kRtfMaxTabStops; ++i)
        if (f[kRtfParaTabCount + 3 + 3 * i] != 0)
            played.leaders.push_back(i);
    if (played.count > 0 && played.count <= kRtfMaxTabStops)
        played.lastPosition = f[kRtfParaTabCount + 2 + 3 * (played.count - 1)];
    played.leaderChar = f[kRtfParaLeaderChar];
    played.leaderSpacing = f[kRtfParaLeaderSpacing];
    const ColorValue red = rgb(255, 0, 0);
    played.bulletRed = s.bulletFill != nullptr && s.bulletFill->type == FillTypeUniform &&
                       std::memcmp(&reinterpret_cast<const FillUniform*>(s.bulletFill)->color, &red,
                                   sizeof red) == 0;
    g_playedStops = played;
    return 0;
}

} // namespace

// All 64 stops of a paragraph are recorded; tagged files keep which have leaders, the leader
// character and its spacing, which compact files have no room for; both keep the bullet's own
// fill.
TEST_F(ZmfPlayerTest, ParagraphStopsLeadersAndBulletColoursAreRecordedAndPlayedBack)
{
    const auto paragraph = [](WUdxHead* head) {
        FillUniform red = uniform(rgb(255, 0, 0));
        auto style = std::make_unique<RtfParagraphStyle>();
        std::memset(style.get(), 0, sizeof *style);
        int32_t* f = style->fields;
        f[kRtfParaSize] = 2540;
        f[kRtfParaTabCount] = kRtfMaxTabStops;
        for (int i = 0; i < kRtfMaxTabStops; ++i) {
            f[kRtfParaTabCount + 1 + 3 * i] = i % 4;
            f[kRtfParaTabCount + 2 + 3 * i] = (i + 1) * 12700;
            f[kRtfParaTabCount + 3 + 3 * i] = i == 3 || i == 40 ? 1 : 0;
        }
        f[kRtfParaLeaderChar] = '-';
        f[kRtfParaLeaderSpacing] = 4;
        f[kRtfParaBullet] = 1;
        f[kRtfParaBulletChar] = 0x2022;
        style->bulletFill = &red.header;
        writeParagraph(head, style.get());
    };
    struct Case {
        bool wide;
        std::vector<int32_t> leaders;
        int32_t leaderChar;
        int32_t leaderSpacing;
    };
    const Case cases[] = {
        {true, {3, 40}, '-', 4},
        {false, {}, '.', 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wide ? "tagged" : "compact");
        g_playedStops = {};
        playParagraphs(paragraph, c.wide, keepStops);
        EXPECT_EQ(g_playedStops.count, kRtfMaxTabStops);
        EXPECT_EQ(g_playedStops.lastPosition, kRtfMaxTabStops * 12700);
        EXPECT_EQ(g_playedStops.leaders, c.leaders);
        EXPECT_EQ(g_playedStops.leaderChar, c.leaderChar);
        EXPECT_EQ(g_playedStops.leaderSpacing, c.leaderSpacing);
        EXPECT_TRUE(g_playedStops.bulletRed);
    }
}

// A pipeline that takes structured text is not given the drawn text that follows a text
// stream in a tagged file; compact files mark every record and are played whole.
TEST_F(ZmfPlayerTest, DrawnCopyOfStructuredTextIsPassedOver)
{
    const auto drawing = [](WUdxHead* head) {
        richText(head);
        FontNumber font = 0;
        uint32_t style = 0;
        ASSERT_TRUE(FMGetDefaultFont(&font, &style));
        FillUniform blue = uniform(rgb(0, 0, 255));
        const UdxAttributePair pair = {&blue.header, nullptr, nullptr, 0, nullptr};
        LONG word = 0;
        EXPECT_EQ(head->BeginTextBlock(&word), UdxOk);
        const WORD glyphs[2] = {'O', 'K'};
        const POINT positions[2] = {at(10, 60), at(30, 60)};
        EXPECT_EQ(head->DrawTextW(&pair, font, LONG(style), 20 * kUnit, 0, nullptr, positions, glyphs, 2, nullptr),
                  UdxOk);
        EXPECT_EQ(head->EndTextBlock(), UdxOk);
        // A second text object is drawn again.
        EXPECT_EQ(head->BeginTextBlock(&word), UdxOk);
        EXPECT_EQ(head->EndTextBlock(), UdxOk);
    };
    struct Case {
        bool wide;
        bool takesStructuredText;
        int textBlocks;
    };
    // A pipeline without a text call of its own draws text in a text block of its own: the
    // drawn copy counts two blocks.
    for (const Case& c : {Case{true, true, 1}, Case{false, true, 3}, Case{true, false, 3}}) {
        SCOPED_TRACE(testing::Message() << "wide " << c.wide << " structured " << c.takesStructuredText);
        const Bytes bytes = record(drawing, 2, c.wide);
        ZmfMemFile file(bytes);
        ZmfPlayer* player = ZmfPlayerOpen(&file.Stream());
        ASSERT_NE(player, nullptr);
        TextCapture capture(false, c.takesStructuredText);
        EXPECT_EQ(ZmfPlayerPlay(player, capture.head()), 0);
        ZmfPlayerClose(player);
        const auto& lines = capture.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "text block"), c.textBlocks);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "end stream"), 1);
    }
}
