// The metafile glue (device type 10): drawing through a pipeline written as the text form and
// played back lands on the pixels of drawing it directly; capability answers; failures of the
// client and of the start.
#include "players/zmfglue/udx2zmf.h"

#include "colour/colourfx.h"
#include "fonts/fontmanager.h"
#include "imaging/imgmapped.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/zmfwriter.h"
#include "players/zmfplyr/zmftextplay.h"
#include "tests/players/playercanvas.h"
#include "tests/players/zmf/zmf_test_util.h"
#include "tests/udx/zmfglue/zmfgluetest.h"
#include "udx/udxcontainer.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxlens.h"
#include "udx/udxsinks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace player_canvas;
using namespace zmfglue_test;

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kBlack = RGB(0, 0, 0);

using Drawing = std::function<void(WUdxHead*)>;

// The block of a glue that writes the text form into memory.
ZmfGlueBlock textBlock(const ZmfGenOptions* options, MemoryText& memory)
{
    ZmfGlueBlock block{};
    block.options = options;
    block.context = memory.handle();
    return block;
}

// The canvas is kSize pixels of kUnit world units; every drawing below sits on whole pixels.
LONG px(int pixels)
{
    return LONG(pixels) * kUnit;
}

class ZmfGlueTest : public PlayerCanvasFixture {
protected:
    // The drawing written through the glue with the options, played back onto a fresh canvas;
    // the text form through *text when asked.
    std::vector<uint8_t> roundTrip(const Drawing& draw, const ZmfGenOptions& options, std::string* text = nullptr)
    {
        MemoryText memory;
        WorldRect picture{0, px(kSize), px(kSize), 0};
        ZmfGlueBlock block = textBlock(&options, memory);
        block.pictureRect = &picture;
        WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
        EXPECT_NE(glue, nullptr);
        if (!glue)
            return {};
        draw(glue);
        UdxClose(glue);
        EXPECT_EQ(block.errorCode, 0);
        std::string written = memory.text();
        if (text)
            *text = written;
        m_canvas.fill(RGB(255, 255, 255));
        EXPECT_EQ(ZmfTextPlay(m_head, memory.handle()), 1) << written;
        return m_canvas.bits();
    }

    std::vector<uint8_t> direct(const Drawing& draw)
    {
        m_canvas.fill(RGB(255, 255, 255));
        draw(m_head);
        return m_canvas.bits();
    }

    static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        if (a.size() != b.size())
            return a.size() + b.size();
        size_t n = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            n += std::memcmp(&a[i], &b[i], 3) != 0;
        return n;
    }
};

void drawSquare(WUdxHead* h, const UdxAttributePair& pair, int left, int bottom, int side)
{
    POINT points[5] = {{px(left), px(bottom)},
                       {px(left + side), px(bottom)},
                       {px(left + side), px(bottom + side)},
                       {px(left), px(bottom + side)},
                       {px(left), px(bottom)}};
    const BYTE types[5] = {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd};
    WorldRect bounds{px(left), px(bottom + side), px(left + side), px(bottom)};
    UdxDrawPath(h, &pair, 5, points, types, &bounds, nullptr);
}

// "HH" in 20-pixel capitals, laid out by the font's widths, placed by the matrix.
void drawTwoCapitals(WUdxHead* h, const FillUniform& fill, const AffineMatrix& m, const WorldRect& bounds)
{
    FontNumber font = -1;
    FMFindFontNumber("DejaVu Sans", &font, nullptr);
    const WORD codes[2] = {'H', 'H'};
    const LONG size = px(20);
    FontHandle handle = FMOpenFont(nullptr, font, kFMStyleNormal, size, nullptr, 0, 0);
    int32_t widths[2] = {};
    FMGetCharWidths(handle, codes, 2, widths);
    FMCloseFont(handle);
    const POINT positions[2] = {{0, 0}, {widths[0], 0}};
    const UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    UdxDrawTextW(h, &pair, font, kFMStyleNormal, size, 0, &m, positions, codes, 2, &bounds);
}

