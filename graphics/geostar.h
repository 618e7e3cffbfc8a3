// WGeoStar: a regular polygon or star in the unit square 0..1000. Its outer vertices lie on
// the circle of radius 500 about (500, 500), vertex 0 at the top; one editable arm (a path from
// one outer vertex to the next) is repeated between every pair of neighbouring vertices.
// Pulling the arm's middle node toward the centre turns the polygon into a star.
#pragma once

#include "graphics/geopolygon.h"
#include "graphics/path.h"

class WGeoStar : public WGeoPolygon {
    DECLARE_SERIAL(WGeoStar)
public:
    enum : int { kDefaultPointCount = 5 };
    // The point counts a star accepts: fewer points have no polygon, and more would make
    // neighbouring vertices meet (steps below a tenth of a degree).
    enum : int { kMinPointCount = 2, kMaxPointCount = 3600 };

    // The default star of the unit square, for loading.
    WGeoStar();
    explicit WGeoStar(const WorldRect& rect, int nPointCount = kDefaultPointCount);
    WGeoStar(const WGeoStar& other) = default;

    WGeoShape* Clone() const override;
    WPath* CreatePath() override;
    // One handle per point: the arm's middle node, turned onto each arm.
    int HandleCount() const override;
    void GetHandle(POINT* pPoint, int nIndex) const override;
    void MoveHandle(int nIndex, LONG x, LONG y) override;

    // The page of the geometry's class (geometrypages.h).
    void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages) override;
    void InitPropertyPages(CPropertySheet* pSheet, int nPhase) override;
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;

    int GetPointCount() const { return m_nPointCount; }
    // Tenths of a degree between neighbouring vertices: 3600 / point count, truncated.
    int GetStepAngle() const { return m_nStep; }
    const WPath& GetArm() const { return m_arm; }
    // Stores the count and its step and maps the arm onto the chord from vertex 0 to vertex 1.
    // Returns 0 and changes nothing for a count outside kMinPointCount .. kMaxPointCount.
    int SetPointCount(int nPointCount);
    // Outer vertex i in unit space; (500, 1000) for i <= 0.
    void GetVertex(POINT* pPoint, int nIndex) const;

    // The polygon part, the arm (path form), the point count. A stored count or arm that
    // cannot make a star fails the load with the archive exception.
    void Serialize(CArchive& ar) override;

private:
    // The unit-space point turned by nAngle tenths of a degree about the centre (500, 500).
    static POINT turnAboutCentre(POINT point, int nAngle);

    int m_nPointCount = 0;
    int m_nStep = 0;
    WPath m_arm;
};
