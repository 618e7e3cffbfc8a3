// WGeoTextTool: the graphic editor's tool that creates and edits graphic text. A press on empty
// space starts a new text there; a press on a graphic text edits a copy of its geometry in
// place. Keys and the mouse move the caret, select and type through the text engine's editing
// operations, with the story's own undo while the edit lasts. When the edit ends the text goes
// to the document as one undo step: a new text through the document site, an edited one through
// the selection site. A new text left empty leaves nothing behind.
//
// While the tool is active every graphic text is hit anywhere inside its bounds. The tool also
// carries out the clipboard, undo and find and replace commands on the text, and offers the page
// views' text tool the attributes of its selection.
//
//   geotexttool.cpp
#pragma once

#include "platform/framework/cstring.h"
#include "text/textattrset.h"
#include "textui/textedit.h"
#include "tools/editor/edittool.h"

#include <memory>

class CFindReplaceDialog;
class CPropertyPage;
class WFindReplaceWnd;
class WGeoText;
class WPropertySheet;

// Ids the tool uses.
enum : UINT {
    IDC_GEOTEXT_TOOL = 25611,      // the tool's cursor
    IDS_GEOTEXT_PROPERTIES = 25609, // caption of the text's property sheet
    ID_GEOTEXT_PROPERTIES = 53400,  // the text's property sheet
    ID_GEOTEXT_APPLY_PAGE = 53420,  // apply the sheet's active page
    ID_GEOTEXT_APPLY_ALL = 59904,   // apply every changed page of the sheet
};

class WGeoTextTool : public WEditTool {
public:
    WGeoTextTool();
    // Ends a running edit without a host and closes an open find dialog.
    ~WGeoTextTool() override;

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    // Paints the text being edited and its caret or selection.
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnDoubleClick(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnButtonUp(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    int OnKeyDown(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnKeyUp(WEditHost* pHost, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int OnChar(WEditHost* pHost, UINT nChar, UINT nRepeat, UINT nFlags) override;
    int OnUpdateCommand(CCmdUI* pCmdUI) override;
    int OnCommand(WEditHost* pHost, UINT nId) override;
    int GetUndoText(CString* pText) override;
    int GetRedoText(CString* pText) override;

    // For the page views' text tool: the attributes of the story's selection (0 without a
    // text), their application to it as a step of the story's undo, the attributes of new text
    // (a copy with its own handles), and the selection itself.
    int GetTextAttributes(TextAttrSet* pSet, int bClearChanged);
    void ApplyTextAttributes(WEditHost* pHost, const TextAttrSet& set);
    void SetDefaultAttributes(const TextAttrSet* pSet);
    int HasTextSelection();
    int GetSelectedText(CString* pText);

    // Operations on the selection for the page views' text tool, each repainting the text's
    // area around it and recorded in the story's undo: the selection replaced by an 8-bit
    // string, its case changed, and the steps of a proofing pass (TxtProofBegin ...).
    int ReplaceSelectedText(WEditHost* pHost, const char* pszText);
    int ChangeCase(WEditHost* pHost, LONG nKind);
    int ProofBegin(LONG nScope);
    LONG ProofNext(WEditHost* pHost, LONG nScope, BOOL bInteractive);
    LONG ProofApply(WEditHost* pHost, LONG nAction);
    void ProofReset();

    // The text being edited, or null.
    WGeoText* GetText() const { return m_pText.get(); }
    int IsEditing() const { return m_bEditing; }
    int IsFindOpen() const { return m_pFindWnd != nullptr; }
    // The open find dialog, or null: also once its window went with the view's, which deletes it.
    CFindReplaceDialog* GetFindDialog() const;

    // The modal sheet of the fill, the outline and the text attributes of the text's selection
    // (geotextsheet.cpp); while it is shown the apply commands give each page's changes to the
    // selection as a step of the story's undo. Nothing without a text.
    void TextProperties(WEditHost* pHost);
    WPropertySheet* GetPropertySheet() const { return m_pSheet; }
    // Applies one page of the sheet to the selection: a fill or outline page when changed, the
    // text page's changes (with bOnlyChanged only when it was changed or forced).
    void ApplySheetPage(WEditHost* pHost, CPropertyPage* pPage, BOOL bOnlyChanged);

    // Opens the modeless find (or replace) dialog for the text; nothing without a text or
    // while one is open.
    void OpenFindReplace(WEditHost* pHost, int bReplace);
    // A notification of the find dialog.
    void OnFindReplace(CFindReplaceDialog* pDialog);

private:
    // A copy of the selected graphic text's geometry, or null.
    WGeoText* findSelectedText(WEditHost* pHost);
    void startEditing(WEditHost* pHost, WGeoText* pText, int bNew);
    void endEditing(WEditHost* pHost);
    // The text's area (widened by 10 pixels) is repainted.
    void invalidate(WEditHost* pHost);
    // The world point of a device point.
    POINT worldOf(WEditHost* pHost, const POINT* pPoint);
    int textContains(POINT world) const;
    // Hands a message to the in-place editing on the host's DC (a mouse message with its world
    // point); 1 when the editing handled it, 0 when it did not or nothing is edited. Typing and
    // deletions repaint the text's area around them.
    int passMessage(WEditHost* pHost, UINT message, WPARAM wParam, const POINT* pWorld = nullptr);
    void closeFind();

    WPropertySheet* m_pSheet = nullptr;
    std::unique_ptr<TextAttrSet> m_pDefaults;
    std::unique_ptr<WGeoText> m_pText;
    int m_bNew = 0;
    int m_bEditing = 0;
    TextEditHostRecord m_editRecord;
    TextEditState* m_pEditState = nullptr; // the in-place editing of the text
    WEditHost* m_pFindHost = nullptr;
    WFindReplaceWnd* m_pFindWnd = nullptr;
    HWND m_hFindDialog = nullptr; // the dialog deletes itself when its window is destroyed
    CString m_findText;
    CString m_replaceText;
};

// 1 while a graphic text tool is active.
extern int GraphicTextToolActive;
