// The motion path of an animated frame drawn for a view: the red line through the offset keys
// and the markers of offset, scale and combined keys, plain and selected, on a small canvas
// whose world units are its pixels.
#include "document/anim/animactor.h"

#include "animtestsupport.h"
#include "document/frame.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "tests/support/canvas.h"
#include "views/showview.h"

#include <memory>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

class AnimPath : public FrameRateTest {
protected:
    void SetUp() override
    {
        FrameRateTest::SetUp();
        m_pFrame = new CFrame;
        WTime end(0, 0, 10);
        m_pFrame->SetEndTime(&end);
        m_pActor = new WAnimActor(m_pFrame);
        m_pFrame->SetAnimObject(m_pActor, 1);
        m_pActor->Release();
        m_dc.Attach(m_canvas.dc());
        m_context.InitFromDC(&m_dc);
    }
    void TearDown() override
    {
        m_context.Release();
        m_dc.Detach();
        m_pFrame->Release();
        FrameRateTest::TearDown();
    }
    // Draws the path as a view's drawing at the time does, the frame's corner at (0, 0).
    void Draw(const WTime& time)
    {
        CDrawEnv env(&m_context);
        env.m_pView = &m_view;
        env.m_pTime = &time;
        const WorldRect rect{0, 0, 10, 10};
        env.m_pRect = &rect;
        m_pActor->DrawPathAndKeys(&env);
    }

    Canvas m_canvas{60, 40};
    CDC m_dc;
    CRenderContext m_context;
    CShowView m_view;
    CFrame* m_pFrame = nullptr;
    WAnimObject* m_pActor = nullptr;
};

TEST_F(AnimPath, TheLineRunsThroughTheOffsetKeysWithAMarkerOnEach)
{
    m_pActor->SetOffsetKey(AnimPair{10, 20}, WTime(0, 0, 0));
    m_pActor->SetOffsetKey(AnimPair{40, 20}, WTime(0, 0, 2));
    Draw(WTime(0, 0, 1));
    EXPECT_EQ(WAnimObject::GetMarkerHalfSize(), 3);
    EXPECT_EQ(m_canvas.pixel(25, 20), kRed);
    for (POINT p : {POINT{10, 20}, POINT{40, 20}, POINT{8, 18}, POINT{42, 22}})
        EXPECT_EQ(m_canvas.pixel(p.x, p.y), kMagenta) << p.x << "," << p.y;
    EXPECT_EQ(m_canvas.pixel(25, 30), kWhite);
    EXPECT_EQ(m_canvas.pixel(47, 20), kWhite);
}

TEST_F(AnimPath, ASelectedKeyIsFramedInBlackAndScaleKeysShareOrTakeTheirPlace)
{
    m_pActor->SetOffsetKey(AnimPair{10, 20}, WTime(0, 0, 0));
    m_pActor->SetOffsetKey(AnimPair{40, 20}, WTime(0, 0, 2));
    // A scale key alone lies on the path at the offset of its time; one at an offset key's
    // time splits that key's marker, magenta above (lower y) and blue below.
    m_pActor->SetScaleKey(AnimPair{10000000, 10000000}, WTime(0, 0, 1));
    m_pActor->SetScaleKey(AnimPair{20000000, 20000000}, WTime(0, 0, 2));
    WorldRect near = {40, 20, 40, 20};
    ASSERT_TRUE(m_pActor->HitTestKeys(POINT{0, 0}, &near, 1, 1, 0));
    Draw(WTime(0, 0, 1));
    // The offset key at 0 stays magenta; the scale keys at 0 and 1 s: blue at (10, 20) below its
    // magenta half, blue alone at (25, 20).
    EXPECT_EQ(m_canvas.pixel(10, 18), kMagenta);
    EXPECT_EQ(m_canvas.pixel(10, 22), kBlue);
    EXPECT_EQ(m_canvas.pixel(25, 20), kBlue);
    // The selected key at 2 s: framed in black, its halves inside.
    EXPECT_EQ(m_canvas.pixel(37, 17), kBlack);
    EXPECT_EQ(m_canvas.pixel(40, 18), kMagenta);
    EXPECT_EQ(m_canvas.pixel(40, 21), kBlue);
    EXPECT_EQ(m_canvas.pixel(40, 22), kBlack);
}

TEST_F(AnimPath, NothingIsDrawnOutsideTheLifeOrWithoutAView)
{
    m_pActor->SetOffsetKey(AnimPair{10, 20}, WTime(0, 0, 0));
    Draw(WTime(0, 0, 11));
    CDrawEnv env(&m_context);
    WTime inside(0, 0, 1);
    env.m_pTime = &inside;
    const WorldRect rect{0, 0, 10, 10};
    env.m_pRect = &rect;
    m_pActor->DrawPathAndKeys(&env);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(m_canvas.pixel(x, y), kWhite) << x << "," << y;
}

} // namespace
