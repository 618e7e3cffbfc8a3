// Text turned into outlines for stages and devices that cannot draw it as text: glyph outline
// paths drawn through a stage, the small-text test and greeked bars.
#pragma once

#include "fonts/fontmanager.h"
#include "udx/udxstage.h"

// Draws each code as its glyph outline through target->DrawPath: the outline of font (opened
// without a matrix) turned by rotation about its origin, placed at its position and mapped by
// matrix (null: identity). The new-group bit marks the first node of each glyph and no other. A
// glyph whose box (from the size below to one and a half sizes above its baseline, one size
// left and two right of its position, widened by the outline's reach) the stage does not show
// is left out. 600 when a glyph has no outline or a drawing fails, else 0.
UdxResult UdxDrawGlyphsAsPaths(WUdxStage* target, FontHandle font, int count, const WORD* codes,
                               const POINT* positions, const AffineMatrix* matrix, Angle rotation,
                               const UdxAttributePair* pair, const WorldRect* bounds, WorldRect* extent);

// The length of the glyph that starts a path made of glyph outlines: the nodes carrying the
// glyph mark (the new-group bit) and then those without it, up to the next mark.
int UdxGlyphRunLength(const BYTE* types, int count);

// True when text of size (world units) under matrix is at most limit device units high or wide
// on the stage's device.
bool UdxTextIsSmall(WUdxStage* stage, LONG size, const AffineMatrix* matrix, int limit);

// Draws the run's words as bars across the middle third of the size: a word runs from a
// character to the end of the last one that follows on its baseline within the size's distance.
// Text with a fill gets bars filled (target->FillPolygon) in the fill's colour when uniform,
// else in black; text with only an outline gets the bars stroked (target->StrokePolyline) in
// its colour; a target without polygons gets them as paths (target->DrawPath). The rotation is
// not used: the bars lie along the baseline, turned with the run by matrix.
UdxResult UdxDrawGreekedText(WUdxStage* target, FontHandle font, LONG size, int count, const WORD* codes,
                             const POINT* positions, const AffineMatrix* matrix, Angle rotation,
                             const UdxAttributePair* pair);

// The text style's font values as a stage's SelectFont takes them.
struct UdxFontValues {
    LONG font = 0;
    LONG style = 0;
    LONG size = 0;
    Angle rotation = 0;
};

// True for a letter below 128 that lower-casing leaves as it is.
bool UdxIsLowerLetter(WORD code);

// Draws a run in the capital modes of the style on a stage whose device draws plain glyphs: the
// font is selected without the mode; under all capitals every code goes upper-cased, under small
// capitals first every code that is no lower-case letter, then, at the size small capitals take,
// the lower-case letters upper-cased, and the size is selected back. One glyph a call; a run
// without a capital mode goes whole. The device must have had SelectFont with the style without
// its mode (UdxPlainCapsStyle). The first result that is not 0.
UdxResult UdxDrawGlyphsWithCaps(WUdxStage* target, const UdxAttributePair* fontPair, const UdxFontValues& values,
                                int count, const WORD* codes, const POINT* positions);

// The style without its capital mode.
LONG UdxPlainCapsStyle(LONG style);

// What a stage keeps of an open text run.
struct UdxRunState {
    UdxAttributePair pair = {};
    AffineMatrix matrix = {};
    WorldRect bounds = {};

    // Keeps the run's pair (empty for null), matrix (identity for null) and bounds (empty for
    // null).
    void Begin(const UdxAttributePair* runPair, const AffineMatrix* runMatrix, const WorldRect* runBounds);
};
