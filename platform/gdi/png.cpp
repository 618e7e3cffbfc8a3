// PNG output through libpng.
#include "platform/gdi/png.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/region.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

// Pictures from other programs larger than this on a side are refused rather than allocated.
constexpr png_uint_32 kPngMaxSide = 32767;


// Where encoded bytes go: a file, or a string in memory.
struct PngSink {
    FILE* file = nullptr;
    std::string* bytes = nullptr;
};

void writeToSink(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->bytes)
        sink->bytes->append(reinterpret_cast<const char*>(data), length);
    else if (std::fwrite(data, 1, length, sink->file) != length)
        png_error(png, "write failed");
}

void flushSink(png_structp png)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (sink->file)
        std::fflush(sink->file);
}

bool encodePng(const Surface& surface, const RECT& area, PngSink* sink)
{
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, sink, writeToSink, flushSink);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                COLORREF c = surface.colourFromPixel(surface.getPixel(x, y));
                size_t i = static_cast<size_t>(x - area.left) * 3;
                row[i] = GetRValue(c);
                row[i + 1] = GetGValue(c);
                row[i + 2] = GetBValue(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return ok;
}

bool writePng(const Surface& surface, const RECT& area, const char* path)
{
    if (!path || area.right <= area.left || area.bottom <= area.top)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    PngSink sink{file, nullptr};
    bool ok = encodePng(surface, area, &sink);
    return std::fclose(file) == 0 && ok;
}

} // namespace

BOOL GdiSavePng(HDC hdc, const char* path)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !dc->surface())
        return FALSE;
    const Surface& s = *dc->surface();
    RECT area{0, 0, s.width(), s.height()};
    if (dc->visibleRegion()) {
        RegionData visible = *dc->visibleRegion();
        visible.intersect(RegionData(area));
        area = visible.box();
    }
    return writePng(s, area, path);
}

BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path)
{
    BitmapObject* object = BitmapFromHandle(bitmap);
    if (!object)
        return FALSE;
    const Surface& s = *object->surface();
    return writePng(s, RECT{0, 0, s.width(), s.height()}, path);
}

bool GdiPngFromDib(const void* packed, size_t size, std::string* png)
{
    png->clear();
    DibInfo info;
    if (!packed || size < sizeof(BITMAPINFOHEADER) ||
        !DibReadInfo(static_cast<const BITMAPINFO*>(packed), DIB_RGB_COLORS, nullptr, info))
        return false;
    // The header says how much follows it; a block shorter than that is not read past its end.
    if (info.headerBytes > size || info.imageBytes() > size - info.headerBytes)
        return false;
    std::unique_ptr<Surface> surface = DibSurface(info, static_cast<const uint8_t*>(packed) + info.headerBytes);
    PngSink sink{nullptr, png};
    if (!surface || !encodePng(*surface, RECT{0, 0, info.width, info.height}, &sink)) {
        png->clear();
        return false;
    }
    return true;
}

bool GdiDibFromPng(const void* data, size_t size, std::vector<uint8_t>* packed)
{
    packed->clear();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&image, data, size))
        return false;
    // Transparent pixels are laid on white, as a picture shows on a page.
    image.format = PNG_FORMAT_BGR;
    const png_color white{255, 255, 255};
    if (image.width == 0 || image.height == 0 || image.width > kPngMaxSide || image.height > kPngMaxSide) {
        png_image_free(&image);
        return false;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    const size_t stride = DibStride(width, 24);
    const BITMAPINFOHEADER header = DibRgbHeader(width, height, 24);
    packed->resize(sizeof header + header.biSizeImage);
    std::memcpy(packed->data(), &header, sizeof header);
    // A negative row stride lays the rows bottom-up, as a DIB keeps them (libpng starts from the
    // end of the buffer).
    uint8_t* pixels = packed->data() + sizeof header;
    if (!png_image_finish_read(&image, &white, pixels, -static_cast<png_int_32>(stride), nullptr)) {
        png_image_free(&image);
        packed->clear();
        return false;
    }
    return true;
}
