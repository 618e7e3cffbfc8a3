// CPageView: the actor group dialog, opened from its command.
#include "views/pageview.h"

#include "animation/actorgroupdlg.h"

void CPageView::OnCreateActorGroup()
{
    if (!WCreateActorGroupDlg::CanRun(this))
        return;
    WCreateActorGroupDlg dialog(this, this);
    dialog.DoModal();
}

void CPageView::OnUpdateCreateActorGroup(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(WCreateActorGroupDlg::CanRun(this));
}
