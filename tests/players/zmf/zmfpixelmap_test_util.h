// Pixel-map ("PM") files built in tests, as another writer of the other byte order stores its
// images.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zmftest {

inline void putBe16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

inline void putBe32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    putBe16(b, at, static_cast<uint16_t>(v >> 16));
    putBe16(b, at + 2, static_cast<uint16_t>(v));
}

// A pixel map: width x height pixels of pixelSize bits, rows of rowBytes, its colour table
// (red, green, blue) for indexed maps, and the rows top first.
struct PixelMap {
    int16_t width;
    int16_t height;
    uint16_t pixelType;
    uint16_t pixelSize;
    uint16_t rowBytes;
    std::vector<std::array<uint8_t, 3>> table;
    std::vector<uint8_t> rows;
    uint16_t packing = 0;
    uint32_t dpi = 72;

    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> b(14 + 52, 0);
        b[0] = 'P';
        b[1] = 'M';
        putBe32(b, 10, 14);
        putBe32(b, 14, 68);
        putBe16(b, 14 + 4, static_cast<uint16_t>(rowBytes | 0x8000));
        putBe16(b, 14 + 10, static_cast<uint16_t>(height));
        putBe16(b, 14 + 12, static_cast<uint16_t>(width));
        putBe16(b, 14 + 16, packing);
        putBe32(b, 14 + 24, dpi);
        putBe32(b, 14 + 28, dpi);
        putBe16(b, 14 + 32, pixelType);
        putBe16(b, 14 + 34, pixelSize);
        putBe32(b, 14 + 44, 52);
        if (pixelType == 0) {
            b.resize(b.size() + 8, 0);
            putBe16(b, b.size() - 2, static_cast<uint16_t>(table.size() - 1));
            for (size_t i = 0; i < table.size(); ++i) {
                const size_t at = b.size();
                b.resize(at + 8, 0);
                putBe16(b, at, static_cast<uint16_t>(i));
                for (int c = 0; c < 3; ++c)
                    putBe16(b, at + 2 + 2 * c, static_cast<uint16_t>(table[i][c] * 257));
            }
        }
        b.insert(b.end(), rows.begin(), rows.end());
        putBe32(b, 2, static_cast<uint32_t>(b.size()));
        return b;
    }
};

} // namespace zmftest
