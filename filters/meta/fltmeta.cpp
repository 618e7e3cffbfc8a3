// The metafile filter module: Windows metafiles (filter 1, with or without the 22-byte placeable
// prefix) and enhanced metafiles (filter 2), drawn through the program's own metafile players
// into the request's drawing interface.
//
// Opening walks the file's headers and every record's length before anything is drawn, so a cut
// or damaged file is refused whole and draws nothing. The picture's size comes from the file:
// an enhanced metafile's frame (0.01 mm), a placeable prefix's box and units per inch; a plain
// Windows metafile has no size of its own and is fitted into kPlainSide on its longer side by
// its window extent (a square of that side without one). The picture is centred on the origin
// and its rectangle is put into the request's bounds.
//
// Converting opens a callback pipeline (services slot 5) whose procedures pass what the player
// draws on to the request's drawing table, and plays the file (slot 7): by the request's file
// name, or for a source in memory through a temporary copy made with the file services.
//
// Both filters export drawings too (filters/meta/fltmetaexport.h).

#include "filters/fltfile.h"
#include "filters/fltmodule.h"
#include "filters/fltservices.h"
#include "filters/meta/fltmetaexport.h"
#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "udx/udxcallbacksink.h"
#include "udx/udxhead.h"
#include "udx/udxstage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// World units: 254000 an inch.
constexpr int64_t kUnitsPerInch = 254000;
// The longer side of a plain Windows metafile: six inches.
constexpr int64_t kPlainSide = 6 * kUnitsPerInch;
// The largest side a file may give itself: 200 inches.
constexpr int64_t kLargestSide = 200 * kUnitsPerInch;

constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kWmfHeaderBytes = 18;
constexpr WORD kWmfEof = 0x0000;
constexpr WORD kWmfSetWindowExt = 0x020C;

constexpr DWORD kEmrHeader = 1;
constexpr DWORD kEmrEof = 14;
constexpr size_t kEmfHeaderBytes = 88;

DWORD le16(const BYTE* p) { return p[0] | (p[1] << 8); }
DWORD le32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD(p[3]) << 24); }
int16_t s16(const BYTE* p) { return static_cast<int16_t>(le16(p)); }
int32_t s32(const BYTE* p) { return static_cast<int32_t>(le32(p)); }

// A picture's size in world units, or 0 by 0 when the file is refused.
struct Picture {
    int64_t width = 0;
    int64_t height = 0;
};

// A span of device pixels in world units from the device's size in pixels and millimetres (a
// millimetre is 10000 world units). Worked in 128 bits, as a damaged header's numbers multiply
// past 64, and held to the 64-bit range: sized() refuses what is too large.
int64_t deviceSpanUnits(int64_t pixels, int64_t millimetres, int64_t devicePixels)
{
    const __int128 units = static_cast<__int128>(pixels) * millimetres * 10000 / devicePixels;
    return static_cast<int64_t>(std::clamp<__int128>(units, INT64_MIN, INT64_MAX));
}

bool sized(const Picture& picture)
{
    return picture.width > 0 && picture.height > 0 && picture.width <= kLargestSide &&
           picture.height <= kLargestSide;
}

// The records of a Windows metafile from its header at `start`: each record's length (in 16-bit
// words, at least its own 3-word head) must lie inside the file, and the last must be the end
// record. The first window extent is kept. False for a damaged structure.
bool walkWmf(const BYTE* d, size_t n, size_t start, SIZE* windowExt)
{
    if (n - start < kWmfHeaderBytes) return false;
    const BYTE* h = d + start;
    const DWORD type = le16(h), headerWords = le16(h + 2);
    if ((type != 1 && type != 2) || headerWords != kWmfHeaderBytes / 2) return false;
    *windowExt = SIZE{0, 0};
    bool ext = false;
    for (size_t at = start + kWmfHeaderBytes;;) {
        if (n - at < 6) return false;
        const uint64_t bytes = uint64_t(le32(d + at)) * 2;
        const DWORD function = le16(d + at + 4);
        if (bytes < 6 || bytes > n - at) return false;
        if (function == kWmfEof) return bytes == 6;
        if (function == kWmfSetWindowExt && !ext && bytes >= 10) {
            *windowExt = SIZE{s16(d + at + 8), s16(d + at + 6)};
            ext = true;
        }
        at += static_cast<size_t>(bytes);
    }
}

