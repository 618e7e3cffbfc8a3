// The default-attribute commands of the page view: with nothing selected, its outline and fill
// commands change the default outline or fill that new shapes, graphic text and text frames
// get (the operations of CPreferences declared in document/preferences.h). Each first asks which
// kinds of new object the change is for; the commands that edit an outline or a fill run an
// editor through CDefaultAttributeEditor. The shell's editor runs the dialogs
// (app/defaultattributecommands.h); the document defines what it asks of one.
#pragma once

#include "platform/system/types.h"

class CWnd;
class WFillHandle;
class WOutlineHandle;

// The kinds of new object a default-attribute change is for (each 0 or 1).
struct ColorPrefChoice {
    int m_bGraphicText = 0;
    int m_bShapes = 1;
    int m_bTextFrames = 0;
};

// The choice of the last confirmed kinds question, kept for the program run (not stored); it
// starts as shapes only. Each question starts from it.
ColorPrefChoice& RememberedDefaultKinds();

// What the commands need of the user interface.
class CDefaultAttributeEditor {
public:
    virtual ~CDefaultAttributeEditor() = default;
    // Asks which kinds the change is for, the boxes starting as choice; TRUE (choice set to the
    // answer) when confirmed.
    virtual BOOL ChooseKinds(ColorPrefChoice& choice, CWnd* pParent) = 0;
    // The outline pen dialog and the outline colour dialog on the handle; TRUE when confirmed,
    // the handle then holding the edited outline.
    virtual BOOL EditOutlinePen(WOutlineHandle& outline, CWnd* pParent) = 0;
    virtual BOOL EditOutlineColor(WOutlineHandle& outline, CWnd* pParent) = 0;
    // The editor of fill type nFillType (1 uniform, 2 fountain, 7, 9, 10, 11 with its tile
    // size) on the handle; TRUE when confirmed, the handle then holding the edited fill.
    virtual BOOL EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd* pParent) = 0;
};

// The editor the page view's default-attribute commands run, which the program registers at
// start-up (null before, and the commands then change nothing); registering null removes it.
CDefaultAttributeEditor* DefaultAttributeEditor();
void SetDefaultAttributeEditor(CDefaultAttributeEditor* pEditor);

// The outline widths (world units) of commands 33044 to 33048.
constexpr LONG kDefaultOutlineWidths[5] = {762, 7112, 28194, 56388, 84582};
