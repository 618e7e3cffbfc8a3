// WGraphicObject: the abstract drawable object of the graphics layer. Shapes, graphic text,
// groups, selections and images derive from it. It keeps the bounds (y up), the drawn bounds
// (what a draw actually covers, an outline included) and a link word that only its owner
// interprets; every other operation answers a neutral default that derived classes replace.
#pragma once

#include "foundation/worldrect.h"
#include "graphics/undoableobject.h"

#include <vector>

struct FillAttrContext;

class CObList;
class CPropertyPage;
class CPropertySheet;
class CWnd;
class WAffineMatrix;
class WPropertyPageSet;
class WFillHandle;
class WOutlineHandle;
class WGeoShape;
class WPath;
struct FillRecord;
struct OutlineRecord;
class WUdxHead;

class WGraphicObject : public WUndoableObject {
    DECLARE_DYNAMIC(WGraphicObject)
public:
    enum : int {
        // Value word: a heap copy of the four bound words (a WorldRect).
        AttrBounds = 1200,
        // Value word: the link word itself.
        AttrLink = 1201,
    };
    enum : int { ChangeBounds = 2 };

    WGraphicObject() = default;

    void OnNotify(WObject* pSender, int nPhase, int nChange) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    // A new copy of the object with reference count 1, no observers and no history.
    virtual WGraphicObject* Clone() const = 0;
    virtual DWORD GetLink() const;
    virtual void SetLink(DWORD dwLink);
    virtual void GetBounds(WorldRect* pRect) const;
    // A rectangle of zero height gets top + 1, of zero width right + 1. The drawn bounds follow.
    virtual void SetBounds(const WorldRect& rect);
    // Whether the point lies in the normalised bounds inflated by dx and dy (inclusive at the
    // smaller x and y, exclusive at the larger).
    virtual int HitTest(LONG x, LONG y, LONG dx, LONG dy);
    virtual int HitTestPoint(LONG x, LONG y, int bBoundsOnly);
    virtual int IsInsideRect(const WorldRect& rect) const;
    // Rectangles that only touch do not intersect.
    virtual int IntersectsRect(const WorldRect& rect) const;
    virtual int GetPathNodes(std::vector<POINT>& points) const;
    virtual void MoveTo(LONG x, LONG y);
    virtual void FitToRect(const WorldRect& rect);
    virtual void Offset(LONG dx, LONG dy);
    virtual int Transform(const WAffineMatrix& matrix);
    virtual int IsTransformed() const;
    virtual int ResetTransform();
    virtual int GetTransform(WAffineMatrix* pMatrix) const;
    virtual WFillHandle* GetFillHandle() const;
    // Takes ownership of the handle (the base keeps no fill or outline and deletes it).
    virtual void SetFillHandle(WFillHandle* pHandle);
    virtual WOutlineHandle* GetOutlineHandle() const;
    virtual void SetOutlineHandle(WOutlineHandle* pHandle);
    virtual int AllowsRotation() const;
    virtual int AllowsSkew() const;
    // Property pages (none in the base). AddPropertyPages counts the object in for each page
    // it offers (pages made here get pOwner, the window they send their apply command to, and
    // the fill and outline pages pContext, the attribute context they work in);
    // InitPropertyPages shows the object's values in the sheet's pages in phase 1 (the first
    // object of a selection); ApplyPropertyPages and ApplyPropertyPage take the pages' values
    // back and answer 1 when a page of the object's took part.
    virtual void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages, FillAttrContext* pContext);
    virtual void InitPropertyPages(CPropertySheet* pSheet, int nPhase);
    virtual int ApplyPropertyPage(CPropertyPage* pPage);
    virtual int ApplyPropertyPages(CPropertySheet* pSheet);
    virtual int IsGeometryKindOf(const CRuntimeClass* pClass) const;
    virtual WGeoShape* CloneGeometry() const;
    virtual void SetGeometry(const WGeoShape* pGeometry);
    virtual void SetEditGeometry(int bFlag, WGeoShape* pGeometry);
    virtual int CanConvertToCurve() const;
    virtual WGraphicObject* ConvertToCurve();
    virtual int HasPath() const;
    virtual WPath* CopyPath() const;
    virtual int CanBreakApart() const;
    // A new list of new objects that the caller owns, or null.
    virtual CObList* BreakApart();
    virtual void GetCenter(POINT* pCenter) const;
    virtual void SetCenter(LONG x, LONG y);
    virtual void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
                      const OutlineRecord* pOutline);
    virtual void DrawAlternate(WUdxHead* pContext, const WAffineMatrix* pMatrix);

    void GetTopLeft(POINT* pPoint) const;
    void GetSize(SIZE* pSize) const;
    const WorldRect& GetDrawnBounds() const { return m_drawnBounds; }
    // Stores the drawn bounds with the same zero-size corrections as SetBounds; no record, no
    // notification.
    void SetDrawnBounds(const WorldRect& rect);

    // The bounds as four int32 (left, top, right, bottom), then the link word. Loading sets
    // the drawn bounds equal to the bounds.
    void Serialize(CArchive& ar) override;

protected:
    // Copies bounds, drawn bounds and link word, for the clones of derived classes.
    void CopyMembers(const WGraphicObject& other);
    // Records AttrBounds and notifies around moving bounds and drawn bounds by (dx, dy).
    void OffsetBounds(LONG dx, LONG dy);

private:
    WorldRect m_bounds = {0, 0, 0, 0};
    WorldRect m_drawnBounds = {0, 0, 0, 0};
    DWORD m_dwLink = 0;
};

// Writes nCount graphic objects as archived objects, or reads nCount archived graphic objects
// (null allowed) and takes one reference on each; another class fails the load.
void SerializeGraphicObjects(CArchive& ar, WGraphicObject** ppObjects, int nCount);
