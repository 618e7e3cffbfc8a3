// The full-colour pattern dialog, its tile picker and the tile preview.
#include "fills/fullcolordialog.h"

#include "controls/mructrl.h"
#include "controls/popupgridpicker.h"
#include "fills/fillimport.h"
#include "fills/fillui.h"
#include "fills/patterndialog.h"
#include "fills/tileimage.h"
#include "fills/tiles.h"
#include "fills/tilesettings.h"
#include "foundation/cfg.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "imaging/imgscreen.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/files.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "udx/udximage.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Import (either id), the title (also the messages' caption) and the messages.
constexpr int kImport = 215;
constexpr int kImportOld = 105;
constexpr UINT kTitle = 22573;
constexpr UINT kNoTileList = 22574;
constexpr UINT kDeleteQuestion = 22575;
constexpr UINT kDeleteCaption = 22576;
constexpr UINT kUnreadable = 22581;
// Picker cells: 4 columns and 3 rows of 48-pixel cells.
constexpr int kPickerCell = 48;
// The picture of a tile fills this square of world units inside its tile.
constexpr LONG kTilePicture = 500000;
// The help the owner is told of while the dialog is open.
constexpr LPARAM kHelpId = 8537;
// World units in an inch.
constexpr LONGLONG kWorldPerInch = 254000;
// A new pattern's tiles: half an inch.
constexpr LONG kDefaultTile = 127000;
// What the dialog hides of the shared template: the colours and their captions, the PostScript
// options, the vector import and Create.
constexpr int kCreate = 214;
constexpr int kHiddenControls[] = {202, 203, 204, 207, 208, 212, 213, kCreate};

struct FullColorState {
    HWND owner = nullptr;
    FillPatternTile* record = nullptr;
    const FillAttrContext* context = nullptr;
    TileSettings tiles = {};
    // The image shown: the record's (borrowed, never released here) or one the dialog owns.
    UdxImage* image = nullptr;
    bool borrowed = false;
    int current = -1; // the tile list's entry of the image, -1 for none
};

void message(HWND owner, UINT text, UINT caption, UINT type)
{
    const std::string body = ResLoadString(text), title = ResLoadString(caption);
    MessageBox(owner, body.c_str(), title.c_str(), type);
}