TEST_F(ZmfGlueTest, DrawingsPlayBackOnTheirPixels)
{
    static const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    static const FillUniform blue = UdxTestUniform(UdxTestRgb(0, 0, 255));
    static const OutlineRecord black = UdxTestOutline(px(2), UdxTestRgb(0, 0, 0));
    struct Case {
        const char* name;
        Drawing draw;
        ZmfGenOptions options;
        size_t tolerance;    // pixels that may differ where the client's units round
        const char* keyword; // a record the text form must hold
    };
    const Drawing square = [](WUdxHead* h) {
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        drawSquare(h, pair, 10, 10, 40);
    };
    const Drawing outlined = [](WUdxHead* h) {
        const UdxAttributePair pair{&blue.header, &black, nullptr, 0, nullptr};
        drawSquare(h, pair, 20, 30, 50);
    };
    const Drawing twoSquares = [](WUdxHead* h) {
        // One path of two closed subpaths.
        POINT points[10] = {{px(10), px(10)}, {px(30), px(10)}, {px(30), px(30)}, {px(10), px(30)}, {px(10), px(10)},
                            {px(60), px(60)}, {px(90), px(60)}, {px(90), px(90)}, {px(60), px(90)}, {px(60), px(60)}};
        const BYTE types[10] = {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd,
                                kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd};
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect bounds{px(10), px(90), px(90), px(10)};
        UdxDrawPath(h, &pair, 10, points, types, &bounds, nullptr);
    };
    const Drawing ring = [](WUdxHead* h) {
        // A square with a square hole: the hole's subpath lies inside the outer one.
        POINT points[10] = {{px(10), px(10)}, {px(90), px(10)}, {px(90), px(90)}, {px(10), px(90)}, {px(10), px(10)},
                            {px(30), px(30)}, {px(30), px(70)}, {px(70), px(70)}, {px(70), px(30)}, {px(30), px(30)}};
        const BYTE types[10] = {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd,
                                kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd};
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect bounds{px(10), px(90), px(90), px(10)};
        UdxDrawPath(h, &pair, 10, points, types, &bounds, nullptr);
    };
    // The head's emulation filter turns shapes into paths, so the shapes go to the sink itself.
    const Drawing shapes = [](WUdxHead* h) {
        WUdxStage* sink = h->FindLast();
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect rb{px(10), px(50), px(50), px(30)};
        sink->DrawRectangle(&pair, px(30), px(40), px(40), px(20), 0, 0, &rb, nullptr);
        const UdxAttributePair bluePair{&blue.header, nullptr, nullptr, 0, nullptr};
        WorldRect eb{px(60), px(100), px(100), px(80)};
        sink->DrawEllipse(&bluePair, px(80), px(90), px(20), px(10), 0, 0, 0, 0, &eb, nullptr);
    };
    const Drawing curve = [](WUdxHead* h) {
        POINT points[5] = {{px(10), px(10)}, {px(10), px(100)}, {px(100), px(100)}, {px(100), px(10)}, {px(10), px(10)}};
        const BYTE types[5] = {kClosedStart, UdxNodeControl, UdxNodeControl, UdxNodeCurve, kClosedEnd};
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect bounds{px(10), px(100), px(100), px(10)};
        UdxDrawPath(h, &pair, 5, points, types, &bounds, nullptr);
    };
    const Drawing picture = [](WUdxHead* h) {
        // Four by two pixels, top row red, red, blue, blue, bottom row the other way round,
        // each pixel ten canvas pixels wide.
        UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 4, 2, 72000, 72000);
        ASSERT_NE(image, nullptr);
        const BYTE top[12] = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
        const BYTE bottom[12] = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
        MappedImage* variant = UdxGetLargestImageVariant(image, nullptr);
        ASSERT_TRUE(ImgPutMappedRows(variant, 24, 12, 0, 0, 4, 1, top));
        ASSERT_TRUE(ImgPutMappedRows(variant, 24, 12, 0, 1, 4, 1, bottom));
        AffineMatrix m;
        MatSetIdentity(&m);
        MatSetLinear(&m, px(10), 0, 0, px(10));
        m.tx = px(20);
        m.ty = px(80);
        const WorldRect rect{0, 0, 4, -2};
        const UdxAttributePair pair{nullptr, nullptr, nullptr, 0, nullptr};
        UdxDrawBitmap(h, &pair, image, 5, &rect, &m, &rect, 0, 0);
        UdxReleaseImage(image);
    };
    const Drawing text = [](WUdxHead* h) {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatTranslate(&m, px(10), px(10));
        drawTwoCapitals(h, red, m, WorldRect{px(10), px(30), px(40), px(10)});
    };
    const Drawing turnedText = [](WUdxHead* h) {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatRotate(&m, 90000000);
        MatTranslate(&m, px(60), px(20));
        drawTwoCapitals(h, red, m, WorldRect{px(40), px(60), px(60), px(20)});
    };
    ZmfGenOptions boxes = richOptions();
    boxes.textBoxes[1] = 1;
    ZmfGenOptions eightBits = richOptions();
    eightBits.bitmaps24 = 0;
    ZmfGenOptions shapesOn = richOptions();
    shapesOn.shapes = 1;
    ZmfGenOptions strings = richOptions();
    strings.textStrings = 1;
    ZmfGenOptions glyphs = richOptions();
    glyphs.textGlyphs = 1;
    ZmfGenOptions positions = richOptions();
    positions.textPositions = 1;
    const Case cases[] = {
        {"filled square, plain client", square, plainOptions(), 0, "@L"},
        {"filled square, rich client", square, richOptions(), 0, "@L"},
        {"outlined square", outlined, richOptions(), 0, "@uO"},
        {"two subpaths for a one-subpath client", twoSquares, plainOptions(), 0, "@u"},
        {"two subpaths for a several-subpath client", twoSquares, richOptions(), 0, "@m"},
        {"a ring cut into strips for a one-subpath client", ring, plainOptions(), 0, "@u"},
        {"a ring for a several-subpath client", ring, richOptions(), 0, "@m"},
        {"rectangle and ellipse as paths", shapes, richOptions(), 0, "@c"},
        {"rectangle and ellipse by the client", shapes, shapesOn, 0, "@e"},
        {"curve kept", curve, richOptions(), 0, "@C"},
        {"curve flattened", curve, plainOptions(), 150, "@L"},
        {"24-bit picture", picture, richOptions(), 0, "@b24"},
        {"24-bit picture reduced for an 8-bit client", picture, eightBits, 0, "@b8"},
        {"text as outlines", text, richOptions(), 20, "@L"},
        {"text as a string", text, strings, 20, "@t"},
        {"text a glyph at a time", text, glyphs, 20, "@ch"},
        {"text with a position a glyph", text, positions, 20, "@tx"},
        // Turned glyphs are rasterised from outlines by one side and from the font by the other.
        {"turned text in a box", turnedText, boxes, 200, "@tb"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> expected = direct(c.draw);
        const Ink directRed = inkOf(m_canvas, kRed);
        std::string text;
        const std::vector<uint8_t> played = roundTrip(c.draw, c.options, &text);
        const Ink playedRed = inkOf(m_canvas, kRed);
        EXPECT_NEAR(playedRed.count, directRed.count, int(c.tolerance)) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((&playedRed.box.left)[i], (&directRed.box.left)[i], 2)
                << c.name << ": " << boxText(directRed.box) << " / " << boxText(playedRed.box);
        EXPECT_LE(differing(expected, played), c.tolerance) << c.name << "\n" << text;
        EXPECT_GT(inkOf(m_canvas, kRed).count + inkOf(m_canvas, kBlue).count, 100) << c.name;
        EXPECT_GT(countRecords(text, c.keyword), 0) << c.name << "\n" << text;
    }
}

