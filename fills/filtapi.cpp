#include "fills/filtapi.h"

#include "fills/fillrecords.h"
#include "foundation/err.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr FOURCC fourcc(const char (&code)[5])
{
    return FOURCC(BYTE(code[0])) | FOURCC(BYTE(code[1])) << 8 | FOURCC(BYTE(code[2])) << 16 |
           FOURCC(BYTE(code[3])) << 24;
}

constexpr FOURCC kRiff = fourcc("RIFF");
constexpr FOURCC kList = fourcc("LIST");
constexpr LONG kDibHeader = 40;
// The bytes before the bitmap in an "imhd" chunk, and the value that starts a "DISP" chunk.
constexpr LONG kImageHeadSkip = 14;
constexpr DWORD kDisplayBitmap = 8;
// The line the error report names for a bitmap that cannot be had.
constexpr int kAllocFailedLine = 1110;
// The largest side of a preview taken.
constexpr LONG kMaxPreviewSide = 16384;

struct FormVersion {
    FOURCC form;
    int version;
};
constexpr FormVersion kForms[] = {
    {fourcc("TSL "), FiltApiVersion300}, {fourcc("TSL4"), FiltApiVersion404}, {fourcc("TSST"), FiltApiVersion404},
    {fourcc("TSL5"), FiltApiVersion501}, {fourcc("TST5"), FiltApiVersion501}, {fourcc("tsl6"), FiltApiVersion600},
    {fourcc("tst6"), FiltApiVersion600},
};

bool readExact(HMMIO file, void* buffer, LONG count)
{
    return count >= 0 && mmioRead(file, static_cast<HPSTR>(buffer), count) == count;
}

bool skip(HMMIO file, LONG count)
{
    return count == 0 || mmioSeek(file, count, SEEK_CUR) != -1;
}

DWORD dwordAt(const BYTE* bytes)
{
    return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}

// One search: the file positioned on the data of a chunk of that id (or list type) at this level.
bool find(HMMIO file, FOURCC wanted, bool list, LONG* left)
{
    FOURCC found = 0;
    return list ? FiltApiFindChunk(file, nullptr, 0, &wanted, 1, left, &found) != FALSE
                : FiltApiFindChunk(file, &wanted, 1, nullptr, 0, left, &found) != FALSE;
}

bool listed(const FOURCC* codes, int count, FOURCC code)
{
    for (int i = 0; codes && i < count; ++i)
        if (codes[i] == code)
            return true;
    return false;
}

// The file named in a name block (its first 256 bytes).
std::string nameOf(MemHandle nameBlock)
{
    if (MemSize(nameBlock) < FILL_PATTERN_NAME_LENGTH)
        return {};
    const char* bytes = static_cast<const char*>(MemLock(nameBlock, 0));
    if (!bytes)
        return {};
    std::string name(bytes, strnlen(bytes, FILL_PATTERN_NAME_LENGTH - 1));
    MemUnlock(nameBlock);
    return name;
}

// The preview bitmap of an open native file, or null.
void* readPreview(HMMIO file)
{
    LONG left = 0;
    const int version = FiltApiReadRiffHeader(file, &left);
    if (version == FiltApiVersion300) {
        if (!find(file, fourcc("page"), true, &left) || !find(file, fourcc("imhd"), false, &left) ||
            left < kImageHeadSkip || !skip(file, kImageHeadSkip))
            return nullptr;
        return FiltApiReadDib(file, left - kImageHeadSkip);
    }
    DWORD first = 0;
    if (version == 0 || !find(file, fourcc("DISP"), false, &left) || left < 4 || !readExact(file, &first, 4) ||
        first != kDisplayBitmap)
        return nullptr;
    return FiltApiReadDib(file, left - 4);
}

} // namespace

HMMIO FiltApiOpen(LPCSTR fileName)
{
    if (!fileName || !*fileName)
        return nullptr;
    std::string name = fileName;
    return mmioOpen(name.data(), nullptr, MMIO_READ);
}

int FiltApiReadRiffHeader(HMMIO file, LONG* left)
{
    BYTE head[12] = {};
    if (!file || !left || mmioSeek(file, 0, SEEK_SET) != 0 || !readExact(file, head, sizeof head) ||
        dwordAt(head) != kRiff)
        return 0;
    const DWORD size = dwordAt(head + 4);
    for (const FormVersion& form : kForms) {
        if (form.form == dwordAt(head + 8)) {
            *left = size >= 4 && size - 4 <= 0x7FFFFFFF ? LONG(size - 4) : 0;
            return form.version;
        }
    }
    return 0;
}

