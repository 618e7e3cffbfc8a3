// The manager's export operations and the other filter messages: export (2), the drawing route
// of an export (5), its end (7) and the page query (8), with the write and seek procedures a
// filter writes its target through.
#include "filters/fltmanager_internal.h"

#include "filters/fltdetect.h"
#include "platform/framework/file.h"
#include "platform/system/filemapping.h"
#include "platform/system/files.h"
#include "imaging/imgimage.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <cstdlib>

namespace {

// An export's image file starts with an image header the filter does not read.
constexpr size_t kImageHeaderBytes = 68;

// The type id of the filter type used for PostScript, whose export never takes the drawing or
// raster routes.
constexpr LONG kTypePostScript = 1289;

// The progress report after a write; false (with FLT_ERR_CANCELLED) when it asks to stop.
bool reportProgress(FilterRequest* request, LONG progress, const FilterState* state)
{
    if (!request->progressProc) return true;
    if (request->progressProc(progress, state ? state->progressData : 0) != 0) return true;
    request->errorCode = FLT_ERR_CANCELLED;
    return false;
}

LONG fileWriter(const void* data, FilterRequest* request, LONG count, LONG progress, FilterState* state)
{
    if (count < 0) return 0;
    DWORD written = 0;
    if (!WriteFile(request->sourceHandle, data, static_cast<DWORD>(count), &written, nullptr) ||
        written != static_cast<DWORD>(count))
        return 0;
    return reportProgress(request, progress, state) ? 1 : 0;
}

LONG fileSeeker(LONG distance, LONG origin, FilterRequest* request)
{
    return SetFilePointer(request->sourceHandle, distance, nullptr, static_cast<DWORD>(origin)) ==
                   INVALID_SET_FILE_POINTER
               ? 0
               : 1;
}

// The framework's file object reports a failed write by an exception, which must not travel
// through the filter module back to the manager.
LONG objectWriter(const void* data, FilterRequest* request, LONG count, LONG progress, FilterState* state)
{
    auto* file = static_cast<CFile*>(const_cast<void*>(request->sourceView));
    if (!file || count < 0) return 0;
    try {
        file->Write(data, static_cast<UINT>(count));
    } catch (...) {
        return 0;
    }
    return reportProgress(request, progress, state) ? 1 : 0;
}

LONG objectSeeker(LONG distance, LONG origin, FilterRequest* request)
{
    auto* file = static_cast<CFile*>(const_cast<void*>(request->sourceView));
    if (!file) return 1;
    try {
        file->Seek(distance, static_cast<UINT>(origin));
    } catch (...) {
    }
    return 1;
}

// The export's image file (FLT_REQ_OUTPUT_FILE): its handle is kept in outputHandle.
void closeImageFile(FilterRequest* request)
{
    if (request->outputView) {
        UnmapViewOfFile(static_cast<BYTE*>(request->outputView) - kImageHeaderBytes);
        request->outputView = nullptr;
    }
    if (request->outputHandle) {
        CloseHandle(request->outputHandle);
        request->outputHandle = nullptr;
    }
}

// The manager makes the target file itself when the request names one, and closes it.
bool managerOwnsTarget(const FilterRequest* request)
{
    return request->fileName != nullptr && !(request->flags & FLT_REQ_SOURCE_FILE_HANDLE);
}

} // namespace

bool CFilterManager::ensureExportState(FilterRequest* request)
{
    if (request->filterState) return true;
    auto* state = static_cast<FilterState*>(calloc(1, sizeof(FilterState)));
    if (!state) {
        request->errorCode = FLT_ERR_MEMORY;
        return false;
    }
    state->progressData = request->progressData;
    request->filterState = state;
    return true;
}

