// The geometry of the arcball controls: vectors and quaternions in doubles, the mapping between
// the unit ball and a window's client pixels, and arcs and polygons drawn on that mapping.
// The ball is the unit sphere: x to the right, y up, z out of the screen; drawing drops z.
#pragma once

#include "platform/framework/devicecontext.h"

// Lengths at or below this count as zero.
constexpr double kArcEpsilon = 2.220446049250313e-16;

struct WVector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    double Length() const;
    // Divides by the length; FALSE and no change for a vector of (nearly) zero length.
    BOOL Normalize();
    // The angle of the projection in the x-y plane from +x, counter-clockwise, in radians; 0
    // when x and y are both zero.
    double Azimuth() const;
    // The angle from +z in radians; 0 for a zero vector.
    double Polar() const;

    static WVector3 Cross(const WVector3& a, const WVector3& b);
    static WVector3 Add(const WVector3& a, const WVector3& b);
    static double Dot(const WVector3& a, const WVector3& b);
    static WVector3 Scale(const WVector3& v, double factor);
};

// A rotation by angle a about the unit axis u is (u·sin(a/2), cos(a/2)).
struct WQuaternion {
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    void SetIdentity();
    // 2·acos(w), in radians.
    double Angle() const;
    // Rounds components that are numerically zero down to exact zeros.
    void Clean();

    // The Hamilton product a ⊗ b (b applied first).
    static WQuaternion Multiply(const WQuaternion& a, const WQuaternion& b);
    // v turned by the rotation q.
    static WVector3 RotateVector(const WQuaternion& q, const WVector3& v);
    // The vector part of q ⊗ (v, 0): for v perpendicular to q's axis, v turned by the angle
    // whose cosine is q.w. Arcs are walked with it.
    static WVector3 StepVector(const WQuaternion& q, const WVector3& v);
    // (from × to, from · to): for unit vectors, the rotation taking from to to, applied twice.
    static WQuaternion FromBallPoints(const WVector3& from, const WVector3& to);
};

// Rounds an angle in radians to the nearest multiple of π/n, halves away from zero.
double ArcSnapAngle(double angle, int n);

// Ball coordinates to client pixels: pixel = trunc(scale · ball) + centre.
struct WBallMapping {
    double scaleX = 1.0;
    double scaleY = 1.0;
    LONG centreX = 0;
    LONG centreY = 0;

    WVector3 ClientToBall(POINT point) const;
    POINT BallToClient(const WVector3& v) const;
};

// Draws with the current pen the arc that starts at start (on the great circle perpendicular
// to the unit axis) and turns about axis by angle radians; nothing for a zero angle.
void BallDrawArc(CDC* dc, const WBallMapping& mapping, const WVector3& start, const WVector3& axis, double angle);
// The number of segments BallDrawArc uses for an angle (1 to 64; 0 for a zero angle).
int BallArcSegments(double angle);
// Fills the polygon of the mapped points (at most 4) with the current pen and brush.
void BallDrawPolygon(CDC* dc, const WBallMapping& mapping, const WVector3* points, int count);
