// Bitmap objects: device-dependent bitmaps and DIB sections, and the calls on their bits.
#include "platform/gdi/bitmap.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Larger bitmaps are refused (with ERROR_NOT_ENOUGH_MEMORY) rather than risking overflow.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

bool sizeAcceptable(int width, int height)
{
    return width > 0 && height > 0 && int64_t(width) * height <= kMaxPixels;
}

HBITMAP addBitmap(std::shared_ptr<BitmapObject> bitmap)
{
    return static_cast<HBITMAP>(GdiHandleAdd(std::move(bitmap)));
}

size_t rowBytes(const Surface& surface)
{
    auto stride = surface.stride();
    return static_cast<size_t>(stride < 0 ? -stride : stride);
}

} // namespace

BitmapObject::BitmapObject(int width, int height, int bitCount)
    : m_surface(std::make_shared<Surface>(width, height, bitCount == 1 ? 1 : 32, 2))
{
}

BitmapObject::BitmapObject(const BITMAPINFOHEADER& header, std::vector<uint8_t> memory,
                           std::vector<RGBQUAD> colours)
    : m_isDib(true), m_dibMemory(std::move(memory)), m_header(header)
{
    int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    auto stride = static_cast<std::ptrdiff_t>(DibStride(header.biWidth, header.biBitCount));
    uint8_t* first = header.biHeight < 0 ? m_dibMemory.data() : m_dibMemory.data() + stride * (height - 1);
    m_surface = std::make_shared<Surface>(header.biWidth, height, header.biBitCount, first,
                                          header.biHeight < 0 ? stride : -stride);
    m_surface->colours() = std::move(colours);
    m_surface->setRgb565(header.biBitCount == 16 && header.biCompression == BI_BITFIELDS);
}

HGDIOBJ BitmapObject::selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me)
{
    if (dc.kind() != DcKind::Memory)
        return nullptr;
    HGDIOBJ old = SwapSlot(dc.state().bitmap, self, me);
    dc.setSurface(m_surface);
    return old;
}

int BitmapObject::getObjectData(int size, void* buffer) const
{
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = m_surface->width();
    bm.bmHeight = m_surface->height();
    bm.bmWidthBytes = static_cast<LONG>(rowBytes(*m_surface));
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(m_surface->bitCount());
    if (!m_isDib)
        return CopyObjectData(&bm, sizeof bm, size, buffer);
    bm.bmBits = const_cast<uint8_t*>(m_dibMemory.data());
    if (size < static_cast<int>(sizeof(DIBSECTION)) && buffer)
        return CopyObjectData(&bm, sizeof bm, size, buffer);
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = m_header;
    ds.dsBmih.biSizeImage = static_cast<DWORD>(m_dibMemory.size());
    if (m_surface->rgb565())
        std::copy(kMasks565, kMasks565 + 3, ds.dsBitfields);
    return CopyObjectData(&ds, sizeof ds, size, buffer);
}

BitmapObject* BitmapFromHandle(HBITMAP bitmap)
{
    return GdiHandleGet<BitmapObject>(bitmap).get();
}

} // namespace platform

using namespace platform;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (width == 0 || height == 0)
        return static_cast<HBITMAP>(DefaultBitmapSlot().handle);
    // Device bitmaps are monochrome or 32-bit colour. Other colour depths (a palette screen's
    // 8 bits, say) get a 32-bit bitmap when they come without bits to interpret.
    bool colourDepth = bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24;
    if (width < 0 || height < 0 || planes != 1 ||
        (bitCount != 1 && bitCount != 32 && !(colourDepth && !bits))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!sizeAcceptable(width, height)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto bitmap = std::make_shared<BitmapObject>(width, height, static_cast<int>(bitCount));
    HBITMAP handle = addBitmap(bitmap);
    if (bits) {
        const Surface& s = *bitmap->surface();
        SetBitmapBits(handle, static_cast<DWORD>(rowBytes(s) * static_cast<size_t>(s.height())), bits);
    }
    return handle;
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    HBITMAP handle = CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes,
                                  bitmap->bmBitsPixel, nullptr);
    // The caller's rows are bmWidthBytes apart, which may differ from ours.
    BitmapObject* object = handle ? BitmapFromHandle(handle) : nullptr;
    if (object && bitmap->bmBits && bitmap->bmWidthBytes > 0 && !object->isStock()) {
        Surface& s = *object->surface();
        size_t copy = std::min(rowBytes(s), static_cast<size_t>(bitmap->bmWidthBytes));
        for (int y = 0; y < s.height(); ++y)
            std::memcpy(s.row(y), static_cast<const uint8_t*>(bitmap->bmBits) + static_cast<size_t>(y) * bitmap->bmWidthBytes, copy);
    }
    return handle;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return nullptr;
    // A memory DC makes bitmaps like the one selected into it: a fresh memory DC holds the
    // 1x1 monochrome bitmap, so its compatible bitmaps are monochrome.
    int bitCount = 32;
    if (dc->kind() == DcKind::Memory && dc->surface() && dc->surface()->bitCount() == 1)
        bitCount = 1;
    return CreateBitmap(width, height, 1, static_cast<UINT>(bitCount), nullptr);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits)
{
    BitmapObject* object = BitmapFromHandle(bitmap);
    if (!object || count < 0)
        return 0;
    const Surface& s = *object->surface();
    size_t row = rowBytes(s);
    size_t total = row * static_cast<size_t>(s.height());
    if (!bits)
        return static_cast<LONG>(total);
    size_t remaining = std::min(total, static_cast<size_t>(count));
    auto* out = static_cast<uint8_t*>(bits);
    for (int y = 0; y < s.height() && remaining; ++y) {
        size_t n = std::min(row, remaining);
        std::memcpy(out, s.row(y), n);
        out += n;
        remaining -= n;
    }
    return static_cast<LONG>(out - static_cast<uint8_t*>(bits));
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits)
{
    BitmapObject* object = BitmapFromHandle(bitmap);
    if (!object || !bits || object->isStock())
        return 0;
    Surface& s = *object->surface();
    size_t row = rowBytes(s);
    size_t remaining = std::min(row * static_cast<size_t>(s.height()), static_cast<size_t>(count));
    const auto* in = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < s.height() && remaining; ++y) {
        size_t n = std::min(row, remaining);
        std::memcpy(s.row(y), in, n);
        in += n;
        remaining -= n;
    }
    return static_cast<LONG>(in - static_cast<const uint8_t*>(bits));
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size)
{
    BitmapObject* object = BitmapFromHandle(bitmap);
    if (!object || !size)
        return FALSE;
    *size = object->dimension();
    return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old)
{
    BitmapObject* object = BitmapFromHandle(bitmap);
    if (!object)
        return FALSE;
    if (old)
        *old = object->dimension();
    object->dimension() = SIZE{width, height};
    return TRUE;
}
