// The import sink's answers to a filter that do not need a presentation: queries, the matrix
// stack, and bitmaps collected at their transformed rectangles.
#include "filters/importsink.h"

#include "document/frame.h"
#include "document/groupframe.h"
#include "foundation/worldrect.h"
#include "imaging/imgtypes.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportSink, QueriesAnswerByKindAndCapabilityNumber)
{
    const struct {
        LONG kind;
        LONG value;
        LONG answer;
    } cases[] = {{0, 5, 1}, {0, 6, 0}, {0, 7, 1}, {0, 18, 1}, {0, 19, 0}, {4, 7, 0}, {6, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CImportSink::Query(c.kind, &c.value), c.answer) << "kind " << c.kind << " value " << c.value;
}

AffineMatrix scaled(double factor)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, factor, factor, 0, 0);
    return m;
}

AffineMatrix moved(LONG dx, LONG dy)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslate(&m, dx, dy);
    return m;
}

POINT through(const AffineMatrix& m, POINT p)
{
    MatTransformPoints(&p, &m, 1);
    return p;
}

// A pushed matrix is applied before the ones pushed earlier; popping with nothing pushed
// answers 1 and leaves the identity.
TEST(ImportSink, PushedMatricesApplyBeforeEarlierOnes)
{
    CImportSink sink;
    EXPECT_EQ(sink.PopTransform(), 1);
    EXPECT_TRUE(MatIsIdentity(&sink.GetCurrentMatrix()));
    const AffineMatrix scale = scaled(2), shift = moved(10, 0);
    EXPECT_EQ(sink.PushTransform(&scale), 0);
    EXPECT_EQ(sink.PushTransform(&shift), 0);
    POINT p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 22);
    EXPECT_EQ(sink.PopTransform(), 0);
    p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 2);
    // Setting a matrix drops every pushed one first.
    EXPECT_EQ(sink.SetTransform(&shift), 0);
    p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(sink.PopTransform(), 0);
    EXPECT_EQ(sink.PopTransform(), 1);
}

TEST(ImportSink, ABitmapIsCollectedAtItsRectangleThroughTheCurrentMatrix)
{
    CImportSink sink;
    EXPECT_FALSE(sink.HasFrames());
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    const AffineMatrix scale = scaled(2);
    sink.PushTransform(&scale);
    const WorldRect rect{-10, 5, 10, -5};
    EXPECT_EQ(sink.DrawBitmap(image, &rect, nullptr), 0);
    EXPECT_TRUE(sink.HasFrames());
    ASSERT_EQ(sink.GetCollection()->GetChildCount(), 1);
    WorldRect at{};
    sink.GetCollection()->GetChildAt(0)->GetRectAtTime(&at, nullptr);
    EXPECT_EQ(at.left, -20);
    EXPECT_EQ(at.top, 10);
    EXPECT_EQ(at.right, 20);
    EXPECT_EQ(at.bottom, -10);
    // Without an image there is nothing to make.
    EXPECT_EQ(sink.DrawBitmap(nullptr, &rect, nullptr), 1);
    UdxReleaseImage(image);
}

} // namespace
