#include "psengine/psengine.h"
#include "fonts/fontmanager.h"
#include "fills/fillrecords.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UdxPostScriptSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_head = UdxOpen(UdxDevicePostScript, &m_job.job);
        ASSERT_NE(m_head, nullptr);
        m_sink = m_head->FindLast();
    }
    void TearDown() override { UdxClose(m_head); }
    // What the sink wrote since the last call.
    std::string taken()
    {
        std::string text = m_job.text;
        m_job.text.clear();
        return text;
    }

    UdxTestLibrary m_library;
    PSTestJob m_job;
    WUdxHead* m_head = nullptr;
    WUdxStage* m_sink = nullptr;
};

int CALLBACK countStep(void* data)
{
    ++*static_cast<int*>(data);
    return 0;
}

TEST_F(UdxPostScriptSinkTest, EveryCharacterSentToThePrinterIsAProgressStep)
{
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    FillUniform black = UdxTestUniform(UdxTestRgb(0, 0, 0));
    const UdxAttributePair pair = {&black.header, nullptr, nullptr, 0, nullptr};
    AffineMatrix identity;
    MatSetIdentity(&identity);
    const WORD codes[3] = {'A', 'B', 'C'};
    const POINT positions[3] = {{0, 0}, {25400, 0}, {50800, 0}};
    for (DWORD route : {PrnRoutePrinter, PrnRouteFile}) {
        int steps = 0;
        m_job.job.Flags = (m_job.job.Flags & ~PrnRouteMask) | route;
        m_job.job.StepProgress = countStep;
        m_job.job.ProgressData = &steps;
        ASSERT_EQ(m_sink->BeginTextRun(&pair, &identity, nullptr), UdxOk);
        ASSERT_EQ(m_sink->SelectFont(&pair, font, LONG(style), 254000 / 6, 0), UdxOk);
        EXPECT_EQ(m_sink->DrawGlyphs(3, codes, positions), UdxOk);
        EXPECT_EQ(m_sink->EndTextRun(), UdxOk);
        EXPECT_EQ(steps, route == PrnRoutePrinter ? 3 : 0) << route;
        m_job.job.StepProgress = nullptr;
    }
}

TEST_F(UdxPostScriptSinkTest, ClipRectangleIsAFivePointPathAndClearsOnce)
{
    UdxClipShape shape = {};
    shape.kind = UdxClipRect;
    shape.rect.top = 100;
    shape.rect.left = 0;
    shape.rect.bottom = 0;
    shape.rect.right = 100;
    ASSERT_EQ(m_sink->SetClipPath(&shape), UdxOk);
    const std::string clip = taken();
    EXPECT_EQ(clip.rfind("%SetClippingRegion: 5 points\r\n@rs\r\n@gs @np \r\n", 0), 0u);
    EXPECT_NE(clip.find("eoclip @np\r\n@sv\r\n\r\n\r\n"), std::string::npos);
    EXPECT_EQ(m_sink->ClearClip(), UdxOk);
    EXPECT_EQ(taken(), "%ClearClipping\r\n@rs\r\n@gr\r\n@sv\r\n\r\n");
    EXPECT_EQ(m_sink->ClearClip(), UdxOk);
    EXPECT_EQ(taken(), "");
    shape.kind = UdxClipXBand;
    EXPECT_EQ(m_sink->SetClipPath(&shape), UdxClipFailed);
    EXPECT_EQ(taken(), "");
}

