// Drawing images on devices for filters: the margins, the choice of renderer, the general
// renderer that hands the bits to the device, and the banded renderers that resample each
// band to device resolution and reduce it to the device's colours.
#include "filters/fltdrawimage.h"

#include "colour/cms.h"
#include "filters/fltreduce.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgdevicemap.h"
#include "imaging/imgdiffuse.h"
#include "imaging/imgimage.h"
#include "imaging/imgnearest.h"
#include "imaging/imgoperation.h"
#include "imaging/imgordered.h"
#include "imaging/imgpaste.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// Bands are kept below 64 KiB, as the device calls of the drawing were made for.
constexpr LONG BAND_BYTES = 65535;
constexpr DWORD ROP_PASSED_THROUGH = 0x00B8074A;

struct ImageRelease {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
using ImagePtr = std::unique_ptr<ImgImage, ImageRelease>;

struct BitmapRelease {
    void operator()(HGDIOBJ object) const
    {
        if (object != nullptr)
            DeleteObject(object);
    }
};
using GdiPtr = std::unique_ptr<std::remove_pointer_t<HGDIOBJ>, BitmapRelease>;

struct DcRelease {
    void operator()(HDC dc) const
    {
        if (dc != nullptr)
            DeleteDC(dc);
    }
};
using MemoryDcPtr = std::unique_ptr<std::remove_pointer_t<HDC>, DcRelease>;

LONG padded(LONG bytes)
{
    return (bytes + 3) & ~3;
}

LONG rowBytesOf(LONG width, LONG bitsPerPixel)
{
    return (width * bitsPerPixel + 7) / 8;
}

LONG bitsOfType(const ImgImage* image)
{
    switch (image->type) {
    case IMG_TYPE_RGB: return 24;
    case IMG_TYPE_QUAD: return 32;
    case IMG_TYPE_GREY: return 8;
    case IMG_TYPE_BIT: return 1;
    default: return image->bitsPerPixel;
    }
}

BYTE* rowOf(const ImgImage* image, LONG y)
{
    return image->pixels + static_cast<ptrdiff_t>(y) * image->rowBytes;
}

// Grows x down to a multiple of k and the width so that the same pixels stay covered and the
// width is a multiple of k.
void alignAxis(LONG* position, LONG* size, LONG k)
{
    const LONG end = *position + *size;
    *position -= *position % k;
    *size = end - *position;
    *size = (*size + k - 1) / k * k;
}

// A bitmap header with its colour table (RGBQUADs or 16-bit palette indices).
struct DibHeader {
    std::vector<BYTE> bytes;
    UINT usage = DIB_RGB_COLORS;

    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    BITMAPINFOHEADER* header() { return reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }

    void make(LONG width, LONG height, WORD bits, const RGBQUAD* colours, LONG count)
    {
        bytes.assign(sizeof(BITMAPINFOHEADER) + size_t(count) * sizeof(RGBQUAD), 0);
        BITMAPINFOHEADER* h = header();
        h->biSize = sizeof(BITMAPINFOHEADER);
        h->biWidth = width;
        h->biHeight = height;
        h->biPlanes = 1;
        h->biBitCount = bits;
        h->biCompression = BI_RGB;
        h->biClrUsed = DWORD(count);
        h->biClrImportant = DWORD(count);
        if (count > 0)
            std::memcpy(bytes.data() + sizeof(BITMAPINFOHEADER), colours, size_t(count) * sizeof(RGBQUAD));
        usage = DIB_RGB_COLORS;
    }

    // The palette-relative colours of 8-bit devices: indices 0-235 of the selected palette.
    void makePaletteIndices(LONG width, LONG height, LONG count)
    {
        make(width, height, 8, nullptr, 0);
        bytes.resize(sizeof(BITMAPINFOHEADER) + size_t(count) * sizeof(WORD));
        header()->biClrUsed = DWORD(count);
        header()->biClrImportant = DWORD(count);
        for (LONG i = 0; i < count; ++i) {
            const WORD index = WORD(i);
            std::memcpy(bytes.data() + sizeof(BITMAPINFOHEADER) + i * sizeof(WORD), &index, sizeof index);
        }
        usage = DIB_PAL_COLORS;
    }

