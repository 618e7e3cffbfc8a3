#include "fills/fillui.h"

#include "colourui/halftonedialog.h"
#include "fills/fillrecords.h"

#include "colour/palette.h"
#include "controls/nbx.h"
#include "fills/fountaindialog.h"
#include "fills/patternfile.h"
#include "fills/texture.h"
#include "fills/tiles.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/shared.h"

namespace {

// The notice of the help an open dialog stands for.
constexpr UINT kFillHelpNotify = 0x5090;

struct FillUiState {
    int useCount = 0;
    BtnCache cache = 0;
    bool supportStarted = false;
};

FillUiState& fillUiState()
{
    static FillUiState state;
    return state;
}

} // namespace

int FillUiStartup()
{
    FillUiState& state = fillUiState();
    if (state.useCount > 0) {
        ++state.useCount;
        return 1;
    }
    MemInit();
    if (!SharedStartup()) {
        MemTerm();
        return 0;
    }
    NbxRegisterClass();
    state.cache = BtnCacheCreate(ResGetResourceInstance());
    if (!state.cache) {
        NbxUnregisterClass();
        SharedShutdown();
        MemTerm();
        return 0;
    }
    state.useCount = 1;
    if (!FountainMarkersRegister())
        return 0;
    // The texture library paths; a missing styles file is reported here, once for the start.
    // A missing folder leaves the tile paths empty; the tiles then report their own failures.
    (void)TxrStartup();
    (void)TileInitPaths();
    return 1;
}

void FillUiShutdown()
{
    FillUiState& state = fillUiState();
    if (state.useCount == 0)
        return;
    if (--state.useCount > 0)
        return;
    BtnCacheDestroy(state.cache);
    state.cache = 0;
    SharedShutdown();
    NbxUnregisterClass();
    MemTerm();
    FountainMarkersUnregister();
}

int FillUiGetUseCount()
{
    return fillUiState().useCount;
}

BtnCache FillUiGetButtonCache()
{
    return fillUiState().cache;
}

int FillPaletteType(ColorContext* colours)
{
    int type = PalGetType(colours);
    return type != 0 ? type : PalTypeUser;
}

int FillDlgSupportStart()
{
    FillUiState& state = fillUiState();
    if (state.supportStarted)
        return 1;
    // A pattern file that cannot be read leaves the two-colour patterns empty, not the dialogs.
    (void)PatFileStartup();
    if (!FillUiStartup()) {
        PatFileShutdown();
        return 0;
    }
    state.supportStarted = true;
    return 1;
}

void FillDlgSupportStop()
{
    FillUiState& state = fillUiState();
    if (!state.supportStarted)
        return;
    state.supportStarted = false;
    FillUiShutdown();
    PatFileShutdown();
}

int FillEditPSOptions(HWND owner, PSOptions* options)
{
    if (!options)
        return 0;
    ClrHalftoneScreen screen = {};
    screen.kind = static_cast<WORD>(options->screenType & 0x7F);
    screen.angle = options->screenAngle;
    screen.frequency = options->screenFrequency;
    screen.spotFunction = static_cast<WORD>(options->screenParam);
    if (ClrHalftoneScreenDialog(owner, &screen, 0, TRUE) != 1)
        return 0;
    options->screenType = (options->screenType & ~0x7F) | screen.kind;
    options->screenAngle = screen.angle;
    options->screenFrequency = screen.frequency;
    options->screenParam = static_cast<SHORT>(screen.spotFunction);
    return 1;
}

void FillDrawMoreMarker(HDC dc, const RECT* area)
{
    const RECT marker = {area->right - 16, area->bottom - 16, area->right - 4, area->bottom - 4};
    BtnDrawCornerGlyph(dc, &marker, BTN_ARROW_DOWN);
}

void FillNotifyHelp(HWND window, HWND dialog, LPARAM helpId)
{
    if (window)
        SendMessage(window, kFillHelpNotify, reinterpret_cast<WPARAM>(dialog), helpId);
}
