// CTextEditTool: the page views' mode tool for text objects. A click into a text object starts
// editing it (the object, over its story, does the editing); a click or drag on an empty spot
// creates a new text frame (undo step 209) and edits it, also while another text is edited, and
// a new frame left empty goes again when editing ends. While a text is edited the tool takes
// the keyboard, the mouse inside the text, and the clipboard and undo commands of the text, and
// it ends editing on a click outside (a click on another object goes to the select tool), Esc
// or deactivation. Selected text dragged with the mouse moves (with Ctrl: is copied) to where
// it is dropped, in the edited text or another. Each entry into a text
// opens undo step 214 of the document. The desktop's rulers show the edited paragraph's indents
// and tab stops meanwhile; Esc during a drag on them ends the drag alone.
//
//   texttool.cpp, texttoolcommands.cpp (the bullet, thesaurus, outline, case, sheet and
//   proofing commands of the edited text)
#pragma once

#include "tools/textrulerlink.h"
#include "views/showtool.h"

class CShowDoc;
class CTextObject;

class CTextEditTool : public CShowTool {
public:
    CTextEditTool();

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int CancelGesture(CShowView* pView) override;
    // The band of a new frame ended without its release.
    int OnCaptureLost(CShowView* pView) override;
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
    // Edits the text of the frame with all of it selected (a frame opened from the keyboard);
    // nothing for a frame without an editable text.
    void EditWholeText(CShowView* pView, CFrame* pFrame);

    // A spelling (0), grammar (1) or combined (2) pass over the edited text; nothing while no
    // text is edited.
    void StartTextProofing(CShowView* pView, LONG nKind);
    // A request of the proofreading dialog during this tool's pass (the dialog's action code
    // and its value); 1, or 0 while no text is edited.
    LONG TextProofCallback(CShowView* pView, LONG nCode, LONG nIndex);

private:
    // The text object of the edited frame.
    CTextObject* editedText() const { return EditableText(m_pEditedFrame); }
    // Hands the view to the select tool; the tool is deleted by this.
    static void toSelectTool(CShowView* pView);
    // The release that ends a press on an empty spot: a new text frame from the press point to
    // the point (world units), edited at once. 0 when no frame could be made.
    int createFrame(CShowView* pView, POINT q);
    // A new text's attributes: the document's default text and bullet attributes, all marked,
    // with the settings' text frame fill and outline, paragraph spacing and tab stops.
    static void applyDefaults(CTextObject& text, CShowDoc& doc);
    // The bullet, thesaurus, outline, case, sheet and proofing commands on the edited text
    // (texttoolcommands.cpp): the command's answer, -1 for other commands.
    int textCommand(CShowView* pView, CTextObject& text, UINT nId);
    // Their updates: 1 when the update is the tool's, -1 for other commands.
    int textCommandUpdate(CTextObject& text, CCmdUI* pCmdUI);
    void characterSheet(CShowView* pView, CTextObject& text);
    // Edits the text of the frame (a new undo step 214 when it is not the edited frame), the
    // caret at the point (world units) or, without one, at the text's start.
    void enterText(CShowView* pView, CFrame* pTarget, const POINT* pWorld);

    // Dragging the edited text's selection: pending from a press on it until the pointer has
    // moved kTextDragDistance pixels, then moving, the drop caret in the text under the
    // pointer, until the release moves it there (Ctrl: copies it).
    enum TextDrag : int32_t { TextDragNone, TextDragPending, TextDragMoving };
    // The text frame under the point that may take dropped text, the edited one first; null.
    CFrame* dropTargetAt(CShowView* pView, POINT world);
    void trackTextDrag(CShowView* pView, POINT device, POINT world);
    void dropText(CShowView* pView, UINT nFlags, POINT world);
    // The drag ends without a drop.
    void cancelTextDrag(CShowView* pView);

    CFrame* m_pEditedFrame = nullptr; // not owned
    HCURSOR m_hCursor = nullptr;
    int32_t m_bCreatedHere = 0; // the edited frame was made by this tool
    int32_t m_bBandPending = 0; // a press on an empty spot waits for its release
    int32_t m_bEscapeTaken = 0; // the Esc key ended a ruler drag: its character ends nothing
    CTextRulerLink m_ruler;
    int32_t m_nTextDrag = TextDragNone;
    POINT m_dragPress{0, 0};        // device point of the press that may start a text drag
    CFrame* m_pDropFrame = nullptr; // the text showing the drop caret, not owned
};
