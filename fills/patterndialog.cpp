// The two-colour pattern dialog, its picker and the pattern preview.
#include "fills/patterndialog.h"

#include "colourui/colourui.h"
#include "controls/mructrl.h"
#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/popupgridpicker.h"
#include "fills/blocklists.h"
#include "fills/fillmodule.h"
#include "fills/fillui.h"
#include "fills/patterneditor.h"
#include "fills/patternfile.h"
#include "fills/patternimage.h"
#include "fills/tilesettings.h"
#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "foundation/units.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/littleendian.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Picker cells and the grid: 4 columns and 3 rows of 48-pixel cells.
constexpr int kPickerCell = 48;
// Titles of the colour pickers and the dialog.
constexpr UINT kColour1Title = 22569;
constexpr UINT kColour2Title = 22570;
constexpr UINT kDialogTitle = 22562;
// Delete: the message without a chosen pattern, the question and their caption.
constexpr UINT kChooseFirstText = 22563;
constexpr UINT kDeleteQuestion = 22567;
constexpr UINT kDeleteCaption = 22568;
// The help the owner is told of while the dialog is open.
constexpr LPARAM kHelpId = 8533;

struct PatternDialogState {
    HWND owner = nullptr;
    FillTwoColorPattern* record = nullptr;
    TileSettings tiles = {};
    ColorContext* colours = nullptr;
    int selected = -1; // the pattern file's entry last picked or made, -1 for none
    bool showTileSettings = true;
};

COLORREF rgbOf(const ColorValue& colour)
{
    ColorValue rgb = {};
    ClrConvertColor(&rgb, ClrModelRGB, &colour);
    return RGB(rgb.comp[2], rgb.comp[1], rgb.comp[0]);
}

void drawNoPattern(HDC dc, const RECT& rect)
{
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
}

// The picker's cell: pattern item of the file, one tile filling the cell.
void drawPickerCell(HDC dc, const RECT* rect, int item, DWORD)
{
    FillTwoColorPattern cell = {};
    cell.header.type = FillTypeTwoColorPattern;
    cell.foreground = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    cell.background = ColorValue{ClrModelRGB, ClrPaletteUser, 0, {255, 255, 255, 0}};
    cell.pattern = item >= 0 ? PatFileLoad(item) : 0;
    RECT inner = {rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
    PatternPreviewDraw(dc, &inner, &cell, nullptr);
    if (cell.pattern)
        MemFree(cell.pattern);
}

void repaintPreview(HWND dialog)
{
    InvalidateRect(GetDlgItem(dialog, IDC_PAT_PREVIEW), nullptr, FALSE);
}

// OK is there only while a pattern is.
// OK needs a pattern; the PostScript options (a halftone screen) apply only when both colours
// are spot inks.
void updateOk(HWND dialog, const PatternDialogState* s)
{
    EnableWindow(GetDlgItem(dialog, IDOK), s->record->pattern != 0);
    EnableWindow(GetDlgItem(dialog, IDC_PAT_PS_OPTIONS),
                 s->record->foreground.model == ClrModelSpot && s->record->background.model == ClrModelSpot);
}

void selectEntry(HWND dialog, PatternDialogState* s, int index)
{
    s->selected = index;
    EnableWindow(GetDlgItem(dialog, IDC_PAT_DELETE), index >= 0);
}

BOOL initDialog(HWND dialog, PatternDialogState* s)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    UiSetDialogFontEx(dialog, 0, FALSE);
    TileSettingsInit(dialog, &s->tiles);
    if (s->colours) {
        ClrSetupColorButton(s->colours, dialog, IDC_PAT_COLOR1, &s->record->foreground, 0, FALSE);
        ClrSetupColorButton(s->colours, dialog, IDC_PAT_COLOR2, &s->record->background, 0, FALSE);
    }
    SetWindowText(dialog, ResLoadString(kDialogTitle));
    // A picture file can become a new pattern.
    ShowWindow(GetDlgItem(dialog, IDC_PAT_IMPORT_FILE), SW_SHOW);
    updateOk(dialog, s);
    selectEntry(dialog, s, -1);
    if (!s->showTileSettings)
        TileSettingsCollapse(dialog, &s->tiles);
    UiCenterOnParent(dialog);
    FillNotifyHelp(s->owner, dialog, kHelpId);
    return TRUE;
}

