// The PNG filter module: opens a PNG source that the manager mapped, reports its size, depth
// and palette, and on conversion decodes it with libpng and delivers the rows to the request's
// row sink. Paletted images stay paletted (8 bits), grey images are 8-bit grey, colour images
// 24-bit in the image engine's blue, green, red order. A picture with transparency (an alpha
// channel or a tRNS chunk) names a second page as its mask: converted in the mask pass, that
// page is a 1-bit picture whose set pixels are the ones at least half opaque. Images keep no
// alpha, so partly transparent colours (of an alpha channel or of palette entries) arrive
// composed over white, as the picture looks on a white page.
//
// Export writes the rendered picture as an 8-bit red, green, blue PNG at the request's
// resolution.

#include "filters/fltmodule.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct MemoryReader {
    const BYTE* data;
    size_t size;
    size_t position;
};

void readFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->position) png_error(png, "truncated");
    memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

// Whether every chunk before the image data lies inside the file. libpng allocates (and clears)
// what a chunk's length claims before reading it: hundreds of megabytes for a damaged length in
// a file of a few bytes, which it would refuse once the bytes run out. A file that ends before
// its image data is left to libpng to refuse.
bool headerChunksFit(const BYTE* data, size_t size)
{
    for (size_t at = 8; size - at >= 8;) {
        const size_t length = (size_t(data[at]) << 24) | (size_t(data[at + 1]) << 16) | (size_t(data[at + 2]) << 8) | data[at + 3];
        if (length > size - at - 8 || size - at - 8 - length < 4) return false; // the data, then its CRC
        if (memcmp(data + at + 4, "IDAT", 4) == 0) return true;
        at += 12 + length;
    }
    return true;
}

// One decoding session over the request's source; all clean-up is in finish() because libpng
// leaves the reading function by longjmp.
struct Session {
    png_structp png = nullptr;
    png_infop info = nullptr;
    MemoryReader reader{};
    BYTE* pixels = nullptr;
    BYTE** rows = nullptr;

    bool start(const FilterRequest* request)
    {
        if (!request->sourceView || request->sourceSize < 8) return false;
        if (!headerChunksFit(static_cast<const BYTE*>(request->sourceView), request->sourceSize)) return false;
        reader = {static_cast<const BYTE*>(request->sourceView), request->sourceSize, 0};
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        info = png ? png_create_info_struct(png) : nullptr;
        if (!info) return false;
        png_set_read_fn(png, &reader, readFromMemory);
        // The manager bounds sizes itself; libpng's own limits are set to the same values.
        png_set_user_limits(png, FLT_MAX_SIDE, FLT_MAX_SIDE);
        return true;
    }

    void finish()
    {
        free(rows);
        free(pixels);
        png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    }
};

bool hasTransparency(Session& s)
{
    return (png_get_color_type(s.png, s.info) & PNG_COLOR_MASK_ALPHA) != 0 ||
           png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
}

LONG fail(FilterRequest* request, LONG code)
{
    request->errorCode = code;
    return 0;
}

// Reads the header into the request. Called inside the session's setjmp frame.
bool describe(FilterRequest* request, Session& s)
{
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (!FltModuleSizeAllowed(width, height)) return false;
    request->width = static_cast<LONG>(width);
    request->height = static_cast<LONG>(height);
    request->sourceBitsPerPixel = depth * png_get_channels(s.png, s.info);
    request->pageCount = 1;
    request->maskPage = nullptr;
    if (hasTransparency(s)) FltModuleNameMaskPage(request);
    png_uint_32 xRes = 0, yRes = 0;
    int unit = 0;
    if (png_get_pHYs(s.png, s.info, &xRes, &yRes, &unit) && unit == PNG_RESOLUTION_METER && xRes <= 2000000 &&
        yRes <= 2000000) {
        request->xResolution = static_cast<LONG>(xRes * 1000);
        request->yResolution = static_cast<LONG>(yRes * 1000);
    }
    BYTE table[256 * 3];
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(s.png, s.info, &palette, &count) || count < 1 || count > 256) return false;
        // Entries past the tRNS chunk's are opaque.
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(s.png, s.info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < count; ++i) {
            const unsigned alpha = alphas && i < alphaCount ? alphas[i] : 255;
            table[i * 3] = FltModuleOverWhite(palette[i].red, alpha);
            table[i * 3 + 1] = FltModuleOverWhite(palette[i].green, alpha);
            table[i * 3 + 2] = FltModuleOverWhite(palette[i].blue, alpha);
        }
        request->bitsPerPixel = 8;
        return FltModuleSetPalette(request, table, count);
    }
    if (!(colourType & PNG_COLOR_MASK_COLOR)) {
        for (int i = 0; i < 256; ++i) table[i * 3] = table[i * 3 + 1] = table[i * 3 + 2] = static_cast<BYTE>(i);
        request->bitsPerPixel = 8;
        return FltModuleSetPalette(request, table, 256);
    }
    request->bitsPerPixel = 24;
    return FltModuleSetPalette(request, nullptr, 0);
}

typedef bool (*SessionStep)(FilterRequest* request, Session& s);

// Starts the session and runs the step inside libpng's error frame; false when either fails.
// The caller calls s.finish() after using what the step made.
bool runSession(FilterRequest* request, Session& s, SessionStep step)
{
    if (!s.start(request)) return false;
    bool done = false;
    if (setjmp(png_jmpbuf(s.png)) == 0) done = step(request, s);
    return done;
}

