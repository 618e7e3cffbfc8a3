// Helpers of the frame timing, draw-object frame and actor group tests: a content object with a
// rectangle that records how it was drawn, a transition that gives a mask, and a fixture that
// sets the global frame rate.
#pragma once

#include "document/anim/transition.h"
#include "foundation/wtime.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

// A content object on a rectangle; serialisable under the name "TestContent".
class TestContent : public CDrawObject {
    DECLARE_SERIAL(TestContent)
public:
    struct DrawCall {
        DWORD nFlags;
        const WBitmapObject* pMask;
        const WorldRect* pRect;
    };

    TestContent() = default;
    explicit TestContent(const WorldRect& bounds, int nKind = KindDrawObject)
        : m_bounds(bounds), m_nKind(nKind)
    {
    }
    TestContent(const TestContent& other)
        : CDrawObject(other), m_bounds(other.m_bounds), m_nKind(other.m_nKind)
    {
    }

    int GetKind() const override { return m_nKind; }
    BOOL IsKind(int nKind) const override
    {
        return nKind == m_nKind || CDrawObject::IsKind(nKind);
    }
    CDrawObject* Clone() const override { return new TestContent(*this); }
    void GetBounds(WorldRect* pOut) override { *pOut = m_bounds; }
    // Transforms both corners and tells the observers that the geometry changed.
    int Transform(const WAffineMatrix* pMatrix) override;
    int Draw(CDrawEnv* pEnv) override;
    WBitmapObject* RenderToBitmap(CDrawEnv* pEnv, const RECT* pDeviceRect, int bBlack) override;
    // Moves or sizes the content as an editing tool would, telling its observers.
    void SetBounds(const WorldRect& bounds);

    WorldRect m_bounds = {0, 0, 0, 0};
    int m_nKind = KindDrawObject;
    std::vector<DrawCall> m_draws;
    int m_nRenders = 0;
    // The environment's rectangle and the background asked for at the last render.
    bool m_bRenderedRect = false;
    WorldRect m_renderedRect = {0, 0, 0, 0};
    int m_bRenderedBlack = 0;
};

// A picture (a snapshot) that records its draws.
class TestPicture : public CDrawObject {
public:
    int Draw(CDrawEnv* pEnv) override
    {
        m_masks.push_back(pEnv ? pEnv->m_pMask : nullptr);
        return 1;
    }
    std::vector<const WBitmapObject*> m_masks;
};

// A transition whose mask is a new bitmap; it records the progress asked, in frames.
class TestMaskTransition : public WTransition {
public:
    TestMaskTransition(LONG nSeconds, int bEntry) : WTransition(WTime(0, 0, nSeconds), bEntry, 1) {}
    WBitmapObject* RenderMaskAt(const WTime* pProgress, const RECT* /*pRect*/) override
    {
        m_progress.push_back(pProgress->GetTotalFrames());
        return new WBitmapObject;
    }
    std::vector<LONG> m_progress;
};

// Runs each test at 10 frames per second and puts the global rate back afterwards.
class FrameRateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_nSavedRate = WTime::GetFrameRate();
        WTimeSetFrameRate(10);
    }
    void TearDown() override { WTimeSetFrameRate(m_nSavedRate); }

    // A time of whole seconds.
    static WTime Seconds(LONG n) { return WTime(0, 0, n); }
    // A time of frames at 10 frames per second.
    static WTime Frames(LONG n)
    {
        WTime t;
        t.SetFrames(n);
        return t;
    }

private:
    LONG m_nSavedRate = 1;
};
