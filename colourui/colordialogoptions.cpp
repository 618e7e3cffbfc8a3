// The colour dialog's options menu: built afresh for the view each time it opens, with its
// check marks and enabling; its commands; the context menus over the dialog's controls; and
// help on the dialog's items.
#include "colourui/colordialog.h"

#include "colourui/halftonedialog.h"
#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/system/resource.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"

#include <cstdio>
#include <vector>

namespace {

enum : UINT {
    kCaption = 14336,
    kPaletteFull = 14491,
    kGridTooLarge = 14492,
    kStripMenu = 14339,
    kHelpMap = 14337,
};
constexpr int kGridSizes = 11;
constexpr int kPaletteRoom = PAL_USER_MAX; // a palette holding this many refuses more
constexpr UINT kPaintAreaSetNibSize = 2085;
constexpr UINT kPaintAreaSetNibPercentA = 2087;
constexpr UINT kPaintAreaGetNibSize = 2086;
constexpr UINT kPaintAreaGetNibPercentA = 2088;

// Settings every colour dialog shares for as long as the program runs.
BOOL g_showNames = FALSE;
int g_mixerModel = ClrModelRGB;

const int kBrushSizes[3] = {10, 25, 40};
const int kBrushEdges[3] = {100, 50, 0};
const int kBlendModels[3] = {ClrModelCMYK, ClrModelRGB, ClrModelHSB};

void append(HMENU menu, UINT command, UINT text)
{
    ::AppendMenu(menu, MF_STRING, command, ResLoadString(text));
}

// A sub-menu of `count` commands from `first`, texted by strings from `firstText`.
void appendChoices(HMENU menu, UINT title, UINT first, UINT firstText, int count)
{
    HMENU sub = ::CreatePopupMenu();
    for (int i = 0; i < count; ++i)
        append(sub, first + static_cast<UINT>(i), firstText + static_cast<UINT>(i));
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), ResLoadString(title));
}

void appendSeparator(HMENU menu)
{
    ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
}

// Checks the command of a group whose value is the current one.
void checkChoice(HMENU menu, UINT first, const int* values, int count, int current)
{
    for (int i = 0; i < count; ++i)
        ::CheckMenuItem(menu, first + static_cast<UINT>(i), values[i] == current ? MF_CHECKED : MF_UNCHECKED);
}

LRESULT toPaintArea(const ClrColorDialogRecord* record, UINT message, WPARAM wParam)
{
    return ::SendDlgItemMessage(record->dialog, IDC_CLRDLG_PAINT_AREA, message, wParam, 0);
}

int messageBox(HWND dialog, const char* text, UINT type)
{
    char caption[64];
    lstrcpyn(caption, ResLoadString(kCaption), sizeof caption);
    return ::MessageBox(dialog, text, caption, type);
}

void addGrid(HWND dialog, ClrColorDialogRecord* record)
{
    const WPARAM size = static_cast<WPARAM>(::SendMessage(record->mainView, CCM_GETGRIDSIZE, 0, 0));
    const LRESULT columns = ::SendMessage(record->mainView, CCM_GETGRIDCOLUMNS, size, 0);
    const LRESULT rows = ::SendMessage(record->mainView, CCM_GETGRIDROWS, size, 0);
    const long total = static_cast<long>(columns * rows) + PalGetCount(record->context, PalTypeUser);
    if (total < kPaletteRoom) {
        ::SendMessage(record->mainView, CCM_ADDGRIDTOPALETTE, 0, 0);
        ::SendMessage(record->strip, CCM_REPAINTLIST, 0, 0);
        return;
    }
    char text[300];
    std::snprintf(text, sizeof text, ResLoadString(kGridTooLarge), static_cast<int>(total - kPaletteRoom));
    messageBox(dialog, text, MB_OK | MB_ICONEXCLAMATION);
}

void addColour(HWND dialog, ClrColorDialogRecord* record)
{
    if (PalGetCount(record->context, PalTypeUser) < kPaletteRoom ||
        messageBox(dialog, ResLoadString(kPaletteFull), MB_YESNO | MB_ICONQUESTION) == IDYES)
        ::SendMessage(record->strip, CCM_ADDHOSTCOLOR, 0, 0);
}

