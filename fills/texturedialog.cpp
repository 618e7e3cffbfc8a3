// The texture dialog: libraries, textures, the parameter grid, the vary buttons and the preview.
#include "fills/texturedialog.h"

#include "colourui/colourui.h"
#include "controls/mructrl.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "fills/fillui.h"
#include "fills/texture_internal.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/util.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/clock.h"
#include "platform/system/crt.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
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
    HWND owner = nullptr; // hears which help the open dialog stands for
    ColorValue cellColours[kGridCells] = {};
    int cellParam[kGridCells] = {}; // the parameter shown at each grid position, -1 for none
    bool edited = false;
    bool usable = false;
};

// Messages and titles of Save As, Delete and Options.
enum : UINT {
    kSaveAsTitle = 22537,
    kReplaceQuestion = 22538,
    kDeleteQuestion = 22540,
    kSaveFailed = 22547,
    kStylesRefused = 22549,
    kOptionsTitle = 22550,
    kTileMemory = 22551,
};
// Help ids of the texture dialog, of Save As, and of the colour buttons' colour dialogs.
constexpr LPARAM kTextureHelpId = 270502;
constexpr LPARAM kSaveAsHelpId = 8431;
constexpr DWORD kColourHelpId = 270480;
// The bitmap of the Save As and Delete buttons: 12 by 12 cells, Save As at x 0, Delete at x 12.
constexpr UINT kActionBitmap = 22531;
constexpr int kActionCell = 12;

// The running seed of Preview's variations: one per process, from the time of the first use.
unsigned int& runningSeed()
{
    // The product passes 2^32 (the time in seconds is past 1.3e9): it wraps as the seed's own
    // arithmetic does, since converting it whole would leave the unsigned range.
    static unsigned int seed =
        static_cast<unsigned int>(std::fmod(static_cast<double>(std::time(nullptr)) * 3.141592654, 4294967296.0));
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

bool optionsLocked(const TxrDialogState* s)
{
    return s->context && s->context->optionsLock;
}

// OK, Preview, Help, Save As and Options follow whether the texture is usable; Delete is only for
// a user library's textures; Options stays hidden while the attribute context locks it.
void enableActions(HWND dialog, const TxrDialogState* s)
{
    for (int id : {int{IDOK}, int{IDC_TXR_PREVIEW}, int{IDC_TXR_HELP}, int{IDC_TXR_SAVE_AS}})
        EnableWindow(GetDlgItem(dialog, id), s->usable);
    EnableWindow(GetDlgItem(dialog, IDC_TXR_DELETE), s->usable && !isStyles(s->record));
    showItem(dialog, IDC_TXR_OPTIONS, !optionsLocked(s));
    EnableWindow(GetDlgItem(dialog, IDC_TXR_OPTIONS), s->usable && !optionsLocked(s));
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
    enableActions(dialog, s);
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

void showHelp(HWND dialog, UINT context = IDD_TEXTURE_DIALOG)
{
    char helpFile[MAX_PATH] = {};
    HelpGetAppHelpFile(helpFile, sizeof helpFile);
    HelpShowContext(helpFile, dialog, context);
}

// ---- The library choice ----

// Ends with the index of the library chosen, or -1.
INT_PTR CALLBACK libraryChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const auto* record = reinterpret_cast<const TextureRecord*>(lParam);
        const std::string current = record->library[0] ? std::string(record->library) : TxrStylesLibraryName();
        const std::vector<std::string> libraries = TxrLibraryNames();
        for (const std::string& name : libraries)
            SendDlgItemMessage(dialog, IDC_TXR_LIBRARY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        const auto found = std::find(libraries.begin(), libraries.end(), current);
        SendDlgItemMessage(dialog, IDC_TXR_LIBRARY_LIST, LB_SETCURSEL,
                           found == libraries.end() ? WPARAM(-1) : WPARAM(found - libraries.begin()), 0);
        UiCenterOnParent(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        EndDialog(dialog, SendDlgItemMessage(dialog, IDC_TXR_LIBRARY_LIST, LB_GETCURSEL, 0, 0));
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, -1);
        return TRUE;
    case IDHELP:
        showHelp(dialog, IDD_TEXTURE_LIBRARY);
        return TRUE;
    }
    return FALSE;
}

// ---- Save As, Delete and Options ----

int listedCount(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETCOUNT, 0, 0));
}

