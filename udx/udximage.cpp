#include "udx/udximage.h"

#include "fills/fillrecords.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgoperation.h"
#include "platform/system/globalmem.h"
#include "udx/udxhead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

UdxImageVariant variantOf(MappedImage* mapped, MappedImage* mask)
{
    ImgRect rect = {};
    ImgGetMappedRect(mapped, &rect);
    return {mapped, mask, rect.right - rect.left + 1, rect.top - rect.bottom + 1};
}

// Widest variant wanted for a thumbnail.
constexpr LONG ThumbnailWidth = 128;
constexpr size_t RunAreaStep = 4096;

size_t roundUpToStep(size_t bytes)
{
    return (bytes + RunAreaStep - 1) / RunAreaStep * RunAreaStep;
}

void copyReference(UdxImage* image, const char* text, int length)
{
    std::memset(image->reference, 0, sizeof image->reference);
    if (!text || length <= 0)
        return;
    const size_t limit = std::min<size_t>(size_t(length), sizeof image->reference - 1);
    for (size_t i = 0; i < limit && text[i]; ++i)
        image->reference[i] = text[i];
}

// A new image of the header's kind and size; a paletted one owns a copy of the header's table,
// so that it outlives the header.
ImgImage* createLike(const ImgImage* header)
{
    if (header->type != IMG_TYPE_PALETTED)
        return ImgCreate(header->type, header->width, header->height, header->xResolution, header->yResolution);
    ImgColorTable* table = header->colorTable ? ImgCopyColorTable(header->colorTable) : nullptr;
    ImgImage* image = table ? ImgCreatePaletted(table, header->width, header->height, header->bitsPerPixel,
                                                header->planes, header->xResolution, header->yResolution)
                            : nullptr;
    if (!image) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    image->flags &= ~IMG_FLAG_SHARED_TABLE;
    return image;
}

bool bitAt(const BYTE* row, LONG x)
{
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

void setBits(BYTE* row, LONG x, LONG count)
{
    for (; count > 0 && (x & 7); --count, ++x)
        row[x >> 3] |= BYTE(0x80 >> (x & 7));
    for (; count >= 8; count -= 8, x += 8)
        row[x >> 3] = 0xFF;
    for (; count > 0; --count, ++x)
        row[x >> 3] |= BYTE(0x80 >> (x & 7));
}

// The run data of a 1-bit image, in a work area that grows by whole steps.
class RunWriter {
public:
    explicit RunWriter(size_t rows) { grow(roundUpToStep(rows * 6)); }

    bool row(const BYTE* pixels, LONG width)
    {
        const size_t start = m_used;
        if (!reserve(4))
            return false;
        m_used += 4;
        bool value = false;
        for (LONG x = 0; x < width;) {
            const LONG length = UdxCountBitRun(pixels, x, width, value);
            LONG left = length;
            // A stretch longer than a run is split by an empty run of the other value.
            while (left > UdxImageLongestRun) {
                if (!put(UdxImageLongestRun) || !put(0))
                    return false;
                left -= UdxImageLongestRun;
            }
            if (!put(WORD(left)))
                return false;
            x += length;
            value = !value;
        }
        const DWORD recordLength = DWORD(m_used - start);
        std::memcpy(&m_area[start], &recordLength, 4);
        return true;
    }
    bool ok() const { return m_ok; }
    size_t size() const { return m_area.size(); }
    const BYTE* data() const { return m_area.data(); }

private:
    bool grow(size_t bytes)
    {
        try {
            m_area.resize(bytes, 0);
        } catch (const std::bad_alloc&) {
            m_ok = false;
        }
        return m_ok;
    }
    bool reserve(size_t bytes)
    {
        while (m_ok && m_used + bytes > m_area.size())
            grow(m_area.size() + RunAreaStep);
        return m_ok;
    }
    bool put(WORD run)
    {
        if (!reserve(2))
            return false;
        std::memcpy(&m_area[m_used], &run, 2);
        m_used += 2;
        return true;
    }

    std::vector<BYTE> m_area;
    size_t m_used = 0;
    bool m_ok = true;
};

// Decodes the row records of a run-encoded block into image; false when a record does not fit
// the run data or its runs pass the row.
bool decodeRuns(const ImgImage* block, ImgImage* image)
{
    const BYTE* data = block->pixels;
    const size_t area = block->reserved;
    if (!data)
        return false;
    // A block of our own allocation must hold all of its run data.
    const size_t blockBytes = ImgMemSize(block);
    if (blockBytes && data == reinterpret_cast<const BYTE*>(block + 1) && sizeof(ImgImage) + area > blockBytes)
        return false;
    size_t offset = 0;
    for (LONG y = 0; y < image->height; ++y) {
        DWORD length = 0;
        if (area - offset < 4)
            return false;
        std::memcpy(&length, data + offset, 4);
        if (length < 4 || length % 2 || length > area - offset)
            return false;
        BYTE* row = ImgPixelAddress(image, 0, y);
        std::memset(row, 0, size_t(image->rowBytes));
        LONG x = 0;
        bool value = false;
        for (DWORD at = 4; at + 2 <= length; at += 2) {
            WORD run = 0;
            std::memcpy(&run, data + offset + at, 2);
            if (run > image->width - x)
                return false;
            if (value)
                setBits(row, x, run);
            x += run;
            value = !value;
        }
        offset += length;
    }
    return true;
}

} // namespace

