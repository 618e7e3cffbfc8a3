// The JPEG filter module: opens a JPEG source that the manager mapped, reports its size and
// depth, and on conversion decodes it with libjpeg and delivers the rows one by one to the
// request's row sink: grey images as 8-bit grey, colour and ink (CMYK, YCCK) images as 24-bit
// blue, green, red. A camera's orientation in the EXIF block turns the picture upright, as far as
// the block can be read: a block cut short or out of its bounds leaves the picture as stored.
// Arithmetic-coded pictures are read as libjpeg reads them.
// A warning about damaged frame data (a stream that ends early, a bad code, a segment cut short)
// fails the conversion instead of filling the rest of the picture with grey. Markers the decoder
// does not need (EXIF, XMP, colour profiles, multi-picture data and what follows the picture) are
// passed over: bytes between the markers before the frame, an unknown JFIF revision or Adobe
// transform and a damaged colour profile do not stop a picture whose frame data is sound.
//
// Export writes the rendered picture as a baseline colour JPEG of quality 90, its colour at full
// resolution, at the request's resolution in dots an inch.

#include "filters/fltmodule.h"

#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h> // the message codes

#include <csetjmp>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// libjpeg's working memory for one picture is bounded as its size is.
constexpr long kMaxDecoderMemory = 256L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    bool readingHeader; // the markers before the first scan are being read
};

[[noreturn]] void onError(j_common_ptr info) { longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings about the markers around the picture, which the picture's data does not need.
bool aboutMarkers(const ErrorManager& errors)
{
    switch (errors.base.msg_code) {
    case JWRN_EXTRANEOUS_DATA: return errors.readingHeader;
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC: return true;
    default: return false;
    }
}

void onMessage(j_common_ptr info, int level)
{
    const auto& errors = *reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && !aboutMarkers(errors)) onError(info); // any other warning means damaged data
}

struct Session {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    bool created = false;
    JSAMPLE* row = nullptr;
    BYTE* shown = nullptr; // the upright picture of a turned one

    void finish()
    {
        free(row);
        free(shown);
        if (created) jpeg_destroy_decompress(&info);
    }
};

typedef bool (*SessionStep)(FilterRequest* request, Session& s);

// The orientation (1 to 8) in the EXIF block of an application 1 marker: the first directory's
// orientation entry, a short. 1 (upright) when there is none or the block cannot be read that
// far; a directory claiming more entries than the block holds is read as far as it goes.
int exifOrientation(const jpeg_decompress_struct& info)
{
    static const BYTE kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    constexpr unsigned kOrientationTag = 0x0112, kShort = 3;
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 14 || memcmp(m->data, kExif, 6) != 0) continue;
        const BYTE* t = m->data + 6;
        const size_t n = m->data_length - 6;
        const bool big = t[0] == 'M' && t[1] == 'M';
        if (!big && !(t[0] == 'I' && t[1] == 'I')) return 1;
        auto u16 = [&](size_t at) { return big ? unsigned(t[at] << 8 | t[at + 1]) : unsigned(t[at] | t[at + 1] << 8); };
        auto u32 = [&](size_t at) { return big ? (size_t(u16(at)) << 16 | u16(at + 2)) : (size_t(u16(at + 2)) << 16 | u16(at)); };
        const size_t directory = u32(4);
        if (directory > n || n - directory < 2) return 1;
        const size_t count = std::min<size_t>(u16(directory), (n - directory - 2) / 12);
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = directory + 2 + i * 12;
            if (u16(entry) != kOrientationTag) continue;
            const unsigned value = u16(entry + 8);
            return u16(entry + 2) == kShort && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
        return 1;
    }
    return 1;
}

// The header's density in dots per kilometre; 0 (unknown) when the unit is none or the value
// does not fit the request's 32-bit field.
LONG dotsPerKilometre(int unit, unsigned density)
{
    double perKilometre = unit == 1 ? density * 39370.07874015748 : unit == 2 ? density * 100000.0 : 0.0;
    return perKilometre <= 2147483647.0 ? static_cast<LONG>(perKilometre) : 0;
}

