// The use count of the shared foundation and the order of its modules' start and stop.
#include "foundation/shared.h"

#include "foundation/err.h"
#include "foundation/look3d.h"
#include "foundation/mem.h"
#include "foundation/progdlg.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/window/commctrl.h"

namespace {

int g_sharedUseCount = 0;
// The resource library's button bitmaps, held from the first start to the last stop.
BtnCache g_sharedButtonCache = 0;
// The control classes' registration, installed by the application.
SharedRegisterProc g_registerControlClasses = nullptr;
SharedUnregisterProc g_unregisterControlClasses = nullptr;

} // namespace

int SharedStartup()
{
    if (g_sharedUseCount > 0) {
        ++g_sharedUseCount;
        return 1;
    }
    if (!MemInit())
        return 0;
    UiHelpersInit();
    ErrLoadTexts();
    ProgSetDialogOps(ProgGetWindowDialogOps());
    g_sharedButtonCache = BtnCacheCreate(ResGetResourceInstance());
    if (!g_sharedButtonCache)
        return 0;
    if (g_registerControlClasses != nullptr && !g_registerControlClasses())
        return 0;
    UiBusyCursorInit();
    // Owner-drawn menu items never draw (nothing fills their menu table), so no check-mark
    // bitmaps are made for them.
    InitCommonControls();
    g_sharedUseCount = 1;
    return 1;
}

void SharedShutdown()
{
    if (g_sharedUseCount <= 0)
        return;
    if (--g_sharedUseCount > 0)
        return;
    UiBusyCursorTerm();
    if (g_unregisterControlClasses != nullptr)
        g_unregisterControlClasses();
    BtnCacheDestroy(g_sharedButtonCache);
    g_sharedButtonCache = 0;
    ProgSetDialogOps(nullptr);
    UiHelpersTerm();
    MemTerm();
}

void SharedSetControlClassHooks(SharedRegisterProc registerClasses, SharedUnregisterProc unregisterClasses)
{
    g_registerControlClasses = registerClasses;
    g_unregisterControlClasses = unregisterClasses;
}
