// The drawing context and the drawing environment: ownership of device contexts, the mapping
// and its conversions, and the pipeline an environment opens.
#include "tests/views/viewtest.h"

#include "fills/fillrecords.h"
#include "foundation/worldrect.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/devicecontext.h"
#include "psengine/psengine.h"
#include "tests/support/canvas.h"
#include "udx/udx.h"
#include "views/slideview.h"

namespace viewtest {
namespace {

// A world inch to 96 pixels, y up, the world point (-16 in, 16 in) at the device origin.
void mapAtScreenInches(CRenderContext& context)
{
    context.SetMapMode(MM_ANISOTROPIC);
    context.SetWindowExt(254000, -254000);
    context.SetViewportExt(96, 96);
    context.SetWindowOrg(-4064000, 4064000);
}

TEST(RenderContext, AnEmptyContextConvertsNothingAndReleasesTwiceHarmlessly)
{
    CRenderContext context;
    EXPECT_EQ(context.GetDC(), nullptr);
    POINT pt{5, 7};
    context.DPtoLP(&pt);
    EXPECT_EQ(pt.x, 5);
    EXPECT_EQ(context.Release(), 1);
    EXPECT_EQ(context.Release(), 1);
}

TEST(RenderContext, CompatibleWithNothingIsAScreenMemoryContext)
{
    CRenderContext context;
    ASSERT_EQ(context.CreateCompatible(nullptr), 1);
    EXPECT_NE(context.GetDC(), nullptr);
    EXPECT_NE(context.GetScaledDC(), nullptr);
    // Made compatible again, the first DC is given back.
    ASSERT_EQ(context.CreateCompatible(&context), 0 + 1);
    context.Release();
    EXPECT_EQ(context.GetDC(), nullptr);
}

TEST(RenderContext, AContextOnACallersDcLeavesTheDcAlive)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    {
        CRenderContext context;
        context.InitFromDC(&dc);
        EXPECT_EQ(context.GetDC(), dc.GetSafeHdc());
    }
    EXPECT_NE(GetDeviceCaps(dc.GetSafeHdc(), LOGPIXELSX), 0) << "the DC still works";
}

TEST(RenderContext, RectanglesRoundTripWithoutSwappingCorners)
{
    CRenderContext context;
    ASSERT_EQ(context.CreateCompatible(nullptr), 1);
    mapAtScreenInches(context);
    const RECT world{-254000, 254000, 254000, -254000};
    RECT rect = world;
    context.LPtoDPRect(&rect);
    EXPECT_EQ(rect.left, 1440);
    EXPECT_EQ(rect.top, 1440);
    EXPECT_EQ(rect.right, 1632);
    EXPECT_EQ(rect.bottom, 1632);
    context.DPtoLPRect(&rect);
    EXPECT_NEAR(rect.left, world.left, 2646);
    EXPECT_NEAR(rect.top, world.top, 2646);
    EXPECT_GT(rect.top, rect.bottom) << "top stays the larger y";
}

// A PostScript texture on the screen shows its pattern, which the PostScript interpreter paints
// inside the shape: stripes a quarter of an inch wide over a one-inch square at 96 pixels an
// inch, the first starting a point left of the square's side, so black, white, black, white
// from the left in steps of 24 pixels.
TEST(RenderContext, PostScriptTexturesShowTheirPattern)
{
    UdxTestConfiguration configuration;
    ASSERT_TRUE(configuration.IsReady());
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    UdxTestWriteStripesLibrary();
    PSLibraryOpen();
    Canvas canvas(120, 120);
    CDC dc;
    ASSERT_TRUE(dc.Attach(canvas.dc()));
    {
        CRenderContext context;
        context.InitFromDC(&dc);
        context.SetMapMode(MM_ANISOTROPIC);
        context.SetWindowExt(254000, -254000);
        context.SetViewportExt(96, 96);
        context.SetWindowOrg(0, 254000);
        WUdxHead* pipeline = context.OpenPipeline(nullptr, UdxDeviceDisplay);
        ASSERT_NE(pipeline, nullptr);
        const FillPostScript fill = UdxTestStripesFill(250);
        ASSERT_NE(fill.texture, 0);
        const UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
        const WorldRect square{0, 254000, 254000, 0};
        EXPECT_EQ(UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr), UdxOk);
        UdxClose(pipeline);
    }
    dc.Detach();
    PSLibraryClose();
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    struct Case {
        int x;
        COLORREF colour;
    } cases[] = {{10, black}, {34, white}, {58, black}, {82, white}, {100, white}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPixel(canvas.dc(), c.x, 48), c.colour) << "x " << c.x;
    // Below the square, paper.
    EXPECT_EQ(GetPixel(canvas.dc(), 10, 100), white);
}

TEST(DrawEnv, EveryConstructionIsANewPassAndOpensOnePipeline)
{
    CRenderContext context;
    ASSERT_EQ(context.CreateCompatible(nullptr), 1);
    const LONG nBefore = CDrawEnv::GetConstructedCount();
    {
        CDrawEnv env(&context);
        EXPECT_NE(env.m_pPipeline, nullptr);
        EXPECT_EQ(env.m_pRenderContext, &context);
        EXPECT_EQ(env.m_pView, nullptr);
    }
    CDrawEnv second;
    EXPECT_EQ(second.m_pPipeline, nullptr);
    EXPECT_EQ(CDrawEnv::GetConstructedCount(), nBefore + 2);
}

// An environment converts a frame's world rectangle through its context's mapping (y up in the
// world, down on the device), so the device rectangle comes out normalised; without a context
// the units stay world units.
TEST(DrawEnv, ToDeviceGoesThroughTheContextsMapping)
{
    CRenderContext context;
    ASSERT_EQ(context.CreateCompatible(nullptr), 1);
    mapAtScreenInches(context);
    const WorldRect world{-254000, 254000, 254000, -254000};
    CDrawEnv mapped(&context);
    const RECT device = mapped.ToDevice(world);
    EXPECT_EQ(device.left, 1440);
    EXPECT_EQ(device.top, 1440);
    EXPECT_EQ(device.right, 1632);
    EXPECT_EQ(device.bottom, 1632);

    CDrawEnv unmapped;
    const RECT same = unmapped.ToDevice(world);
    EXPECT_EQ(same.left, -254000);
    EXPECT_EQ(same.top, -254000);
    EXPECT_EQ(same.right, 254000);
    EXPECT_EQ(same.bottom, 254000);
}

using DrawEnvViewTest = ViewTest;

TEST_F(DrawEnvViewTest, TheHitToleranceIsThreePixelsOfTheLastViewsZoom)
{
    auto* pView = dynamic_cast<CPageView*>(Show(RUNTIME_CLASS(CSlideView)));
    ASSERT_NE(pView, nullptr);
    {
        CDrawEnv env(pView);
        EXPECT_NE(env.m_pPipeline, nullptr);
        EXPECT_EQ(env.GetSelection(), pView->GetSelection());
    }
    HDC hdc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSX);
    ReleaseDC(nullptr, hdc);
    EXPECT_NEAR(CDrawEnv::GetHitTolerance(), 3.0 * pView->GetViewScale() / dpi, 2.0);
    const LONG nBefore = CDrawEnv::GetHitTolerance();
    pView->SendMessage(WM_COMMAND, 161 /* zoom out */, 0);
    CDrawEnv again(pView);
    EXPECT_GT(CDrawEnv::GetHitTolerance(), nBefore);
}

} // namespace
} // namespace viewtest
