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
    // FIXME: SharedRegisterControlClasses joins here (a failure ends the start with 0) once the
    // custom-controls layer has its seven window classes: "TSL60_TabCtl", "TSL60_MoreBtn",
    // "TSL60_UnitNumBox", "TSL60_Slider", "TSL60_ScrollSlider", "TSL60_Circle" and
    // "TSL60_Arcball"; SharedUnregisterControlClasses then joins the stop.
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
    BtnCacheDestroy(g_sharedButtonCache);
    g_sharedButtonCache = 0;
    ProgSetDialogOps(nullptr);
    UiHelpersTerm();
    MemTerm();
}