Picture readWmf(const BYTE* d, size_t n)
{
    Picture picture;
    SIZE ext{};
    if (n >= 4 && le32(d) == kPlaceableKey) {
        if (n < kPlaceableBytes || !walkWmf(d, n, kPlaceableBytes, &ext)) return picture;
        const int64_t inch = le16(d + 14);
        if (inch == 0) return picture;
        picture.width = std::abs(int64_t(s16(d + 10)) - s16(d + 6)) * kUnitsPerInch / inch;
        picture.height = std::abs(int64_t(s16(d + 12)) - s16(d + 8)) * kUnitsPerInch / inch;
        return picture;
    }
    if (!walkWmf(d, n, 0, &ext)) return picture;
    const int64_t cx = std::abs(int64_t(ext.cx)), cy = std::abs(int64_t(ext.cy));
    if (cx == 0 || cy == 0) return Picture{kPlainSide, kPlainSide};
    picture.width = cx >= cy ? kPlainSide : std::max<int64_t>(1, kPlainSide * cx / cy);
    picture.height = cy >= cx ? kPlainSide : std::max<int64_t>(1, kPlainSide * cy / cx);
    return picture;
}

// An enhanced metafile: the header record (type 1, " EMF", a length inside the file) and every
// record (a length of at least 8, a multiple of 4, inside the file) up to the end record. As
// other readers, and the player, do, the records count and the header's total does not: a total
// that misses the file's size and bytes after the end record are passed over. The picture's
// size is its frame (0.01 mm); a file whose frame is empty has it from its bounds (device
// pixels) and its reference device's pixels and millimetres.
Picture readEmf(const BYTE* d, size_t n)
{
    Picture picture;
    if (n < kEmfHeaderBytes || le32(d) != kEmrHeader || memcmp(d + 40, " EMF", 4) != 0) return picture;
    const DWORD headerBytes = le32(d + 4);
    if (headerBytes < kEmfHeaderBytes || headerBytes > n || headerBytes % 4) return picture;
    for (size_t at = 0;;) {
        if (n - at < 8) return picture;
        const DWORD type = le32(d + at), bytes = le32(d + at + 4);
        if (bytes < 8 || bytes % 4 || bytes > n - at) return picture;
        if (type == kEmrHeader && at != 0) return picture;
        at += bytes;
        if (type == kEmrEof) break;
    }
    // The frame, in 0.01 mm: 100 world units each.
    picture.width = (int64_t(s32(d + 32)) - s32(d + 24)) * 100;
    picture.height = (int64_t(s32(d + 36)) - s32(d + 28)) * 100;
    const int64_t devices[2] = {s32(d + 72), s32(d + 76)}, millimetres[2] = {s32(d + 80), s32(d + 84)};
    if ((picture.width <= 0 || picture.height <= 0) && devices[0] > 0 && devices[1] > 0 && millimetres[0] > 0 &&
        millimetres[1] > 0) {
        // The bounds are inclusive.
        picture.width = deviceSpanUnits(int64_t(s32(d + 16)) - s32(d + 8) + 1, millimetres[0], devices[0]);
        picture.height = deviceSpanUnits(int64_t(s32(d + 20)) - s32(d + 12) + 1, millimetres[1], devices[1]);
    }
    return picture;
}

// True when the enhanced metafile holds its drawing only in EMF+ records: comment records whose
// data begins "EMF+", the first of them the EMF+ header, without its flag of a dual file (whose
// plain records draw the same picture, and are what the player draws).
bool onlyEmfPlus(const BYTE* d, size_t n)
{
    constexpr DWORD kEmrComment = 70, kEmfPlusIdentifier = 0x2B464D45, kEmfPlusHeader = 0x4001, kDual = 1;
    for (size_t at = 0; n - at >= 8;) {
        const DWORD type = le32(d + at), bytes = le32(d + at + 4);
        if (bytes < 8 || bytes > n - at) return false;
        if (type == kEmrComment && bytes >= 20 && le32(d + at + 12) == kEmfPlusIdentifier)
            return le16(d + at + 16) == kEmfPlusHeader && (le16(d + at + 18) & kDual) == 0;
        if (type == kEmrEof) return false;
        at += bytes;
    }
    return false;
}

using Reader = Picture (*)(const BYTE* d, size_t n);

