// The tile settings shared by the pattern dialogs.
#include "fills/tilesettings.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "fills/patterndialog.h"
#include "foundation/help.h"
#include "foundation/look3d.h"
#include "foundation/units.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Number boxes hold world units (the lengths, shown in the user's unit) and plain percents.
constexpr UnitType kWorldUnit = 21;
constexpr LONG kTileMin = 25400;
constexpr LONG kTileMax = 3810000;
constexpr LONG kPercentMin = 5;
constexpr LONG kPercentMax = 500;
// The size boxes in percent and their captions.
constexpr int kPercentControls[] = {IDC_PAT_WIDTH_PERCENT, IDC_PAT_WIDTH_PERCENT + 1, IDC_PAT_HEIGHT_PERCENT,
                                    IDC_PAT_HEIGHT_PERCENT + 1};

bool inPercent(const FillTileParams& tile)
{
    return (tile.tileFlags & FillTileRelativeSize) != 0;
}

const LONG* presetsOf(const FillTileParams& tile)
{
    return inPercent(tile) ? kPatternPercentPresets : kPatternPresets;
}

bool presetMatches(const FillTileParams& tile, int preset)
{
    return tile.tileWidth == tile.tileHeight && tile.tileWidth == presetsOf(tile)[preset];
}

int widthBox(const FillTileParams& tile)
{
    return inPercent(tile) ? IDC_PAT_WIDTH_PERCENT : IDC_PAT_WIDTH;
}

int heightBox(const FillTileParams& tile)
{
    return inPercent(tile) ? IDC_PAT_HEIGHT_PERCENT : IDC_PAT_HEIGHT;
}

// Either the lengths or the percents show.
void showSizeBoxes(HWND dialog, const FillTileParams& tile)
{
    const bool percent = inPercent(tile);
    for (int id : {int{IDC_PAT_WIDTH}, int{IDC_PAT_HEIGHT}})
        ShowWindow(GetDlgItem(dialog, id), percent ? SW_HIDE : SW_SHOW);
    for (int id : kPercentControls)
        ShowWindow(GetDlgItem(dialog, id), percent ? SW_SHOW : SW_HIDE);
    // The pairs differ in width: what the hidden pair covered is drawn again.
    InvalidateRect(dialog, nullptr, TRUE);
}

void showPresets(HWND dialog, const FillTileParams& tile)
{
    for (int preset = 0; preset < 3; ++preset)
        CheckDlgButton(dialog, IDC_PAT_SMALL + preset, presetMatches(tile, preset) ? BST_CHECKED : BST_UNCHECKED);
}

void showSize(HWND dialog, TileSettings* s)
{
    s->initialising = true;
    NbxSetValue(dialog, widthBox(s->tile), s->tile.tileWidth, kWorldUnit);
    NbxSetValue(dialog, heightBox(s->tile), s->tile.tileHeight, kWorldUnit);
    showPresets(dialog, s->tile);
    s->initialising = false;
}

// The controls the collapsed form hides: the check boxes, the size, offset and row or column
// settings with their captions and frames.
bool hiddenWhenCollapsed(int id)
{
    return id == IDC_PAT_PERCENT || id == IDC_PAT_WITH_OBJECT ||
           (id >= IDC_PAT_WIDTH && id <= 256 && id != IDC_PAT_COLLAPSE_MARK) ||
           (id >= IDC_PAT_WIDTH_PERCENT && id <= IDC_PAT_HEIGHT_PERCENT + 1);
}

