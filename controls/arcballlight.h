// The lights of the arcball's preview model: an ambient light and a directional light, with
// intensities 0 to 256 per channel, and the model that shades surface colours with both.
#pragma once

#include "controls/arcballmath.h"

// Per-channel sums of light intensities.
struct WLightSums {
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A fixed-point normal or direction: each component × 2^shift.
struct WFixedVector {
    int x = 0;
    int y = 0;
    int z = 0;
};

// Intensities of a light, white at first.
struct WLightIntensities {
    int red = 256;
    int green = 256;
    int blue = 256;

    // Takes the intensities of a colour: each 8-bit component c becomes c × 256 / 255.
    void SetColour(COLORREF colour);
};

struct WAmbientLight : WLightIntensities {
    void AddLight(WLightSums* sums, const WVector3& point, const WVector3& normal) const;
};

struct WDirectionalLight : WLightIntensities {
    // From a surface towards the light: by default from the upper left and in front.
    WVector3 direction{-0.57735, 0.57735, 0.57735};
    // The direction × 128, truncated towards zero.
    WFixedVector fixedDirection{-73, 73, 73};

    void SetDirection(const WVector3& v);
    // Turns the direction by q.
    void Rotate(const WQuaternion& q);
    void AddLight(WLightSums* sums, const WVector3& point, const WVector3& normal) const;
    void AddLightFixed(WLightSums* sums, const WVector3& point, const WFixedVector& normal, int shift) const;
};

// Shades with both lights: the sums start at the ambient intensities, the directional light
// adds where it falls on the front of a surface, and each sum is limited to 256.
struct WLightModel {
    WAmbientLight ambient;
    WDirectionalLight directional;

    COLORREF LightColour(const WVector3& normal) const;
    COLORREF LightColourFixed(const WFixedVector& normal, int shift) const;
    COLORREF ShadeColour(COLORREF surface, const WVector3& point, const WVector3& normal) const;
    COLORREF ShadeColourFixed(COLORREF surface, const WVector3& point, const WFixedVector& normal, int shift) const;

private:
    WLightSums sums(const WVector3& normal) const;
    WLightSums sumsFixed(const WFixedVector& normal, int shift) const;
};