LONG UdxCountBitRun(const BYTE* row, LONG x, LONG width, bool value)
{
    // Whole bytes of the value are counted eight pixels at a time.
    const BYTE whole = value ? 0xFF : 0x00;
    LONG end = x;
    while (end < width) {
        if ((end & 7) == 0 && end + 8 <= width && row[end >> 3] == whole) {
            end += 8;
            continue;
        }
        if (bitAt(row, end) != value)
            break;
        ++end;
    }
    return end - x;
}

UdxImage* UdxCreateImage(DWORD type, const ImgColorTable* colorTable, LONG width, LONG height, LONG xResolution,
                         LONG yResolution)
{
    ImgColorTable* table = nullptr;
    if (colorTable && !(table = ImgCopyColorTable(colorTable)))
        return nullptr;
    MappedImage* mapped = ImgCreateMappedImage(type, table, width, height, xResolution, yResolution);
    UdxImage* image = mapped ? UdxCreateImageFromMapped(mapped, nullptr) : nullptr;
    if (!image) {
        ImgFreeMappedImage(mapped);
        ImgDestroyColorTable(table);
        return nullptr;
    }
    image->colorTable = table;
    return image;
}

UdxImage* UdxCreateImageCopy(const ImgImage* source)
{
    if (!source)
        return nullptr;
    UdxImage* image = UdxCreateImage(source->type, source->colorTable, source->width, source->height,
                                     source->xResolution, source->yResolution);
    if (!image)
        return nullptr;
    if (!ImgPasteIntoMapped(image->variants.front().image, 0, 0, source->width, source->height,
                            const_cast<ImgImage*>(source), 0, 0)) {
        UdxReleaseImage(image);
        return nullptr;
    }
    UdxRebuildImageVariants(image);
    return image;
}

UdxImage* UdxCreateImageFromMapped(MappedImage* mapped, MappedImage* mask)
{
    if (!mapped)
        return nullptr;
    auto* image = new (std::nothrow) UdxImage;
    if (!image)
        return nullptr;
    try {
        image->variants.push_back(variantOf(mapped, mask));
    } catch (const std::bad_alloc&) {
        delete image;
        return nullptr;
    }
    return image;
}

UdxImage* UdxWrapImage(ImgImage* source)
{
    if (!source)
        return nullptr;
    MappedImage* mapped = ImgWrapImageAsMapped(source);
    if (!mapped)
        return nullptr;
    UdxImage* image = UdxCreateImageFromMapped(mapped, nullptr);
    if (!image)
        ImgFreeMappedImage(mapped);
    return image;
}

UdxImage* UdxAddRefImage(UdxImage* image)
{
    if (image)
        ++image->useCount;
    return image;
}

LONG UdxReleaseImage(UdxImage* image)
{
    if (!image || image->useCount <= 0)
        return image ? image->useCount : 0;
    if (--image->useCount > 0)
        return image->useCount;
    for (UdxImageVariant& variant : image->variants) {
        ImgFreeMappedImage(variant.image);
        ImgFreeMappedImage(variant.mask);
    }
    // The variants' paletted headers share the table, so it goes after them.
    ImgDestroyColorTable(image->colorTable);
    delete image;
    return 0;
}

