// CPageView: the actor group and cel sequence dialogs, opened from their commands. Built with
// those dialogs.
#include "views/pageview.h"

#include "animation/actorgroupdlg.h"
#include "animation/celsequencedlg.h"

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

void CPageView::OnCelSequence()
{
    if (!WCelSequenceDlg::CanRun(this))
        return;
    WCelSequenceDlg dialog(this, this);
    dialog.DoModal();
}

void CPageView::OnUpdateCelSequence(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(WCelSequenceDlg::CanRun(this));
}
