// What the filter manager's sources share: the manager record and its operations.
#pragma once

#include "filters/fltmanager.h"
#include "filters/fltservices.h"
#include "imaging/imgtypes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct ColorContext;

// A filter descriptor with the storage its texts point into.
struct FilterRecord {
    FilterDescriptor descriptor{};
    std::string folder, path, name, details[4], extensions;
    std::vector<std::vector<BYTE>> itemStorage;
    std::vector<const BYTE*> items;
};

struct LibrarySlot {
    HMODULE module = nullptr;
    bool inUse = false;
    LONG typeId = 0;
};

// The manager: one record behind CFilterManager::Get().
struct MemorySinkBlock;
struct RasterBlockRelease {
    void operator()(MemorySinkBlock* block) const; // fltexport.cpp
};

// The key names of the configuration file, by slot, as the resource library gives them.
struct ConfigKeys {
    std::string names[15];
};

// A remembered dialog settings record: fifteen words and the last folder (word 1's text).
struct FilterDialogSettings {
    DWORD words[15] = {};
    std::string folder;
    bool read = false; // taken from the profile at start-up
};
enum : int { kImportSettings = 0, kExportSettings = 1 };

class CFilterManager {
public:
    static CFilterManager& Get();

    bool IsSetUp() const { return m_setUp; }
    const std::string& ProfileFile() const { return m_profileFile; }
    bool SetUp(const char* productName, const char* profileFile);
    // Keeps a start-up's colour context and the record of its palette when none is kept yet
    // (null: none given), whichever module started the manager first.
    void KeepColourContext(ColorContext* colourContext);
    void ApplyCategories(DWORD startFlags);
    void ShutDown();

    // First list (1) or second (0) and index of the first enabled filter of the type.
    FilterRecord* FindFilter(LONG typeId);
    LONG TypeIdByExtension(const char* fileName) const;
    // Loads the filter's module into the cache; false with the last error FLT_ERR_LIBRARY.
    bool LoadFilter(FilterRecord& filter);

    LONG OpenSource(FilterRequest* request);
    LONG PrepareConversion(FilterRequest* request);
    LONG Convert(FilterRequest* request);
    LONG CloseSource(FilterRequest* request);

    // Export and the other messages (fltexport.cpp).
    LONG ExportFile(FilterRequest* request);
    LONG EndExport(FilterRequest* request);
    LONG QueryPages(FilterRequest* request);

    // The remembered dialog settings in the profile file (fltsettings.cpp): read at a start-up
    // that asks for them, written back at shut-down when they were read.
    bool ReadDialogSettings();
    void WriteDialogSettings();
    const FilterDialogSettings& DialogSettings(int which) const { return m_settings[which]; }
    // The multi-strings of the start-up query: the distinct library folders of both lists (first
    // list first) and the library of every enabled filter.
    void BuildLibraryLists();
    const std::string& FolderList() const { return m_folderList; }
    const std::string& LibraryList() const { return m_libraryList; }

    // The services table and the default drawing table (fltservices.cpp), made at set-up.
    bool BuildTables();
    void FreeTables();

    LONG m_lastError = 0;
    // The resolutions a conversion with bounds taken as given keeps over the module's.
    struct GivenResolution {
        bool set = false;
        LONG x = 0, y = 0;
    };
    GivenResolution m_given;
    std::unique_ptr<FilterServiceTable> m_services;
    std::unique_ptr<FilterDrawingTable> m_drawing;
    const FilterCallbackTable* m_clientTable = nullptr;
    FilterRasterizeDialogProc m_rasterizeDialog = nullptr;
    std::string m_configFolder, m_filtersFolder; // test overrides
    std::vector<std::unique_ptr<FilterRecord>> m_lists[2]; // [0] second list, [1] first list
    LibrarySlot m_slots[FLT_LIBRARY_SLOTS];

private:
    bool readConfiguration(const std::string& productName);
    void readFilterSection(const ConfigKeys& keys, const std::string& configFile, const std::string& section,
                           const std::string& path);
    void fillRequest(FilterRequest* request);
    LONG callFilter(LONG message, FilterRequest* request);
    bool mapSource(FilterRequest* request);
    bool prepareRasterOutput(FilterRequest* request);
    void unmapSource(FilterRequest* request);
    bool ensureExportState(FilterRequest* request);
    bool openExportTarget(FilterRequest* request);
    LONG beginDrawingExport(FilterRecord& filter, FilterRequest* request);
    LONG exportRaster(FilterRecord& filter, FilterRequest* request);
    // The rasterising memory image of a raster export or a rasterised import, open into
    // drawTarget.
    bool openRasterImage(FilterRequest* request);
    // Closes the rasterising memory image: its image into outputView when the conversion
    // succeeded, else destroyed.
    void closeRasterImage(FilterRequest* request, bool succeeded);

