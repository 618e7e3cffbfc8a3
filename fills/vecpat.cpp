// Vector patterns: the pattern folder, import through the filter manager into a recorded
// metafile, the preview drawing and the picker of the folder's files.
#include "fills/vecpat.h"

#include "controls/popupgridpicker.h"
#include "fills/fillimport.h"
#include "fills/filtapi.h"
#include "fills/refcountfill.h"
#include "fills/tileimage.h"
#include "fills/tiles.h"
#include "fills/vecpatdrawing.h"
#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "foundation/util.h"
#include "foundation/worldrect.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/window/commdlg.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr char kSection[] = "Directories";
constexpr char kKey[] = "ImportVector";
// The folder's wildcard, and the browse dialog's title, filter and default extension.
constexpr UINT kWildcardString = 22559;
constexpr UINT kBrowseTitle = 22578;
constexpr UINT kBrowseFilter = 22579;
constexpr UINT kBrowseExtension = 22580;
// Deleting a file of the folder: the message without a chosen file, its caption, the file that
// does not open and the question.
constexpr UINT kChooseFirstText = 22563;
constexpr UINT kDeleteCaption = 22564;
constexpr UINT kCannotOpenText = 22565;
constexpr UINT kDeleteQuestion = 22566;
// The picker's cells: 4 columns and 3 rows of 48-pixel cells.
constexpr int kPickerCell = 48;
// A new record's tiles: one inch.
constexpr LONG kDefaultTile = 254000;
constexpr LONG kWorldPerInch = 254000;

bool g_ownsManager = false;

std::string loadString(UINT id)
{
    LPCSTR text = ResLoadString(id);
    return text ? text : "";
}

std::string formatted(UINT id, const std::string& file)
{
    char text[512] = {};
    std::snprintf(text, sizeof text, ResLoadString(id), platform::PathForUser(file).c_str());
    return text;
}

std::string withBackslash(std::string path)
{
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

DWORD objectPreview(MemHandle object)
{
    const BYTE* bytes = object ? static_cast<const BYTE*>(MemLock(object, 0)) : nullptr;
    DWORD id = 0;
    if (bytes && MemSize(object) >= FILL_PATTERN_OBJECT_SIZE)
        std::memcpy(&id, bytes + FILL_PATTERN_NAME_LENGTH, sizeof id);
    return id;
}

void setObjectPreview(MemHandle object, DWORD id)
{
    BYTE* bytes = object ? static_cast<BYTE*>(MemLock(object, 0)) : nullptr;
    if (bytes && MemSize(object) >= FILL_PATTERN_OBJECT_SIZE)
        std::memcpy(bytes + FILL_PATTERN_NAME_LENGTH, &id, sizeof id);
}

// A new name and no cached preview.
void setObjectName(MemHandle object, const std::string& name)
{
    BYTE* bytes = object ? static_cast<BYTE*>(MemLock(object, 0)) : nullptr;
    if (!bytes || MemSize(object) < FILL_PATTERN_OBJECT_SIZE)
        return;
    std::memset(bytes, 0, FILL_PATTERN_NAME_LENGTH);
    std::memcpy(bytes, name.data(), std::min<size_t>(name.size(), FILL_PATTERN_NAME_LENGTH - 1));
    FillTileImageRelease(objectPreview(object));
    setObjectPreview(object, 0);
}

struct PickerFiles {
    std::vector<std::string> names;
};
// The files the open picker shows (the user-interface thread runs one picker at a time).
const PickerFiles* g_pickerFiles = nullptr;

// White with both diagonals in black: nothing to show.
void drawCrossed(HDC dc, const RECT& rect)
{
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DcSelect pen(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, rect.left, rect.top, nullptr);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    MoveToEx(dc, rect.right - 1, rect.top, nullptr);
    LineTo(dc, rect.left, rect.bottom - 1);
}

// A picker cell: the file's embedded preview, else white with both diagonals in black.
void drawPickerCell(HDC dc, const RECT* rect, int item, DWORD)
{
    if (!g_pickerFiles || item < 0 || item >= static_cast<int>(g_pickerFiles->names.size()))
        return;
    MemHandle object = FillPatternObjectCopy(0);
    setObjectName(object, g_pickerFiles->names[static_cast<size_t>(item)]);
    const RECT inner = {rect->left + 2, rect->top + 2, rect->right - 2, rect->bottom - 2};
    if (!object || !FiltApiDrawPreview(object, dc, &inner, 1, nullptr))
        drawCrossed(dc, inner);
    FillPatternObjectFree(object);
}

// A preview of 4 bits a pixel as an 8-bit paletted image on a copy of its colours (each pixel
// its own colour); other previews, and a preview that cannot be widened, as they are. The
// image given is used up.
ImgImage* widenPreview(ImgImage* image)
{
    if (image->type != IMG_TYPE_PALETTED || image->bitsPerPixel != 4 || !image->colorTable)
        return image;
    ImgColorTable* table = ImgCopyColorTable(image->colorTable);
    ImgImage* wide = table ? ImgCreatePaletted(table, image->width, image->height, 8, 1, image->xResolution,
                                               image->yResolution)
                           : nullptr;
    if (!wide) {
        ImgDestroyColorTable(table);
        return image;
    }
    // The copy of the table is the new image's own.
    wide->flags &= ~IMG_FLAG_SHARED_TABLE;
    if (!ImgCopyConvert(nullptr, wide, 0, 0, image, 0, 0, image->width, image->height)) {
        ImgDestroy(wide);
        return image;
    }
    ImgDestroy(image);
    return wide;
}

// Reads the file's embedded preview into the object's cache once.
DWORD cachedPreview(MemHandle object)
{
    DWORD id = objectPreview(object);
    if (id || VecPatObjectName(object).empty())
        return id;
    ImgImage* image = nullptr;
    (void)FiltApiDrawPreview(object, nullptr, nullptr, 0, &image);
    if (!image)
        return 0;
    image = widenPreview(image);
    id = FillTileImageRegister(image);
    ImgDestroy(image);
    setObjectPreview(object, id);
    return id;
}

} // namespace

