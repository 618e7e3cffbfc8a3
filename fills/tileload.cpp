// Tile images read through the filter manager.
#include "fills/tiles.h"

#include "fills/fillimport.h"
#include "platform/system/files.h"

namespace {

bool fileExists(LPCSTR name)
{
    DWORD attributes = GetFileAttributes(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

UdxImage* loadImage(LPCSTR fileName, bool thumbnail)
{
    // Without a connection nothing is read.
    if (!fileName || !*fileName || !FillImportConfigured() || !fileExists(fileName))
        return nullptr;
    // The file is the user's: a picture too large for a tile is refused before its pixels are
    // read.
    FillImportFile* imported = FillImportOpen(fileName, thumbnail ? FillImportThumbnail : FillImportImage,
                                              kTileMaxPixels, kTileThumbnailSize);
    if (!imported)
        return nullptr;
    UdxImage* image = FillImportConvertImage(imported);
    FillImportClose(imported);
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
    if (FillImportConfigured())
        return 1;
    if (TileFilterIniPath().empty() && !TileInitPaths())
        return 0;
    return FillImportStartForBitmaps(TileFilterIniPath().c_str()) ? 1 : 0;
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