TEST_F(ZmfGlueTest, CapabilitiesFollowTheOptionWords)
{
    ZmfGenOptions plain = plainOptions(), rich = richOptions();
    rich.textStrings = 1;
    rich.fullColourPatterns = 1;
    rich.bitmaps8 = 1;
    MemoryText memory;
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    FillRecord pattern{FillTypeFullColorPattern, 0};
    OutlineRecord stretched = UdxTestOutline(px(1), UdxTestRgb(0, 0, 0));
    stretched.stretch = 50;
    OutlineRecord dashed = UdxTestOutline(px(1), UdxTestRgb(0, 0, 0));
    dashed.flags = OutlineKindDashed;
    struct Case {
        const char* name;
        int number;
        const void* detail;
        int plain, rich;
    };
    const Case cases[] = {
        {"no fill detail", UdxCapFill, nullptr, 1, 1},
        {"fountain", UdxCapFill, &fountain.header, 0, 1},
        {"full-colour pattern", UdxCapFill, &pattern, 0, 1},
        {"text", UdxCapTextTransform, nullptr, 0, 1},
        {"bitmaps", UdxCapClientFeature, nullptr, 0, 1},
        {"stretched pen", UdxCapOutline, &stretched, 0, 1},
        {"dashed outline", UdxCapOutline, &dashed, 0, 0},
        {"raw fills", UdxCapFillPathRaw, nullptr, 1, 1},
        {"image formats", UdxCapImageFormats, nullptr, 0, 1},
        {"clip shapes", UdxCapClipShapes, nullptr, 0, 0},
    };
    for (const ZmfGenOptions* options : {&plain, &rich}) {
        ZmfGlueBlock block = textBlock(options, memory);
        WUdxStage* glue = UdxCreateSink(UdxDeviceZmfGlue, nullptr, &block);
        ASSERT_NE(glue, nullptr);
        for (const Case& c : cases)
            EXPECT_EQ(glue->QueryCapability(c.number, c.detail), options == &plain ? c.plain : c.rich) << c.name;
        EXPECT_EQ(glue->GetFountainSteps(), 30);
        delete glue;
    }
}

