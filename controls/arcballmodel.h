// The 3-D preview model of the arcball: shaded cubes and a ring of seven of them. Operations
// answer −1 when the object changed and must be shaded before it draws, 1 when done.
#pragma once

#include "controls/arcballlight.h"

class W3DShape {
public:
    virtual ~W3DShape() = default;
    virtual int Translate(const WVector3& v) = 0;
    virtual int Rotate(const WQuaternion& q) = 0;
    virtual int Draw(CDC* dc, const WBallMapping& mapping) = 0;
    virtual int Shade(const WLightModel& lights) = 0;
};

// An index and the z that orders it (nearest the viewer first).
struct WDepthEntry {
    int index = 0;
    double z = 0;
};

class WShadedCube : public W3DShape {
public:
    enum : DWORD { kOrderStale = 1, kColoursStale = 2 };

    WShadedCube();

    int Translate(const WVector3& v) override;
    int Rotate(const WQuaternion& q) override;
    // Draws the three faces nearest the viewer, the nearest last; −1 without drawing when stale.
    int Draw(CDC* dc, const WBallMapping& mapping) override;
    int Shade(const WLightModel& lights) override;

    // A cube of this edge at the origin with its faces turned back to the axes.
    int SetSize(double edge);
    int SetAllFaceColours(COLORREF colour);
    int SetFaceColour(COLORREF colour, int face);
    void CopyFrom(const WShadedCube& other);

    DWORD flags() const { return m_flags; }
    const WVector3& normal(int face) const { return m_normals[face]; }
    const WVector3& centre() const { return m_centre; }
    const WDepthEntry& faceOrder(int position) const { return m_order[position]; }
    COLORREF shadedColour(int face) const { return m_shaded[face]; }

private:
    DWORD m_flags = kOrderStale | kColoursStale;
    WVector3 m_normals[6];
    WVector3 m_centre;
    double m_halfEdge = 0;
    WDepthEntry m_order[6];
    COLORREF m_shaded[6]{};
    COLORREF m_surface[6];
};

// Seven cubes on seven places of a regular octagon in the x-y plane; the eighth place, on +x,
// stays empty. Even places take cube B (turned 45 degrees about z), odd places cube A.
class WCubeRing : public W3DShape {
public:
    static constexpr int kPositions = 7;

    WCubeRing();
    WCubeRing(const WCubeRing&) = delete;
    WCubeRing& operator=(const WCubeRing&) = delete;

    int Translate(const WVector3& v) override;
    int Rotate(const WQuaternion& q) override;
    // Draws the cubes, the farthest first; −1 without drawing until shaded.
    int Draw(CDC* dc, const WBallMapping& mapping) override;
    int Shade(const WLightModel& lights) override;

    int Setup(double edge);
    // All faces in one colour, face 1 (facing away from the viewer at first) in another.
    int SetColours(COLORREF all, COLORREF face1);
    // Copies the places, the depth order and both cubes; the ring keeps its own dirty flag and
    // cube references.
    void CopyFrom(const WCubeRing& other);

    BOOL dirty() const { return m_dirty; }
    const WVector3& position(int i) const { return m_positions[i]; }
    const WShadedCube& cubeAt(int i) const { return *m_cubes[i]; }
    const WDepthEntry& depthOrder(int i) const { return m_order[i]; }

private:
    void sortDepth();

    BOOL m_dirty = TRUE;
    WVector3 m_positions[kPositions];
    WShadedCube* m_cubes[kPositions];
    WDepthEntry m_order[kPositions];
    WShadedCube m_cubeA;
    WShadedCube m_cubeB;
};
