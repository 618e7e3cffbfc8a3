#include "fills/penresources.h"

#include "fills/arrowlib.h"
#include "fills/dashstyles.h"
#include "fills/fillmodule.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/window/resload.h"

#include <string>

namespace {

enum : UINT {
    IDS_DASH_STYLE_FILE = 22555,
    IDB_PEN_FIRST = 22535, // the six bitmaps have consecutive ids
};

struct PenResourcesState {
    bool started = false;
    HBITMAP bitmaps[kPenBitmapCount] = {};
};

PenResourcesState& penResourcesState()
{
    static PenResourcesState state;
    return state;
}

} // namespace

int PenDlgResourcesStart()
{
    if (penResourcesState().started)
        return 1;
    std::string path = FillCustomFilePath(IDS_DASH_STYLE_FILE);
    if (DashTableLoad(path.empty() ? nullptr : path.c_str()) < 0)
        return 0;
    // A missing or damaged library leaves fewer arrowheads to offer; the dialog still runs.
    (void)ArrowLibStart();
    HINSTANCE library = ResGetResourceInstance();
    for (int i = 0; i < kPenBitmapCount; ++i)
        penResourcesState().bitmaps[i] = LoadBitmap(library, MAKEINTRESOURCE(IDB_PEN_FIRST + i));
    penResourcesState().started = true;
    return 1;
}

void PenDlgResourcesStop()
{
    if (!penResourcesState().started)
        return;
    for (HBITMAP& bitmap : penResourcesState().bitmaps) {
        if (bitmap)
            DeleteObject(bitmap);
        bitmap = nullptr;
    }
    DashTableFree();
    ArrowLibStop();
    penResourcesState().started = false;
}

BOOL PenDlgResourcesStarted()
{
    return penResourcesState().started;
}

HBITMAP PenDlgBitmap(int index)
{
    return index >= 0 && index < kPenBitmapCount ? penResourcesState().bitmaps[index] : nullptr;
}
