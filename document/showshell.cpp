#include "document/showshell.h"

#include "platform/framework/app.h"

CShowShell* ShowShell()
{
    return dynamic_cast<CShowShell*>(AfxGetApp());
}
