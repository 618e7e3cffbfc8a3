// The filter manager: one object for the process that reads the filter configuration, keeps
// the filter lists and the library cache, recognises file types and drives a filter module
// through open, prepare, convert and close on one FilterRequest.
//
// Callers use the guarded entries (FltMgr...): each runs one operation with faults inside a
// module turned into error codes, returns 1 on success and 0 on failure with the code in the
// request's errorCode. Everything runs on the user-interface thread; only library loading is
// locked.
#pragma once

#include "filters/fltrequest.h"

// A filter as the configuration describes it. Texts are owned by the manager.
struct FilterDescriptor {
    const char* libraryFolder;
    const char* libraryPath;
    const char* filterName;
    const char* detailText1;
    const char* detailText2;
    const char* detailText3;
    const char* detailText4;
    const char* extensions;
    LONG filterNumber;
    LONG typeId;
    LONG enabled;
    DWORD primaryCategory;
    DWORD categories;
    LONG extraValue;
    LONG subItemCount;
    const BYTE* const* subItems; // each a code byte followed by a NUL-terminated text
    LONG reserved;
    FilterEntryProc entryPoint;
};

// The start-up block.
struct FilterStartup {
    LONG size; // FILTER_STARTUP_SIZE
    DWORD flags;
    char* folderList;
    char* libraryList;
    LONG reserved;
    HANDLE clientHandle;
    LONG queryWord;
    LONG optionalValues[4];
    LONG value44;
    LONG value48;
    const char* productName;
    const char* profileFile;
    void* colourContext;
};

constexpr LONG FILTER_STARTUP_SIZE = 64;
// The query word a query start-up answers.
constexpr LONG kStartQueryWord = 96;

enum : DWORD {
    FLT_START_RASTER = 0x2,
    FLT_START_VECTOR = 0x4,
    FLT_START_RASTER_OUTPUT = 0x8,
    FLT_START_DRAW_EXPORT = 0x10,
    FLT_START_NO_OUTPUT = 0x20,
    FLT_START_FAIL_AFTER_SETUP = 0x800,
    // Query: the folder and library lists (multi-strings the manager keeps until the next query
    // or shut-down) and the query word, nothing applied.
    FLT_START_QUERY = 0x1000,
    FLT_START_DISABLE_EPS = 0x2000,
};

// The program's start-up flags and names.
constexpr DWORD FLT_PROGRAM_START_FLAGS = 0x43E;
#define FLT_PROGRAM_PRODUCT_NAME "Orvex Vistelle 6.0"
#define FLT_PROGRAM_PROFILE_FILE "vistelle.ini"

// The file name of the filter configuration in the configuration folder.
#define FLT_CONFIGURATION_FILE "ORVEXFLT.INI"

// ---- guarded entries (fltentries.cpp) --------------------------------------------------------

// Sets the manager up on the first call (configuration, lists), then applies the block's
// categories. 1 on success, 0 when the set-up fails or the block asks to fail.
LONG FltMgrStartup(FilterStartup* block);
// Frees the lists and unloads every module; a later start-up sets the manager up again. 1.
LONG FltMgrShutdown();

// Open (message 3): maps the source named by fileName (or the file handle / global block in
// sourceHandle), settles the type by extension and content, makes the state block and lets
// the module describe the source. A vector source opened with FLT_REQ_RASTERISE then takes the
// pixel size, resolutions and depth of the rasterise settings (fltrasterize.h), asking the
// rasterise dialog first unless FLT_REQ_NO_RASTER_DIALOG is set (cancelled: FLT_ERR_CANCELLED).
[[nodiscard]] LONG FltMgrOpenSource(FilterRequest* request);
// Prepare (message 10).
[[nodiscard]] LONG FltMgrPrepare(FilterRequest* request);
// Convert (message 1). With FLT_REQ_IMAGE_SINK the module's rows build a shared image
// (UdxImage) through the services table, left in request->resultObject for the caller, who
// releases it (UdxReleaseImage); non-empty bounds crop the picture to them, or (with
// FLT_REQ_BOUNDS_AS_GIVEN or FLT_REQ_PREVIEW) resample it to their size. Without it the rows
// go to a raster output: with FLT_REQ_OUTPUT_FILE the raster file ("RI", the image engine's
// stream) in a new temporary file named in tempFileName (a locked block of global memory the
// caller frees, as it deletes the file) unless the caller names one; else a 68-byte image
// header and the rows in a new locked block of global memory in outputView, which the caller
// frees. With FLT_REQ_CALLER_OUTPUT the caller's outputHandle or outputView takes them. With FLT_REQ_DRAW_RASTER as well, and a raster filter, the
// image is drawn into request->drawTable (the manager's default table on request->drawTarget
// when the caller gives none) and released; resultObject is then null. A vector source with
// FLT_REQ_RASTERISE (and no FLT_REQ_PREVIEW) draws into a memory image of the request's size
// showing its bounds (an 8 x 11 inch page when they are empty), which comes back in outputView
// (an ImgImage the caller destroys, or draws with FltMgrDrawRasterised).
[[nodiscard]] LONG FltMgrConvert(FilterRequest* request);
// Close (message 6): frees the state block, lets the module release the source, unmaps it and
// closes the file the manager opened.
LONG FltMgrCloseSource(FilterRequest* request);

