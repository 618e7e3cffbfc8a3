#include "filters/fltmanager_internal.h"

#include "colour/colour.h"

#include "filters/fltdetect.h"
#include "filters/fltrasterize.h"
#include "foundation/res.h"
#include "udx/udximage.h"
#include "platform/system/filemapping.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/system/profile.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Key names of the configuration file: strings of the resource library, so that the file's
// vocabulary follows the installed language. Slot 0 is loaded with the others but names no key.
// A process whose resource library lacks them (the fill module's, started on its own) reads
// the file by the installed names, which the library holds too.
enum ConfigKeySlot : int {
    kSlotUnused, kSlotMarker, kSlotNumber, kSlotName, kSlotDetail1, kSlotDetail2, kSlotDetail3, kSlotDetail4,
    kSlotExtensions, kSlotTypeId, kSlotCategories, kSlotExtra, kSlotItemCount, kSlotItemPrefix, kSlotEntryPrefix,
    kConfigKeySlots
};
const UINT kConfigKeyIds[kConfigKeySlots] = {24876, 24877, 24878, 24879, 24934, 24935, 24936, 24937,
                                             24880, 24881, 24882, 24883, 24884, 24885, 24886};
const char* const kInstalledKeyNames[kConfigKeySlots] = {
    "Filters",  "Marker", "FilterNumber", "FilterName", "Detail1",      "Detail2", "Detail3", "Detail4",
    "Extensions", "TypeId", "Categories", "ExtraValue", "SubItemCount", "SubItem", "Filter"};

const char kFirstListMarker[] = "ORVEXFILTER - A";
constexpr size_t kMarkerLength = 15;
constexpr DWORD kTextMax = 260;
constexpr LONG kMissing = -1;
// Raster outputs in files are named "OFL" and four hexadecimal digits.
const char kRasterTempPrefix[] = "OFLT";

// Leaves the code in the request; false.
bool fail(FilterRequest* request, LONG code)
{
    request->errorCode = code;
    return false;
}

const DWORD kCategoryOrder[] = {FLT_CAT_RASTER, FLT_CAT_VECTOR, FLT_CAT_NO_OUTPUT, FLT_CAT_RASTER_OUTPUT,
                                FLT_CAT_DRAW_EXPORT};