// Opens what the export writes and reads. A target that cannot be created leaves its code for
// the filter to meet; only a missing mask file fails the export here.
bool CFilterManager::openExportTarget(FilterRequest* request)
{
    if (request->fileName && !request->sourceHandle && managerOwnsTarget(request)) {
        HANDLE file = CreateFile(request->fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            request->errorCode = FLT_ERR_OPEN_FILE;
        else
            request->sourceHandle = file;
    }
    if ((request->flags & FLT_REQ_OUTPUT_FILE) && request->tempFileName && !request->outputHandle) {
        HANDLE image = CreateFile(request->tempFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        if (image != INVALID_HANDLE_VALUE) {
            HANDLE mapping = CreateFileMapping(image, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (!mapping) {
                CloseHandle(image);
                request->errorCode = FLT_ERR_FILE_SIZE;
            } else {
                request->outputHandle = image;
                auto* view = static_cast<BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
                CloseHandle(mapping); // the view keeps the mapping alive
                if (view)
                    request->outputView = view + kImageHeaderBytes;
                else
                    request->errorCode = FLT_ERR_MEMORY;
            }
        }
    }
    if (request->flags & FLT_REQ_MASK_FILE) {
        HANDLE mask = request->maskFileName ? CreateFile(request->maskFileName, GENERIC_READ, FILE_SHARE_READ,
                                                         nullptr, OPEN_EXISTING, 0, nullptr)
                                            : INVALID_HANDLE_VALUE;
        if (mask == INVALID_HANDLE_VALUE) {
            request->errorCode = FLT_ERR_FILE_SIZE;
            if (managerOwnsTarget(request) && request->sourceHandle) {
                CloseHandle(request->sourceHandle);
                request->sourceHandle = nullptr;
            }
            closeImageFile(request);
            return false;
        }
        request->maskHandle = mask;
    }
    return true;
}

LONG CFilterManager::ExportFile(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    if (request->flags & FLT_REQ_SOURCE_FILE_HANDLE) {
        request->rowProc = reinterpret_cast<void*>(static_cast<FilterWriteProc>(&objectWriter));
        request->seekProc = reinterpret_cast<void*>(static_cast<FilterSeekProc>(&objectSeeker));
    } else {
        request->rowProc = reinterpret_cast<void*>(static_cast<FilterWriteProc>(&fileWriter));
        request->seekProc = reinterpret_cast<void*>(static_cast<FilterSeekProc>(&fileSeeker));
    }
    FilterRecord* filter = nullptr;
    if (request->typeId != 0) {
        filter = DetectHasEntry(request->typeId) ? FindFilter(request->typeId) : nullptr;
        if (!filter || !(filter->descriptor.categories & FLT_CAT_EXPORT)) {
            request->errorCode = FLT_ERR_LIBRARY;
            return 0;
        }
    } else {
        // A type found by the extension is taken as it is, export category or not.
        request->typeId = request->fileName ? TypeIdByExtension(request->fileName) : 0;
        filter = request->typeId ? FindFilter(request->typeId) : nullptr;
        if (!filter) {
            request->errorCode = FLT_ERR_NO_TYPE_ID;
            return 0;
        }
    }
    if ((request->flags & (FLT_REQ_EXPORT_DRAWING | FLT_REQ_EXPORT_RASTER)) && request->typeId != kTypePostScript)
        return (request->flags & FLT_REQ_EXPORT_DRAWING) ? beginDrawingExport(*filter, request)
                                                          : exportRaster(*filter, request);
    if (!openExportTarget(request)) return 0;
    if (!ensureExportState(request)) return 0;
    return callFilter(FILTER_MSG_EXPORT, request);
}

LONG CFilterManager::beginDrawingExport(FilterRecord& filter, FilterRequest* request)
{
    if (!ensureExportState(request)) return 0;
    request->filterState->drawingCreated = 0;
    const DWORD categories = filter.descriptor.categories;
    if (categories & (FLT_CAT_VECTOR | FLT_CAT_RASTER_OUTPUT | FLT_CAT_DRAW_EXPORT)) {
        if (!openExportTarget(request)) return 0;
        LONG result = callFilter(FILTER_MSG_EXPORT_DRAWING, request);
        if (!result) return 0;
        auto* callbacks = static_cast<const FilterCallbackTable*>(request->drawTable);
        if (request->drawTarget) {
            FltMgrClearClientTable();
        } else {
            request->drawTarget = m_services->UdxOpen(
                UdxDeviceCallbacks, const_cast<UdxCallbackTable*>(callbacks ? callbacks->pipeline : nullptr));
            request->filterState->drawingCreated = request->drawTarget != nullptr;
            FltMgrSetClientTable(callbacks);
        }
        m_drawing->receiver = request->drawTarget;
        request->drawTable = m_drawing.get();
        return result;
    }
    if ((categories & FLT_CAT_RASTER) && !request->drawTarget) {
        // The caller draws the picture into a memory image; the export's second call hands its
        // pixels to the filter.
        if (!openRasterImage(request)) return 0;
        m_clientTable = nullptr;
        m_drawing->receiver = request->drawTarget;
        request->drawTable = m_drawing.get();
    }
    return 1;
}

void RasterBlockRelease::operator()(MemorySinkBlock* block) const
{
    if (block && block->image) ImgDestroy(block->image);
    delete block;
}

bool CFilterManager::openRasterImage(FilterRequest* request)
{
    if (!m_rasterBlock) m_rasterBlock.reset(new MemorySinkBlock());
    if (!FilterFillRasterImageBlock(*request, m_rasterBlock.get())) {
        request->errorCode = FLT_ERR_NO_TYPE_ID;
        return false;
    }
    request->drawTarget = m_services->UdxOpen(UdxDeviceMemory, m_rasterBlock.get());
    if (!request->drawTarget) {
        request->errorCode = FLT_ERR_MEMORY;
        return false;
    }
    return true;
}

void CFilterManager::closeRasterImage(FilterRequest* request, bool succeeded)
{
    if (request->drawTarget) {
        // Closing the pipeline finishes the memory image, which comes back in the block.
        m_services->UdxClose(static_cast<WUdxHead*>(request->drawTarget));
        request->drawTarget = nullptr;
    }
    ImgImage* image = m_rasterBlock ? m_rasterBlock->image : nullptr;
    if (m_rasterBlock) m_rasterBlock->image = nullptr;
    if (!succeeded && image) {
        ImgDestroy(image);
        image = nullptr;
    }
    request->outputView = image;
}

LONG CFilterManager::exportRaster(FilterRecord& filter, FilterRequest* request)
{
    const bool raster = (filter.descriptor.categories & FLT_CAT_RASTER) != 0;
    ImgImage* image = nullptr;
    LONG result = 1;
    if (raster) {
        openExportTarget(request);
        if (request->drawTarget && m_rasterBlock) {
            closeRasterImage(request, true);
            image = static_cast<ImgImage*>(request->outputView);
            request->outputView = nullptr;
        }
        if (!image) {
            request->errorCode = request->errorCode ? request->errorCode : FLT_ERR_NO_TYPE_ID;
            result = 0;
        } else if (!ensureExportState(request) || !FilterPaletteFromImage(request, image, &m_rasterPalette)) {
            result = 0;
        } else {
            request->outputView = image->pixels;
            result = callFilter(FILTER_MSG_EXPORT, request);
            request->outputView = nullptr;
        }
    }
    if (request->drawTarget) {
        m_services->UdxClose(static_cast<WUdxHead*>(request->drawTarget));
        request->drawTarget = nullptr;
    }
    if (image) ImgDestroy(image);
    if (request->palette == m_rasterPalette.data()) {
        request->palette = nullptr;
        request->paletteCount = 0;
    }
    m_rasterPalette.clear();
    return result;
}

LONG CFilterManager::EndExport(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    if (FilterState* state = request->filterState) {
        // The pipeline the drawing route opened hands its last drawing to the filter as it
        // closes, before the filter ends the file.
        if (state->drawingCreated && request->drawTarget) {
            m_services->UdxClose(static_cast<WUdxHead*>(request->drawTarget));
            request->drawTarget = nullptr;
            FltMgrClearClientTable();
        }
        free(state);
        request->filterState = nullptr;
    }
    LONG result = 0;
    if (request->typeId == 0 || !DetectHasEntry(request->typeId))
        request->errorCode = FLT_ERR_NO_TYPE_ID;
    else
        result = callFilter(FILTER_MSG_END_EXPORT, request);
    closeImageFile(request);
    if (request->maskHandle) {
        CloseHandle(request->maskHandle);
        request->maskHandle = nullptr;
    }
    if (managerOwnsTarget(request) && request->sourceHandle) {
        CloseHandle(request->sourceHandle);
        request->sourceHandle = nullptr;
    }
    return result;
}

LONG CFilterManager::QueryPages(FilterRequest* request)
{
    m_lastError = 0;
    request->errorCode = 0;
    fillRequest(request);
    if (request->typeId == 0 || !DetectHasEntry(request->typeId)) {
        request->errorCode = FLT_ERR_NO_TYPE_ID;
        return 0;
    }
    return callFilter(FILTER_MSG_QUERY_PAGES, request);
}
