// CShowView: opening the object sheet from the Properties command and the page commands, and
// keeping it in step after undo and redo. The sheet is built with the dialogs, which register it.
#include "views/showview.h"

#include "views/viewdialogs.h"

void CShowView::OnObjectSheet(UINT nId)
{
    if (const auto pfnOpen = GetViewDialogs().pfnOpenObjectSheet)
        pfnOpen(this, nId);
}

void CShowView::RefreshObjectSheet()
{
    if (const auto pfnRefresh = GetViewDialogs().pfnRefreshObjectSheet)
        pfnRefresh();
}
