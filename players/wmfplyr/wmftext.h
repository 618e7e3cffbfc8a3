// What the Windows and enhanced metafile players share for text and device-independent
// bitmaps: text laid out with the font manager from the current font and handed to the output
// procedure's drawText, and DIBs checked against the bytes that hold them, turned into pipeline
// images and placed by a matrix for drawBitmap.
#pragma once

#include "players/wmfplyr/wmfparse.h"

// One text record, in the logical units of the metafile.
struct WmfTextRecord {
    POINT reference{0, 0};
    const WORD* characters = nullptr;
    int count = 0;
    UINT options = 0;           // ETO_OPAQUE paints `rect` first; ETO_CLIPPED adds it to the bounds
    const RECT* rect = nullptr; // null when the record has none
    // Opaque background mode paints the box of the text first.
    bool backgroundBox = false;
};

// Lays out and draws the text with the current font, text colour and alignment; updates the
// current position when the alignment asks for it. Windows metafiles hand out world positions
// under the identity and a size in world units; enhanced metafiles positions in font units under
// a text matrix that places them, and the font's own height. kWmfGoOn, kWmfRefused when the font
// cannot be opened or the output refused the text, kWmfNoMemory.
int WmfDrawText(WmfParserState& state, const WmfTextRecord& text);

// The destination and source of a bitmap record, in logical units and DIB pixels (the source's
// y counted up from the bottom row).
struct WmfDibPlacement {
    LONG destX, destY, destWidth, destHeight;
    LONG srcX, srcY, srcWidth, srcHeight;
};

// Draws the packed DIB that fills `size` bytes at `dib` (header, colour table, rows: every part
// must lie inside those bytes). kWmfRefused for a DIB that cannot be read, kWmfNoMemory when
// the pipeline image cannot be made, kWmfBitmapRefused when the output refused it. A source of
// no width or height draws nothing.
int WmfDrawDib(WmfParserState& state, const BYTE* dib, size_t size, const WmfDibPlacement& placement);
