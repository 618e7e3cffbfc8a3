// DIB headers, colour tables, and DIB memory seen as surfaces.
#include "platform/gdi/dib.h"

#include "platform/gdi/palette.h"

#include <cstring>

namespace platform {

const DWORD kMasks565[3] = {0xF800, 0x07E0, 0x001F};
const DWORD kMasks888[3] = {0xFF0000, 0x00FF00, 0x0000FF};

namespace {

// Larger DIBs are refused rather than risking overflow in size arithmetic.
constexpr size_t kMaxDibBytes = size_t(1) << 30;

const DWORD kMasks555[3] = {0x7C00, 0x03E0, 0x001F};

bool sameMasks(const DWORD* a, const DWORD* b)
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

} // namespace

bool DibReadInfo(const BITMAPINFO* info, UINT usage, DeviceContext* dc, DibInfo& out)
{
    out = DibInfo();
    if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS))
        return false;
    DWORD size = info->bmiHeader.biSize;
    const uint8_t* table = nullptr;
    size_t tableCount = 0;
    if (size == sizeof(BITMAPCOREHEADER)) {
        const auto* core = reinterpret_cast<const BITMAPCOREHEADER*>(info);
        out.core = true;
        out.width = core->bcWidth;
        out.height = core->bcHeight;
        out.bitCount = core->bcBitCount;
        if (core->bcPlanes != 1 || (out.bitCount != 1 && out.bitCount != 4 && out.bitCount != 8 &&
                                    out.bitCount != 24))
            return false;
        table = reinterpret_cast<const uint8_t*>(info) + size;
        tableCount = out.bitCount <= 8 ? (size_t(1) << out.bitCount) : 0;
    } else if (size >= sizeof(BITMAPINFOHEADER)) {
        const BITMAPINFOHEADER& h = info->bmiHeader;
        out.width = h.biWidth;
        out.topDown = h.biHeight < 0;
        if (h.biHeight == INT32_MIN)
            return false;
        out.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        out.bitCount = h.biBitCount;
        if (h.biPlanes != 1)
            return false;
        switch (out.bitCount) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
        }
        table = reinterpret_cast<const uint8_t*>(info) + size;
        if (h.biCompression == BI_BITFIELDS) {
            DWORD masks[3];
            std::memcpy(masks, table, sizeof masks);
            out.rgb565 = out.bitCount == 16 && sameMasks(masks, kMasks565);
            bool known = out.bitCount == 16 ? out.rgb565 || sameMasks(masks, kMasks555)
                                            : out.bitCount == 32 && sameMasks(masks, kMasks888);
            if (!known)
                return false;
            table += sizeof masks;
            out.headerBytes += sizeof masks;
        } else if (h.biCompression != BI_RGB) {
            return false;
        }
        if (out.bitCount <= 8) {
            size_t full = size_t(1) << out.bitCount;
            tableCount = h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full;
        }
    } else {
        return false;
    }
    if (out.width <= 0 || out.height <= 0)
        return false;
    out.stride = DibStride(out.width, out.bitCount);
    if (out.stride > kMaxDibBytes / static_cast<size_t>(out.height))
        return false;
    size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : (out.core ? 3 : 4);
    out.headerBytes += size + tableCount * entryBytes;
    if (usage == DIB_PAL_COLORS) {
        PaletteObject* palette = dc ? &DcPalette(*dc) : nullptr;
        for (size_t i = 0; i < tableCount; ++i) {
            WORD index;
            std::memcpy(&index, table + 2 * i, 2);
            out.paletteIndices.push_back(index);
            COLORREF c = palette ? palette->colourOf(index) : 0;
            out.colours.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
        }
    } else {
        for (size_t i = 0; i < tableCount; ++i) {
            const uint8_t* e = table + i * entryBytes;
            out.colours.push_back(RGBQUAD{e[0], e[1], e[2], 0});
        }
    }
    // Indices past a short table read as black.
    if (out.bitCount <= 8)
        out.colours.resize(size_t(1) << out.bitCount, RGBQUAD{0, 0, 0, 0});
    return true;
}

std::unique_ptr<Surface> DibSurface(const DibInfo& info, const void* bits)
{
    auto* base = static_cast<uint8_t*>(const_cast<void*>(bits));
    auto stride = static_cast<std::ptrdiff_t>(info.stride);
    uint8_t* first = info.topDown ? base : base + stride * (info.height - 1);
    auto surface = std::make_unique<Surface>(info.width, info.height, info.bitCount, first,
                                             info.topDown ? stride : -stride);
    surface->colours() = info.colours;
    surface->setRgb565(info.rgb565);
    return surface;
}

std::vector<RGBQUAD> DibDefaultColours(int bitCount)
{
    std::vector<RGBQUAD> colours;
    auto add = [&](int r, int g, int b) {
        colours.push_back(RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0});
    };
    if (bitCount == 1) {
        add(0, 0, 0);
        add(255, 255, 255);
    } else if (bitCount == 4) {
        static const int standard[16][3] = {
            {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
            {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},
            {255, 255, 0}, {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : standard)
            add(c[0], c[1], c[2]);
    } else if (bitCount == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    add(r * 51, g * 51, b * 51);
        // Forty greys between the cube's levels.
        for (int k = 0; k < 40; ++k)
            add(5 + 6 * k, 5 + 6 * k, 5 + 6 * k);
    }
    return colours;
}

bool DibDeviceLayoutKnown(int planes, int bitsPerPixel)
{
    return planes == 1 && (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
                           bitsPerPixel == 24 || bitsPerPixel == 32);
}

bool DibFromDeviceBitmap(int width, int height, int rowBytes, int planes, int bitsPerPixel, const uint8_t* rows,
                         size_t size, const COLORREF colours[2], std::vector<uint8_t>* packed)
{
    packed->clear();
    if (!DibDeviceLayoutKnown(planes, bitsPerPixel) || width <= 0 || height <= 0 || width > 32767 || height > 32767 || !rows)
        return false;
    const size_t used = (size_t(width) * size_t(bitsPerPixel) + 7) / 8;
    if (rowBytes < 0 || size_t(rowBytes) < used || size / size_t(rowBytes) < size_t(height))
        return false;
    std::vector<RGBQUAD> table;
    if (bitsPerPixel == 1)
        for (int i = 0; i < 2; ++i)
            table.push_back(RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0});
    else if (bitsPerPixel <= 8)
        table = DibDefaultColours(bitsPerPixel);
    const size_t stride = DibStride(width, bitsPerPixel);
    const size_t headerBytes = sizeof(BITMAPINFOHEADER) + table.size() * sizeof(RGBQUAD);
    packed->assign(headerBytes + stride * size_t(height), 0);
    const BITMAPINFOHEADER header = DibRgbHeader(width, height, bitsPerPixel);
    std::memcpy(packed->data(), &header, sizeof header);
    if (!table.empty())
        std::memcpy(packed->data() + sizeof header, table.data(), table.size() * sizeof(RGBQUAD));
    for (int y = 0; y < height; ++y)
        std::memcpy(packed->data() + headerBytes + stride * size_t(height - 1 - y), rows + size_t(rowBytes) * size_t(y),
                    used);
    return true;
}

BITMAPINFOHEADER DibRgbHeader(int width, int height, int bitCount)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(DibStride(width, bitCount) * static_cast<size_t>(height));
    return header;
}

} // namespace platform
