// The TIFF filter module: reads a page of a TIFF file with libtiff (the first, or the one the
// request's page number chooses; the pages can be browsed). 8-bit grey pages arrive
// as 8-bit grey and 8-bit paletted pages as 8-bit paletted images, read by rows; every other kind
// libtiff can turn into colour (RGB, other depths, tiled pages, CMYK, YCbCr, CIE L*a*b*) arrives as
// 24-bit blue, green, red through libtiff's RGBA reader, and grey or RGB pages of samples that
// reader does not take (12 bits, floating point) through libtiff's rows, scaled to 8 bits; an alpha
// sample makes the second page the picture's mask, set where a pixel is at least half opaque, and
// the colours, which images keep without alpha, arrive composed over white by their alpha. The
// orientation tag is applied: a page stored mirrored, upside down or turned by a quarter arrives
// upright, the turned ones with width and height exchanged. Sizes are checked before anything is
// allocated, and libtiff's own allocations are bounded.
//
// Export writes the rendered picture as one LZW-compressed 8-bit red, green, blue page at the
// request's resolution in dots an inch.

#include "filters/fltmodule.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// libtiff's largest single allocation: the largest image's RGBA raster and some room.
constexpr tmsize_t kLargestAllocation = tmsize_t(256) << 20;

tmsize_t readProc(thandle_t handle, void* out, tmsize_t count)
{
    if (count <= 0) return 0;
    return static_cast<tmsize_t>(FltModuleRead(*static_cast<FltModuleReader*>(handle), out, static_cast<size_t>(count)));
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* reader = static_cast<FltModuleReader*>(handle);
    toff_t base = whence == SEEK_CUR ? reader->position : whence == SEEK_END ? reader->size : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return static_cast<toff_t>(-1);
    // Offsets past the end are kept: reads there return nothing, which libtiff reports.
    if (offset > static_cast<toff_t>(-1) - base) return static_cast<toff_t>(-1);
    reader->position = static_cast<size_t>(base + offset);
    return base + offset;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<FltModuleReader*>(handle)->size; }

// The source is in memory already: libtiff reads strips straight from it.
int mapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* reader = static_cast<FltModuleReader*>(handle);
    *base = const_cast<BYTE*>(reader->data);
    *size = reader->size;
    return 1;
}

void unmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are not shown: a failed call is reported through the request's code.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

enum class PageKind { Grey, Paletted, Colour };

struct Page {
    FltModuleReader reader{};
    TIFF* tiff = nullptr;
    LONG width = 0; // as shown, after the orientation
    LONG height = 0;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    LONG sourceBits = 0;
    PageKind kind = PageKind::Colour;
    bool whiteIsZero = false;
    bool alpha = false;      // a colour page with an alpha sample
    bool associated = false; // whose colours are stored multiplied by the alpha
    // A page of samples the RGBA reader does not take (wider than 8 bits but not 16, or
    // floating point), read in strips and scaled here: its layout.
    bool scaled = false;
    uint16_t bits = 0;
    uint16_t samples = 0;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t photometric = 0;
    BYTE palette[256 * 3] = {};
    LONG paletteCount = 0;
    LONG pageCount = 1; // the file's pages

    ~Page()
    {
        if (tiff) TIFFClose(tiff);
    }
};

bool openTiff(const FilterRequest* request, Page& p)
{
    if (!FltModuleStartReader(request, p.reader)) return false;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kLargestAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    p.tiff = TIFFClientOpenExt("source", "r", &p.reader, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                               unmapProc, options);
    TIFFOpenOptionsFree(options);
    return p.tiff != nullptr;
}

// Colour maps hold 16-bit values; some writers store 8-bit values in them, which shows as no
// entry reaching 256.
void readColourMap(Page& p)
{
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (!TIFFGetField(p.tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) return;
    int shift = 0;
    for (int i = 0; i < 256; ++i)
        if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) shift = 8;
    for (int i = 0; i < 256; ++i) {
        p.palette[i * 3] = static_cast<BYTE>(red[i] >> shift);
        p.palette[i * 3 + 1] = static_cast<BYTE>(green[i] >> shift);
        p.palette[i * 3 + 2] = static_cast<BYTE>(blue[i] >> shift);
    }
    p.paletteCount = 256;
}