MappedImage* UdxGetImageVariant(UdxImage* image, LONG width, LONG, MappedImage** mask)
{
    if (mask)
        *mask = nullptr;
    if (!image || image->variants.empty())
        return nullptr;
    const UdxImageVariant* chosen = &image->variants.front();
    for (const UdxImageVariant& variant : image->variants) {
        if (chosen->width >= width) {
            if (variant.width >= width && variant.width < chosen->width)
                chosen = &variant;
        } else if (variant.width >= chosen->width) {
            chosen = &variant;
        }
    }
    ImgSetMappedTransform(chosen->image, image->transforms);
    if (mask)
        *mask = chosen->mask;
    return chosen->image;
}

MappedImage* UdxGetLargestImageVariant(UdxImage* image, MappedImage** mask)
{
    return UdxGetImageVariant(image, INT32_MAX, 0, mask);
}

MappedImage* UdxGetImage(UdxImage* image)
{
    return UdxGetImageVariant(image, INT32_MAX, 0, nullptr);
}

MappedImage* UdxGetThumbnailVariant(UdxImage* image, MappedImage** mask)
{
    return UdxGetImageVariant(image, ThumbnailWidth, 0, mask);
}

MappedImage* UdxGetThumbnailImage(UdxImage* image)
{
    return UdxGetThumbnailVariant(image, nullptr);
}

ColorTransformChain* UdxSetImageTransforms(UdxImage* image, ColorTransformChain* chain)
{
    if (!image)
        return nullptr;
    ColorTransformChain* old = image->transforms;
    image->transforms = chain;
    return old;
}

ColorTransformChain* UdxGetImageTransforms(UdxImage* image)
{
    return image ? image->transforms : nullptr;
}

int UdxSetImageReference(UdxImage* image, const char* text, int length)
{
    if (!image)
        return 0;
    copyReference(image, text, length);
    return 1;
}

int UdxGetImageReference(UdxImage* image, char* buffer, int length)
{
    if (!image || !buffer || length <= 0)
        return 0;
    std::memset(buffer, 0, size_t(length));
    const size_t limit = std::min<size_t>(size_t(length) - 1, std::strlen(image->reference));
    std::memcpy(buffer, image->reference, limit);
    return 1;
}

int UdxIsImageReferencedByName(UdxImage* image)
{
    return image && image->reference[0] && !image->linked ? 1 : 0;
}

int UdxHasLinkedImage(UdxImage* image)
{
    return image && image->linked ? 1 : 0;
}

int UdxSetImageLink(UdxImage* image, UdxImage* linked, const char* text, int length)
{
    if (!image)
        return 0;
    image->linked = linked;
    if (text)
        copyReference(image, linked ? text : nullptr, length);
    else if (!linked)
        copyReference(image, nullptr, 0);
    return 1;
}

int UdxGetImageLink(UdxImage* image, UdxImage** linked, char* buffer, int length)
{
    if (linked)
        *linked = nullptr;
    if (!image || !image->linked)
        return 0;
    if (linked)
        *linked = image->linked;
    if (buffer)
        UdxGetImageReference(image, buffer, length);
    return 1;
}

int UdxRebuildImageVariants(UdxImage* image)
{
    if (!image || image->variants.empty())
        return 0;
    const UdxImageVariant& master = image->variants.front();
    int result = 1;
    for (size_t i = 1; i < image->variants.size(); ++i) {
        UdxImageVariant& variant = image->variants[i];
        MappedImage* scaled = ImgScaleMappedImage(master.image, variant.width, variant.height);
        MappedImage* scaledMask = master.mask ? ImgScaleMappedImage(master.mask, variant.width, variant.height)
                                              : nullptr;
        if (!scaled || (master.mask && !scaledMask)) {
            ImgFreeMappedImage(scaled);
            ImgFreeMappedImage(scaledMask);
            result = 0;
            continue;
        }
        ImgFreeMappedImage(variant.image);
        ImgFreeMappedImage(variant.mask);
        variant.image = scaled;
        variant.mask = scaledMask;
    }
    return result;
}

