// Lighting of the arcball's preview model.
#include "controls/arcballlight.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLightFull = 256;
constexpr int kLightFixedOne = 128;

int lightIntensity(int component)
{
    return component * kLightFull / 255;
}

// The light's dot product, in the order of terms the shading has always used.
double lightDot(const WVector3& l, const WVector3& n)
{
    return l.z * n.z + n.y * l.y + l.x * n.x;
}

int lightFixedDot(const WFixedVector& l, const WFixedVector& n, int shift)
{
    return (l.x * n.x + l.y * n.y + l.z * n.z) >> shift;
}

void lightAddScaled(WLightSums* sums, int red, int green, int blue, double d)
{
    sums->red += static_cast<int>(red * d);
    sums->green += static_cast<int>(green * d);
    sums->blue += static_cast<int>(blue * d);
}

void lightAddFixed(WLightSums* sums, int red, int green, int blue, int d)
{
    sums->red += d * red / kLightFixedOne;
    sums->green += d * green / kLightFixedOne;
    sums->blue += d * blue / kLightFixedOne;
}

WLightSums lightLimit(WLightSums s)
{
    s.red = std::min(s.red, kLightFull);
    s.green = std::min(s.green, kLightFull);
    s.blue = std::min(s.blue, kLightFull);
    return s;
}

COLORREF lightApply(const WLightSums& s, COLORREF surface)
{
    return RGB((s.red * GetRValue(surface)) >> 8, (s.green * GetGValue(surface)) >> 8,
               (s.blue * GetBValue(surface)) >> 8);
}

} // namespace

void WLightIntensities::SetColour(COLORREF colour)
{
    red = lightIntensity(GetRValue(colour));
    green = lightIntensity(GetGValue(colour));
    blue = lightIntensity(GetBValue(colour));
}

void WAmbientLight::AddLight(WLightSums* sums, const WVector3&, const WVector3&) const
{
    sums->red += red;
    sums->green += green;
    sums->blue += blue;
}

void WDirectionalLight::SetDirection(const WVector3& v)
{
    direction = v;
    fixedDirection = {static_cast<int>(v.x * kLightFixedOne), static_cast<int>(v.y * kLightFixedOne),
                      static_cast<int>(v.z * kLightFixedOne)};
}

void WDirectionalLight::Rotate(const WQuaternion& q)
{
    SetDirection(WQuaternion::RotateVector(q, direction));
}

void WDirectionalLight::AddLight(WLightSums* sums, const WVector3&, const WVector3& normal) const
{
    double d = lightDot(direction, normal);
    if (d > 0)
        lightAddScaled(sums, red, green, blue, d);
}

void WDirectionalLight::AddLightFixed(WLightSums* sums, const WVector3&, const WFixedVector& normal, int shift) const
{
    int d = lightFixedDot(fixedDirection, normal, shift);
    if (d > 0)
        lightAddFixed(sums, red, green, blue, d);
}

WLightSums WLightModel::sums(const WVector3& normal) const
{
    WLightSums s;
    ambient.AddLight(&s, normal, normal);
    directional.AddLight(&s, normal, normal);
    return lightLimit(s);
}

WLightSums WLightModel::sumsFixed(const WFixedVector& normal, int shift) const
{
    WLightSums s;
    ambient.AddLight(&s, WVector3{}, WVector3{});
    directional.AddLightFixed(&s, WVector3{}, normal, shift);
    return lightLimit(s);
}

COLORREF WLightModel::LightColour(const WVector3& normal) const
{
    return lightApply(sums(normal), RGB(255, 255, 255));
}

COLORREF WLightModel::LightColourFixed(const WFixedVector& normal, int shift) const
{
    return lightApply(sumsFixed(normal, shift), RGB(255, 255, 255));
}

COLORREF WLightModel::ShadeColour(COLORREF surface, const WVector3&, const WVector3& normal) const
{
    return lightApply(sums(normal), surface);
}

COLORREF WLightModel::ShadeColourFixed(COLORREF surface, const WVector3&, const WFixedVector& normal, int shift) const
{
    return lightApply(sumsFixed(normal, shift), surface);
}
