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

// What the shared layer keeps between SharedInit and SharedTerm.
struct SharedModule {
    int sharedUseCount = 0;
    // The resource library's button bitmaps, held from the first start to the last stop.
    BtnCache sharedButtonCache = 0;
    // The control classes' registration, installed by the application.
    SharedRegisterProc registerControlClasses = nullptr;
    SharedUnregisterProc unregisterControlClasses = nullptr;
};

SharedModule& sharedModule()
{
    static SharedModule state;
    return state;
}

} // namespace

int SharedStartup()
{
    if (sharedModule().sharedUseCount > 0) {
        ++sharedModule().sharedUseCount;
        return 1;
    }
    if (!MemInit())
        return 0;
    UiHelpersInit();
    ErrLoadTexts();
    ProgSetDialogOps(ProgGetWindowDialogOps());
    sharedModule().sharedButtonCache = BtnCacheCreate(ResGetResourceInstance());
    if (!sharedModule().sharedButtonCache)
        return 0;
    SharedRegisterProc registerClasses = sharedModule().registerControlClasses;
    if (registerClasses != nullptr && !registerClasses())
        return 0;
    UiBusyCursorInit();
    // Owner-drawn menu items never draw (nothing fills their menu table), so no check-mark
    // bitmaps are made for them.
    InitCommonControls();
    sharedModule().sharedUseCount = 1;
    return 1;
}

void SharedShutdown()
{
    if (sharedModule().sharedUseCount <= 0)
        return;
    if (--sharedModule().sharedUseCount > 0)
        return;
    UiBusyCursorTerm();
    if (sharedModule().unregisterControlClasses != nullptr)
        sharedModule().unregisterControlClasses();
    BtnCacheDestroy(sharedModule().sharedButtonCache);
    sharedModule().sharedButtonCache = 0;
    ProgSetDialogOps(nullptr);
    UiHelpersTerm();
    MemTerm();
}

void SharedSetControlClassHooks(SharedRegisterProc registerClasses, SharedUnregisterProc unregisterClasses)
{
    sharedModule().registerControlClasses = registerClasses;
    sharedModule().unregisterControlClasses = unregisterClasses;
}
