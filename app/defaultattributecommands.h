// The default-attribute commands of the page view: with nothing selected, its outline and fill
// commands change the default outline or fill that new shapes, graphic text and text frames
// get (the operations of CPreferences declared in document/preferences.h). Each first asks which
// kinds of new object the change is for; the commands that edit an outline or a fill run an
// editor through CDefaultAttributeEditor.
#pragma once

#include "platform/system/types.h"

class CWnd;
class WFillHandle;
class WOutlineHandle;
struct ColorPrefChoice;

// What the commands need of the user interface.
class CDefaultAttributeEditor {
public:
    virtual ~CDefaultAttributeEditor() = default;
    // Asks which kinds the change is for, the boxes starting as choice; TRUE (choice set to the
    // answer) when confirmed. By default the CColorPref dialog, modal over pParent.
    virtual BOOL ChooseKinds(ColorPrefChoice& choice, CWnd* pParent);
    // The outline pen dialog and the outline colour dialog on the handle; TRUE when confirmed,
    // the handle then holding the edited outline.
    virtual BOOL EditOutlinePen(WOutlineHandle& outline, CWnd* pParent) = 0;
    virtual BOOL EditOutlineColor(WOutlineHandle& outline, CWnd* pParent) = 0;
    // The editor of fill type nFillType (1 uniform, 2 fountain, 7, 9, 10, 11 with its tile
    // size) on the handle; TRUE when confirmed, the handle then holding the edited fill.
    virtual BOOL EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd* pParent) = 0;
};

// The editor of the running program: the attribute handles' own dialogs, run over the parent.
class CAttributeDialogEditor : public CDefaultAttributeEditor {
public:
    BOOL EditOutlinePen(WOutlineHandle& outline, CWnd* pParent) override;
    BOOL EditOutlineColor(WOutlineHandle& outline, CWnd* pParent) override;
    // The fill handle's editor of the type (the texture rendered at the tile size); FALSE for a
    // type without one.
    BOOL EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd* pParent) override;
};

// The outline widths (world units) of commands 33044 to 33048.
constexpr LONG kDefaultOutlineWidths[5] = {762, 7112, 28194, 56388, 84582};
