// The GIF filter module: reads a picture of a GIF file with giflib (the first, or the one the
// request's page number chooses; the file's pictures are its pages, which can be browsed) and
// delivers it as an 8-bit paletted image of the file's screen size, the picture alone on the
// screen as the file places it. The picture's own colour table wins over the
// global one, and a file with neither shows its indices as shades of grey; screen pixels outside
// the picture take the background colour; interlaced pictures are put back into row order. The
// transparent index that a graphics control block before the picture names makes the second page
// the picture's mask: every pixel the picture stores with that index is hidden, and so is the
// screen around the picture, which takes the transparent index; every other pixel is shown. Sizes
// are checked before anything is allocated and every colour index is bounded.
//
// Export writes the rendered picture as one GIF picture: in its own colours when it has at most
// 256, else in the 256 that giflib's median cut chooses.

#include "filters/fltmodule.h"

#include <gif_lib.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace {

int readFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    if (count <= 0) return 0;
    return static_cast<int>(FltModuleRead(*static_cast<FltModuleReader*>(gif->UserData), out, static_cast<size_t>(count)));
}

// A picture's placement and colours, read up to the start of its pixel data.
struct Frame {
    GifFileType* gif = nullptr;
    FltModuleReader reader{};
    LONG width = 0;  // the screen's
    LONG height = 0;
    BYTE palette[256 * 3] = {};
    LONG paletteCount = 0;
    BYTE background = 0;
    int transparent = NO_TRANSPARENT_COLOR; // from the last graphics control block