// A client whose procedures fail from a given call on.
struct FailingClient {
    ZmfTextProcTable table{};
    int calls = 0;
    int failAt = 0;
};

int failingStep(void* user)
{
    auto* c = static_cast<FailingClient*>(user);
    return ++c->calls >= c->failAt ? 0x6114 : 0;
}

TEST_F(ZmfGlueTest, ClientFailuresReachTheCaller)
{
    FailingClient client;
    client.table.header = [](int, const RECT*, void* user) { return failingStep(user); };
    client.table.openBrace = [](void* user) { return failingStep(user); };
    client.table.closeBrace = [](void* user) { return failingStep(user); };
    client.table.uniformFill = [](int, int, int, int, const char*, int, void* user) { return failingStep(user); };
    client.table.noOutline = [](void* user) { return failingStep(user); };
    client.table.moveTo = [](int, int, void* user) { return failingStep(user); };
    client.table.lineTo = [](int, int, int, void* user) { return failingStep(user); };
    client.table.closePath = [](void* user) { return failingStep(user); };
    client.table.paint = [](void* user) { return failingStep(user); };
    const ZmfGenOptions options = plainOptions();
    const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};

    // The header fails: the glue never starts and answers 701 to every drawing.
    client.failAt = 1;
    ZmfGlueBlock block{};
    block.options = &options;
    block.hostTable = &client.table;
    block.context = &client;
    WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(block.errorCode, 0x6114);
    POINT points[4] = {{0, 0}, {px(10), 0}, {px(10), px(10)}, {0, 0}};
    const BYTE types[4] = {kClosedStart, UdxNodeLine, UdxNodeLine, kClosedEnd};
    EXPECT_EQ(UdxDrawPath(glue, &pair, 4, points, types, nullptr, nullptr), UdxGlueNotStarted);
    UdxClose(glue);

    // A step of the path fails: 700 with the client's code.
    client.calls = 0;
    client.failAt = 5;
    block.errorCode = 0;
    glue = UdxOpen(UdxDeviceZmfGlue, &block);
    ASSERT_NE(glue, nullptr);
    EXPECT_EQ(block.errorCode, 0);
    EXPECT_EQ(UdxDrawPath(glue, &pair, 4, points, types, nullptr, nullptr), UdxGlueGeneratorFailed);
    EXPECT_EQ(block.errorCode, 0x6114);
    EXPECT_EQ(client.calls, 5); // header, brace, no outline, fill, the failing move
    UdxClose(glue);
}

