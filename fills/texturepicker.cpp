// The texture picker and the texture preview.
#include "fills/texturepicker.h"

#include "controls/popupgridpicker.h"
#include "fills/texture_internal.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/menu.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The grid: 4 columns and 3 rows over 192 x 144 pixels.
constexpr int kGridWidth = 192;
constexpr int kGridHeight = 144;

// The record whose library the open picker shows (one picker at a time on the user-interface
// thread).
const TextureRecord* g_pickerRecord = nullptr;

void drawCell(HDC dc, const RECT* rect, int item, DWORD)
{
    if (!g_pickerRecord || item < 0)
        return;
    TextureRecord cell = *g_pickerRecord;
    const RECT inner = {rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
    if (TxrChooseTexture(&cell, item))
        TxrDrawPreview(dc, inner, cell, kTxrPickerCellSize);
    else
        FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

} // namespace

void TxrDrawPreview(HDC dc, const RECT& rect, const TextureRecord& texture, LONG size)
{
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    TextureRecord shown = texture;
    ImgImage* image = TxrBuildPaths() ? TxrRenderImage(&shown, size, size) : nullptr;
    if (!image)
        return;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, size, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    DcSave saved(dc);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 0, size, size,
                  ImgPixelAddress(image, 0, 0), &info, DIB_RGB_COLORS, SRCCOPY);
    ImgDestroy(image);
}

int TxrPickerChoose(HWND owner, const RECT* anchor, TextureRecord* record)
{
    if (!record || (TxrStylesFile().empty() && !TxrBuildPaths()))
        return -1;
    const std::vector<std::string> names = TxrTextureNames(record->library);
    const int count = static_cast<int>(names.size());
    if (count == 0)
        return -1;
    const auto found = std::find(names.begin(), names.end(), std::string(record->texture));
    const int current = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    HMENU menu = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(IDM_TEXTURE_PICKER));
    if (menu)
        EnableMenuItem(menu, IDC_TXR_DELETE_TEXTURE, MF_BYCOMMAND | MF_GRAYED);
    g_pickerRecord = record;
    const int pick = PopupGridPick(owner, nullptr, anchor, kGridWidth, kGridHeight, 4, 3, drawCell, 0, count, current,
                                   FALSE, FALSE, menu, 0, CfgGet3DLook(0));
    g_pickerRecord = nullptr;
    if (menu)
        DestroyMenu(menu);
    if (pick < 0 || pick >= count || !TxrChooseTexture(record, pick))
        return -1;
    return pick;
}
