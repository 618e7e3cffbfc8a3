// Fountain fills painted on stages that cannot paint them: the object's bounds covered by bands
// of uniform colour, one band per step, each handed to the stage's FillPolygon. The caller clips
// to the object's path first (PushClipShape), so the clip leaves the fountain's shape; the bands
// themselves ignore the path except for the visible range of a linear fountain.
//
// Coordinates are world units, y up. Colour k (0-based) of the fountain's step colours fills
// step k + 1; the step count is the fountain's own, or defaultSteps when that is 0, at most
// UdxMaxFountainSteps. Generators answer 1, or 0 when the step colours cannot be had (nothing is
// drawn then).
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

// Steps beyond this are thinner than a device shows and would only cost time: a fountain of more
// steps (its own count or the default) is painted in this many.
enum : int { UdxMaxFountainSteps = 4096 };

// Points of one ring polygon: two flattened circles of four quarter curves, the first point
// repeated.
enum : int { UdxRingPolygonPoints = 280 };

// The frame of a linear or square fountain: the bounds turned by minus the fountain's angle
// about their centre, boxed and widened by 10 units in x; frame receives its corners left-bottom,
// left-top, right-top, right-bottom (turned back by the angle for a linear fountain). For a
// linear fountain *start and *end receive the per mille range along the frame that the path's
// points (or, with no points, second's corners) cover: start in 0..1000, end in 1..1000; other
// kinds get 0 and 1000. Returns 1.
int UdxFountainFrame(const POINT* points, int count, const WorldRect* bounds, const WorldRect* second,
                     const FillFountain* fountain, POINT frame[4], int* start, int* end);

// Bands across the frame from its left side to its right, with the edge pad at both ends; only
// the bands that reach the visible range are drawn. With overlap each band reaches on to the
// next band's far edge.
int UdxLinearFountainBands(WUdxStage* stage, const POINT frame[4], int start, int end, const FillFountain* fountain,
                           int defaultSteps, int overlap);

// Rings about the fountain's centre from the outside in, the last a disc. With overlap each ring
// reaches one device unit further out. reduction is the curve flattening level (1 the finest).
int UdxRadialFountainBands(WUdxStage* stage, const FillFountain* fountain, const WorldRect* bounds, int overlap,
                           int defaultSteps, int reduction);

// A ring between radius outer and outer - width about (cx, cy) into out (room for
// UdxRingPolygonPoints); a disc when width is not below outer. The inner circle runs the other
// way round, so the ring is a hole under either fill rule. Circles that would pass 1800 inches
// from the origin are computed smaller and scaled back, the points clamped to +-457200000.
// Returns the number of points.
int UdxRingPolygon(WUdxStage* stage, POINT* out, LONG outer, LONG width, LONG cx, LONG cy, int reduction);

// Wedges about the fountain's centre, a half turn in n - 1 steps from the fountain's angle,
// each with its point reflection through the centre; two steps are two half-planes and one step
// is a single square over the whole reach.
int UdxConicalFountainBands(WUdxStage* stage, const WorldRect* bounds, const FillFountain* fountain,
                            int defaultSteps);

// Square frames about the fountain's centre from the outside in, turned by its angle, the last a
// square. With overlap each frame reaches one device unit further both ways. 0 also when a
// FillPolygon fails.
int UdxSquareFountainBands(WUdxStage* stage, const POINT frame[4], const WorldRect* bounds,
                           const FillFountain* fountain, int overlap, int defaultSteps);

// The bands of the fountain's kind over box (the path's points narrow a linear fountain's
// range), handed to the stage's FillPolygon. 1 when painted, 0 for a kind outside 1 to 4 or
// when a band fails.
int UdxFountainBands(WUdxStage* stage, const FillFountain* fountain, const POINT* points, int count,
                     const WorldRect* box, int steps, int overlap, int reduction);

// World units per device unit: the larger extent of one device unit mapped back through the
// stage's DeviceToWorld; at least 1.
LONG UdxDeviceUnitSize(WUdxStage* stage);