RECT itemRect(HWND dialog, int id)
{
    RECT rect = {};
    HWND item = GetDlgItem(dialog, id);
    GetWindowRect(item, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

template <size_t N>
void moveBy(HWND dialog, const int (&ids)[N], int dy)
{
    for (int id : ids) {
        const RECT rect = itemRect(dialog, id);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, rect.left, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void resizeBy(HWND dialog, int dy)
{
    RECT window = {};
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

constexpr int kPresets[] = {IDC_PAT_SMALL, IDC_PAT_SMALL + 1, IDC_PAT_LARGE};
// OK, Cancel, Help, Delete and Tile >>.
constexpr int kButtons[] = {IDOK, IDCANCEL, 9, 262, IDC_PAT_EXPAND};

void showTileControls(HWND dialog, bool show)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (hiddenWhenCollapsed(GetDlgCtrlID(child)))
            ShowWindow(child, show ? SW_SHOW : SW_HIDE);
}

void expand(HWND dialog, TileSettings* s)
{
    if (!s->collapsed)
        return;
    s->collapsed = false;
    moveBy(dialog, kPresets, -s->presetsShift);
    moveBy(dialog, kButtons, -s->buttonsShift);
    resizeBy(dialog, -s->buttonsShift);
    ShowWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), SW_HIDE);
    EnableWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), FALSE);
    showTileControls(dialog, true);
    // Only the size boxes of the current mode show.
    showSizeBoxes(dialog, s->tile);
}

WORD flagFromButton(HWND dialog, int id, WORD flags, WORD flag)
{
    return static_cast<WORD>(IsDlgButtonChecked(dialog, id) == BST_CHECKED ? flags | flag : flags & ~flag);
}

} // namespace

void TileSettingsInit(HWND dialog, TileSettings* s)
{
    s->initialising = true;
    // The pair of size boxes that does not show holds its default.
    for (int id : {int{IDC_PAT_WIDTH}, int{IDC_PAT_HEIGHT}}) {
        NbxSetup(dialog, id, 336, -1, -1, -1, nullptr);
        NbxSetRange(dialog, id, kTileMin, kTileMax, kPatternPresets[2], UnitGetUnitList(1), 1, 0, 0, kWorldUnit);
        NbxSetValue(dialog, id, kPatternPresets[2], kWorldUnit);
    }
    struct PercentBox {
        int id;
        LONG least, most, value;
    };
    const PercentBox percents[] = {{IDC_PAT_OFFSET_X, 0, 100, s->tile.firstOffsetX},
                                   {IDC_PAT_OFFSET_Y, 0, 100, s->tile.firstOffsetY},
                                   {IDC_PAT_SHIFT, 0, 100, s->tile.rowColumnOffset},
                                   {IDC_PAT_WIDTH_PERCENT, kPercentMin, kPercentMax, kPatternPercentPresets[2]},
                                   {IDC_PAT_HEIGHT_PERCENT, kPercentMin, kPercentMax, kPatternPercentPresets[2]}};
    for (const PercentBox& box : percents) {
        NbxSetup(dialog, box.id, 336, -1, -1, -1, nullptr);
        NbxSetRange(dialog, box.id, box.least, box.most, box.value, nullptr, kWorldUnit, 0, 1, kWorldUnit);
        NbxSetValue(dialog, box.id, box.value, kWorldUnit);
    }
    CheckDlgButton(dialog, IDC_PAT_PERCENT, inPercent(s->tile) ? BST_CHECKED : BST_UNCHECKED);
    showSizeBoxes(dialog, s->tile);
    CheckDlgButton(dialog, IDC_PAT_WITH_OBJECT, s->tile.tileFlags & FillTileWithObject ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_PAT_ROW, IDC_PAT_COLUMN,
                     s->tile.tileFlags & FillTileColumnOffset ? IDC_PAT_COLUMN : IDC_PAT_ROW);
    ShowWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), SW_HIDE);
    EnableWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), FALSE);
    s->collapsed = false;
    showSize(dialog, s);
}

void TileSettingsCollapse(HWND dialog, TileSettings* s)
{
    if (s->collapsed)
        return;
    s->collapsed = true;
    s->presetsShift = itemRect(dialog, IDC_PAT_COLLAPSE_MARK).top - itemRect(dialog, IDC_PAT_SMALL).top;
    moveBy(dialog, kPresets, s->presetsShift);
    // The buttons stand below the presets, as far from them as the presets from the marker.
    RECT gap = {0, 0, 0, 7};
    MapDialogRect(dialog, &gap);
    s->buttonsShift = itemRect(dialog, IDC_PAT_SMALL).bottom + gap.bottom - itemRect(dialog, IDOK).top;
    moveBy(dialog, kButtons, s->buttonsShift);
    resizeBy(dialog, s->buttonsShift);
    showTileControls(dialog, false);
    ShowWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), SW_SHOW);
    EnableWindow(GetDlgItem(dialog, IDC_PAT_EXPAND), TRUE);
}

