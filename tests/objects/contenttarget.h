// What the drawing tests of content objects share: plain colours, a flat shape to draw, and a
// 300 x 300 target in green with world y pointing up, on which content draws through the
// output pipeline: world (x, y) is device (x, 300 - y).
#pragma once

#include "colour/colour.h"
#include "foundation/worldrect.h"
#include "objects/drawenv.h"
#include "objects/minidrawobject.h"
#include "objects/rendercontext.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

class WBitmapObject;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

const WorldRect kUnit = {0, 100, 100, 0};

ColorValue Colour(BYTE red, BYTE green, BYTE blue);
// A wrapped shape of that code over the rectangle, filled in one colour without an outline.
CMiniDrawObject* NewFlatShape(int nShape, const WorldRect& rect, const ColorValue& colour);
// The pixel of the bitmap at (x, y).
COLORREF PixelOf(WBitmapObject& bitmap, int x, int y);

struct Probe {
    int x, y;
    COLORREF colour;
};

class ShapeTarget : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    COLORREF At(int x, int y) { return GetPixel(m_context.GetDC(), x, y); }
    // Paints the whole target green again.
    void Clear();

    UdxTestLibrary m_output;
    CRenderContext m_context;
    HBITMAP m_hTarget = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDrawEnv* m_pEnv = nullptr;
    WorldRect m_rect = {50, 150, 150, 50};
};