LONG openSource(FilterRequest* request)
{
    Session s;
    bool described = runSession(request, s, describe);
    s.finish();
    return described ? 1 : fail(request, FLT_ERR_UNKNOWN_TYPE);
}

// Decodes the whole image into the session's buffer. Called inside the setjmp frame.
bool decode(FilterRequest* request, Session& s)
{
    if (!describe(request, s)) return false;
    int colourType = png_get_color_type(s.png, s.info);
    png_set_strip_16(s.png);
    png_set_packing(s.png);
    // The picture's transparency comes as its mask page; an alpha channel is read to compose
    // the colours over white and dropped then.
    const bool alphaChannel = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_expand_gray_1_2_4_to_8(s.png);
    if (colourType & PNG_COLOR_MASK_COLOR && colourType != PNG_COLOR_TYPE_PALETTE) png_set_bgr(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    size_t rowBytes = png_get_rowbytes(s.png, s.info);
    size_t height = static_cast<size_t>(request->height);
    const size_t width = static_cast<size_t>(request->width), colours = static_cast<size_t>(request->bitsPerPixel / 8);
    if (rowBytes != width * (colours + (alphaChannel ? 1 : 0))) return false;
    s.pixels = static_cast<BYTE*>(malloc(rowBytes * height));
    s.rows = static_cast<BYTE**>(malloc(sizeof(BYTE*) * height));
    if (!s.pixels || !s.rows) {
        request->errorCode = FLT_ERR_MEMORY;
        return false;
    }
    for (size_t y = 0; y < height; ++y) s.rows[y] = s.pixels + y * rowBytes;
    png_read_image(s.png, s.rows);
    if (alphaChannel) {
        // Composed in place into rows without the alpha: each pixel's colours land no later than
        // where they were read.
        BYTE* out = s.pixels;
        for (size_t i = 0; i < width * height; ++i) {
            const BYTE* pixel = s.pixels + i * (colours + 1);
            const unsigned alpha = pixel[colours];
            for (size_t c = 0; c < colours; ++c) *out++ = FltModuleOverWhite(pixel[c], alpha);
        }
    }
    return true;
}

// Decodes the opacity of a transparent picture into the session's buffer, after its RGBA rows,
// as 1-bit rows set where the alpha is 128 or more. Called inside the setjmp frame.
bool decodeMask(FilterRequest* request, Session& s)
{
    if (!describe(request, s) || !hasTransparency(s)) return false;
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    png_set_add_alpha(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const size_t width = static_cast<size_t>(request->width), height = static_cast<size_t>(request->height);
    if (png_get_rowbytes(s.png, s.info) != width * 4) return false;
    const size_t maskRowBytes = (width + 7) / 8;
    s.pixels = static_cast<BYTE*>(calloc(width * 4 * height + maskRowBytes * height, 1));
    s.rows = static_cast<BYTE**>(malloc(sizeof(BYTE*) * height));
    if (!s.pixels || !s.rows) {
        request->errorCode = FLT_ERR_MEMORY;
        return false;
    }
    for (size_t y = 0; y < height; ++y) s.rows[y] = s.pixels + y * width * 4;
    png_read_image(s.png, s.rows);
    BYTE* mask = s.pixels + width * 4 * height;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x)
            if (s.rows[y][4 * x + 3] >= 128) mask[y * maskRowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x & 7));
    return true;
}

LONG convert(FilterRequest* request)
{
    Session s;
    const bool maskPass = FltModuleIsMaskPass(request);
    bool decoded = runSession(request, s, maskPass ? decodeMask : decode);
    LONG result = 0;
    if (!decoded) {
        if (request->errorCode == 0) request->errorCode = FLT_ERR_UNKNOWN_TYPE;
    } else {
        const size_t width = static_cast<size_t>(request->width);
        LONG stride = request->width * (request->bitsPerPixel / 8);
        result = maskPass ? FltModuleSendMask(request, s.pixels + width * 4 * static_cast<size_t>(request->height))
                          : FltModuleSendHeader(request) && FltModuleSendRows(request, s.pixels, stride, 0, request->height);
        // A sink that stops without a code of its own (cancelling leaves one) refused the rows.
        if (!result && request->errorCode == 0) request->errorCode = FLT_ERR_NO_TYPE_ID;
    }
    s.finish();
    return result;
}

void appendToMemory(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void flushNothing(png_structp) {}

// Writes the picture into a prepared writer; false when libpng gives up (by its longjmp, which
// passes over nothing this function owns).
bool writePng(png_structp png, png_infop info, const FilterRequest* request, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(request->width), static_cast<png_uint_32>(request->height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Dots a kilometre to dots a metre.
    if (request->xResolution > 0 && request->yResolution > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(request->xResolution / 1000),
                     static_cast<png_uint_32>(request->yResolution / 1000), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// The encoded file, or false when libpng gives up.
bool encodePng(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* file)
{
    const size_t rowBytes = static_cast<size_t>(request->width) * 3;
    std::vector<png_bytep> rows(static_cast<size_t>(request->height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(rgb.data() + y * rowBytes);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool done = false;
    if (info) {
        png_set_write_fn(png, file, appendToMemory, flushNothing);
        done = writePng(png, info, request, rows.data());
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return done;
}

LONG exportPicture(FilterRequest* request) { return FltModuleExportEncoded(request, encodePng); }

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert, exportPicture);
}
