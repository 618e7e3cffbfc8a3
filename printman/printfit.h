// Printed-area fitting: a rectangle of a given aspect fitted into the printable area, and the
// bounds of everything a job prints with the scale and origin that fit them into it.
#pragma once

#include "printman/printjob.h"

// The printable area centred on the paper (origin top-left, y down); with `keepAspect` narrowed
// to the source's aspect.
void PrnFitToPrintable(const PrintJobBlock* job, const RECT* source, RECT* out, int keepAspect);
// Union of everything printed on the job's sheets (world units, y up).
void PrnPrintedBounds(const PrintJobBlock* job, WorldRect* out);
// The scale and origin that fit the printed bounds into the printable area; nothing is written
// when the bounds have no width or no height.
void PrnFitPrintedArea(const PrintJobBlock* job, double* scale, POINT* origin);
// p = (p - origin) x scale for both corners, truncated toward zero.
void PrnScaleRectFrom(WorldRect* rect, double scale, POINT origin);
// An empty destination takes the source; otherwise the union.
void PrnUnionRect(WorldRect* destination, const WorldRect* source);
// PrnUnionRect with the source grown by half an inch on each side (room for printer's marks).
void PrnUnionRectInflated(WorldRect* destination, const WorldRect* source);
// Changes `rect` to the proportions of `model`, keeping its centre.
void PrnFitAspect(WorldRect* rect, const WorldRect* model);
// Where a page is drawn on the paper (world units, y up): its placement, or the fitted printable
// area, or its bounds (centred when the entry asks), for a one-up job; `source` gets the part of
// the page that is mapped there.
void PrnPageTarget(const PrintJobBlock* job, const PrintPageEntry* entry, WorldRect* source, WorldRect* target);
// Where a page is drawn in its page frame on a sheet of several pages, before the page frame is
// mapped onto its cell: a fitting page fills the page rectangle (its bounds grown to the
// rectangle's proportions when the entry keeps them), another goes to its placement, or without
// one stays at its bounds, centred on the frame when the job centres its pages.
void PrnCellPageTarget(const PrintJobBlock* job, const PrintPageEntry* entry, WorldRect* source, WorldRect* target);
