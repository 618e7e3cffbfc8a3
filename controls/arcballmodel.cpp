// The arcball's preview cubes and cube ring.
#include "controls/arcballmodel.h"
#include "platform/gdi/dcscope.h"

#include <cmath>

namespace {

const WVector3 kCubeNormals[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
// Each corner is the sum of three face normals; each face lists its corners in order round it.
const int kCubeCornerNormals[8][3] = {{0, 2, 4}, {1, 2, 4}, {0, 3, 4}, {1, 3, 4},
                                      {0, 2, 5}, {1, 2, 5}, {0, 3, 5}, {1, 3, 5}};
const int kCubeFaceCorners[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 3, 1}, {4, 6, 7, 5}};

// Insertion by z, greatest first; an entry goes after every entry of greater or equal z, so
// equal values keep the lower index first.
void modelSortByZ(WDepthEntry* order, const double* zs, int count)
{
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        int at = 0;
        while (at < placed && order[at].z >= zs[i])
            ++at;
        for (int k = placed; k > at; --k)
            order[k] = order[k - 1];
        order[at] = {i, zs[i]};
        ++placed;
    }
}

} // namespace

WShadedCube::WShadedCube()
{
    for (int f = 0; f < 6; ++f) {
        m_normals[f] = kCubeNormals[f];
        m_surface[f] = RGB(128, 128, 128);
        m_order[f] = {f, 0};
    }
}

int WShadedCube::SetSize(double edge)
{
    m_centre = {};
    m_halfEdge = edge * 0.5;
    for (int f = 0; f < 6; ++f)
        m_normals[f] = kCubeNormals[f];
    m_flags |= kOrderStale | kColoursStale;
    return -1;
}

int WShadedCube::Translate(const WVector3& v)
{
    m_centre = WVector3::Add(m_centre, v);
    return m_flags == 0 ? 1 : -1;
}

int WShadedCube::Rotate(const WQuaternion& q)
{
    for (WVector3& n : m_normals)
        n = WQuaternion::RotateVector(q, n);
    m_centre = WQuaternion::RotateVector(q, m_centre);
    m_flags |= kOrderStale | kColoursStale;
    return -1;
}

int WShadedCube::SetAllFaceColours(COLORREF colour)
{
    for (COLORREF& c : m_surface)
        c = colour;
    m_flags |= kColoursStale;
    return -1;
}

int WShadedCube::SetFaceColour(COLORREF colour, int face)
{
    if (face >= 0 && face < 6)
        m_surface[face] = colour;
    m_flags |= kColoursStale;
    return -1;
}

int WShadedCube::Shade(const WLightModel& lights)
{
    if (m_flags & kColoursStale)
        for (int f = 0; f < 6; ++f)
            m_shaded[f] = lights.ShadeColour(m_surface[f], m_centre, m_normals[f]);
    if (m_flags & kOrderStale) {
        double zs[6];
        for (int f = 0; f < 6; ++f)
            zs[f] = m_normals[f].z;
        modelSortByZ(m_order, zs, 6);
    }
    m_flags = 0;
    return 1;
}