int UdxApplyImageMask(UdxImage* image, MappedImage* mask, MappedImage** oldMask)
{
    if (oldMask)
        *oldMask = nullptr;
    if (!image || image->variants.empty())
        return 0;
    UdxImageVariant& master = image->variants.front();
    if (oldMask)
        *oldMask = master.mask;
    master.mask = nullptr;
    if (!mask) {
        UdxRebuildImageVariants(image);
        return 1;
    }
    const ImgImage* masterPixels = master.image->image;
    MappedImage* made = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, master.width, master.height,
                                             masterPixels->xResolution, masterPixels->yResolution);
    if (!made)
        return 0;
    const ImgImage* from = mask->image;
    BOOL done = FALSE;
    if (from->type == IMG_TYPE_BIT) {
        done = ImgApplyOperation(nullptr, made->image, 0, 0, master.width, master.height, from, 0, 0, from->width,
                                 from->height, IMG_OP_PASTE);
    } else if (from->width == master.width && from->height == master.height) {
        done = ImgCopyConvert(nullptr, made->image, 0, 0, from, 0, 0, master.width, master.height);
    } else {
        ImgImage* grey = ImgCreate(IMG_TYPE_GREY, master.width, master.height, masterPixels->xResolution,
                                   masterPixels->yResolution);
        done = grey &&
               ImgApplyOperation(nullptr, grey, 0, 0, master.width, master.height, from, 0, 0, from->width,
                                 from->height, IMG_OP_PASTE) &&
               ImgCopyConvert(nullptr, made->image, 0, 0, grey, 0, 0, master.width, master.height);
        if (grey)
            ImgDestroy(grey);
    }
    if (!done) {
        ImgFreeMappedImage(made);
        return 0;
    }
    master.mask = made;
    UdxRebuildImageVariants(image);
    return 1;
}

int UdxSetImageMask(UdxImage* image, UdxImage* maskImage)
{
    if (!image)
        return 0;
    MappedImage* old = nullptr;
    const int result = UdxApplyImageMask(image, UdxGetLargestImageVariant(maskImage, nullptr), &old);
    ImgFreeMappedImage(old);
    return result;
}

ImgImage* UdxEncodeImageRuns(const ImgImage* source)
{
    if (!source || source->bitsPerPixel != 1 || source->planes != 1 || !source->pixels || source->width <= 0 ||
        source->height <= 0)
        return nullptr;
    RunWriter writer(size_t(source->height));
    for (LONG y = 0; writer.ok() && y < source->height; ++y)
        writer.row(ImgPixelAddress(source, 0, y), source->width);
    if (!writer.ok())
        return nullptr;
    if (source->pixelBytes < writer.size()) {
        // Encoding does not pay: the plain pixels stand.
        if (source->type == IMG_TYPE_PALETTED)
            return ImgCreatePalettedOnBits(source->colorTable, source->width, source->height, source->bitsPerPixel,
                                           source->planes, source->xResolution, source->yResolution,
                                           source->pixels);
        return ImgCreateOnBits(source->type, source->width, source->height, source->xResolution,
                               source->yResolution, source->pixels);
    }
    auto* block = static_cast<ImgImage*>(ImgMemAlloc(sizeof(ImgImage) + writer.size()));
    if (!block)
        return nullptr;
    std::memset(block, 0, sizeof(ImgImage));
    block->type = IMG_TYPE_BIT;
    block->version = UdxImageRunEncoded;
    block->width = source->width;
    block->height = source->height;
    block->planes = source->planes;
    block->bitsPerPixel = source->bitsPerPixel;
    block->rowBytes = source->rowBytes;
    block->pixelBytes = source->pixelBytes;
    block->reserved = DWORD(writer.size());
    block->xResolution = source->xResolution;
    block->yResolution = source->yResolution;
    block->pixels = reinterpret_cast<BYTE*>(block + 1);
    std::memcpy(block->pixels, writer.data(), writer.size());
    return block;
}

ImgImage* UdxDecodeImageRuns(const ImgImage* block)
{
    if (!block || (block->version != UdxImageRunEncoded && block->version != UdxImagePlainPixels))
        return nullptr;
    // Every row record takes at least its length word, so the run data bounds the rows.
    if (block->version == UdxImageRunEncoded &&
        (block->bitsPerPixel != 1 || block->planes != 1 || block->height < 0 ||
         size_t(block->height) > block->reserved / 4))
        return nullptr;
    ImgImage* image = createLike(block);
    if (!image)
        return nullptr;
    bool done = false;
    if (block->version == UdxImageRunEncoded) {
        done = decodeRuns(block, image);
    } else if (block->pixels && block->rowBytes >= image->rowBytes &&
               uint64_t(block->rowBytes) * uint64_t(image->height) <= block->pixelBytes) {
        for (LONG y = 0; y < image->height; ++y)
            std::memcpy(ImgPixelAddress(image, 0, y), block->pixels + size_t(y) * size_t(block->rowBytes),
                        size_t(image->rowBytes));
        done = true;
    }
    if (!done) {
        ImgDestroy(image);
        return nullptr;
    }
    return image;
}