// Reads the header into the request. Called inside the session's error frame.
bool describe(FilterRequest* request, Session& s)
{
    s.errors.readingHeader = true;
    jpeg_read_header(&s.info, TRUE);
    s.errors.readingHeader = false;
    if (!FltModuleSizeAllowed(s.info.image_width, s.info.image_height)) return false;
    const bool turns = FltModuleOrientationTurns(exifOrientation(s.info));
    request->width = static_cast<LONG>(turns ? s.info.image_height : s.info.image_width);
    request->height = static_cast<LONG>(turns ? s.info.image_width : s.info.image_height);
    request->sourceBitsPerPixel = 8 * s.info.num_components;
    request->pageCount = 1;
    request->xResolution = dotsPerKilometre(s.info.density_unit, s.info.X_density);
    request->yResolution = dotsPerKilometre(s.info.density_unit, s.info.Y_density);
    if (s.info.jpeg_color_space == JCS_GRAYSCALE) {
        BYTE ramp[256 * 3];
        for (int i = 0; i < 256; ++i) ramp[i * 3] = ramp[i * 3 + 1] = ramp[i * 3 + 2] = static_cast<BYTE>(i);
        request->bitsPerPixel = 8;
        s.info.out_color_space = JCS_GRAYSCALE;
        return FltModuleSetPalette(request, ramp, 256);
    }
    if (s.info.num_components == 4) {
        // libjpeg turns YCCK into CMYK; the ink is turned into light row by row.
        s.info.out_color_space = JCS_CMYK;
    } else if (s.info.num_components == 3) {
        s.info.out_color_space = JCS_EXT_BGR;
    } else {
        return false;
    }
    request->bitsPerPixel = 24;
    return FltModuleSetPalette(request, nullptr, 0);
}

// Turns a row of ink (four bytes a pixel) into blue, green, red in place. Files with the Adobe
// marker store the ink inverted, as the programs that write it do.
void inkToLight(JSAMPLE* row, size_t width, bool inverted)
{
    for (size_t x = 0; x < width; ++x) {
        const JSAMPLE* ink = row + x * 4;
        unsigned c = ink[0], m = ink[1], y = ink[2], k = ink[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        JSAMPLE* light = row + x * 3;
        light[0] = static_cast<JSAMPLE>((y * k + 127) / 255);
        light[1] = static_cast<JSAMPLE>((m * k + 127) / 255);
        light[2] = static_cast<JSAMPLE>((c * k + 127) / 255);
    }
}

// Hands rows to the sink; false, with the sink's code (or none) in the request, when it stops.
bool sendRows(FilterRequest* request, const BYTE* rows, size_t rowBytes, LONG first, LONG count)
{
    if (FltModuleSendRows(request, rows, static_cast<LONG>(rowBytes), first, count)) return true;
    if (request->errorCode == 0) request->errorCode = FLT_ERR_NO_TYPE_ID;
    return false;
}

// Decodes and delivers the rows: as they are decoded for an upright picture, else all of them
// put in their upright places first. Called inside the session's error frame.
bool decode(FilterRequest* request, Session& s)
{
    if (!describe(request, s)) return false;
    const int orientation = exifOrientation(s.info);
    jpeg_start_decompress(&s.info);
    const bool ink = s.info.out_color_space == JCS_CMYK;
    const size_t pixelBytes = ink ? 3 : static_cast<size_t>(s.info.output_components);
    const size_t storedWidth = s.info.output_width, storedHeight = s.info.output_height;
    const size_t rowBytes = static_cast<size_t>(request->width) * pixelBytes;
    const bool turns = FltModuleOrientationTurns(orientation);
    if (pixelBytes != static_cast<size_t>(request->bitsPerPixel / 8) ||
        static_cast<size_t>(request->width) != (turns ? storedHeight : storedWidth) ||
        static_cast<size_t>(request->height) != (turns ? storedWidth : storedHeight))
        return false;
    if (ink && s.info.output_components != 4) return false;
    s.row = static_cast<JSAMPLE*>(malloc(storedWidth * s.info.output_components));
    if (s.row && orientation != 1) s.shown = static_cast<BYTE*>(malloc(rowBytes * request->height));
    if (!s.row || (orientation != 1 && !s.shown)) {
        request->errorCode = FLT_ERR_MEMORY;
        return false;
    }
    if (!FltModuleSendHeader(request)) return false;
    while (s.info.output_scanline < s.info.output_height) {
        const size_t y = s.info.output_scanline;
        JSAMPROW rows[1] = {s.row};
        if (jpeg_read_scanlines(&s.info, rows, 1) != 1) return false;
        if (ink) inkToLight(s.row, s.info.output_width, s.info.saw_Adobe_marker);
        if (orientation == 1) {
            if (!sendRows(request, s.row, rowBytes, static_cast<LONG>(y), 1)) return false;
            continue;
        }
        for (size_t x = 0; x < storedWidth; ++x)
            memcpy(s.shown + FltModuleShownIndex(orientation, y, x, storedWidth, storedHeight) * pixelBytes,
                   s.row + x * pixelBytes, pixelBytes);
    }
    jpeg_finish_decompress(&s.info);
    return orientation == 1 || sendRows(request, s.shown, rowBytes, 0, request->height);
}

// Starts the session on the mapped source and runs the step inside libjpeg's error frame.
bool runSession(FilterRequest* request, Session& s, SessionStep step)
{
    if (!request->sourceView || request->sourceSize < 4) return false;
    s.info.err = jpeg_std_error(&s.errors.base);
    s.errors.base.error_exit = onError;
    s.errors.base.emit_message = onMessage;
    if (setjmp(s.errors.jump) != 0) return false;
    jpeg_create_decompress(&s.info);
    s.created = true;
    s.info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&s.info, static_cast<const unsigned char*>(request->sourceView), request->sourceSize);
    jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);
    return step(request, s);
}