// Export (message 2): writes fileName (created anew into sourceHandle unless the caller gives
// the handle) through the filter of typeId, or of the name's extension when typeId is 0. The
// filter writes through the FilterWriteProc and FilterSeekProc put into rowProc and seekProc.
// With FLT_REQ_EXPORT_DRAWING (type 1289 aside) the call only installs the drawing route
// (message 5): the caller then draws through the drawing table left in drawTable, onto
// drawTarget (a pipeline to the filter's own callback table when the caller gives none).
// FLT_ERR_LIBRARY for a type without an export filter, FLT_ERR_NO_TYPE_ID without a type,
// FLT_ERR_OPEN_FILE when the target cannot be created.
[[nodiscard]] LONG FltMgrExport(FilterRequest* request);
// End of an export (message 7): frees the state block, closes the pipeline the drawing route
// opened and the target the manager created. FLT_ERR_NO_TYPE_ID for a type without a
// detection entry.
LONG FltMgrEndExport(FilterRequest* request);
// Page query (message 8): the filter answers in reportFlags (FLT_REPORT_PAGES).
[[nodiscard]] LONG FltMgrQueryPages(FilterRequest* request);

// A failing entry (other than by a fault inside a module) leaves the text of its error code in
// errorText, in a locked block of global memory, or null when the code has no text; opening
// loads none for codes of 0x8000 and above. The caller frees it with FltMgrFreeErrorText,
// also before reusing the request.
void FltMgrFreeErrorText(FilterRequest* request);

// The profile file the first start-up named (the program's settings); null before the first
// start-up and after a shut-down.
const char* FltMgrGetProfileFile();

// Copies the descriptor of the first enabled filter of the type; 0 when there is none.
LONG FltMgrGetDescriptor(LONG typeId, FilterDescriptor* destination);

// ---- turning a vector source into a bitmap ---------------------------------------------------

struct FilterRasterSettings;
// Shows the rasterise dialog for an opened request with the settings loaded from its profile;
// 1 when the user confirmed them (the settings then hold the choice), 0 when cancelled.
typedef LONG (*FilterRasterizeDialogProc)(FilterRequest* request, FilterRasterSettings* settings);
// The dialog that opening a vector source with FLT_REQ_RASTERISE shows (the dialogs library
// installs it). Without one, or with FLT_REQ_NO_RASTER_DIALOG, the loaded settings are taken.
void FltMgrSetRasterizeDialog(FilterRasterizeDialogProc proc);
// After a conversion that rasterised a vector source (outputView holds the image of the
// engine): draws that image as one bitmap of the request's pixel size and resolutions, centred
// on the origin, into request->drawTable, and frees it. 1 when drawn.
LONG FltMgrDrawRasterised(FilterRequest* request);

// ---- the tables handed to filters (fltservices.cpp) ------------------------------------------

struct FilterServiceTable;
struct FilterDrawingTable;
struct FilterCallbackTable;

// The services table and the default drawing table of the started manager; null before the
// first start-up and after a shut-down.
const FilterServiceTable* FltMgrGetServiceTable();
FilterDrawingTable* FltMgrGetDefaultDrawingTable();
// The client table whose procedures the default drawing table calls for the operations the
// pipeline lacks (not owned); cleared, those operations answer 0 or go to the head. 1.
LONG FltMgrSetClientTable(const FilterCallbackTable* table);
LONG FltMgrClearClientTable();
// 1 when the request's palette is the 256-step grey ramp, entry i being (i, i, i).
LONG FltMgrIsGreyPalette(const FilterRequest* request);

// ---- manager operations (fltmanager.cpp) -----------------------------------------------------

// The entry name of a filter number: "FilterEntry", or "FilterEntry" and two digits for 1-99.
// False for a number outside 0-99.
bool FltMgrEntryName(LONG filterNumber, char* destination, size_t size);

// The type id whose enabled filter's pattern holds the name's extension (of at most three
// letters) right after a "."; 0 when none.
LONG FltMgrTypeIdByExtension(const char* fileName);

// The manager's library cache size.
constexpr int FLT_LIBRARY_SLOTS = 93;

// Test support: the folders (Windows-style, ending in a backslash) of the configuration file
// and of the filter modules, in place of the program directory's "config\" and "modules\".
// Empty strings restore the defaults. Takes effect at the next set-up.
void FltMgrSetFolders(const char* configFolder, const char* filtersFolder);
// The number of filters in the first and the second list.
int FltMgrListCount(int list);
// The number of libraries the cache holds loaded.
int FltMgrLoadedLibraries();