// Pages of grey (with or without alpha) or RGB (with or without alpha) in strips whose samples
// are unsigned integers of up to 16 bits or floating-point numbers of 32 or 64 bits: libtiff
// reads their rows, which are scaled to 8 bits here.
bool scaledSamplesOk(Page& p, uint16_t bits, uint16_t samples, uint16_t photometric, uint16_t extraCount)
{
    TIFFGetFieldDefaulted(p.tiff, TIFFTAG_SAMPLEFORMAT, &p.sampleFormat);
    TIFFGetFieldDefaulted(p.tiff, TIFFTAG_PLANARCONFIG, &p.planar);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const uint16_t colours = grey ? 1 : photometric == PHOTOMETRIC_RGB ? 3 : 0;
    const bool integer = p.sampleFormat == SAMPLEFORMAT_UINT && bits >= 1 && bits <= 16;
    const bool floating = p.sampleFormat == SAMPLEFORMAT_IEEEFP && (bits == 32 || bits == 64);
    if (colours == 0 || (!integer && !floating) || TIFFIsTiled(p.tiff) || samples < colours ||
        samples - colours != extraCount || samples > 8)
        return false;
    p.scaled = true;
    p.bits = bits;
    p.samples = samples;
    p.photometric = photometric;
    return true;
}