int VecPatGetFolder(LPSTR path, int size)
{
    char ini[MAX_PATH] = {}, custom[MAX_PATH] = {};
    CfgGetAppIniPath(ini, MAX_PATH);
    CfgGetCustomDir(custom, MAX_PATH);
    const std::string fallback = std::string(custom) + "PATTERNS\\";
    char folder[MAX_PATH] = {};
    if (!path || size <= 0 || !UtlReadProfilePath(kSection, kKey, fallback.c_str(), folder, MAX_PATH, ini))
        return 0;
    std::string shown = withBackslash(folder);
    if (static_cast<int>(shown.size()) >= size)
        return 0;
    std::memcpy(path, shown.c_str(), shown.size() + 1);
    CharUpper(path);
    return static_cast<int>(shown.size());
}

BOOL VecPatSetFolder(LPCSTR path)
{
    if (!path || !*path)
        return FALSE;
    std::string folder = withBackslash(path);
    CharUpper(folder.data());
    char ini[MAX_PATH] = {};
    CfgGetAppIniPath(ini, MAX_PATH);
    return UtlWriteProfilePath(kSection, kKey, folder.c_str(), ini);
}

int VecPatListFiles(HWND listBox)
{
    if (!listBox)
        return 0;
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    char folder[MAX_PATH] = {};
    if (!VecPatGetFolder(folder, MAX_PATH))
        return 0;
    const std::string pattern = folder + loadString(kWildcardString);
    const LRESULT last = SendMessage(listBox, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(pattern.c_str()));
    return last < 0 ? 0 : static_cast<int>(SendMessage(listBox, LB_GETCOUNT, 0, 0));
}

