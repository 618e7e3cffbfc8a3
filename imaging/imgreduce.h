// Colour reduction: up to count 3-byte entries (blue, green, red) that represent the pixels
// of an RGB image read through a pixel source.
#pragma once

#include "imaging/imgtypes.h"

// The record through which the reducers read the rows of an RGB image.
struct ImgPixelSource {
    LONG width;
    LONG height;
    LONG rowBytes;
    BOOL (*begin)(ImgPixelSource* source, LONG x, LONG y);
    const BYTE* (*nextRow)(ImgPixelSource* source);
    BOOL (*end)(ImgPixelSource* source);
    const ImgImage* image;
    const BYTE* cursor;
};

// A source over an image: begin succeeds only for an RGB image (type 1) with pixels and
// places the cursor at (x, y); nextRow returns the cursor and moves it one row on; end
// returns TRUE.
void ImgInitPixelSource(ImgPixelSource* source, const ImgImage* image);

// Each reads the source once (begin at (0, 0), a row at a time until height rows or a missing
// row, end) and returns the number of entries written, at most count; 0 when out of memory,
// count is not 1 to 256 or the source has no pixels. Nothing is written on failure.
// The median cut and popularity methods count pixels in a 32 x 32 x 32 histogram of cells
// (5 bits a channel) whose counters stop at 65,535.
// Median cut: the splittable box of the largest population (the first of equals) is split on
// its widest channel (ties to the later channel) where the running count first reaches half
// its population, until min(count, used cells) boxes exist; each entry is the box's
// counter-weighted mean cell scaled by 255 / 31, and the entries are ordered by
// 30 red + 59 green + 11 blue, brightest first.
LONG ImgReduceMedianCut(ImgPixelSource* source, BYTE* entries, LONG count);
// A tree of depth 8 over the bits of the pixels' colours (at most 65,535 nodes: each time the
// limit is passed the deepest level is folded into its parents); the leaves of least weight
// (pixels weighted by depth) are merged into their parents until at most count colours remain.
// Each entry is the rounded mean colour of a node holding pixels, in the reverse of the tree's
// depth-first order (children by index before their parent).
LONG ImgReduceOctree(ImgPixelSource* source, BYTE* entries, LONG count);
// The min(count, used cells) most used cells, written in cell order; cells tied with the last
// one taken are taken in cell order, so later ones are left out. Each entry is the cell's colour:
// component = cell coordinate x 255 / 31.
LONG ImgReducePopularity(ImgPixelSource* source, BYTE* entries, LONG count);
