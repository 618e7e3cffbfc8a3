// The output procedure of the player tests: each path the player hands out, with its fill and
// outline, appended to the list that the pipeline pointer carries.
#pragma once

#include "players/wmfplyr/wmfparse.h"

#include <cstring>
#include <vector>

struct DrawnPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    FillUniform fill;
    OutlineRecord outline;
};

inline int CapturePath(WUdxHead* pipeline, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                       const OutlineRecord* outline, void*, const WorldRect*)
{
    auto* drawn = reinterpret_cast<std::vector<DrawnPath>*>(pipeline);
    DrawnPath d{std::vector<POINT>(points, points + count), std::vector<BYTE>(types, types + count), {}, *outline};
    std::memcpy(&d.fill, fill, fill->type == FillTypeUniform ? sizeof(FillUniform) : sizeof(FillRecord));
    drawn->push_back(d);
    return 0;
}

// Sends a player's paths to `drawn`.
inline void CaptureInto(WmfParserState& state, std::vector<DrawnPath>& drawn)
{
    state.pipeline = reinterpret_cast<WUdxHead*>(&drawn);
    state.output.drawPath = CapturePath;
}

inline COLORREF CapturedColour(const ColorValue& v)
{
    return RGB(v.comp[2], v.comp[1], v.comp[0]);
}
