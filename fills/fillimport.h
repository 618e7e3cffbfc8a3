// Pictures the pattern and texture fills read from files, in the fills' own terms: the filter
// file dialog, the filter manager's connection, and a file opened through its filter and turned
// into an image or drawn into an output pipeline. The fills see none of the filter manager's
// own types; these are built with the filter dialogs (filters/ui/fillimport.cpp).
//
// User-interface thread only, as the filter manager is.
#pragma once

#include "platform/system/types.h"

#include <string>

class WUdxHead;
struct FillImportFile;
struct UdxImage;

// What a file is read as.
enum FillImportKind : int {
    // An image of the whole picture, without the rasterise dialog.
    FillImportImage,
    // The image resampled to the square FillImportOpen is given.
    FillImportThumbnail,
    // A drawing, drawn into a pipeline.
    FillImportDrawing,
};

// The two file dialogs the fills open.
enum FillImportDialog : int {
    // The vector pattern's browse: captioned for importing.
    FillImportDialogPattern,
    // The full-colour pattern's import of one tile, without the rasterise dialog.
    FillImportDialogTile,
};

// TRUE while the process's filter manager runs.
BOOL FillImportRunning();
// TRUE while it runs with its filter configuration read.
BOOL FillImportConfigured();
// Starts the manager as the program's import does, or enables its filters again when it runs:
// the filters the configuration lists for the program, with the program's settings file.
// Non-zero when connected.
LONG FillImportStartForProgram();
// Starts the manager for bitmap import with the filters' settings in profileFile. TRUE when
// it runs.
BOOL FillImportStartForBitmaps(LPCSTR profileFile);
// Shuts the manager down.
void FillImportStop();

// The filter file dialog over owner. *fileName is the first choice ("" for none) and takes the
// file chosen. TRUE when a file was chosen.
BOOL FillImportChooseFile(HWND owner, FillImportDialog dialog, std::string* fileName);

// Opens the file through its filter and prepares it as kind. A picture of more than maxPixels
// pixels (0: any size) is refused from its header, before its pixels are read; thumbnailSize is
// the side of a thumbnail's square. Null, with nothing left open, when the file cannot be read.
FillImportFile* FillImportOpen(LPCSTR fileName, FillImportKind kind, LONG maxPixels, LONG thumbnailSize);
// The opened file's picture as a shared image (the caller releases it), or null.
UdxImage* FillImportConvertImage(FillImportFile* file);
// Draws the opened file's picture into the pipeline, within a page the caller began. TRUE when
// the filter drew it.
BOOL FillImportConvertDrawing(FillImportFile* file, WUdxHead* pipeline);
// Closes the file and frees what its filter handed out.
void FillImportClose(FillImportFile* file);
