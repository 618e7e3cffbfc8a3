// The output pipeline: everything the program draws passes through it on its way to a device.
// Least needed so far: pictures bracketed on a scaled device context, mappings of one world
// rectangle onto another for the drawing in between, and rectangle outlines drawn with an
// outline record through the software GDI.
// FIXME: fills, curves, text, metafile playback, colour transforms and the rest of the outline
// record (dashes, arrowheads, the pen matrix and the nib stretch) come with the output pipeline.
//
// A pipeline is made by UdxOpen and freed by UdxClose; every other function takes it first.
#pragma once

#include "fills/fillrecords.h"
#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "platform/system/types.h"

#include <cstdint>

struct UdxPipeline;

// The header that opens a picture: its kind and its bounds in world units.
struct UdxPictureHeader {
    int32_t kind;
    RECT bounds;
};

// A pipeline drawing onto the scaled device context (not owned; it must outlive the
// pipeline); null for a null context or when memory runs out.
UdxPipeline* UdxOpen(ScaledDC* sdc);
// Frees the pipeline; closing null is harmless.
void UdxClose(UdxPipeline* pipeline);
ScaledDC* UdxGetScaledDC(const UdxPipeline* pipeline);

// Brackets the drawing of a picture. Begin returns 1; End returns 1, or 0 when no picture is
// open.
[[nodiscard]] int UdxBeginPicture(UdxPipeline* pipeline, const UdxPictureHeader* header);
[[nodiscard]] int UdxEndPicture(UdxPipeline* pipeline);
// The number of pictures open.
int UdxGetPictureDepth(const UdxPipeline* pipeline);

// Maps the world rectangle source onto target for the drawing until the matching pop; the
// mappings nest, and drawing on the scaled device context in between follows them. A source
// of zero width or height cannot be mapped: Push then leaves the mapping as it was and
// returns 0, and the caller should draw nothing into the target; the push must still be
// popped. Pop returns 0 when no mapping is pushed.
[[nodiscard]] int UdxPushMapping(UdxPipeline* pipeline, const RECT* source, const RECT* target);
[[nodiscard]] int UdxPopMapping(UdxPipeline* pipeline);

// Outlines the world rectangle with the outline record: nothing for kind none, else a solid
// pen of the record's width (at least one pixel) and colour, without fill. Returns the GDI's
// result, 1 when nothing is to be drawn.
[[nodiscard]] int UdxDrawRectFromBounds(UdxPipeline* pipeline, const OutlineRecord* outline,
                                        const RECT* bounds);

// Draws polygons with a fill record and an outline record: counts[i] points each, taken from
// points in turn; closed[i] says whether polygon i is closed. Only closed polygons are filled,
// and only uniform fills are drawn (FIXME: fountains, patterns and textures come with the
// output pipeline). The outline is a solid pen of the record's width (at least one pixel) and
// colour, drawn before the fill when the record puts it behind, after it otherwise; nothing for
// kind none. *extent (world units, y up) grows to cover what was drawn, the outline's half
// width included. Returns 1, or 0 for missing arguments or a GDI failure.
[[nodiscard]] int UdxDrawPolyPath(UdxPipeline* pipeline, const FillRecord* fill, const OutlineRecord* outline,
                                  const POINT* points, const INT* counts, const BYTE* closed, int polygons,
                                  WorldRect* extent);
