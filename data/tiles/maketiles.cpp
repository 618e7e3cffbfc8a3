// Writes the tile list of the program directory's custom folder: the images the full-colour
// pattern picker offers, as 24-bit bitmap files in the folder "tiles", and the list "tiles.ini"
// that names them:
//
//     maketiles <tiles folder>
//
// Every tile is 64 by 64 pixels and repeats without a seam.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 64;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    int red, green, blue;
};

using Painter = Rgb (*)(int x, int y);

Rgb mix(Rgb a, Rgb b, double t)
{
    return {static_cast<int>(a.red + (b.red - a.red) * t), static_cast<int>(a.green + (b.green - a.green) * t),
            static_cast<int>(a.blue + (b.blue - a.blue) * t)};
}

struct Tile {
    const char* name;
    Painter paint;
};

// The shipped tiles, in the order the picker shows them.
const Tile kTiles[] = {
    {"bricks.bmp",
     [](int x, int y) {
         const int row = y / 16;
         const int shifted = (x + (row % 2) * 16) % 32;
         const bool mortar = y % 16 == 15 || shifted == 31;
         return mortar ? Rgb{200, 196, 186} : Rgb{160 + (row * 13) % 30, 62, 40};
     }},
    {"checks.bmp",
     [](int x, int y) { return ((x / 16) + (y / 16)) % 2 ? Rgb{32, 80, 160} : Rgb{236, 240, 250}; }},
    {"stripes.bmp",
     [](int x, int y) { return ((x + y) / 8) % 2 ? Rgb{250, 196, 40} : Rgb{40, 40, 48}; }},
    {"dots.bmp",
     [](int x, int y) {
         const int dx = x % 16 - 8, dy = y % 16 - 8;
         return dx * dx + dy * dy < 20 ? Rgb{220, 40, 90} : Rgb{255, 246, 236};
     }},
    {"waves.bmp",
     [](int x, int y) {
         const double wave = std::sin(2 * kPi * x / kSide) * 6;
         const int band = static_cast<int>(std::floor((y + wave) / 8));
         return (band % 2 + 2) % 2 ? Rgb{20, 120, 170} : Rgb{150, 210, 230};
     }},
    {"sky.bmp",
     [](int x, int y) {
         const double t = 0.5 + 0.5 * std::cos(2 * kPi * y / kSide) * std::cos(2 * kPi * x / kSide);
         return mix(Rgb{90, 150, 230}, Rgb{245, 248, 255}, t);
     }},
};

void put32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

std::vector<unsigned char> bitmap(Painter paint)
{
    const uint32_t rowBytes = kSide * 3;
    const uint32_t bits = rowBytes * kSide;
    std::vector<unsigned char> out = {'B', 'M'};
    put32(out, 54 + bits);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, kSide);
    put32(out, kSide);
    out.insert(out.end(), {1, 0, 24, 0});
    put32(out, 0);
    put32(out, bits);
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    // Rows bottom up, pixels blue, green, red.
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; ++x) {
            const Rgb c = paint(x, y);
            out.insert(out.end(), {static_cast<unsigned char>(c.blue), static_cast<unsigned char>(c.green),
                                   static_cast<unsigned char>(c.red)});
        }
    return out;
}

bool write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: maketiles <tiles folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string list = "[Tiles]\r\nnTiles=" + std::to_string(std::size(kTiles)) + "\r\n";
    for (size_t i = 0; i < std::size(kTiles); ++i) {
        const std::vector<unsigned char> bytes = bitmap(kTiles[i].paint);
        if (!write(folder / kTiles[i].name, std::string(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "maketiles: cannot write %s\n", kTiles[i].name);
            return 1;
        }
        list += std::to_string(i) + "=" + kTiles[i].name + "\r\n";
    }
    list += "defaultTile=0\r\n";
    if (!write(folder / "tiles.ini", list)) {
        std::fprintf(stderr, "maketiles: cannot write tiles.ini\n");
        return 1;
    }
    return 0;
}
