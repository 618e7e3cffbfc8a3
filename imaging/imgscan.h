// Scan conversion of polygons given in device points: each edge is walked once with an
// integer run-slice walk that draws the edge's own pixels and records one crossing for each
// row it crosses; the sorted crossings of each row are then filled by the even-odd or the
// non-zero winding rule, several polygons together.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ImgCrossing {
    LONG x;
    LONG direction; // +1 for an edge going up, -1 going down
};

struct ImgSpanRow {
    LONG count;
    LONG capacity;
    ImgCrossing* crossings; // slots of the pool
};

// Rows base .. base + rowCount - 1 of the device; crossings of other rows are not kept.
struct ImgSpanTable {
    LONG base;
    LONG rowCount;
    ImgSpanRow* rows;
};

struct ImgSpanBlock;

// The memory of all crossings of one fill, handed out in blocks and freed at once.
struct ImgSpanPool {
    LONG blockSize;
    ImgSpanBlock* newest;
};

enum : LONG {
    IMG_SPAN_POOL_BLOCK = 8192,    // crossings a block of a polygon fill
    IMG_SCAN_MAX_EXTENT = 1 << 24, // widest and tallest polygon a fill accepts
};

ImgSpanPool* ImgCreateSpanPool(LONG blockSize); // NULL for a size below 1 or out of memory
// n consecutive zeroed slots; NULL when n exceeds the block size or memory runs out.
ImgCrossing* ImgSpanPoolAlloc(ImgSpanPool* pool, LONG n);
void ImgDestroySpanPool(ImgSpanPool* pool);

// A zeroed table for rows base .. base + rowCount - 1; NULL when out of memory.
ImgSpanTable* ImgCreateSpanTable(LONG base, LONG rowCount);
void ImgDestroySpanTable(ImgSpanTable* table);

// Appends a crossing to device row y (ignored, TRUE, for a row outside the table). A full
// row doubles its capacity (10 when empty) in new pool slots; when the pool refuses, the
// row's capacity becomes 0 and the answer is FALSE. A row therefore holds at most 5120
// crossings with blocks of 8192.
BOOL ImgAddCrossing(ImgSpanTable* table, ImgSpanPool* pool, LONG x, LONG y, LONG direction);
// Sorts every row's crossings by x.
void ImgSortCrossings(ImgSpanTable* table);

// Walks one edge from its lower end, drawing its pixels in colour (already in the image's
// model) and recording one crossing for every row from the lower end's up to, not including,
// the upper end's, so that a vertex shared by two edges is counted once. The upper end is
// drawn only by horizontal and x-major edges.
BOOL ImgRasterEdge(ImgPaintContext* context, ImgImage* image, ImgSpanTable* table, ImgSpanPool* pool, LONG x0,
                   LONG y0, LONG x1, LONG y1, LONG direction, const ColorValue* colour);
// Walks the n edges of one closed polygon, each from its lower end.
BOOL ImgRasterPolygonEdges(ImgPaintContext* context, ImgImage* image, ImgSpanTable* table, ImgSpanPool* pool,
                           const ImgPoint* points, LONG n, const ColorValue* colour);
// Fills one polygon of n points, or several when lengths gives each one's count (summing to
// n), in the fill style's first stop colour. rule 1: non-zero winding; other values even-odd.
// A polygon of one point sets a pixel, of two draws a line. FALSE for n <= 0, a polygon wider
// or taller than IMG_SCAN_MAX_EXTENT, lengths that do not add up to n, too many crossings in
// a row, or when memory runs out; pixels written stay.
BOOL ImgScanFillPolygon(ImgPaintContext* context, ImgImage* image, const ImgPoint* points, LONG n,
                        const LONG* lengths, LONG rule);
