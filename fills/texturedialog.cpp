// The texture dialog: libraries, textures, the parameter grid, the vary buttons and the preview.
#include "fills/texturedialog.h"

#include "colour/ui/colourui.h"
#include "controls/mructrl.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "fills/fillui.h"
#include "fills/texture_internal.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/clock.h"
#include "platform/system/crt.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kGridCells = kTxrGridColumns * kTxrGridRows;
constexpr int kVaryCell = 13;
// Values of the number boxes are plain numbers.
constexpr UnitType kPlainUnit = 21;
constexpr const char* kStyleLabel = "Style Name: ";

struct TxrDialogState {
    TextureRecord record;
    FillAttrContext* context = nullptr;
    ColorContext* colours = nullptr;
    ColorValue cellColours[kGridCells] = {};
    int cellParam[kGridCells] = {}; // the parameter shown at each grid position, -1 for none
    bool edited = false;
    bool usable = false;
};

// The running seed of Preview's variations: one per process, from the time of the first use.
unsigned int& runningSeed()
{
    static unsigned int seed = static_cast<unsigned int>(static_cast<double>(std::time(nullptr)) * 3.141592654);
    return seed;
}

TxrDialogState* stateOf(HWND dialog)
{
    return reinterpret_cast<TxrDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
}

bool isStyles(const TextureRecord& record)
{
    return record.library[0] == '\0';
}

void fillTextureList(HWND dialog, const TextureRecord& record)
{
    HWND list = GetDlgItem(dialog, IDC_TXR_TEXTURES);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : TxrTextureNames(record.library))
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void fillLibraryCombo(HWND dialog, const TextureRecord& record)
{
    HWND combo = GetDlgItem(dialog, IDC_TXR_LIBRARY);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    const std::string current = isStyles(record) ? TxrStylesLibraryName() : std::string(record.library);
    int selected = 0;
    std::vector<std::string> names = TxrLibraryNames();
    for (size_t i = 0; i < names.size(); ++i) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].c_str()));
        if (names[i] == current)
            selected = static_cast<int>(i);
    }
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void showItem(HWND dialog, int id, bool show)
{
    ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

RECT previewArea(HWND dialog)
{
    RECT area = {};
    UiGetDlgItemRect(dialog, IDC_TXR_PREVIEW_AREA, &area);
    return area;
}

void repaintPreview(HWND dialog)
{
    RECT area = previewArea(dialog);
    InvalidateRect(dialog, &area, FALSE);
}

void enableActions(HWND dialog, bool enable)
{
    for (int id : {int{IDOK}, int{IDC_TXR_PREVIEW}, int{IDC_TXR_HELP}})
        EnableWindow(GetDlgItem(dialog, id), enable);
}

// Shows the parameters of the record's texture in the grid; with defaults the style's values
// (or a user texture's saved ones) replace the record's.
void showTexture(HWND dialog, TxrDialogState* s, bool defaults)
{
    std::vector<std::string> textures = TxrTextureNames(s->record.library);
    int index = -1;
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i] == s->record.texture)
            index = static_cast<int>(i);
    if (index < 0) {
        index = 0;
        defaults = true;
    }
    SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    s->usable = defaults ? TxrChooseTexture(&s->record, index) != FALSE : TxrLoadParams(&s->record, FALSE) != FALSE;
    for (int p = 0; p < kGridCells; ++p) {
        s->cellParam[p] = -1;
        for (int id : {int{IDC_TXR_NUMBER}, int{IDC_TXR_NUMBER_LABEL}, int{IDC_TXR_COLOR_LABEL}, int{IDC_TXR_COLOR}, int{IDC_TXR_VARY}})
            showItem(dialog, id + p, false);
    }
    enableActions(dialog, s->usable);
    if (!s->usable) {
        SetDlgItemText(dialog, IDC_TXR_STYLE, "");
        repaintPreview(dialog);
        return;
    }
    SetDlgItemText(dialog, IDC_TXR_STYLE, (std::string(kStyleLabel) + s->record.style).c_str());
    const TxrParamDef* defs = TxrParamDefs();
    for (int n = 0; n < s->record.paramCount; ++n) {
        const TxrParamDef& def = defs[n];
        if (!def.defined || def.valueCount == 0)
            continue;
        const int p = def.column + kTxrGridColumns * def.row;
        s->cellParam[p] = n;
        if (def.type == kTxrTypeNum) {
            SetDlgItemText(dialog, IDC_TXR_NUMBER_LABEL + p, def.label);
            NbxSetRange(dialog, IDC_TXR_NUMBER + p, def.minimum, def.maximum, s->record.params[n][0], nullptr,
                        kPlainUnit, 0, 1, kPlainUnit);
            showItem(dialog, IDC_TXR_NUMBER_LABEL + p, true);
            showItem(dialog, IDC_TXR_NUMBER + p, true);
        } else {
            SetDlgItemText(dialog, IDC_TXR_COLOR_LABEL + p, def.label);
            TxrColorFromParam(def.type, s->record.params[n], &s->cellColours[p]);
            ClrSetColorButtonColor(dialog, IDC_TXR_COLOR + p, &s->cellColours[p]);
            showItem(dialog, IDC_TXR_COLOR_LABEL + p, true);
            showItem(dialog, IDC_TXR_COLOR + p, true);
        }
        showItem(dialog, IDC_TXR_VARY + p, true);
        InvalidateRect(GetDlgItem(dialog, IDC_TXR_VARY + p), nullptr, FALSE);
    }
    s->edited = false;
    repaintPreview(dialog);
}

