// What the text files of platform/gdi share: measuring and drawing a run of bytes with the
// font, colours, alignment, character extra and justification of a DC.
#pragma once

#include "platform/gdi/fontobject.h"
#include "platform/gdi/text.h"

#include <vector>

namespace platform {

// Logical width of each byte as GetCharWidth reports it: the device advance converted to
// logical units.
LONG TextCharWidth(const DeviceContext& dc, FontSize& font, BYTE byte);

// Width of a run in logical units: the sum of TextCharWidth, the character extra for every
// byte and the justification extra for every break character (no pair kerning).
LONG TextRunWidth(DeviceContext& dc, FontSize& font, const BYTE* text, int count);

// Draws a run at logical (x, y) as ExtTextOut does, with `align` in place of the DC's text
// alignment. `underlined`, when not -1, is the index of a byte drawn with an underline (a
// mnemonic prefix). Updates the current position for TA_UPDATECP.
BOOL TextDrawRun(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const BYTE* text,
                 int count, const INT* dx, UINT align, int underlined = -1);

// The next tab stop after logical x (relative to `origin`): the given stops (their absolute
// values), the last one's spacing repeated; with none, every eight average character widths.
int TextNextTabStop(int x, int origin, int tabCount, const INT* tabs, int defaultWidth);

} // namespace platform