// Opens the file in the request's view and reads its first page's description.
bool readPage(const FilterRequest* request, Page& p)
{
    if (!openTiff(request, p)) return false;
    // The file's pages are its directories; the chosen one is read.
    const tdir_t directories = TIFFNumberOfDirectories(p.tiff);
    p.pageCount = directories > 0 ? static_cast<LONG>(directories) : 1;
    const LONG chosen = FltModuleChosenPicture(request, p.pageCount);
    if (chosen > 0 && !TIFFSetDirectory(p.tiff, static_cast<tdir_t>(chosen))) return false;
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, orientation = 0;
    if (!TIFFGetField(p.tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(p.tiff, TIFFTAG_IMAGELENGTH, &height) ||
        !TIFFGetField(p.tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    TIFFGetFieldDefaulted(p.tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(p.tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(p.tiff, TIFFTAG_ORIENTATION, &orientation);
    if (!FltModuleSizeAllowed(width, height)) return false;
    if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT) orientation = ORIENTATION_TOPLEFT;
    p.orientation = orientation;
    p.width = static_cast<LONG>(FltModuleOrientationTurns(orientation) ? height : width);
    p.height = static_cast<LONG>(FltModuleOrientationTurns(orientation) ? width : height);
    p.sourceBits = bits * samples;
    // Rows are read as stored only when stored top row first, left to right; the RGBA reader
    // turns other pages round.
    bool byRows = bits == 8 && samples == 1 && orientation == ORIENTATION_TOPLEFT && !TIFFIsTiled(p.tiff) &&
                  TIFFScanlineSize(p.tiff) == static_cast<tmsize_t>(width);
    if (byRows && (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE)) {
        p.kind = PageKind::Grey;
        p.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
        for (int i = 0; i < 256; ++i) p.palette[i * 3] = p.palette[i * 3 + 1] = p.palette[i * 3 + 2] = static_cast<BYTE>(i);
        p.paletteCount = 256;
        return true;
    }
    if (byRows && photometric == PHOTOMETRIC_PALETTE) {
        readColourMap(p);
        p.kind = PageKind::Paletted;
        return p.paletteCount == 256;
    }
    char message[1024];
    p.kind = PageKind::Colour;
    uint16_t extraCount = 0;
    uint16_t* extra = nullptr;
    if (TIFFGetField(p.tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) && extra) {
        for (uint16_t i = 0; i < extraCount && !p.alpha; ++i) {
            p.alpha = extra[i] == EXTRASAMPLE_ASSOCALPHA || extra[i] == EXTRASAMPLE_UNASSALPHA;
            p.associated = extra[i] == EXTRASAMPLE_ASSOCALPHA;
            // The RGBA reader multiplies unassociated colours by their alpha; told the alpha is
            // associated it hands them over as stored.
            if (extra[i] == EXTRASAMPLE_UNASSALPHA) {
                std::vector<uint16_t> kinds(extra, extra + extraCount);
                kinds[i] = EXTRASAMPLE_ASSOCALPHA;
                if (!TIFFSetField(p.tiff, TIFFTAG_EXTRASAMPLES, extraCount, kinds.data())) return false;
            }
        }
    }
    if (TIFFRGBAImageOK(p.tiff, message)) return true;
    return scaledSamplesOk(p, bits, samples, photometric, extraCount);
}

// Dots per inch or centimetre as dots per kilometre; 0 (unknown) when missing or absurd.
LONG dotsPerKilometre(TIFF* tiff, ttag_t tag)
{
    float resolution = 0;
    uint16_t unit = RESUNIT_INCH;
    if (!TIFFGetField(tiff, tag, &resolution)) return 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!(resolution > 0 && resolution <= 50000)) return 0;
    if (unit == RESUNIT_INCH) return static_cast<LONG>(resolution * 1000000.0 / 25.4 + 0.5);
    if (unit == RESUNIT_CENTIMETER) return static_cast<LONG>(resolution * 100000.0 + 0.5);
    return 0;
}

bool describe(FilterRequest* request, const Page& p)
{
    request->width = p.width;
    request->height = p.height;
    request->sourceBitsPerPixel = p.sourceBits;
    request->bitsPerPixel = p.kind == PageKind::Colour ? 24 : 8;
    request->pageCount = p.pageCount;
    request->maskPage = nullptr;
    if (p.alpha) FltModuleNameMaskPage(request);
    request->xResolution = dotsPerKilometre(p.tiff, TIFFTAG_XRESOLUTION);
    request->yResolution = dotsPerKilometre(p.tiff, TIFFTAG_YRESOLUTION);
    return FltModuleSetPalette(request, p.palette, p.kind == PageKind::Colour ? 0 : p.paletteCount);
}

LONG openSource(FilterRequest* request)
{
    Page p;
    if (!readPage(request, p)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    return describe(request, p) ? 1 : FltModuleFail(request, FLT_ERR_MEMORY);
}

// Reads the 8-bit rows of a grey or paletted page; grey pages whose 0 is white are turned
// round so 0 is black.
bool readRows(Page& p, BYTE* pixels)
{
    for (LONG y = 0; y < p.height; ++y) {
        BYTE* row = pixels + static_cast<size_t>(y) * p.width;
        if (TIFFReadScanline(p.tiff, row, static_cast<uint32_t>(y), 0) < 0) return false;
        if (p.whiteIsZero)
            for (LONG x = 0; x < p.width; ++x) row[x] = static_cast<BYTE>(255 - row[x]);
    }
    return true;
}

// The sample of a row at the index (pixel times samples a pixel plus the sample, or the pixel
// alone in a plane of its own) scaled to 8 bits: integers by their largest value, floating-point
// numbers from 0 to 1.
template <typename T>
T sampleAt(const BYTE* row, size_t index)
{
    T value;
    memcpy(&value, row + index * sizeof(T), sizeof(T));
    return value;
}

BYTE scaledSample(const Page& p, const BYTE* row, size_t index)
{
    if (p.sampleFormat == SAMPLEFORMAT_IEEEFP) {
        const double value = (p.bits == 32 ? sampleAt<float>(row, index) : sampleAt<double>(row, index)) * 255 + 0.5;
        return static_cast<BYTE>(!(value > 0) ? 0 : value > 255 ? 255 : value);
    }
    uint32_t value;
    if (p.bits == 16) {
        value = sampleAt<uint16_t>(row, index);
    } else {
        // Narrower and odd widths are packed most significant bit first.
        const size_t first = index * p.bits;
        value = 0;
        for (size_t bit = first; bit < first + p.bits; ++bit) value = value << 1 | ((row[bit / 8] >> (7 - bit % 8)) & 1);
    }
    const uint32_t most = (1u << p.bits) - 1;
    return static_cast<BYTE>((value * 255 + most / 2) / most);
}

// Reads a page of scaled samples into the raster as the RGBA reader packs it, rows as stored.
bool readScaled(Page& p, uint32_t* raster, uint32_t width, uint32_t height)
{
    const tmsize_t lineBytes = TIFFScanlineSize(p.tiff);
    const uint16_t planes = p.planar == PLANARCONFIG_SEPARATE ? p.samples : 1;
    const size_t perPixel = planes == 1 ? p.samples : 1;
    if (lineBytes <= 0 || static_cast<uint64_t>(lineBytes) * 8 < uint64_t(width) * perPixel * p.bits) return false;
    std::vector<BYTE> line(static_cast<size_t>(lineBytes));
    const bool grey = p.photometric != PHOTOMETRIC_RGB;
    const uint16_t colours = grey ? 1 : 3;
    for (uint16_t plane = 0; plane < planes; ++plane) {
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(p.tiff, line.data(), y, plane) < 0) return false;
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t& pixel = raster[size_t(y) * width + x];
                if (plane == 0) pixel = 0xFF000000u;
                for (uint16_t sample = plane; sample < (planes == 1 ? p.samples : plane + 1); ++sample) {
                    BYTE value = scaledSample(p, line.data(), planes == 1 ? size_t(x) * p.samples + sample : x);
                    if (sample >= colours) {
                        // The first extra sample is the alpha.
                        if (sample == colours && p.alpha) pixel = (pixel & 0x00FFFFFFu) | uint32_t(value) << 24;
                    } else if (grey) {
                        if (p.photometric == PHOTOMETRIC_MINISWHITE) value = static_cast<BYTE>(255 - value);
                        pixel = (pixel & 0xFF000000u) | value | uint32_t(value) << 8 | uint32_t(value) << 16;
                    } else {
                        pixel = (pixel & ~(0xFFu << (8 * sample))) | uint32_t(value) << (8 * sample);
                    }
                }
            }
        }
    }
    return true;
}

// Reads the page as RGBA into the raster, upright and top row first. libtiff's reader only
// mirrors, so it reads the rows as stored and they are put in their places here.
bool readRgba(Page& p, uint32_t* raster)
{
    const bool swap = FltModuleOrientationTurns(p.orientation);
    const uint32_t storedWidth = static_cast<uint32_t>(swap ? p.height : p.width);
    const uint32_t storedHeight = static_cast<uint32_t>(swap ? p.width : p.height);
    if (p.orientation == ORIENTATION_TOPLEFT)
        return p.scaled ? readScaled(p, raster, storedWidth, storedHeight)
                        : TIFFReadRGBAImageOriented(p.tiff, storedWidth, storedHeight, raster, ORIENTATION_TOPLEFT, 1) != 0;
    const size_t count = static_cast<size_t>(storedWidth) * storedHeight;
    auto* stored = static_cast<uint32_t*>(malloc(count * 4));
    if (!stored) return false;
    // Told the page is stored upright, the reader hands the rows over as they are.
    bool read = p.scaled ? readScaled(p, stored, storedWidth, storedHeight)
                         : TIFFSetField(p.tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                               TIFFReadRGBAImageOriented(p.tiff, storedWidth, storedHeight, stored, ORIENTATION_TOPLEFT, 1) != 0;
    TIFFSetField(p.tiff, TIFFTAG_ORIENTATION, p.orientation);
    if (read)
        for (size_t r = 0; r < storedHeight; ++r)
            for (size_t c = 0; c < storedWidth; ++c)
                raster[FltModuleShownIndex(p.orientation, r, c, storedWidth, storedHeight)] =
                    stored[r * storedWidth + c];
    free(stored);
    return read;
}

// A colour component stored multiplied by its alpha, divided by it again (rounded, at most 255);
// a transparent pixel keeps what it holds.
BYTE unmultiplied(uint32_t component, uint32_t alpha)
{
    if (alpha == 0 || alpha == 255) return static_cast<BYTE>(component);
    uint32_t value = (component * 255 + alpha / 2) / alpha;
    return static_cast<BYTE>(value > 255 ? 255 : value);
}

// Reads the page as RGBA top row first and packs it in place into blue, green, red rows.
bool readColour(Page& p, BYTE* pixels)
{
    auto* raster = reinterpret_cast<uint32_t*>(pixels);
    if (!readRgba(p, raster)) return false;
    size_t count = static_cast<size_t>(p.width) * p.height;
    // Each pixel's three bytes go no further than its own four, so nothing is overwritten
    // before it is read.
    // Images keep no alpha: the colours of a page with alpha are composed over white.
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = raster[i];
        uint32_t alpha = p.associated ? TIFFGetA(v) : 255;
        const uint32_t shown = p.alpha ? TIFFGetA(v) : 255;
        pixels[i * 3] = FltModuleOverWhite(unmultiplied(TIFFGetB(v), alpha), shown);
        pixels[i * 3 + 1] = FltModuleOverWhite(unmultiplied(TIFFGetG(v), alpha), shown);
        pixels[i * 3 + 2] = FltModuleOverWhite(unmultiplied(TIFFGetR(v), alpha), shown);
    }
    return true;
}

// The mask page of a page with alpha: the pixels at least half opaque are shown.
LONG convertMask(FilterRequest* request, Page& p)
{
    if (!p.alpha) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    const size_t count = static_cast<size_t>(p.width) * p.height;
    const size_t rowBytes = (static_cast<size_t>(p.width) + 7) / 8;
    auto* raster = static_cast<uint32_t*>(malloc(count * 4));
    auto* mask = static_cast<BYTE*>(calloc(rowBytes * p.height, 1));
    LONG result = 0;
    if (!raster || !mask) {
        FltModuleFail(request, FLT_ERR_MEMORY);
    } else if (!readRgba(p, raster)) {
        FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    } else {
        for (LONG y = 0; y < p.height; ++y)
            for (LONG x = 0; x < p.width; ++x)
                if (TIFFGetA(raster[static_cast<size_t>(y) * p.width + x]) >= 128)
                    mask[y * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x & 7));
        result = FltModuleSendMask(request, mask) ? 1 : FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    }
    free(mask);
    free(raster);
    return result;
}

