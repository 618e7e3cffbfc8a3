// The program-wide curve tolerances of the drawing tools. A freehand stroke is fitted with
// tolerance C as its straightness threshold, A as its tolerance and B as its corner threshold;
// D belongs to the freehand tool. The Graphics page of the options sets all four from the
// settings when it is applied. User-interface thread only.
#pragma once

#include "platform/system/types.h"

struct CurveTolerances {
    LONG nA = 10;
    LONG nB = 5;
    LONG nC = 5;
    LONG nD = 15;
};

// The tolerances in force.
const CurveTolerances& GetCurveTolerances();
// Sets all four.
void SetCurveTolerances(const CurveTolerances& tolerances);
// Back to the values at program start (tests).
void ResetCurveTolerances();
