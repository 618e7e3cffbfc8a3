// WGeoEllipse: the ellipse inscribed in the unit square 0..1000, whole or as an arc or pie
// between two angles (millionths of a degree, counter-clockwise from the positive x axis).
#pragma once

#include "graphics/geopolygon.h"

class WGeoEllipse : public WGeoPolygon {
    DECLARE_SERIAL(WGeoEllipse)
public:
    enum : LONG { ClosingArc = 0, ClosingPie = 1 };

    WGeoEllipse() = default;
    // The whole ellipse in rect: the unit square scaled onto it.
    explicit WGeoEllipse(const WorldRect& rect);
    WGeoEllipse(const WGeoEllipse& other) = default;

    WGeoShape* Clone() const override;
    // Start and end within two degrees of each other give the whole ellipse.
    WPath* CreatePath() override;
    // 1 when whole, else 2.
    int HandleCount() const override;
    // Handle 0 at the start angle, 1 at the end angle.
    void GetHandle(POINT* pPoint, int nIndex) const override;
    // The angle follows the handle; a point inside the ellipse makes a pie, outside an arc.
    void MoveHandle(int nIndex, LONG x, LONG y) override;

    // The page of the geometry's class (geometrypages.h).
    void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages) override;
    void InitPropertyPages(CPropertySheet* pSheet, int nPhase) override;
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;

    LONG GetStartAngle() const { return m_nStart; }
    LONG GetEndAngle() const { return m_nEnd; }
    LONG GetClosingKind() const { return m_nClosing; }
    int IsFull() const { return m_bFull; }
    void SetAngles(LONG nStart, LONG nEnd, LONG nClosing);

    // The polygon part, the start angle, the end angle, the closing kind.
    void Serialize(CArchive& ar) override;

private:
    LONG m_nStart = 0;
    LONG m_nEnd = 0;
    // Recomputed by every CreatePath; not stored.
    int m_bFull = 1;
    LONG m_nClosing = ClosingPie;
};

// The nodes of the ellipse inscribed in the unit square 0..1000 from the start to the end angle
// (millionths of a degree, counter-clockwise) appended to pPath: the whole closed ellipse when
// bFull is set, else an open arc, or a pie closed through the centre.
void GeoEllipseArcToPath(WPath* pPath, LONG nStart, LONG nEnd, int bFull, LONG nClosing);