    // The one memory-image block of raster exports (one runs at a time) and the palette handed
    // to the filter with the rendered image.
    std::unique_ptr<MemorySinkBlock, RasterBlockRelease> m_rasterBlock;
    std::vector<BYTE> m_rasterPalette;
    bool m_setUp = false;
    std::string m_profileFile;
    // The colour context of the first start-up that gave one, and the record of its logical
    // palette (null on a true-colour screen), which every request receives.
    ColorContext* m_colourContext = nullptr;
    const void* m_paletteRecord = nullptr;
    FilterDialogSettings m_settings[2];
    std::string m_folderList, m_libraryList;
    std::mutex m_loadLock;
};

// The memory-image block of a raster export's or a rasterised import's picture: the request's
// size (width x height), depth (1, 4, 8 or 24 and 32 bits; grey with the state's grey choice)
// and resolution (300 dots an inch when unknown), showing bounds or, when they are empty, an
// 8 x 11 inch page centred on the origin, diffused and smoothed as the state's choices say.
// False for another depth.
bool FilterFillRasterImageBlock(const FilterRequest& request, MemorySinkBlock* block);
// The request's palette of an image of 8 bits or less, kept in storage: the colour table's
// entries (red first), or black and white, the grey ramp, or 16 grey steps; deeper images need
// none. False only when the palette memory cannot be had.
bool FilterPaletteFromImage(FilterRequest* request, const ImgImage* image, std::vector<BYTE>* storage);

// Draws the shared image a conversion left in resultObject into the request's drawing table
// as one bitmap centred on the origin, then drops the request's use of the image (fltrowsink.cpp).
LONG FilterDrawRasterResult(FilterRequest* request);

// The row sinks (fltrowsink.cpp). The image-building sink writes the rows of the picture as the
// file holds it into a shared image of the size bounds asks for (the part bounds names, or the
// whole picture resampled to the size of bounds when they are taken as given or for a preview).
// The memory sink writes a 68-byte image header and the rows into outputView; the file sink
// writes the raster file (the image engine's "RI" stream of the image: file header, image
// header, colour table, rows) to outputHandle. These two take rows of the image they describe.
LONG FilterImageRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                        LONG firstRow, LONG progress, LONG firstColumn, FilterState* state);
LONG FilterMemoryRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                         LONG firstRow, LONG progress, LONG firstColumn, FilterState* state);
LONG FilterFileRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                       LONG firstRow, LONG progress, LONG firstColumn, FilterState* state);
// The raster file's leading block of an image: the 14-byte file header, the image header with
// offsets for pointers and the colour table. The offset of the first row and the file's total
// size; the colour table's bytes (12 + 3 entries, 0 without a table).
LONG FilterBuildRasterFileHeader(std::vector<BYTE>* block, const ImgImage* image);
LONG FilterRasterHeaderSizes(const ImgImage* image, DWORD* outPixelOffset, DWORD* outTotal);
LONG FilterColorTableBytes(const ImgImage* image);
// The bytes of the raster output a conversion of the request fills (image header and rows;
// with FLT_REQ_OUTPUT_FILE also the file header and colour table); 0 for a depth without one.
size_t FilterRasterOutputSize(const FilterRequest& request);