// The values shown in the grid go back into the record: numbers rounded half away from zero
// and forced into range (the box then shows the corrected value), colours through their type.
void readParamControls(HWND dialog, TxrDialogState* s)
{
    const TxrParamDef* defs = TxrParamDefs();
    for (int p = 0; p < kGridCells; ++p) {
        const int n = s->cellParam[p];
        if (n < 0)
            continue;
        const TxrParamDef& def = defs[n];
        if (def.type == kTxrTypeNum) {
            long value = std::lround(NbxGetValue(dialog, IDC_TXR_NUMBER + p, kPlainUnit));
            value = std::min<long>(std::max<long>(value, def.minimum), def.maximum);
            s->record.params[n][0] = static_cast<SHORT>(value);
            NbxSetValue(dialog, IDC_TXR_NUMBER + p, value, kPlainUnit);
        } else {
            TxrParamFromColor(def.type, &s->cellColours[p], s->record.params[n]);
        }
    }
}

// Preview's variation: every parameter whose vary flag is set draws new values, the last value
// first, from the running seed, which each drawn value then moves on.
void varyParams(HWND dialog, TxrDialogState* s)
{
    crt::srand(runningSeed());
    TxrParamDef* defs = TxrModuleState().defs;
    for (int p = 0; p < kGridCells; ++p) {
        const int n = s->cellParam[p];
        if (n < 0 || !defs[n].vary)
            continue;
        const TxrParamDef& def = defs[n];
        for (int i = def.valueCount - 1; i >= 0; --i) {
            int span = def.maximum - def.minimum + 1;
            auto value = static_cast<SHORT>(def.minimum + crt::rand() % span);
            s->record.params[n][i] = value;
            runningSeed() += static_cast<unsigned int>(value);
        }
        if (def.type == kTxrTypeNum) {
            NbxSetValue(dialog, IDC_TXR_NUMBER + p, s->record.params[n][0], kPlainUnit);
        } else {
            TxrColorFromParam(def.type, s->record.params[n], &s->cellColours[p]);
            ClrSetColorButtonColor(dialog, IDC_TXR_COLOR + p, &s->cellColours[p]);
        }
    }
}

void paintPreview(HWND dialog, HDC dc, TxrDialogState* s)
{
    RECT area = previewArea(dialog);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!s->usable)
        return;
    TextureRecord shown = s->record;
    ImgImage* image = TxrRenderImage(&shown, kTxrPreviewSize, kTxrPreviewSize);
    if (!image)
        return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kTxrPreviewSize;
    info.bmiHeader.biHeight = kTxrPreviewSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    DcSave saved(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, 0, 0, kTxrPreviewSize,
                  kTxrPreviewSize, ImgPixelAddress(image, 0, 0), &info, DIB_RGB_COLORS, SRCCOPY);
    ImgDestroy(image);
}

void drawVaryButton(DRAWITEMSTRUCT* item, TxrDialogState* s)
{
    const int p = static_cast<int>(item->CtlID) - IDC_TXR_VARY;
    const int n = p >= 0 && p < kGridCells ? s->cellParam[p] : -1;
    const bool vary = n >= 0 && TxrParamDefs()[n].vary;
    BtnCache cache = s->context && s->context->buttonCache ? s->context->buttonCache : FillUiGetButtonCache();
    BtnDrawBitmapButton(cache, item->hDC, &item->rcItem, IDB_TEXTURE_VARY, vary ? kVaryCell : 0, 0, kVaryCell,
                        kVaryCell, vary ? UINT{BTN_PRESSED} : 0u);
}

void showHelp(HWND dialog)
{
    char helpFile[MAX_PATH] = {};
    HelpGetAppHelpFile(helpFile, sizeof helpFile);
    HelpShowContext(helpFile, dialog, IDD_TEXTURE_DIALOG);
}

BOOL initDialog(HWND dialog, TxrDialogState* s)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    UiSetDialogFontEx(dialog, 0, FALSE);
    for (int p = 0; p < kGridCells; ++p) {
        NbxSetup(dialog, IDC_TXR_NUMBER + p, 336, IDC_TXR_NUMBER_LABEL + p, -1, -1, nullptr);
        if (s->colours)
            ClrSetupColorButton(s->colours, dialog, IDC_TXR_COLOR + p, &s->cellColours[p], 0, FALSE);
    }
    // The dialog paints the preview itself, over its hidden placeholder.
    showItem(dialog, IDC_TXR_PREVIEW_AREA, false);
    UiCenterOnParent(dialog);
    TxrResolveNames(&s->record);
    fillLibraryCombo(dialog, s->record);
    fillTextureList(dialog, s->record);
    showTexture(dialog, s, false);
    return TRUE;
}

