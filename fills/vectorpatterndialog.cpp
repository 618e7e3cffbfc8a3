// The vector pattern dialog.
#include "fills/vectorpatterndialog.h"

#include "controls/mructrl.h"
#include "fills/fillmodule.h"
#include "fills/fillui.h"
#include "fills/patterndialog.h"
#include "fills/tilesettings.h"
#include "fills/vecpat.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kDialogTitle = 22561;
// The help the owner is told of while the dialog is open.
constexpr LPARAM kHelpId = 8532;
// The two-colour controls the vector form does not show: the colours with their labels, the
// PostScript options and Create.
constexpr int kTwoColourOnly[] = {202, IDC_PAT_COLOR2, 204, 207, IDC_PAT_COLOR1, 212, IDC_PAT_CREATE};

struct VectorDialogState {
    HWND owner = nullptr;
    FillPatternTile* record = nullptr;
    TileSettings tiles = {};
    ColorContext* colours = nullptr;
    int selected = -1; // the folder's file last picked, -1 for none
    bool showTileSettings = true;
};

void repaintPreview(HWND dialog)
{
    InvalidateRect(GetDlgItem(dialog, IDC_PAT_PREVIEW), nullptr, FALSE);
}

void selectEntry(HWND dialog, VectorDialogState* s, int index)
{
    s->selected = index;
    EnableWindow(GetDlgItem(dialog, IDC_PAT_DELETE), index >= 0);
}

BOOL initDialog(HWND dialog, VectorDialogState* s)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    UiSetDialogFontEx(dialog, 0, FALSE);
    TileSettingsInit(dialog, &s->tiles);
    for (int id : kTwoColourOnly) {
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    }
    // The preview button stands in the middle of the dialog's width, the import buttons at its
    // right edge, as far in as the preview was.
    RECT client = {}, button = {};
    GetClientRect(dialog, &client);
    UiGetDlgItemRect(dialog, IDC_PAT_PREVIEW, &button);
    const int margin = button.left;
    SetWindowPos(GetDlgItem(dialog, IDC_PAT_PREVIEW), nullptr, (client.right - (button.right - button.left)) / 2,
                 button.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {int{IDC_PAT_IMPORT_FOLDER}, int{IDC_PAT_IMPORT_FILE}}) {
        RECT rect = {};
        UiGetDlgItemRect(dialog, id, &rect);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, client.right - margin - (rect.right - rect.left), rect.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // The three pattern dialogs share one template, whose title is the two-colour dialog's:
    // each names itself, with no title rather than another dialog's when its text is missing.
    SetWindowText(dialog, ResLoadString(kDialogTitle));
    selectEntry(dialog, s, -1);
    if (!s->showTileSettings)
        TileSettingsCollapse(dialog, &s->tiles);
    UiCenterOnParent(dialog);
    FillNotifyHelp(s->owner, dialog, kHelpId);
    return TRUE;
}

void deleteFile(HWND dialog, VectorDialogState* s)
{
    const int selected = VecPatDeleteFolderFile(dialog, s->record, s->selected);
    if (selected == VecPatNotDeleted)
        return;
    selectEntry(dialog, s, selected);
    repaintPreview(dialog);
}

// A file of the folder, browsed for: its folder becomes the pattern folder.
void importFromFolder(HWND dialog, VectorDialogState* s)
{
    char folder[MAX_PATH] = {}, file[MAX_PATH] = {};
    VecPatGetFolder(folder, MAX_PATH);
    if (!VecPatBrowse(dialog, file, MAX_PATH, folder))
        return;
    std::string chosen = file;
    const size_t slash = chosen.find_last_of('\\');
    if (slash != std::string::npos)
        (void)VecPatSetFolder(chosen.substr(0, slash + 1).c_str());
    (void)VecPatImportFile(s->record, file);
    selectEntry(dialog, s, -1);
    repaintPreview(dialog);
}

void onCommand(HWND dialog, VectorDialogState* s, int id, WORD code)
{
    switch (id) {
    case IDC_PAT_PREVIEW: {
        RECT anchor = {};
        UiGetDlgItemRect(dialog, IDC_PAT_PREVIEW, &anchor);
        selectEntry(dialog, s, -1);
        const int picked = VecPatPickerChoose(dialog, &anchor, s->record, nullptr);
        if (picked >= 0) {
            selectEntry(dialog, s, picked);
            repaintPreview(dialog);
        }
        break;
    }
    case IDC_PAT_IMPORT:
    case IDC_PAT_IMPORT_FILE:
        // The filters' thumbnail of the file stands for it in the previews.
        if (VecPatImportChosenFile(dialog, s->record))
            (void)VecPatCacheThumbnail(s->record);
        selectEntry(dialog, s, -1);
        repaintPreview(dialog);
        break;
    case IDC_PAT_IMPORT_FOLDER:
        importFromFolder(dialog, s);
        break;
    case IDC_PAT_DELETE:
        deleteFile(dialog, s);
        break;
    default:
        TileSettingsCommand(dialog, &s->tiles, id, code);
        break;
    }
}

void paintPreview(HDC dc, const RECT* inner, const VectorDialogState* s)
{
    VecPatDraw(dc, inner, s->record, s->colours, nullptr, TRUE);
}

} // namespace

int VectorPatternDialog(HWND owner, FillAttrContext* context, FillPatternTile* record, BOOL bShowTileSettings)
{
    if (!record || !FillDlgSupportStart() || !FillPatternDialogContextEnsure(context) ||
        !VecPatConnectFilters(context ? context->appName : nullptr) ||
        !VecPatEnsureObject(record))
        return 0;
    // The template's colour buttons, hidden here, are recent-value controls.
    RegisterMruControlClass();
    VectorDialogState state;
    state.owner = owner;
    state.record = record;
    state.showTileSettings = bShowTileSettings != FALSE;
    state.tiles.tile = record->tile;
    state.colours = context ? context->colorContext : nullptr;
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_PATTERN_DIALOG), owner,
                                    PatternDialogProc<VectorDialogState, initDialog, paintPreview, onCommand>,
                                    reinterpret_cast<LPARAM>(&state));
    if (result != 1)
        return 0;
    record->tile = state.tiles.tile;
    return 1;
}
