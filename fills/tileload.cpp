// Tile images read through the filter manager.
#include "fills/tiles.h"

#include "filters/fltmanager.h"
#include "platform/system/files.h"
#include "udx/udximage.h"

#include <cstring>

namespace {

// The connection block's kind: bitmap import.
constexpr DWORD kTileFilterKind = FLT_START_RASTER;
// An image of the whole picture, and a thumbnail resampled to the request's bounds.
constexpr DWORD kImageFlags = FLT_REQ_IMAGE_SINK | FLT_REQ_OUTPUT_FILE | FLT_REQ_NO_RASTER_DIALOG;
constexpr DWORD kThumbnailFlags = kImageFlags | FLT_REQ_PREVIEW;

bool fileExists(LPCSTR name)
{
    DWORD attributes = GetFileAttributes(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void closeQuietly(FilterRequest& request)
{
    FltMgrFreeErrorText(&request);
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
}

UdxImage* loadImage(LPCSTR fileName, bool thumbnail)
{
    // Without a connection nothing is read.
    if (!fileName || !*fileName || !FltMgrGetProfileFile() || !fileExists(fileName))
        return nullptr;
    FilterRequest request;
    std::memset(&request, 0, sizeof request);
    request.size = FILTER_REQUEST_SIZE;
    request.flags = thumbnail ? kThumbnailFlags : kImageFlags;
    request.fileName = fileName;
    if (!FltMgrOpenSource(&request)) {
        closeQuietly(request);
        return nullptr;
    }
    // The file is the user's: a picture too large for a tile is refused before its pixels are
    // read.
    const LONG width = request.width, height = request.height;
    if (width <= 0 || height <= 0 || width > kTileMaxPixels / height) {
        closeQuietly(request);
        return nullptr;
    }
    if (thumbnail) {
        request.bounds[2] = kTileThumbnailSize - 1;
        request.bounds[3] = kTileThumbnailSize - 1;
    }
    UdxImage* image = nullptr;
    if (FltMgrPrepare(&request) && FltMgrConvert(&request))
        image = static_cast<UdxImage*>(request.resultObject);
    request.resultObject = nullptr;
    closeQuietly(request);
    return image;
}

UdxImage* loadTile(int index, bool thumbnail)
{
    char name[MAX_PATH] = {};
    return TileGetFileName(name, index) > 0 ? loadImage(name, thumbnail) : nullptr;
}

} // namespace

int TileConnectFilters()
{
    if (FltMgrGetProfileFile())
        return 1;
    if (TileFilterIniPath().empty() && !TileInitPaths())
        return 0;
    FilterStartup block;
    std::memset(&block, 0, sizeof block);
    block.size = FILTER_STARTUP_SIZE;
    block.flags = kTileFilterKind;
    // The filter configuration lists this installation's filters under the program's name.
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.profileFile = TileFilterIniPath().c_str();
    return FltMgrStartup(&block) ? 1 : 0;
}

UdxImage* TileLoadImageFile(LPCSTR fileName)
{
    return loadImage(fileName, false);
}

UdxImage* TileLoadImage(int index)
{
    return loadTile(index, false);
}

UdxImage* TileLoadThumbnail(int index)
{
    return loadTile(index, true);
}

UdxImage* TileLoadThumbnailFile(LPCSTR fileName)
{
    return loadImage(fileName, true);
}

UdxImage* TileLoadDefault()
{
    const int index = TileGetDefault();
    return index >= 0 ? TileLoadImage(index) : nullptr;
}
