#include "controls/glyphbutton.h"

#include "foundation/res.h"

WGlyphButton::WGlyphButton(int glyph)
    : m_glyph(glyph), m_cache(BtnCacheCreate(ResGetResourceInstance()))
{
}

WGlyphButton::~WGlyphButton()
{
    BtnCacheDestroy(m_cache);
}

void WGlyphButton::SetGlyph(int glyph)
{
    m_glyph = glyph;
    if (m_hWnd)
        Invalidate();
}

void WGlyphButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    UINT state = 0;
    if (lpDIS->itemState & ODS_DISABLED)
        state = BTN_DISABLED;
    else if (lpDIS->itemState & ODS_SELECTED)
        state = BTN_CHECKED;
    BtnDrawBitmapButton(m_cache, lpDIS->hDC, &lpDIS->rcItem, GLYPH_BITMAP, (m_glyph - 1) * GLYPH_WIDTH, 0, GLYPH_WIDTH,
                        GLYPH_HEIGHT, state);
}
