#include "views/viewdialogs.h"

#include "views/textcommands.h"

namespace {

ViewDialogs& registered()
{
    static ViewDialogs dialogs;
    return dialogs;
}

} // namespace

const ViewDialogs& GetViewDialogs()
{
    return registered();
}

void SetViewDialogs(const ViewDialogs& dialogs)
{
    registered() = dialogs;
}

BOOL TextRunBulletDialog(CWnd* pParent, CBulletAttributes& change)
{
    const auto pfnBullet = GetViewDialogs().pfnBullet;
    return pfnBullet ? pfnBullet(pParent, change) : FALSE;
}
