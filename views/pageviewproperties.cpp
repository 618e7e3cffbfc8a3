// The page view's object properties window: the graphic objects of the selected frames show
// the pages they all offer, and take the pages' values back in one undo step.
#include "views/pageview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "graphics/graphicselection.h"
#include "graphics/objectproperties.h"
#include "objects/drawobject.h"
#include "platform/framework/app.h"
#include "platform/framework/propertypage.h"
#include "views/viewids.h"

namespace {

// The graphic objects of the selected frames, selected all together in a group that only
// refers to them; frames without one are passed over. The objects stay their frames'.
class GraphicSelectionBridge {
public:
    explicit GraphicSelectionBridge(CFrameSelection* pFrames) : m_selection(nullptr, nullptr, &m_group)
    {
        for (int i = 0; pFrames && i < pFrames->GetChildCount(); ++i) {
            auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pFrames->GetChildAt(i));
            CDrawObject* pContent = pFrame ? pFrame->GetContent() : nullptr;
            if (auto* pObject = pContent ? dynamic_cast<WGraphicObject*>(pContent->GetGraphicObject()) : nullptr)
                m_group.AddMember(pObject, 1);
        }
        m_selection.SelectAll(nullptr);
    }
    ~GraphicSelectionBridge()
    {
        m_selection.RemoveAllMembers(0);
        m_group.RemoveAllMembers(0);
    }
    GraphicSelectionBridge(const GraphicSelectionBridge&) = delete;
    GraphicSelectionBridge& operator=(const GraphicSelectionBridge&) = delete;

    bool IsEmpty() const { return m_selection.GetMemberCount() == 0; }
    WGraphicSelection& Selection() { return m_selection; }

private:
    WGraphicGroup m_group;
    WGraphicSelection m_selection;
};

} // namespace

void CPageView::OnGraphicProperties()
{
    if (OfferCommand(ID_GRAPHIC_PROPERTIES))
        return;
    GraphicSelectionBridge bridge(GetSelection());
    if (!bridge.IsEmpty())
        WObjectPropertiesFrame::Open(AfxGetMainWnd(), bridge.Selection());
}

void CPageView::OnUpdateGraphicProperties(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}

// The sheet's Apply and OK (every page) and a page's own apply button (that page).
void CPageView::OnApplyGraphicProperties(UINT nId)
{
    if (OfferCommand(nId))
        return;
    WObjectPropertiesFrame* pFrame = WObjectPropertiesFrame::GetCurrent();
    CShowDoc* pDoc = GetDocument();
    if (!pFrame || !pDoc)
        return;
    GraphicSelectionBridge bridge(GetSelection());
    if (bridge.IsEmpty())
        return;
    // The objects record their changes in the step the document opened.
    pDoc->BeginUndoStep(IDS_UNDO_PROPERTIES);
    WObjectPropertySheet* pSheet = pFrame->GetSheet();
    if (nId == ID_GRAPHIC_APPLY_PAGE)
        bridge.Selection().ApplyPageToSelection(pSheet->GetActivePage());
    else
        bridge.Selection().ApplyPropertyPages(pSheet);
}

void CPageView::RefreshGraphicProperties()
{
    if (!WObjectPropertiesFrame::GetCurrent())
        return;
    GraphicSelectionBridge bridge(GetSelection());
    WObjectPropertiesFrame::Refresh(AfxGetMainWnd(), bridge.Selection());
}
