// WGeoShape: the base of every geometry. A geometry describes what a shape is (a free curve, a
// rectangle, an ellipse, a polygon or star) apart from its fill and outline; the owning
// WGraphicShape asks it for a path after every change. Geometries are not undoable: a shape
// records a clone of its geometry before changing it. Their bounds always describe their
// current outline in world units (y up).
// FIXME: interactive trackers and geometry property pages are not part of geometries yet.
#pragma once

#include "foundation/worldrect.h"
#include "platform/framework/object.h"

class WAffineMatrix;
class WPath;

class WGeoShape : public CObject {
    DECLARE_SERIAL(WGeoShape)
public:
    WGeoShape() = default;
    explicit WGeoShape(const WorldRect& bounds) : m_bounds(bounds) {}
    WGeoShape(const WGeoShape& other) : CObject() { CopyBounds(other); }
    WGeoShape& operator=(const WGeoShape&) = delete;

    // A new geometry of the same class and contents; the caller owns it.
    virtual WGeoShape* Clone() const;
    // A new path in world units (the caller owns it); null when the geometry has none.
    virtual WPath* CreatePath();
    virtual void GetBounds(WorldRect* pRect) const;
    virtual void SetBounds(const WorldRect& rect);
    // Whether the point lies in the normalised bounds (inclusive at the smaller x and y,
    // exclusive at the larger).
    virtual int HitTest(LONG x, LONG y) const;
    virtual int IsInsideRect(const WorldRect& rect) const;
    // Maps a rectangle through the geometry when it can do so exactly; 0 when it cannot.
    virtual int MapRect(WorldRect* pRect) const;
    virtual void Offset(LONG dx, LONG dy);
    virtual void Transform(const WAffineMatrix& matrix);
    virtual int IsTransformed() const;
    virtual int ResetTransform();
    virtual int GetTransform(WAffineMatrix* pMatrix) const;
    virtual int IsCurve() const;

    // Takes the other geometry's bounds (nothing when it is this one).
    void CopyBounds(const WGeoShape& other);

    // The bounds as four int32 (left, top, right, bottom).
    void Serialize(CArchive& ar) override;

protected:
    WorldRect m_bounds = {0, 0, 0, 0};
};

// Reads an archived geometry (or null) into *ppGeometry; any class that is not a WGeoShape
// fails the load with the archive exception.
void ReadGeometry(CArchive& ar, WGeoShape** ppGeometry);