void TileSettingsRead(HWND dialog, TileSettings* s)
{
    auto box = [dialog](int id) { return NbxGetValue(dialog, id, kWorldUnit); };
    auto size = [&](int id) {
        const double value = box(id);
        return static_cast<LONG>(s->roundSizes ? std::round(value) : value);
    };
    const LONG least = inPercent(s->tile) ? kPercentMin : kTileMin;
    const LONG most = inPercent(s->tile) ? kPercentMax : kTileMax;
    s->tile.tileWidth = std::min(std::max(size(widthBox(s->tile)), least), most);
    s->tile.tileHeight = std::min(std::max(size(heightBox(s->tile)), least), most);
    auto percent = [&](int id) {
        return static_cast<WORD>(std::min<LONG>(std::max<LONG>(static_cast<LONG>(box(id)), 0), 100));
    };
    s->tile.firstOffsetX = percent(IDC_PAT_OFFSET_X);
    s->tile.firstOffsetY = percent(IDC_PAT_OFFSET_Y);
    s->tile.rowColumnOffset = percent(IDC_PAT_SHIFT);
    showPresets(dialog, s->tile);
}

BOOL TileSettingsCommand(HWND dialog, TileSettings* s, int id, WORD code)
{
    bool repaint = false;
    switch (id) {
    case IDOK:
        TileSettingsRead(dialog, s);
        EndDialog(dialog, 1);
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog, 0);
        return TRUE;
    case IDC_PAT_EXPAND:
        expand(dialog, s);
        InvalidateRect(dialog, nullptr, TRUE);
        return TRUE;
    case IDC_PAT_HELP: {
        char helpFile[MAX_PATH] = {};
        HelpGetAppHelpFile(helpFile, sizeof helpFile);
        HelpShowContext(helpFile, dialog, IDD_PATTERN_DIALOG);
        return TRUE;
    }
    case IDC_PAT_PERCENT:
        s->tile.tileFlags = flagFromButton(dialog, id, s->tile.tileFlags, FillTileRelativeSize);
        showSizeBoxes(dialog, s->tile);
        TileSettingsRead(dialog, s);
        repaint = true;
        break;
    case IDC_PAT_WITH_OBJECT:
        s->tile.tileFlags = flagFromButton(dialog, id, s->tile.tileFlags, FillTileWithObject);
        break;
    case IDC_PAT_ROW:
    case IDC_PAT_COLUMN:
        s->tile.tileFlags = flagFromButton(dialog, IDC_PAT_COLUMN, s->tile.tileFlags, FillTileColumnOffset);
        repaint = true;
        break;
    case IDC_PAT_WIDTH:
    case IDC_PAT_HEIGHT:
    case IDC_PAT_WIDTH_PERCENT:
    case IDC_PAT_HEIGHT_PERCENT:
    case IDC_PAT_OFFSET_X:
    case IDC_PAT_OFFSET_Y:
    case IDC_PAT_SHIFT:
        if (!s->initialising && (code == NBXN_COMMIT || code == NBXN_TYPED)) {
            TileSettingsRead(dialog, s);
            repaint = true;
        }
        break;
    default:
        if (id < IDC_PAT_SMALL || id > IDC_PAT_LARGE)
            return FALSE;
        s->tile.tileWidth = s->tile.tileHeight = presetsOf(s->tile)[id - IDC_PAT_SMALL];
        showSize(dialog, s);
        repaint = true;
        break;
    }
    if (repaint)
        InvalidateRect(GetDlgItem(dialog, IDC_PAT_PREVIEW), nullptr, FALSE);
    return TRUE;
}

RECT TileSettingsDrawPreviewFace(const DRAWITEMSTRUCT* item)
{
    RECT inner = {};
    BtnDrawFace(item->hDC, &item->rcItem, &inner, item->itemState & ODS_SELECTED ? UINT{BTN_PRESSED} : 0u);
    InflateRect(&inner, -2, -2);
    return inner;
}