// Reads the picture's size and puts its centred rectangle into the request's bounds.
bool describe(FilterRequest* request, Reader read, WorldRect* destination)
{
    const BYTE* d = static_cast<const BYTE*>(request->sourceView);
    if (!d) return false;
    const Picture picture = read(d, request->sourceSize);
    if (!sized(picture)) return false;
    const LONG halfWidth = static_cast<LONG>(picture.width / 2), halfHeight = static_cast<LONG>(picture.height / 2);
    *destination = WorldRect{-halfWidth, halfHeight, static_cast<LONG>(picture.width) - halfWidth,
                             halfHeight - static_cast<LONG>(picture.height)};
    request->bounds[0] = destination->left;
    request->bounds[1] = destination->top;
    request->bounds[2] = destination->right;
    request->bounds[3] = destination->bottom;
    request->pageCount = 1;
    return true;
}

// ---- the pipeline's procedures: what the player draws goes on to the drawing table -----------

FilterDrawingTable* tableOf(void* user)
{
    return static_cast<FilterDrawingTable*>(static_cast<FilterRequest*>(user)->drawTable);
}

// A slot the table leaves empty does nothing and succeeds.
#define FORWARD(slot, ...)                                                                                     \
    FilterDrawingTable* t = tableOf(user);                                                                     \
    return t->slot ? t->slot(t->receiver, ##__VA_ARGS__) : 0

LONG beginLayer(void* user, LONG layer) { FORWARD(BeginLayer, layer); }
LONG endLayer(void* user) { FORWARD(EndLayer); }
LONG beginGroup(void* user) { FORWARD(BeginGroup); }
LONG endGroup(void* user) { FORWARD(EndGroup); }
LONG pushTransform(void* user, const AffineMatrix* matrix) { FORWARD(PushTransform, matrix); }
LONG popTransform(void* user) { FORWARD(PopTransform); }
// Text that a stage breaks into glyphs arrives as glyphs, which the table may take or leave.
LONG beginTextBlock(void* user, LONG* word) { FORWARD(BeginTextBlock, word); }
LONG endTextBlock(void* user) { FORWARD(EndTextBlock); }
LONG beginTextRun(void* user, const UdxAttributePair* pair, const AffineMatrix* matrix, const WorldRect* bounds)
{
    FORWARD(BeginTextRun, pair, matrix, bounds);
}
LONG endTextRun(void* user) { FORWARD(EndTextRun); }
LONG selectFont(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation)
{
    FORWARD(SelectFont, pair, font, style, size, rotation);
}
LONG drawGlyph(void* user, DWORD code, const POINT* position) { FORWARD(DrawGlyph, code, position); }
// Text the players draw whole: the font, style word and size with each character's position.
LONG drawTextW(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
               const AffineMatrix* matrix, const POINT* positions, const WORD* text, int length, const WorldRect* bounds)
{
    FORWARD(DrawTextW, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}
LONG drawTextA(void* user, const UdxAttributePair* pair, LONG font, LONG style, LONG size, Angle rotation,
               const AffineMatrix* matrix, const POINT* positions, const char* text, int length, const WorldRect* bounds)
{
    FORWARD(DrawTextA, pair, font, style, size, rotation, matrix, positions, text, length, bounds);
}
LONG drawPath(void* user, const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
              const WorldRect* bounds, WorldRect* extent)
{
    FORWARD(DrawPath, pair, count, points, types, bounds, extent);
}
LONG drawBitmap(void* user, const UdxAttributePair* pair, UdxImage* image, int kind, const WorldRect* imageRect,
                const AffineMatrix* matrix, const WorldRect* part, LONG value1, LONG value2)
{
    FORWARD(DrawBitmap, pair, image, kind, imageRect, matrix, part, value1, value2);
}
// The table takes paths with any fill and outline, transforms when it has both transform slots
// and whole text when it has the text slot; the pipeline turns everything else into those. A table that answers capabilities
// itself is asked too.
LONG queryCapability(void* user, int number, const void* detail)
{
    FilterDrawingTable* t = tableOf(user);
    bool taken = false;
    switch (number) {
    case UdxCapFill:
    case UdxCapOutline:
        taken = true;
        break;
    case UdxCapTransforms:
        taken = t->PushTransform && t->PopTransform;
        break;
    // Whole text, in any transform and with outlines, for a table that takes it.
    case UdxCapTextTransform:
    case UdxCapTextOutline:
        taken = t->DrawTextW != nullptr;
        break;
    default:
        break;
    }
    if (taken && t->QueryCapability) taken = t->QueryCapability(t->receiver, number, detail) != 0;
    return taken ? 1 : 0;
}

#undef FORWARD

UdxCallbackTable callbacksFor(FilterRequest* request)
{
    UdxCallbackTable table{};
    table.beginLayer = beginLayer;
    table.endLayer = endLayer;
    table.beginGroup = beginGroup;
    table.endGroup = endGroup;
    table.pushTransform = pushTransform;
    table.popTransform = popTransform;
    table.drawPath = drawPath;
    table.beginTextBlock = beginTextBlock;
    table.endTextBlock = endTextBlock;
    table.beginTextRun = beginTextRun;
    table.endTextRun = endTextRun;
    table.selectFont = selectFont;
    table.drawGlyph = drawGlyph;
    // A table without whole-text slots gets the text as glyphs (the pipeline's own breaking).
    const FilterDrawingTable* t = static_cast<const FilterDrawingTable*>(request->drawTable);
    if (t && t->DrawTextW) table.drawTextW = drawTextW;
    if (t && t->DrawTextA) table.drawTextA = drawTextA;
    table.drawBitmap = drawBitmap;
    table.queryCapability = queryCapability;
    table.user = request;
    return table;
}

// A temporary file holding the source in memory, deleted when it closes; 0 on failure.
DWORD copyToTemporary(const FilterServiceTable* services, const FilterRequest* request, char* name, DWORD size)
{
    FilterFileSpec spec{};
    spec.kind = FLT_FILE_TEMPORARY;
    spec.expectedSize = static_cast<DWORD>(request->sourceSize);
    const DWORD id = services->FltFileOpen(&spec, 0, 0, nullptr, 0, 0, nullptr);
    if (!id) return 0;
    DWORD written = 0;
    if (!services->FltFileWrite(id, request->sourceView, static_cast<DWORD>(request->sourceSize), &written) ||
        written != request->sourceSize || !services->FltFileGetName(id, name, size)) {
        services->FltFileClose(id);
        return 0;
    }
    return id;
}

LONG convert(FilterRequest* request, Reader read)
{
    WorldRect destination;
    if (!describe(request, read, &destination)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    const FilterServiceTable* services = request->services;
    if (!services || !request->drawTable) return FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    char temporary[MAX_PATH] = {};
    DWORD copy = 0;
    const char* file = request->fileName;
    if (!file) {
        if (!services->FltFileStartup()) return FltModuleFail(request, FLT_ERR_FILE_SIZE);
        copy = copyToTemporary(services, request, temporary, sizeof temporary);
        file = temporary;
    }
    int played = -1;
    if (file[0]) {
        UdxCallbackTable callbacks = callbacksFor(request);
        if (WUdxHead* head = services->UdxOpen(UdxDeviceCallbacks, &callbacks)) {
            played = services->PlyPlayMetafileFile(head, file, &destination, 0);
            services->UdxClose(head);
        }
    }
    if (copy) services->FltFileClose(copy);
    if (!request->fileName) services->FltFileShutdown();
    if (played < 0) return FltModuleFail(request, FLT_ERR_MEMORY);
    // A record the player refuses ends the picture there: what came before it was drawn.
    return played == 0 ? 1 : FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
}

LONG openWmf(FilterRequest* request)
{
    WorldRect destination;
    return describe(request, readWmf, &destination) ? 1 : FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
}
LONG convertWmf(FilterRequest* request) { return convert(request, readWmf); }

LONG openEmf(FilterRequest* request)
{
    // The file dialog's information line tells the user before the file comes in blank.
    const BYTE* d = static_cast<const BYTE*>(request->sourceView);
    if (d && onlyEmfPlus(d, request->sourceSize))
        request->infoText = "The drawing of this file is in EMF+ records, a form this program does not draw.";
    WorldRect destination;
    return describe(request, readEmf, &destination) ? 1 : FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
}
LONG convertEmf(FilterRequest* request) { return convert(request, readEmf); }

// Import through the module's steps; export by drawing begins with message 5 and is written at
// the end of the export.
LONG dispatch(LONG message, FilterRequest* request, FltModuleStep open, FltModuleStep convert, bool enhanced)
{
    if (request && message == FILTER_MSG_EXPORT_DRAWING) return MetaExportBegin(request, enhanced);
    if (request && message == FILTER_MSG_END_EXPORT) return MetaExportEnd(request);
    return FltModuleDispatch(message, request, open, convert);
}

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry01(LONG message, FilterRequest* request)
{
    return dispatch(message, request, openWmf, convertWmf, false);
}

extern "C" __attribute__((visibility("default"))) LONG FilterEntry02(LONG message, FilterRequest* request)
{
    return dispatch(message, request, openEmf, convertEmf, true);
}
