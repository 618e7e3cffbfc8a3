// The page views' graphic text tool: default attributes of new text and the style commands.
#include "tools/graphictexttool.h"

#include "document/preferences.h"
#include "document/showdoc.h"
#include "objects/textattributes.h"
#include "platform/framework/cmdtarget.h"
#include "text/textattrset.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/geotexttool.h"
#include "tools/pageeditorhost.h"
#include "views/showview.h"
#include "views/textcommands.h"
#include "views/viewids.h"

#include <memory>

namespace {

// Tab stops given to new text.

} // namespace

CGraphicTextTool::CGraphicTextTool() : CPageSelectTool(ToolGraphicText) {}

WGeoTextTool* CGraphicTextTool::textTool(CShowView* pView)
{
    CPageEditorHost* pHost = hostOf(pView, 1);
    return pHost ? dynamic_cast<WGeoTextTool*>(pHost->GetToolManager()->GetCurrentTool()) : nullptr;
}

void CGraphicTextTool::Activate(CShowView* pView)
{
    CPageSelectTool::Activate(pView);
    WGeoTextTool* pTool = textTool(pView);
    CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
    if (!pTool || !pDoc || !pDoc->GetDefaultTextAttributes())
        return;
    CTextAttributes defaults(*pDoc->GetDefaultTextAttributes());
    defaults.SetAllMarks(1);
    CPreferences* pSettings = pDoc->GetPreferences();
    defaults.SetFill(pSettings ? pSettings->GetGraphicTextFill() : nullptr);
    defaults.SetOutline(pSettings ? pSettings->GetGraphicTextOutline() : nullptr);
    TextAttrSet set{};
    if (!defaults.ApplyToCharStyle(set))
        return;
    if (pSettings)
        pSettings->FillDefaultTabStops(set);
    else
        CPreferences().FillDefaultTabStops(set);
    pTool->SetDefaultAttributes(&set);
}

int CGraphicTextTool::ApplyTextAttributes(CShowView* pView, const CTextAttributes& attributes)
{
    WGeoTextTool* pTool = textTool(pView);
    if (!pTool)
        return 0;
    TextAttrSet current{};
    (void)pTool->GetTextAttributes(&current, 0);
    // Only the font block and alignment carry over: what is marked comes from the attributes.
    TextAttrSet set{};
    TxtSetFontBlock(set, TxtGetFontBlock(current));
    set.alignment = current.alignment;
    if (attributes.ApplyToCharStyle(set))
        pTool->ApplyTextAttributes(hostOf(pView, 1), set);
    return 1;
}

int CGraphicTextTool::OnCommand(CShowView* pView, UINT nId)
{
    WGeoTextTool* pTool = textTool(pView);
    if (pTool && isTextCommand(nId))
        return pTool->GetText() ? textCommand(pView, pTool, nId) : 0;
    const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(nId);
    const TextStyleCommand* pStyle = TextStyleCommandOf(nId);
    if (!pTool || (!pAlignment && !pStyle))
        return CPageSelectTool::OnCommand(pView, nId);
    if (!pTool->GetText())
        return 0;
    TextAttrSet current{};
    (void)pTool->GetTextAttributes(&current, 0);
    CTextAttributes attributes(current);
    if (pStyle) {
        LONG& nValue = attributes.*(pStyle->pMember);
        nValue = nValue ? 0 : 1;
        attributes.m_dwMarks = pStyle->dwMark;
    } else {
        attributes.m_nAlignment = pAlignment->nAlignment;
        attributes.m_dwMarks = CTextAttributes::MarkAlignment;
    }
    return ApplyTextAttributes(pView, attributes);
}

int CGraphicTextTool::OnUpdateCommand(CShowView* pView, CCmdUI* pCmdUI)
{
    WGeoTextTool* pTool = textTool(pView);
    if (pTool && isTextCommand(pCmdUI->m_nID)) {
        if (!pTool->GetText())
            return 0;
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(0);
        return 1;
    }
    const TextAlignmentCommand* pAlignment = TextAlignmentCommandOf(pCmdUI->m_nID);
    const TextStyleCommand* pStyle = TextStyleCommandOf(pCmdUI->m_nID);
    if (!pTool || (!pAlignment && !pStyle))
        return CPageSelectTool::OnUpdateCommand(pView, pCmdUI);
    if (!pTool->GetText())
        return 0;
    TextAttrSet current{};
    (void)pTool->GetTextAttributes(&current, 0);
    const CTextAttributes attributes(current);
    const int bCheck = pStyle ? attributes.*(pStyle->pMember) != 0
                              : (current.marks & kTxtMarkAlignment) &&
                                    attributes.m_nAlignment == pAlignment->nAlignment;
    pCmdUI->SetCheck(bCheck);
    // The alignment already in force needs no command.
    pCmdUI->Enable(pAlignment ? !bCheck : TRUE);
    return 1;
}
