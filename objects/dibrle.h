// Run-length coding of packed DIBs (RLE8, compression 1; RLE4, compression 2).
//
// Codes are byte pairs: (count, value) is a run; (0, 0) ends a row, (0, 1) ends the bitmap,
// (0, 2, dx, dy) moves the position, (0, n >= 3) is followed by n literal pixels padded to an
// even number of bytes. The compressor writes runs of at most 255, absolute runs of 3 to 255
// bytes and no delta code. The decoders take their input from files and the clipboard: they
// never write outside the destination's rows, read no further than the input's image size
// and the block, and fail on a code that would leave either (a run past its row, a row past
// the last one, a code cut off by the end of the data). The end of the data at a code boundary
// ends the bitmap like (0, 1). Pixels that a delta passes over stay zero.
#pragma once

#include "platform/gdi/gdi.h"

// Compresses an uncompressed 8-bit DIB. Returns the compressed size in bytes and gives the new
// DIB (same header with compression 1 and that image size, same colour table, the codes) in
// *phOut; 0 with *phOut null when the input is not an 8-bit DIB or the codes would not be
// smaller than the rows. An input already compressed gives 0 and leaves *phOut untouched. The
// input stays the caller's; an image size of 0 in its header is set to the rows' size.
DWORD CompressDibRle8(HGLOBAL hDib, HGLOBAL* phOut);

// Expands an RLE8 (8-bit) or RLE4 (4-bit) DIB. Returns the number of pixel bytes the decoder
// wrote (non-zero) and the new DIB (compression 0, image size row size x height) in *phOut;
// 0 with *phOut null for an uncompressed input, another bit count, damaged codes, codes too
// few to describe the declared size (two code bytes fill at most a row or 255 pixels) or no
// memory. End-of-line codes clear the rest of their row.
DWORD ExpandDib(HGLOBAL hDib, HGLOBAL* phOut);

// An RLE8 DIB as an uncompressed 8-bit DIB with a 236-entry colour table (the input's first
// entries; entries it does not have are black). An end-of-line code leaves the rest of its row
// zero. With nTargetCompression equal to the DIB's compression the input itself is returned;
// anything else, damaged codes or codes too few for the declared size give null. The caller owns a new DIB and keeps the input.
HGLOBAL ExpandPackedDibRle8(HGLOBAL hDib, DWORD nTargetCompression);
