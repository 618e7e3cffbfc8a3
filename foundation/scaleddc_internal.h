// What only the scaled device context's files share: the per-axis mapping and the clamp.
#pragma once

#include "foundation/scaleddc.h"

#include <cmath>
#include <cstdint>

// floor((v - from origin) / from extent * to extent + to origin + 0.5), in floating point so
// that a half rounds toward +infinity. A result beyond 32 bits saturates rather than wrap.
inline int sdcMapAxis(double v, int fromOrg, int fromExt, int toExt, int toOrg)
{
    double d = std::floor((v - fromOrg) / fromExt * toExt + toOrg + 0.5);
    if (d != d) // a zero extent gives no number
        return 0;
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int>(d);
}

inline int sdcToDeviceX(const ScaledDC* sdc, int x)
{
    return sdcMapAxis(x, sdc->windowOrgX, sdc->windowExtX, sdc->viewportExtX, sdc->viewportOrgX);
}
inline int sdcToDeviceY(const ScaledDC* sdc, int y)
{
    return sdcMapAxis(y, sdc->windowOrgY, sdc->windowExtY, sdc->viewportExtY, sdc->viewportOrgY);
}
inline int sdcToWorldX(const ScaledDC* sdc, int x)
{
    return sdcMapAxis(x, sdc->viewportOrgX, sdc->viewportExtX, sdc->windowExtX, sdc->windowOrgX);
}
inline int sdcToWorldY(const ScaledDC* sdc, int y)
{
    return sdcMapAxis(y, sdc->viewportOrgY, sdc->viewportExtY, sdc->windowExtY, sdc->windowOrgY);
}

inline int sdcClamp(int v)
{
    return v < -kSdcLimit ? -kSdcLimit : (v > kSdcLimit ? kSdcLimit : v);
}

// The bound of a device coordinate: 16000 above the square, -16000 below, 0 inside.
inline int sdcBound(int v)
{
    return v > kSdcLimit ? kSdcLimit : (v < -kSdcLimit ? -kSdcLimit : 0);
}