    ~Frame()
    {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
};

// Reads past an extension before a picture, keeping a graphics control block's
// transparent colour.
bool readExtension(GifFileType* gif, int* transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    GraphicsControlBlock control;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        *transparent = control.TransparentColor;
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Reads past a picture's pixel data.
bool skipPicture(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// Opens the file in the request's view and reads up to the description of picture `wanted`
// (from 0); every picture before it is passed over. With `count`, goes on to the end and counts
// the pictures instead: those before a damaged one.
bool findPicture(const FilterRequest* request, Frame& f, LONG wanted, LONG* count = nullptr)
{
    if (!FltModuleStartReader(request, f.reader)) return false;
    int error = 0;
    f.gif = DGifOpen(&f.reader, readFromMemory, &error);
    if (!f.gif || !FltModuleSizeAllowed(f.gif->SWidth, f.gif->SHeight)) return false;
    f.width = f.gif->SWidth;
    f.height = f.gif->SHeight;
    for (LONG index = 0;; ++index) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        // A graphics control block speaks for the picture after it only.
        f.transparent = NO_TRANSPARENT_COLOR;
        for (;;) {
            if (DGifGetRecordType(f.gif, &record) == GIF_ERROR) return count && index > 0;
            if (record != EXTENSION_RECORD_TYPE) break;
            if (!readExtension(f.gif, &f.transparent)) return count && index > 0;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(f.gif) == GIF_ERROR) return count && index > 0;
        if (!count && index == wanted) return true;
        if (!skipPicture(f.gif)) return count && index > 0;
        if (count) *count = index + 1;
    }
}

// The number of pictures of the file (0 when not even the first reads).
LONG pictureCount(const FilterRequest* request)
{
    Frame f;
    LONG count = 0;
    return findPicture(request, f, 0, &count) ? count : 0;
}

// Opens the file and reads up to the chosen picture's pixel data, taking its placement and
// colours.
bool readFrame(const FilterRequest* request, Frame& f, LONG* count)
{
    *count = pictureCount(request);
    if (*count < 1 || !findPicture(request, f, FltModuleChosenPicture(request, *count))) return false;
    const GifImageDesc& image = f.gif->Image;
    if (!FltModuleSizeAllowed(image.Width, image.Height) || image.Left < 0 || image.Top < 0) return false;
    const ColorMapObject* colours = image.ColorMap ? image.ColorMap : f.gif->SColorMap;
    if (!colours) {
        // Neither the screen nor the picture has a table: the indices are shades of grey, as
        // other readers show them.
        f.paletteCount = 256;
        for (LONG i = 0; i < 256; ++i) f.palette[i * 3] = f.palette[i * 3 + 1] = f.palette[i * 3 + 2] = static_cast<BYTE>(i);
    } else {
        if (colours->ColorCount < 1 || colours->ColorCount > 256 || !colours->Colors) return false;
        f.paletteCount = colours->ColorCount;
        for (LONG i = 0; i < f.paletteCount; ++i) {
            f.palette[i * 3] = colours->Colors[i].Red;
            f.palette[i * 3 + 1] = colours->Colors[i].Green;
            f.palette[i * 3 + 2] = colours->Colors[i].Blue;
        }
    }
    f.background = f.gif->SBackGroundColor < f.paletteCount ? static_cast<BYTE>(f.gif->SBackGroundColor) : 0;
    return true;
}

bool describe(FilterRequest* request, const Frame& f, LONG count)
{
    request->width = f.width;
    request->height = f.height;
    request->sourceBitsPerPixel = f.gif->SColorResolution > 0 ? f.gif->SColorResolution : 8;
    request->bitsPerPixel = 8;
    request->pageCount = count;
    request->maskPage = nullptr;
    if (f.transparent >= 0) FltModuleNameMaskPage(request);
    return FltModuleSetPalette(request, f.palette, f.paletteCount);
}

LONG openSource(FilterRequest* request)
{
    Frame f;
    LONG count = 0;
    if (!readFrame(request, f, &count)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    return describe(request, f, count) ? 1 : FltModuleFail(request, FLT_ERR_MEMORY);
}

// The picture row that the n-th stored row is: interlaced pictures store every eighth row from
// 0, then every eighth from 4, every fourth from 2 and every second from 1.
LONG pictureRow(LONG n, LONG height, bool interlaced)
{
    if (!interlaced) return n;
    static const LONG kStart[] = {0, 4, 2, 1};
    static const LONG kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        LONG rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
        if (n < rows) return kStart[pass] + n * kStep[pass];
        n -= rows;
    }
    return -1;
}

// Decodes the picture's rows into the screen-sized canvas; parts outside the screen are cut.
// The indices stay as stored, even past the colour table, for the mask.
bool decodeInto(Frame& f, BYTE* canvas, BYTE* line)
{
    const GifImageDesc& image = f.gif->Image;
    for (LONG n = 0; n < image.Height; ++n) {
        if (DGifGetLine(f.gif, line, image.Width) == GIF_ERROR) return false;
        LONG y = image.Top + pictureRow(n, image.Height, image.Interlace);
        if (y >= f.height || image.Left >= f.width) continue;
        LONG count = image.Width < f.width - image.Left ? image.Width : f.width - image.Left;
        memcpy(canvas + static_cast<size_t>(y) * f.width + image.Left, line, static_cast<size_t>(count));
    }
    return true;
}

// The code size may allow indices past the colour table: those take the first colour.
void boundIndices(const Frame& f, BYTE* canvas)
{
    const size_t size = static_cast<size_t>(f.width) * f.height;
    for (size_t i = 0; i < size; ++i)
        if (canvas[i] >= f.paletteCount) canvas[i] = 0;
}

// The mask page: the screen's pixels of another index than the transparent one are shown.
bool sendMask(FilterRequest* request, const Frame& f, const BYTE* canvas)
{
    if (f.transparent < 0) return false;
    const size_t rowBytes = (static_cast<size_t>(f.width) + 7) / 8;
    auto* mask = static_cast<BYTE*>(calloc(rowBytes * f.height, 1));
    if (!mask) return false;
    for (LONG y = 0; y < f.height; ++y)
        for (LONG x = 0; x < f.width; ++x)
            if (canvas[static_cast<size_t>(y) * f.width + x] != f.transparent)
                mask[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x & 7));
    bool sent = FltModuleSendMask(request, mask);
    free(mask);
    return sent;
}

LONG convert(FilterRequest* request)
{
    Frame f;
    LONG count = 0;
    if (!readFrame(request, f, &count)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    if (!describe(request, f, count)) return FltModuleFail(request, FLT_ERR_MEMORY);
    size_t size = static_cast<size_t>(f.width) * f.height;
    auto* canvas = static_cast<BYTE*>(malloc(size));
    auto* line = static_cast<BYTE*>(malloc(static_cast<size_t>(f.gif->Image.Width)));
    LONG result = 0;
    if (!canvas || !line) {
        FltModuleFail(request, FLT_ERR_MEMORY);
    } else {
        // Around a transparent picture the screen is transparent too; else it shows the
        // background colour.
        memset(canvas, f.transparent >= 0 ? f.transparent : f.background, size);
        if (!decodeInto(f, canvas, line)) {
            FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
        } else {
            bool sent;
            if (FltModuleIsMaskPass(request)) {
                sent = sendMask(request, f, canvas);
            } else {
                boundIndices(f, canvas);
                sent = FltModuleSendHeader(request) && FltModuleSendRows(request, canvas, f.width, 0, f.height);
            }
            result = sent ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
        }
    }
    free(line);
    free(canvas);
    return result;
}

} // namespace

namespace {

int appendToMemory(GifFileType* gif, const GifByteType* data, int count)
{
    auto* out = static_cast<std::vector<BYTE>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

// The picture's colours as a table of at most 256 and an index a pixel: its own colours when
// there are no more, else the median cut's. False when memory or the cut fails.
bool indexColours(const std::vector<BYTE>& rgb, size_t pixels, std::vector<GifColorType>* table,
                  std::vector<GifByteType>* indexes)
{
    indexes->assign(pixels, 0);
    std::map<uint32_t, GifByteType> seen;
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE* p = rgb.data() + 3 * i;
        const uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        auto found = seen.find(key);
        if (found == seen.end()) {
            if (seen.size() == 256) break;
            found = seen.emplace(key, static_cast<GifByteType>(seen.size())).first;
            table->push_back(GifColorType{p[0], p[1], p[2]});
        }
        (*indexes)[i] = found->second;
        if (i + 1 == pixels) return true;
    }
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
    for (size_t i = 0; i < pixels; ++i) red[i] = rgb[3 * i], green[i] = rgb[3 * i + 1], blue[i] = rgb[3 * i + 2];
    int size = 256;
    table->assign(256, GifColorType{});
    if (GifQuantizeBuffer(static_cast<unsigned>(pixels), 1, &size, red.data(), green.data(), blue.data(),
                          indexes->data(), table->data()) != GIF_OK)
        return false;
    table->resize(static_cast<size_t>(size));
    return true;
}

bool encodeGif(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* file)
{
    const int width = request->width, height = request->height;
    std::vector<GifColorType> table;
    std::vector<GifByteType> indexes;
    if (!indexColours(rgb, static_cast<size_t>(width) * static_cast<size_t>(height), &table, &indexes)) return false;
    // A colour map holds a power of two entries.
    int entries = 2;
    while (entries < static_cast<int>(table.size())) entries *= 2;
    table.resize(static_cast<size_t>(entries), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(entries, table.data());
    int error = 0;
    GifFileType* gif = map ? EGifOpen(file, appendToMemory, &error) : nullptr;
    bool done = gif && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
                EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; done && y < height; ++y)
        done = EGifPutLine(gif, indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width), width) == GIF_OK;
    if (gif && EGifCloseFile(gif, &error) != GIF_OK) done = false;
    GifFreeMapObject(map);
    return done;
}

LONG exportPicture(FilterRequest* request) { return FltModuleExportEncoded(request, encodeGif); }

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert, exportPicture, FltModuleBrowsePages);
}
