// The transform filter between the head and a recording stage: nested filters, pattern fills
// whose own drawing passes unmapped, a lens filter switched off, and mirrored bounds.
#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "tests/support/points.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udxtransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what reaches the end of the chain. A path with a pattern fill is drawn again through
// the filter given as its nested pipeline, as a sink draws a pattern's tile.
class TransformRecorder : public WUdxStage {
public:
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override
    {
        paths.emplace_back(points, points + count);
        if (bounds)
            pathBounds.push_back(*bounds);
        if (nested && pair && pair->fill && pair->fill->type == FillTypeFullColorPattern) {
            const UdxAttributePair plain = {};
            nested->DrawPath(&plain, count, points, types, nullptr, extent);
        }
        return UdxOk;
    }
    int IsRectVisible(const POINT* a, const POINT* b) override
    {
        visible.push_back(*a);
        visible.push_back(*b);
        return 1;
    }
    UdxResult PushClipShape(const UdxClipShape* shape, int, int) override
    {
        if (shape->kind == UdxClipPath)
            clips.emplace_back(shape->path.points, shape->path.points + shape->path.count);
        return UdxOk;
    }

    WUdxStage* nested = nullptr;
    std::vector<std::vector<POINT>> paths;
    std::vector<WorldRect> pathBounds;
    std::vector<POINT> visible;
    std::vector<std::vector<POINT>> clips;
};

AffineMatrix filterTestMove(double dx, double dy)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslateReal(&m, dx, dy);
    return m;
}

AffineMatrix filterTestScale(double sx, double sy)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, sx, sy, 0, 0);
    return m;
}

class TransformFilterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_library.IsStarted()); }
    // A filter of the matrix and key in front of the recorder; the filter owns the recorder.
    WUdxTransformFilter* filterOver(TransformRecorder* pRecorder, const AffineMatrix& matrix, DWORD key)
    {
        return new WUdxTransformFilter(nullptr, pRecorder, &matrix, key);
    }

    UdxTestLibrary m_library;
    const std::vector<POINT> m_line = {{10, 10}, {30, 20}};
    const BYTE m_types[2] = {UdxNodeMove, UdxNodeLine};
};

TEST_F(TransformFilterTest, TheFilterPushedLastMapsFirst)
{
    // The later push stands nearer the head: scaled by 2 first, then moved by 100.
    auto* pRecorder = new TransformRecorder;
    WUdxTransformFilter* pEarlier = filterOver(pRecorder, filterTestMove(100, 0), 0);
    const AffineMatrix twice = filterTestScale(2, 2);
    WUdxTransformFilter later(nullptr, pEarlier, &twice, 0);
    EXPECT_EQ(later.DrawPath(nullptr, 2, m_line.data(), m_types, nullptr, nullptr), UdxOk);
    ASSERT_EQ(pRecorder->paths.size(), 1u);
    EXPECT_TRUE(SamePoints(pRecorder->paths[0], {{120, 20}, {160, 40}}));
}

TEST_F(TransformFilterTest, APatternFilledPathIsMappedOnceAndItsOwnDrawingPassesUnmapped)
{
    auto* pRecorder = new TransformRecorder;
    WUdxTransformFilter* pFilter = filterOver(pRecorder, filterTestMove(100, 0), 0);
    pRecorder->nested = pFilter;
    UdxFillCopy pattern = {};
    pattern.record.header.type = FillTypeFullColorPattern;
    const UdxAttributePair pair = {&pattern.record.header, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(pFilter->DrawPath(&pair, 2, m_line.data(), m_types, nullptr, nullptr), UdxOk);
    ASSERT_EQ(pRecorder->paths.size(), 2u);
    EXPECT_TRUE(SamePoints(pRecorder->paths[0], {{110, 10}, {130, 20}})) << "the path itself";
    EXPECT_TRUE(SamePoints(pRecorder->paths[1], {{110, 10}, {130, 20}})) << "the pattern's own drawing";
    // After the call the filter maps again.
    EXPECT_EQ(pFilter->DrawPath(nullptr, 2, m_line.data(), m_types, nullptr, nullptr), UdxOk);
    EXPECT_TRUE(SamePoints(pRecorder->paths.back(), {{110, 10}, {130, 20}}));
    delete pFilter;
}

TEST_F(TransformFilterTest, AfterItsLensEndsDrawingPassesButClipShapesAreStillMapped)
{
    auto* pRecorder = new TransformRecorder;
    WUdxTransformFilter* pFilter = filterOver(pRecorder, filterTestMove(0, 50), 7);
    pFilter->EndLensEffect(8);
    EXPECT_EQ(pFilter->DrawPath(nullptr, 2, m_line.data(), m_types, nullptr, nullptr), UdxOk);
    pFilter->EndLensEffect(7);
    EXPECT_EQ(pFilter->DrawPath(nullptr, 2, m_line.data(), m_types, nullptr, nullptr), UdxOk);
    std::vector<POINT> points = m_line;
    BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    UdxClipShape clip = {};
    clip.kind = UdxClipPath;
    clip.path.count = 2;
    clip.path.points = points.data();
    clip.path.types = types;
    EXPECT_EQ(pFilter->PushClipShape(&clip, 1, 1), UdxOk);
    ASSERT_EQ(pRecorder->paths.size(), 2u);
    EXPECT_TRUE(SamePoints(pRecorder->paths[0], {{10, 60}, {30, 70}})) << "another lens's end";
    EXPECT_TRUE(SamePoints(pRecorder->paths[1], m_line)) << "its own lens's end";
    ASSERT_EQ(pRecorder->clips.size(), 1u);
    EXPECT_TRUE(SamePoints(pRecorder->clips[0], {{10, 60}, {30, 70}}));
    delete pFilter;
}

TEST_F(TransformFilterTest, MirroredBoundsKeepTheirCornersInPathsAndAreOrderedForVisibility)
{
    auto* pRecorder = new TransformRecorder;
    WUdxTransformFilter* pFilter = filterOver(pRecorder, filterTestScale(-1, 1), 0);
    const WorldRect bounds = {0, 20, 30, 10};
    EXPECT_EQ(pFilter->DrawPath(nullptr, 2, m_line.data(), m_types, &bounds, nullptr), UdxOk);
    ASSERT_EQ(pRecorder->pathBounds.size(), 1u);
    const WorldRect& mapped = pRecorder->pathBounds[0];
    EXPECT_EQ(mapped.left, 0);
    EXPECT_EQ(mapped.right, -30);
    EXPECT_EQ(mapped.top, 20);
    EXPECT_EQ(mapped.bottom, 10);
    const POINT a = {0, 20}, b = {30, 10};
    EXPECT_EQ(pFilter->IsRectVisible(&a, &b), 1);
    EXPECT_TRUE(SamePoints(pRecorder->visible, {{-30, 20}, {0, 10}}));
    delete pFilter;
}

} // namespace