    void setSize(LONG width, LONG height)
    {
        header()->biWidth = width;
        header()->biHeight = height;
    }
};

const RGBQUAD BLACK_WHITE[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};

void tableColours(std::vector<RGBQUAD>& out, const ImgColorTable* table)
{
    const BYTE* e = ImgTableEntries(table);
    out.assign(size_t(table->count), RGBQUAD{0, 0, 0, 0});
    for (LONG i = 0; i < table->count; ++i)
        out[size_t(i)] = RGBQUAD{e[3 * i], e[3 * i + 1], e[3 * i + 2], 0};
}

// The 256 colours of a grey image without a table, by the screen's channel view.
void greyColours(std::vector<RGBQUAD>& out, const ImgScreenContext* screen)
{
    out.assign(256, RGBQUAD{0, 0, 0, 0});
    for (int i = 0; i < 256; ++i) {
        const BYTE v = BYTE(i);
        switch (screen->previewChannel) {
        case 1: out[size_t(i)] = {v, 0, 0, 0}; break;
        case 2: out[size_t(i)] = {0, v, 0, 0}; break;
        case 3: out[size_t(i)] = {0, 0, v, 0}; break;
        case 4: out[size_t(i)] = {255, 255, v, 0}; break;
        case 5: out[size_t(i)] = {255, v, 255, 0}; break;
        case 6: out[size_t(i)] = {v, 255, 255, 0}; break;
        default: out[size_t(i)] = {v, v, v, 0}; break;
        }
    }
    if (screen->previewChannel >= 1 && screen->previewChannel <= 6)
        return;
    if (screen->colourTransform == nullptr)
        return;
    std::vector<BYTE> bgr(3 * out.size());
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&bgr[3 * i], &out[i], 3);
    CmsDisplayRgbRows(screen->colourTransform, bgr.data(), bgr.data(), int(out.size()), 1);
    for (size_t i = 0; i < out.size(); ++i)
        std::memcpy(&out[i], &bgr[3 * i], 3);
}

// Four-channel rows to blue, green, red, through the screen's transform when it has one.
void quadToRgbRows(const ImgScreenContext* screen, BYTE* rgb, LONG rgbStride, const BYTE* quad, LONG quadStride,
                   LONG width, LONG rows)
{
    for (LONG r = 0; r < rows; ++r) {
        const BYTE* in = quad + ptrdiff_t(r) * quadStride;
        BYTE* out = rgb + ptrdiff_t(r) * rgbStride;
        if (screen->colourTransform != nullptr)
            CmsCmykDisplayRgbRows(screen->colourTransform, out, in, int(width), 1);
        else
            ClrCmykRowsToRgb(in, out, int(width), 1);
    }
}

// ---- margins ---------------------------------------------------------------------------------

void paintMargins(const ImgScreenContext* screen, const ImgPaintContext* paint, HDC dc, LONG x, LONG y, LONG width,
                  LONG height, const ImgRect* covered)
{
    // covered is the image's device rectangle (bottom the topmost row), or NULL for none.
    struct Strip {
        LONG x, y, width, height;
    };
    Strip strips[4] = {};
    int count = 0;
    if (covered == nullptr) {
        strips[count++] = {x, y, width, height};
    } else {
        const LONG right = x + width, below = y + height;
        if (covered->left > x)
            strips[count++] = {x, y, std::min(covered->left, right) - x, height};
        if (covered->right + 1 < right)
            strips[count++] = {std::max(covered->right + 1, x), y, right - std::max(covered->right + 1, x), height};
        if (covered->bottom > y)
            strips[count++] = {x, y, width, std::min(covered->bottom, below) - y};
        if (covered->top + 1 < below)
            strips[count++] = {x, std::max(covered->top + 1, y), width, below - std::max(covered->top + 1, y)};
    }
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || (strips[i].width > 0 && strips[i].height > 0);
    if (!any)
        return;
    GdiPtr brush(CreateSolidBrush(RGB(screen->background[2], screen->background[1], screen->background[0])));
    if (!brush)
        return;
    // The pattern follows the picture when the paint context moves it; the remainder keeps
    // the sign of the offset.
    POINT oldOrigin{};
    SetBrushOrgEx(dc, paint->offset.x % 8, paint->offset.y % 8, &oldOrigin);
    {
        DcSelect select(dc, brush.get());
        for (int i = 0; i < count; ++i)
            if (strips[i].width > 0 && strips[i].height > 0)
                PatBlt(dc, strips[i].x, strips[i].y, strips[i].width, strips[i].height, PATCOPY);
    }
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
}

