// CGraphicTextTool: the page views' tool of graphic text (ToolType 20). The graphic editor's
// text tool (tools/editor/geotexttool.h) does the typing, the caret and the selection; this
// tool gives it the document's default text attributes when it becomes current and carries
// out the text style commands (bold, italic, underline, alignment) on the selection of the text
// being edited, with the thesaurus, change case, the character sheet and the spelling and
// grammar passes. Every mouse and key event is the page select tool's.
//
//   graphictexttool.cpp, graphictextproof.cpp (the thesaurus, case, sheet and proofing)
#pragma once

#include "tools/pageselecttool.h"

struct TextAttrSet;
class WGeoTextTool;

class CGraphicTextTool : public CPageSelectTool {
public:
    CGraphicTextTool();

    // Picks the editor's text tool, then hands it the default attributes of new text: the
    // document's default text attributes, all marked, with the settings' graphic text fill and
    // outline and 64 tab stops at multiples of the settings' tab spacing.
    void Activate(CShowView* pView) override;
    // Bold, italic, underline and the alignments act on the text's selection; the rest go to
    // the editor. 0 while no text is edited.
    int OnCommand(CShowView* pView, UINT nId) override;
    int OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI) override;

    // Applies the marked attributes to the text's selection (fill and outline from the views);
    // 1, 0 while the editor has no text tool current.
    int ApplyTextAttributes(CShowView* pView, const class CTextAttributes& attributes) override;

    // A request of the proofreading dialog during this tool's pass (the dialog's action code
    // and its value); the dialog's answer.
    LONG ProofCallback(CShowView* pView, LONG nCode, LONG nIndex);

private:
    // The editor's current tool when it is the text tool.
    WGeoTextTool* textTool(CShowView* pView);
    // The thesaurus, change case, the character sheet and the proofing passes on the edited
    // text (graphictextproof.cpp); 0 for other commands.
    int textCommand(CShowView* pView, WGeoTextTool* pTool, UINT nId);
    static bool isTextCommand(UINT nId);
    void thesaurus(CShowView* pView, WGeoTextTool* pTool);
    void changeCase(CShowView* pView, WGeoTextTool* pTool);
    void characterSheet(CShowView* pView, WGeoTextTool* pTool);
    void proofStart(CShowView* pView, WGeoTextTool* pTool, LONG nKind);
};
