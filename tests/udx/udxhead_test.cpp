// The pipeline head: the chain it builds, abort, on-demand filters and lens captures.
#include "colour/colourfx.h"
#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxclipfilter.h"
#include "udx/udxcontainer.h"
#include "udx/udxemulation.h"
#include "udx/udxtransform.h"
#include "udx/dispglue/displaysink.h"

#include <gtest/gtest.h>

namespace {

class HeadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_sdc = SdcCreateCompatibleDC(nullptr);
        ASSERT_NE(m_sdc, nullptr);
        m_bitmap = CreateBitmap(32, 32, 1, 32, nullptr);
        m_old = SelectObject(m_sdc->hdc, m_bitmap);
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
        m_head = UdxOpen(UdxDeviceDisplay, &m_context);
        ASSERT_NE(m_head, nullptr);
    }
    void TearDown() override
    {
        UdxClose(m_head);
        SelectObject(m_sdc->hdc, m_old);
        DeleteObject(m_bitmap);
        SdcDeleteDC(m_sdc);
    }
    int chainLength() const
    {
        int n = 0;
        for (WUdxStage* s = m_head; s; s = s->GetNext())
            ++n;
        return n;
    }

    UdxTestLibrary m_library;
    ScaledDC* m_sdc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_head = nullptr;
};

UdxResult CountingHook(WUdxHead*, LONG, void* user)
{
    ++*static_cast<int*>(user);
    return 1;
}

} // namespace

TEST_F(HeadTest, ADisplayGetsEmulationAndClipPathFiltersInFrontOfItsSink)
{
    WUdxStage* first = m_head->GetNext();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<WUdxEmulationFilter*>(first), nullptr);
    EXPECT_NE(dynamic_cast<WUdxClipPathFilter*>(first->GetNext()), nullptr);
    EXPECT_NE(dynamic_cast<WUdxDisplaySink*>(first->GetNext()->GetNext()), nullptr);
    EXPECT_EQ(first->GetNext()->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(UdxGetDeviceType(m_head), UdxDeviceDisplay);
}

TEST_F(HeadTest, AnAbortStopsDrawingButNotTransforms)
{
    m_head->Abort();
    const POINT points[2] = {{0, 0}, {10, 10}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    const UdxAttributePair pair = {};
    EXPECT_EQ(UdxDrawPath(m_head, &pair, 2, points, types, nullptr, nullptr), UdxAborted);
    EXPECT_EQ(UdxGetDrawCount(m_head), 0);
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    EXPECT_EQ(UdxPushTransform(m_head, &matrix), UdxOk);
    EXPECT_EQ(UdxPopTransform(m_head), UdxOk);
}

TEST_F(HeadTest, PopsWithoutTheirPushAnswerWrongNestingAndChangeNothing)
{
    const int length = chainLength();
    EXPECT_EQ(UdxPopTransform(m_head), UdxWrongNesting);
    EXPECT_EQ(UdxPopColorEffect(m_head), UdxWrongNesting);
    EXPECT_EQ(UdxEndPicture(m_head), UdxWrongNesting);
    EXPECT_EQ(UdxEndLensCapture(m_head), UdxWrongNesting);
    EXPECT_EQ(chainLength(), length);
}

TEST_F(HeadTest, AContainerFilterLivesForOneDrawingAndCallsHookAOncePerPiece)
{
    int calls = 0;
    UdxClientHooks hooks = {nullptr, CountingHook, nullptr, nullptr, &calls};
    EXPECT_EQ(UdxExchangeClientHooks(m_head, &hooks, nullptr), 1);
    const int length = chainLength();
    // Two closed squares inside the 32-pixel device, the second starting a new group.
    const POINT points[10] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                              {20, 0}, {30, 0}, {30, 10}, {20, 10}, {20, 0}};
    const BYTE types[10] = {0x0C, 0x44, 0x44, 0x44, 0x48, 0x0E, 0x44, 0x44, 0x44, 0x48};
    UdxContainerRecord container = {5, 0, 9};
    const UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, &container};
    EXPECT_EQ(UdxDrawPath(m_head, &pair, 10, points, types, nullptr, nullptr), UdxOk);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(container.pass, 0);
    EXPECT_EQ(chainLength(), length);
}