void pickColour(HWND dialog, PatternDialogState* s, int id, WORD code)
{
    if (!s->colours)
        return;
    std::string title = ResLoadString(id == IDC_PAT_COLOR1 ? kColour1Title : kColour2Title);
    ColorValue* colour = id == IDC_PAT_COLOR1 ? &s->record->foreground : &s->record->background;
    if (ClrColorButtonCommand(s->colours, dialog, MAKELONG(id, code), 0, title.c_str(), colour, nullptr,
                              FillColorPickerHelpId)) {
        updateOk(dialog, s);
        repaintPreview(dialog);
    }
}

void deletePattern(HWND dialog, PatternDialogState* s)
{
    const int selected = PatternDeleteEntry(dialog, s->record, s->selected);
    if (selected == PatternNotDeleted)
        return;
    selectEntry(dialog, s, selected);
    updateOk(dialog, s);
    repaintPreview(dialog);
}

void onCommand(HWND dialog, PatternDialogState* s, int id, WORD code)
{
    switch (id) {
    case IDC_PAT_PREVIEW: {
        RECT anchor = {};
        UiGetDlgItemRect(dialog, IDC_PAT_PREVIEW, &anchor);
        selectEntry(dialog, s, -1);
        const int picked = PatternPickerChoose(dialog, &anchor, s->record, s->colours, nullptr);
        if (picked >= 0) {
            selectEntry(dialog, s, picked);
            repaintPreview(dialog);
            updateOk(dialog, s);
        }
        break;
    }
    case IDC_PAT_COLOR1:
    case IDC_PAT_COLOR2:
        pickColour(dialog, s, id, code);
        break;
    case IDC_PAT_CREATE: {
        int index = PatternEditor(dialog, s->record->pattern);
        if (MemHandle block = index >= 0 ? PatFileLoad(index) : 0) {
            s->record->pattern = PatFileIntern(block);
            selectEntry(dialog, s, index);
            repaintPreview(dialog);
            updateOk(dialog, s);
        }
        break;
    }
    case IDC_PAT_IMPORT:
    case IDC_PAT_IMPORT_FILE: {
        // The new pattern is the file's last entry.
        const int index = PatImportImageFile(dialog, s->record);
        if (index >= 0) {
            selectEntry(dialog, s, index);
            repaintPreview(dialog);
            updateOk(dialog, s);
        }
        break;
    }
    case IDC_PAT_DELETE:
        deletePattern(dialog, s);
        break;
    case IDC_PAT_PS_OPTIONS:
        (void)FillEditPSOptions(dialog, &s->record->psOptions);
        break;
    default:
        TileSettingsCommand(dialog, &s->tiles, id, code);
        break;
    }
}

void paintPreview(HDC dc, const RECT* inner, const PatternDialogState* s)
{
    PatternPreviewDraw(dc, inner, s->record, s->colours);
}

void releaseColourButtons(HWND dialog, PatternDialogState* s)
{
    if (s->colours) {
        ClrFreeColorButton(dialog, IDC_PAT_COLOR1);
        ClrFreeColorButton(dialog, IDC_PAT_COLOR2);
    }
}

} // namespace

void PatternDefaultRecord(FillTwoColorPattern* record)
{
    std::memset(record, 0, sizeof *record);
    record->header.type = FillTypeTwoColorPattern;
    record->tile.tileWidth = record->tile.tileHeight = kPatternPresets[2];
    record->foreground = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    record->background = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    PSOptionsInit(&record->psOptions);
    if (MemHandle first = PatFileGetCount() > 0 ? PatFileLoad(0) : 0)
        record->pattern = PatFileIntern(first);
}