int WShadedCube::Draw(CDC* dc, const WBallMapping& mapping)
{
    if (m_flags != 0)
        return -1;
    DcSelect nullPen(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
    WVector3 corners[8];
    for (int k = 0; k < 8; ++k) {
        const int* n = kCubeCornerNormals[k];
        WVector3 c = WVector3::Add(WVector3::Add(m_normals[n[0]], m_normals[n[1]]), m_normals[n[2]]);
        corners[k] = WVector3::Add(WVector3::Scale(c, m_halfEdge), m_centre);
    }
    for (int position = 2; position >= 0; --position) {
        int face = m_order[position].index;
        WVector3 points[4];
        for (int i = 0; i < 4; ++i)
            points[i] = corners[kCubeFaceCorners[face][i]];
        HBRUSH brush = ::CreateSolidBrush(m_shaded[face]);
        {
            DcSelect selected(dc->GetSafeHdc(), brush);
            BallDrawPolygon(dc, mapping, points, 4);
        }
        ::DeleteObject(brush);
    }
    return 1;
}

void WShadedCube::CopyFrom(const WShadedCube& other)
{
    m_flags = other.m_flags;
    for (int f = 0; f < 6; ++f) {
        m_normals[f] = other.m_normals[f];
        m_order[f] = other.m_order[f];
        m_shaded[f] = other.m_shaded[f];
        m_surface[f] = other.m_surface[f];
    }
    m_centre = other.m_centre;
    m_halfEdge = other.m_halfEdge;
}

WCubeRing::WCubeRing()
{
    for (int i = 0; i < kPositions; ++i) {
        m_cubes[i] = (i % 2 == 0) ? &m_cubeB : &m_cubeA;
        m_order[i] = {i, 0};
    }
}

int WCubeRing::Setup(double edge)
{
    m_cubeA.SetSize(edge);
    m_cubeB.SetSize(edge);
    // Half of 45 degrees, so that cube B turns one face to the ring's centre on the diagonals.
    constexpr double kHalfEighthTurn = 0.39269908169872414;
    m_cubeB.Rotate({0, 0, std::sin(kHalfEighthTurn), std::cos(kHalfEighthTurn)});
    double c = std::sqrt(edge * edge * 0.5);
    double d = edge * 0.5 + c;
    double e = edge + c;
    const WVector3 places[kPositions] = {{d, d, 0}, {0, e, 0}, {-d, d, 0}, {-e, 0, 0}, {-d, -d, 0}, {0, -e, 0}, {d, -d, 0}};
    for (int i = 0; i < kPositions; ++i)
        m_positions[i] = places[i];
    m_dirty = TRUE;
    sortDepth();
    return -1;
}

int WCubeRing::Translate(const WVector3& v)
{
    for (WVector3& p : m_positions)
        p = WVector3::Add(p, v);
    return m_dirty ? -1 : 1;
}

int WCubeRing::Rotate(const WQuaternion& q)
{
    m_cubeA.Rotate(q);
    m_cubeB.Rotate(q);
    for (WVector3& p : m_positions)
        p = WQuaternion::RotateVector(q, p);
    sortDepth();
    m_dirty = TRUE;
    return -1;
}

int WCubeRing::SetColours(COLORREF all, COLORREF face1)
{
    for (WShadedCube* cube : {&m_cubeA, &m_cubeB}) {
        cube->SetAllFaceColours(all);
        cube->SetFaceColour(face1, 1);
    }
    m_dirty = TRUE;
    return -1;
}

int WCubeRing::Shade(const WLightModel& lights)
{
    m_cubeA.Shade(lights);
    m_cubeB.Shade(lights);
    m_dirty = FALSE;
    return 1;
}

int WCubeRing::Draw(CDC* dc, const WBallMapping& mapping)
{
    if (m_dirty)
        return -1;
    for (int i = kPositions - 1; i >= 0; --i) {
        int place = m_order[i].index;
        WShadedCube scratch;
        scratch.CopyFrom(*m_cubes[place]);
        scratch.Translate(m_positions[place]);
        scratch.Draw(dc, mapping);
    }
    return 1;
}

void WCubeRing::CopyFrom(const WCubeRing& other)
{
    for (int i = 0; i < kPositions; ++i) {
        m_positions[i] = other.m_positions[i];
        m_order[i] = other.m_order[i];
    }
    m_cubeA.CopyFrom(other.m_cubeA);
    m_cubeB.CopyFrom(other.m_cubeB);
}

void WCubeRing::sortDepth()
{
    double zs[kPositions];
    for (int i = 0; i < kPositions; ++i)
        zs[i] = m_positions[i].z;
    modelSortByZ(m_order, zs, kPositions);
}