// ---- the banded renderers --------------------------------------------------------------------

enum class Work { Rgb, Quad, Grey, Indexed, Bit };

// What one banded renderer does: the format the bands are resampled into, the kernel that
// reduces them (none for 1-bit images) and the depth of the device.
struct BandRenderer {
    Work work;
    ImgDitherKernel kernel;
    LONG deviceBits;
    bool nearest = false; // the kernel reads a nearest-colour ditherer's tables, made for the call
};

ImgImage* makeWork(Work work, const ImgImage* image, LONG width, LONG height)
{
    switch (work) {
    case Work::Rgb: return ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
    case Work::Quad: return ImgCreate(IMG_TYPE_QUAD, width, height, 0, 0);
    case Work::Grey: return ImgCreate(IMG_TYPE_GREY, width, height, 0, 0);
    case Work::Indexed: return ImgCreatePaletted(image->colorTable, width, height, 8, 1, 0, 0);
    case Work::Bit: return ImgCreate(IMG_TYPE_BIT, width, height, 0, 0);
    }
    return nullptr;
}

// The buffers of one banded drawing, grown to the largest band.
struct Band {
    ImagePtr work;   // the band at device resolution in the work format
    ImagePtr quad;   // four-channel pixels before their conversion to the RGB work image
    ImagePtr output; // the reduced band in the device's format
    std::vector<SHORT> errors;
    LONG capacityWidth = 0, capacityHeight = 0;
};

bool growBand(Band& band, const BandRenderer& r, const ImgScreenContext* screen, const ImgImage* image, LONG width,
              LONG height)
{
    if (width <= band.capacityWidth && height <= band.capacityHeight)
        return true;
    width = std::max(width, band.capacityWidth);
    height = std::max(height, band.capacityHeight);
    band.work.reset(makeWork(r.work == Work::Quad ? Work::Rgb : r.work, image, width, height));
    if (!band.work)
        return false;
    if (r.work == Work::Quad) {
        band.quad.reset(makeWork(Work::Quad, image, width, height));
        if (!band.quad)
            return false;
    }
    if (r.kernel != nullptr) {
        band.output.reset(r.deviceBits == 1 ? ImgCreate(IMG_TYPE_BIT, width, height, 0, 0)
                                            : ImgCreatePaletted(screen->colorTable, width, height, r.deviceBits, 1, 0, 0));
        if (!band.output)
            return false;
        // Error slots carry from band to band along the columns, so a wider band starts over.
        band.errors.assign(3 * (size_t(width) + 4) + 24, 0);
    }
    band.capacityWidth = width;
    band.capacityHeight = height;
    return true;
}

// Resamples the source rectangle of the image into the bottom-left width x height of the
// band's work image.
bool resampleBand(Band& band, const BandRenderer& r, const ImgScreenContext* screen, const ImgImage* image,
                  const ImgRect& source, LONG width, LONG height)
{
    const ImgRect to{0, height - 1, width - 1, 0};
    if (r.work == Work::Quad) {
        if (!ImgPasteRect(nullptr, band.quad.get(), &to, image, &source, 0))
            return false;
        quadToRgbRows(screen, band.work->pixels, band.work->rowBytes, band.quad->pixels, band.quad->rowBytes, width,
                      height);
        return true;
    }
    if (r.work == Work::Indexed)
        return ImgPasteAuto(nullptr, band.work.get(), &to, image, &source) != FALSE;
    return ImgPasteRect(nullptr, band.work.get(), &to, image, &source, 0) != FALSE;
}

// A device-dependent 1-bit bitmap over the pixels of a 1-bit image; NULL for another type.
HBITMAP FltMakeMonoBitmap(const ImgImage* image)
{
    if (image == nullptr || image->type != IMG_TYPE_BIT)
        return nullptr;
    BITMAP description{};
    description.bmWidth = image->width;
    description.bmHeight = image->height;
    description.bmWidthBytes = image->rowBytes;
    description.bmPlanes = 1;
    description.bmBitsPixel = 1;
    description.bmBits = image->pixels;
    return CreateBitmapIndirect(&description);
}

// A memory context compatible with the device, whose 0 bits the device shows black and 1
// bits white.
HDC FltBeginMonoBlit(HDC dc)
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    return CreateCompatibleDC(dc);
}

