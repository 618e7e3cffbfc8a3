// The use count of the shared foundation and the order of its modules' start and stop.
#include "foundation/shared.h"

#include "foundation/err.h"
#include "foundation/mem.h"
#include "foundation/progdlg.h"

namespace {

int g_sharedUseCount = 0;

} // namespace

int SharedStartup()
{
    if (g_sharedUseCount > 0) {
        ++g_sharedUseCount;
        return 1;
    }
    // FIXME: the dialog brushes and fonts, the button-bitmap cache, the shared control classes,
    // the busy cursor, the menu check bitmaps and the common controls join this sequence (after
    // the error texts, in that order) when their modules exist.
    if (!MemInit())
        return 0;
    ErrLoadTexts();
    ProgSetDialogOps(ProgGetWindowDialogOps());
    g_sharedUseCount = 1;
    return 1;
}

void SharedShutdown()
{
    if (g_sharedUseCount <= 0)
        return;
    if (--g_sharedUseCount > 0)
        return;
    ProgSetDialogOps(nullptr);
    MemTerm();
}