std::string readText(const std::string& file, const std::string& section, const char* key)
{
    char buffer[kTextMax] = {};
    GetPrivateProfileString(section.c_str(), key, "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

// The integer of a key, or kMissing when the key is absent.
LONG readNumber(const std::string& file, const std::string& section, const char* key)
{
    std::string text = readText(file, section, key);
    if (text.empty()) return kMissing;
    return static_cast<LONG>(strtol(text.c_str(), nullptr, 10));
}

// The program directory's subfolder, Windows-style, ending in a backslash.
std::string programFolder(const char* sub)
{
    char path[kTextMax] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    std::string folder = path;
    size_t slash = folder.find_last_of('\\');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + sub;
}

// A library name from the configuration must name a file inside the filters folder: no folder
// part, no drive and no parent references.
bool isPlainLibraryName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

bool isExistingFile(const std::string& path)
{
    DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

CFilterManager& CFilterManager::Get()
{
    static CFilterManager manager;
    return manager;
}

bool FltMgrEntryName(LONG filterNumber, char* destination, size_t size)
{
    if (filterNumber < 0 || filterNumber > 99) return false;
    int written = filterNumber == 0 ? snprintf(destination, size, "FilterEntry")
                                    : snprintf(destination, size, "FilterEntry%02d", static_cast<int>(filterNumber));
    return written > 0 && static_cast<size_t>(written) < size;
}

bool CFilterManager::SetUp(const char* productName, const char* profileFile)
{
    m_profileFile = profileFile ? profileFile : "";
    if (!readConfiguration(productName ? productName : "") || !BuildTables()) return false;
    m_setUp = true;
    return true;
}

void CFilterManager::KeepColourContext(ColorContext* colourContext)
{
    if (m_colourContext || !colourContext) return;
    m_colourContext = colourContext;
    m_paletteRecord = colourContext->palette;
}

bool CFilterManager::readConfiguration(const std::string& productName)
{
    // The key names as the resource library gives them; when it does not give them all, the
    // installed ones.
    ConfigKeys keys;
    bool loaded = true;
    for (int slot = 0; slot < kConfigKeySlots && loaded; ++slot) {
        const char* text = ResLoadString(kConfigKeyIds[slot]);
        loaded = text && *text;
        if (loaded) keys.names[slot] = text;
    }
    if (!loaded)
        for (int slot = 0; slot < kConfigKeySlots; ++slot) keys.names[slot] = kInstalledKeyNames[slot];
    std::string configFolder = m_configFolder.empty() ? programFolder("config\\") : m_configFolder;
    std::string filtersFolder = m_filtersFolder.empty() ? programFolder("modules\\") : m_filtersFolder;
    std::string configFile = configFolder + FLT_CONFIGURATION_FILE;
    for (int n = 1;; ++n) {
        std::string key = keys.names[kSlotEntryPrefix] + std::to_string(n);
        std::string entry = readText(configFile, productName, key.c_str());
        if (entry.empty()) break;
        size_t comma = entry.find(',');
        // An entry without a comma names no library; it is passed over.
        if (comma == std::string::npos) continue;
        std::string library = entry.substr(comma + 1);
        if (!isPlainLibraryName(library)) continue;
        readFilterSection(keys, configFile, entry.substr(0, comma), filtersFolder + library);
    }
    return true;
}

void CFilterManager::readFilterSection(const ConfigKeys& keys, const std::string& file, const std::string& section,
                                       const std::string& path)
{
    auto key = [&keys](int slot) { return keys.names[slot].c_str(); };
    std::string marker = readText(file, section, key(kSlotMarker));
    if (marker.empty() || marker.size() > kMarkerLength) return;
    auto record = std::make_unique<FilterRecord>();
    FilterDescriptor& d = record->descriptor;
    d.filterNumber = readNumber(file, section, key(kSlotNumber));
    d.typeId = readNumber(file, section, key(kSlotTypeId));
    d.categories = static_cast<DWORD>(readNumber(file, section, key(kSlotCategories)));
    d.extraValue = readNumber(file, section, key(kSlotExtra));
    d.subItemCount = readNumber(file, section, key(kSlotItemCount));
    if (d.filterNumber == kMissing || d.typeId == kMissing || d.categories == static_cast<DWORD>(kMissing) ||
        d.extraValue == kMissing || d.subItemCount == kMissing || d.subItemCount < 0 || d.subItemCount > 255)
        return;
    record->name = readText(file, section, key(kSlotName));
    record->extensions = readText(file, section, key(kSlotExtensions));
    if (record->name.empty() || record->extensions.empty()) return;
    for (int i = 0; i < 4; ++i) {
        record->details[i] = readText(file, section, key(kSlotDetail1 + i));
        if (record->details[i].empty()) return;
    }
    for (LONG i = 1; i <= d.subItemCount; ++i) {
        std::string item = readText(file, section, (keys.names[kSlotItemPrefix] + std::to_string(i)).c_str());
        size_t comma = item.find(',');
        if (item.empty() || comma == std::string::npos) return;
        std::vector<BYTE> block(kTextMax, 0);
        block[0] = static_cast<BYTE>(strtol(item.c_str(), nullptr, 10));
        std::string text = item.substr(comma + 1);
        memcpy(block.data() + 1, text.c_str(), std::min<size_t>(text.size(), kTextMax - 2));
        record->itemStorage.push_back(std::move(block));
    }
    if (!isExistingFile(path)) return;
    for (auto& list : m_lists) {
        for (auto& known : list) {
            if (known->path == path && known->descriptor.filterNumber == d.filterNumber) {
                known->descriptor.enabled = 1;
                return;
            }
        }
    }
    record->path = path;
    record->folder = path.substr(0, path.find_last_of('\\') + 1);
    for (auto& block : record->itemStorage) record->items.push_back(block.data());
    d.libraryFolder = record->folder.c_str();
    d.libraryPath = record->path.c_str();
    d.filterName = record->name.c_str();
    d.detailText1 = record->details[0].c_str();
    d.detailText2 = record->details[1].c_str();
    d.detailText3 = record->details[2].c_str();
    d.detailText4 = record->details[3].c_str();
    d.extensions = record->extensions.c_str();
    d.subItems = record->items.empty() ? nullptr : record->items.data();
    d.enabled = 1;
    for (DWORD category : kCategoryOrder) {
        if (d.categories & category) {
            d.primaryCategory = category;
            break;
        }
    }
    bool firstList = marker == kFirstListMarker;
    m_lists[firstList ? 1 : 0].push_back(std::move(record));
}

void CFilterManager::ApplyCategories(DWORD startFlags)
{
    const DWORD kSwitchable = FLT_CAT_RASTER | FLT_CAT_VECTOR | FLT_CAT_NO_OUTPUT | FLT_CAT_RASTER_OUTPUT |
                              FLT_CAT_DRAW_EXPORT | FLT_CAT_NEVER_ENABLED;
    DWORD enabled = 0;
    if (startFlags & FLT_START_RASTER) enabled |= FLT_CAT_RASTER;
    if (startFlags & FLT_START_VECTOR) enabled |= FLT_CAT_VECTOR;
    if (startFlags & FLT_START_RASTER_OUTPUT) enabled |= FLT_CAT_RASTER_OUTPUT;
    if (startFlags & FLT_START_DRAW_EXPORT) enabled |= FLT_CAT_DRAW_EXPORT;
    if (startFlags & FLT_START_NO_OUTPUT) enabled |= FLT_CAT_NO_OUTPUT;
    for (auto& list : m_lists) {
        for (auto& filter : list) {
            FilterDescriptor& d = filter->descriptor;
            if (d.categories & kSwitchable) d.enabled = 0;
            if (d.categories & enabled) d.enabled = 1;
            if ((startFlags & FLT_START_DISABLE_EPS) && d.typeId == 1289) d.enabled = 0;
        }
    }
}

void CFilterManager::ShutDown()
{
    WriteDialogSettings();
    for (LibrarySlot& slot : m_slots) {
        if (slot.module) FreeLibrary(slot.module);
        slot = LibrarySlot();
    }
    for (auto& list : m_lists) list.clear();
    FreeTables();
    m_profileFile.clear();
    m_colourContext = nullptr;
    m_paletteRecord = nullptr;
    m_setUp = false;
}

FilterRecord* CFilterManager::FindFilter(LONG typeId)
{
    for (int list : {1, 0})
        for (auto& filter : m_lists[list])
            if (filter->descriptor.typeId == typeId && filter->descriptor.enabled == 1) return filter.get();
    return nullptr;
}

LONG CFilterManager::TypeIdByExtension(const char* fileName) const
{
    if (!fileName) return 0;
    size_t length = strlen(fileName);
    size_t dot = std::string::npos;
    for (size_t i = length; i-- > 1;) {
        if (fileName[i] == '.') {
            dot = i;
            break;
        }
    }
    // An empty extension would match every pattern through its bare ".".
    if (dot == std::string::npos || dot + 1 == length || length - dot - 1 > 3) return 0;
    std::string pattern = ".";
    for (size_t i = dot + 1; i < length; ++i) pattern += static_cast<char>(toupper(static_cast<unsigned char>(fileName[i])));
    for (int list : {1, 0})
        for (auto& filter : m_lists[list])
            if (filter->descriptor.enabled == 1 && filter->extensions.find(pattern) != std::string::npos)
                return filter->descriptor.typeId;
    return 0;
}

bool CFilterManager::LoadFilter(FilterRecord& filter)
{
    std::lock_guard<std::mutex> lock(m_loadLock);
    LONG typeId = filter.descriptor.typeId;
    for (LibrarySlot& slot : m_slots)
        if (slot.inUse && slot.typeId == typeId) return true;
    LibrarySlot* chosen = nullptr;
    for (LibrarySlot& slot : m_slots) {
        if (!slot.inUse) {
            chosen = &slot;
            break;
        }
    }
    if (!chosen) {
        chosen = &m_slots[0];
        FreeLibrary(chosen->module);
        *chosen = LibrarySlot();
    }
    char entryName[32];
    HMODULE module = FltMgrEntryName(filter.descriptor.filterNumber, entryName, sizeof entryName)
                         ? LoadLibrary(filter.path.c_str())
                         : nullptr;
    if (!module) {
        m_lastError = FLT_ERR_LIBRARY;
        return false;
    }
    FARPROC entry = GetProcAddress(module, entryName);
    if (!entry) {
        FreeLibrary(module);
        m_lastError = FLT_ERR_LIBRARY;
        return false;
    }
    filter.descriptor.entryPoint = reinterpret_cast<FilterEntryProc>(entry);
    chosen->module = module;
    chosen->inUse = true;
    chosen->typeId = typeId;
    return true;
}

void CFilterManager::fillRequest(FilterRequest* request)
{
    if (!request->iniFileName) request->iniFileName = m_profileFile.c_str();
    request->services = m_services.get();
    request->paletteRecord = m_paletteRecord;
}

// Finds and loads the filter of the request's type and sends it the message.
LONG CFilterManager::callFilter(LONG message, FilterRequest* request)
{
    FilterRecord* filter = FindFilter(request->typeId);
    if (!filter) {
        request->errorCode = FLT_ERR_UNKNOWN_TYPE;
        return 0;
    }
    if (!LoadFilter(*filter)) {
        request->errorCode = m_lastError;
        return 0;
    }
    return filter->descriptor.entryPoint(message, request);
}

bool CFilterManager::mapSource(FilterRequest* request)
{
    HANDLE file = request->sourceHandle;
    if (request->fileName) {
        file = CreateFile(request->fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            request->errorCode = FLT_ERR_OPEN_FILE;
            return false;
        }
        request->sourceHandle = file;
    } else if (!(request->flags & FLT_REQ_SOURCE_FILE_HANDLE)) {
        void* block = GlobalLock(static_cast<HGLOBAL>(request->sourceHandle));
        if (block) {
            request->sourceView = block;
            request->sourceSize = static_cast<DWORD>(GlobalSize(static_cast<HGLOBAL>(request->sourceHandle)));
            return true;
        }
    }
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE || high != 0 || size == 0) {
        request->errorCode = FLT_ERR_FILE_SIZE;
        return false;
    }
    request->sourceSize = size;
    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (mapping) CloseHandle(mapping); // the view keeps the mapping alive
    if (!view) {
        request->errorCode = FLT_ERR_FILE_SIZE;
        return false;
    }
    request->sourceView = view;
    return true;
}

void CFilterManager::unmapSource(FilterRequest* request)
{
    if (!request->sourceView) return;
    if (request->fileName || (request->flags & FLT_REQ_SOURCE_FILE_HANDLE))
        UnmapViewOfFile(request->sourceView);
    else
        GlobalUnlock(static_cast<HGLOBAL>(request->sourceHandle));
    request->sourceView = nullptr;
}

LONG CFilterManager::OpenSource(FilterRequest* request)
{
    fillRequest(request);
    if (request->filterState) return callFilter(FILTER_MSG_OPEN, request);
    bool mapped = request->sourceView != nullptr;
    if (!mapped) {
        if (!mapSource(request)) return 0;
        if (request->fileName && request->typeId == 0) request->typeId = TypeIdByExtension(request->fileName);
    }
    const BYTE* data = static_cast<const BYTE*>(request->sourceView);
    if (request->typeId == 0) {
        LONG typeId = 0;
        if (DetectFileType(&typeId, data, std::min<size_t>(request->sourceSize, FLT_DETECT_FIRST_PASS_BYTES)))
            request->typeId = typeId;
    }
    if (!FindFilter(request->typeId)) {
        request->errorCode = FLT_ERR_UNKNOWN_TYPE;
        return 0;
    }
    LONG typeId = request->typeId;
    if (!DetectFileType(&typeId, data, request->sourceSize) || !FindFilter(typeId)) {
        request->errorCode = FLT_ERR_UNKNOWN_TYPE;
        return 0;
    }
    request->typeId = typeId;
    auto* state = static_cast<FilterState*>(calloc(1, sizeof(FilterState)));
    if (!state) {
        request->errorCode = FLT_ERR_MEMORY;
        return 0;
    }
    state->progressData = request->progressData;
    request->filterState = state;
    if (!callFilter(FILTER_MSG_OPEN, request)) return 0;
    const FilterRecord* filter = FindFilter(request->typeId);
    if (filter && filter->descriptor.categories & FLT_CAT_VECTOR && request->flags & FLT_REQ_RASTERISE &&
        !(request->reportFlags & FLT_REPORT_NO_RASTER_DIALOG)) {
        // The size and depth of the bitmap the vector picture becomes.
        FilterRasterSettings settings;
        FilterRasterLoad(&settings, *request);
        if (!(request->flags & FLT_REQ_NO_RASTER_DIALOG) && m_rasterizeDialog &&
            !m_rasterizeDialog(request, &settings))
            return fail(request, FLT_ERR_CANCELLED);
        FilterRasterApplyToRequest(settings, request);
    }
    return 1;
}

LONG CFilterManager::PrepareConversion(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    return callFilter(FILTER_MSG_PREPARE, request);
}

LONG CFilterManager::Convert(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    bool imageSink = (request->flags & FLT_REQ_IMAGE_SINK) != 0;
    const bool fileSink = !imageSink && (request->flags & FLT_REQ_OUTPUT_FILE) != 0;
    request->rowProc = imageSink  ? reinterpret_cast<void*>(&FilterImageRowSink)
                       : fileSink ? reinterpret_cast<void*>(&FilterFileRowSink)
                                  : reinterpret_cast<void*>(&FilterMemoryRowSink);
    if (!request->filterState) {
        if (request->typeId == 0 && request->fileName) {
            if (!OpenSource(request)) {
                request->errorCode = FLT_ERR_NO_TYPE_ID;
                return 0;
            }
        } else if (request->typeId == 0 || !DetectHasEntry(request->typeId)) {
            request->errorCode = FLT_ERR_NO_TYPE_ID;
            return 0;
        }
    }
    FilterRecord* filter = FindFilter(request->typeId);
    if (!filter) {
        request->errorCode = FLT_ERR_UNKNOWN_TYPE;
        return 0;
    }
    // A vector source to be rasterised draws into a memory image of the size opening gave.
    const bool rasterise = filter->descriptor.categories & FLT_CAT_VECTOR && request->flags & FLT_REQ_RASTERISE &&
                           !(request->flags & FLT_REQ_PREVIEW);
    if (rasterise) {
        LONG* b = request->bounds;
        if (b[1] == b[3]) {
            b[0] = -1016000;
            b[1] = 1397000;
            b[2] = 1016000;
            b[3] = -1397000;
        }
        if (!openRasterImage(request)) return 0;
        request->rowProc = reinterpret_cast<void*>(&FilterImageRowSink);
        imageSink = true;
        request->flags |= FLT_REQ_DRAW_RASTER;
        request->drawTable = nullptr;
    }
    if (!request->drawTable) {
        m_clientTable = nullptr;
        m_drawing->receiver = request->drawTarget;
        request->drawTable = m_drawing.get();
    }
    // A failure before the filter runs leaves no memory image open.
    auto abandon = [&] {
        if (rasterise) closeRasterImage(request, false);
        return 0;
    };
    if (!request->sourceView && !mapSource(request)) return abandon();
    if (!imageSink && !prepareRasterOutput(request)) return 0;
    FilterState* state = request->filterState;
    if (!state) {
        state = static_cast<FilterState*>(calloc(1, sizeof(FilterState)));
        if (!state) {
            request->errorCode = FLT_ERR_MEMORY;
            return abandon();
        }
        request->filterState = state;
    }
    if (state->progressData == 0) state->progressData = request->progressData;
    state->headerPending = 1;
    state->targetImage = nullptr;
    request->resultObject = nullptr;
    // Bounds taken as given come with the caller's resolutions (a resampled import), which the
    // module's description of the file must not replace: the sink's header takes them.
    const GivenResolution outer = m_given;
    const bool given = (request->flags & FLT_REQ_BOUNDS_AS_GIVEN) != 0;
    if (given) m_given = GivenResolution{true, request->xResolution, request->yResolution};
    LONG result = callFilter(FILTER_MSG_CONVERT, request);
    if (given) {
        request->xResolution = m_given.x;
        request->yResolution = m_given.y;
    }
    m_given = outer;
    state->targetImage = nullptr;
    if (rasterise) {
        closeRasterImage(request, result != 0);
        return result;
    }
    // A vector filter draws through the drawing table and delivers no rows; nor does a filter
    // without output (text, sounds).
    const DWORD categories = filter->descriptor.categories;
    const bool rows = (categories & FLT_CAT_RASTER) != 0 || (categories & (FLT_CAT_VECTOR | FLT_CAT_NO_OUTPUT)) == 0;
    if (!imageSink) {
        if (fileSink && request->outputHandle) {
            FlushFileBuffers(request->outputHandle);
            CloseHandle(request->outputHandle);
            request->outputHandle = nullptr;
        }
        if (result && rows && request->filterState && request->filterState->headerPending) {
            // A module that reports success without delivering a header wrote nothing.
            request->errorCode = FLT_ERR_NO_TYPE_ID;
            result = 0;
        }
        return result;
    }
    auto* image = static_cast<UdxImage*>(request->resultObject);
    if (!result || !image) {
        if (image) m_services->UdxReleaseImage(image);
        request->resultObject = nullptr;
        if (result && rows) {
            // A module that reports success without delivering a header built nothing.
            request->errorCode = FLT_ERR_NO_TYPE_ID;
            result = 0;
        }
        return result;
    }
    if (request->flags & FLT_REQ_DRAW_RASTER && filter->descriptor.categories & FLT_CAT_RASTER)
        result = FilterDrawRasterResult(request);
    return result;
}

// The raster output of the memory and file sinks: the caller's block or file with
// FLT_REQ_CALLER_OUTPUT, else a new zeroed block of global memory locked into outputView, or
// with FLT_REQ_OUTPUT_FILE a new file in the private temporary folder (its name in
// tempFileName, a block of global memory the caller frees) open in outputHandle.
bool CFilterManager::prepareRasterOutput(FilterRequest* request)
{
    const bool file = (request->flags & FLT_REQ_OUTPUT_FILE) != 0;
    if (request->flags & FLT_REQ_CALLER_OUTPUT) {
        if (file) return request->outputHandle != nullptr || fail(request, FLT_ERR_FILE_SIZE);
        void* block = request->outputView ? request->outputView : nullptr;
        return block != nullptr || fail(request, FLT_ERR_MEMORY);
    }
    const size_t size = FilterRasterOutputSize(*request);
    if (size == 0) return fail(request, FLT_ERR_NO_TYPE_ID);
    if (!file) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        request->outputView = block ? GlobalLock(block) : nullptr;
        if (!request->outputView) {
            if (block) GlobalFree(block);
            return fail(request, FLT_ERR_MEMORY);
        }
        return true;
    }
    if (!request->tempFileName) {
        // The name is made, and the file created empty and exclusively, in the user's private
        // temporary folder; it is then opened as it stands, never created over.
        char folder[MAX_PATH] = {}, name[MAX_PATH] = {};
        if (GetTempPath(sizeof folder, folder) == 0 || GetTempFileName(folder, kRasterTempPrefix, 0, name) == 0)
            return fail(request, FLT_ERR_FILE_SIZE);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, strlen(name) + 1);
        auto* text = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
        if (!text) {
            if (block) GlobalFree(block);
            DeleteFile(name);
            return fail(request, FLT_ERR_MEMORY);
        }
        memcpy(text, name, strlen(name) + 1);
        request->tempFileName = text;
        request->outputHandle = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    } else {
        request->outputHandle =
            CreateFile(request->tempFileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    }
    if (request->outputHandle == INVALID_HANDLE_VALUE || !request->outputHandle) {
        request->outputHandle = nullptr;
        return fail(request, FLT_ERR_FILE_SIZE);
    }
    return true;
}

LONG CFilterManager::CloseSource(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    if (request->filterState) {
        free(request->filterState);
        request->filterState = nullptr;
    }
    LONG result = callFilter(FILTER_MSG_CLOSE, request);
    unmapSource(request);
    if (request->fileName && request->sourceHandle) {
        CloseHandle(request->sourceHandle);
        request->sourceHandle = nullptr;
    }
    return result;
}