// The image's rows run upward and a bitmap's downward: stretched upside down.
BOOL FltStretchMono(HDC dc, HDC memory, const ImgImage* image, LONG x, LONG y, LONG width, LONG height, DWORD rop)
{
    GdiPtr bitmap(FltMakeMonoBitmap(image));
    if (!bitmap)
        return FALSE;
    DcSelect select(memory, bitmap.get());
    return StretchBlt(dc, x, y + height - 1, width, -height, memory, 0, 0, width, height, rop);
}

LONG abs32(LONG v)
{
    return v < 0 ? -v : v;
}

BOOL renderBanded(const BandRenderer& r, ImgScreenContext* screen, ImgPaintContext* paint, HDC dc,
                  const ImgImage* image, LONG x, LONG y, LONG width, LONG height)
{
    const LONG mode = ImgGetScreenDitherMode(screen);
    // Diffusion and ordered dithering read the neighbours of the drawn pixels too.
    if (r.kernel != nullptr && (mode < 0 || mode > 1)) {
        if (x > 0)
            --x, width += 2;
        if (y > 0)
            --y, height += 2;
    }
    FltSourceRect rect{x, y, std::min(width, image->width), std::min(height, image->height)};
    FltAlignSourceRect(&rect, paint, image);
    if (rect.width <= 0 || rect.height <= 0)
        return TRUE;

    const ImgRect whole{rect.x, rect.y + rect.height - 1, rect.x + rect.width - 1, rect.y};
    LONG deviceWidth = 0, deviceHeight = 0;
    ImgMapRectToDeviceBox(paint, nullptr, nullptr, &deviceWidth, &deviceHeight, &whole);
    const LONG workBits = r.work == Work::Bit ? 1 : r.work == Work::Rgb || r.work == Work::Quad ? 24 : 8;
    const LONG deviceRowBytes = std::max<LONG>(1, padded(rowBytesOf(deviceWidth, r.work == Work::Quad ? 32 : workBits)));
    LONG bandRows = deviceHeight;
    if (int64_t(deviceRowBytes) * bandRows > BAND_BYTES)
        bandRows = std::max<LONG>(1, BAND_BYTES / deviceRowBytes);
    const LONG yDevice = abs32(paint->scaleFromY), ySource = abs32(paint->scaleToY);
    const LONG sourceRows =
        yDevice == 0 ? rect.height : std::max<LONG>(1, LONG(int64_t(bandRows) * ySource / yDevice) - 1);

    DibHeader header;
    std::vector<RGBQUAD> colours;
    if (r.kernel == nullptr) {
        header.make(1, 1, 1, BLACK_WHITE, 2);
    } else if (r.deviceBits == 8 && screen->palette != nullptr) {
        header.makePaletteIndices(1, 1, 236);
    } else if (r.deviceBits == 8) {
        // Without a palette to index, the device table's own colours.
        tableColours(colours, screen->colorTable);
        header.make(1, 1, 8, colours.data(), LONG(colours.size()));
    } else if (r.deviceBits == 4) {
        colours.resize(16);
        FltFillVgaColors(colours.data());
        header.make(1, 1, 4, colours.data(), 16);
    }
    const DWORD rop = FltRopForPaintMode(paint->paintMode);
    DcSave save(dc);
    if (screen->palette != nullptr) {
        SelectPalette(dc, screen->palette, FALSE);
        RealizePalette(dc);
    }
    MemoryDcPtr memory;
    if (r.kernel != nullptr && r.deviceBits == 1) {
        memory.reset(FltBeginMonoBlit(dc));
        if (!memory)
            return FALSE;
    }

    // The nearest-colour kernels stand in for dither modes that have no rule of their own on
    // these devices; they read the tables of a nearest-colour ditherer of the device's table.
    ImgDitherer* ditherer = screen->ditherer;
    std::unique_ptr<ImgDitherer, BOOL (*)(ImgDitherer*)> ownDitherer(nullptr, ImgDestroyDitherer);
    if (r.nearest) {
        ownDitherer.reset(ImgCreateDitherer(IMG_DITHER_NEAREST, screen->colorTable, IMG_DITHER_TO_TABLE));
        if (!ownDitherer) return FALSE;
        ditherer = ownDitherer.get();
    }
    Band band;
    BOOL result = TRUE;
    for (LONG top = rect.y + rect.height - 1; top >= rect.y && result; top -= sourceRows) {
        const LONG bottom = std::max(rect.y, top - sourceRows + 1);
        const ImgRect source{rect.x, top, rect.x + rect.width - 1, bottom};
        LONG bx = 0, by = 0, bw = 0, bh = 0;
        ImgMapRectToDeviceBox(paint, &bx, &by, &bw, &bh, &source);
        if (bw <= 0 || bh <= 0)
            continue;
        if (!growBand(band, r, screen, image, bw, bh) || !resampleBand(band, r, screen, image, source, bw, bh))
            return FALSE;
        const ImgImage* out = band.work.get();
        if (r.kernel != nullptr) {
            if (r.deviceBits == 1)
                std::memset(band.output->pixels, 0xFF, size_t(band.output->pixelBytes));
            // 1-bit devices take their phase from the source rectangle, the others from the
            // band's device position.
            const LONG phaseX = r.deviceBits == 1 ? rect.x : bx;
            const LONG phaseY = r.deviceBits == 1 ? rect.y + rect.height - 1 - top : by;
            // The band fills the bottom rows of the buffers.
            if (!r.kernel(nullptr, ditherer, band.errors.data(), bw, bh, band.output->pixels,
                          band.output->rowBytes, screen->colorTable, 0, band.work->pixels, band.work->rowBytes,
                          band.work->colorTable, phaseX, phaseY))
                return FALSE;
            out = band.output.get();
        }
        if (r.kernel != nullptr && r.deviceBits == 1) {
            result = FltStretchMono(dc, memory.get(), out, bx, by, bw, bh, rop);
        } else {
            header.setSize(out->width, bh);
            result = FltBlitDib(screen, dc, bx, by, bw, bh, 0, 0, bw, bh, out->pixels, header.info(), header.usage, rop);
        }
    }
    return result;
}

} // namespace

