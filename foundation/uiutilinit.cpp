// Window utilities: the shared dialog fonts and base units, the dialog-font helpers, the absent
// 3-D controls library and the busy cursor.
#include "foundation/uiutil.h"

#include "foundation/foundation_internal.h"
#include "foundation/res.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr UINT kUiFontCarrierTemplate = 0x5030;

struct UiFonts {
    HFONT dialog = nullptr;
    bool dialogOwned = false;
    HFONT small = nullptr;
    bool smallOwned = false;
    SIZE baseUnits = {0, 0}; // 4 horizontal and 8 vertical dialog units in pixels
};

UiFonts& uiFonts()
{
    static UiFonts fonts;
    return fonts;
}

struct UiBusy {
    int useCount = 0;
    int depth = 0;
    HCURSOR wait = nullptr;
    HCURSOR saved = nullptr;
};

UiBusy& uiBusy()
{
    static UiBusy busy;
    return busy;
}

INT_PTR CALLBACK uiNothingProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The dialog font at weight 400 (or its own weight when that cannot be made); null without one.
HFONT uiNormalWeightCopy(HFONT font)
{
    LOGFONT lf;
    if (!font || GetObject(font, sizeof(lf), &lf) != static_cast<int>(sizeof(lf)))
        return nullptr;
    LONG ownWeight = lf.lfWeight;
    lf.lfWeight = FW_NORMAL;
    if (HFONT made = CreateFontIndirect(&lf))
        return made;
    lf.lfWeight = ownWeight;
    return CreateFontIndirect(&lf);
}

// Five sixths of the dialog font's height in "Arial", else "AvantGarde Md BT".
HFONT uiSmallFont(HFONT dialogFont)
{
    LOGFONT base;
    if (GetObject(dialogFont, sizeof(base), &base) != static_cast<int>(sizeof(base)))
        return nullptr;
    LOGFONT lf = {};
    lf.lfHeight = base.lfHeight * 5 / 6;
    lf.lfWeight = FW_NORMAL;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = 0x22; // variable pitch, swiss
    for (const char* face : {"Arial", "AvantGarde Md BT"}) {
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        if (HFONT made = CreateFontIndirect(&lf))
            return made;
    }
    return nullptr;
}

BOOL CALLBACK uiSetFontOnChild(HWND child, LPARAM font)
{
    SendMessage(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    return TRUE;
}

} // namespace

int UiHelpersInit()
{
    UiFonts& fonts = uiFonts();
    UiCreateSharedBrushes();
    // The dialog font is the font of a carrier dialog template, made again at normal weight.
    HWND carrier = CreateDialog(ResGetResourceInstance(), MAKEINTRESOURCE(kUiFontCarrierTemplate), nullptr,
                                uiNothingProc);
    HFONT templateFont = carrier ? reinterpret_cast<HFONT>(SendMessage(carrier, WM_GETFONT, 0, 0)) : nullptr;
    fonts.dialog = uiNormalWeightCopy(templateFont);
    fonts.dialogOwned = fonts.dialog != nullptr;
    if (!fonts.dialog)
        fonts.dialog = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    fonts.small = uiSmallFont(fonts.dialog);
    fonts.smallOwned = fonts.small != nullptr;
    if (!fonts.small)
        fonts.small = fonts.dialog;
    if (carrier) {
        SendMessage(carrier, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.dialog), FALSE);
        RECT units = {0, 0, 4, 8};
        MapDialogRect(carrier, &units);
        fonts.baseUnits = SIZE{units.right, units.bottom};
        DestroyWindow(carrier);
    }
    return 1;
}

void UiHelpersTerm()
{
    UiDeleteSharedBrushes();
    UiFonts& fonts = uiFonts();
    if (fonts.smallOwned)
        DeleteObject(fonts.small);
    if (fonts.dialogOwned)
        DeleteObject(fonts.dialog);
    fonts = UiFonts{};
}

HFONT UiGetDialogFont()
{
    return uiFonts().dialog;
}

HFONT UiGetSmallFont()
{
    return uiFonts().small;
}

int UiGetDialogUnitHeight()
{
    return uiFonts().baseUnits.cy;
}

BOOL UiGetDialogBaseUnits(SIZE* out)
{
    *out = uiFonts().baseUnits;
    return out->cx > 0 && out->cy > 0;
}

void UiSetDialogFontEx(HWND hwnd, LPARAM, BOOL)
{
    LPARAM font = reinterpret_cast<LPARAM>(uiFonts().dialog);
    uiSetFontOnChild(hwnd, font);
    EnumChildWindows(hwnd, uiSetFontOnChild, font);
}

void UiSetDialogFont(HWND hwnd, LPARAM ignored, BOOL subclass)
{
    UiSetDialogFontEx(hwnd, ignored, subclass);
}

BOOL UiSubclassControl3D(HWND)
{
    return FALSE;
}

HBRUSH UiCtlColor3D(UINT, WPARAM, LPARAM, BOOL)
{
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Busy cursor

void UiBusyCursorInit()
{
    UiBusy& busy = uiBusy();
    busy.wait = LoadCursor(nullptr, IDC_WAIT);
    busy.depth = 0;
    ++busy.useCount;
}

void UiBusyCursorTerm()
{
    if (uiBusy().useCount > 0)
        --uiBusy().useCount;
}

int uiBusyCursorUseCount()
{
    return uiBusy().useCount;
}

HCURSOR UiBeginBusyCursor()
{
    UiBusy& busy = uiBusy();
    if (!busy.wait)
        busy.wait = LoadCursor(nullptr, IDC_WAIT);
    HCURSOR replaced = SetCursor(busy.wait);
    if (busy.depth++ == 0)
        busy.saved = replaced;
    return replaced;
}

void UiEndBusyCursor()
{
    UiBusy& busy = uiBusy();
    if (busy.depth == 0)
        return;
    if (--busy.depth == 0)
        SetCursor(busy.saved);
}

int UiStepBusyCursor()
{
    return 0;
}

int UiGetBusyDepth()
{
    return uiBusy().depth;
}
