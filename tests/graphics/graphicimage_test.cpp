// Graphic images: a bitmap in the object's bounds that scales and moves but never turns, shared
// by its clones, and stored without its pixels.
#include "graphics/graphicimage.h"

#include "graphics/affinematrix.h"
#include "imaging/imgtypes.h"
#include "tests/graphics/groupobjects.h"
#include "tests/support/archivebytes.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

namespace {

class GraphicImageTest : public ::testing::Test {
protected:
    void SetUp() override { m_pImage = UdxCreateImage(IMG_TYPE_RGB, nullptr, 4, 3, 0, 0); }
    void TearDown() override { EXPECT_EQ(UdxReleaseImage(m_pImage), 0); }

    UdxImage* m_pImage = nullptr;
};

TEST_F(GraphicImageTest, OnlyMatricesThatKeepTheAxesMoveAndScaleIt)
{
    struct Case {
        const char* name;
        WAffineMatrix matrix;
        int expectedResult;
        WorldRect expected;
    };
    WAffineMatrix turned;
    turned.RotateAbout(450, 0, 0);
    WAffineMatrix doubled;
    doubled.ScaleAbout(2.0f, 2.0f, 0, 0);
    WAffineMatrix moved;
    moved.Translate(-10, 5);
    WAffineMatrix skewed;
    skewed.SkewAbout(100, 0, 0, 0);
    const Case cases[] = {
        {"a turn is refused", turned, 0, {100, 300, 500, -200}},
        {"a skew is refused", skewed, 0, {100, 300, 500, -200}},
        {"doubled about the origin", doubled, 1, {200, 600, 1000, -400}},
        {"moved", moved, 1, {90, 305, 490, -195}},
    };
    for (const Case& c : cases) {
        WGraphicImage image(m_pImage, {100, 300, 500, -200});
        EXPECT_EQ(image.Transform(c.matrix), c.expectedResult) << c.name;
        ExpectRect(BoundsOf(image), c.expected);
    }
    WGraphicImage image(m_pImage, {0, 1, 1, 0});
    EXPECT_EQ(image.AllowsRotation(), 0);
    EXPECT_EQ(image.AllowsSkew(), 0);
}

TEST_F(GraphicImageTest, ACloneKeepsTheImageAfterTheFirstObjectGoes)
{
    auto* pFirst = new WGraphicImage(m_pImage, {0, 10, 20, 0});
    EXPECT_EQ(m_pImage->useCount, 2);
    WGraphicObject* pClone = pFirst->Clone();
    pFirst->Release();
    auto* pImage = dynamic_cast<WGraphicImage*>(pClone);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetImage(), m_pImage);
    EXPECT_EQ(m_pImage->useCount, 2);
    ExpectRect(BoundsOf(*pImage), {0, 10, 20, 0});
    pClone->Release();
    EXPECT_EQ(m_pImage->useCount, 1);
}

TEST_F(GraphicImageTest, StoringKeepsTheBoundsAndLosesTheImage)
{
    WGraphicImage image(m_pImage, {-5, 40, 60, 2});
    image.SetLink(7);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar << static_cast<const CObject*>(&image); });
    CObject* pRead = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> pRead; });
    auto* pLoaded = dynamic_cast<WGraphicImage*>(pRead);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetImage(), nullptr);
    ExpectRect(BoundsOf(*pLoaded), {-5, 40, 60, 2});
    EXPECT_EQ(pLoaded->GetLink(), 7u);
    // Nothing to draw and nothing to free.
    pLoaded->Draw(nullptr, nullptr, nullptr, nullptr);
    ++pLoaded->m_nRefCount;
    pLoaded->Release();
}

} // namespace
