#include "tools/editor/curvetolerances.h"

namespace {

CurveTolerances& curveTolerancesState()
{
    static CurveTolerances state;
    return state;
}

} // namespace

const CurveTolerances& GetCurveTolerances()
{
    return curveTolerancesState();
}

void SetCurveTolerances(const CurveTolerances& tolerances)
{
    curveTolerancesState() = tolerances;
}

void ResetCurveTolerances()
{
    curveTolerancesState() = CurveTolerances();
}
