// WGlyphButton: an owner-drawn push button showing one 11 x 9 image of the strip bitmap 21587
// of the resource library; otherwise an ordinary button that sends its click to the parent.
#pragma once

#include "foundation/look3d.h"
#include "platform/framework/bitmapbutton.h"

class WGlyphButton : public CBitmapButton {
public:
    enum : UINT {
        GLYPH_BITMAP = 21587,
        GLYPH_WIDTH = 11,
        GLYPH_HEIGHT = 9,
    };

    // glyph: the 1-based index of the image in the strip.
    explicit WGlyphButton(int glyph);
    ~WGlyphButton() override;

    void SetGlyph(int glyph);
    int GetGlyph() const { return m_glyph; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

private:
    int m_glyph;
    BtnCache m_cache; // for the resource library, made with the button
};
