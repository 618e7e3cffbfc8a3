// The records shared by the filter manager and the separately built filter modules: the request
// block that travels with every call, the filter descriptor, the per-request state block, the
// messages, flags and error codes, and the two procedure types a module calls or exports.
//
// Both sides include this header. Fields keep their documented order; pointer and handle fields
// are pointer-sized, so only the order and the integer widths are the interface, not the byte
// offsets of a 32-bit build. Nothing here is ever stored in a file.
#pragma once

#include "platform/system/types.h"

struct FilterServiceTable;
struct FilterState;
struct FilterRequest;

// ---- messages a module's entry point receives ------------------------------------------------
enum : LONG {
    FILTER_MSG_CONVERT = 1,
    FILTER_MSG_EXPORT = 2,
    FILTER_MSG_OPEN = 3,
    FILTER_MSG_EXPORT_DRAWING = 5,
    FILTER_MSG_CLOSE = 6,
    FILTER_MSG_END_EXPORT = 7,
    FILTER_MSG_QUERY_PAGES = 8,
    FILTER_MSG_PREPARE = 10,
};

// ---- error codes written into FilterRequest::errorCode ---------------------------------------
enum : LONG {
    FLT_ERR_MEMORY = 0x6111,
    FLT_ERR_FILE_SIZE = 0x6113,
    FLT_ERR_UNKNOWN_TYPE = 0x6115,
    FLT_ERR_NO_TYPE_ID = 0x611B,
    FLT_ERR_LIBRARY = 0x611C,
    FLT_ERR_OPEN_FILE = 0x611D,
    FLT_ERR_CANCELLED = 0x611E,
    FLT_ERR_FP_STACK = 0x611F,
    FLT_ERR_PRIVILEGED = 0x6120,
    FLT_ERR_ARITHMETIC = 0x6121,
    FLT_ERR_ACCESS = 0x6122,
};

// ---- request flags (FilterRequest::flags) ----------------------------------------------------
enum : DWORD {
    FLT_REQ_ATTACH_NAME = 0x1,
    FLT_REQ_NO_RASTER_DIALOG = 0x4,
    FLT_REQ_DRAW_RASTER = 0x8,
    FLT_REQ_CALLER_OUTPUT = 0x10,
    FLT_REQ_RASTERISE = 0x20,
    FLT_REQ_PREVIEW = 0x40,
    FLT_REQ_OUTPUT_FILE = 0x80,
    FLT_REQ_MASK_FILE = 0x100,
    FLT_REQ_BOUNDS_AS_GIVEN = 0x800,
    FLT_REQ_EXPORT_DRAWING = 0x2000,
    FLT_REQ_EXPORT_RASTER = 0x4000,
    FLT_REQ_SOURCE_FILE_HANDLE = 0x2000000, // on export: the target is a framework file object in sourceView
    FLT_REQ_IMAGE_SINK = 0x4000000,
    FLT_REQ_RICH_TEXT_OUTPUT = 0x20000000, // set by the filter: its rich text waits in tempFileName
};

// ---- report flags a module sets (FilterRequest::reportFlags) ---------------------------------
enum : DWORD {
    FLT_REPORT_PAGES = 0x100, // the source's pages can be browsed
    FLT_REPORT_NO_RASTER_DIALOG = 0x2000, // the source is rasterised without asking
};

// The request flags of the program's import command.
constexpr DWORD FLT_IMPORT_COMMAND_FLAGS = 0x44110088;

// ---- filter categories (FilterDescriptor::categories) ----------------------------------------
enum : DWORD {
    FLT_CAT_IMPORT_LIST = 0x1000,
    FLT_CAT_EXPORT = 0x2000,
    FLT_CAT_RASTER = 0x4000,
    FLT_CAT_VECTOR = 0x8000,
    FLT_CAT_NO_OUTPUT = 0x10000,
    FLT_CAT_RASTER_OUTPUT = 0x20000,
    FLT_CAT_DRAW_EXPORT = 0x40000,
    FLT_CAT_NEVER_ENABLED = 0x80000,
};

