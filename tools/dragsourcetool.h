// Drag sources: the tools a view pushes for one press so that a drag of its selection travels
// as drag-and-drop data to any view of the program. The first mouse move after the press
// offers the selection and runs the framework's drag loop; while the pointer is over the
// source view itself the tool, still on top of the view's stack, hands the drag to an inner
// drop target of the view's kind. A move to another window removes the dragged frames here;
// the document's frame clipboard records the removal together with an insertion into the same
// document as one undo step. A release without a drag pops the tool.
//
//   dragsourcetool.cpp
#pragma once

#include "platform/framework/oledata.h"
#include "views/showtool.h"

class CDropTargetTool;
class CFrameSelection;
class CShowDoc;
class CTransaction;

// The data of a drag of frames or pages: a copy of the selection (its members are the
// document's frames) offered in its own clipboard format, written by the document when a
// target first reads it.
class CFrameDataSource : public COleDataSource {
public:
    // The selection is cloned; the document must outlive the source.
    CFrameDataSource(const CFrameSelection* pSelection, CShowDoc* pDocument);
    ~CFrameDataSource() override;
    // Offers the selection's format for delayed rendering.
    void PrepareFormats();

protected:
    BOOL OnRenderFileData(CLIPFORMAT cfFormat, CFile* pFile) override;

private:
    CFrameSelection* m_pSelection; // one reference
    CShowDoc* m_pDocument;
};

class CDragSourceTool : public CShowTool {
public:
    // Starts the drag; the tool pops itself when the drag loop ends (it must not be touched
    // afterwards). 0 when nothing can be dragged.
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // The drag over the source view itself, passed to the inner target.
    DWORD OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                      int y) override;
    DWORD OnDragOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                     int y) override;
    int OnDragLeave(CShowView* pView) override;
    int OnDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect, int x, int y) override;

    // The data of the drag; the base offers the view's selection. Null: nothing to drag.
    virtual COleDataSource* CreateDataSource(CShowView* pView);
    virtual void DragCancelled(CShowView* pView);
    // The drag ended with the effect; 1 when every transaction it left was recorded.
    virtual int DropCompleted(CShowView* pView, DWORD dwEffect);

protected:
    // The drop target of the source view's kind for a drag starting at the press point; null
    // when the view cannot receive one.
    virtual CDropTargetTool* CreateInnerTarget(CShowView* pView) = 0;
    // A drop back onto the source view opens the undo step of the move (a move of frames).
    virtual void BeginOwnDropStep(CShowDoc* pDoc);
    // After the drag loop; the page views let their graphic editor go on.
    virtual void ResumeAfterDrag(CShowView* /*pView*/, int /*bDropped*/) {}
    // Removes the dragged frames after a move to another window, as the removal half of the
    // move's undo step: joined with the insertion when the drop went into this document,
    // else a step of its own. 0 when the removal failed.
    int RemoveMovedFrames(CShowView* pView);

    int32_t m_bDropActive = 0;
    CDropTargetTool* m_pInnerTarget = nullptr; // the drag loop's, while it runs
    int32_t m_bDroppedOnSelf = 0;
    CTransaction* m_pRemoval = nullptr; // handed to the frame clipboard by DropCompleted
    // The frames dragged, as the selection held them when the drag began: a drop into another
    // view of the same page changes that selection.
    CFrameSelection* m_pDragged = nullptr; // the drag loop's, while it runs
};

// The page views' drag source (tool type 2): frames of the active page.
class CFrameDragSourceTool : public CDragSourceTool {
public:
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // The selection, and an object of another program pressed on also in its own exchange
    // format, so that other programs can take it.
    COleDataSource* CreateDataSource(CShowView* pView) override;
    int DropCompleted(CShowView* pView, DWORD dwEffect) override;

protected:
    CDropTargetTool* CreateInnerTarget(CShowView* pView) override;
    void ResumeAfterDrag(CShowView* pView, int bDropped) override;
};
