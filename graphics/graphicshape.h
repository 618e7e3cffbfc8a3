// WGraphicShape: the drawable vector shape. It owns a geometry that describes the shape in its
// own terms, the path built from it, a fill handle, an outline handle and a centre (the pivot of
// rotations). Every change goes through the geometry and is followed by a rebuild of the path,
// which also sets the bounds; all changes are undoable by attribute.
//
// While the user edits a shape interactively, another geometry (the editor's, not owned) is put
// in place with SetEditGeometry; the shape's own geometry waits in the saved slot meanwhile and
// is not recorded as AttrGeometry.
//
// A shape offers the fill and outline pages (shapepages.h) and its geometry's page.
#pragma once

#include "graphics/graphicobject.h"

class WGSFillPage;
class WGSOutlinePage;

class WGraphicShape : public WGraphicObject {
    DECLARE_SERIAL(WGraphicShape)
public:
    enum : int {
        // Value word: a clone of the geometry (or null).
        AttrGeometry = 1300,
        // Value word: a clone of the saved geometry (or null).
        AttrSavedGeometry = 1301,
        // Value words: new handles sharing the attribute, or null.
        AttrFill = 1302,
        AttrOutline = 1303,
        // Value word: a heap copy of the centre (a POINT).
        AttrShapeCentre = 1304,
    };

    // An empty shape, for loading.
    WGraphicShape() = default;
    // Takes ownership of the geometry. With bCreateDefaults a new default uniform fill and a
    // new solid default outline are made and the given handles ignored (the caller keeps
    // them); otherwise the shape takes ownership of the given handles (either may be null).
    // The path is built and the centre put in the middle of the new bounds.
    WGraphicShape(WGeoShape* pGeometry, BOOL bCreateDefaults, WFillHandle* pFill, WOutlineHandle* pOutline);
    ~WGraphicShape() override;

    // Another shape's geometry (cloned), path (copied), fill and outline (shared) and centre,
    // unless it is this shape; the editing state is not copied.
    void CopyFrom(const WGraphicShape& other);

    void RecordAttribute(int nId) override;
    WAttrValue GetAttribute(int nId) override;
    void SetAttribute(int nId, WAttrValue* pValue) override;
    void FreeAttribute(int nId, WAttrValue value) override;

    WGraphicObject* Clone() const override;
    // A point of a filled shape's inside, or within half the outline width of the outline,
    // widened by dx and dy.
    int HitTest(LONG x, LONG y, LONG dx, LONG dy) override;
    int HitTestPoint(LONG x, LONG y, int bBoundsOnly) override;
    // Appends the path's first node; 0 for an empty path.
    int GetPathNodes(std::vector<POINT>& points) const override;
    void MoveTo(LONG x, LONG y) override;
    void Offset(LONG dx, LONG dy) override;
    int Transform(const WAffineMatrix& matrix) override;
    int IsTransformed() const override;
    int ResetTransform() override;
    int GetTransform(WAffineMatrix* pMatrix) const override;
    WFillHandle* GetFillHandle() const override { return m_pFill; }
    void SetFillHandle(WFillHandle* pHandle) override;
    WOutlineHandle* GetOutlineHandle() const override { return m_pOutline; }
    void SetOutlineHandle(WOutlineHandle* pHandle) override;
    // The fill and outline pages, then the geometry's. A fill or outline page is applied
    // when the user changed it; the geometry's page through a clone that replaces the
    // geometry when it took the page.
    void AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages, FillAttrContext* pContext) override;
    void InitPropertyPages(CPropertySheet* pSheet, int nPhase) override;
    int ApplyPropertyPage(CPropertyPage* pPage) override;
    int ApplyPropertyPages(CPropertySheet* pSheet) override;
    int IsGeometryKindOf(const CRuntimeClass* pClass) const override;
    WGeoShape* CloneGeometry() const override;
    // Stores a clone of the given geometry (the caller keeps its own).
    void SetGeometry(const WGeoShape* pGeometry) override;
    void SetEditGeometry(int bFlag, WGeoShape* pGeometry) override;
    int CanConvertToCurve() const override;
    WGraphicObject* ConvertToCurve() override;
    int HasPath() const override { return m_pPath != nullptr; }
    WPath* CopyPath() const override;
    int CanBreakApart() const override;
    // One new curve shape per subpath, in path order, sharing this shape's fill and outline.
    CObList* BreakApart() override;
    void GetCenter(POINT* pCenter) const override;
    void SetCenter(LONG x, LONG y) override;
    void Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
              const OutlineRecord* pOutline) override;
    // The shape in one fixed colour (black): a uniform fill when it has a fill, its own outline
    // in that colour when it has an outline.
    void DrawAlternate(WUdxHead* pContext, const WAffineMatrix* pMatrix) override;

    // Whether the path meets the rectangle at its place or moved by the outline's width.
    virtual int HitTestOutline(LONG x, LONG y, const WorldRect& rect);
    // Rebuilds the path from the geometry and takes its bounds; the drawn bounds take half
    // the outline's width on every side.
    virtual void UpdatePath();

    WGeoShape* GetGeometry() const { return m_pGeometry; }
    WGeoShape* GetSavedGeometry() const { return m_pSavedGeometry; }
    const WPath* GetPath() const { return m_pPath; }
    int IsEditing() const { return m_bEditing; }

    // The graphic object part, the geometry, the fill handle and the outline handle as
    // archived objects, then the centre (two int32). The path is rebuilt on loading.
    void Serialize(CArchive& ar) override;

protected:
    // Deletes the owned geometry (the saved one while an editing geometry is in place), the
    // path and both handles, and clears the members.
    void FreeMembers();

private:
    // Half the outline width (truncated), 0 without outline.
    LONG halfOutlineWidth() const;
    // The slot SetGeometry and AttrSavedGeometry work on.
    WGeoShape*& ownGeometrySlot() { return m_pSavedGeometry ? m_pSavedGeometry : m_pGeometry; }
    void notifyGeneral(int nPhase);
    // The fill and outline of a page (a copy of the page's, or from its record).
    void takeFill(WGSFillPage* pPage);
    void takeOutline(WGSOutlinePage* pPage);
    // Offers a clone of the geometry the page (or, without one, the sheet); SetGeometry
    // when it took it.
    int applyToGeometry(CPropertyPage* pPage, CPropertySheet* pSheet);

    WGeoShape* m_pGeometry = nullptr;
    WGeoShape* m_pSavedGeometry = nullptr;
    int m_bEditing = 0;
    WPath* m_pPath = nullptr;
    WFillHandle* m_pFill = nullptr;
    WOutlineHandle* m_pOutline = nullptr;
    POINT m_center = {0, 0};
};
