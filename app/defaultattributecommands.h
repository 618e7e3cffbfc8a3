// The editor of the default-attribute commands (document/defaultattributes.h) that the running
// program hands the page view: the kinds question is the CColorPref dialog, the outlines and
// fills are edited in the attribute handles' own dialogs.
#pragma once

#include "document/defaultattributes.h"

class CAttributeDialogEditor : public CDefaultAttributeEditor {
public:
    // The CColorPref dialog, modal over pParent.
    BOOL ChooseKinds(ColorPrefChoice& choice, CWnd* pParent) override;
    BOOL EditOutlinePen(WOutlineHandle& outline, CWnd* pParent) override;
    BOOL EditOutlineColor(WOutlineHandle& outline, CWnd* pParent) override;
    // The fill handle's editor of the type (the texture rendered at the tile size); FALSE for a
    // type without one.
    BOOL EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd* pParent) override;
};
