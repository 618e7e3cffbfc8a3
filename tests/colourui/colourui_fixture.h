// The colour user-interface tests: a parent window standing in for a dialog (it records the
// commands it gets), the resource library, and a colour context whose current palette is a
// user palette of known entries.
#pragma once

#include "colour/palette.h"
#include "foundation/mem.h"
#include "tests/controls/grid_fixture.h"

#include <vector>

namespace colouruitest {

ColorValue rgb(BYTE red, BYTE green, BYTE blue);
ColorValue cmyk255(BYTE cyan, BYTE magenta, BYTE yellow, BYTE black);

class ColourUiTest : public GridFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the user palette's entries.
    void setPalette(const std::vector<ColorValue>& colours);
    // Makes a picker item (the recent-value picker's window class) on the parent.
    HWND makeItem(int id, int width = 150);

    // A 24-bit memory canvas filled with one colour, to draw cells into.
    void makeCanvas(int width, int height, COLORREF fill);
    COLORREF canvasPixel(int x, int y) const;
    void dropCanvas();

    ColorContext m_context;
    MemHandle m_entries = 0;
    HDC m_canvas = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
};

} // namespace colouruitest
