// The output pipeline: picture brackets, nested mappings on the scaled device context and
// rectangle outlines with an outline record.
#include "udx/udx.h"

#include <gtest/gtest.h>

namespace {

class UdxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sdc = SdcCreateCompatibleDC(nullptr);
        ASSERT_NE(m_sdc, nullptr);
        m_hBitmap = CreateBitmap(20, 20, 1, 32, nullptr);
        ASSERT_NE(m_hBitmap, nullptr);
        m_hOld = SelectObject(m_sdc->hdc, m_hBitmap);
        PatBlt(m_sdc->hdc, 0, 0, 20, 20, WHITENESS);
        m_pipeline = UdxOpen(m_sdc);
        ASSERT_NE(m_pipeline, nullptr);
    }
    void TearDown() override
    {
        UdxClose(m_pipeline);
        SelectObject(m_sdc->hdc, m_hOld);
        DeleteObject(m_hBitmap);
        SdcDeleteDC(m_sdc);
    }
    POINT device(int x, int y) const
    {
        POINT pt = {x, y};
        SdcLPtoDP(m_sdc, &pt, &pt, 1);
        return pt;
    }

    ScaledDC* m_sdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    UdxPipeline* m_pipeline = nullptr;
};

} // namespace

TEST_F(UdxTest, PicturesNestAndAnUnbalancedEndFails)
{
    EXPECT_EQ(UdxOpen(nullptr), nullptr);
    UdxPictureHeader header = {3, {0, 10, 10, 0}};
    EXPECT_EQ(UdxEndPicture(m_pipeline), 0);
    EXPECT_EQ(UdxBeginPicture(m_pipeline, &header), 1);
    EXPECT_EQ(UdxBeginPicture(m_pipeline, &header), 1);
    EXPECT_EQ(UdxGetPictureDepth(m_pipeline), 2);
    EXPECT_EQ(UdxEndPicture(m_pipeline), 1);
    EXPECT_EQ(UdxEndPicture(m_pipeline), 1);
    EXPECT_EQ(UdxEndPicture(m_pipeline), 0);
}

TEST_F(UdxTest, MappingsComposeAndPopBackToThePreviousOne)
{
    // The outer mapping puts 0..100 onto 0..10 device pixels; the inner one puts -1..1 onto
    // 50..100 of that.
    RECT outerSource = {0, 0, 100, 100}, outerTarget = {0, 0, 10, 10};
    RECT innerSource = {-1, -1, 1, 1}, innerTarget = {50, 50, 100, 100};
    ASSERT_EQ(UdxPushMapping(m_pipeline, &outerSource, &outerTarget), 1);
    EXPECT_EQ(device(100, 100).x, 10);
    ASSERT_EQ(UdxPushMapping(m_pipeline, &innerSource, &innerTarget), 1);
    EXPECT_EQ(device(-1, -1).x, 5);
    EXPECT_EQ(device(1, 1).y, 10);
    EXPECT_EQ(device(0, 0).x, 8);
    EXPECT_EQ(UdxPopMapping(m_pipeline), 1);
    EXPECT_EQ(device(50, 50).x, 5);
    EXPECT_EQ(UdxPopMapping(m_pipeline), 1);
    EXPECT_EQ(device(7, 7).x, 7);
    EXPECT_EQ(UdxPopMapping(m_pipeline), 0);
}

TEST_F(UdxTest, AnEmptySourceLeavesTheMappingButStillPops)
{
    RECT source = {5, 5, 5, 9}, target = {0, 0, 10, 10};
    EXPECT_EQ(UdxPushMapping(m_pipeline, &source, &target), 0);
    EXPECT_EQ(device(7, 3).x, 7);
    EXPECT_EQ(UdxPopMapping(m_pipeline), 1);
    EXPECT_EQ(UdxPopMapping(m_pipeline), 0);
}

TEST_F(UdxTest, RectangleOutlinesFollowTheRecordsKindAndColour)
{
    OutlineRecord none = {};
    none.flags = OutlineKindNone;
    RECT bounds = {2, 2, 12, 12};
    EXPECT_EQ(UdxDrawRectFromBounds(m_pipeline, &none, &bounds), 1);
    EXPECT_EQ(GetPixel(m_sdc->hdc, 2, 5), RGB(255, 255, 255));

    OutlineRecord red = {};
    red.flags = OutlineKindSolid;
    red.color.model = ClrModelRGB;
    red.color.comp[2] = 255; // RGB components run blue, green, red
    EXPECT_EQ(UdxDrawRectFromBounds(m_pipeline, &red, &bounds), 1);
    EXPECT_EQ(GetPixel(m_sdc->hdc, 2, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m_sdc->hdc, 6, 2), RGB(255, 0, 0));
    // Outline only: the inside stays as it was.
    EXPECT_EQ(GetPixel(m_sdc->hdc, 6, 6), RGB(255, 255, 255));
}
