// WGeoShape: the base of every geometry. A geometry describes what a shape is (a free curve, a
// rectangle, an ellipse, a polygon or star) apart from its fill and outline; the owning
// WGraphicShape asks it for a path after every change. Geometries are not undoable: a shape
// records a clone of its geometry before changing it. Their bounds always describe their
// current outline in world units (y up). While the user edits a geometry it owns a tracker
// (graphics/tracker.h) to which the editing tools' events are forwarded.
#pragma once

#include "foundation/worldrect.h"
#include "platform/framework/object.h"

#include <memory>

class CCmdUI;
class CPropertyPage;
class CPropertySheet;
class CWnd;
class WAffineMatrix;
class WPropertyPageSet;
class WPath;
class WTracker;
struct ScaledDC;

class WGeoShape : public CObject {
    DECLARE_SERIAL(WGeoShape)
public:
    WGeoShape();
    explicit WGeoShape(const WorldRect& bounds);
    // The bounds only: a copy never carries the tracker over.
    WGeoShape(const WGeoShape& other);
    WGeoShape& operator=(const WGeoShape&) = delete;
    ~WGeoShape() override;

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
    // Whether Ctrl may hold a handle drag to right angles: 1 for curves, 0 otherwise.
    virtual int AllowsRightAngleConstraint() const;

    // The geometry's own property page, as a shape's (graphicobject.h): none in the base.
    virtual void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages);
    virtual void InitPropertyPages(CPropertySheet* pSheet, int nPhase);
    virtual int ApplyPropertyPage(CPropertyPage* pPage);
    virtual int ApplyPropertyPages(CPropertySheet* pSheet);

    // Editing: CreateTracker installs the geometry's own tracker (none in the base),
    // DestroyTracker deletes it. SetTracker deletes the installed tracker, installs the given
    // one (or none) and returns it.
    virtual void CreateTracker();
    void DestroyTracker();
    WTracker* SetTracker(WTracker* pTracker);
    WTracker* GetTracker() const { return m_pTracker.get(); }

    // Forwarded to the tracker; without one each answers 0, TrackCommand -1 and
    // TrackGetCursor the size cursor. The event forwards and TrackQuery answer 1 when the
    // tracker's answer is non-zero. TrackCommand answers the tracker's result and refreshes
    // the tracker after a command it handled (a result of 0 or more).
    int TrackMouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y);
    int TrackDoubleClick(ScaledDC* pDC, UINT nFlags, LONG x, LONG y);
    int TrackMouseUp(ScaledDC* pDC);
    int TrackKeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags);
    int TrackKeyUp(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags);
    int TrackSelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2);
    void TrackDrawFeedback(ScaledDC* pDC);
    void TrackReserved(LPARAM lArg);
    HCURSOR TrackGetCursor(LONG x, LONG y);
    int TrackIsActive();
    int TrackDrag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1);
    int TrackQuery(LPARAM lFirst, LPARAM lSecond);
    int TrackUpdateCommand(CCmdUI* pCmdUI);
    int TrackCommand(UINT nID);

    // Takes the other geometry's bounds (nothing when it is this one).
    void CopyBounds(const WGeoShape& other);

    // The bounds as four int32 (left, top, right, bottom). Loading drops the tracker.
    void Serialize(CArchive& ar) override;

protected:
    WorldRect m_bounds = {0, 0, 0, 0};

private:
    std::unique_ptr<WTracker> m_pTracker;
};

// Reads an archived geometry (or null) into *ppGeometry; any class that is not a WGeoShape
// fails the load with the archive exception.
void ReadGeometry(CArchive& ar, WGeoShape** ppGeometry);