TEST_F(ZmfGlueTest, PolygonsAreFilledAndPolylinesStayOpen)
{
    MemoryText memory;
    const ZmfGenOptions options = plainOptions();
    ZmfGlueBlock block = textBlock(&options, memory);
    WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
    ASSERT_NE(glue, nullptr);
    const ColorValue red = UdxTestRgb(255, 0, 0);
    POINT points[3] = {{0, 0}, {px(10), 0}, {px(10), px(10)}};
    EXPECT_EQ(glue->FillPolygon(points, 3, &red), UdxOk);
    EXPECT_EQ(glue->StrokePolyline(points, 3, &red), UdxOk);
    UdxClose(glue);
    const std::string text = memory.text();
    // The polygon closes with a line back to its start; the polyline has no close.
    EXPECT_EQ(countRecords(text, "@uF"), 1) << text;
    EXPECT_EQ(countRecords(text, "@cl"), 1) << text;
    EXPECT_EQ(countRecords(text, "@p"), 2) << text;
    EXPECT_EQ(countRecords(text, "@uO"), 1) << text;
}

// Draws a red square over the lower-left quarter of a pattern tile of 50800 world units; a
// failing object when the user data says so.
UdxResult drawPatternObject(WUdxHead* pipeline, LONG, void* user)
{
    if (user)
        return UdxFailed;
    static const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    const POINT points[5] = {{0, 0}, {25400, 0}, {25400, 25400}, {0, 25400}, {0, 0}};
    const BYTE types[5] = {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd};
    const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds{0, 25400, 25400, 0};
    return UdxDrawPath(pipeline, &pair, 5, points, types, &bounds, nullptr);
}

TEST_F(ZmfGlueTest, PatternFillsAreSentAsPatternDefinitions)
{
    FillPatternTile pattern{};
    pattern.header.type = FillTypeVectorPattern;
    pattern.patternObject = 7;
    pattern.tile.tileWidth = pattern.tile.tileHeight = 50800;
    pattern.tileRect[1] = pattern.tileRect[2] = 50800;
    ZmfGenOptions options = richOptions();
    options.fullColourPatterns = 1;
    struct Case {
        const char* name;
        void* failing;
        UdxResult result;
        int redPixels;
    };
    const Case cases[] = {
        {"the object tiles the square", nullptr, UdxOk, 400},
        {"a failing object fails the drawing", &options, UdxGlueGeneratorFailed, 0},
    };
    for (const Case& c : cases) {
        MemoryText memory;
        ZmfGlueBlock block = textBlock(&options, memory);
        block.hooks.subPipelineProc = drawPatternObject;
        block.hooks.user = c.failing;
        WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
        ASSERT_NE(glue, nullptr);
        const UdxAttributePair pair{&pattern.header, nullptr, nullptr, 0, nullptr};
        POINT points[5] = {{px(40), px(40)}, {px(80), px(40)}, {px(80), px(80)}, {px(40), px(80)}, {px(40), px(40)}};
        const BYTE types[5] = {kClosedStart, UdxNodeLine, UdxNodeLine, UdxNodeLine, kClosedEnd};
        const WorldRect bounds{px(40), px(80), px(80), px(40)};
        EXPECT_EQ(UdxDrawPath(glue, &pair, 5, points, types, &bounds, nullptr), c.result) << c.name;
        UdxClose(glue);
        const std::string text = memory.text();
        EXPECT_NE(text.find("@vF 50800 50800 0 0 0 0 0 50800 50800 0\r\n{"), std::string::npos) << c.name << text;
        // The definition is closed either way.
        EXPECT_EQ(countRecords(text, "{"), countRecords(text, "}")) << c.name << text;
        m_canvas.fill(RGB(255, 255, 255));
        ZmfTextPlay(m_head, memory.handle());
        const Ink red = inkOf(m_canvas, kRed);
        EXPECT_NEAR(red.count, c.redPixels, 60) << c.name << text;
        if (c.redPixels) {
            EXPECT_GE(red.box.left, 39);
            EXPECT_LE(red.box.right, 80);
        }
    }
    // Without a glue drawing a pattern, a glue cannot be opened without a block.
    EXPECT_EQ(UdxOpen(UdxDeviceZmfGlue, nullptr), nullptr);
}