// The names of the texture list in its order.
std::vector<std::string> listedTextures(HWND dialog)
{
    std::vector<std::string> names;
    const int count = listedCount(dialog);
    for (int i = 0; i < count; ++i) {
        char name[kTxrNameLength] = {};
        if (SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < kTxrNameLength)
            SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        names.emplace_back(name);
    }
    return names;
}

int askOkCancel(HWND owner, const std::string& text, UINT icon)
{
    const std::string caption = ResLoadString(kTxrCaption);
    return MessageBox(owner, text.c_str(), caption.c_str(), MB_OKCANCEL | icon);
}

std::string dialogText(HWND dialog, int id)
{
    char text[kTxrNameLength] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// The names the save-as dialog starts from and gives back.
struct SaveAsNames {
    std::string library;
    std::string texture;
    HWND helpWindow; // told of the save-as dialog's help while it is open
};

INT_PTR CALLBACK saveAsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* names = reinterpret_cast<SaveAsNames*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        names = reinterpret_cast<SaveAsNames*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        UiSetDialogFontEx(dialog, 0, FALSE);
        SetWindowText(dialog, ResLoadString(kSaveAsTitle));
        SendDlgItemMessage(dialog, IDC_TXR_SAVE_NAME, EM_LIMITTEXT, kTxrNameLength - 1, 0);
        SendDlgItemMessage(dialog, IDC_TXR_SAVE_LIBRARY, CB_LIMITTEXT, kTxrNameLength - 1, 0);
        for (const std::string& library : TxrLibraryNames())
            SendDlgItemMessage(dialog, IDC_TXR_SAVE_LIBRARY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(library.c_str()));
        SetDlgItemText(dialog, IDC_TXR_SAVE_LIBRARY, names->library.c_str());
        SetDlgItemText(dialog, IDC_TXR_SAVE_NAME, names->texture.c_str());
        EnableWindow(GetDlgItem(dialog, IDOK), !names->texture.empty());
        UiCenterOnParent(dialog);
        FillNotifyHelp(names->helpWindow, dialog, kSaveAsHelpId);
        return TRUE;
    }
    if (message != WM_COMMAND || !names)
        return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDC_TXR_SAVE_NAME && HIWORD(wParam) == EN_CHANGE) {
        EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLength(GetDlgItem(dialog, IDC_TXR_SAVE_NAME)) > 0);
    } else if (id == IDOK) {
        const std::string library = dialogText(dialog, IDC_TXR_SAVE_LIBRARY);
        const std::string texture = dialogText(dialog, IDC_TXR_SAVE_NAME);
        if (texture.empty())
            return TRUE;
        if (library.empty() || library == TxrStylesLibraryName()) {
            TxrMessage(dialog, kStylesRefused);
            return TRUE;
        }
        const std::vector<std::string> saved = TxrTextureNames(library.c_str());
        if (std::find(saved.begin(), saved.end(), texture) != saved.end() &&
            askOkCancel(dialog, ResLoadString(kReplaceQuestion), MB_ICONQUESTION) != IDOK)
            return TRUE;
        names->library = library;
        names->texture = texture;
        EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    } else if (id == IDHELP) {
        showHelp(dialog, IDD_TEXTURE_SAVE_AS);
    }
    return TRUE;
}

void selectListed(HWND dialog, const char* texture)
{
    const std::vector<std::string> textures = listedTextures(dialog);
    auto found = std::find(textures.begin(), textures.end(), texture);
    if (found != textures.end())
        SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_SETCURSEL, static_cast<WPARAM>(found - textures.begin()), 0);
}