// The reference colour becomes the colour and the colour the reference.
void exchangeWithReference(HWND dialog, ClrColorDialogRecord* record)
{
    const ColorValue previous = *record->colour;
    ::SendMessage(dialog, CCN_COLORCHANGED, IDC_CLRDLG_REF_SWATCH, 0);
    ClrCtrlSetColor(dialog, IDC_CLRDLG_MAIN, record->colour, TRUE, TRUE);
    record->reference = previous;
    ::InvalidateRect(dialog, nullptr, FALSE);
}

void setBlendModel(HWND dialog, ClrColorDialogRecord* record, int model)
{
    ::SendMessage(record->mainView, CCM_SETBLENDMODEL, static_cast<WPARAM>(model), 0);
    g_mixerModel = model;
    ClrLayoutColorView(dialog, record);
}

void halftoneScreen(HWND dialog, ClrColorDialogRecord* record)
{
    if (record->screen == nullptr)
        return;
    auto* screen = reinterpret_cast<ClrHalftoneScreen*>(record->screen);
    ClrHalftoneScreenDialog(dialog, screen, record->colour->model != ClrModelSpot, CfgGet3DLook(0));
}

// The help-id map of the dialog with the main view's id for the view shown, or for the swatch
// group the id of the swatch under the point.
std::vector<DWORD> helpMap(HWND dialog, const ClrColorDialogRecord* record, POINT screenPoint)
{
    std::vector<DWORD> map;
    HGLOBAL loaded = nullptr;
    if (const DWORD* stored = HelpLoadIdMap(ResGetResourceInstance(), kHelpMap, &loaded)) {
        for (int i = 0; i < 64 && stored[2 * i] != 0; ++i) {
            map.push_back(stored[2 * i]);
            map.push_back(stored[2 * i + 1]);
        }
        FreeResource(loaded);
    }
    const ClrViewInfo* view = ClrFindViewInfo(record->context->dialogByte);
    DWORD swatchId = 0x380003fd;
    for (auto [item, id] : {std::pair<int, DWORD>{IDC_CLRDLG_REF_SWATCH, 0x380003fc}, {IDC_CLRDLG_GAMUT_SWATCH, 0x380003ff}}) {
        RECT rect{};
        HWND swatch = ::GetDlgItem(dialog, item);
        POINT point = screenPoint;
        ::GetClientRect(swatch, &rect);
        ::ScreenToClient(swatch, &point);
        if (swatch != nullptr && ::PtInRect(&rect, point)) {
            swatchId = id;
            break;
        }
    }
    for (auto [item, id] : {std::pair<int, DWORD>{IDC_CLRDLG_MAIN, view != nullptr ? view->helpId : 0},
                            {IDC_CLRDLG_SWATCH_GROUP, swatchId}}) {
        map.push_back(static_cast<DWORD>(item));
        map.push_back(id);
    }
    map.push_back(0);
    map.push_back(0);
    return map;
}

} // namespace

BOOL ClrShowNamesSetting()
{
    return g_showNames;
}

int ClrMixerBlendModel()
{
    return g_mixerModel;
}

HMENU ClrBuildOptionsMenu(ClrColorDialogRecord* record, BOOL withHelp)
{
    if (record->optionsMenu != nullptr)
        ::DestroyMenu(record->optionsMenu);
    HMENU menu = ::CreatePopupMenu();
    record->optionsMenu = menu;
    const int mode = record->mode;
    append(menu, ClrCmdAddColour, 14632);
    if (mode == 13)
        append(menu, ClrCmdAddGrid, 14653);
    append(menu, ClrCmdExchange, 14633);
    append(menu, ClrCmdKeepOption, 14609);
    if (mode == 12) {
        appendSeparator(menu);
        appendChoices(menu, 14634, ClrCmdBrushSmall, 14635, 3);
        appendChoices(menu, 14397, ClrCmdEdgeHard, 14398, 3);
    }
    if (mode == 13) {
        appendSeparator(menu);
        HMENU sizes = ::CreatePopupMenu();
        for (int i = 0; i < kGridSizes; ++i) {
            const int columns = i < kGridSizes - 1 ? i + 3 : 25;
            char text[32]; // room for any two ints, which the compiler checks for
            std::snprintf(text, sizeof text, "%dx%d", columns, columns);
            ::AppendMenu(sizes, MF_STRING, ClrCmdGridSize + static_cast<UINT>(i), text);
        }
        ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sizes), ResLoadString(14647));
    }
    if (mode == 12 || mode == 13)
        appendChoices(menu, 14638, ClrCmdBlendCmyk, 14639, 3);
    if (mode == 12) {
        appendSeparator(menu);
        for (UINT i = 0; i < 3; ++i)
            append(menu, ClrCmdLoadPicture + i, 14642 + i);
    }
    if (mode == 4) {
        appendSeparator(menu);
        append(menu, ClrCmdShowNames, 14645);
        append(menu, ClrCmdHalftone, 14646);
    }
    if (withHelp) {
        appendSeparator(menu);
        append(menu, ClrCmdHelp, 14655);
    }
    return menu;
}

