// CPageSelectTool: the page views' select tool and the tools of drawing that commands pick
// (rectangle, ellipse, star). It holds no gesture of its own: it hands each mouse, key and
// command event to the view's graphic editor, whose tool registered under the same number does
// the work, snapping the points of the drawing tools that place nodes first.
//
//   pageselecttool.cpp
#pragma once

#include "views/showtool.h"

class CPageEditorHost;
class CPageView;
class CDrawObjectFrame;

class CPageSelectTool : public CShowTool {
public:
    // The editor tool id, which is the ToolType the tool was made for.
    explicit CPageSelectTool(int nEditorToolId) : m_nEditorToolId(nEditorToolId) {}

    void Activate(CShowView* pView) override;
    void Deactivate(CShowView* pView) override;
    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // Answers 1 whatever the editor answers; the base's pop is not used.
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // Cancels the editor's drag: its feedback is erased and nothing changes. 1 when a drag
    // was cancelled.
    int CancelGesture(CShowView* pView) override;
    int OnCaptureLost(CShowView* pView) override;
    // The editor tool keeps the cursor it set.
    int OnSetCursor(CShowView* /*pView*/) override { return 1; }
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnKeyUp(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Marks the document modified before the editor sees the character.
    int OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int BeginSelectionChange(CShowView* /*pView*/, LPARAM /*lValue*/) override { return 1; }
    int EndSelectionChange(CShowView* /*pView*/, LPARAM /*lValue*/) override { return 1; }
    // Widens by 15 pixels on every side, for the handles drawn outside the objects.
    int GetFeedbackRect(RECT* pRect) override;
    int OnCommand(CShowView* pView, UINT nId) override;
    int OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI) override;
    // Ends the typing of a graphic text: the text goes to the document.
    void FinishEditing(CShowView* pView) override;
    // Every command outside the formatting set ends the typing of a graphic text first.
    void OnOtherCommand(CShowView* pView) override { FinishEditing(pView); }

    int GetEditorToolId() const { return m_nEditorToolId; }

protected:
    // The view's host, with the document site told the view when bTellView is set.
    CPageEditorHost* hostOf(CShowView* pView, int bTellView);
    // The same, told the view, with the editor tool taken up again when a finished graphic
    // text left the editor without one.
    CPageEditorHost* resumedHostOf(CShowView* pView);

private:
    // The select tool's double click on a frame: a placeholder is filled, a text or graphic
    // text opens its tool with the same press, another program's object runs its verb (its
    // own window with Ctrl). 1 when the double click was taken this way, 0 for the editor.
    int openFrameAt(CShowView* pView, UINT nFlags, POINT* pPoint);
    // The same for the frame, with the press at the device point, or from the keyboard
    // (Enter, F2) without one.
    static int openFrame(CShowView* pView, CDrawObjectFrame* pFrame, UINT nFlags, POINT* pPoint);
    // Whether the presses (moves) of this tool snap before the editor sees them.
    bool snapsPresses() const;
    bool snapsMoves() const;

    int m_nEditorToolId;
};
