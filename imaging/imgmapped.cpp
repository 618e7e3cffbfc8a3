#include "imaging/imgmapped.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgclip.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgoperation.h"
#include "imaging/imgrect.h"
#include "platform/system/filemapping.h"
#include "platform/system/files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using ContextPtr = std::unique_ptr<ImgPaintContext, BOOL (*)(ImgPaintContext*)>;

// The temporary file, its mapping and the view of all of it; FALSE when a step fails (what
// was made is left in the record for the caller to free).
bool mapTemporaryFile(MappedImage* mapped, DWORD bytes)
{
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPath(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH)
        return false;
    char name[MAX_PATH];
    // The name is made and the file created exclusively in the private folder; it is then
    // opened (never re-created over whatever might be there) to be deleted on close.
    if (GetTempFileName(folder, "obp", 0, name) == 0)
        return false;
    mapped->file = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (mapped->file == INVALID_HANDLE_VALUE) {
        mapped->file = nullptr;
        DeleteFile(name);
        return false;
    }
    if (SetFilePointer(mapped->file, static_cast<LONG>(bytes), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !SetEndOfFile(mapped->file))
        return false;
    mapped->mapping = CreateFileMapping(mapped->file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    if (mapped->mapping == nullptr)
        return false;
    mapped->view = MapViewOfFile(mapped->mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    return mapped->view != nullptr;
}

MappedImage* newRecord()
{
    return static_cast<MappedImage*>(std::calloc(1, sizeof(MappedImage)));
}

ContextPtr ditheringContext()
{
    ContextPtr context(ImgCreatePaintContext(), ImgDestroyPaintContext);
    if (context)
        ImgSetDitherMode(context.get(), 2);
    return context;
}

// The source's table gets its inverse look-up before colours are matched into a paletted
// image; FALSE only when that fails.
bool prepareLookup(const ImgImage* destination, const ImgImage* source)
{
    if (destination->type != IMG_TYPE_PALETTED || source->colorTable == nullptr)
        return true;
    return ImgAttachColorLookup(source->colorTable, 1) != FALSE;
}

bool clipAndConvert(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height,
                    const ImgImage* source, LONG sx, LONG sy, ImgRect& d, ImgRect& s, BOOL& converted)
{
    if (!ImgClipRects(destination, dx, dy, width, height, &d, source, sx, sy, width, height, &s))
        return false;
    converted = ImgCopyConvert(context, destination, d.left, d.bottom, source, s.left, s.bottom, d.right - d.left + 1,
                               d.top - d.bottom + 1);
    return true;
}

// Bits of pixel index i of a row of bits-a-pixel values starting at bit `bit` of row.
BYTE sourceValue(const BYTE* row, LONG bit, LONG i, LONG bits)
{
    LONG position = bit + i * bits;
    BYTE byte = row[position / 8];
    LONG shift = 8 - bits - position % 8;
    return static_cast<BYTE>((byte >> shift) & ((1 << bits) - 1));
}

} // namespace

void ImgFreeMappedChannelTables(MappedImage* mapped)
{
    for (BYTE** table : {&mapped->redTable, &mapped->greenTable, &mapped->blueTable}) {
        std::free(*table);
        *table = nullptr;
    }
}

MappedImage* ImgCreateMappedImage(DWORD type, ImgColorTable* colorTable, LONG width, LONG height, LONG xResolution,
                                  LONG yResolution)
{
    MappedImage* mapped = newRecord();
    if (mapped == nullptr)
        return nullptr;
    mapped->image = type == IMG_TYPE_PALETTED
                        ? ImgCreatePalettedOnBits(colorTable, width, height, 8, 1, xResolution, yResolution, nullptr)
                        : ImgCreateOnBits(type, width, height, xResolution, yResolution, nullptr);
    if (mapped->image == nullptr || mapped->image->pixelBytes == 0 ||
        !mapTemporaryFile(mapped, mapped->image->pixelBytes)) {
        ImgFreeMappedImage(mapped);
        return nullptr;
    }
    mapped->image->pixels = static_cast<BYTE*>(mapped->view);
    return mapped;
}

MappedImage* ImgWrapImageAsMapped(ImgImage* image)
{
    if (image == nullptr || (image->type == IMG_TYPE_PALETTED && image->bitsPerPixel != 8))
        return nullptr;
    MappedImage* mapped = newRecord();
    if (mapped == nullptr)
        return nullptr;
    mapped->image = image->type == IMG_TYPE_PALETTED
                        ? ImgCreatePalettedOnBits(image->colorTable, image->width, image->height, 8, 1,
                                                  image->xResolution, image->yResolution, image->pixels)
                        : ImgCreateOnBits(image->type, image->width, image->height, image->xResolution,
                                          image->yResolution, image->pixels);
    if (mapped->image == nullptr) {
        std::free(mapped);
        return nullptr;
    }
    if (mapped->image->colorTable == nullptr && image->colorTable != nullptr) {
        mapped->image->colorTable = image->colorTable;
        mapped->image->flags |= IMG_FLAG_SHARED_TABLE;
    }
    mapped->borrowedPixels = TRUE;
    return mapped;
}

MappedImage* ImgCreateMappedLike(const ImgImage* image, LONG width, LONG height)
{
    if (image == nullptr)
        return nullptr;
    return ImgCreateMappedImage(image->type, image->colorTable, width, height, image->xResolution, image->yResolution);
}

void ImgFreeMappedImage(MappedImage* mapped)
{
    if (mapped == nullptr)
        return;
    ImgDestroy(mapped->image);
    ImgDestroyColorTable(mapped->transformedTable);
    if (mapped->view != nullptr)
        UnmapViewOfFile(mapped->view);
    if (mapped->mapping != nullptr)
        CloseHandle(mapped->mapping);
    if (mapped->file != nullptr)
        CloseHandle(mapped->file);
    ImgFreeMappedChannelTables(mapped);
    std::free(mapped);
}

MappedImage* ImgScaleMappedImage(const MappedImage* mapped, LONG width, LONG height)
{
    if (mapped == nullptr)
        return nullptr;
    const ImgImage* old = mapped->image;
    MappedImage* scaled =
        ImgCreateMappedImage(old->type, old->colorTable, width, height, old->xResolution, old->yResolution);
    if (scaled == nullptr)
        return nullptr;
    if (!ImgApplyOperation(nullptr, scaled->image, 0, 0, width, height, old, 0, 0, old->width, old->height,
                           IMG_OP_PASTE)) {
        ImgFreeMappedImage(scaled);
        return nullptr;
    }
    return scaled;
}

DWORD ImgGetMappedType(const MappedImage* mapped)
{
    return mapped != nullptr ? mapped->image->type : 0;
}

LONG ImgGetMappedBitsPerPixel(const MappedImage* mapped)
{
    return mapped != nullptr ? mapped->image->bitsPerPixel * mapped->image->planes : 0;
}

BOOL ImgGetMappedRect(const MappedImage* mapped, ImgRect* outRect)
{
    if (mapped == nullptr || outRect == nullptr)
        return FALSE;
    ImgGetRect(outRect, mapped->image);
    return TRUE;
}

ImgImage* ImgCreateImageLike(const MappedImage* mapped)
{
    if (mapped == nullptr)
        return nullptr;
    const ImgImage* image = mapped->image;
    if (image->type == IMG_TYPE_PALETTED)
        return ImgCreatePalettedOnBits(image->colorTable, image->width, image->height, image->bitsPerPixel,
                                       image->planes, image->xResolution, image->yResolution, image->pixels);
    return ImgCreateOnBits(image->type, image->width, image->height, image->xResolution, image->yResolution,
                           image->pixels);
}

ImgImage* ImgCreateCompatibleImage(const MappedImage* mapped, LONG width, LONG height)
{
    if (mapped == nullptr)
        return nullptr;
    const ImgImage* image = mapped->image;
    if (image->type == IMG_TYPE_PALETTED) {
        ImgColorTable* table = mapped->transform != nullptr && mapped->transformedTable != nullptr
                                   ? mapped->transformedTable
                                   : image->colorTable;
        return ImgCreatePaletted(table, width, height, image->bitsPerPixel, image->planes, image->xResolution,
                                 image->yResolution);
    }
    DWORD type = image->type == IMG_TYPE_BIT ? IMG_TYPE_BIT : mapped->transform != nullptr ? IMG_TYPE_RGB : image->type;
    return ImgCreate(type, width, height, image->xResolution, image->yResolution);
}

ImgImage* ImgCreateCompatibleRgbImage(const MappedImage* mapped, LONG width, LONG height)
{
    if (mapped == nullptr)
        return nullptr;
    const ImgImage* image = mapped->image;
    DWORD type = image->type == IMG_TYPE_BIT && mapped->transform == nullptr ? IMG_TYPE_BIT : IMG_TYPE_RGB;
    return ImgCreate(type, width, height, image->xResolution, image->yResolution);
}

ImgImage* ImgCreateCompatibleOpaqueImage(const MappedImage* mapped, LONG width, LONG height)
{
    if (mapped != nullptr && mapped->image->type == IMG_TYPE_QUAD)
        return ImgCreate(IMG_TYPE_RGB, width, height, mapped->image->xResolution, mapped->image->yResolution);
    return ImgCreateCompatibleImage(mapped, width, height);
}

BOOL ImgPasteMappedImage(ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height, MappedImage* mapped,
                         LONG sx, LONG sy)
{
    if (mapped == nullptr || destination == nullptr)
        return FALSE;
    ImgImage* header = mapped->image;
    ImgColorTable* ownTable = header->colorTable;
    if (header->type == IMG_TYPE_PALETTED && mapped->transformedTable != nullptr)
        header->colorTable = mapped->transformedTable;
    BOOL result = FALSE;
    ContextPtr context(nullptr, ImgDestroyPaintContext);
    if (header->type == destination->type) {
        result = ImgApplyOperation(nullptr, destination, dx, dy, width, height, header, sx, sy, width, height,
                                   IMG_OP_PASTE);
    } else {
        context = ditheringContext();
        if (!context || !prepareLookup(destination, header)) {
            header->colorTable = ownTable;
            return FALSE;
        }
        ImgRect d{}, s{};
        if (!clipAndConvert(context.get(), destination, dx, dy, width, height, header, sx, sy, d, s, result))
            result = FALSE;
    }
    header->colorTable = ownTable;
    // Colours of a paletted image came from the transformed table already.
    if (header->type != IMG_TYPE_PALETTED)
        ImgApplyMappedTransform(mapped, destination, dx, dy, width, height);
    return result;
}

BOOL ImgPasteIntoMapped(MappedImage* mapped, LONG dx, LONG dy, LONG width, LONG height, ImgImage* source, LONG sx,
                        LONG sy)
{
    if (mapped == nullptr || source == nullptr)
        return FALSE;
    ImgImage* header = mapped->image;
    if (header->type == source->type && header->bitsPerPixel == source->bitsPerPixel)
        return ImgApplyOperation(nullptr, header, dx, dy, width, height, source, sx, sy, width, height, IMG_OP_PASTE);
    ContextPtr context = ditheringContext();
    if (!context || !prepareLookup(header, source))
        return FALSE;
    ImgRect d{}, s{};
    BOOL converted = FALSE;
    if (!clipAndConvert(context.get(), header, dx, dy, width, height, source, sx, sy, d, s, converted))
        return FALSE;
    if (!converted && ImgEqualRects(&d, &s) && d.left == 0 && d.bottom == 0)
        return ImgPutMappedRows(mapped, source->bitsPerPixel, source->rowBytes, 0, 0, d.right + 1, d.top + 1,
                                source->pixels);
    return converted;
}

BOOL ImgPutMappedRows(MappedImage* mapped, LONG sourceBits, LONG sourceRowBytes, LONG x, LONG y, LONG width,
                      LONG height, const BYTE* source)
{
    if (mapped == nullptr || source == nullptr)
        return FALSE;
    ImgImage* header = mapped->image;
    if (header->type != IMG_TYPE_PALETTED || sourceBits == header->bitsPerPixel)
        return ImgPutRows(header, x, y, width, height, sourceRowBytes, source, 1);
    if (header->bitsPerPixel != 8 || (sourceBits != 1 && sourceBits != 4))
        return FALSE;
    // The rows are unpacked only where they fall inside the image.
    for (LONG i = 0; i < height; ++i) {
        LONG row = y + i;
        if (row < 0 || row >= header->height)
            continue;
        const BYTE* sourceRow = source + static_cast<ptrdiff_t>(i) * sourceRowBytes;
        for (LONG k = 0; k < width; ++k) {
            LONG column = x + k;
            if (column >= 0 && column < header->width)
                *ImgPixelAddress(header, column, row) = sourceValue(sourceRow, 0, column, sourceBits);
        }
    }
    return TRUE;
}

BOOL ImgPutRows(ImgImage* image, LONG x, LONG y, LONG width, LONG height, LONG sourceRowBytes, const BYTE* source,
                LONG kind)
{
    if (image == nullptr || source == nullptr || image->pixels == nullptr)
        return FALSE;
    ImgPixelFormat format = ImgFormatOf(image);
    if (format == ImgPixelFormat::None || (format == ImgPixelFormat::Quad && image->bitsPerPixel != 32))
        return FALSE;
    LONG bits = image->bitsPerPixel;
    LONG bit = 0;
    // Clip the block to the image, moving the source past what is cut off.
    if (x < 0) {
        source += static_cast<ptrdiff_t>(-x) * bits / 8;
        bit = static_cast<LONG>((static_cast<int64_t>(-x) * bits) % 8);
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        source += static_cast<ptrdiff_t>(-y) * sourceRowBytes;
        y = 0;
    }
    width = std::min(width, image->width - x);
    height = std::min(height, image->height - y);
    if (width <= 0 || height <= 0)
        return TRUE;
    const ImgSpanMask* span = image->spanMask != nullptr && image->spanMask->rows != nullptr ? image->spanMask : nullptr;
    const ImgMaskPlane* plane = kind == 7 ? image->mask : nullptr;
    LONG bytes = ImgFormatBytes(format);
    if (plane != nullptr && (bytes == 0 || format == ImgPixelFormat::Pal8 || plane->width < image->width ||
                             plane->height < image->height))
        return FALSE;
    for (LONG i = 0; i < height; ++i) {
        LONG row = y + i;
        const BYTE* sourceRow = source + static_cast<ptrdiff_t>(i) * sourceRowBytes;
        const BYTE* spanRow = span != nullptr ? ImgSpanRowOf(span, row) : nullptr;
        for (LONG k = 0; k < width; ++k) {
            LONG column = x + k;
            if (span != nullptr && !ImgSpanRowContains(spanRow, column))
                continue;
            if (bytes == 0) {
                ImgWriteIndex(image, column, row, sourceValue(sourceRow, bit, k, bits));
                continue;
            }
            BYTE* to = ImgPixelAddress(image, column, row);
            const BYTE* from = sourceRow + static_cast<ptrdiff_t>(k) * bytes;
            if (plane == nullptr) {
                std::memcpy(to, from, static_cast<size_t>(bytes));
            } else {
                int coverage = plane->bytes[static_cast<ptrdiff_t>(row) * plane->stride + column];
                for (LONG c = 0; c < bytes; ++c)
                    to[c] = static_cast<BYTE>((to[c] * (255 - coverage) + from[c] * coverage) / 255);
            }
        }
    }
    return TRUE;
}