void PatternPreviewDraw(HDC dc, const RECT* rect, const FillTwoColorPattern* pattern, ColorContext*)
{
    if (!dc || !rect)
        return;
    const BYTE* data = pattern && pattern->pattern ? static_cast<const BYTE*>(MemLock(pattern->pattern, 0)) : nullptr;
    if (!data || !PatternBlockIsValid(data, MemSize(pattern->pattern))) {
        drawNoPattern(dc, *rect);
        return;
    }
    // The block is a packed one-bit DIB; its two colours become the fill's.
    std::vector<BYTE> dib(data, data + MemSize(pattern->pattern));
    const LONG width = static_cast<LONG>(platform::LeGet32(dib.data() + 4));
    const LONG height = static_cast<LONG>(platform::LeGet32(dib.data() + 8));
    // Rows are stored padded to 16 bits; a DIB pads them to 32.
    const DWORD stored = PatternBitsSize(static_cast<DWORD>(width), 1);
    const DWORD padded = (static_cast<DWORD>(width) + 31) / 32 * 4;
    std::vector<BYTE> bits(padded * static_cast<DWORD>(height), 0);
    for (LONG row = 0; row < height; ++row)
        std::memcpy(&bits[static_cast<size_t>(height - 1 - row) * padded], data + kPatternHeadSize + row * stored,
                    stored);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    const COLORREF fore = rgbOf(pattern->foreground), back = rgbOf(pattern->background);
    info.colours[0] = RGBQUAD{GetBValue(fore), GetGValue(fore), GetRValue(fore), 0};
    info.colours[1] = RGBQUAD{GetBValue(back), GetGValue(back), GetRValue(back), 0};
    DcSave saved(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, 0, 0, width, height,
                  bits.data(), reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

int PatternPickerChoose(HWND owner, const RECT* anchor, FillTwoColorPattern* record, ColorContext*, HMENU menu)
{
    const int count = PatFileGetCount();
    if (!record || count <= 0)
        return -1;
    int pick = PopupGridPick(owner, nullptr, anchor, kPickerCell * 4, kPickerCell * 3, 4, 3, drawPickerCell, 0, count,
                             0, FALSE, FALSE, menu, 0, CfgGet3DLook(0));
    if (pick < 0 || pick >= count)
        return -1;
    MemHandle block = PatFileLoad(pick);
    if (!block)
        return -1;
    record->pattern = PatFileIntern(block);
    return pick;
}

int PatternDeleteEntry(HWND owner, FillTwoColorPattern* record, int index)
{
    const std::string caption = ResLoadString(kDeleteCaption);
    if (!record || index < 0 || index >= PatFileGetCount()) {
        const std::string text = ResLoadString(kChooseFirstText);
        MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
        return PatternNotDeleted;
    }
    const std::string question = ResLoadString(kDeleteQuestion);
    if (MessageBox(owner, question.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK ||
        PatFileDelete(index) < 0)
        return PatternNotDeleted;
    // The block is the intern list's, shared with every other fill of the same bitmap: the
    // record only lets go of it.
    record->pattern = 0;
    if (MemHandle first = PatFileGetCount() > 0 ? PatFileLoad(0) : 0) {
        record->pattern = PatFileIntern(first);
        return 0;
    }
    return -1;
}

int PatternDialog(HWND owner, FillAttrContext* context, FillTwoColorPattern* record, BOOL bShowTileSettings)
{
    if (!record || !FillDlgSupportStart() || !FillPatternDialogContextEnsure(context))
        return 0;
    RegisterMruControlClass();
    PatternDialogState state;
    state.owner = owner;
    state.record = record;
    state.tiles.tile = record->tile;
    state.colours = context ? context->colorContext : nullptr;
    state.showTileSettings = bShowTileSettings != FALSE;
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_PATTERN_DIALOG), owner,
                                    PatternDialogProc<PatternDialogState, initDialog, paintPreview, onCommand, releaseColourButtons>,
                                    reinterpret_cast<LPARAM>(&state));
    if (result != 1)
        return 0;
    record->tile = state.tiles.tile;
    return 1;
}
