#include "fills/fountainstops.h"

#include "colour/colourfx.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>

namespace {

int stopsLast(const FountainStopState* state)
{
    return state->count - 1;
}

bool isInner(const FountainStopState* state, int index)
{
    return index > 0 && index < stopsLast(state);
}

// Recounts the flags of the stops in use and clears the ones beyond them.
void recountSelection(FountainStopState* state)
{
    state->selectedCount = 0;
    for (int i = 0; i < FILL_FOUNTAIN_MAX_STOPS; ++i) {
        if (i >= state->count)
            state->selected[i] = 0;
        else if (state->selected[i])
            ++state->selectedCount;
    }
}

void removeStop(FountainStopState* state, FillFountain* fountain, int index)
{
    std::memmove(&fountain->stops[index], &fountain->stops[index + 1],
                 sizeof(FillColorStop) * static_cast<size_t>(state->count - index - 1));
    --state->count;
    fountain->stopCount = static_cast<WORD>(state->count);
}

} // namespace

void FountainStopsReset(FountainStopState* state, const FillFountain* fountain)
{
    std::memset(state, 0, sizeof *state);
    state->count = std::min<int>(fountain->stopCount, FILL_FOUNTAIN_MAX_STOPS);
    state->selected[0] = 1;
    state->selectedCount = 1;
}

void FountainMarkerLayout(FountainMarkerGeometry* geometry, int width, int height, int half)
{
    geometry->half = half;
    geometry->leftEnd = {0, 0, half, half};
    geometry->rightEnd = {width - half, 0, width, half};
    geometry->track = {2 * half, 0, width - 2 * half, height};
}

int FountainMarkerX(const FountainMarkerGeometry* geometry, int position)
{
    const RECT& track = geometry->track;
    return track.left + position * (track.right - track.left) / 100;
}

int FountainMarkerPosition(const FountainMarkerGeometry* geometry, int x)
{
    const RECT& track = geometry->track;
    int width = track.right - track.left;
    if (width <= 0)
        return 1;
    x = std::clamp(x, static_cast<int>(track.left), static_cast<int>(track.right));
    int position = (x - track.left) * 100 / width;
    return std::clamp(position, 1, 99);
}

int FountainMarkerHitTest(const FountainMarkerGeometry* geometry, const FountainStopState* state,
                          const FillFountain* fountain, POINT point)
{
    if (point.y < geometry->track.top || point.y >= geometry->track.bottom)
        return -1;
    int hit = -1;
    long best = 0;
    for (int i = 1; i < stopsLast(state); ++i) {
        int x = FountainMarkerX(geometry, fountain->stops[i].position);
        if (point.x < x - geometry->half || point.x > x + geometry->half)
            continue;
        long distance = static_cast<long>(point.x - x) * (point.x - x);
        if (hit < 0 || distance <= best) {
            hit = i;
            best = distance;
        }
    }
    return hit;
}

int FountainMarkerStopAt(const FountainMarkerGeometry* geometry, const FountainStopState* state,
                         const FillFountain* fountain, POINT point)
{
    if (state->count < 1)
        return -1;
    if (PtInRect(&geometry->leftEnd, point))
        return 0;
    if (PtInRect(&geometry->rightEnd, point))
        return stopsLast(state);
    return FountainMarkerHitTest(geometry, state, fountain, point);
}

int FountainStopFirstSelected(const FountainStopState* state)
{
    for (int i = 0; i < state->count; ++i)
        if (state->selected[i])
            return i;
    return 0;
}

void FountainStopSelect(FountainStopState* state, int index, BOOL toggle)
{
    if (index < 0 || index >= state->count)
        return;
    if (toggle) {
        state->selected[index] = !state->selected[index];
    } else {
        std::memset(state->selected, 0, sizeof state->selected);
        state->selected[index] = 1;
    }
    recountSelection(state);
}

void FountainStopResolve(FountainStopState* state, FillFountain* fountain, int position)
{
    if (state->count < 1)
        return;
    int moved = FountainStopFirstSelected(state);
    fountain->stops[moved].position = static_cast<WORD>(position);
    for (int other = 0; other < state->count; ++other) {
        if (other == moved || fountain->stops[other].position != position)
            continue;
        // The two become one: an earlier stop keeps its place with the moved stop's colour.
        if (other < moved) {
            fountain->stops[other].color = fountain->stops[moved].color;
            removeStop(state, fountain, moved);
        } else {
            removeStop(state, fountain, other);
        }
        break;
    }
    for (int place = 0; place < state->count; ++place) {
        int smallest = place;
        for (int i = place + 1; i < state->count; ++i)
            if (fountain->stops[i].position < fountain->stops[smallest].position)
                smallest = i;
        if (smallest != place)
            std::swap(fountain->stops[place], fountain->stops[smallest]);
    }
    state->selected[moved] = 0;
    for (int i = 0; i < state->count; ++i)
        if (fountain->stops[i].position == position)
            state->selected[i] = 1;
    recountSelection(state);
    fountain->stopCount = static_cast<WORD>(state->count);
}

BOOL FountainStopAdd(FountainStopState* state, FillFountain* fountain, int position, int defaultSteps)
{
    if (state->count < 1 || state->count >= FILL_FOUNTAIN_MAX_STOPS)
        return FALSE;
    FillColorStop added = fountain->stops[stopsLast(state)];
    if (position < added.position) {
        int steps = fountain->steps > 0 ? fountain->steps : defaultSteps;
        MemHandle colours = 0;
        if (steps <= 0 || !ClrGetFountainStepColors(FALSE, reinterpret_cast<const BYTE*>(fountain) + sizeof(FillRecord),
                                                    defaultSteps, &colours))
            return FALSE;
        int index = static_cast<int>(position * steps * 0.01 - 0.5);
        index = std::clamp(index, 0, steps - 1);
        added.color = static_cast<const ColorValue*>(MemLock(colours, 0))[index];
        MemFree(colours);
    }
    fountain->stops[state->count] = added;
    std::memset(state->selected, 0, sizeof state->selected);
    state->selected[state->count] = 1;
    ++state->count;
    fountain->stopCount = static_cast<WORD>(state->count);
    recountSelection(state);
    FountainStopResolve(state, fountain, position);
    return TRUE;
}

void FountainStopDelete(FountainStopState* state, FillFountain* fountain, int index)
{
    if (!isInner(state, index))
        return;
    std::memmove(&state->selected[index], &state->selected[index + 1],
                 sizeof(int) * static_cast<size_t>(state->count - index - 1));
    removeStop(state, fountain, index);
    recountSelection(state);
}

void FountainStopDeleteSelected(FountainStopState* state, FillFountain* fountain)
{
    for (int i = stopsLast(state) - 1; i > 0; --i)
        if (state->selected[i])
            FountainStopDelete(state, fountain, i);
}
