// WGeoRect: the rectangle geometry, with rounded corners of one radius in unit-space units.
#pragma once

#include "graphics/geopolygon.h"

class WGeoRect : public WGeoPolygon {
    DECLARE_SERIAL(WGeoRect)
public:
    WGeoRect() = default;
    // The unit rectangle is rect; the maximum radius is half the shorter side, the radius an
    // eighth of it when bRounded is set, else 0.
    WGeoRect(const WorldRect& rect, BOOL bRounded);
    WGeoRect(const WGeoRect& other) = default;

    WGeoShape* Clone() const override;
    WPath* CreatePath() override;
    // Maps the rectangle's corners through a matrix that keeps the axes; 0 for rounded
    // corners or a rotated or skewed matrix.
    int MapRect(WorldRect* pRect) const override;
    // 4 up to a radius of 10, else 8.
    int HandleCount() const override;
    void GetHandle(POINT* pPoint, int nIndex) const override;
    // The radius follows the handle, between 0 and the maximum radius.
    void MoveHandle(int nIndex, LONG x, LONG y) override;

    // The page of the geometry's class (geometrypages.h).
    void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages) override;
    void InitPropertyPages(CPropertySheet* pSheet, int nPhase) override;
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;

    DWORD GetRadius() const { return m_nRadius; }
    DWORD GetMaxRadius() const { return m_nMaxRadius; }
    // The radius, at most the maximum radius.
    void SetRadius(DWORD nRadius);

    // The polygon part, the radius, the maximum radius.
    void Serialize(CArchive& ar) override;

private:
    DWORD m_nRadius = 0;
    DWORD m_nMaxRadius = 0;
};