BOOL FiltApiFindChunk(HMMIO file, const FOURCC* ids, int idCount, const FOURCC* listTypes, int listCount,
                      LONG* left, FOURCC* found)
{
    if (!file || !left || !found)
        return FALSE;
    while (*left >= 8) {
        BYTE head[8] = {};
        if (!readExact(file, head, sizeof head))
            return FALSE;
        const DWORD size = dwordAt(head + 4);
        // The chunk's data, padded to an even length, must lie inside what its parent holds.
        const long long padded = (static_cast<long long>(size) + 1) & ~1LL;
        if (padded + 8 > *left)
            return FALSE;
        *left -= 8;
        const FOURCC id = dwordAt(head);
        if (id == kList) {
            FOURCC type = 0;
            if (size < 4 || !readExact(file, &type, 4))
                return FALSE;
            if (listed(listTypes, listCount, type)) {
                *found = type;
                *left = LONG(size - 4);
                return TRUE;
            }
            if (!skip(file, LONG(padded - 4)))
                return FALSE;
        } else if (listed(ids, idCount, id)) {
            *found = id;
            *left = LONG(size);
            return TRUE;
        } else if (!skip(file, LONG(padded))) {
            return FALSE;
        }
        *left -= LONG(padded);
    }
    return FALSE;
}

void* FiltApiReadDib(HMMIO file, LONG size)
{
    BYTE header[kDibHeader] = {};
    DWORD headerSize = 0;
    if (!file || size < 4 || !readExact(file, &headerSize, 4) || headerSize < 16 || headerSize > DWORD(size))
        return nullptr;
    const LONG kept = std::min<LONG>(LONG(headerSize), kDibHeader);
    if (!readExact(file, header + 4, kept - 4) || !skip(file, LONG(headerSize) - kept))
        return nullptr;
    BITMAPINFOHEADER info = {};
    std::memcpy(&info, header, sizeof info);
    info.biSize = kDibHeader;
    const LONG width = info.biWidth, height = info.biHeight;
    const WORD bits = info.biBitCount;
    if (width < 1 || width > kMaxPreviewSide || height < 1 || height > kMaxPreviewSide || info.biCompression != BI_RGB ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return nullptr;
    DWORD colours = info.biClrUsed;
    if (colours == 0 && bits <= 8)
        colours = DWORD(1) << bits;
    if (colours > 256)
        return nullptr;
    const long long rowBytes = ((static_cast<long long>(width) * bits + 31) / 32) * 4;
    const long long pixels = rowBytes * height;
    const long long stored = info.biSizeImage ? info.biSizeImage : pixels;
    const long long available = static_cast<long long>(size) - headerSize - colours * 4;
    if (stored < pixels || stored > available)
        return nullptr;
    info.biClrUsed = colours;
    info.biSizeImage = DWORD(pixels);
    auto* dib = static_cast<BYTE*>(ImgMemAlloc(size_t(kDibHeader + colours * 4 + pixels)));
    if (!dib) {
        (void)ErrReport(ERR_ALLOC, "filtapi", kAllocFailedLine, nullptr, 0);
        return nullptr;
    }
    std::memcpy(dib, &info, sizeof info);
    if (!readExact(file, dib + kDibHeader, LONG(colours * 4 + pixels))) {
        ImgMemFree(dib);
        return nullptr;
    }
    return dib;
}

BOOL FiltApiReadBounds(LPCSTR fileName, LONG* rect)
{
    HMMIO file = FiltApiOpen(fileName);
    if (!file || !rect) {
        if (file)
            mmioClose(file, 0);
        return FALSE;
    }
    LONG left = 0;
    const int version = FiltApiReadRiffHeader(file, &left);
    bool read = false;
    LONG bounds[4] = {};
    if ((version == FiltApiVersion501 || version == FiltApiVersion600) && left > 0 &&
        find(file, fourcc("doc "), true, &left) && find(file, fourcc("ptrt"), false, &left)) {
        if (version == FiltApiVersion600) {
            read = left >= 16 && readExact(file, bounds, 16);
        } else {
            SHORT thousandths[4] = {};
            read = left >= 8 && readExact(file, thousandths, 8);
            for (int i = 0; i < 4; ++i)
                bounds[i] = LONG(thousandths[i]) * 254;
        }
    }
    mmioClose(file, 0);
    if (read)
        std::memcpy(rect, bounds, sizeof bounds);
    return read ? TRUE : FALSE;
}

int FiltApiDrawPreview(MemHandle nameBlock, HDC dc, const RECT* rect, int mode, ImgImage** image)
{
    if (image)
        *image = nullptr;
    const std::string name = nameOf(nameBlock);
    HMMIO file = FiltApiOpen(name.c_str());
    void* dib = file ? readPreview(file) : nullptr;
    if (file)
        mmioClose(file, 0);
    if (mode == 0) {
        if (dib && image && !(*image = ImgCreateFromPackedDib(dib)))
            ImgMemFree(dib);
        return file ? 1 : 0;
    }
    if (!dc || !rect) {
        ImgMemFree(dib);
        return 0;
    }
    const RECT inner = {rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
    FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!dib)
        return 0;
    const auto* info = static_cast<const BITMAPINFO*>(dib);
    const LONG width = info->bmiHeader.biWidth, height = info->bmiHeader.biHeight;
    const BYTE* bits = static_cast<const BYTE*>(dib) + kDibHeader + info->bmiHeader.biClrUsed * 4;
    {
        DcSave saved(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, rect->left + 2, rect->top + 2, rect->right - rect->left - 4, rect->bottom - rect->top - 4, 1,
                      1, std::max<LONG>(width - 2, 1), std::max<LONG>(height - 2, 1), bits, info, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    ImgMemFree(dib);
    return 1;
}
