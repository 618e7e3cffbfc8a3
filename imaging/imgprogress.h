// Progress of long image operations: the paint context's progress procedure is called about
// every twentieth of the total steps; a FALSE answer stops the operation.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ImgProgress {
    const ImgPaintContext* context = nullptr; // active only when it has a progress procedure
    LONG total = 0;
    LONG step = 1;
    LONG chunk = 0;
    LONG countdown = 0;
    LONG done = 0;
};

// Prepares progress for total steps: step = total / 20 (at least 1); the first chunk is the
// remainder total - 20 x step when there is one, else step.
void ImgProgressInit(ImgProgress* progress, const ImgPaintContext* context, LONG total);
// Counts one step; FALSE when the progress procedure asked to stop.
BOOL ImgProgressStep(ImgProgress* progress);
