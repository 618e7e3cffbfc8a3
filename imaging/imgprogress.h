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

// An operation made of several row loops reports one continuous scale through stages: each
// stage has a weight (128 units a weight), and while the stages are installed the context's
// procedure sees (base + range x done / total, whole x 128, its own data).
struct ImgProgressStage {
    DWORD base = 0;
    DWORD range = 0;
    DWORD end = 0;
    ImgProgressProc savedProc = nullptr;
    LPARAM savedData = 0;
};

// When the context has a progress procedure: the first stage of weight part out of whole, the
// stage's own procedure installed in the context. Otherwise nothing happens.
void ImgBeginProgressStage(ImgProgressStage* stage, ImgPaintContext* context, DWORD part, DWORD whole);
// The next stage, of weight part.
void ImgNextProgressStage(ImgProgressStage* stage, DWORD part);
// The next stage takes the rest of the scale.
void ImgLastProgressStage(ImgProgressStage* stage);
// Puts the context's own procedure and data back.
void ImgEndProgressStage(ImgProgressStage* stage, ImgPaintContext* context);
// The installed procedure; data is the stage. TRUE when the stage saved no procedure.
BOOL ImgProgressStageCallback(LONG done, LONG total, LPARAM data);
