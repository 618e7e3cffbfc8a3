// The calligraphic nib of an outline: its preview (a square, or a circle for round joins,
// stretched and turned as the pen draws) and the values a drag in the preview gives.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "platform/gdi/gdi.h"
#include "platform/system/types.h"

// Draws the record's nib in the client rectangle on white: filled with the outline colour,
// bordered in black when the colour is very light (every display component 225 or more), not
// bordered from stretch 4 up, and otherwise bordered in its own colour so a thin nib shows. The
// context (null: the default conversion) gives the colour and the palette.
void DrawNibPreview(HDC dc, const RECT* client, const OutlineRecord* record, ColorContext* context);

// The nib a drag gives for the pointer at (dx, dy) from the preview's centre (screen
// coordinates, y down) in a preview whose half of its smaller half-side is b pixels: the angle
// (millionths of a degree, counter-clockwise on the screen) is the pointer's direction, and the
// stretch is the distance as a percentage of b (at least 10). Beyond b the nib turns by 90
// degrees and the stretch falls again. With constrain the angle snaps to multiples of
// angleStep and the stretch to tens. FALSE (outputs cleared) for b of 0 or less.
BOOL NibDragValues(LONG dx, LONG dy, int b, BOOL constrain, LONG angleStep, LONG* angle, int* stretch);
