// Vector patterns (fill type 10): a small drawing repeated as a tile. The drawing comes from any
// file an import filter understands: the filter manager converts it and the drawing is recorded
// as a binary metafile in temporary storage, which the record names by id and whose bounds the
// record keeps as its tile rectangle. The file's name lives in the record's pattern object
// block, with a cached preview image of the product family's native drawing files (filtapi.h).
// The patterns offered are the files of one folder. User-interface thread only.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "platform/system/types.h"

#include <string>
#include <vector>

struct ImgImage;

// The vector pattern folder: [Directories] ImportVector of "orvexapp.ini" (a relative path is
// resolved against the file's folder), default the custom folder + "PATTERNS\"; ending in a
// backslash, upper case. Its length, 0 when it does not fit.
int VecPatGetFolder(LPSTR path, int size);
// Stores the folder (relative to the configuration file's folder where it can be).
BOOL VecPatSetFolder(LPCSTR path);
// Resets the list box and lists the folder's files that match the wildcard of string 22559;
// their number (0 when the listing fails).
int VecPatListFiles(HWND listBox);
// The folder followed by entry index of the list box; empty for a bad index.
std::string VecPatFileName(HWND listBox, int index);
// The system's open-file dialog over the folder; TRUE with the chosen full name in fileName
// (size bytes), FALSE when cancelled.
BOOL VecPatBrowse(HWND owner, LPSTR fileName, int size, LPCSTR folder);

// Connects to the filter manager for vector import: it is started, or its filters are enabled
// again, as the program's import does (the filter configuration holds the program's section
// only, so the name given is not used). 0 when the manager cannot start.
LONG VecPatConnectFilters(LPCSTR applicationName);
// Run by the fill module's stop: stops the manager when this module started it.
void VecPatDisconnect();

// Import modes of VecPatImport.
enum : int {
    VecPatImportImage = 0,  // the converted image goes to *image
    VecPatImportVector = 1, // the drawing becomes the record's metafile
};
// The most pixels of an imported image: a larger picture is refused from its header.
constexpr LONG VecPatMaxImagePixels = 4096L * 4096L;
// The filter manager's file dialog, starting at *fileName when it names a file; TRUE with the
// chosen file in *fileName, FALSE when cancelled or when the filters cannot be reached.
BOOL VecPatChooseFile(HWND owner, std::string* fileName);
// Imports the file through the filters. Mode 1: the record's metafile block is replaced by the
// recording of the drawing, its bounds become the record's tile rectangle and the name goes
// into its pattern object (whose cached preview is released). Mode 0: the image, the caller's
// to destroy; a picture of more than VecPatMaxImagePixels pixels is refused. Non-zero on
// success; on failure the record keeps its previous drawing.
int VecPatImport(int mode, FillPatternTile* record, LPCSTR fileName, ImgImage** image);
// VecPatImport of a file's drawing, then the native page bounds of the file
// (FiltApiReadBounds) in place of the metafile's when it has them.
int VecPatImportFile(FillPatternTile* record, LPCSTR fileName);

// The file name in a pattern object block ("" for none).
std::string VecPatObjectName(MemHandle object);
// The record's pattern object, made empty when it has none. FALSE when memory is short.
BOOL VecPatEnsureObject(FillPatternTile* record);
// A copy that owns its own pattern object and one more reference of the metafile block; the
// copy's object names no owner.
void VecPatCopyRecord(FillPatternTile* target, const FillPatternTile* source);
// Releases what a record owns (its pattern object and metafile reference) and zeroes both.
void VecPatFreeRecord(FillPatternTile* record);
// A new vector record: no drawing, one-inch tiles.
void VecPatDefaultRecord(FillPatternTile* record);

// Draws the vector pattern into the rectangle through a display pipeline on white: the cached
// preview of the record's file (read on first use), else its metafile. With fillCell one tile
// fills the rectangle, else the tiles are laid as tile says. Nothing to draw: white with both
// diagonals in black.
void VecPatDraw(HDC dc, const RECT* rect, const FillPatternTile* record, ColorContext* colours,
                const FillTileParams* tile, BOOL fillCell);

// The full names of the folder's files, sorted as the picker shows them (parent: the window the
// listing is made in).
std::vector<std::string> VecPatFolderFiles(HWND parent);
// Lets go of the record's drawing and empties its pattern object (name and cached preview).
void VecPatClearDrawing(FillPatternTile* record);

// Deletes file index of the folder's listing after asking over owner (a message when there is
// no such entry or the file does not open). Afterwards the record shows the folder's first file
// (answer 0), or nothing when the folder is empty (answer -1); VecPatNotDeleted when nothing
// was deleted.
constexpr int VecPatNotDeleted = -2;
int VecPatDeleteFolderFile(HWND owner, FillPatternTile* record, int index);
// The filter manager's file dialog, starting at the record's file, and the chosen file's
// drawing imported into the record. FALSE when cancelled or when the import failed.
BOOL VecPatImportChosenFile(HWND owner, FillPatternTile* record);
// The 48-pixel square thumbnail the filters make of the record's file becomes its cached
// preview; FALSE (the cache left as it was) when the record names no file or the filters make
// no image of it.
BOOL VecPatCacheThumbnail(FillPatternTile* record);

// The picker of the folder's files under anchor (owner's client coordinates), with the menu
// when one is given: each cell shows the file's embedded preview. A chosen file is imported
// into the record (VecPatImportFile). The index chosen, or -1 (cancelled, a menu command, no
// files, or the import failed).
int VecPatPickerChoose(HWND owner, const RECT* anchor, FillPatternTile* record, HMENU menu);
