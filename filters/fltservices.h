// The two procedure tables a filter module receives with every request: the services table
// (FilterRequest::services), through which a separately built module reaches the program, and
// the drawing interface (FilterRequest::drawTable), into which it draws what it reads.
//
// Both sides include this header; the module links against nothing of the program, so the
// types of the program appear here only as declarations. The slot order is the interface: a
// slot n sits at n pointers from the start of its table. The manager builds one services table
// and one default drawing table at start-up and hands the same ones to every filter; filters
// never write into either.
#pragma once

#include "filters/fltrequest.h"

struct AffineMatrix;
struct FilterFileSpec;
struct ColorValue;
struct FMFontInfo;
struct ImgColorTable;
struct ImgImage;
struct ImgPaintContext;
struct ImgPoint;
struct ImgRect;
struct MappedImage;
struct PrintRequest;
struct ScaledDC;
struct StreamRec;
struct UdxAttributePair;
struct UdxCallbackTable;
struct UdxClipShape;
struct UdxImage;
struct WorldRect;
struct tagHELPINFO;
class WUdxHead;

// ---- the services table ----------------------------------------------------------------------

// One procedure a slot; none is null. Results are 1/0 (or a pointer, null on failure) unless a
// slot says otherwise.
struct FilterServiceTable {
    // 0: the manager's guarded entries, so that a module can run another filter.
    LONG (*FltMgrConvert)(FilterRequest* request);
    LONG (*FltMgrExport)(FilterRequest* request);
    LONG (*FltMgrOpenSource)(FilterRequest* request);
    LONG (*FltMgrCloseSource)(FilterRequest* request);
    LONG (*FltMgrEndExport)(FilterRequest* request);
    // 5: output pipelines and players.
    WUdxHead* (*UdxOpen)(int deviceType, void* client);
    int (*UdxClose)(WUdxHead* head);
    int (*PlyPlayMetafileFile)(WUdxHead* head, LPCSTR fileName, const WorldRect* destination, int32_t flags);
    int32_t (*UdxPlayMetafile)(WUdxHead* head, StreamRec* stream);
    // The metafile text form ("OrvexMetafile") read through an open handle.
    LONG (*ZmfPlayMmio)(WUdxHead* head, HMMIO mmio);
    // 10: stream records and shared images.
    int (*StrmOpen)(const void* source, DWORD flags, int reading, StreamRec* record);
    void (*StrmClose)(StreamRec* record);
    MappedImage* (*UdxGetImage)(UdxImage* image);
    UdxImage* (*UdxCreateImageCopy)(const ImgImage* source);
    UdxImage* (*UdxCreateImage)(DWORD type, const ImgColorTable* colorTable, LONG width, LONG height,
                                LONG xResolution, LONG yResolution);
    LONG (*UdxReleaseImage)(UdxImage* image);
    int (*UdxSetImageMask)(UdxImage* image, UdxImage* mask);
    int (*UdxSetImageLinkName)(UdxImage* image, UdxImage* companion, const char* text, int length);
    int (*UdxSetImageName)(UdxImage* image, const char* text, int length);
    // 19: flat calls of a pipeline head.
    int32_t (*UdxBeginPage)(WUdxHead* head);
    int32_t (*UdxEndPage)(WUdxHead* head);
    int32_t (*UdxBeginPicture)(WUdxHead* head, const UdxClipShape* header, int flags);
    int32_t (*UdxEndPicture)(WUdxHead* head);
    int32_t (*UdxDrawTextW)(WUdxHead* head, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                            int32_t rotation, const AffineMatrix* matrix, const POINT* positions, const WORD* text,
                            int length, const WorldRect* bounds);
    int32_t (*UdxDrawPath)(WUdxHead* head, const UdxAttributePair* pair, int count, const POINT* points,
                           const BYTE* types, const WorldRect* bounds, WorldRect* extent);
    int32_t (*UdxDrawBitmap)(WUdxHead* head, const UdxAttributePair* pair, UdxImage* image, int kind,
                             const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part,
                             LONG value1, LONG value2);
    int32_t (*UdxDrawRectangle)(WUdxHead* head, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width,
                                LONG height, LONG radius, int32_t rotation, const WorldRect* bounds,
                                WorldRect* extent);
    // 27: scaled device contexts and print requests.
    int (*SdcDeleteDC)(ScaledDC* sdc);
    int (*SdcSetMapMode)(ScaledDC* sdc, int mode);
    int (*SdcSetWindowOrg)(ScaledDC* sdc, int x, int y, POINT* previous);
    int (*SdcSetWindowExt)(ScaledDC* sdc, int x, int y, SIZE* previous);
    ScaledDC* (*SdcCreateMetaFile)(LPCSTR fileName);
    int (*PrnRunPrintRequest)(PrintRequest* request);
    PrintRequest* (*PrnCreatePrintRequest)();
    void (*PrnFreePrintRequest)(PrintRequest* request);
    // 35: temporary storage.
    HMMIO (*TmpOpen)(int id, int write);
    HMMIO (*TmpCreateFile)(int* id, DWORD bytesNeeded);
    int (*TmpClose)(HMMIO mmio);
    int (*TmpGetFileName)(int id, LPSTR buffer, int size);
    void (*TmpRelease)(int id);
    LONG (*TmpRead)(HMMIO mmio, char* buffer, LONG count);
    LONG (*TmpSeek)(HMMIO mmio, LONG offset, int origin);
    LONG (*TmpGetSize)(int id);
    // 43: file services for filters (fltfileservice.h).
    DWORD (*FltFileOpen)(const FilterFileSpec* spec, DWORD access, DWORD shareMode, void* security,
                         DWORD creation, DWORD attributes, HANDLE templateFile);
    BOOL (*FltFileClose)(DWORD id);
    BOOL (*FltFileWrite)(DWORD id, const void* data, DWORD count, DWORD* written);
    BOOL (*FltFileGetName)(DWORD id, LPSTR buffer, DWORD size);
    BOOL (*FltFileKeep)(LPCSTR newName, DWORD id);
    BOOL (*FltFileStartup)();
    BOOL (*FltFileShutdown)();
    BOOL (*FltFileGetTempDir)(LPSTR buffer, DWORD size, DWORD bytesNeeded);
    // 51: help, paths, windows, configuration folders.
    int (*HelpOnWmHelp)(HMODULE module, LPCSTR helpFile, int reserved, const tagHELPINFO* info, UINT dialogId);
    int (*HelpOnContextMenu)(HMODULE module, LPCSTR helpFile, HWND window, DWORD screenPoint, UINT dialogId);
    void (*UtlMakePath)(LPSTR output, LPCSTR folder, LPCSTR path);
    BOOL (*UiCenterOnParent)(HWND window);
    int (*CfgGetProgramsDir)(LPSTR buffer, int size);
    int (*CfgGetDataDir)(LPSTR buffer, int size);
    int (*CfgGetConfigDir)(LPSTR buffer, int size);
    // 58: matrices.
    void (*MatInverseTransformPoints)(const AffineMatrix* matrix, POINT* points, int count);
    int (*MatInvert)(AffineMatrix* matrix);
    const AffineMatrix* (*MatMultiply)(AffineMatrix* matrix, const AffineMatrix* second);
    void (*MatSetIdentity)(AffineMatrix* matrix);
    void (*MatGetScale)(const AffineMatrix* matrix, float* xScale, float* yScale);
    int32_t (*MatGetRotation)(const AffineMatrix* matrix);
    void (*MatRotateAbout)(AffineMatrix* matrix, int32_t angle, LONG x, LONG y);
    void (*MatScaleAbout)(AffineMatrix* matrix, double xFactor, double yFactor, LONG x, LONG y);
    // 66: progress and the busy cursor.
    int (*ProgSetLevelMaximum)(int value);
    int (*ProgSetPosition)(int value);
    HCURSOR (*UiBeginBusyCursor)();
    void (*UiEndBusyCursor)();
    int (*UiStepBusyCursor)();
    // 71: the image engine.
    ImgImage* (*ImgCreateImageLike)(const MappedImage* mapped);
    ImgImage* (*ImgCreateCompatibleImage)(const MappedImage* mapped, LONG width, LONG height);
    BOOL (*ImgPasteMappedImage)(ImgImage* destination, LONG x, LONG y, LONG width, LONG height, MappedImage* mapped,
                                LONG sourceX, LONG sourceY);
    BOOL (*ImgPutMappedImageRect)(MappedImage* mapped, LONG x, LONG y, LONG width, LONG height, ImgImage* source,
                                  LONG sourceX, LONG sourceY);
    void (*ImgGetRect)(const ImgImage* image, ImgRect* rect);
    LONG (*ImgSetRect)(ImgRect* rect, LONG left, LONG top, LONG right, LONG bottom);
    BYTE* (*ImgPixelAddress)(const ImgImage* image, LONG x, LONG y);
    BOOL (*ImgDestroy)(ImgImage* image);
    ImgImage* (*ImgCreateOnBits)(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution,
                                 BYTE* pixels);
    BOOL (*ImgCopyConvert)(ImgPaintContext* context, const ImgImage* source, LONG sourceX, LONG sourceY,
                           ImgImage* target, LONG targetX, LONG targetY, LONG width, LONG height);
    ImgImage* (*ImgCreate)(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution);
    ImgImage* (*ImgWrapPackedDib)(void* dib);
    ImgPaintContext* (*ImgCreatePaintContext)();
    BOOL (*ImgDestroyPaintContext)(ImgPaintContext* context);
    BOOL (*FltDrawImageOnDevice)(void* screen, ImgPaintContext* context, HDC dc, LONG x, LONG y, LONG width,
                                 LONG height, const ImgImage* image);
    void* (*ImgCreateScreenContext)();
    void (*ImgExchangeOffset)(ImgPoint* previous, ImgPaintContext* context, const ImgPoint* offset);
    void (*ImgExchangeOrigin)(ImgPoint* previous, ImgPaintContext* context, const ImgPoint* origin);
    BOOL (*ImgSetScale)(ImgPaintContext* context, LONG xNumerator, LONG yNumerator, LONG xDenominator,
                        LONG yDenominator);
    BOOL (*ImgFillArea)(ImgPaintContext* context, ImgImage* image, LONG x, LONG y, LONG width, LONG height,
                        const ColorValue* colour);
    // The screen context's drawing of the source rectangle (NULL: the whole image) into the
    // inclusive device rectangle.
    BOOL (*ImgDisplayImage)(void* screen, HDC dc, const ImgImage* image, const RECT* destination,
                            const ImgRect* source);
    // 92: embedding and colour.
    HGLOBAL (*OleImportViaServer)(LPCSTR fileName);
    void (*ClrLabToRgb)(ColorValue* result, const ColorValue* source);
    void (*ClrRgbToLab)(ColorValue* result, const ColorValue* source);
    ColorValue* (*ClrRgbToCmy)(ColorValue* result, const ColorValue* source);
    ColorValue* (*ClrCmyToRgb)(ColorValue* result, const ColorValue* source);
    void (*ClrConvertColor)(ColorValue* result, int targetModel, const ColorValue* source);
    // 98: fonts.
    int (*FMGetDefaultFont)(int32_t* font, uint32_t* value);
    // panose: the 10-byte classification of the face, or null.
    int (*FMResolveFontName)(LPCSTR faceName, DWORD style, const BYTE* panose, int32_t* font, DWORD* styleOut,
                             LONG unused, int* substituted);
    int (*FMCharsLength)(const uint16_t* text);
    uint16_t* (*FMMultiByteToChars)(LPCSTR text, uint16_t* codes);
    // 102: colour transforms (fltcolorservice.h).
    LONG (*FltColorApplyToArea)(const void* image, LONG value, LONG runMode, LONG firstFlag, LONG firstValue,
                                LONG secondFlag, LONG secondValue, const RECT* sourceRect, const RECT* areaRect,
                                const POINT* points, LONG pointCount, void* target);
    LONG (*FltColorSetValue)(LONG value);
    LONG (*FltColorReset)();
    LONG (*FltColorTransformRows)(BYTE* target, const BYTE* source, LONG pixelsPerRow, LONG rowCount,
                                  LONG rowBytes);
    LONG (*FltColorMapError)(LONG result);
    // 107: font request lists.
    void* (*FMNewFontRequestList)();
    int (*FMAddFontRequest)(void* list, LPCSTR faceName, DWORD style, const BYTE* panose);
    // flag 0: the font mapping dialog may ask over the window `data` (when the mapping table
    // says so); else missing faces are mapped without asking.
    int (*FMResolveFontRequests)(void* list, LONG flag, void* data);
    int (*FMGetResolvedFont)(void* list, int index, int32_t* font, DWORD* style);
    void (*FMFreeFontRequestList)(void* list);
    // 112: memory handles.
    int (*MemInit)();
    int (*MemTerm)();
    DWORD (*MemAlloc)(UINT ignored1, UINT ignored2, DWORD size);
    DWORD (*MemReAlloc)(DWORD handle, DWORD size, UINT ignored);
    void* (*MemLock)(DWORD handle, UINT ignored);
    int (*MemUnlock)(DWORD handle);
    int (*MemFree)(DWORD handle);
    int (*MemAllocLocked)(DWORD* handle, void** pointer, DWORD size);
    int (*MemReAllocLocked)(DWORD* handle, void** pointer, DWORD size);
    void (*MemFreeHandle)(DWORD* handle);
    // 122: binary metafiles, folders, scaled contexts, mapped images, masks.
    // The shared text-form player: null while one is open; closing answers 0 when none was.
    void* (*ZmfOpenCurrentPlayer)(WUdxHead* head);
    int (*ZmfCloseCurrentPlayer)();
    int (*CfgGetFiltersDir)(LPSTR buffer, int size);
    ScaledDC* (*SdcCreateEnhMetaFile)(const ScaledDC* reference, LPCSTR fileName, const RECT* frame,
                                      LPCSTR description);
    void (*ImgFreeMappedImage)(MappedImage* mapped);
    MappedImage* (*ImgWrapAsMappedImage)(ImgImage* image);
    ImgImage* (*FltMakeColorRangeMask)(ImgPaintContext* context, const ImgImage* image, ColorValue* lows,
                                       ColorValue* highs, LONG count, LONG set);
    MappedImage* (*UdxGetLargestImageVariant)(UdxImage* image, MappedImage** mask);
    int (*UdxApplyImageMask)(UdxImage* image, MappedImage* mask, MappedImage** oldMask);
    BOOL (*UdxIsImageBlank)(UdxImage* image);
    BOOL (*ImgPutMappedRows)(MappedImage* mapped, LONG sourceBits, LONG sourceRowBytes, LONG x, LONG y, LONG width,
                             LONG height, const BYTE* source);
    // 133: colour tables.
    ImgColorTable* (*ImgCreateColorTable)(WORD kind, LONG count);
    BOOL (*ImgSetColorTableEntry)(ImgColorTable* table, UINT index, BYTE red, BYTE green, BYTE blue);
    BOOL (*ImgClassifyColorTable)(ImgColorTable* table);
    ImgImage* (*ImgCreatePalettedOnBits)(ImgColorTable* table, LONG width, LONG height, LONG bitsPerPixel,
                                         LONG planes, LONG xResolution, LONG yResolution, BYTE* pixels);
    void (*OleRegisterFormats)();
    int (*FMGetFontInfo)(int32_t font, FMFontInfo* info);
};

