// The pickers of dash styles and arrowheads that the outline page and the pen dialog open below
// their buttons, and the contents those buttons draw.
#pragma once

#include "fills/fillrecords.h"
#include "platform/gdi/gdi.h"
#include "platform/system/types.h"

// Opens the dash style grid below anchor (owner's client coordinates): cell 0 the solid line,
// cell k the table's style k - 1; the current cell is that of the record's dash when the record
// is dashed. A picked style is copied into the record and makes it dashed; the solid cell clears
// the dash count and makes it solid. Returns the picked cell, or -1 when cancelled (no change).
int DashPickerRun(const RECT* anchor, HWND owner, OutlineRecord* record);

// Opens the arrowhead grid below the owner's item buttonId for the record's start (bStart) or
// end arrowhead: cell 0 none, cell k the library's entry k - 1, which the slot then names (the
// library's own block). Returns the picked cell, or -1 when cancelled (no change).
int ArrowPickerRun(HWND owner, OutlineRecord* record, BOOL bStart, int buttonId);

// What an outline button shows.
enum class OutlineButtonContent { Dash, StartArrow, EndArrow };

// Draws the button's content into inner: the dash (dashCount values of the record, 2 pixels
// thick) or an arrowhead of the record, then, unless pressed, the more marker in the
// bottom-right corner.
void DrawOutlineButtonContent(HDC dc, const RECT* inner, OutlineButtonContent content, const OutlineRecord* record,
                              WORD dashCount, BOOL pressed);