std::string VecPatFileName(HWND listBox, int index)
{
    char folder[MAX_PATH] = {};
    const LRESULT length = listBox ? SendMessage(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : LB_ERR;
    if (length < 0 || !VecPatGetFolder(folder, MAX_PATH))
        return {};
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    SendMessage(listBox, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(entry.data()));
    entry.resize(std::strlen(entry.c_str()));
    return folder + entry;
}

BOOL VecPatBrowse(HWND owner, LPSTR fileName, int size, LPCSTR folder)
{
    if (!fileName || size <= 0)
        return FALSE;
    std::string filter = loadString(kBrowseFilter);
    std::replace(filter.begin(), filter.end(), '|', '\0');
    filter += '\0';
    const std::string title = loadString(kBrowseTitle);
    const std::string extension = loadString(kBrowseExtension);
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = fileName;
    ofn.nMaxFile = static_cast<DWORD>(size);
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    return GetOpenFileName(&ofn) ? TRUE : FALSE;
}

LONG VecPatConnectFilters(LPCSTR)
{
    // The manager is one for the process and reads the program's section of the filter
    // configuration. It is started, or its filters enabled again, as the program's import does,
    // so that another user that enabled only some kinds of filters leaves none out here.
    const bool running = FillImportRunning();
    const LONG connected = FillImportStartForProgram();
    if (connected && !running)
        g_ownsManager = true;
    return connected;
}

void VecPatDisconnect()
{
    if (g_ownsManager)
        FillImportStop();
    g_ownsManager = false;
}

BOOL VecPatChooseFile(HWND owner, std::string* fileName)
{
    if (!fileName || !VecPatConnectFilters(nullptr))
        return FALSE;
    return FillImportChooseFile(owner, FillImportDialogPattern, fileName);
}

int VecPatImport(int mode, FillPatternTile* record, LPCSTR fileName, ImgImage** image)
{
    if (image)
        *image = nullptr;
    if ((mode == VecPatImportVector && (!record || !VecPatEnsureObject(record))) ||
        (mode == VecPatImportImage && !image) || !fileName || !*fileName || !VecPatConnectFilters(nullptr))
        return 0;
    int result = 0;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // The file is the user's: a picture too large is refused from its header, before its pixels
    // are read.
    const bool vector = mode == VecPatImportVector;
    if (FillImportFile* imported = FillImportOpen(fileName, vector ? FillImportDrawing : FillImportImage,
                                                  vector ? 0 : VecPatMaxImagePixels, 0)) {
        if (vector) {
            const DWORD id = VecPatRecordDrawing(imported);
            if (id) {
                // The record lets go of its old drawing only when the new one is there.
                FillTileImageRelease(record->imageId);
                record->imageId = id;
                setObjectName(record->patternObject, fileName);
                (void)VecPatMetafileBounds(id, record->tileRect);
                result = 1;
            }
        } else {
            *image = VecPatConvertImage(imported);
            result = *image != nullptr;
        }
        FillImportClose(imported);
    }
    SetCursor(cursor);
    return result;
}

int VecPatImportFile(FillPatternTile* record, LPCSTR fileName)
{
    if (!VecPatImport(VecPatImportVector, record, fileName, nullptr))
        return 0;
    (void)FiltApiReadBounds(fileName, record->tileRect);
    return 1;
}

std::string VecPatObjectName(MemHandle object)
{
    const char* bytes = object ? static_cast<const char*>(MemLock(object, 0)) : nullptr;
    if (!bytes || MemSize(object) < FILL_PATTERN_OBJECT_SIZE)
        return {};
    return std::string(bytes, strnlen(bytes, FILL_PATTERN_NAME_LENGTH - 1));
}

BOOL VecPatEnsureObject(FillPatternTile* record)
{
    if (!record->patternObject)
        record->patternObject = FillPatternObjectCopy(0);
    return record->patternObject != 0;
}

void VecPatCopyRecord(FillPatternTile* target, const FillPatternTile* source)
{
    *target = *source;
    target->imageId = FillTileImageAddRef(source->imageId);
    target->patternObject = source->patternObject ? FillPatternObjectCopy(source->patternObject) : 0;
    // The copy belongs to no attribute: the source's owner may go before it.
    BYTE* bytes = target->patternObject ? static_cast<BYTE*>(MemLock(target->patternObject, 0)) : nullptr;
    if (bytes && MemSize(target->patternObject) >= FILL_PATTERN_OBJECT_SIZE)
        std::memset(bytes + FILL_PATTERN_OBJECT_OWNER, 0, sizeof(void*));
}

void VecPatFreeRecord(FillPatternTile* record)
{
    FillPatternObjectFree(record->patternObject);
    FillTileImageRelease(record->imageId);
    record->patternObject = 0;
    record->imageId = 0;
}

void VecPatDefaultRecord(FillPatternTile* record)
{
    std::memset(record, 0, sizeof *record);
    record->header.type = FillTypeVectorPattern;
    record->tile.tileWidth = record->tile.tileHeight = kDefaultTile;
}

void VecPatDraw(HDC dc, const RECT* rect, const FillPatternTile* record, ColorContext* colours,
                const FillTileParams* tile, BOOL fillCell)
{
    // The preview of a file being read may paint again; that paint draws nothing.
    static bool drawing = false;
    if (drawing || !dc || !rect || !record || rect->right <= rect->left || rect->bottom <= rect->top)
        return;
    drawing = true;
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const DWORD preview = cachedPreview(record->patternObject);
    FillPatternTile fill = *record;
    bool drawn = false;
    FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (preview || fill.imageId) {
        // World units at 254000 an inch of the device, y up, over the rectangle.
        const int dpiX = std::max(GetDeviceCaps(dc, LOGPIXELSX), 1), dpiY = std::max(GetDeviceCaps(dc, LOGPIXELSY), 1);
        const LONG width = MulDiv(rect->right - rect->left, kWorldPerInch, dpiX);
        const LONG height = MulDiv(rect->bottom - rect->top, kWorldPerInch, dpiY);
        const WorldRect world = {0, height, width, 0};
        if (fillCell || !tile) {
            fill.tile = FillTileParams{width, height, 0, 0, 0, 0};
        } else {
            fill.tile = *tile;
        }
        // A preview image without drawing bounds fills its tile.
        if (fill.tileRect[0] == fill.tileRect[2] || fill.tileRect[1] == fill.tileRect[3]) {
            const LONG whole[4] = {0, kWorldPerInch, kWorldPerInch, 0};
            std::memcpy(fill.tileRect, whole, sizeof whole);
        }
        DcSave saved(dc);
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
        if (ScaledDC* sdc = SdcAttachDC(dc)) {
            SdcSetMapMode(sdc, MM_ANISOTROPIC);
            SdcSetWindowOrg(sdc, 0, 0, nullptr);
            SdcSetWindowExt(sdc, kWorldPerInch, kWorldPerInch, nullptr);
            SdcSetViewportOrg(sdc, rect->left, rect->bottom, nullptr);
            SdcSetViewportExt(sdc, dpiX, -dpiY, nullptr);
            drawn = VecPatDrawTiles(sdc, colours, &fill, preview, world);
            SdcDetachDC(sdc);
        }
    }
    if (!drawn)
        drawCrossed(dc, *rect);
    SetCursor(cursor);
    drawing = false;
}

std::vector<std::string> VecPatFolderFiles(HWND parent)
{
    std::vector<std::string> names;
    HWND list = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    const int count = VecPatListFiles(list);
    for (int i = 0; i < count; ++i)
        names.push_back(VecPatFileName(list, i));
    if (list)
        DestroyWindow(list);
    return names;
}

int VecPatPickerChoose(HWND owner, const RECT* anchor, FillPatternTile* record, HMENU menu)
{
    PickerFiles files;
    files.names = VecPatFolderFiles(owner);
    if (!record || files.names.empty())
        return -1;
    g_pickerFiles = &files;
    const int pick = PopupGridPick(owner, nullptr, anchor, kPickerCell * 4, kPickerCell * 3, 4, 3, drawPickerCell, 0,
                                   static_cast<int>(files.names.size()), 0, FALSE, FALSE, menu, 0,
                                   CfgGet3DLook(0));
    g_pickerFiles = nullptr;
    if (pick < 0 || pick >= static_cast<int>(files.names.size()))
        return -1;
    // Picking a file imports it again even when the record already shows it.
    return VecPatImportFile(record, files.names[static_cast<size_t>(pick)].c_str()) ? pick : -1;
}

void VecPatClearDrawing(FillPatternTile* record)
{
    FillTileImageRelease(record->imageId);
    record->imageId = 0;
    setObjectName(record->patternObject, "");
}

int VecPatDeleteFolderFile(HWND owner, FillPatternTile* record, int index)
{
    const std::string caption = loadString(kDeleteCaption);
    const std::vector<std::string> files = VecPatFolderFiles(owner);
    if (!record || index < 0 || index >= static_cast<int>(files.size())) {
        MessageBox(owner, loadString(kChooseFirstText).c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
        return VecPatNotDeleted;
    }
    const std::string& file = files[static_cast<size_t>(index)];
    HANDLE opened = CreateFile(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        MessageBox(owner, formatted(kCannotOpenText, file).c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
        return VecPatNotDeleted;
    }
    CloseHandle(opened);
    if (MessageBox(owner, formatted(kDeleteQuestion, file).c_str(), caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) !=
            IDOK ||
        !DeleteFile(file.c_str()))
        return VecPatNotDeleted;
    const std::vector<std::string> left = VecPatFolderFiles(owner);
    if (left.empty()) {
        VecPatClearDrawing(record);
        return -1;
    }
    return VecPatImportFile(record, left.front().c_str()) ? 0 : -1;
}

BOOL VecPatImportChosenFile(HWND owner, FillPatternTile* record)
{
    std::string file = record ? VecPatObjectName(record->patternObject) : "";
    return record && VecPatChooseFile(owner, &file) &&
           VecPatImport(VecPatImportVector, record, file.c_str(), nullptr) != 0;
}

BOOL VecPatCacheThumbnail(FillPatternTile* record)
{
    const std::string file = record ? VecPatObjectName(record->patternObject) : "";
    UdxImage* thumbnail = file.empty() ? nullptr : TileLoadThumbnailFile(file.c_str());
    const DWORD id = thumbnail ? FillTileImageAdopt(thumbnail) : 0;
    if (!id)
        return FALSE;
    FillTileImageRelease(objectPreview(record->patternObject));
    setObjectPreview(record->patternObject, id);
    return TRUE;
}