TEST_F(HeadTest, ColourEffectsStackBehindTheHeadAndPopNearestFirst)
{
    const int length = chainLength();
    ColorValue grey = {ClrModelRGB, 0, 0, {128, 128, 128, 0}};
    ColorTransformStep* step = ClrNewTransformStep(&grey, 50, ClrStepTint);
    EXPECT_EQ(UdxPushColorEffect(m_head, step), UdxOk);
    EXPECT_EQ(UdxPushColorEffect(m_head, step), UdxOk);
    ClrFreeTransformStep(step);
    EXPECT_EQ(chainLength(), length + 2);
    EXPECT_EQ(UdxPopColorEffect(m_head), UdxOk);
    EXPECT_EQ(UdxPopColorEffect(m_head), UdxOk);
    EXPECT_EQ(chainLength(), length);
}

TEST_F(HeadTest, ALensCaptureEndsOnlyWithTheCaptureFilterRightBehindTheHead)
{
    ASSERT_EQ(UdxBeginLensCapture(m_head, nullptr), UdxOk);
    EXPECT_EQ(UdxBeginLensCapture(m_head, nullptr), UdxWrongNesting);
    ColorValue grey = {ClrModelRGB, 0, 0, {128, 128, 128, 0}};
    ColorTransformStep* step = ClrNewTransformStep(&grey, 50, ClrStepTint);
    ASSERT_EQ(UdxPushColorEffect(m_head, step), UdxOk);
    ClrFreeTransformStep(step);
    EXPECT_EQ(UdxEndLensCapture(m_head), UdxWrongNesting);
    EXPECT_EQ(UdxPopColorEffect(m_head), UdxOk);
    EXPECT_EQ(UdxEndLensCapture(m_head), UdxOk);
}

TEST_F(HeadTest, AMappingUnderAClipOnTheDeviceIsEmulatedByTheHead)
{
    const int length = chainLength();
    UdxClipShape clip = {};
    clip.kind = UdxClipRect;
    clip.rect = {30, 0, 0, 30};
    ASSERT_EQ(UdxPushClipShape(m_head, &clip, 0), UdxOk);
    EXPECT_EQ(m_head->IsClipPathOnDevice(), 1);
    EXPECT_EQ(m_head->IsClipEmulated(), 0);
    const WorldRect source = {0, 100, 100, 0}, target = {1000, 3000, 3000, 1000};
    ASSERT_EQ(UdxPushMapping(m_head, &source, &target), UdxOk);
    EXPECT_EQ(chainLength(), length + 1);
    POINT p = {50, 50}, device;
    ASSERT_NE(m_head->FindTransformFilter(), nullptr);
    POINT mapped = p;
    MatTransformPoints(&mapped, &static_cast<WUdxTransformFilter*>(m_head->FindTransformFilter())->GetMatrix(), 1);
    EXPECT_EQ(mapped.x, 2000);
    EXPECT_EQ(mapped.y, 2000);
    (void)device;
    EXPECT_EQ(UdxPopMapping(m_head), UdxOk);
    EXPECT_EQ(UdxPopClipShape(m_head), UdxOk);
    EXPECT_EQ(chainLength(), length);
}

TEST(UdxLibrary, StartAndStopCountUsersAndAnUnmatchedStopChangesNothing)
{
    UdxTestConfiguration configuration;
    ASSERT_TRUE(configuration.IsReady());
    EXPECT_EQ(UdxUseCount(), 0);
    EXPECT_EQ(UdxShutdown(), 1);
    EXPECT_EQ(UdxUseCount(), 0);
    ASSERT_EQ(UdxStartup(), 1);
    ASSERT_EQ(UdxStartup(), 1);
    EXPECT_EQ(GduUseCount(), 1);
    UdxShutdown();
    EXPECT_EQ(GduUseCount(), 1);
    UdxShutdown();
    EXPECT_EQ(GduUseCount(), 0);
    EXPECT_EQ(UdxUseCount(), 0);
}
