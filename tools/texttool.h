// CTextEditTool: the page views' mode tool for text objects. A click into a text object starts
// editing it (the object, over its story, does the editing); while a text is edited the tool
// takes the keyboard, the mouse inside the text, and the clipboard and undo commands of the
// text, and it ends editing on a click outside, Esc or deactivation. Each entry into a text
// opens undo step 214 of the document.
#pragma once

#include "tools/showtool.h"

class CTextObject;

class CTextEditTool : public CShowTool {
public:
    CTextEditTool();

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int CancelGesture(CShowView* pView) override;
    int OnSetCursor(CShowView* pView) override;
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int OnChar(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    int BeginSelectionChange(CShowView* pView, LPARAM lValue) override;
    int EndSelectionChange(CShowView* pView, LPARAM lValue) override;
    void Deactivate(CShowView* pView) override;
    void Activate(CShowView* pView) override;
    int OnCommand(CShowView* pView, UINT nId) override;
    int OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI) override;
    void FinishEditing(CShowView* pView) override;
    CFrame* GetEditedText() override { return m_pEditedFrame; }

    // The text object a frame holds when the user may edit it (not locked, or a placeholder);
    // null otherwise.
    static CTextObject* EditableText(CFrame* pFrame);

private:
    // The text object of the edited frame.
    CTextObject* editedText() const { return EditableText(m_pEditedFrame); }
    // Hands the view to the select tool; the tool is deleted by this.
    static void toSelectTool(CShowView* pView);

    CFrame* m_pEditedFrame = nullptr; // not owned
    HCURSOR m_hCursor = nullptr;
    int32_t m_bCreatedHere = 0;
};
