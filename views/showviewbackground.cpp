// The views' new-background command: the new-background dialog, then a background made in the
// slide background group, filled in the fill editor of the chosen type and put on the active
// page, all one undo step.
#include "views/showview.h"

#include "document/createtransaction.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/pagebackgroundfill.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "objects/minidrawobject.h"
#include "platform/framework/app.h"
#include "views/viewdialogs.h"
#include "views/viewids.h"

#include <iterator>

namespace {

// The choices of the new-background dialog as kinds of the page fill editor: a fountain, a
// uniform colour; the third has no fill editor here.
constexpr int kChoiceKinds[] = {2, 1};

// The fill editors of the fill handle, on a plain rectangle.
class CViewFillEditor : public CPageFillEditor {
public:
    BOOL Edit(WFillHandle* pFill, int nFillType, SIZE tile, HWND hParent) override
    {
        switch (nFillType) {
        case FillTypeUniform:
            return pFill->EditUniform(hParent);
        case FillTypeFountain:
            return pFill->EditFountain(hParent, 0);
        case FillTypeTwoColorPattern:
            return pFill->EditTwoColorPattern(hParent);
        case FillTypeTexture:
            return pFill->EditTexture(hParent, tile.cx, tile.cy);
        default:
            return FALSE;
        }
    }
    CDrawObject* NewRectangle(const WorldRect& rect, WOutlineHandle* pOutline) override
    {
        auto* pRectangle = new CMiniDrawObject(CMiniDrawObject::ShapeRect, rect);
        pRectangle->SetOutline(pOutline);
        return pRectangle;
    }
};

} // namespace

void CShowView::ApplyPageToActivePage(CPageFrame* pBackground)
{
    CPageFrame* pActive = GetActivePage();
    if (!pBackground || !pActive)
        return;
    auto* pGroup = dynamic_cast<CGroupPageFrame*>(static_cast<CFrame*>(pActive));
    CFrameSelection* pSelected = pGroup ? pGroup->GetOwnSelection() : nullptr;
    if (!pGroup) {
        pActive->SetBackground(pBackground);
        return;
    }
    for (int i = 0; pSelected && i < pSelected->GetChildCount(); ++i)
        if (auto* pPage = dynamic_cast<CPageFrame*>(pSelected->GetChildAt(i)))
            pPage->SetBackground(pBackground);
}

void CShowView::OnNewBackground()
{
    CShowDoc* pDoc = GetDocument();
    CGroupPageFrame* pGroup = pDoc ? pDoc->GetSlideBackgroundGroup() : nullptr;
    if (!pGroup)
        return;
    const ViewDialogs& dialogs = GetViewDialogs();
    int nChoice = -1;
    if (!dialogs.pfnNewBackground || !dialogs.pfnNewBackground(this, &nChoice))
        return;
    pDoc->BeginUndoStep(IDS_UNDO_NEW_BACKGROUND);
    auto* pCreate = new CCreateBackgroundTransaction(1, pGroup, pGroup->GetLastChild(), pDoc);
    pCreate->Do(this);
    pDoc->AddTransaction(pCreate);
    auto* pBackground = dynamic_cast<CPageFrame*>(pCreate->GetLastCreated());
    if (!pBackground)
        return;
    if (nChoice >= 0 && nChoice < static_cast<int>(std::size(kChoiceKinds))) {
        // A cancelled editor leaves the new background without a fill of its own.
        CViewFillEditor editor;
        (void)EditPageFillFrame(pBackground, kChoiceKinds[nChoice], editor, GetSafeHwnd(), nullptr);
    } else {
        OnNotAvailable(ID_NEW_BACKGROUND);
    }
    ApplyPageToActivePage(pBackground);
    CString text, caption;
    AfxLoadString(IDS_SWITCH_TO_BACKGROUND, text);
    AfxLoadString(IDS_SWITCH_TO_BACKGROUND_CAPTION, caption);
    // The main frame switches views.
    if (::MessageBox(GetSafeHwnd(), text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_COMMAND, ID_VIEW_BACKGROUND, 0);
}