void onCommand(HWND dialog, TxrDialogState* s, int id, WORD code)
{
    if (id == IDC_TXR_LIBRARY && code == CBN_SELCHANGE) {
        char name[kTxrNameLength] = {};
        int selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_TXR_LIBRARY, CB_GETCURSEL, 0, 0));
        SendDlgItemMessage(dialog, IDC_TXR_LIBRARY, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                           reinterpret_cast<LPARAM>(name));
        (void)TxrChooseLibrary(&s->record, name);
        fillTextureList(dialog, s->record);
        showTexture(dialog, s, false);
    } else if (id == IDC_TXR_TEXTURES && code == LBN_SELCHANGE) {
        int selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETCURSEL, 0, 0));
        std::vector<std::string> textures = TxrTextureNames(s->record.library);
        if (selected >= 0 && selected < static_cast<int>(textures.size())) {
            std::snprintf(s->record.texture, sizeof s->record.texture, "%s", textures[static_cast<size_t>(selected)].c_str());
            showTexture(dialog, s, true);
        }
    } else if (id >= IDC_TXR_NUMBER && id < IDC_TXR_NUMBER + kGridCells) {
        if (code == NBXN_COMMIT || code == NBXN_TYPED)
            s->edited = true;
    } else if (id >= IDC_TXR_COLOR && id < IDC_TXR_COLOR + kGridCells && s->colours) {
        // The picker is titled with the parameter's label.
        const int n = s->cellParam[id - IDC_TXR_COLOR];
        const char* title = n >= 0 ? TxrParamDefs()[n].label : "";
        if (ClrColorButtonCommand(s->colours, dialog, MAKELONG(id, code), 0, title,
                                  &s->cellColours[id - IDC_TXR_COLOR], nullptr, 0))
            s->edited = true;
    } else if (id >= IDC_TXR_VARY && id < IDC_TXR_VARY + kGridCells) {
        const int n = s->cellParam[id - IDC_TXR_VARY];
        if (n >= 0) {
            TxrParamDef& def = TxrModuleState().defs[n];
            def.vary = !def.vary;
            InvalidateRect(GetDlgItem(dialog, id), nullptr, FALSE);
        }
    } else if (id == IDC_TXR_PREVIEW && s->usable) {
        UiBeginBusyCursor();
        if (s->edited)
            readParamControls(dialog, s);
        else
            varyParams(dialog, s);
        s->edited = false;
        UiEndBusyCursor();
        repaintPreview(dialog);
    } else if (id == IDC_TXR_HELP) {
        showHelp(dialog);
    } else if (id == IDOK && s->usable) {
        readParamControls(dialog, s);
        // Profile writes reach the files at once; flushing also drops what the profile cached.
        WritePrivateProfileString(nullptr, nullptr, nullptr, TxrStylesFile().c_str());
        WritePrivateProfileString(nullptr, nullptr, nullptr, TxrUserFile().c_str());
        EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
    }
}

INT_PTR CALLBACK textureDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    TxrDialogState* s = stateOf(dialog);
    switch (message) {
    case WM_INITDIALOG:
        return initDialog(dialog, reinterpret_cast<TxrDialogState*>(lParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        if (s)
            paintPreview(dialog, dc, s);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_DRAWITEM:
        if (s && wParam >= IDC_TXR_VARY && wParam < static_cast<WPARAM>(IDC_TXR_VARY + kGridCells)) {
            drawVaryButton(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), s);
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        showHelp(dialog);
        return TRUE;
    case WM_COMMAND:
        if (s)
            onCommand(dialog, s, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY:
        if (s && s->colours)
            for (int p = 0; p < kGridCells; ++p)
                ClrFreeColorButton(dialog, IDC_TXR_COLOR + p);
        SetWindowLongPtr(dialog, DWLP_USER, 0);
        return FALSE;
    }
    return FALSE;
}

} // namespace

int TxrTextureDialog(HWND owner, FillAttrContext* context, TextureRecord* record)
{
    if (!record)
        return 0;
    if (!TxrBuildPaths()) {
        TxrMessage(owner, kTxrNoDialog);
        return 0;
    }
    // The grid's number boxes and colour buttons.
    if (!FillDlgSupportStart())
        return 0;
    RegisterMruControlClass();
    TxrDialogState state;
    state.record = *record;
    state.context = context;
    state.colours = context ? context->colorContext : nullptr;
    if (state.record.resolution == 0 || state.record.resolution > 10000)
        state.record.resolution = kTxrDefaultResolution;
    if (state.record.maxTileWidth <= 32)
        state.record.maxTileWidth = kTxrDefaultTileWidth;
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_TEXTURE_DIALOG), owner,
                                    textureDialogProc, reinterpret_cast<LPARAM>(&state));
    if (result != 1)
        return 0;
    *record = state.record;
    return 1;
}
