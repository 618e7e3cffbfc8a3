// WGeoPolygon: the base of the rectangle, ellipse and polygon-or-star geometries. Each keeps a
// shape in a fixed unit space (its unit rectangle) and a matrix that places it on the page:
// moving, scaling, rotating and skewing change only the matrix, and the path is computed from
// the unit shape whenever the owning shape asks for it. A few handles per geometry (corner
// roundness, arc angles, the star's arm) edit the unit shape.
#pragma once

#include "graphics/affinematrix.h"
#include "graphics/geoshape.h"

class WGeoPolygon : public WGeoShape {
    DECLARE_SERIAL(WGeoPolygon)
public:
    WGeoPolygon() = default;
    // Bounds = rect; the unit rectangle is rect with left <= right and top >= bottom;
    // identity matrix.
    explicit WGeoPolygon(const WorldRect& rect);
    WGeoPolygon(const WGeoPolygon& other);

    WGeoShape* Clone() const override;
    // Only the matrix changes; the bounds follow at the next CreatePath.
    void Offset(LONG dx, LONG dy) override;
    // The own matrix first, then the given one.
    void Transform(const WAffineMatrix& matrix) override;
    int IsTransformed() const override;
    int ResetTransform() override;
    int GetTransform(WAffineMatrix* pMatrix) const override;
    // Installs a handle tracker (handletracker.h) over the geometry's handles.
    void CreateTracker() override;

    // The number of handles (-1 in the base).
    virtual int HandleCount() const;
    // Handle nIndex in world units ((0, 0) in the base).
    virtual void GetHandle(POINT* pPoint, int nIndex) const;
    // Drags handle nIndex to the world point (nothing in the base).
    virtual void MoveHandle(int nIndex, LONG x, LONG y);

    const WorldRect& GetUnitRect() const { return m_unitRect; }
    const WAffineMatrix& GetMatrix() const { return m_matrix; }

    // The geometry part, the unit rectangle (four int32), the matrix (48 bytes). A matrix
    // element that is infinite or not a number fails the load with the archive exception.
    void Serialize(CArchive& ar) override;

protected:
    // Maps a path built in unit space onto the page and takes its bounds. Returns the path.
    WPath* PlacePath(WPath* pPath);
    // A unit-space point mapped through the matrix, and a world point mapped back (through
    // the inverse, which is all zero for a matrix that cannot be inverted).
    POINT ToWorld(POINT unit) const;
    POINT ToUnit(LONG x, LONG y) const;
    // The matrix of a unit square of side 1000 scaled onto the rectangle, for the ellipse and
    // the star.
    void PlaceUnitSquare(const WorldRect& rect);

    WorldRect m_unitRect = {0, 0, 0, 0};
    WAffineMatrix m_matrix;
};