// ---- helpers ---------------------------------------------------------------------------------

DWORD FltRopForPaintMode(DWORD paintMode)
{
    switch (paintMode) {
    case 2: return SRCAND;
    case 3: return SRCPAINT;
    case 4: return SRCINVERT;
    case ROP_PASSED_THROUGH: return ROP_PASSED_THROUGH;
    default: return SRCCOPY;
    }
}

void FltAlignSourceRect(FltSourceRect* rect, const ImgPaintContext* paint, const ImgImage* image)
{
    if (rect == nullptr || paint == nullptr || image == nullptr)
        return;
    const LONG bits = bitsOfType(image);
    if (bits == 1) {
        const LONG shift = rect->x % 8;
        rect->x -= shift;
        rect->width += shift;
        rect->width = (rect->width / 8 + 1) * 8;
    } else if (paint->scaleFromX != 0) {
        const LONG k = abs32(paint->scaleToX) / abs32(paint->scaleFromX);
        if (k > 1)
            alignAxis(&rect->x, &rect->width, k);
    }
    if (paint->scaleFromY != 0) {
        const LONG k = abs32(paint->scaleToY) / abs32(paint->scaleFromY);
        if (k > 1) {
            alignAxis(&rect->y, &rect->height, k);
        } else if (k == 0 && paint->scaleToY != 0) {
            // Enlarged rows: one more source row on each side of the band edges.
            const LONG grow = abs32(paint->scaleFromY / paint->scaleToY);
            rect->y -= grow;
            rect->height += grow;
        }
    }
    rect->x = std::clamp<LONG>(rect->x, 0, image->width - 1);
    rect->y = std::clamp<LONG>(rect->y, 0, image->height - 1);
    rect->width = std::min(rect->width, image->width - rect->x);
    rect->height = std::min(rect->height, image->height - rect->y);
    rect->rowBytes = rowBytesOf(rect->width, bits);
    rect->paddedRowBytes = padded(rect->rowBytes);
}

void FltFillCubeColors(RGBQUAD* out236)
{
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                out236[36 * r + 6 * g + b] = RGBQUAD{BYTE(51 * b), BYTE(51 * g), BYTE(51 * r), 0};
    for (int k = 0; k < 20; ++k) {
        const BYTE v = BYTE(255 * k / 19);
        out236[216 + k] = RGBQUAD{v, v, v, 0};
    }
}