TEST_F(UdxPostScriptSinkTest, RectanglesTouchingTheClipAreVisible)
{
    UdxClipShape shape = {};
    shape.kind = UdxClipRect;
    shape.rect.top = 100;
    shape.rect.right = 100;
    ASSERT_EQ(m_sink->SetClipPath(&shape), UdxOk);
    struct Case {
        const char* name;
        POINT a;
        POINT b;
        int visible;
    };
    const Case cases[] = {
        {"inside", {10, 10}, {20, 20}, 1},
        {"touching the right edge", {100, 10}, {150, 20}, 1},
        {"wholly right", {101, 10}, {150, 20}, 0},
        {"wholly above", {10, 101}, {20, 150}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_sink->IsRectVisible(&c.a, &c.b), c.visible) << c.name;
}

TEST_F(UdxPostScriptSinkTest, HalftoneScreensOutsideTheirRangesAreRefused)
{
    struct Case {
        const char* name;
        LONG angle;
        WORD frequency;
        bool written;
    };
    const Case cases[] = {
        {"angle 360 and frequency 1000", 360000000, 1000, true},
        {"frequency above 1000", 0, 1001, false},
        {"angle above 360", 360000001, 60, false},
    };
    for (const Case& c : cases) {
        PSOptions screen = {};
        screen.screenType = 1;
        screen.screenAngle = c.angle;
        screen.screenFrequency = c.frequency;
        EXPECT_EQ(m_sink->SetHalftoneScreen(&screen), UdxOk) << c.name;
        EXPECT_EQ(!taken().empty(), c.written) << c.name;
    }
    EXPECT_EQ(m_sink->ClearHalftoneScreen(), UdxOk);
    EXPECT_NE(taken(), "");
    EXPECT_EQ(m_sink->ClearHalftoneScreen(), UdxOk);
    EXPECT_EQ(taken(), "");
}

TEST_F(UdxPostScriptSinkTest, MappingOfNoWidthKeepsItsScaleAndArrayModeWrapsIt)
{
    const WorldRect source{0, 100, 0, 0};
    const WorldRect target{0, 200, 0, 0};
    m_job.state.ArrayMode = 1;
    ASSERT_EQ(m_sink->PushMapping(&source, &target), UdxOk);
    const std::string text = taken();
    EXPECT_EQ(text.rfind("@sax [{%PushMappingMode\r\n", 0), 0u);
    EXPECT_NE(text.find("1.000000 2.000000 scale"), std::string::npos);
    EXPECT_NE(text.find("}] @eax\r\n"), std::string::npos);
}

TEST_F(UdxPostScriptSinkTest, FilledShapesWithoutAnOutlineAreSpread)
{
    // A white fill spreads by the whole spread width (0.1 inch, 7.2 points) and is then filled
    // and stroked; an outline of its own or spreading turned off keeps the shape as given.
    FillUniform white = {};
    white.header.type = FillTypeUniform;
    white.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    OutlineRecord none;
    OutlineRecordInitDefault(&none, FALSE);
    struct Case {
        const char* name;
        const OutlineRecord* outline;
        bool autoSpread;
        const char* paint;
        bool spread;
    };
    const Case cases[] = {
        {"no outline", nullptr, true, "B", true},
        {"an outline of kind none", &none, true, "B", true},
        {"spreading off", nullptr, false, "F", false},
    };
    const POINT points[5] = {{0, 0}, {0, 25400}, {25400, 25400}, {25400, 0}, {0, 0}};
    const BYTE types[5] = {PSTestMove | PSTestClose, PSTestLine, PSTestLine, PSTestLine, PSTestLine};
    for (const Case& c : cases) {
        m_job.job.Flags |= PSFlagSeparations;
        m_job.job.Options = c.autoSpread ? PrnOptAutoSpread : 0;
        m_job.job.SpreadWidth = 25400;
        const UdxAttributePair pair = {&white.header, c.outline, nullptr, 0, nullptr};
        taken();
        ASSERT_EQ(m_sink->DrawPath(&pair, 5, points, types, nullptr, nullptr), UdxOk) << c.name;
        const std::vector<std::string> lines = PSTestLines(taken());
        bool painted = false;
        bool widened = false;
        for (const std::string& line : lines) {
            painted = painted || line == c.paint;
            widened = widened || line.find("7.20000 7.20000 0.00000 @w") != std::string::npos;
        }
        EXPECT_TRUE(painted) << c.name;
        EXPECT_EQ(widened, c.spread) << c.name;
    }
}

TEST_F(UdxPostScriptSinkTest, RawLinesAndCapabilities)
{
    EXPECT_EQ(m_sink->WriteRawLine("%%Custom: yes", -1), UdxOk);
    EXPECT_EQ(taken(), "%%Custom: yes\r\n");
    const LONG yes = 1;
    const LONG no = 0;
    EXPECT_EQ(m_sink->QueryCapability(UdxCapImageFormats, &yes), 1);
    EXPECT_EQ(m_sink->QueryCapability(UdxCapImageFormats, &no), 0);
    EXPECT_EQ(m_sink->QueryCapability(UdxCapClipShapes, nullptr), 0);
    EXPECT_EQ(m_sink->QueryCapability(UdxCapMappings, nullptr), 1);
    EXPECT_EQ(m_sink->GetThinLineLimit(), 2147483647);
}

} // namespace

namespace {

// Draws a square into the pipeline it is given; counts its calls.
UdxResult drawSquare(WUdxHead* pipeline, LONG value, void* user)
{
    ++*static_cast<int*>(user);
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect square{0, value, value, 0};
    return pipeline ? UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr) : UdxFailed;
}

TEST_F(UdxPostScriptSinkTest, ClientHooksDrawThroughThePipeline)
{
    int calls = 0;
    const UdxClientHooks hooks = {drawSquare, drawSquare, nullptr, nullptr, &calls};
    UdxClientHooks old = {};
    EXPECT_EQ(m_sink->ExchangeClientHooks(&hooks, &old), 1);
    EXPECT_EQ(old.hookA, nullptr);
    EXPECT_EQ(m_sink->CallClientHookA(100), UdxOk);
    EXPECT_EQ(m_sink->CallClientHookB(100), UdxOk) << "a missing hook answers 0";
    EXPECT_EQ(calls, 1);
    EXPECT_NE(taken().find("@rax"), std::string::npos);
    // A pattern's content goes through a nested pipeline into the same job.
    EXPECT_EQ(m_sink->CallWithSubPipeline(nullptr, 200), UdxOk);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(taken().find("@rax"), std::string::npos);
}

} // namespace
