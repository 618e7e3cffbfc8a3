// The tile list of full-colour patterns: the image files listed in "tiles.ini" in the folder
// "tiles\" of the configuration's custom folder.
//
//   [Tiles]
//   nTiles=n            number of tiles (0 when missing)
//   0=... n-1=...       file names: absolute when the second character is ':', else relative to
//                       the tiles folder
//   defaultTile=d       the tile of a new full-colour pattern (0 when missing)
//
// The file is the user's: counts and names are checked before they are used. A change rewrites
// the section in one write, so the list is never left half moved. Used on the user-interface
// thread only.
#pragma once

#include "platform/system/types.h"

#include <string>

// The most entries read from the list; a larger count is taken as this many.
constexpr int kTileMaxCount = 1000;

// Builds the tile paths from the configuration: the tiles folder, its "tiles.ini" and
// "OrvexTsl.ini" in the [Config] TessalineDir folder (the filter configuration). 0 when the
// custom folder or that folder is not configured.
int TileInitPaths();
// The paths TileInitPaths built (empty before it succeeded).
const std::string& TileFolder();
const std::string& TileIniPath();
const std::string& TileFilterIniPath();

// The number of entries, 0 to kTileMaxCount.
int TileGetCount();
// The full path of tile index into name (MAX_PATH characters); returns its length, or 0 for a
// bad index, an empty entry or a path that does not fit.
int TileGetFileName(LPSTR name, int index);
// The index of the default tile, or -1 when the list has no such entry.
int TileGetDefault();
// Removes entry index: the later entries move one key down and the default tile follows its
// entry (it becomes 0 when its own entry goes). FALSE for a bad index or a failed write.
BOOL TileRemoveEntry(int index);
// Removes every entry that is empty or names a missing file; returns the number left.
int TileValidateList();
// Appends an entry for the file: its name and extension when it lies in the tiles folder, else
// its full path. The new index, or -1 when the list is full or cannot be written.
int TileAddEntry(LPCSTR fileName);
// Makes entry index the default tile. FALSE for a bad index or a failed write.
BOOL TileSetDefault(int index);

// ---- tile images (tileload.cpp) -------------------------------------------------------------

struct UdxImage;

// The most pixels of a tile image: a larger picture is not taken as a tile.
constexpr LONG kTileMaxPixels = 4096L * 4096L;
// The side of a tile's thumbnail in pixels.
constexpr LONG kTileThumbnailSize = 48;

// Connects the tiles to the filter manager for importing bitmaps, with "OrvexTsl.ini" as the
// filters' settings. The filters are those the filter configuration lists for the program, so
// that a manager started here serves the program's own imports as well; a manager that runs
// already is used as it is. 1 when connected.
int TileConnectFilters();
// The image of the file through the filters: a shared image (the caller releases it), or null
// for a missing file, a file no filter reads, a damaged file or a picture of more than
// kTileMaxPixels pixels.
UdxImage* TileLoadImageFile(LPCSTR fileName);
// The image of tile index; null as above or for a bad index.
UdxImage* TileLoadImage(int index);
// Tile index made kTileThumbnailSize pixels square; null as above.
UdxImage* TileLoadThumbnail(int index);
// The file's image made kTileThumbnailSize pixels square; null as for TileLoadImageFile.
UdxImage* TileLoadThumbnailFile(LPCSTR fileName);
// The default tile's image; null when there is none.
UdxImage* TileLoadDefault();
