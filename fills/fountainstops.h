// The colour stops of a custom-blend fountain as the fountain dialog edits them on its marker
// bar: the selection of stops, the bar's geometry and the operations that move, add and delete
// stops. The functions work on the dialog's fountain (its stops in ascending order of position,
// the first at 0, the last at 100) and keep the fountain's stop count equal to the selection's
// count after every change. Plain functions, so that the bar's window only maps mouse and keys
// onto them.
#pragma once

#include "fills/fillrecords.h"

// Which stops are selected: flag i set for stop i.
struct FountainStopState {
    int selected[FILL_FOUNTAIN_MAX_STOPS];
    int count;         // the stops in use
    int selectedCount; // how many flags are set
};

// The marker bar in its client coordinates: the two end squares stand for the first and the
// last stop, the track carries the inner stops; `half` is the markers' half-width e.
struct FountainMarkerGeometry {
    RECT leftEnd;  // 0, 0, e, e
    RECT rightEnd; // W - e, 0, W, e
    RECT track;    // 2e, 0, W - 2e, H
    int half;
};

// Count from the fountain, only the first stop selected.
void FountainStopsReset(FountainStopState* state, const FillFountain* fountain);

// The geometry of a bar of the size with markers of half-width `half`.
void FountainMarkerLayout(FountainMarkerGeometry* geometry, int width, int height, int half);
// The bar's x of a stop position (0 to 100).
int FountainMarkerX(const FountainMarkerGeometry* geometry, int position);
// The inner-stop position (1 to 99) of an x on the bar; an x outside the track counts as its
// nearer end.
int FountainMarkerPosition(const FountainMarkerGeometry* geometry, int x);
// The stop a press at the point takes: the first stop in the left end square, the last in the
// right one, else the inner stop whose marker holds the point and lies nearest horizontally (the
// later of two as near). -1 when none.
int FountainMarkerStopAt(const FountainMarkerGeometry* geometry, const FountainStopState* state,
                         const FillFountain* fountain, POINT point);
// The inner stop whose marker holds the point, as above; -1 when none.
int FountainMarkerHitTest(const FountainMarkerGeometry* geometry, const FountainStopState* state,
                          const FillFountain* fountain, POINT point);

// The first selected stop, 0 when none is selected.
int FountainStopFirstSelected(const FountainStopState* state);
// Selects the stop alone, or with `toggle` flips its flag and keeps the others.
void FountainStopSelect(FountainStopState* state, int index, BOOL toggle);

// Moves the first selected stop to the position. A stop already there merges with it: an
// earlier one takes the moved stop's colour and the moved stop goes; a later one goes. The
// stops are then sorted by position, and the stops at the position are the ones selected.
void FountainStopResolve(FountainStopState* state, FillFountain* fountain, int position);
// Adds a stop at the position (1 to 99) with the colour the fountain shows there (its step
// colours, its own steps or else defaultSteps, at index trunc(p x m / 100 - 0.5)) and makes it
// the only one selected. 0 with nothing changed when the fountain has its 101 stops already or
// the step colours cannot be had.
[[nodiscard]] BOOL FountainStopAdd(FountainStopState* state, FillFountain* fountain, int position, int defaultSteps);
// Deletes an inner stop (the end stops stay; any other index does nothing).
void FountainStopDelete(FountainStopState* state, FillFountain* fountain, int index);
// Deletes every selected inner stop.
void FountainStopDeleteSelected(FountainStopState* state, FillFountain* fountain);