// Save As: the shown texture with the values shown goes into a user library (a new one is
// listed first) under the name the user gives; a failed save takes it out again and shows the
// dialog as it was.
void saveTextureAs(HWND dialog, TxrDialogState* s)
{
    if (listedCount(dialog) <= 0 || !s->usable)
        return;
    SaveAsNames names{isStyles(s->record) ? TxrStylesLibraryName() : std::string(s->record.library), s->record.texture,
                      s->owner};
    INT_PTR answer = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_TEXTURE_SAVE_AS), dialog, saveAsProc,
                                    reinterpret_cast<LPARAM>(&names));
    // The texture dialog stands for the help again.
    FillNotifyHelp(s->owner, dialog, kTextureHelpId);
    if (answer != IDOK)
        return;
    readParamControls(dialog, s);
    const TextureRecord before = s->record;
    UiBeginBusyCursor();
    bool saved = true;
    if (names.library != s->record.library) {
        const std::vector<std::string> libraries = TxrLibraryNames();
        if (std::find(libraries.begin(), libraries.end(), names.library) == libraries.end())
            saved = TxrAddLibrary(names.library.c_str(), names.texture.c_str()) != FALSE;
        std::snprintf(s->record.library, sizeof s->record.library, "%s", names.library.c_str());
        fillLibraryCombo(dialog, s->record);
        fillTextureList(dialog, s->record);
    }
    std::snprintf(s->record.texture, sizeof s->record.texture, "%s", names.texture.c_str());
    std::vector<std::string> textures = listedTextures(dialog);
    if (std::find(textures.begin(), textures.end(), names.texture) == textures.end()) {
        textures.push_back(names.texture);
        SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names.texture.c_str()));
    }
    saved = saved && TxrWriteTexture(&s->record, textures);
    UiEndBusyCursor();
    if (!saved) {
        (void)TxrDeleteTexture(names.library.c_str(), names.texture.c_str());
        s->record = before;
        fillLibraryCombo(dialog, s->record);
        fillTextureList(dialog, s->record);
        showTexture(dialog, s, false);
        TxrMessage(dialog, kSaveFailed);
        return;
    }
    selectListed(dialog, s->record.texture);
    enableActions(dialog, s);
}

// Delete: the shown user texture leaves its library after the user agrees; the texture now at
// its place (or the one before, for the last) is shown, or, when none is left, the texture the
// record's names lead to.
void deleteTexture(HWND dialog, TxrDialogState* s)
{
    if (isStyles(s->record) || listedCount(dialog) <= 0)
        return;
    char question[256] = {};
    std::snprintf(question, sizeof question, ResLoadString(kDeleteQuestion), s->record.texture);
    if (askOkCancel(dialog, question, MB_ICONQUESTION) != IDOK)
        return;
    UiBeginBusyCursor();
    const std::vector<std::string> textures = listedTextures(dialog);
    const auto found = std::find(textures.begin(), textures.end(), s->record.texture);
    int index = found == textures.end() ? 0 : static_cast<int>(found - textures.begin());
    if (found != textures.end())
        SendDlgItemMessage(dialog, IDC_TXR_TEXTURES, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    (void)TxrDeleteTexture(s->record.library, s->record.texture);
    const int left = listedCount(dialog);
    if (left > 0) {
        index = std::min(index, left - 1);
        std::snprintf(s->record.texture, sizeof s->record.texture, "%s", listedTextures(dialog)[static_cast<size_t>(index)].c_str());
        showTexture(dialog, s, true);
    } else {
        TxrResolveNames(&s->record);
        fillLibraryCombo(dialog, s->record);
        fillTextureList(dialog, s->record);
        showTexture(dialog, s, false);
    }
    UiEndBusyCursor();
}

// The options' choices and their ranges.
constexpr int kResolutions[] = {75, 100, 120, 160, 200, 240, 266, 300, 400};
constexpr int kTileWidths[] = {65, 129, 257, 513, 1025, 2049};
constexpr int kOptionDigits = 5;

struct TextureOptions {
    WORD resolution;
    WORD maxTileWidth;
};

// The number in a combo's edit, or of the item being chosen while a selection changes.
long comboNumber(HWND dialog, int id, bool choosing)
{
    char text[16] = {};
    HWND combo = GetDlgItem(dialog, id);
    const LRESULT selected = choosing ? SendMessage(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (selected != CB_ERR && SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0) < LRESULT(sizeof text))
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    else
        GetWindowText(combo, text, sizeof text);
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' ? value : -1;
}

void fillOptionCombo(HWND dialog, int id, const int* values, size_t count, int current)
{
    HWND combo = GetDlgItem(dialog, id);
    SendMessage(combo, CB_LIMITTEXT, kOptionDigits, 0);
    bool listed = false;
    for (size_t i = 0; i < count; ++i) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(values[i]).c_str()));
        listed = listed || values[i] == current;
    }
    if (!listed)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(current).c_str()));
    SetWindowText(combo, std::to_string(current).c_str());
}