// The request block. The caller zeroes it, sets `size` and its own fields, and passes the same
// block through open, prepare, convert and close.
struct FilterRequest {
    LONG size;
    DWORD flags;
    DWORD reportFlags;
    LONG pageCount;
    LONG pageNumber;
    LONG reserved20;
    LONG width;
    LONG height;
    LONG bitsPerPixel;
    LONG sourceBitsPerPixel;
    LONG xResolution; // dots per kilometre, 0 unknown
    LONG yResolution;
    LONG reserved48;
    const char* fileName;
    char* tempFileName;
    const char* maskFileName;
    HANDLE sourceHandle;
    const void* sourceView;
    HANDLE outputHandle;
    void* outputView;
    HANDLE maskHandle;
    LONG reserved84;
    void* drawTarget;
    void* drawTable;
    LONG reserved96;
    LONG bounds[4]; // left, top, right, bottom
    LONG typeId;
    LONG errorCode;
    char* errorText;
    LONG paletteCount;
    const BYTE* palette; // paletteCount entries of red, green, blue; owned by the module
    LONG (*progressProc)(LONG value, LONG_PTR data);
    void* rowProc; // a FilterRowProc on import
    void* seekProc;
    DWORD sourceSize;
    LONG reserved152;
    HANDLE clientHandle;
    const char* formatText;
    LONG reserved164[3];
    const char* infoText;
    LONG passKind;
    LONG passData;
    const LONG* maskPage;
    LONG reserved192;
    const BYTE* rasterColorSpec;
    LONG reserved200[2];
    HWND parentWindow;
    LONG reserved212[6];
    LONG pageBounds[4];
    void* resultObject; // the shared image (UdxImage) of an image-sink conversion
    FilterState* filterState;
    LONG_PTR progressData;
    const char* iniFileName;
    const FilterServiceTable* services; // set by the manager before every message
    LONG reserved272[4];
    const void* paletteRecord;
};

// The value of FilterRequest::size.
constexpr LONG FILTER_REQUEST_SIZE = 292;

// The per-request state block, made by the manager on opening and freed on closing.
struct FilterState {
    LONG headerPending;
    FilterRequest requestCopy;
    BYTE* rowCursor;
    LONG (*progressProc)(LONG value, LONG_PTR data);
    LONG headerBytes;
    void* targetImage; // an ImgImage under construction by the image row sink
    LONG_PTR progressData;
    LONG drawingCreated;
    LONG ditherChoice;
    LONG greyChoice;
    LONG rasterOption;
    FilterRequest* request;
};

// A module's entry point: "FilterEntry", or "FilterEntry" and two digits for filter numbers 1-99.
// Returns nonzero for success; failures leave their code in request->errorCode.
typedef LONG (*FilterEntryProc)(LONG message, FilterRequest* request);

// The row sink a module calls through FilterRequest::rowProc on import. A first call with
// rowCount 0 and the request as pixels is the header call; each later call delivers rowCount
// rows of |width| pixels, stride bytes apart, to target rows firstRow onward (downward in the
// target when width is negative). Returns 1 to go on, 0 to stop.
typedef LONG (*FilterRowProc)(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                              LONG firstRow, LONG progress, LONG firstColumn, FilterState* state);

// The write and seek procedures an export finds in FilterRequest::rowProc and seekProc. The
// writer writes count bytes to the target and then reports progress (the request's
// progressProc with progress and the state's progressData); it returns 0 when not every byte
// was written or when progress asked to stop (FLT_ERR_CANCELLED). The seeker moves the target's
// position as SetFilePointer does (origin FILE_BEGIN, FILE_CURRENT or FILE_END); 0 on failure.
typedef LONG (*FilterWriteProc)(const void* data, FilterRequest* request, LONG count, LONG progress,
                                FilterState* state);
typedef LONG (*FilterSeekProc)(LONG distance, LONG origin, FilterRequest* request);
