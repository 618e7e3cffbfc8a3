// The paint area's picture: loaded from a bitmap file into the context's canvas (fitted to the
// canvas and turned the right way up), saved from it, and cleared; and the roll-up's picture,
// loaded into its own canvas from its own file.
#include "colourui/colordialog.h"

#include "colourui/bmpfile.h"
#include "colourui/colourui.h"
#include "colourui/palettefiles.h"
#include "imaging/imgimage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kPaintAreaFill = 2076;
constexpr const char* kPictureFolder = "c:\\images";

// The file errors shown for the reader's results.
int fileError(int result)
{
    switch (result) {
    case ClrBmpUnreadable: return CLR_FILE_ERROR_READ;
    case ClrBmpReadError: return CLR_FILE_ERROR_READ;
    case ClrBmpCannotOpen: return CLR_FILE_ERROR_OPEN;
    default: return CLR_FILE_ERROR_NONE;
    }
}

// A canvas of the context and the getter of its picture file's path.
struct PictureSlot {
    ImgImage* ClrUiContext::*canvas;
    int (*path)(ColorContext*, LPSTR, int);
};
const PictureSlot kDialogPicture{&ClrUiContext::imageA, &ClrGetPaintAreaPath};
const PictureSlot kRollupPicture{&ClrUiContext::imageD, &ClrGetRollupPaintAreaPath};

// The picture's path from the context, or the one the user chooses when asked; empty when
// the user cancels.
std::string picturePath(ColorContext* context, const PictureSlot& slot, HWND owner, BOOL ask, BOOL load)
{
    char stored[MAX_PATH] = {};
    slot.path(context, stored, sizeof stored);
    if (!ask)
        return stored;
    std::string filter, extension, title, chosen;
    const int kind = load ? CLR_FILES_LOAD_PICTURE : CLR_FILES_SAVE_PICTURE;
    if (!ClrFileDialogStrings(&filter, &extension, &title, kind) ||
        !ClrFileDialog(stored, owner, filter, extension, title, load, TRUE, load ? kPictureFolder : nullptr, &chosen,
                       nullptr))
        return std::string();
    return chosen;
}

BOOL loadPicture(ColorContext* context, const PictureSlot& slot, HWND owner, BOOL ask)
{
    ClrUiContext* ui = ClrUiGetContext(context);
    ImgImage* canvas = ui != nullptr ? ui->*slot.canvas : nullptr;
    if (canvas == nullptr)
        return FALSE;
    const std::string path = picturePath(context, slot, owner, ask, TRUE);
    if (path.empty())
        return FALSE;
    ImgImage* picture = nullptr;
    const int result = ClrReadBmpFile(path.c_str(), &picture);
    if (result != ClrBmpOk) {
        if (ask)
            ClrFileErrorMessage(owner, path.c_str(), fileError(result));
        return FALSE;
    }
    ClrPastePicture(canvas, picture);
    ImgDestroy(picture);
    return TRUE;
}

} // namespace

void ClrFitPictureSource(LONG canvasWidth, LONG canvasHeight, LONG* width, LONG* height)
{
    const LONG b = canvasWidth, c = std::max<LONG>(canvasHeight, 1);
    const LONG d = *width, e = std::max<LONG>(*height, 1);
    if (b / c >= 1) {
        if (d / e > 1)
            *height = c * d / std::max<LONG>(b, 1);
        else
            *width = b * e / c;
    } else {
        if (d / e > 1)
            *height = b * d / c;
        else
            *width = c * e / std::max<LONG>(b, 1);
    }
}

void ClrStretchPicture(ImgImage* canvas, const ImgImage* picture, LONG width, LONG height)
{
    if (width <= 0 || height <= 0 || canvas->bitsPerPixel != picture->bitsPerPixel || canvas->bitsPerPixel % 8 != 0)
        return;
    // Canvas and picture both keep their bottom row first.
    const size_t pixel = static_cast<size_t>(canvas->bitsPerPixel / 8);
    for (LONG y = 0; y < canvas->height; ++y) {
        const LONG row = static_cast<LONG>(static_cast<long long>(y) * height / canvas->height);
        if (row >= picture->height)
            continue;
        BYTE* out = ImgPixelAddress(canvas, 0, y);
        const BYTE* in = ImgPixelAddress(picture, 0, row);
        for (LONG x = 0; x < canvas->width; ++x) {
            const LONG column = static_cast<LONG>(static_cast<long long>(x) * width / canvas->width);
            if (column < picture->width)
                std::memcpy(out + pixel * static_cast<size_t>(x), in + pixel * static_cast<size_t>(column), pixel);
        }
    }
}

void ClrPastePicture(ImgImage* canvas, const ImgImage* picture)
{
    ImgFill(canvas, 255);
    LONG width = picture->width, height = picture->height;
    ClrFitPictureSource(canvas->width, canvas->height, &width, &height);
    // Source pixels beyond the picture stay white.
    ClrStretchPicture(canvas, picture, width, height);
}

BOOL ClrLoadPaintAreaPicture(ColorContext* context, HWND owner, BOOL ask)
{
    return loadPicture(context, kDialogPicture, owner, ask);
}

BOOL ClrLoadRollupPicture(ColorContext* context, HWND owner, BOOL ask)
{
    return loadPicture(context, kRollupPicture, owner, ask);
}

BOOL ClrSavePaintAreaPicture(ColorContext* context, HWND owner, BOOL ask)
{
    ClrUiContext* ui = ClrUiGetContext(context);
    if (ui == nullptr || ui->imageA == nullptr)
        return FALSE;
    const std::string path = picturePath(context, kDialogPicture, owner, ask, FALSE);
    if (path.empty())
        return FALSE;
    if (ClrWriteBmpFile(owner, ui->imageA, path.c_str(), 0) != ClrBmpOk) {
        ClrFileErrorMessage(owner, path.c_str(), CLR_FILE_ERROR_WRITE);
        return FALSE;
    }
    ClrSetPaintAreaPath(context, path.c_str());
    return TRUE;
}

void ClrPaintAreaCommand(ClrColorDialogRecord* record, HWND dialog, int command)
{
    HWND area = ::GetDlgItem(dialog, IDC_CLRDLG_PAINT_AREA);
    switch (command) {
    case ClrCmdLoadPicture:
        if (ClrLoadPaintAreaPicture(record->context, dialog, TRUE))
            ::InvalidateRect(area, nullptr, FALSE);
        break;
    case ClrCmdSavePicture:
        ClrSavePaintAreaPicture(record->context, dialog, TRUE);
        break;
    case ClrCmdClearPicture: {
        ColorValue white{ClrModelRGB, ClrPaletteUser, 0, {255, 255, 255, 0}};
        ::SendMessage(area, kPaintAreaFill, 0, reinterpret_cast<LPARAM>(&white));
        break;
    }
    default:
        break;
    }
}
