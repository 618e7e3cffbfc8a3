#include "document/programdefaults.h"

#include "platform/framework/app.h"
#include "platform/framework/wnd.h"

CProgramDefaults* ProgramDefaults()
{
    return dynamic_cast<CProgramDefaults*>(AfxGetMainWnd());
}