void ClrCheckOptionsMenu(ClrColorDialogRecord* record)
{
    HMENU menu = record->optionsMenu;
    ::CheckMenuItem(menu, ClrCmdKeepOption, record->context->savedOption ? MF_CHECKED : MF_UNCHECKED);
    ::CheckMenuItem(menu, ClrCmdShowNames, g_showNames ? MF_CHECKED : MF_UNCHECKED);
    checkChoice(menu, ClrCmdBrushSmall, kBrushSizes, 3, static_cast<int>(toPaintArea(record, kPaintAreaGetNibSize, 0)));
    checkChoice(menu, ClrCmdEdgeHard, kBrushEdges, 3,
                static_cast<int>(toPaintArea(record, kPaintAreaGetNibPercentA, 0)));
    const int sizes[kGridSizes] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    checkChoice(menu, ClrCmdGridSize, sizes, kGridSizes, static_cast<int>(::SendMessage(record->mainView, CCM_GETGRIDSIZE, 0, 0)));
    checkChoice(menu, ClrCmdBlendCmyk, kBlendModels, 3, static_cast<int>(::SendMessage(record->mainView, CCM_GETBLENDMODEL, 0, 0)));
}

void ClrEnableColorMenus(ClrColorDialogRecord* record, HMENU menu, BOOL options)
{
    char name[PAL_NAME_SIZE] = {};
    ::GetDlgItemText(record->dialog, IDC_CLRDLG_NAME, name, sizeof name);
    const bool inPalette = PalFindColorAndName(record->context, PalTypeUser, record->colour, name) >= 0;
    if (options) {
        ::EnableMenuItem(menu, ClrCmdAddColour, inPalette ? MF_GRAYED : MF_ENABLED);
        const bool screen = record->context->dialogByte == ClrViewSpotInks && record->hasScreen;
        ::EnableMenuItem(menu, ClrCmdHalftone, screen ? MF_ENABLED : MF_GRAYED);
    } else {
        ::EnableMenuItem(menu, ClrCmdDeleteColour, inPalette ? MF_ENABLED : MF_GRAYED);
    }
}

BOOL ClrOptionsCommand(ClrColorDialogRecord* record, HWND dialog, int command, LPARAM)
{
    switch (command) {
    case ClrCmdAddColour: addColour(dialog, record); break;
    case ClrCmdAddGrid: addGrid(dialog, record); break;
    case ClrCmdExchange: exchangeWithReference(dialog, record); break;
    case ClrCmdKeepOption: record->context->savedOption = !record->context->savedOption; break;
    case ClrCmdHelp: ClrColorDialogHelp(dialog, record, record->helpWindow, record->helpPoint, TRUE); break;
    case ClrCmdBlendCmyk:
    case ClrCmdBlendCmyk + 1:
    case ClrCmdBlendCmyk + 2: setBlendModel(dialog, record, kBlendModels[command - ClrCmdBlendCmyk]); break;
    case ClrCmdHalftone: halftoneScreen(dialog, record); break;
    case ClrCmdShowNames:
        g_showNames = !g_showNames;
        ClrLayoutColorView(dialog, record);
        break;
    case ClrCmdBrushSmall:
    case ClrCmdBrushSmall + 1:
    case ClrCmdBrushSmall + 2:
        toPaintArea(record, kPaintAreaSetNibSize, static_cast<WPARAM>(kBrushSizes[command - ClrCmdBrushSmall]));
        break;
    case ClrCmdEdgeHard:
    case ClrCmdEdgeHard + 1:
    case ClrCmdEdgeHard + 2:
        toPaintArea(record, kPaintAreaSetNibPercentA, static_cast<WPARAM>(kBrushEdges[command - ClrCmdEdgeHard]));
        break;
    case ClrCmdLoadPicture:
    case ClrCmdSavePicture:
    case ClrCmdClearPicture: ClrPaintAreaCommand(record, dialog, command); break;
    default:
        if (command < ClrCmdGridSize || command >= ClrCmdGridSize + kGridSizes)
            return FALSE;
        ClrMixerCommand(record, dialog, command, 0);
        break;
    }
    ::SendMessage(record->strip, CCM_REPAINTLIST, 0, 0);
    ::SendMessage(::GetParent(dialog), CLR_DIALOG_NOTIFY, reinterpret_cast<WPARAM>(dialog), record->notifyValue);
    return TRUE;
}