// The memory label follows the width; OK is there while both numbers are in range.
void checkOptions(HWND dialog, int changed, bool choosing)
{
    const long resolution = comboNumber(dialog, IDC_TXR_OPT_RESOLUTION, changed == IDC_TXR_OPT_RESOLUTION && choosing);
    const long width = comboNumber(dialog, IDC_TXR_OPT_WIDTH, changed == IDC_TXR_OPT_WIDTH && choosing);
    const bool widthValid = width >= 33 && width <= 65535;
    char bytes[48] = {};
    if (widthValid) {
        std::snprintf(bytes, sizeof bytes, "%lld", static_cast<long long>(width) * width * 3);
        UtlInsertThousandsSeparators(bytes, sizeof bytes);
    }
    char label[160] = {};
    std::snprintf(label, sizeof label, ResLoadString(kTileMemory), bytes);
    SetDlgItemText(dialog, IDC_TXR_OPT_MEMORY, widthValid ? label : "");
    EnableWindow(GetDlgItem(dialog, IDOK), widthValid && resolution >= 1 && resolution <= 10000);
}

INT_PTR CALLBACK optionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* options = reinterpret_cast<TextureOptions*>(GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        options = reinterpret_cast<TextureOptions*>(lParam);
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        UiSetDialogFontEx(dialog, 0, FALSE);
        SetWindowText(dialog, ResLoadString(kOptionsTitle));
        fillOptionCombo(dialog, IDC_TXR_OPT_RESOLUTION, kResolutions, std::size(kResolutions), options->resolution);
        fillOptionCombo(dialog, IDC_TXR_OPT_WIDTH, kTileWidths, std::size(kTileWidths), options->maxTileWidth);
        checkOptions(dialog, 0, false);
        UiCenterOnParent(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || !options)
        return FALSE;
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if ((id == IDC_TXR_OPT_RESOLUTION || id == IDC_TXR_OPT_WIDTH) && (code == CBN_EDITCHANGE || code == CBN_SELCHANGE)) {
        checkOptions(dialog, id, code == CBN_SELCHANGE);
    } else if (id == IDC_TXR_OPT_RESET) {
        SetDlgItemText(dialog, IDC_TXR_OPT_RESOLUTION, std::to_string(kTxrDefaultResolution).c_str());
        SetDlgItemText(dialog, IDC_TXR_OPT_WIDTH, std::to_string(kTxrDefaultTileWidth).c_str());
        checkOptions(dialog, 0, false);
    } else if (id == IDOK && IsWindowEnabled(GetDlgItem(dialog, IDOK))) {
        options->resolution = static_cast<WORD>(comboNumber(dialog, IDC_TXR_OPT_RESOLUTION, false));
        options->maxTileWidth = static_cast<WORD>(comboNumber(dialog, IDC_TXR_OPT_WIDTH, false));
        EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    } else if (id == IDHELP) {
        showHelp(dialog, IDD_TEXTURE_OPTIONS);
    }
    return TRUE;
}

