// PNG output through libpng.
#include "platform/gdi/png.h"

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"

#include <png.h>

#include <cstdio>
#include <vector>

using namespace platform;

namespace {

bool writePng(const Surface& surface, const RECT& area, const char* path)
{
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    if (!path || width <= 0 || height <= 0)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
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
