// Helpers the colour control's modules share: angles, the hue word of HSB and HLS colours, and
// colour values of the user palette type.
#pragma once

#include "colour/colour.h"
#include "colourui/colourui_internal.h"

#include <cmath>

// Degrees from radians: times 180 and this; radians from degrees: times the other (pi taken as
// 3.14159, as the markers and pictures were laid out with).
constexpr double kClrCtrlDegreesPerRadianHalf = 0.31831015504887655;
constexpr double kClrCtrlRadiansPerDegree = 0.01745327777777778;

// A colour of the model with the four component bytes, of the user palette type.
inline ColorValue ClrCtrlMakeColour(WORD model, BYTE b8, BYTE b9, BYTE b10, BYTE b11)
{
    return ColorValue{model, ClrPaletteUser, 0, {b8, b9, b10, b11}};
}

// The angle of (dx, dy), y up, in whole degrees 0-359 (truncated).
inline int ClrCtrlAngleOf(int dx, int dy)
{
    const int angle = static_cast<int>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 *
                                       kClrCtrlDegreesPerRadianHalf);
    return angle < 0 ? angle + 360 : angle;
}

// The truncated length of (dx, dy).
inline int ClrCtrlDistance(int dx, int dy)
{
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// The hue word (bytes 8 and 9) of an HSB or HLS colour.
inline int ClrCtrlHueOf(const ColorValue* colour)
{
    return colour->comp[0] | (colour->comp[1] << 8);
}

inline void ClrCtrlSetHue(ColorValue* colour, int hue)
{
    colour->comp[0] = static_cast<BYTE>(hue & 0xFF);
    colour->comp[1] = static_cast<BYTE>((hue >> 8) & 0xFF);
}
