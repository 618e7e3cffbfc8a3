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

// Each reads the source once (begin at (0, 0), height rows, end) and returns the number of
// entries written, at most count; 0 when out of memory, count is below 1 or the source has no
// pixels.
// Median cut over a 32 x 32 x 32 histogram: the box of most pixels is split at the median of
// its longest side until count boxes exist or none can be split; each entry is the mean
// colour of its box's pixels.
LONG ImgReduceMedianCut(ImgPixelSource* source, BYTE* entries, LONG count);
// A tree of depth 8 over the pixels' colours; the least used nodes of the deepest level are
// merged until at most count leaves remain; each entry is the mean colour of a leaf.
LONG ImgReduceOctree(ImgPixelSource* source, BYTE* entries, LONG count);
// The count most used cells of a 32 x 32 x 32 histogram (ties to the lower cell), each as
// the cell's colour: component = cell index x 255 / 31.
LONG ImgReducePopularity(ImgPixelSource* source, BYTE* entries, LONG count);
