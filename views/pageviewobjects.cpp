// The page view's commands for objects of other programs: Insert › Object, Insert › Note, the
// note commands, and the object active in place kept on its frame.
#include "views/pageview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/notemgr.h"
#include "document/oleobject.h"
#include "document/pageframe.h"
#include "document/showcntritem.h"
#include "foundation/worldrect.h"
#include "platform/framework/oleinsertdialog.h"
#include "views/showtool.h"
#include "views/viewids.h"

namespace {

// The client item of the only selected frame, when it shows an object of another program.
CShowCntrItem* soleItem(CFrameSelection* pSelection)
{
    if (!pSelection || pSelection->GetChildCount() != 1)
        return nullptr;
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pSelection->GetChildAt(0));
    auto* pObject = pFrame ? dynamic_cast<COleObject*>(pFrame->GetContent()) : nullptr;
    return pObject ? pObject->GetItem() : nullptr;
}

} // namespace

void CPageView::OnInsertObject()
{
    if (OfferCommand(ID_INSERT_OBJECT))
        return;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    DeletePendingInsertDialog();
    auto* pDialog = new COleInsertDialog(COleInsertDialog::IOF_SELECTCREATENEW, this);
    m_pPendingInsertDialog = pDialog;
    CLSID chart;
    if (CShowDoc::GetChartClassID(&chart))
        pDialog->ExcludeClass(chart);
    if (pDialog->DoModal() != IDOK) {
        DeletePendingInsertDialog();
        return;
    }
    if (pDialog->GetSelectionType() != COleInsertDialog::createNewItem) {
        // An object from a file goes in at once, centred on the page.
        pDoc->BeginUndoStep(CShowDoc::IDS_UNDO_INSERT_OBJECT);
        pDoc->InsertObjectFromFile(this, GetActivePage(), pDialog->GetPathName(),
                                   pDialog->GetSelectionType() == COleInsertDialog::linkToFile, nullptr, nullptr);
        DeletePendingInsertDialog();
        return;
    }
    // A new object: the user drags its rectangle.
    SetPendingInsertClass(pDialog->GetClassID());
    DeletePendingInsertDialog();
    CreateTool(this, ToolInsertObject, 1);
}

void CPageView::OnInsertNote()
{
    if (OfferCommand(ID_INSERT_NOTE))
        return;
    CLSID note;
    CNoteMgr::GetNoteClassID(&note);
    SetPendingInsertClass(note);
    CreateTool(this, ToolInsertObject, 1);
}

int CPageView::InsertPendingObject(const WorldRect* pRect)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc || GetPendingInsertClass() == CLSID_NULL)
        return 0;
    return pDoc->InsertObjectFromClass(this, GetActivePage(), GetPendingInsertClass(), pRect, nullptr);
}

void CPageView::OnNoteCommand(UINT nId)
{
    if (OfferCommand(nId))
        return;
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    // The commands on one note act on the selected object when it is one of another program.
    CShowCntrItem* pItem = nId >= ID_NOTE_VERB1 && nId <= ID_NOTE_OPTION ? soleItem(GetSelection()) : nullptr;
    if (nId >= ID_NOTE_VERB1 && nId <= ID_NOTE_OPTION && !pItem)
        return;
    UINT nFlags = 0;
    pDoc->GetNoteMgr()->OnNoteCommand(nId, pItem, &nFlags);
    if (nFlags & CNoteMgr::FlagRefreshExtents) {
        if (nFlags & CNoteMgr::FlagAllNotes) {
            CNoteMgr* pNotes = pDoc->GetNoteMgr();
            for (COleClientItem* pNote = pNotes->GetFirstNote(); pNote; pNote = pNotes->GetNextNote())
                if (auto* pShowItem = dynamic_cast<CShowCntrItem*>(pNote))
                    pShowItem->UpdateFrameFromExtent(nullptr);
        } else if (pItem) {
            pItem->UpdateFrameFromExtent(nullptr);
        }
    }
    if (nFlags & CNoteMgr::FlagUpdateViews) {
        pDoc->UpdateAllViews(nullptr);
        Invalidate(TRUE);
    }
}

void CPageView::OnUpdateNoteCommand(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowCntrItem* pItem = soleItem(GetSelection());
    pCmdUI->Enable(CNoteMgr::IsNoteItem(pItem));
    // The option command is checked by the selected object's frame option.
    if (pCmdUI->m_nID == ID_NOTE_OPTION)
        pCmdUI->SetCheck(!pItem || !pItem->GetFrame() || pItem->GetFrame()->GetOptionFlag() ? 1 : 0);
}

void CPageView::UpdateActiveItemRects()
{
    if (auto* pItem = dynamic_cast<CShowCntrItem*>(COleClientItem::GetInPlaceActiveItem(this)))
        pItem->UpdateItemRects(this);
}
