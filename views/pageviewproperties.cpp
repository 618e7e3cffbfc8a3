// The page view's object properties window: the graphic objects of the selected frames show
// the pages they all offer, and take the pages' values back in one undo step.
#include "views/pageview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "document/showshell.h"
#include "graphics/fittextdialog.h"
#include "graphics/geocurve.h"
#include "graphics/graphicselection.h"
#include "graphics/objectproperties.h"
#include "objects/graphictext.h"
#include "platform/framework/app.h"
#include "platform/framework/propertypage.h"
#include "views/viewids.h"

#include <vector>

namespace {

// The application's fill and outline attribute context, which the object properties' fill and
// outline pages work in (it renders an applied texture's tile); null without the application.
FillAttrContext* applicationFillContext()
{
    CShowShell* pShell = ShowShell();
    return pShell ? pShell->GetFillAttrContext() : nullptr;
}

// The alignment code of the engine's alignment 0, which a text gets when it goes onto a path.
constexpr LONG kAlignmentOnPath = 5;

// The graphic objects of the selected frames, selected all together in a group that only
// refers to them; frames without one are passed over. The objects stay their frames'.
class GraphicSelectionBridge {
public:
    explicit GraphicSelectionBridge(CFrameSelection* pFrames) : m_selection(nullptr, nullptr, &m_group)
    {
        for (int i = 0; pFrames && i < pFrames->GetChildCount(); ++i) {
            auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pFrames->GetChildAt(i));
            if (WGraphicObject* pObject = GetFrameGraphicObject(pFrame)) {
                m_group.AddMember(pObject, 1);
                m_frames.push_back(pFrame);
            }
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
    // Selects one more object, which no frame of the selection holds.
    void Add(WGraphicObject* pObject)
    {
        m_group.AddMember(pObject, 1);
        m_selection.Select(pObject, &m_group, 1);
    }
    // The selected frame that holds the object, or null.
    CDrawObjectFrame* FrameOf(const WGraphicObject* pObject) const
    {
        for (CDrawObjectFrame* pFrame : m_frames)
            if (GetFrameGraphicObject(pFrame) == pObject)
                return pFrame;
        return nullptr;
    }

private:
    WGraphicGroup m_group;
    WGraphicSelection m_selection;
    std::vector<CDrawObjectFrame*> m_frames;
};

// What a tool's update answers.
class EnableProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override { m_bEnabled = bOn; }
    void SetCheck(int) override {}
    BOOL m_bEnabled = FALSE;
};

// The single selected graphic text already laid along an object.
WGraphicText* fittedText(WGraphicSelection& selection)
{
    if (selection.GetMemberCount() != 1)
        return nullptr;
    auto* pText = dynamic_cast<WGraphicText*>(selection.GetMemberAt(0));
    return pText && pText->GetPathObject() ? pText : nullptr;
}

} // namespace

void CPageView::OnGraphicProperties()
{
    // A tool editing a text shows that text's own sheet instead.
    if (OfferCommand(ID_GRAPHIC_PROPERTIES) || OfferCommand(ID_TEXT_OBJECT_PROPERTIES))
        return;
    GraphicSelectionBridge bridge(GetSelection());
    if (!bridge.IsEmpty())
        WObjectPropertiesFrame::Open(AfxGetMainWnd(), bridge.Selection(), applicationFillContext());
}

void CPageView::OnUpdateGraphicProperties(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    EnableProbe textSheet;
    textSheet.m_nID = ID_TEXT_OBJECT_PROPERTIES;
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable((OfferUpdate(&textSheet) && textSheet.m_bEnabled) || (pSelection && pSelection->GetChildCount() > 0));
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
    WObjectPropertiesFrame::Refresh(AfxGetMainWnd(), bridge.Selection(), applicationFillContext());
}

// Fit text to path: a graphic text and the object it is to follow (or a text already on its
// path, to change its settings) laid out with the dialog's settings in one undo step; the path
// object's frame leaves the selection.
void CPageView::OnFitTextToPath()
{
    if (OfferCommand(ID_FIT_TEXT_TO_PATH))
        return;
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pFrames = GetSelection();
    if (!pDoc || !pFrames)
        return;
    GraphicSelectionBridge bridge(pFrames);
    WGraphicSelection& selection = bridge.Selection();
    if (WGraphicText* pText = fittedText(selection))
        bridge.Add(pText->GetPathObject());
    WGraphicText* pText = nullptr;
    WGraphicObject* pPath = nullptr;
    TextPathFit fit{};
    if (!selection.FindTextAndPath(&pText, &pPath) || !selection.GetFitToPathSettings(&fit))
        return;
    const auto* pShape = dynamic_cast<WGraphicShape*>(pPath);
    WFitTextDialog dialog(this);
    dialog.SetSettings(fit, pShape && dynamic_cast<WGeoCurve*>(pShape->GetGeometry()) != nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    fit = dialog.GetSettings();
    CDrawObjectFrame* pPathFrame = bridge.FrameOf(pPath);
    pFrames->NotifyChanged();
    pDoc->BeginUndoStep(IDS_UNDO_FIT_TEXT);
    // A text going onto a path is aligned as the engine's plain left (alignment code 5), in
    // the step of the fit.
    pFrames->SetAlignment(kAlignmentOnPath);
    if (selection.FitTextToPath(&fit) && pPathFrame && pFrames->GetChildCount() == 2)
        pFrames->Deselect(pPathFrame, 1);
    pFrames->NotifyChanged();
    // The text's frame took the path object's place: the handles of both frames are drawn anew.
    Invalidate();
}

void CPageView::OnUpdateFitTextToPath(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CFrameSelection* pFrames = GetSelection();
    const int nFrames = pFrames ? pFrames->GetChildCount() : 0;
    BOOL bEnable = FALSE;
    if (nFrames == 1 || nFrames == 2) {
        GraphicSelectionBridge bridge(pFrames);
        bEnable = bridge.Selection().FindTextAndPath(nullptr, nullptr) || fittedText(bridge.Selection()) != nullptr;
    }
    pCmdUI->Enable(bEnable);
}

// Detach text from path (every selected text leaves its path keeping its shape) and straighten
// text (the characters of every selected graphic text lose their shifts and rotations), each in
// one step.
void CPageView::OnTextPathCommand(UINT nId)
{
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    GraphicSelectionBridge bridge(GetSelection());
    if (!pDoc || bridge.IsEmpty())
        return;
    const bool bDetach = nId == ID_DETACH_TEXT_FROM_PATH;
    pDoc->BeginUndoStep(bDetach ? IDS_UNDO_DETACH_TEXT : IDS_UNDO_STRAIGHTEN_TEXT);
    if (bDetach)
        (void)bridge.Selection().StraightenText();
    else
        bridge.Selection().ApplyTextParagraphFlags(1);
    Invalidate();
}

void CPageView::OnUpdateTextPathCommand(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    GraphicSelectionBridge bridge(GetSelection());
    const BOOL bOnPath = bridge.Selection().AllTextOnPath();
    pCmdUI->Enable(pCmdUI->m_nID == ID_DETACH_TEXT_FROM_PATH ? bOnPath
                                                             : bridge.Selection().AllGraphicText() && !bOnPath);
}