void FltFillVgaColors(RGBQUAD* out16)
{
    for (int i = 0; i < 16; ++i) {
        const int bits = i < 8 ? i : i - 8;
        const BYTE level = i < 8 ? 128 : 255;
        out16[i] = RGBQUAD{BYTE(bits & 4 ? level : 0), BYTE(bits & 2 ? level : 0), BYTE(bits & 1 ? level : 0), 0};
    }
    out16[8] = RGBQUAD{192, 192, 192, 0};
}

BOOL FltBlitDib(const ImgScreenContext* screen, HDC dc, LONG x, LONG y, LONG width, LONG height, LONG sourceX,
                LONG sourceY, LONG sourceWidth, LONG sourceHeight, const void* bits, const BITMAPINFO* header,
                UINT usage, DWORD rop)
{
    if (rop == SRCCOPY) {
        StretchDIBits(dc, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, bits, header, usage, rop);
        return TRUE;
    }
    const LONG w = abs32(width), h = abs32(height);
    GdiPtr bitmap(CreateCompatibleBitmap(dc, w, h));
    MemoryDcPtr memory(CreateCompatibleDC(dc));
    if (!bitmap || !memory)
        return FALSE;
    DcSelect select(memory.get(), bitmap.get());
    if (screen->palette != nullptr) {
        SelectPalette(memory.get(), screen->palette, FALSE);
        RealizePalette(memory.get());
    }
    const bool stretched =
        StretchDIBits(memory.get(), 0, 0, w, h, sourceX, sourceY, sourceWidth, sourceHeight, bits, header, usage,
                      SRCCOPY) != 0;
    const bool copied = BitBlt(dc, x, y, w, h, memory.get(), 0, 0, rop) != FALSE;
    return stretched && copied;
}

// ---- the general renderer --------------------------------------------------------------------

BOOL FltRenderGeneral(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height)
{
    FltSourceRect rect{x, y, width, height};
    FltAlignSourceRect(&rect, paint, image);
    if (rect.width <= 0 || rect.height <= 0)
        return TRUE;
    // Whole image rows go to the device, the rectangle's columns picked by the source x; a
    // band is kept below 64 KiB and, when the rows shrink, to whole groups of shrunk rows.
    const bool quad = image->type == IMG_TYPE_QUAD;
    const LONG outBits = quad ? 24 : bitsOfType(image);
    const LONG outRowBytes = padded(rowBytesOf(image->width, outBits));
    LONG bandRows = rect.height;
    if (int64_t(outRowBytes) * bandRows > BAND_BYTES) {
        bandRows = std::max<LONG>(1, BAND_BYTES / outRowBytes);
        const LONG yDevice = abs32(paint->scaleFromY), ySource = abs32(paint->scaleToY);
        if (yDevice != 0 && yDevice < ySource) {
            const LONG k = ySource / yDevice;
            bandRows = std::max(k, bandRows / k * k);
        }
    }

    DibHeader header;
    std::vector<RGBQUAD> colours;
    switch (image->type) {
    case IMG_TYPE_RGB:
    case IMG_TYPE_QUAD:
        header.make(image->width, bandRows, 24, nullptr, 0);
        break;
    case IMG_TYPE_GREY:
        if (image->colorTable != nullptr)
            tableColours(colours, image->colorTable);
        else
            greyColours(colours, screen);
        header.make(image->width, bandRows, 8, colours.data(), LONG(colours.size()));
        break;
    case IMG_TYPE_BIT:
        header.make(image->width, bandRows, 1, BLACK_WHITE, 2);
        break;
    case IMG_TYPE_PALETTED:
        if (image->colorTable == nullptr)
            return FALSE;
        // The image's own colours: its indices mean nothing in another table.
        tableColours(colours, image->colorTable);
        header.make(image->width, bandRows, WORD(image->bitsPerPixel), colours.data(), LONG(colours.size()));
        break;
    default:
        return FALSE;
    }
    const bool transformRgb = image->type == IMG_TYPE_RGB && screen->colourTransform != nullptr;
    std::vector<BYTE> buffer;
    if (quad || transformRgb)
        buffer.resize(size_t(outRowBytes) * size_t(bandRows));
    const DWORD rop = FltRopForPaintMode(paint->paintMode);
    BOOL result = TRUE;
    for (LONG top = rect.y + rect.height - 1; top >= rect.y && result; top -= bandRows) {
        const LONG bottom = std::max(rect.y, top - bandRows + 1);
        const LONG rows = top - bottom + 1;
        const BYTE* bits = rowOf(image, bottom);
        if (quad) {
            quadToRgbRows(screen, buffer.data(), outRowBytes, bits, image->rowBytes, image->width, rows);
            bits = buffer.data();
        } else if (transformRgb) {
            std::memcpy(buffer.data(), bits, size_t(outRowBytes) * size_t(rows));
            CmsDisplayRgbRows(screen->colourTransform, buffer.data(), buffer.data(), int(image->width), int(rows));
            bits = buffer.data();
        }
        const ImgRect source{rect.x, top, rect.x + rect.width - 1, bottom};
        LONG bx = 0, by = 0, bw = 0, bh = 0;
        ImgMapRectToDeviceBox(paint, &bx, &by, &bw, &bh, &source);
        header.setSize(image->width, rows);
        result = StretchDIBits(dc, bx, by, bw, bh, rect.x, 0, rect.width, rows, bits, header.info(), DIB_RGB_COLORS,
                               rop) != 0;
    }
    return result;
}

