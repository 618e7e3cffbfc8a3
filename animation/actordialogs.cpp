#include "animation/actordialogs.h"

#include "animation/actorgroupdlg.h"
#include "animation/celsequencedlg.h"
#include "views/showview.h"
#include "views/viewdialogs.h"

namespace {

BOOL canCreateActorGroup(CShowView* pView)
{
    return WCreateActorGroupDlg::CanRun(pView);
}

void createActorGroup(CShowView* pView)
{
    WCreateActorGroupDlg dialog(pView, pView);
    dialog.DoModal();
}

BOOL canEditCelSequence(CShowView* pView)
{
    return WCelSequenceDlg::CanRun(pView);
}

void editCelSequence(CShowView* pView)
{
    WCelSequenceDlg dialog(pView, pView);
    dialog.DoModal();
}

} // namespace

void RegisterActorDialogs()
{
    ViewDialogs dialogs = GetViewDialogs();
    dialogs.pfnCanCreateActorGroup = canCreateActorGroup;
    dialogs.pfnCreateActorGroup = createActorGroup;
    dialogs.pfnCanEditCelSequence = canEditCelSequence;
    dialogs.pfnEditCelSequence = editCelSequence;
    SetViewDialogs(dialogs);
}
