// Images on packed device-independent bitmaps.
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdint>

namespace {

// The fields of either header form, with the sizes the DIB's parts take.
struct DibGeometry {
    LONG width = 0;
    LONG height = 0;
    LONG planes = 0;
    LONG bits = 0;
    DWORD clrUsed = 0;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    DWORD headerSize = 0;
    DWORD entryBytes = 0; // 3 for a core header, else 4
};

bool readGeometry(const BITMAPINFOHEADER* header, DibGeometry& out)
{
    out.headerSize = header->biSize;
    if (header->biSize == sizeof(BITMAPCOREHEADER)) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(header);
        out.width = core->bcWidth;
        out.height = core->bcHeight;
        out.planes = core->bcPlanes;
        out.bits = core->bcBitCount;
        out.entryBytes = 3;
        return out.planes == 1;
    }
    // Top-down and compressed rows (bit-field masks among them) are not laid out as the image
    // record expects, so they are refused rather than read at wrong offsets.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || header->biCompression != 0 || header->biWidth < 0 ||
        header->biHeight < 0)
        return false;
    out.width = header->biWidth;
    out.height = header->biHeight;
    out.planes = header->biPlanes;
    out.bits = header->biBitCount;
    out.clrUsed = header->biClrUsed;
    out.xPelsPerMeter = header->biXPelsPerMeter;
    out.yPelsPerMeter = header->biYPelsPerMeter;
    out.entryBytes = 4;
    // A packed DIB has one plane; other counts make the table and rows disagree with the
    // pixel size the engine reads them by.
    return out.planes == 1;
}

// Colour entries of the table: the used count, else 2^depth up to 8 bits, none above.
int64_t entryCount(const DibGeometry& dib)
{
    if (dib.clrUsed != 0)
        return dib.clrUsed;
    int depth = dib.planes * dib.bits;
    return depth <= 8 ? int64_t{1} << depth : 0;
}

// True when the header, its table and its rows lie inside the block (when the block size is
// known, that is when the DIB is a block of the engine's memory).
bool fitsBlock(const BITMAPINFOHEADER* header, const DibGeometry& dib, LONG rowBytes)
{
    size_t block = ImgMemSize(header);
    if (block == 0)
        return true;
    int64_t needed = int64_t{dib.headerSize} + entryCount(dib) * dib.entryBytes +
                     int64_t{rowBytes} * dib.height * dib.planes;
    return needed <= static_cast<int64_t>(block);
}

// Pixels a metre x 1000, held to 32 bits (a damaged header may give any value).
LONG resolutionOf(LONG pelsPerMeter)
{
    int64_t value = int64_t{pelsPerMeter} * 1000;
    return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

ImgImage* fromPackedDib(void* dibBlock, bool owned)
{
    if (dibBlock == nullptr)
        return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(dibBlock);
    DibGeometry dib;
    DWORD type = 0;
    ImgColorTable* table = nullptr;
    LONG inverted = 0;
    if (!readGeometry(header, dib))
        return nullptr;
    // The table and rows are checked against the block before the table is read.
    LONG rowBytes = ImgRowBytes(dib.width, dib.bits);
    const int64_t rows = int64_t{dib.height} * dib.planes; // at most 2^47
    const int64_t pixelBytes = rowBytes < 0 || rows > 0x7FFFFFFF ? INT64_MAX : int64_t{rowBytes} * rows;
    if (pixelBytes > 0x7FFFFFFF || !fitsBlock(header, dib, rowBytes) ||
        !ImgClassifyPackedDib(header, &type, &table, &inverted))
        return nullptr;
    if (inverted) {
        // The record has no field for white-on-black bits; such a DIB stays paletted on its
        // own two entries so that it shows as stored.
        table = ImgCreateColorTable(IMG_TABLE_GREYS, 2);
        if (table == nullptr)
            return nullptr;
        ImgSetColorTableEntry(table, 0, 255, 255, 255);
        ImgSetColorTableEntry(table, 1, 0, 0, 0);
        ImgClassifyColorTable(table);
        type = IMG_TYPE_PALETTED;
    }
    auto* image = static_cast<ImgImage*>(ImgMemAlloc(sizeof(ImgImage)));
    if (image == nullptr) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    *image = ImgImage{};
    image->type = type;
    image->version = 1;
    image->width = dib.width;
    image->height = dib.height;
    image->planes = dib.planes;
    image->bitsPerPixel = dib.bits;
    image->rowBytes = rowBytes;
    image->pixelBytes = static_cast<DWORD>(pixelBytes);
    image->xResolution = resolutionOf(dib.xPelsPerMeter);
    image->yResolution = resolutionOf(dib.yPelsPerMeter);
    image->colorTable = table;
    image->pixels = static_cast<BYTE*>(dibBlock) + dib.headerSize + dib.entryBytes * entryCount(dib);
    image->dibHeader = owned ? dibBlock : nullptr;
    return image;
}

} // namespace

BOOL ImgClassifyPackedDib(const BITMAPINFOHEADER* header, DWORD* outType, ImgColorTable** outTable, LONG* outInverted)
{
    if (outType != nullptr)
        *outType = 0;
    if (outTable != nullptr)
        *outTable = nullptr;
    if (outInverted != nullptr)
        *outInverted = 0;
    DibGeometry dib;
    if (header == nullptr || !readGeometry(header, dib))
        return FALSE;
    int depth = dib.planes * dib.bits;
    DWORD type = 0;
    ImgColorTable* table = nullptr;
    LONG inverted = 0;
    if (depth == 24 || depth == 32) {
        type = depth == 24 ? IMG_TYPE_RGB : IMG_TYPE_QUAD;
    } else {
        int64_t count = entryCount(dib);
        if (count > 256 || count < 1)
            return FALSE;
        const BYTE* entries = reinterpret_cast<const BYTE*>(header) + dib.headerSize;
        auto isGreyEntry = [&](int index, BYTE level) {
            const BYTE* e = entries + index * dib.entryBytes;
            return e[0] == level && e[1] == level && e[2] == level;
        };
        if (depth == 1 && count == 2 && isGreyEntry(0, 0) && isGreyEntry(1, 255)) {
            type = IMG_TYPE_BIT;
        } else if (depth == 1 && count == 2 && isGreyEntry(0, 255) && isGreyEntry(1, 0)) {
            type = IMG_TYPE_BIT;
            inverted = 1;
        } else {
            table = ImgCreateColorTable(IMG_TABLE_GENERAL, static_cast<LONG>(count));
            if (table == nullptr)
                return FALSE;
            BYTE* out = ImgTableEntries(table);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c)
                    out[3 * i + c] = entries[i * dib.entryBytes + c];
            if (!ImgClassifyColorTable(table)) {
                ImgDestroyColorTable(table);
                return FALSE;
            }
            type = IMG_TYPE_PALETTED;
            // Grey pixels are 8 bits: a ramp of 1- or 4-bit indices stays paletted.
            if (table->kind == IMG_TABLE_GREY_RAMP && depth == 8) {
                ImgDestroyColorTable(table);
                table = nullptr;
                type = IMG_TYPE_GREY;
            }
        }
    }
    if (outType != nullptr)
        *outType = type;
    if (outTable != nullptr)
        *outTable = table;
    else
        ImgDestroyColorTable(table);
    if (outInverted != nullptr)
        *outInverted = inverted;
    return TRUE;
}

ImgImage* ImgCreateFromPackedDib(void* dib)
{
    return fromPackedDib(dib, true);
}

ImgImage* ImgWrapPackedDib(void* dib)
{
    return fromPackedDib(dib, false);
}
