// CPageView: the actor group and cel sequence dialogs, opened from their commands once the
// animation dialogs have registered them (views/viewdialogs.h).
#include "views/pageview.h"

#include "platform/framework/cmdtarget.h"
#include "views/viewdialogs.h"

void CPageView::OnCreateActorGroup()
{
    const ViewDialogs& dialogs = GetViewDialogs();
    if (dialogs.pfnCanCreateActorGroup && dialogs.pfnCanCreateActorGroup(this) && dialogs.pfnCreateActorGroup)
        dialogs.pfnCreateActorGroup(this);
}

void CPageView::OnUpdateCreateActorGroup(CCmdUI* pCmdUI)
{
    const auto pfnCanRun = GetViewDialogs().pfnCanCreateActorGroup;
    pCmdUI->Enable(pfnCanRun && pfnCanRun(this));
}

void CPageView::OnCelSequence()
{
    const ViewDialogs& dialogs = GetViewDialogs();
    if (dialogs.pfnCanEditCelSequence && dialogs.pfnCanEditCelSequence(this) && dialogs.pfnEditCelSequence)
        dialogs.pfnEditCelSequence(this);
}

void CPageView::OnUpdateCelSequence(CCmdUI* pCmdUI)
{
    const auto pfnCanRun = GetViewDialogs().pfnCanEditCelSequence;
    pCmdUI->Enable(pfnCanRun && pfnCanRun(this));
}