// The picker's cell: the thumbnail of tile item.
void drawPickerCell(HDC dc, const RECT* rect, int item, DWORD)
{
    UdxImage* thumbnail = item >= 0 ? TileLoadThumbnail(item) : nullptr;
    RECT inner = {rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
    TileDrawPreview(dc, &inner, thumbnail);
    if (thumbnail)
        UdxReleaseImage(thumbnail);
}

// The picker over the validated tile list; the index chosen, or -1. *shrank tells whether
// validating removed entries.
int pickTile(HWND owner, const RECT* anchor, int current, bool* shrank)
{
    const int before = TileGetCount();
    const int count = TileValidateList();
    if (shrank)
        *shrank = count != before;
    if (count <= 0)
        return -1;
    const int pick = PopupGridPick(owner, nullptr, anchor, kPickerCell * 4, kPickerCell * 3, 4, 3, drawPickerCell, 0, count,
                                   current, FALSE, FALSE, nullptr, 0, CfgGet3DLook(0));
    return pick >= 0 && pick < count ? pick : -1;
}

// The dialog takes image as its own, giving up the one it showed.
void takeImage(FullColorState* s, UdxImage* image, int index)
{
    if (s->image && !s->borrowed)
        UdxReleaseImage(s->image);
    s->image = image;
    s->borrowed = false;
    s->current = image ? index : -1;
}

void setCurrent(HWND dialog, FullColorState* s)
{
    EnableWindow(GetDlgItem(dialog, IDC_PAT_DELETE), s->current >= 0);
    InvalidateRect(GetDlgItem(dialog, IDC_PAT_PREVIEW), nullptr, FALSE);
}

BOOL initDialog(HWND dialog, FullColorState* s)
{
    SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    UiSetDialogFontEx(dialog, 0, FALSE);
    TileSettingsInit(dialog, &s->tiles);
    for (int id : kHiddenControls) {
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
        EnableWindow(GetDlgItem(dialog, id), FALSE);
    }
    // Import takes the place of the hidden Create, beside the preview.
    RECT create = {};
    UiGetDlgItemRect(dialog, kCreate, &create);
    SetWindowPos(GetDlgItem(dialog, kImport), nullptr, create.left, create.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(GetDlgItem(dialog, kImport), SW_SHOW);
    // The three pattern dialogs share one template, whose title is the two-colour dialog's:
    // each names itself, with no title rather than another dialog's when its text is missing.
    SetWindowText(dialog, ResLoadString(kTitle));
    // The tile settings wait behind Tile >> unless the attribute context asks for them.
    if (!s->context || !s->context->auxColorContext)
        TileSettingsCollapse(dialog, &s->tiles);
    setCurrent(dialog, s);
    UiCenterOnParent(dialog);
    FillNotifyHelp(s->owner, dialog, kHelpId);
    return TRUE;
}

// The filter file dialog's choice of one image file, loaded and appended to the tile list.
void importTile(HWND dialog, FullColorState* s)
{
    std::string name;
    if (!FillImportChooseFile(dialog, FillImportDialogTile, &name))
        return;
    UdxImage* image = TileLoadImageFile(name.c_str());
    if (!image) {
        message(dialog, kUnreadable, kTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    takeImage(s, image, TileAddEntry(name.c_str()));
    setCurrent(dialog, s);
}

void deleteTile(HWND dialog, FullColorState* s)
{
    if (s->current < 0)
        return;
    const std::string text = ResLoadString(kDeleteQuestion), caption = ResLoadString(kDeleteCaption);
    if (MessageBox(dialog, text.c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    TileRemoveEntry(s->current);
    takeImage(s, TileLoadImage(0), 0);
    setCurrent(dialog, s);
}

void onCommand(HWND dialog, FullColorState* s, int id, WORD code)
{
    switch (id) {
    case IDC_PAT_PREVIEW: {
        RECT anchor = {};
        UiGetDlgItemRect(dialog, IDC_PAT_PREVIEW, &anchor);
        bool shrank = false;
        const int picked = pickTile(dialog, &anchor, s->current, &shrank);
        UdxImage* image = picked >= 0 ? TileLoadImage(picked) : nullptr;
        if (image)
            takeImage(s, image, picked);
        // The entries moved: the index of the image no longer names it.
        if (shrank)
            s->current = -1;
        setCurrent(dialog, s);
        break;
    }
    case kImport:
    case kImportOld:
        importTile(dialog, s);
        break;
    case IDC_PAT_DELETE:
        deleteTile(dialog, s);
        break;
    case IDOK:
        TileSettingsRead(dialog, &s->tiles);
        if (s->current >= 0)
            TileSetDefault(s->current);
        EndDialog(dialog, 1);
        break;
    case IDCANCEL:
        takeImage(s, nullptr, -1);
        EndDialog(dialog, 0);
        break;
    default:
        TileSettingsCommand(dialog, &s->tiles, id, code);
        break;
    }
}

void paintPreview(HDC dc, const RECT* inner, const FullColorState* s)
{
    TileDrawPreview(dc, inner, s->image, &s->tiles.tile);
}

// Where a preview's tiles lie: the first tile's corner, the size of a tile (pixels, at least
// 2) and the shift of each next row or column.
struct TileLayout {
    LONG left, top, width, height, shift;
    bool columns;
};

TileLayout tileLayout(HDC dc, const RECT& rect, const FillTileParams* tile)
{
    const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
    TileLayout layout = {rect.left, rect.top, width, height, 0, false};
    if (!tile)
        return layout;
    auto pixels = [](LONG size, LONG whole, int perInch, bool percent) {
        const LONGLONG value = percent ? LONGLONG(whole) * size / 100 : LONGLONG(size) * perInch / kWorldPerInch;
        return static_cast<LONG>(std::min<LONGLONG>(std::max<LONGLONG>(value, 2), LONG_MAX / 4));
    };
    const bool percent = (tile->tileFlags & FillTileRelativeSize) != 0;
    layout.width = pixels(tile->tileWidth, width, GetDeviceCaps(dc, LOGPIXELSX), percent);
    layout.height = pixels(tile->tileHeight, height, GetDeviceCaps(dc, LOGPIXELSY), percent);
    layout.left += layout.width * std::min<LONG>(tile->firstOffsetX, 100) / 100;
    layout.top += layout.height * std::min<LONG>(tile->firstOffsetY, 100) / 100;
    layout.columns = (tile->tileFlags & FillTileColumnOffset) != 0;
    layout.shift = (layout.columns ? layout.height : layout.width) * std::min<LONG>(tile->rowColumnOffset, 100) / 100;
    return layout;
}

bool tileListExists()
{
    if (TileIniPath().empty() && !TileInitPaths())
        return false;
    const DWORD attributes = GetFileAttributes(TileIniPath().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void FullColorDefaultRecord(FillPatternTile* record)
{
    std::memset(record, 0, sizeof *record);
    record->header.type = FillTypeFullColorPattern;
    record->tile.tileWidth = record->tile.tileHeight = kDefaultTile;
    const LONG tileRect[4] = {0, kTilePicture, kTilePicture, 0};
    std::memcpy(record->tileRect, tileRect, sizeof tileRect);
}

void TileDrawPreview(HDC dc, const RECT* rect, UdxImage* image, const FillTileParams* tile)
{
    if (!dc || !rect)
        return;
    MappedImage* mapped = image ? UdxGetImage(image) : nullptr;
    const ImgImage* pixels = mapped ? mapped->image : nullptr;
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    ImgScreenContext* screen = pixels && pixels->width > 0 && pixels->height > 0 && width > 0 && height > 0
                                   ? ImgCreateScreenContext()
                                   : nullptr;
    if (!screen) {
        FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        MoveToEx(dc, rect->left, rect->top, nullptr);
        LineTo(dc, rect->right - 1, rect->bottom - 1);
        return;
    }
    const TileLayout layout = tileLayout(dc, *rect, tile);
    DcSave saved(dc);
    IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Rows and columns of tiles from two before the first tile (the offsets and the shift move
    // tiles by less than a tile each) to past the rectangle.
    for (LONG row = -2; layout.top + row * layout.height < rect->bottom; ++row)
        for (LONG column = -2; layout.left + column * layout.width < rect->right; ++column) {
            LONG x = layout.left + column * layout.width, y = layout.top + row * layout.height;
            if (layout.columns)
                y += (column + 2) * layout.shift % layout.height;
            else
                x += (row + 2) * layout.shift % layout.width;
            const RECT inclusive = {x, y, x + layout.width - 1, y + layout.height - 1};
            if (inclusive.right >= rect->left && inclusive.bottom >= rect->top)
                ImgDisplayImage(screen, dc, pixels, &inclusive, nullptr);
        }
    ImgDestroyScreenContext(screen);
}

int TilePickerChoose(HWND owner, const RECT* anchor, FillPatternTile* record)
{
    if (!record || !TileConnectFilters())
        return -1;
    const int picked = pickTile(owner, anchor, -1, nullptr);
    const DWORD id = picked >= 0 ? FillTileImageAdopt(TileLoadImage(picked)) : 0;
    if (!id)
        return -1;
    FillTileImageRelease(record->imageId);
    record->imageId = id;
    return picked;
}

int FullColorPatternDialog(HWND owner, FillAttrContext* context, FillPatternTile* record)
{
    if (!record || !FillDlgSupportStart() || !TileConnectFilters())
        return 0;
    if (!tileListExists()) {
        message(owner, kNoTileList, kTitle, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // The template's colour buttons are recent-value controls, hidden here but made all the same.
    RegisterMruControlClass();
    FullColorState state;
    state.owner = owner;
    state.record = record;
    state.context = context;
    state.tiles.tile = record->tile;
    state.tiles.roundSizes = true;
    if (UdxImage* image = FillTileImageGet(record->imageId)) {
        state.image = image;
        state.borrowed = true;
    } else {
        state.image = TileLoadDefault();
    }
    INT_PTR result = DialogBoxParam(ResGetResourceInstance(), MAKEINTRESOURCE(IDD_PATTERN_DIALOG), owner,
                                    PatternDialogProc<FullColorState, initDialog, paintPreview, onCommand>,
                                    reinterpret_cast<LPARAM>(&state));
    if (result != 1) {
        takeImage(&state, nullptr, -1);
        return 0;
    }
    if (!state.image)
        return 1;
    record->tile = state.tiles.tile;
    if (!state.borrowed) {
        // The record's old image goes with its block; the new one is registered for it.
        const DWORD id = FillTileImageAdopt(state.image);
        if (id) {
            FillTileImageRelease(record->imageId);
            record->imageId = id;
        }
    }
    return 1;
}
