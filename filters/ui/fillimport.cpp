// The fills' picture import over the filter manager: each call is one request of the manager's
// guarded entries, with the request flags and dialog options the fills have always used.
#include "fills/fillimport.h"

#include "filters/fltmanager.h"
#include "filters/ui/fltdialogs.h"
#include "platform/system/globalmem.h"

struct FillImportFile {
    FilterRequest request{};
};

namespace {

// The vector pattern's browse dialog, captioned for importing; the tile import's dialog.
constexpr DWORD kFillPatternDialogOptions = 0x1E000 | FILTER_DLG_IMPORT_CAPTION;
constexpr DWORD kFillTileDialogOptions = 0x4000;
// Every read builds a shared image written through an output file, without the rasterise
// dialog; a thumbnail is resampled to its bounds, a drawing also draws into the request's target.
constexpr DWORD kFillImageRequestFlags = FLT_REQ_IMAGE_SINK | FLT_REQ_OUTPUT_FILE | FLT_REQ_NO_RASTER_DIALOG;

DWORD fillRequestFlags(FillImportKind kind)
{
    switch (kind) {
    case FillImportThumbnail: return kFillImageRequestFlags | FLT_REQ_PREVIEW;
    case FillImportDrawing: return kFillImageRequestFlags | FLT_REQ_DRAW_RASTER;
    case FillImportImage: break;
    }
    return kFillImageRequestFlags;
}

void closeFillRequest(FilterRequest* request)
{
    FltMgrFreeErrorText(request);
    (void)FltMgrCloseSource(request);
    FltMgrFreeErrorText(request);
}

// Frees the file name the filter file dialog handed out.
void freeFillChosenName(FilterRequest* request)
{
    if (HGLOBAL block = request->fileName ? GlobalHandle(request->fileName) : nullptr) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    request->fileName = nullptr;
}

// Starts the manager, or enables the kinds of filters in flags again when it runs. The filter
// configuration lists this installation's filters under the program's name.
LONG startFillManager(DWORD flags, LPCSTR profileFile)
{
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = flags;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.profileFile = profileFile;
    return FltMgrStartup(&block);
}

} // namespace

BOOL FillImportRunning()
{
    return FltMgrGetServiceTable() != nullptr;
}

BOOL FillImportConfigured()
{
    return FltMgrGetProfileFile() != nullptr;
}

LONG FillImportStartForProgram()
{
    return startFillManager(FLT_PROGRAM_START_FLAGS, FLT_PROGRAM_PROFILE_FILE);
}

BOOL FillImportStartForBitmaps(LPCSTR profileFile)
{
    return startFillManager(FLT_START_RASTER, profileFile) ? TRUE : FALSE;
}

void FillImportStop()
{
    FltMgrShutdown();
}

BOOL FillImportChooseFile(HWND owner, FillImportDialog dialog, std::string* fileName)
{
    const bool tile = dialog == FillImportDialogTile;
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.parentWindow = owner;
    const std::string initial = *fileName;
    request.fileName = initial.empty() ? nullptr : initial.c_str();
    FilterDialogState state{};
    state.options = tile ? kFillTileDialogOptions : kFillPatternDialogOptions;
    if (tile)
        request.flags = FLT_REQ_NO_RASTER_DIALOG;
    const LONG chosen = FltMgrSelectFile(&request, owner, &state);
    const bool handedOut = request.fileName && request.fileName != initial.c_str();
    const std::string picked = handedOut ? request.fileName : "";
    if (handedOut)
        freeFillChosenName(&request);
    if (tile)
        closeFillRequest(&request);
    else
        FltMgrFreeErrorText(&request);
    if (!chosen || picked.empty())
        return FALSE;
    *fileName = picked;
    return TRUE;
}

FillImportFile* FillImportOpen(LPCSTR fileName, FillImportKind kind, LONG maxPixels, LONG thumbnailSize)
{
    auto* file = new FillImportFile;
    FilterRequest& request = file->request;
    request.size = FILTER_REQUEST_SIZE;
    request.flags = fillRequestFlags(kind);
    request.fileName = fileName;
    bool opened = FltMgrOpenSource(&request) != 0;
    // The file is the user's: a picture too large is refused from its header, before its pixels
    // are read.
    const LONG width = request.width, height = request.height;
    if (opened && maxPixels > 0 && (width <= 0 || height <= 0 || width > maxPixels / height))
        opened = false;
    if (opened && kind == FillImportThumbnail) {
        request.bounds[2] = thumbnailSize - 1;
        request.bounds[3] = thumbnailSize - 1;
    }
    if (opened && FltMgrPrepare(&request))
        return file;
    FillImportClose(file);
    return nullptr;
}

UdxImage* FillImportConvertImage(FillImportFile* file)
{
    FilterRequest& request = file->request;
    auto* image = FltMgrConvert(&request) ? static_cast<UdxImage*>(request.resultObject) : nullptr;
    request.resultObject = nullptr;
    return image;
}

BOOL FillImportConvertDrawing(FillImportFile* file, WUdxHead* pipeline)
{
    FilterRequest& request = file->request;
    request.drawTarget = pipeline;
    request.drawTable = nullptr;
    const BOOL drawn = FltMgrConvert(&request) != 0;
    request.drawTarget = nullptr;
    return drawn;
}

void FillImportClose(FillImportFile* file)
{
    if (!file)
        return;
    closeFillRequest(&file->request);
    delete file;
}
