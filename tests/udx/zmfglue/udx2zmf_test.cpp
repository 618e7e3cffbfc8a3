// The metafile glue (device type 10): drawing through a pipeline written as the text form and
// played back lands on the pixels of drawing it directly; capability answers; failures of the
// client and of the start.
#include "udx/zmfglue/udx2zmf.h"

#include "players/zmfplyr/zmftextplay.h"
#include "tests/players/playercanvas.h"
#include "tests/udx/zmfglue/zmfgluetest.h"
#include "udx/udxhead.h"
#include "udx/udxsinks.h"
#include "udx/udximage.h"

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
        ZmfGlueBlock block{};
        block.options = &options;
        block.pictureRect = &picture;
        block.context = memory.handle();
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

TEST_F(ZmfGlueTest, DrawingsPlayBackOnTheirPixels)
{
    static const FillUniform red = UdxTestUniform(UdxTestRgb(255, 0, 0));
    static const FillUniform blue = UdxTestUniform(UdxTestRgb(0, 0, 255));
    static const OutlineRecord black = UdxTestOutline(px(2), UdxTestRgb(0, 0, 0));
    struct Case {
        const char* name;
        Drawing draw;
        ZmfGenOptions options;
        size_t tolerance; // pixels that may differ where the client's units round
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
    const Drawing shapes = [](WUdxHead* h) {
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect rb{px(10), px(50), px(50), px(30)};
        UdxDrawRectangle(h, &pair, px(30), px(40), px(40), px(20), 0, 0, &rb, nullptr);
        const UdxAttributePair bluePair{&blue.header, nullptr, nullptr, 0, nullptr};
        WorldRect eb{px(60), px(100), px(100), px(80)};
        UdxDrawEllipse(h, &bluePair, px(80), px(90), px(20), px(10), 0, 0, 0, 0, &eb, nullptr);
    };
    const Drawing curve = [](WUdxHead* h) {
        POINT points[5] = {{px(10), px(10)}, {px(10), px(100)}, {px(100), px(100)}, {px(100), px(10)}, {px(10), px(10)}};
        const BYTE types[5] = {kClosedStart, UdxNodeControl, UdxNodeControl, UdxNodeCurve, kClosedEnd};
        const UdxAttributePair pair{&red.header, nullptr, nullptr, 0, nullptr};
        WorldRect bounds{px(10), px(100), px(100), px(10)};
        UdxDrawPath(h, &pair, 5, points, types, &bounds, nullptr);
    };
    ZmfGenOptions shapesOn = richOptions();
    shapesOn.shapes = 1;
    const Case cases[] = {
        {"filled square, plain client", square, plainOptions(), 0},
        {"filled square, rich client", square, richOptions(), 0},
        {"outlined square", outlined, richOptions(), 0},
        {"two subpaths for a one-subpath client", twoSquares, plainOptions(), 0},
        {"two subpaths for a several-subpath client", twoSquares, richOptions(), 0},
        {"rectangle and ellipse as paths", shapes, richOptions(), 0},
        {"rectangle and ellipse by the client", shapes, shapesOn, 40},
        {"curve kept", curve, richOptions(), 0},
        {"curve flattened", curve, plainOptions(), 150},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> expected = direct(c.draw);
        std::string text;
        const std::vector<uint8_t> played = roundTrip(c.draw, c.options, &text);
        EXPECT_LE(differing(expected, played), c.tolerance) << c.name << "\n" << text;
        EXPECT_GT(inkOf(m_canvas, kRed).count + inkOf(m_canvas, kBlue).count, 100) << c.name;
    }
}

TEST_F(ZmfGlueTest, CapabilitiesFollowTheOptionWords)
{
    ZmfGenOptions plain = plainOptions(), rich = richOptions();
    rich.textStrings = 1;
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
        {"full-colour pattern", UdxCapFill, &pattern, 0, 0},
        {"text", UdxCapTextTransform, nullptr, 0, 1},
        {"bitmaps", UdxCapClientFeature, nullptr, 0, 1},
        {"stretched pen", UdxCapOutline, &stretched, 0, 1},
        {"dashed outline", UdxCapOutline, &dashed, 0, 0},
        {"raw fills", UdxCapFillPathRaw, nullptr, 1, 1},
        {"image formats", UdxCapImageFormats, nullptr, 0, 1},
        {"clip shapes", UdxCapClipShapes, nullptr, 0, 0},
    };
    for (const ZmfGenOptions* options : {&plain, &rich}) {
        ZmfGlueBlock block{};
        block.options = options;
        block.context = memory.handle();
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
    ZmfGlueBlock block{};
    block.options = &options;
    block.context = memory.handle();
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

} // namespace