// A container's contents: red over the whole canvas, which the container's shape clips.
UdxResult drawContainerContents(WUdxHead* pipeline, LONG, void*)
{
    static const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    drawSquare(pipeline, UdxAttributePair{&red.header, nullptr, nullptr, 0, nullptr}, 0, 0, kSize);
    return 1; // go on
}

// A binary metafile's pattern fill or container played into the glue reaches the text form
// drawn by the metafile's own procedure, and plays back as the drawing sent through the glue
// directly with the client drawing the pattern's object or the contents.
TEST_F(ZmfGlueTest, ProceduresOfABinaryMetafileReachTheTextForm)
{
    FillPatternTile pattern{};
    pattern.header.type = FillTypeVectorPattern;
    pattern.patternObject = 7;
    pattern.tile.tileWidth = pattern.tile.tileHeight = 50800;
    pattern.tileRect[1] = pattern.tileRect[2] = 50800;
    UdxContainerRecord container = {9, 0, 0};
    const FillUniform blue = UdxTestUniform(UdxTestRgb(0, 0, 255));
    struct Case {
        const char* name;
        UdxAttributePair pair;
        const char* definition; // in the text form
    };
    const Case cases[] = {
        {"pattern", {&pattern.header, nullptr, nullptr, 0, nullptr}, "@vF 50800 50800 0 0 0 0 0 50800 50800 0\r\n{"},
        {"container", {&blue.header, nullptr, nullptr, 0, &container}, "@uF 0 255 255 0"},
    };
    ZmfGenOptions options = richOptions();
    options.fullColourPatterns = 1;
    UdxClientHooks client{};
    client.subPipelineProc = drawPatternObject;
    client.hookA = drawContainerContents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawing square = [&](WUdxHead* h) { drawSquare(h, c.pair, 40, 40, 40); };
        MemoryText straight;
        ZmfGlueBlock block = textBlock(&options, straight);
        block.hooks = client;
        WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
        ASSERT_NE(glue, nullptr);
        square(glue);
        UdxClose(glue);
        // Reading the text puts the handle back at the picture's start.
        EXPECT_NE(straight.text().find(c.definition), std::string::npos);
        m_canvas.fill(RGB(255, 255, 255));
        ZmfTextPlay(m_head, straight.handle());
        const std::vector<uint8_t> expected = m_canvas.bits();
        ASSERT_GT(inkOf(m_canvas, kRed).count, 300);

        // Recorded into a binary metafile first, then played into a glue that has no client.
        ZmfMemFile file;
        ZmfWriterBlock writer{};
        writer.stream = const_cast<StreamRec*>(&file.Stream());
        writer.wide = 1;
        writer.hooks = client;
        WUdxHead* recording = UdxOpen(UdxDeviceZmfWriter, &writer);
        ASSERT_NE(recording, nullptr);
        square(recording);
        UdxClose(recording);
        ZmfMemFile recorded(file.Bytes(mmioSeek(file.Mmio(), 0, SEEK_END)));
        ZmfPlayer* player = ZmfPlayerOpen(&recorded.Stream());
        ASSERT_NE(player, nullptr);
        MemoryText replayed;
        ZmfGlueBlock second = textBlock(&options, replayed);
        glue = UdxOpen(UdxDeviceZmfGlue, &second);
        ASSERT_NE(glue, nullptr);
        EXPECT_EQ(ZmfPlayerPlay(player, glue), 0);
        UdxClose(glue);
        ZmfPlayerClose(player);
        const std::string text = replayed.text();
        EXPECT_NE(text.find(c.definition), std::string::npos) << text;
        m_canvas.fill(RGB(255, 255, 255));
        ZmfTextPlay(m_head, replayed.handle());
        EXPECT_EQ(differing(m_canvas.bits(), expected), 0u);
    }
}