LONG finishWith(FilterRequest* request, Session& s, bool done)
{
    s.finish();
    if (done) return 1;
    if (request->errorCode == 0) request->errorCode = FLT_ERR_UNKNOWN_TYPE;
    return 0;
}

LONG openSource(FilterRequest* request)
{
    Session s;
    return finishWith(request, s, runSession(request, s, describe));
}

LONG convert(FilterRequest* request)
{
    Session s;
    return finishWith(request, s, runSession(request, s, decode));
}

} // namespace

namespace {

constexpr int kExportQuality = 90;

// Compresses the picture into the prepared compressor; false when libjpeg gives up (by its
// longjmp, which passes over nothing this function owns).
bool writeJpeg(jpeg_compress_struct& info, ErrorManager& errors, const FilterRequest* request,
               const std::vector<BYTE>& rgb)
{
    if (setjmp(errors.jump) != 0) return false;
    info.image_width = static_cast<JDIMENSION>(request->width);
    info.image_height = static_cast<JDIMENSION>(request->height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kExportQuality, TRUE);
    // Colour at full resolution: drawn pictures have sharp colour edges, which halved colour
    // planes blur.
    for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    // Dots a kilometre to dots an inch.
    if (request->xResolution > 0 && request->yResolution > 0) {
        info.density_unit = 1;
        info.X_density = static_cast<UINT16>(request->xResolution / 39370.07874015748 + 0.5);
        info.Y_density = static_cast<UINT16>(request->yResolution / 39370.07874015748 + 0.5);
    }
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(request->width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// The encoded file, or false when libjpeg gives up. The memory destination's buffer is
// libjpeg's to grow and ours to free.
bool encodeJpeg(const FilterRequest* request, const std::vector<BYTE>& rgb, std::vector<BYTE>* file)
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    const bool done = writeJpeg(info, errors, request, rgb);
    if (done) file->assign(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return done;
}

LONG exportPicture(FilterRequest* request) { return FltModuleExportEncoded(request, encodeJpeg); }

} // namespace

extern "C" __attribute__((visibility("default"))) LONG FilterEntry(LONG message, FilterRequest* request)
{
    return FltModuleDispatch(message, request, openSource, convert, exportPicture);
}