// ---- the banded renderers --------------------------------------------------------------------

namespace {

// The renderer of an 8-bit device: diffusion and ordered dithering by their rules; the dither
// modes without a rule of their own on these devices take the nearest colours.
BandRenderer rendererOn8(LONG mode, Work work, ImgDitherKernel diffuse, ImgDitherKernel ordered,
                         ImgDitherKernel nearest)
{
    if (mode == IMG_DITHER_DIFFUSION) return {work, diffuse, 8};
    if (mode == IMG_DITHER_BAYER) return {work, ordered, 8};
    return {work, nearest, 8, true};
}

// The renderers whose dither mode 2 diffuses and whose every other mode takes one other kernel.
BOOL renderDiffusedOr(Work work, LONG deviceBits, ImgDitherKernel diffuse, ImgDitherKernel other,
                      ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height)
{
    const ImgDitherKernel kernel = ImgGetScreenDitherMode(screen) == IMG_DITHER_DIFFUSION ? diffuse : other;
    return renderBanded({work, kernel, deviceBits}, screen, paint, dc, image, x, y, width, height);
}

} // namespace

BOOL FltRenderMono(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                   LONG width, LONG height)
{
    return renderBanded({Work::Bit, nullptr, 1}, screen, paint, dc, image, x, y, width, height);
}

BOOL FltRenderRgbOn8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height)
{
    const LONG mode = ImgGetScreenDitherMode(screen);
    const BandRenderer r = rendererOn8(mode, Work::Rgb, FltDiffuseRgbToCube, FltOrderedRgbToCube,
                                       ImgNearestRgbToCube);
    return renderBanded(r, screen, paint, dc, image, x, y, width, height);
}

BOOL FltRender32On8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height)
{
    const LONG mode = ImgGetScreenDitherMode(screen);
    const BandRenderer r = rendererOn8(mode, Work::Quad, FltDiffuseRgbToCube, FltOrderedRgbToCube,
                                       ImgNearestRgbToCube);
    return renderBanded(r, screen, paint, dc, image, x, y, width, height);
}

BOOL FltRenderGreyOn8(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height)
{
    const LONG mode = ImgGetScreenDitherMode(screen);
    const BandRenderer r = rendererOn8(mode, Work::Grey, FltDiffuseGreyToCube, FltOrderedGreyToCube,
                                       ImgNearestGreyToCube);
    return renderBanded(r, screen, paint, dc, image, x, y, width, height);
}

