// The running program's editor of the default-attribute commands: its dialogs.
#include "app/defaultattributecommands.h"

#include "app/colorpref.h"
#include "fills/fillhandle.h"
#include "platform/framework/wnd.h"

BOOL CAttributeDialogEditor::ChooseKinds(ColorPrefChoice& choice, CWnd* pParent)
{
    CColorPref dlg(choice, pParent);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    choice = dlg.m_choice;
    return TRUE;
}

namespace {

HWND dfaParentWindow(CWnd* pParent)
{
    return pParent ? pParent->m_hWnd : nullptr;
}

} // namespace

BOOL CAttributeDialogEditor::EditOutlinePen(WOutlineHandle& outline, CWnd* pParent)
{
    return outline.EditPen(dfaParentWindow(pParent));
}

BOOL CAttributeDialogEditor::EditOutlineColor(WOutlineHandle& outline, CWnd* pParent)
{
    return outline.EditColor(dfaParentWindow(pParent));
}

BOOL CAttributeDialogEditor::EditFill(WFillHandle& fill, int nFillType, SIZE tile, CWnd* pParent)
{
    const HWND hParent = dfaParentWindow(pParent);
    switch (nFillType) {
    case FillTypeUniform:
        return fill.EditUniform(hParent);
    case FillTypeFountain:
        return fill.EditFountain(hParent, 0);
    case FillTypeTwoColorPattern:
        return fill.EditTwoColorPattern(hParent);
    case FillTypeFullColorPattern:
        return fill.EditFullColorPattern(hParent);
    case FillTypeVectorPattern:
        return fill.EditVectorPattern(hParent);
    case FillTypeTexture:
        return fill.EditTexture(hParent, tile.cx, tile.cy);
    default:
        return FALSE;
    }
}
