// Progress of one image painted in parts (tiles or bands) on a print: at part i (from 1) of n
// the print hook of the draw context has been called MulDiv(50, i - 1, n) times in all, so an
// image reports at most 50 steps however large it is; a non-zero answer of the hook stops the
// image after the part that asked (what was painted stays).
#pragma once

#include "gdiutils/gdiutils.h"

class UdxImageProgress {
public:
    UdxImageProgress(GduDrawContext* client, long long parts) : m_client(client), m_parts(parts > 0 ? parts : 1) {}
    // Runs the step of the next part; true when the hook asked to stop.
    bool Step();

private:
    GduDrawContext* m_client;
    long long m_parts;
    long long m_part = 0;
    long long m_reported = 0;
};

// The most device rows an upright image paints at once on a print: a band of that height is
// one progress step.
constexpr LONG UdxImageBandRows = 160;