UdxResult UdxDrawImage(WUdxHead* pipeline, UdxImage* image, const POINT* corners)
{
    if (!pipeline || !image || !corners)
        return UdxFailed;
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    MatSetTranslation(&matrix, corners[0].x, corners[0].y);
    const WorldRect rect = {0, corners[1].y - corners[0].y, corners[1].x - corners[0].x, 0};
    MappedImage* variant = UdxGetLargestImageVariant(image, nullptr);
    if (!variant)
        return UdxFailed;
    UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    FillUniform white = {};
    OutlineRecord black = {};
    int kind = 5;
    if (ImgGetMappedBitsPerPixel(variant) < 2) {
        // Set pixels take the outline's colour, clear ones the fill's.
        white.header.type = FillTypeUniform;
        white.color.model = ClrModelRGB;
        white.color.comp[0] = white.color.comp[1] = white.color.comp[2] = 255;
        black.flags = OutlineKindSolid;
        black.width = 254;
        black.stretch = 100;
        MatSetIdentity(&black.penMatrix);
        black.color.model = ClrModelRGB;
        pair.fill = &white.header;
        pair.outline = &black;
        kind = 2;
    }
    return pipeline->DrawBitmap(&pair, image, kind, &rect, &matrix, &rect, 0, 0);
}

UdxResult UdxDrawRawImage(WUdxHead* pipeline, ImgImage* raw, const POINT* corners)
{
    UdxImage* image = UdxWrapImage(raw);
    if (!image)
        return UdxOutOfMemory;
    UdxResult result = UdxDrawImage(pipeline, image, corners);
    UdxReleaseImage(image);
    return result;
}

UdxResult UdxDrawPackedDib(WUdxHead* pipeline, HGLOBAL dib, const POINT* corners)
{
    void* bits = dib ? GlobalLock(dib) : nullptr;
    if (!bits)
        return UdxOutOfMemory;
    ImgImage* raw = ImgWrapPackedDib(bits);
    UdxResult result = raw ? UdxDrawRawImage(pipeline, raw, corners) : UdxOutOfMemory;
    ImgDestroy(raw);
    GlobalUnlock(dib);
    return result;
}

namespace {

// A 1-bit image of the picture's size, set where the wrapped mask bitmap is black (shown).
MappedImage* shownPixelsOf(const ImgImage* picture, const ImgImage* clear)
{
    if (!clear || clear->type != IMG_TYPE_BIT || clear->width != picture->width || clear->height != picture->height)
        return nullptr;
    MappedImage* shown = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, picture->width, picture->height,
                                              picture->xResolution, picture->yResolution);
    if (!shown)
        return nullptr;
    ImgImage* bits = shown->image;
    if (!ImgApplyOperation(nullptr, bits, 0, 0, bits->width, bits->height, clear, 0, 0, clear->width,
                           clear->height, IMG_OP_PASTE) ||
        !ImgApplyOperation(nullptr, bits, 0, 0, bits->width, bits->height, bits, 0, 0, bits->width, bits->height,
                           IMG_OP_INVERT)) {
        ImgFreeMappedImage(shown);
        return nullptr;
    }
    return shown;
}

} // namespace

UdxResult UdxDrawMaskedPackedDib(WUdxHead* pipeline, HGLOBAL dib, HGLOBAL clear, const POINT* corners)
{
    if (!clear)
        return UdxDrawPackedDib(pipeline, dib, corners);
    void* bits = dib ? GlobalLock(dib) : nullptr;
    if (!bits)
        return UdxOutOfMemory;
    void* clearBits = GlobalLock(clear);
    ImgImage* raw = ImgWrapPackedDib(bits);
    ImgImage* clearRaw = clearBits ? ImgWrapPackedDib(clearBits) : nullptr;
    UdxImage* image = raw ? UdxWrapImage(raw) : nullptr;
    MappedImage* shown = image ? shownPixelsOf(raw, clearRaw) : nullptr;
    MappedImage* old = nullptr;
    UdxResult result = UdxOutOfMemory;
    if (shown && UdxApplyImageMask(image, shown, &old))
        result = UdxDrawImage(pipeline, image, corners);
    ImgFreeMappedImage(old);
    ImgFreeMappedImage(shown);
    UdxReleaseImage(image);
    ImgDestroy(clearRaw);
    ImgDestroy(raw);
    if (clearBits)
        GlobalUnlock(clear);
    GlobalUnlock(dib);
    return result;
}
