// The sink base: device units, text decomposition, shapes as paths and colour transforms.
#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "udx/udx.h"
#include "udx/udxsink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what reaches it.
class RecordingSink : public WUdxSink {
public:
    explicit RecordingSink(WUdxStage* head) : WUdxSink(head) {}
    UdxResult BeginTextRun(const UdxAttributePair* pair, const AffineMatrix*, const WorldRect*) override
    {
        m_log += pair->fill ? "fill;" : "outline;";
        return UdxOk;
    }
    UdxResult EndTextRun() override { return UdxOk; }
    UdxResult SelectFont(const UdxAttributePair*, LONG, LONG, LONG, Angle) override { return UdxOk; }
    UdxResult DrawGlyph(DWORD code, const POINT*) override
    {
        m_codes.push_back(code);
        return UdxOk;
    }
    UdxResult DrawPath(const UdxAttributePair*, int count, const POINT*, const BYTE*, const WorldRect*,
                       WorldRect*) override
    {
        m_pathCounts.push_back(count);
        return UdxOk;
    }
    UdxResult ApplyColorTransform(const ColorTransformChain* chain) override
    {
        m_applied.push_back(chain ? ClrGetTransformStepCount(chain) : -1);
        return UdxOk;
    }

    std::string m_log;
    std::vector<DWORD> m_codes;
    std::vector<int> m_pathCounts;
    std::vector<int> m_applied;
};

ColorTransformStep* newStep()
{
    ColorValue grey = {ClrModelRGB, 0, 0, {128, 128, 128, 0}};
    return ClrNewTransformStep(&grey, 50, ClrStepTint);
}

} // namespace

TEST(UdxSink, DeviceUnitsAreHundredthsOfAnInchTruncatedTowardZero)
{
    RecordingSink sink(nullptr);
    const POINT in[1] = {{-2539, 2540}};
    POINT out[1];
    sink.WorldToDevice(1, in, out);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_EQ(out[0].y, 1);
    const POINT device[1] = {{1, -1}};
    sink.DeviceToWorld(1, device, out);
    EXPECT_EQ(out[0].x, 2540);
    EXPECT_EQ(out[0].y, -2540);
}

TEST(UdxSink, EightBitTextUpToItsZeroKeepsCodesAboveOneHundredTwentySeven)
{
    RecordingSink sink(nullptr);
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    const POINT positions[3] = {};
    EXPECT_EQ(sink.DrawTextA(&pair, 0, 0, 100, 0, nullptr, positions, "a\xE9", -1, nullptr), UdxOk);
    EXPECT_EQ(sink.m_codes, (std::vector<DWORD>{'a', 0xE9}));
}

TEST(UdxSink, SixteenBitTextDrawsFillAndOutlineInTheRecordsOrder)
{
    struct Case {
        const char* name;
        WORD outlineFlags;
        const char* expected;
    };
    const Case cases[] = {
        {"behind", OutlineKindSolid | OutlineBehindFill, "outline;fill;"},
        {"in front", OutlineKindSolid, "fill;outline;"},
        {"kind none", OutlineKindNone, "fill;"},
    };
    for (const Case& c : cases) {
        RecordingSink sink(nullptr);
        FillUniform fill = {};
        fill.header.type = FillTypeUniform;
        OutlineRecord outline = {};
        outline.flags = c.outlineFlags;
        const UdxAttributePair pair = {&fill.header, &outline, nullptr, 0, nullptr};
        const WORD text[] = {'x', 0};
        const POINT positions[1] = {};
        sink.DrawTextW(&pair, 0, 0, 100, 0, nullptr, positions, text, -1, nullptr);
        EXPECT_EQ(sink.m_log, c.expected) << c.name;
    }
}

TEST(UdxSink, RectanglesBecomeFiveOrSeventeenNodePaths)
{
    RecordingSink sink(nullptr);
    const UdxAttributePair pair = {};
    EXPECT_EQ(sink.DrawRectangle(&pair, 0, 0, 1000, 500, 0, 0, nullptr, nullptr), UdxOk);
    EXPECT_EQ(sink.DrawRectangle(&pair, 0, 0, 1000, 500, 100, 0, nullptr, nullptr), UdxOk);
    EXPECT_EQ(sink.m_pathCounts, (std::vector<int>{5, 17}));
}

TEST(UdxSink, ColourTransformsSuspendUntilEveryPushInsideIsPopped)
{
    RecordingSink sink(nullptr);
    EXPECT_EQ(sink.PushColorTransform(newStep()), UdxOk); // A
    EXPECT_EQ(sink.PushColorTransform(nullptr), UdxOk);   // suspend
    ColorTransformChain* three = ClrNewTransformChain();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ClrAddTransformStep(three, newStep()));
    EXPECT_EQ(sink.PushColorTransformChain(three), UdxOk);
    ClrFreeTransformChain(three);
    EXPECT_EQ(sink.PopColorTransform(3), UdxOk);
    EXPECT_EQ(sink.GetColorTransforms(), nullptr) << "still suspended";
    EXPECT_EQ(sink.PopColorTransform(1), UdxOk);
    ASSERT_NE(sink.GetColorTransforms(), nullptr);
    EXPECT_EQ(ClrGetTransformStepCount(sink.GetColorTransforms()), 1);
    EXPECT_EQ(sink.PopColorTransform(1), UdxOk);
    EXPECT_EQ(sink.GetColorTransforms(), nullptr);
    EXPECT_EQ(sink.m_applied.back(), -1) << "an emptied chain is freed and null applied";
}

TEST(UdxSink, MappingsNeedADeviceMappingAndAPushToPop)
{
    RecordingSink sink(nullptr);
    const WorldRect source = {0, 100, 100, 0}, target = {0, 200, 200, 0};
    EXPECT_EQ(sink.PushMapping(&source, &target), UdxFailed);
    EXPECT_EQ(sink.PopMapping(), UdxFailed);
}
