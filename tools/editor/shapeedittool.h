// WShapeEditTool: edits the geometry of the one selected graphic object in place (the nodes of
// curves, the corners and parameters of rectangles, ellipses and stars). The tool knows no
// geometry: it edits a copy of the selected object's geometry through the geometry's tracker
// (graphics/tracker.h) and writes each completed change back through the selection site, one
// undo step each. A press beside the edited object on another object edits that one.
// WNodeDragTracker drags the handles the geometry's tracker grabbed.
//
//   shapeedittool.cpp
#pragma once

#include "tools/editor/dragtool.h"
#include "views/toolids.h"

class WGeoShape;

class WShapeEditTool : public WEditTool {
public:
    enum : UINT { IDC_SHAPE_EDIT = 25612 };

    WShapeEditTool();
    ~WShapeEditTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    // The tool's own write-back changes nothing; another change of the selection takes the copy
    // again.
    int OnSelectionChanged(WEditHost* pHost) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    // Keypad plus and minus run the add and delete node commands.
    int OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnUpdateCommand(CCmdUI* pCmdUI) override;
    int OnCommand(WEditHost* pHost, UINT nId) override;
    // Edits the object under the world point unless the point is on the selection. 1 when the
    // tool edits a geometry afterwards.
    virtual int SelectOtherAt(WEditHost* pHost, POINT world);

    WGeoShape* GetGeometry() const { return m_pGeometry; }

private:
    static void onNodeDragDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    static void onMarqueeDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);
    // Writes the copy back as one undo step.
    void commit(WEditHost* pHost);
    // Drops the copy, its editing ended.
    void dropGeometry(WEditHost* pHost);

    WGeoShape* m_pGeometry = nullptr; // owned copy
    POINT m_pressPoint = {0, 0};      // world
    RECT m_marquee = {0, 0, 0, 0};    // world
    int m_bCommitting = 0;
};

// Drags the handles the geometry's tracker grabbed; the completed drag is written back through
// the selection site.
class WNodeDragTracker : public WDragTool {
public:
    explicit WNodeDragTracker(WGeoShape* pGeometry);

    int OnDragStart(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDrag(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDragEnd(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // The handles moved so far stay in the tool's copy; the tool takes its copy again.
    void EraseDrag(WEditHost* /*pHost*/) override {}

private:
    WGeoShape* m_pGeometry; // the tool's copy
    int m_bDragging = 0;
    POINT m_start = {0, 0}; // world
};
