#include "filters/fltcolor.h"
#include "filters/fltcolormask.h"
#include "filters/fltdrawimage.h"
#include "filters/fltfile.h"
#include "filters/fltmanager_internal.h"
#include "filters/oleformats.h"

#include "colour/colour.h"
#include "foundation/affine.h"
#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/mem.h"
#include "foundation/prog.h"
#include "foundation/scaleddc.h"
#include "foundation/tmp.h"
#include "foundation/uiutil.h"
#include "foundation/util.h"
#include "fonts/fontmanager.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgpaintcontext.h"
#include "imaging/imgrect.h"
#include "imaging/imgrectfill.h"
#include "players/plyfront.h"
#include "players/streamrec.h"
#include "players/zmfplyr/zmftextplay.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udximage.h"

#include <cstring>

namespace {

// A slot whose service this program does not offer answers failure (0 or null).
template <typename R, typename... A> void setUnavailable(R (*&slot)(A...))
{
    slot = [](A...) -> R { return R(); };
}

WUdxHead* head(void* receiver) { return static_cast<WUdxHead*>(receiver); }

CFilterManager& manager() { return CFilterManager::Get(); }

// Calls the current client table's procedure of an operation the pipeline lacks with the
// client's user data; 0 when there is no table or no procedure.
template <typename... A, typename... B>
LONG callClient(LONG (*FilterCallbackTable::Procedures::*member)(void*, A...), B... args)
{
    const FilterCallbackTable* client = manager().m_clientTable;
    auto proc = client ? client->extensions.*member : nullptr;
    return proc ? proc(client->pipeline ? client->pipeline->user : nullptr, args...) : 0;
}

// The metafile text form (the "OrvexMetafile" clipboard data) read through an open handle.
LONG playTextMetafile(WUdxHead* pipeline, HMMIO mmio)
{
    return ZmfTextPlay(pipeline, mmio);
}

BOOL isImageBlank(UdxImage* image)
{
    MappedImage* mapped = UdxGetLargestImageVariant(image, nullptr);
    ImgImage* header = mapped ? ImgCreateImageLike(mapped) : nullptr;
    if (!header) return 0;
    BOOL blank = 1;
    size_t words = static_cast<size_t>(header->rowBytes) / 2;
    for (LONG y = 0; y < header->height && blank; ++y) {
        const BYTE* row = header->pixels + static_cast<size_t>(y) * header->rowBytes;
        for (size_t w = 0; w < words; ++w) {
            if (row[2 * w] != 0 || row[2 * w + 1] != 0) {
                blank = 0;
                break;
            }
        }
    }
    ImgDestroy(header);
    return blank;
}

void fillServices(FilterServiceTable& t)
{
    t.FltMgrConvert = &FltMgrConvert;
    t.FltMgrExport = &FltMgrExport;
    t.FltMgrOpenSource = &FltMgrOpenSource;
    t.FltMgrCloseSource = &FltMgrCloseSource;
    t.FltMgrEndExport = &FltMgrEndExport;
    t.UdxOpen = &UdxOpen;
    t.UdxClose = &UdxClose;
    t.PlyPlayMetafileFile = &PlyPlayFile;
    t.UdxPlayMetafile = &UdxPlayMetafile;
    t.ZmfPlayMmio = &playTextMetafile;
    t.StrmOpen = [](const void* source, DWORD flags, int reading, StreamRec* record) {
        return StrmOpen(source, flags, reading, record);
    };
    t.StrmClose = &StrmClose;
    t.UdxGetImage = &UdxGetImage;
    t.UdxCreateImageCopy = &UdxCreateImageCopy;
    t.UdxCreateImage = &UdxCreateImage;
    t.UdxReleaseImage = &UdxReleaseImage;
    t.UdxSetImageMask = &UdxSetImageMask;
    t.UdxSetImageLinkName = &UdxSetImageLink;
    t.UdxSetImageName = &UdxSetImageReference;
    t.UdxBeginPage = &UdxBeginPage;
    t.UdxEndPage = &UdxEndPage;
    t.UdxBeginPicture = &UdxBeginPicture;
    t.UdxEndPicture = &UdxEndPicture;
    t.UdxDrawTextW = &UdxDrawTextW;
    t.UdxDrawPath = &UdxDrawPath;
    t.UdxDrawBitmap = &UdxDrawBitmap;
    t.UdxDrawRectangle = &UdxDrawRectangle;
    t.SdcDeleteDC = &SdcDeleteDC;
    t.SdcSetMapMode = &SdcSetMapMode;
    t.SdcSetWindowOrg = &SdcSetWindowOrg;
    t.SdcSetWindowExt = &SdcSetWindowExt;
    t.SdcCreateMetaFile = &SdcCreateMetaFile;
    t.PrnRunPrintRequest = &PrnPrint;
    t.PrnCreatePrintRequest = &PrnRequestCreate;
    t.PrnFreePrintRequest = &PrnRequestFree;
    t.TmpOpen = &TmpOpen;
    t.TmpCreateFile = &TmpCreateFile;
    t.TmpClose = &TmpClose;
    t.TmpGetFileName = &TmpGetFileName;
    t.TmpRelease = &TmpRelease;
    t.TmpRead = &TmpRead;
    t.TmpSeek = &TmpSeek;
    t.TmpGetSize = &TmpGetSize;
    t.FltFileOpen = &FltFileOpen;
    t.FltFileClose = &FltFileClose;
    t.FltFileWrite = &FltFileWrite;
    t.FltFileGetName = &FltFileGetName;
    t.FltFileKeep = &FltFileKeep;
    t.FltFileStartup = &FltFileStartup;
    t.FltFileShutdown = &FltFileShutdown;
    t.FltFileGetTempDir = &FltFileGetTempDir;
    t.HelpOnWmHelp = &HelpOnWmHelp;
    t.HelpOnContextMenu = &HelpOnContextMenu;
    t.UtlMakePath = &UtlMakePath;
    t.UiCenterOnParent = &UiCenterOnParent;
    t.CfgGetProgramsDir = &CfgGetProgramsDir;
    t.CfgGetDataDir = &CfgGetDataDir;
    t.CfgGetConfigDir = &CfgGetConfigDir;
    t.MatInverseTransformPoints = [](const AffineMatrix* m, POINT* points, int count) {
        MatInverseTransformPoints(points, m, count);
    };
    t.MatInvert = &MatInvert;
    t.MatMultiply = [](AffineMatrix* m, const AffineMatrix* second) -> const AffineMatrix* {
        MatMultiply(m, second);
        return m;
    };
    t.MatSetIdentity = &MatSetIdentity;
    t.MatGetScale = &MatGetScale;
    t.MatGetRotation = &MatGetRotation;
    t.MatRotateAbout = &MatRotateAbout;
    t.MatScaleAbout = &MatScaleAbout;
    t.ProgSetLevelMaximum = &ProgSetRangeEnd;
    t.ProgSetPosition = &ProgSetPosition;
    t.UiBeginBusyCursor = &UiBeginBusyCursor;
    t.UiEndBusyCursor = &UiEndBusyCursor;
    t.UiStepBusyCursor = &UiStepBusyCursor;
    t.ImgCreateImageLike = &ImgCreateImageLike;
    t.ImgCreateCompatibleImage = &ImgCreateCompatibleImage;
    t.ImgPasteMappedImage = &ImgPasteMappedImage;
    t.ImgPutMappedImageRect = &ImgPasteIntoMapped;
    t.ImgGetRect = [](const ImgImage* image, ImgRect* rect) { ImgGetRect(rect, image); };
    t.ImgSetRect = [](ImgRect* rect, LONG left, LONG top, LONG right, LONG bottom) {
        ImgSetRect(rect, left, top, right, bottom);
        return right;
    };
    t.ImgPixelAddress = &ImgPixelAddress;
    t.ImgDestroy = &ImgDestroy;
    t.ImgCreateOnBits = &ImgCreateOnBits;
    t.ImgCopyConvert = [](ImgPaintContext* context, const ImgImage* source, LONG sx, LONG sy, ImgImage* target,
                          LONG tx, LONG ty, LONG width, LONG height) {
        return ImgCopyConvert(context, target, tx, ty, source, sx, sy, width, height);
    };
    t.ImgCreate = &ImgCreate;
    t.ImgWrapPackedDib = &ImgWrapPackedDib;
    t.ImgCreatePaintContext = &ImgCreatePaintContext;
    t.ImgDestroyPaintContext = &ImgDestroyPaintContext;
    // A screen context is the engine's record; filters hold it as an opaque pointer.
    t.FltDrawImageOnDevice = [](void* screen, ImgPaintContext* context, HDC dc, LONG x, LONG y, LONG width,
                                LONG height, const ImgImage* image) {
        return FltDrawImageOnDevice(static_cast<ImgScreenContext*>(screen), context, dc, x, y, width, height, image);
    };
    t.ImgCreateScreenContext = []() -> void* { return ImgCreateScreenContext(); };
    t.ImgExchangeOffset = &ImgExchangeOffset;
    t.ImgExchangeOrigin = &ImgExchangeOrigin;
    t.ImgSetScale = &ImgSetScale;
    t.ImgFillArea = &ImgFillArea;
    t.ImgDisplayImage = [](void* screen, HDC dc, const ImgImage* image, const RECT* destination,
                           const ImgRect* source) {
        return ImgDisplayImage(static_cast<ImgScreenContext*>(screen), dc, image, destination, source);
    };
    // No embedding servers of other programs run here, so no file can be read through one.
    setUnavailable(t.OleImportViaServer);
    t.ClrLabToRgb = &ClrLabToRgb;
    t.ClrRgbToLab = &ClrRgbToLab;
    t.ClrRgbToCmy = [](ColorValue* result, const ColorValue* source) {
        ClrRgbToCmy(result, source);
        return result;
    };
    t.ClrCmyToRgb = [](ColorValue* result, const ColorValue* source) {
        ClrCmyToRgb(result, source);
        return result;
    };
    t.ClrConvertColor = &ClrConvertColor;
    t.FMGetDefaultFont = &FMGetDefaultFont;
    t.FMResolveFontName = [](LPCSTR faceName, DWORD style, const BYTE* panose, int32_t* font, DWORD* styleOut,
                             LONG, int* substituted) {
        return FMResolveFontName(faceName, style, panose, font, styleOut, substituted);
    };
    t.FMCharsLength = &FMCharsLength;
    t.FMMultiByteToChars = &FMMultiByteToChars;
    t.FltColorApplyToArea = &FltColorApplyToArea;
    t.FltColorSetValue = &FltColorSetValue;
    t.FltColorReset = &FltColorReset;
    t.FltColorTransformRows = &FltColorTransformRows;
    t.FltColorMapError = &FltColorMapError;
    // A filter holds a request list as an opaque pointer.
    t.FMNewFontRequestList = []() -> void* { return FMNewFontRequestList(); };
    t.FMAddFontRequest = [](void* list, LPCSTR faceName, DWORD style, const BYTE* panose) {
        const uint32_t word = style;
        return FMAddFontRequest(static_cast<FMFontRequestList*>(list), faceName, &word, panose);
    };
    t.FMResolveFontRequests = [](void* list, LONG flag, void* data) {
        return FMResolveFontRequests(static_cast<FMFontRequestList*>(list), flag, static_cast<HWND>(data));
    };
    t.FMGetResolvedFont = [](void* list, int index, int32_t* font, DWORD* style) {
        return FMGetResolvedFont(static_cast<FMFontRequestList*>(list), index, font, style);
    };
    t.FMFreeFontRequestList = [](void* list) { FMFreeFontRequestList(static_cast<FMFontRequestList*>(list)); };
    t.MemInit = &MemInit;
    t.MemTerm = &MemTerm;
    t.MemAlloc = [](UINT flags, UINT reserved, DWORD size) { return MemAlloc(flags, reserved, size); };
    t.MemReAlloc = [](DWORD handle, DWORD size, UINT reserved) { return MemReAlloc(handle, size, reserved); };
    t.MemLock = &MemLock;
    t.MemUnlock = &MemUnlock;
    t.MemFree = &MemFree;
    t.MemAllocLocked = [](DWORD* handle, void** pointer, DWORD size) { return MemAllocLocked(handle, pointer, size); };
    t.MemReAllocLocked = [](DWORD* handle, void** pointer, DWORD size) {
        return MemReAllocLocked(handle, pointer, size);
    };
    t.MemFreeHandle = &MemFreeHandle;
    // The one text-form player a filter keeps open while it hands records to it itself.
    t.ZmfOpenCurrentPlayer = [](WUdxHead* head) -> void* { return ZmfTextPlayerBeginShared(head); };
    t.ZmfCloseCurrentPlayer = &ZmfTextPlayerEndShared;
    t.CfgGetFiltersDir = &CfgGetFiltersDir;
    t.SdcCreateEnhMetaFile = &SdcCreateEnhMetaFile;
    t.ImgFreeMappedImage = &ImgFreeMappedImage;
    t.ImgWrapAsMappedImage = &ImgWrapImageAsMapped;
    t.FltMakeColorRangeMask = &FltMakeColorRangeMask;
    t.UdxGetLargestImageVariant = &UdxGetLargestImageVariant;
    t.UdxApplyImageMask = &UdxApplyImageMask;
    t.UdxIsImageBlank = &isImageBlank;
    t.ImgPutMappedRows = &ImgPutMappedRows;
    t.ImgCreateColorTable = &ImgCreateColorTable;
    t.ImgSetColorTableEntry = &ImgSetColorTableEntry;
    t.ImgClassifyColorTable = &ImgClassifyColorTable;
    t.ImgCreatePalettedOnBits = &ImgCreatePalettedOnBits;
    t.OleRegisterFormats = &OleRegisterFormats;
    t.FMGetFontInfo = &FMGetFontInfo;
}

// The default drawing table: pipeline operations go to the head in word 0; the operations the
// pipeline lacks go to the current client table, or (page and object brackets) to the head's
// page and group brackets when there is none.
void fillDefaultDrawing(FilterDrawingTable& t)
{
    using P = FilterCallbackTable::Procedures;
    t.BeginDocument = [](void*, const void* record) { return callClient(&P::BeginDocument, record); };
    t.EndDocument = [](void*) { return callClient(&P::EndDocument); };
    // Without a client table the page and object brackets reach the head's page and group.
    t.BeginSlide = [](void* r, const void* record) -> LONG {
        return manager().m_clientTable ? callClient(&P::BeginSlide, record) : UdxBeginPage(head(r));
    };
    t.EndSlide = [](void* r) -> LONG {
        return manager().m_clientTable ? callClient(&P::EndSlide) : UdxEndPage(head(r));
    };
    t.BeginObject = [](void* r, const void* record) -> LONG {
        return manager().m_clientTable ? callClient(&P::BeginObject, record) : UdxBeginGroup(head(r));
    };
    t.EndObject = [](void* r) -> LONG {
        return manager().m_clientTable ? callClient(&P::EndObject) : UdxEndGroup(head(r));
    };
    t.BeginPage = [](void* r) -> LONG { return UdxBeginPage(head(r)); };
    t.EndPage = [](void* r) -> LONG { return UdxEndPage(head(r)); };
    t.BeginLayer = [](void* r, LONG layer) -> LONG { return UdxBeginLayer(head(r), layer); };
    t.EndLayer = [](void* r) -> LONG { return UdxEndLayer(head(r)); };
    t.BeginGroup = [](void* r) -> LONG { return UdxBeginGroup(head(r)); };
    t.EndGroup = [](void* r) -> LONG { return UdxEndGroup(head(r)); };
    t.Extension13 = [](void*, LONG value) { return callClient(&P::Extension13, value); };
    t.AddSound = [](void*, const void* record) { return callClient(&P::AddSound, record); };
    t.Extension15 = [](void*, LONG value) { return callClient(&P::Extension15, value); };
    t.AddOleObject = [](void*, LONG kind, const void* data, LONG value) {
        return callClient(&P::AddOleObject, kind, data, value);
    };
    t.PushClipRegion = [](void* r, const UdxClipShape* region) -> LONG {
        return UdxPushClipShape(head(r), region, 0);
    };
    t.PopClipRegion = [](void* r) -> LONG { return UdxPopClipShape(head(r)); };
    t.BeginPicture = [](void* r, const UdxClipShape* header, int flags) -> LONG {
        return UdxBeginPicture(head(r), header, flags);
    };
    t.EndPicture = [](void* r) -> LONG { return UdxEndPicture(head(r)); };
    t.ClearClip = [](void* r) -> LONG { return UdxClearClip(head(r)); };
    t.PushMapping = [](void* r, const WorldRect* source, const WorldRect* target) -> LONG {
        return UdxPushMapping(head(r), source, target);
    };
    t.PopMapping = [](void* r) -> LONG { return UdxPopMapping(head(r)); };
    t.WorldToDevice = [](void* r, int count, const POINT* in, POINT* out) -> LONG {
        return UdxWorldToDevice(head(r), count, in, out);
    };
    t.DeviceToWorld = [](void* r, int count, const POINT* in, POINT* out) -> LONG {
        return UdxDeviceToWorld(head(r), count, in, out);
    };
    t.WorldVectorToDevice = [](void* r, POINT* a, POINT* b) -> LONG {
        return UdxWorldVectorToDevice(head(r), a, b);
    };
    // The pipeline has no operation of this number; the slot draws nothing.
    t.Op57 = [](void*, const AffineMatrix*) -> LONG { return 0; };
    t.PushTransform = [](void* r, const AffineMatrix* matrix) -> LONG { return UdxPushTransform(head(r), matrix); };
    t.PopTransform = [](void* r) -> LONG { return UdxPopTransform(head(r)); };
    t.DrawBitmap = [](void* r, const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                      const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2) -> LONG {
        return UdxDrawBitmap(head(r), pair, image, kind, imageRect, matrix, part, value1, value2);
    };
    t.DrawRectangle = [](void* r, const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height,
                         LONG radius, int32_t rotation, const WorldRect* bounds, WorldRect* extent) -> LONG {
        return UdxDrawRectangle(head(r), pair, cx, cy, width, height, radius, rotation, bounds, extent);
    };
    t.DrawEllipse = [](void* r, const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, int32_t start,
                       int32_t end, int closing, LONG further, const WorldRect* bounds, WorldRect* extent) -> LONG {
        return UdxDrawEllipse(head(r), pair, cx, cy, rx, ry, start, end, closing, further, bounds, extent);
    };
    t.DrawPath = [](void* r, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                    const WorldRect* bounds, WorldRect* extent) -> LONG {
        return UdxDrawPath(head(r), pair, count, points, types, bounds, extent);
    };
    t.DrawTextW = [](void* r, const UdxAttributePair* pair, LONG font, LONG style, LONG size, int32_t rotation,
                     const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length,
                     const WorldRect* bounds) -> LONG {
        return UdxDrawTextW(head(r), pair, font, style, size, rotation, matrix, positions, text, length, bounds);
    };
    // 8-bit text is not taken through the default table.
    t.DrawTextA = [](void*, const UdxAttributePair*, LONG, LONG, LONG, int32_t, const AffineMatrix*, const POINT*,
                     const char*, int, const WorldRect*) -> LONG { return 0; };
    t.BeginTextBlock = [](void* r, LONG* word) -> LONG { return UdxBeginTextBlock(head(r), word); };
    t.EndTextBlock = [](void* r) -> LONG { return UdxEndTextBlock(head(r)); };
    t.BeginTextRun = [](void* r, const UdxAttributePair* pair, const AffineMatrix* matrix,
                        const WorldRect* bounds) -> LONG { return UdxBeginTextRun(head(r), pair, matrix, bounds); };
    t.EndTextRun = [](void* r) -> LONG { return UdxEndTextRun(head(r)); };
    t.SelectFont = [](void* r, const UdxAttributePair* pair, LONG font, LONG style, LONG size,
                      int32_t rotation) -> LONG { return UdxSelectFont(head(r), pair, font, style, size, rotation); };
    t.DrawGlyphs = [](void* r, int count, const WORD* codes, const POINT* positions) -> LONG {
        return UdxDrawGlyphs(head(r), count, codes, positions);
    };
    t.DrawGlyph = [](void* r, DWORD code, const POINT* position) -> LONG {
        const WORD glyph = static_cast<WORD>(code & 0xFFFF);
        return UdxDrawGlyphs(head(r), 1, &glyph, position);
    };
    t.BeginTextDefinition = [](void* r, const void* record) -> LONG {
        return UdxBeginTextDefinition(head(r), record);
    };
    t.EndTextDefinition = [](void* r) -> LONG { return UdxEndTextDefinition(head(r)); };
    t.AddTextFrame = [](void* r, const WorldRect* frame, LONG value1, LONG value2, const void* data) -> LONG {
        return UdxAddTextFrame(head(r), frame, value1, value2, data);
    };
    t.BeginParagraph = [](void* r, const void* style) -> LONG { return UdxBeginParagraph(head(r), style); };
    t.EndParagraph = [](void* r) -> LONG { return UdxEndParagraph(head(r)); };
    t.SetCharacterStyle = [](void* r, const void* style) -> LONG { return UdxSetCharacterStyle(head(r), style); };
    t.AddCharacters = [](void* r, int count, const WORD* characters, const void* data) -> LONG {
        return UdxAddCharacters(head(r), count, characters, data);
    };
    t.PassUserData = [](void* r, const void* data, LONG length) -> LONG {
        return UdxPassUserData(head(r), data, length);
    };
    t.Query = [](void*, LONG kind, const void* data) { return callClient(&P::Query, kind, data); };
    t.IsRectVisible = [](void* r, const POINT* corners) -> LONG {
        return corners ? UdxIsRectVisible(head(r), &corners[0], &corners[1]) : 0;
    };
    // The pipeline has no operation of this number; the slot draws nothing.
    t.Op44 = [](void*, LONG, LONG) -> LONG { return 0; };
}

} // namespace

bool CFilterManager::BuildTables()
{
    m_services = std::make_unique<FilterServiceTable>();
    fillServices(*m_services);
    m_drawing = std::make_unique<FilterDrawingTable>();
    fillDefaultDrawing(*m_drawing);
    m_clientTable = nullptr;
    return true;
}

void CFilterManager::FreeTables()
{
    m_drawing.reset();
    m_services.reset();
    m_clientTable = nullptr;
}

const FilterServiceTable* FltMgrGetServiceTable() { return manager().m_services.get(); }

FilterDrawingTable* FltMgrGetDefaultDrawingTable() { return manager().m_drawing.get(); }

LONG FltMgrSetClientTable(const FilterCallbackTable* table)
{
    manager().m_clientTable = table;
    return 1;
}

LONG FltMgrClearClientTable()
{
    manager().m_clientTable = nullptr;
    return 1;
}

LONG FltMgrIsGreyPalette(const FilterRequest* request)
{
    if (!request || request->paletteCount != 256 || !request->palette) return 0;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            if (request->palette[i * 3 + c] != i) return 0;
    return 1;
}
