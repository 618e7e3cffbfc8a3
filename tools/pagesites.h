// The page views' side of the shared graphic editor: the document site turns finished shapes
// into new frames of the active page, the selection site turns the editor's selection requests,
// moves and transforms into the active page's frame selection and undo steps. Each change is
// one undo step of the document. A page view makes both in its initial update, before its
// editor host, and keeps them as long as it lives.
//
//   pagesites.cpp
#pragma once

#include "foundation/worldrect.h"
#include "tools/editor/edittool.h"

class CFrame;
class CFrameSelection;
class CPageView;
class CShowDoc;

class CPageDocumentSite : public WEditDocSite {
public:
    explicit CPageDocumentSite(CShowDoc* pDocument) : m_pDocument(pDocument) {}

    // The view that sent the current event; the page views' tools set it first.
    void SetView(CPageView* pView) { m_pView = pView; }
    CPageView* GetView() const { return m_pView; }
    // The ToolType of the last tool made for the view.
    void SetToolType(int nType) { m_nToolType = nType; }
    int GetToolType() const { return m_nToolType; }

    // Adds the geometry as a new shape on top of the active page, with the settings' default
    // fill and outline, as undo step 209; the geometry is released when that fails.
    void AddNewShape(WGeoShape* pGeometry) override;
    // Adds the text geometry as a new graphic text on top of the active page, as undo step
    // 209, with no attributes of the settings: the text carries its own.
    void AddNewText(WGeoShape* pGeometry) override;
    // The end of a placing tool's drag: the rectangle, snapped, takes the object of the
    // current ToolType (a library shape, a chart, a map, another program's object). Chart and
    // map placing return to the select tool first, the object tool after.
    void InsertInRect(RECT* pRect) override;
    // A placing tool's click: a chart (the chart tool stays), a map or another program's
    // object at the cursor; library shapes need a rectangle.
    void InsertAtCursor(RECT* pRect) override;
    WGraphicObject* FindObjectAt(LONG x, LONG y, LONG dx, LONG dy) override;
    WGraphicObject* FindObjectAtPoint(LONG x, LONG y) override;

private:
    // A new frame of the object (taken) after the page's last child, as undo step 209; its
    // rectangle is the object's bounds, snapped when asked.
    void addObject(WGraphicObject* pObject, bool bSnap);
    // Places a chart, a map or the pending object of another program dragged out (rect) or
    // clicked (rect a point) with the placing tool of that ToolType as undo step 209, and
    // picks the tool that follows.
    void placeServerObject(CPageView* pView, int nToolType, const WorldRect& rect, bool bClick);

    CShowDoc* m_pDocument; // not owned
    CPageView* m_pView = nullptr;
    int m_nToolType = 0;
};

class CPageSelectionSite : public WEditSelectionSite {
public:
    explicit CPageSelectionSite(CPageView* pView) : m_pView(pView) {}

    int GetCount() override;
    void GetBounds(RECT* pRect) override;
    int HitTestSelection(LONG x, LONG y, LONG dx, LONG dy) override;
    int HitTestSelectionAtPoint(LONG x, LONG y, int nReserved) override;
    void DeselectAll() override;
    int SelectAtPoint(LONG x, LONG y, int bExtend, int bToggle, int nReserved) override;
    int SelectInRect(RECT* pRect, UINT nFlags) override;
    void SelectNext() override;
    void SelectPrevious() override;
    int IsSingleSelectionOf(const CRuntimeClass* pClass) override;
    WGeoShape* CloneSelectedGeometry() override;
    // Undo step 223; the graphic object records the old geometry itself.
    void SetSelectedGeometry(WGeoShape* pGeometry) override;
    void SetEditState(int bOn, WGeoShape* pGeometry) override;
    // Undo step 200; nothing for (0, 0).
    void OffsetSelection(LONG dx, LONG dy) override;
    // Undo step 201, 220 or 221 by the matrix (see TransformUndoName).
    int TransformSelection(CMatrix* pMatrix) override;
    int CanToggleRotateMode() override;
    void GetCenter(POINT* pCenter) override;
    void SetCenter(LONG x, LONG y) override;

    // The undo step name of a transform by its elements.
    static UINT TransformUndoName(const CMatrix& matrix);
    // The frame a click at the world point selects (see the toggle and extend rules in the
    // source); null when nothing is hit.
    CFrame* PickFrameAt(LONG x, LONG y, SIZE tolerance, int bExtend, int bToggle);

private:
    // The one selected note object is told its frame's new size after a transform.
    void followNote(CShowDoc* pDoc, CFrameSelection* pSelection);
    CFrameSelection* selection();
    // Replaces the selection by the frame (a member too).
    static void selectOnly(CFrameSelection* pSelection, CFrame* pFrame);
    WGraphicObject* firstGraphicObject();
    SIZE hitTolerance();

    CPageView* m_pView; // the owner
};