int ClrTrackColorMenu(HWND dialog, ClrColorDialogRecord* record, HMENU menu, BOOL options, POINT at)
{
    ClrEnableColorMenus(record, menu, options);
    if (options)
        ClrCheckOptionsMenu(record);
    return ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, 0, dialog, nullptr);
}

void ClrShowOptionsMenu(HWND dialog, ClrColorDialogRecord* record)
{
    char name[PAL_NAME_SIZE] = {};
    ::GetDlgItemText(dialog, IDC_CLRDLG_NAME, name, sizeof name);
    lstrcpyn(record->name, name, sizeof record->name);
    RECT button{};
    ::GetWindowRect(::GetDlgItem(dialog, IDC_CLRDLG_OPTIONS_BUTTON), &button);
    const int command = ClrTrackColorMenu(dialog, record, ClrBuildOptionsMenu(record, FALSE), TRUE,
                                          POINT{button.left, button.bottom});
    if (command != 0)
        ClrOptionsCommand(record, dialog, command, 0);
}

void ClrColorContextMenu(HWND dialog, ClrColorDialogRecord* record, HWND window, LPARAM point)
{
    POINT at{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
    if (point == -1) {
        // From the keyboard: at the control's top-right corner.
        RECT rect{};
        ::GetWindowRect(window, &rect);
        at = POINT{rect.right, rect.top};
    }
    const int id = ::GetDlgCtrlID(window);
    record->helpWindow = window;
    record->helpPoint = at;
    if (id == IDC_CLRDLG_MAIN || id == IDC_CLRDLG_PAINT_AREA) {
        const int command = ClrTrackColorMenu(dialog, record, ClrBuildOptionsMenu(record, TRUE), TRUE, at);
        if (command != 0)
            ClrOptionsCommand(record, dialog, command, 0);
    } else if (id == IDC_CLRDLG_STRIP) {
        HMENU menu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(kStripMenu));
        if (menu == nullptr)
            return;
        const int command = ClrTrackColorMenu(dialog, record, ::GetSubMenu(menu, 0), FALSE, at);
        ::DestroyMenu(menu);
        if (command != 0)
            ClrPaletteMenuCommand(dialog, record, command);
    } else if (id == IDC_CLRDLG_SWATCH_GROUP) {
        ClrColorDialogHelp(dialog, record, window, at, TRUE);
    } else {
        char file[MAX_PATH] = {};
        HelpGetAppHelpFile(file, sizeof file);
        HelpOnContextMenu(ResGetResourceInstance(), file, window, static_cast<DWORD>(point), CLR_COLOR_DIALOG_ID);
    }
}

BOOL ClrColorDialogHelp(HWND dialog, ClrColorDialogRecord* record, HWND window, POINT screenPoint, BOOL contextMenu)
{
    char file[MAX_PATH] = {};
    HelpGetAppHelpFile(file, sizeof file);
    if (::GetDlgCtrlID(window) == CLR_COLOR_DIALOG_ID)
        return HelpShowContext(file, dialog, CLR_COLOR_DIALOG_ID);
    const std::vector<DWORD> map = helpMap(dialog, record, screenPoint);
    return HelpAskWithIdMap(window, file, contextMenu ? HELP_CONTEXTMENU : HELP_WM_HELP, map.data());
}