// Options: the record's rendering resolution and widest tile.
void editOptions(HWND dialog, TxrDialogState* s)
{
    if (listedCount(dialog) <= 0 || optionsLocked(s))
        return;
    TextureOptions options{s->record.resolution, s->record.maxTileWidth};
    if (DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_TEXTURE_OPTIONS), dialog, optionsProc,
                       reinterpret_cast<LPARAM>(&options)) != IDOK)
        return;
    s->record.resolution = options.resolution;
    s->record.maxTileWidth = options.maxTileWidth;
    repaintPreview(dialog);
}

void drawActionButton(DRAWITEMSTRUCT* item, TxrDialogState* s)
{
    const int cell = item->CtlID == IDC_TXR_DELETE ? kActionCell : 0;
    UINT state = BTN_SQUARE;
    if (item->itemState & ODS_DISABLED)
        state |= BTN_DISABLED;
    else if (item->itemState & ODS_SELECTED)
        state |= BTN_CHECKED;
    BtnCache cache = s->context && s->context->buttonCache ? s->context->buttonCache : FillUiGetButtonCache();
    BtnDrawBitmapButton(cache, item->hDC, &item->rcItem, kActionBitmap, cell, 0, kActionCell, kActionCell, state);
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
    FillNotifyHelp(s->owner, dialog, kTextureHelpId);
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
                                  &s->cellColours[id - IDC_TXR_COLOR], nullptr, kColourHelpId))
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
    } else if (id == IDC_TXR_SAVE_AS) {
        saveTextureAs(dialog, s);
    } else if (id == IDC_TXR_DELETE) {
        deleteTexture(dialog, s);
    } else if (id == IDC_TXR_OPTIONS) {
        editOptions(dialog, s);
    } else if (id == IDOK && s->usable) {
        readParamControls(dialog, s);
        // A delete leaves the library's list sorted while the dialog keeps its order: the
        // library takes the order the user saw.
        const std::vector<std::string> textures = listedTextures(dialog);
        if (!isStyles(s->record) && !textures.empty())
            (void)TxrWriteNameList(s->record.library, TxrUserFile().c_str(), 'T', textures);
        // Profile writes reach the files at once; flushing also drops what the profile cached.
        WritePrivateProfileString(nullptr, nullptr, nullptr, TxrStylesFile().c_str());
        WritePrivateProfileString(nullptr, nullptr, nullptr, TxrUserFile().c_str());
        FillNotifyHelp(s->owner, dialog, 0);
        EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        FillNotifyHelp(s->owner, dialog, 0);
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
        if (s && (wParam == IDC_TXR_SAVE_AS || wParam == IDC_TXR_DELETE)) {
            drawActionButton(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), s);
            return TRUE;
        }
        return FALSE;
    case WM_ENTERIDLE:
        // The owner's idle work goes on while Save As or Options waits for the user.
        SendMessage(GetWindow(dialog, GW_OWNER), WM_ENTERIDLE, wParam, lParam);
        return TRUE;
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

int TxrLibraryChoiceDialog(HWND owner, TextureRecord* record)
{
    if (!record || (TxrStylesFile().empty() && !TxrBuildPaths()))
        return 0;
    INT_PTR chosen = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_TEXTURE_LIBRARY), owner,
                                    libraryChoiceProc, reinterpret_cast<LPARAM>(record));
    const std::vector<std::string> libraries = TxrLibraryNames();
    if (chosen < 0 || chosen >= static_cast<INT_PTR>(libraries.size()))
        return 0;
    return TxrChooseLibrary(record, libraries[static_cast<size_t>(chosen)].c_str()) ? 1 : 0;
}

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
    state.owner = owner;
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
