// The tool interface of the views. Every view offers its mouse, key, drag-and-drop and command
// traffic to the tool on top of its CToolStack first and acts only when the tool answers 0.
// The bottom tool is the view's mode tool, made by CreateTool with the stack dropped; tools
// pushed over it are temporary and pop themselves when their gesture ends.
//
// Answers are ints: non-zero means handled. Device points are client coordinates of the view
// window; pressPoint and currentPoint are world units (1/254000 inch, y up).
//
// The interface lives with the views, which call it; the base's own behaviour and CreateTool,
// which makes the tools, are built with the tools (tools/showtool.cpp).
#pragma once

#include "platform/framework/object.h"
#include "platform/system/types.h"

class CCmdUI;
class CFrame;
class COleDataObject;
class CShowView;
class CTextAttributes;

// The kind numbers CreateTool takes.
enum ToolType : int32_t {
    ToolPlain = 0,
    ToolDragSource = 2,
    ToolFrameDrag = 3,
    ToolScale = 4,
    ToolScaleProportional = 5,
    ToolSelectingBand = 6,
    ToolTrackingBand = 7,
    ToolPageSelect = 8,
    ToolRectangle = 10,
    ToolEllipse = 11,
    ToolStar = 12,
    ToolShapeEdit = 13,
    ToolFreehand = 14,
    ToolBezier = 15,
    ToolZoom = 18,
    ToolGuidelineDrag = 19,
    ToolGraphicText = 20,
    ToolTextEdit = 21,
    ToolContextMenu = 22,
    ToolThumbnail = 23,
    ToolThumbnailDragSource = 24,
    ToolThumbnailDrop = 25,
    ToolOutlineDragSource = 26,
    ToolOutlineDrop = 27,
    ToolPathEdit = 29,
    ToolLibraryShape = 31,
    ToolChart = 32,
    ToolMap = 33,
    ToolInsertObject = 34,
};

// The view-owned helper that thumbnail and outline views hand to their tools for feedback
// around selection changes. The base answers 0 everywhere and 1 for the feedback rectangle.
// The tool's BeginSelectionChange reaches ShowSelection and its EndSelectionChange reaches
// HideSelection: the view sends the first for the hint that the selection changed (1003) and
// the second for the hint that it is about to (1004).
class CToolHelper {
public:
    virtual ~CToolHelper() = default;
    virtual int ShowSelection(LPARAM /*lValue*/, CShowView* /*pView*/) { return 0; }
    virtual int HideSelection(LPARAM /*lValue*/, CShowView* /*pView*/) { return 0; }
    virtual int HandleAt(POINT* /*pPoint*/, CShowView* /*pView*/) { return 0; }
    virtual int QueryAt(POINT* /*pPoint*/, CShowView* /*pView*/) { return 0; }
    virtual int Reserved(LPARAM /*lValue*/) { return 0; }
    // Widens a device rectangle about to be invalidated.
    virtual int AdjustFeedbackRect(RECT* /*pRect*/) { return 1; }
};

// Key-state masks of the tool gestures (a gesture applies when flags AND mask equals mask).
struct ToolModifierMasks {
    int32_t integerScaleMask = 8;
    int32_t centreScaleMask = 4;
    int32_t proportionalScaleMask = 8;
    int32_t dropCopyMask = 8;
    int32_t dropLinkMask = 12;
    int32_t toggleSelectMask = 8;
    int32_t rangeSelectMask = 4;
    int32_t pickInGroupMask = 8;
};
// The process-wide masks; the main frame sets them once when it is constructed.
ToolModifierMasks& GetToolModifierMasks();

class CShowTool : public CObject {
    DECLARE_DYNAMIC(CShowTool)
public:
    CShowTool() = default;
    ~CShowTool() override = default;

    virtual int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint);
    virtual int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint);
    // Releases the capture and pops the top tool; the tool below then gets the same release.
    // A tool must not touch its own fields after calling this.
    virtual int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint);
    virtual int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint);
    virtual int OnContextMenu(CShowView* pView, UINT nFlags, POINT* pPoint);
    virtual int CancelGesture(CShowView* pView);
    // The view lost the mouse capture to another window; a tool in a gesture ends it without a
    // result. The base does nothing and answers 0.
    virtual int OnCaptureLost(CShowView* /*pView*/) { return 0; }
    virtual int OnSetCursor(CShowView* pView);
    virtual int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual int OnKeyUp(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual int OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual int OnDrop(CShowView* pView, COleDataObject* pData, DWORD dwEffect, int x, int y);
    // Pushes the view's drop-target tool over this one and hands it the drag.
    virtual DWORD OnDragEnter(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                              int y);
    virtual DWORD OnDragOver(CShowView* pView, COleDataObject* pData, DWORD dwKeyState, int x,
                             int y);
    virtual int OnDragLeave(CShowView* pView);
    virtual int BeginSelectionChange(CShowView* pView, LPARAM lValue);
    virtual int EndSelectionChange(CShowView* pView, LPARAM lValue);
    virtual int SetHelper(CShowView* pView);
    virtual int ClearHelper(CShowView* pView);
    virtual int QueryHelperAt(int x, int y, LPARAM lValue);
    // Widens a device rectangle the view is about to invalidate: by the helper, else by 15
    // pixels on every side.
    virtual int GetFeedbackRect(RECT* pRect);
    virtual void Deactivate(CShowView* pView);
    virtual void Activate(CShowView* pView);
    virtual int OnCommand(CShowView* pView, UINT nId);
    virtual int OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI);
    virtual void FinishEditing(CShowView* pView);
    // The main frame tells the view's current tool of every command outside the formatting set
    // that passes through it, before the command runs. The base does nothing.
    virtual void OnOtherCommand(CShowView* /*pView*/) {}
    // The frame of the text this tool edits; only the text editing tool has one.
    virtual CFrame* GetEditedText() { return nullptr; }
    // A text attribute offered by the view (a palette colour): nonzero when the tool took it.
    virtual int ApplyTextAttributes(CShowView* /*pView*/, const CTextAttributes& /*attributes*/) { return 0; }

    int HitHandle(POINT* pWorldPoint, CShowView* pView);
    int GetRecordsUndo() const { return m_bRecordsUndo; }
    int SetRecordsUndo(int bRecords)
    {
        m_bRecordsUndo = bRecords;
        return 1;
    }
    ToolType GetToolType() const { return m_nToolType; }
    void SetToolType(ToolType nType) { m_nToolType = nType; }
    POINT GetPressPoint() const { return m_pressPoint; }

protected:
    int32_t m_bRecordsUndo = 1;
    POINT m_pressPoint = {0, 0};
    POINT m_currentPoint = {0, 0};
    CToolHelper* m_pHelper = nullptr; // the view's, while active
    ToolType m_nToolType = ToolPlain;
};

// Makes a tool of the type for the view, pushes and activates it; with bDropStack every tool
// is dropped first. Null for a null view or a type that makes no tool.
// FIXME: the plain, thumbnail, text, page select, shape, shape edit, freehand, guideline drag,
// rubber band, zoom, context menu, motion path and the page, thumbnail and outline
// drag-and-drop tools exist; the Bezier, graphic text and scale tools join the factory as they
// are built.
CShowTool* CreateTool(CShowView* pView, ToolType nType, int bDropStack);
// Pops, deactivates and deletes the top tool; FALSE on an empty stack or a null view.
int PopTool(CShowView* pView);
// Pops every tool; TRUE.
int PopAllTools(CShowView* pView);
// The mode tool's type (the bottom of the stack); 0 for a null view or an empty stack.
ToolType GetCurrentToolType(CShowView* pView);
