// CShowView: opening the object sheet from the Properties command and the page commands, and
// keeping it in step after undo and redo. Built with the dialogs, whose sheet it opens.
#include "views/showview.h"

#include "dialogs/objectsheet.h"

void CShowView::OnObjectSheet(UINT nId)
{
    CObjectSheetFrame::Open(this, nId);
}

void CShowView::RefreshObjectSheet()
{
    if (CObjectSheetFrame* pFrame = CObjectSheetFrame::GetCurrent())
        if (CObjectSheet* pSheet = pFrame->GetSheet())
            pSheet->RefreshPages();
}