namespace {

// Two squares and two lenses over them, a colour lens that inverts and a magnifying lens,
// drawn as a view draws: the lenses are captured first when the pipeline wants them, and
// hook B redraws the squares beneath a lens.
void lensSquares(WUdxHead* h)
{
    static const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    static const FillUniform blue = UdxTestUniform(UdxTestRgb(0, 0, 255));
    drawSquare(h, {&red.header, nullptr, nullptr, 0, nullptr}, 10, 10, 40);
    drawSquare(h, {&blue.header, nullptr, nullptr, 0, nullptr}, 70, 20, 40);
}

UdxResult redrawSquares(WUdxHead* h, LONG, void*)
{
    lensSquares(h);
    return 1;
}

void lensShapes(WUdxHead* h)
{
    UdxLensRecord invert = {};
    invert.kind = UdxLensColor;
    invert.key = 5;
    invert.colour.operation = ClrStepInvert;
    invert.colour.rate = 100;
    UdxLensRecord magnify = {};
    magnify.kind = UdxLensMagnify;
    magnify.key = 6;
    magnify.magnify.magnification = 20;
    drawSquare(h, {nullptr, nullptr, &invert, 0, nullptr}, 30, 30, 30);
    drawSquare(h, {nullptr, nullptr, &magnify, 0, nullptr}, 60, 60, 20);
}

void lensScene(WUdxHead* h)
{
    const UdxClientHooks hooks = {nullptr, nullptr, redrawSquares, nullptr, nullptr};
    UdxExchangeClientHooks(h, &hooks, nullptr);
    if (UdxQueryClipCapture(h) != 0) {
        ASSERT_EQ(UdxBeginLensCapture(h, nullptr), UdxOk);
        lensShapes(h);
        ASSERT_EQ(UdxEndLensCapture(h), UdxOk);
    }
    lensSquares(h);
    lensShapes(h);
}

} // namespace

// Lenses reach the text form as what they show: drawn by a client through the glue, and
// recorded into a binary metafile whose player hands the glue what lies beneath each lens.
TEST_F(ZmfGlueTest, LensesReachTheTextFormAsWhatTheyShow)
{
    const std::vector<uint8_t> expected = direct(lensScene);
    const int cyan = inkOf(m_canvas, RGB(0, 255, 255)).count;
    ASSERT_GT(cyan, 300); // the red square inverted beneath the colour lens
    // The clip of each lens is emulated on the glue's paths, whose edges may fall a pixel
    // apart from the display's clip.
    const size_t tolerance = 120;
    EXPECT_LE(differing(expected, roundTrip(lensScene, richOptions())), tolerance);

    for (int platform : {2, 4}) {
        SCOPED_TRACE(platform);
        ZmfMemFile file;
        ZmfWriterBlock writer{};
        writer.stream = const_cast<StreamRec*>(&file.Stream());
        writer.platformKey = platform;
        writer.wide = 1;
        WUdxHead* recording = UdxOpen(UdxDeviceZmfWriter, &writer);
        ASSERT_NE(recording, nullptr);
        lensScene(recording);
        UdxClose(recording);
        ZmfMemFile recorded(file.Bytes(mmioSeek(file.Mmio(), 0, SEEK_END)));
        ZmfPlayer* player = ZmfPlayerOpen(&recorded.Stream());
        ASSERT_NE(player, nullptr);
        const ZmfGenOptions options = richOptions();
        MemoryText text;
        ZmfGlueBlock block = textBlock(&options, text);
        WUdxHead* glue = UdxOpen(UdxDeviceZmfGlue, &block);
        ASSERT_NE(glue, nullptr);
        EXPECT_EQ(ZmfPlayerPlay(player, glue), 0);
        UdxClose(glue);
        ZmfPlayerClose(player);
        // Reading the text puts the handle back at the picture's start.
        const std::string written = text.text();
        m_canvas.fill(RGB(255, 255, 255));
        EXPECT_EQ(ZmfTextPlay(m_head, text.handle()), 1) << written;
        EXPECT_NEAR(inkOf(m_canvas, RGB(0, 255, 255)).count, cyan, 40);
        EXPECT_LE(differing(m_canvas.bits(), expected), tolerance);
    }
}