LONG convert(FilterRequest* request)
{
    Page p;
    if (!readPage(request, p)) return FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    if (!describe(request, p)) return FltModuleFail(request, FLT_ERR_MEMORY);
    if (FltModuleIsMaskPass(request)) return convertMask(request, p);
    bool colour = p.kind == PageKind::Colour;
    size_t count = static_cast<size_t>(p.width) * p.height;
    auto* pixels = static_cast<BYTE*>(malloc(count * (colour ? 4 : 1)));
    if (!pixels) return FltModuleFail(request, FLT_ERR_MEMORY);
    LONG result = 0;
    if (!(colour ? readColour(p, pixels) : readRows(p, pixels)))
        FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
    else if (FltModuleSendHeader(request) &&
             FltModuleSendRows(request, pixels, p.width * (request->bitsPerPixel / 8), 0, p.height))
        result = 1;
    else
        FltModuleFail(request, FLT_ERR_NO_TYPE_ID);
    free(pixels);
    return result;
}

} // namespace

namespace {

// The file being written, grown as libtiff writes and seeks.
struct TiffOutput {
    std::vector<BYTE> bytes;
    size_t position = 0;
};

tmsize_t tiffOutRead(thandle_t handle, void* out, tmsize_t count)
{
    auto* file = static_cast<TiffOutput*>(handle);
    const size_t left = file->position < file->bytes.size() ? file->bytes.size() - file->position : 0;
    const size_t n = std::min(left, static_cast<size_t>(std::max<tmsize_t>(count, 0)));
    memcpy(out, file->bytes.data() + file->position, n);
    file->position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t tiffOutWrite(thandle_t handle, void* data, tmsize_t count)
{
    auto* file = static_cast<TiffOutput*>(handle);
    if (count < 0) return -1;
    const size_t end = file->position + static_cast<size_t>(count);
    if (end > file->bytes.size()) file->bytes.resize(end);
    memcpy(file->bytes.data() + file->position, data, static_cast<size_t>(count));
    file->position = end;
    return count;
}

toff_t tiffOutSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TiffOutput*>(handle);
    const toff_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->bytes.size() : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return static_cast<toff_t>(-1);
    file->position = static_cast<size_t>(base + offset);
    return base + offset;
}

toff_t tiffOutSize(thandle_t handle) { return static_cast<TiffOutput*>(handle)->bytes.size(); }
int tiffOutNoMap(thandle_t, void**, toff_t*) { return 0; }
void tiffOutNoUnmap(thandle_t, void*, toff_t) {}

bool encodeTiff(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* out)
{
    TiffOutput output;
    TiffOutput* file = &output;
    TIFF* tiff = TIFFClientOpen("export", "w", file, tiffOutRead, tiffOutWrite, tiffOutSeek, closeProc, tiffOutSize,
                                tiffOutNoMap, tiffOutNoUnmap);
    if (!tiff) return false;
    const uint32_t width = static_cast<uint32_t>(request->width), height = static_cast<uint32_t>(request->height);
    bool done = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height) &&
                TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
                TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
                TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
                TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // Dots a kilometre to dots an inch.
    if (done && request->xResolution > 0 && request->yResolution > 0)
        done = TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
               TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(request->xResolution / 39370.07874015748)) &&
               TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(request->yResolution / 39370.07874015748));
    for (uint32_t y = 0; done && y < height; ++y)
        done = TIFFWriteScanline(tiff, const_cast<BYTE*>(rgb.data()) + static_cast<size_t>(y) * width * 3, y, 0) == 1;
    done = done && TIFFWriteDirectory(tiff);
    TIFFClose(tiff);
    if (done) out->swap(output.bytes);
    return done;
}

LONG exportPicture(FilterRequest* request) { return FltModuleExportEncoded(request, encodeTiff); }

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert, exportPicture, FltModuleBrowsePages);
}