constexpr int FILTER_SERVICE_SLOTS = 139;

// ---- the drawing interface -------------------------------------------------------------------

// Word 0 is the receiver every procedure gets first (a pipeline head in the manager's default
// table, the import sink in the sink's own); words 1-55 are procedures, and a caller tests a
// word for null before calling it. Each procedure answers 0 for success.
struct FilterDrawingTable {
    void* receiver;
    LONG (*BeginDocument)(void* receiver, const void* documentRecord);
    LONG (*EndDocument)(void* receiver);
    LONG (*BeginSlide)(void* receiver, const void* pageRecord);
    LONG (*EndSlide)(void* receiver);
    LONG (*BeginObject)(void* receiver, const void* objectRecord);
    LONG (*EndObject)(void* receiver);
    LONG (*BeginPage)(void* receiver);
    LONG (*EndPage)(void* receiver);
    LONG (*BeginLayer)(void* receiver, LONG layer);
    LONG (*EndLayer)(void* receiver); // 10
    LONG (*BeginGroup)(void* receiver);
    LONG (*EndGroup)(void* receiver);
    LONG (*Extension13)(void* receiver, LONG value);
    LONG (*AddSound)(void* receiver, const void* soundRecord);
    LONG (*Extension15)(void* receiver, LONG value);
    LONG (*AddOleObject)(void* receiver, LONG kind, const void* data, LONG value);
    LONG (*PushClipRegion)(void* receiver, const UdxClipShape* region);
    LONG (*PopClipRegion)(void* receiver);
    LONG (*BeginPicture)(void* receiver, const UdxClipShape* header, int flags);
    LONG (*EndPicture)(void* receiver); // 20
    LONG (*ClearClip)(void* receiver);
    LONG (*PushMapping)(void* receiver, const WorldRect* source, const WorldRect* target);
    LONG (*PopMapping)(void* receiver);
    LONG (*WorldToDevice)(void* receiver, int count, const POINT* in, POINT* out);
    LONG (*DeviceToWorld)(void* receiver, int count, const POINT* in, POINT* out);
    LONG (*WorldVectorToDevice)(void* receiver, POINT* a, POINT* b);
    LONG (*Op57)(void* receiver, const AffineMatrix* matrix);
    LONG (*PushTransform)(void* receiver, const AffineMatrix* matrix);
    LONG (*PopTransform)(void* receiver);
    LONG (*Reserved30)(void* receiver, LONG, LONG, LONG, LONG, LONG, LONG, LONG); // 30
    LONG (*DrawBitmap)(void* receiver, const UdxAttributePair* pair, UdxImage* image, int kind,
                       const WorldRect* imageRect, const AffineMatrix* matrix, const WorldRect* part, LONG value1,
                       LONG value2);
    LONG (*DrawRectangle)(void* receiver, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                          LONG radius, int32_t rotation, const WorldRect* bounds, WorldRect* extent);
    LONG (*DrawEllipse)(void* receiver, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry,
                        int32_t start, int32_t end, int closing, LONG further, const WorldRect* bounds,
                        WorldRect* extent);
    LONG (*DrawPath)(void* receiver, const UdxAttributePair* pair, int count, const POINT* points,
                     const BYTE* types, const WorldRect* bounds, WorldRect* extent);
    LONG (*DrawTextW)(void* receiver, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                      int32_t rotation, const AffineMatrix* matrix, const POINT* positions, const WORD* text,
                      int length, const WorldRect* bounds);
    LONG (*DrawTextA)(void* receiver, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                      int32_t rotation, const AffineMatrix* matrix, const POINT* positions, const char* text,
                      int length, const WorldRect* bounds);
    LONG (*BeginTextBlock)(void* receiver, LONG* word);
    LONG (*EndTextBlock)(void* receiver);
    LONG (*BeginTextRun)(void* receiver, const UdxAttributePair* pair, const AffineMatrix* matrix,
                         const WorldRect* bounds);
    LONG (*EndTextRun)(void* receiver); // 40
    LONG (*SelectFont)(void* receiver, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                       int32_t rotation);
    LONG (*DrawGlyphs)(void* receiver, int count, const WORD* codes, const POINT* positions);
    LONG (*DrawGlyph)(void* receiver, DWORD code, const POINT* position);
    LONG (*BeginTextDefinition)(void* receiver, const void* record);
    LONG (*EndTextDefinition)(void* receiver);
    LONG (*AddTextFrame)(void* receiver, const WorldRect* frame, LONG value1, LONG value2, const void* data);
    LONG (*BeginParagraph)(void* receiver, const void* style);
    LONG (*EndParagraph)(void* receiver);
    LONG (*SetCharacterStyle)(void* receiver, const void* style);
    LONG (*AddCharacters)(void* receiver, int count, const WORD* characters, const void* data); // 50
    LONG (*PassUserData)(void* receiver, const void* data, LONG length);
    LONG (*Query)(void* receiver, LONG kind, const void* data);
    LONG (*QueryCapability)(void* receiver, LONG number, const void* detail);
    LONG (*IsRectVisible)(void* receiver, const POINT* corners);
    LONG (*Op44)(void* receiver, LONG value1, LONG value2);
};

constexpr int FILTER_DRAWING_SLOTS = 56;

// The client table of a filter's own drawing (an export through drawing) and of the import
// sink's replayed rich text: the pipeline's callback table followed by the procedures of the
// drawing operations the pipeline lacks. Each gets the callback table's user data first; a null
// procedure means the operation is not wanted.
struct FilterCallbackTable {
    struct Procedures {
        LONG (*BeginDocument)(void* user, const void* documentRecord);
        LONG (*EndDocument)(void* user);
        LONG (*BeginSlide)(void* user, const void* pageRecord);
        LONG (*EndSlide)(void* user);
        LONG (*BeginObject)(void* user, const void* objectRecord);
        LONG (*EndObject)(void* user);
        LONG (*Extension13)(void* user, LONG value);
        LONG (*AddSound)(void* user, const void* soundRecord);
        LONG (*Extension15)(void* user, LONG value);
        LONG (*AddOleObject)(void* user, LONG kind, const void* data, LONG value);
        LONG (*Query)(void* user, LONG kind, const void* data);
    };
    const UdxCallbackTable* pipeline; // the pipeline's callback table, with its user data
    Procedures extensions;
};