TEST_F(ZmfGlueTest, EveryCutOfAWrittenPicturePlaysWithoutFault)
{
    const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    const OutlineRecord black = UdxTestOutline(px(1), UdxTestRgb(0, 0, 0));
    std::string text;
    roundTrip(
        [&](WUdxHead* h) {
            const UdxAttributePair pair{&red.header, &black, nullptr, 0, nullptr};
            drawSquare(h, pair, 10, 10, 40);
        },
        richOptions(), &text);
    ASSERT_GT(text.size(), 50u);
    for (size_t length = 0; length < text.size(); ++length) {
        std::string cut = text.substr(0, length);
        MMIOINFO info{};
        info.fccIOProc = FOURCC_MEM;
        info.pchBuffer = cut.data();
        info.cchBuffer = LONG(cut.size());
        HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
        ASSERT_NE(mmio, nullptr);
        const int result = ZmfTextPlay(m_head, mmio);
        EXPECT_TRUE(result == 0 || result == 1) << length;
        mmioClose(mmio, 0);
    }
}

TEST_F(ZmfGlueTest, BadDrawingArgumentsAreRefused)
{
    MemoryText memory;
    const ZmfGenOptions options = richOptions();
    ZmfGlueBlock block = textBlock(&options, memory);
    WUdxStage* glue = UdxCreateSink(UdxDeviceZmfGlue, nullptr, &block);
    ASSERT_NE(glue, nullptr);
    const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
    const BYTE types[3] = {kClosedStart, UdxNodeLine, kClosedEnd};
    EXPECT_EQ(glue->DrawPath(&pair, 3, nullptr, types, nullptr, nullptr), UdxGlueGeneratorFailed);
    EXPECT_EQ(glue->DrawPath(&pair, 0, nullptr, nullptr, nullptr, nullptr), UdxOk);
    const WorldRect rect{0, 0, 4, -2};
    EXPECT_EQ(glue->DrawBitmap(&pair, nullptr, 5, &rect, nullptr, &rect, 0, 0), UdxFailed);
    EXPECT_EQ(glue->DrawBitmap(&pair, nullptr, 9, &rect, nullptr, &rect, 0, 0), UdxOk); // kinds above 5 ignored
    EXPECT_EQ(glue->DrawGlyphs(2, nullptr, nullptr), UdxOk);
    delete glue;

    // Text whose codes a string of bytes cannot hold goes as glyph outlines.
    ZmfGenOptions strings = richOptions();
    strings.textStrings = 1;
    struct Case {
        const char* name;
        WORD codes[2];
    };
    const Case cases[] = {{"a code of 256 or more", {'H', 0x410}}, {"a zero code", {'H', 0}}};
    for (const Case& c : cases) {
        MemoryText text;
        block = textBlock(&strings, text);
        glue = UdxCreateSink(UdxDeviceZmfGlue, nullptr, &block);
        ASSERT_NE(glue, nullptr);
        FontNumber font = -1;
        FMFindFontNumber("DejaVu Sans", &font, nullptr);
        AffineMatrix m;
        MatSetIdentity(&m);
        const WorldRect bounds{0, px(20), px(20), 0};
        ASSERT_EQ(glue->BeginTextRun(&pair, &m, &bounds), UdxOk);
        ASSERT_EQ(glue->SelectFont(&pair, font, kFMStyleNormal, px(20), 0), UdxOk);
        const POINT positions[2] = {{0, 0}, {px(10), 0}};
        // A glyph the font has no outline for ends the run with the outline drawing's result.
        const UdxResult result = glue->DrawGlyphs(2, c.codes, positions);
        EXPECT_TRUE(result == UdxOk || result == UdxClipFailed) << c.name << " " << result;
        ASSERT_EQ(glue->EndTextRun(), UdxOk);
        delete glue;
        const std::string written = text.text();
        EXPECT_EQ(countRecords(written, "@t"), 0) << c.name << written;
        EXPECT_GT(countRecords(written, "@p"), 0) << c.name << written;
    }
}

} // namespace