BOOL FltRenderRgbOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height)
{
    return renderDiffusedOr(Work::Rgb, 4, FltDiffuseRgbToVga4, FltOrderedRgbToVga4, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRender32On4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height)
{
    return renderDiffusedOr(Work::Quad, 4, FltDiffuseRgbToVga4, FltOrderedRgbToVga4, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRenderGreyOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height)
{
    const LONG mode = ImgGetScreenDitherMode(screen);
    const ImgDitherKernel k = mode == IMG_DITHER_DIFFUSION                      ? FltDiffuseGreyToVga4
                              : mode == IMG_DITHER_BAYER || mode == IMG_DITHER_VGA ? FltOrderedGreyToVga4
                                                                                 : ImgNearestGreyToVga4;
    return renderBanded({Work::Grey, k, 4}, screen, paint, dc, image, x, y, width, height);
}

BOOL FltRenderIndexedOn4(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x,
                         LONG y, LONG width, LONG height)
{
    return renderDiffusedOr(Work::Indexed, 4, FltDiffuseIndexedToVga4, FltOrderedIndexedToVga4, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRenderRgbOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                     LONG width, LONG height)
{
    return renderDiffusedOr(Work::Rgb, 1, ImgDiffuseRgbToMono, ImgOrderedRgbToMono, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRender32On1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                    LONG width, LONG height)
{
    return renderDiffusedOr(Work::Quad, 1, ImgDiffuseRgbToMono, ImgOrderedRgbToMono, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRenderGreyOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x, LONG y,
                      LONG width, LONG height)
{
    return renderDiffusedOr(Work::Grey, 1, ImgDiffuseGreyToMono, ImgOrderedGreyToMono, screen, paint, dc, image, x,
                            y, width, height);
}

BOOL FltRenderIndexedOn1(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, const ImgImage* image, LONG x,
                         LONG y, LONG width, LONG height)
{
    return renderDiffusedOr(Work::Indexed, 1, ImgDiffuseIndexedToMono, ImgOrderedIndexedToMono, screen, paint, dc, image, x,
                            y, width, height);
}

// ---- the entry -------------------------------------------------------------------------------

namespace {

using Renderer = BOOL (*)(ImgScreenContext*, ImgPaintContext*, HDC, const ImgImage*, LONG, LONG, LONG, LONG);

// The renderer for the device depth, the dither mode and the image; NULL when a paletted image
// of other than 8 bits meets a 1- or 4-bit device, which draws nothing.
Renderer chooseRenderer(LONG depth, LONG mode, const ImgImage* image)
{
    struct Row {
        Renderer rgb, quad, grey, indexed;
    };
    static const Row on1{FltRenderRgbOn1, FltRender32On1, FltRenderGreyOn1, FltRenderIndexedOn1};
    static const Row on4{FltRenderRgbOn4, FltRender32On4, FltRenderGreyOn4, FltRenderIndexedOn4};
    static const Row on8{FltRenderRgbOn8, FltRender32On8, FltRenderGreyOn8, FltRenderGeneral};
    const Row* row = nullptr;
    if (mode != IMG_DITHER_NEAREST) {
        if (depth == 1)
            row = &on1;
        else if (depth == 4 || (depth == 8 && mode == IMG_DITHER_VGA))
            row = &on4;
        else if (depth == 8)
            row = &on8;
    }
    if (row == nullptr)
        return FltRenderGeneral;
    switch (image->type) {
    case IMG_TYPE_RGB: return row->rgb;
    case IMG_TYPE_QUAD: return row->quad;
    case IMG_TYPE_GREY: return row->grey;
    case IMG_TYPE_BIT: return FltRenderMono;
    case IMG_TYPE_PALETTED:
        if (depth == 8)
            return FltRenderGeneral;
        return image->bitsPerPixel == 8 ? row->indexed : nullptr;
    default: return FltRenderGeneral;
    }
}

} // namespace

BOOL FltDrawImageOnDevice(ImgScreenContext* screen, ImgPaintContext* paint, HDC dc, LONG x, LONG y, LONG width,
                          LONG height, const ImgImage* image)
{
    if (screen == nullptr || paint == nullptr || dc == nullptr || image == nullptr || image->pixels == nullptr)
        return FALSE;
    const LONG mode = ImgGetScreenDitherMode(screen);
    ImgRect inImage{};
    ImgMapRect(&inImage, paint, x, y, width, height);
    inImage.left = std::max<LONG>(inImage.left, 0);
    inImage.bottom = std::max<LONG>(inImage.bottom, 0);
    inImage.right = std::min(inImage.right, image->width - 1);
    inImage.top = std::min(inImage.top, image->height - 1);
    const bool empty = inImage.right < inImage.left || inImage.top < inImage.bottom;
    ImgRect covered{};
    if (!empty)
        ImgMapRectToDevice(&covered, paint, &inImage);
    paintMargins(screen, paint, dc, x, y, width, height, empty ? nullptr : &covered);
    if (empty)
        return TRUE;
    const Renderer renderer = chooseRenderer(screen->depth, mode, image);
    if (renderer == nullptr)
        return TRUE;
    return renderer(screen, paint, dc, image, inImage.left, inImage.bottom, inImage.right - inImage.left + 1,
                    inImage.top - inImage.bottom + 1);
}
