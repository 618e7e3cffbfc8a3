// Writes the pattern file of the program directory's custom folder with the program's own
// pattern file code: the two-colour patterns the pattern pickers offer when the user has made
// none. It runs at build time over a private configuration whose custom folder is a private
// folder, and copies the file made there to the output:
//
//     makepatterns <output file>
//
// Every pattern is 16 by 16 pixels, so the pattern editor opens each of them.
#include "data/privateconfig.h"
#include "fills/patternfile.h"
#include "foundation/mem.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr int kSide = 16;

// Whether pixel (x, y) of a pattern is black; y counts from the top row.
using Shape = bool (*)(int x, int y);

int distance(int a, int b)
{
    return a > b ? a - b : b - a;
}

// The shipped patterns, in the order the pickers show them.
const Shape kPatterns[] = {
    [](int x, int y) { return ((x + y) & 1) == 0; },                              // fine checks
    [](int x, int y) { return x % 2 == 0 && y % 2 == 0; },                        // 25 percent
    [](int x, int y) { return !(x % 2 == 0 && y % 2 == 0); },                     // 75 percent
    [](int x, int y) { return x % 4 == 0 && y % 4 == 0; },                        // dots
    [](int, int y) { return y % 4 == 0; },                                        // horizontal lines
    [](int x, int) { return x % 4 == 0; },                                        // vertical lines
    [](int x, int y) { return (x + y) % 8 == 0; },                                // rising diagonals
    [](int x, int y) { return (x - y + kSide) % 8 == 0; },                        // falling diagonals
    [](int x, int y) { return (x + y) % 8 == 0 || (x - y + kSide) % 8 == 0; },    // diagonal cross
    [](int x, int y) { return x % 8 == 0 || y % 8 == 0; },                        // grid
    [](int x, int y) { return ((x / 8) + (y / 8)) % 2 == 0; },                    // large checks
    [](int, int y) { return y % 8 < 4; },                                         // wide bands
    [](int x, int) { return x % 8 < 4; },                                         // wide columns
    [](int x, int y) { return x % 8 < 2 || y % 8 < 2; },                          // plaid
    [](int x, int y) {                                                            // bricks
        return y % 8 == 0 || (y < 8 ? x % 16 == 0 : (x + 8) % 16 == 0);
    },
    [](int x, int y) { return y % 8 == distance(x % 8, 4); },                     // zigzag
    [](int x, int y) { return (x / 4 + y / 4) % 2 == 0 ? y % 4 == 0 : x % 4 == 0; }, // weave
    [](int x, int y) { return distance(x, 8) + distance(y, 8) == 6; },            // diamond
    [](int x, int y) {                                                            // ring
        const int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
        return d >= 25 && d <= 40;
    },
    [](int x, int y) { return x % 8 < 4 ? (x + y) % 8 == 0 : (x - y + kSide) % 8 == 0; }, // herringbone
    [](int x, int y) { return (y + (x % 16 < 8 ? x % 8 : 7 - x % 8)) % 8 == 0; },  // waves
    [](int x, int y) { return ((x * 7 + y * 13) ^ (x * y)) % 11 == 0; },          // confetti
    [](int x, int y) { return y % 8 == 7 || (x + (y / 8) * 8) % 16 == 0; },       // shingles
    [](int x, int y) { return distance(x % 8, 4) + distance(y % 8, 4) <= 1; },    // studs
};

// A pattern block of the shape: a bit 0 shows black, rows padded to 16 bits.
MemHandle makePattern(Shape shape)
{
    BYTE bits[PatternBitsSize(kSide, kSide)] = {};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (!shape(x, y))
                bits[y * 2 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return PatternCreate(kSide, kSide, bits);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepatterns <output file>\n");
        return 2;
    }
    PrivateFolder folder("makepatterns");
    if (!PrivateConfigurationStart(folder) || !MemInit() || !PatFileStartup()) {
        std::fprintf(stderr, "makepatterns: no configuration\n");
        return 1;
    }
    int nFailures = 0;
    for (Shape shape : kPatterns) {
        MemHandle block = makePattern(shape);
        nFailures += block && PatFileAdd(block) >= 0 ? 0 : 1;
        MemFree(block);
    }
    PatFileShutdown();
    MemTerm();
    std::error_code error;
    std::filesystem::copy_file(folder.Path() + "/custom/ORVEXTSL.BPT", argv[1],
                               std::filesystem::copy_options::overwrite_existing, error);
    if (nFailures || error) {
        std::fprintf(stderr, "makepatterns: the pattern file could not be written\n");
        return 1;
    }
    return 0;
}
