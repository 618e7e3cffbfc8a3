// Writes the colour library files of the program directory's data folder with the program's own
// palette file code:
//
//     makepalettes <data folder>
//
// Each library is made from a rule rather than a list: the RGB palette is a 6 x 6 x 6 cube of
// screen colours; library 1 numbered process colours round the hue circle in five strengths;
// library 2 the mixes of two process inks; library 8 tints of black and warm and cool greys;
// library 11 the four process inks in quarter steps; libraries 9 and 10 Lab colours (a grid of
// lightness and the two axes, and a hue circle). Every colour carries its library's palette
// type, as the palette code hands it out.
#include "colour/palette.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<PaletteEntry>;

void add(Entries& entries, WORD model, WORD type, const int (&comp)[4], const std::string& name)
{
    PaletteEntry entry = {};
    entry.colour.model = model;
    entry.colour.paletteType = type;
    for (int i = 0; i < 4; ++i)
        entry.colour.comp[i] = static_cast<BYTE>(comp[i]);
    std::snprintf(entry.name, sizeof entry.name, "%s", name.c_str());
    entries.push_back(entry);
}

std::string format(const char* pattern, int a, int b = 0, int c = 0, int d = 0)
{
    char text[PAL_NAME_SIZE];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

// Screen colours: red, green and blue in steps of 51 (stored blue, green, red).
Entries rgbCube()
{
    Entries entries;
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                add(entries, ClrModelRGB, PalTypeLibrary7, {b, g, r, 0}, format("R%03d G%03d B%03d", r, g, b));
    return entries;
}

// Process colours round the hue circle in 15-degree steps, each at five strengths, numbered
// from 100: yellow to red, magenta, blue, cyan, green and back.
Entries numberedHues()
{
    Entries entries;
    int number = 100;
    for (int hue = 0; hue < 24; ++hue) {
        const int sextant = hue / 4;
        const int rise = (hue % 4) * 25; // the second ink grows while the first stays full
        int cmy[3] = {};
        const int first[6] = {2, 1, 1, 0, 0, 2};  // yellow, magenta, magenta, cyan, cyan, yellow
        const int second[6] = {1, 2, 0, 1, 2, 0}; // the ink that joins it
        cmy[first[sextant]] = 100;
        cmy[second[sextant]] = sextant % 2 == 0 ? rise : 100 - rise;
        for (int strength = 100; strength >= 20; strength -= 20)
            add(entries, ClrModelCMYK, PalTypeLibrary1,
                {cmy[0] * strength / 100, cmy[1] * strength / 100, cmy[2] * strength / 100, 0},
                format("%d", number++));
    }
    return entries;
}

// Two process inks mixed in five strengths each.
Entries twoInkMixes()
{
    Entries entries;
    const char letters[3] = {'C', 'M', 'Y'};
    const int levels[5] = {10, 30, 50, 70, 100};
    for (int pair = 0; pair < 3; ++pair) {
        const int a = pair;
        const int b = (pair + 1) % 3;
        for (int x : levels)
            for (int y : levels) {
                int comp[4] = {};
                comp[a] = x;
                comp[b] = y;
                char name[PAL_NAME_SIZE];
                std::snprintf(name, sizeof name, "%c%d %c%d", letters[a], x, letters[b], y);
                add(entries, ClrModelCMYK, PalTypeLibrary2, comp, name);
            }
    }
    return entries;
}

// Black in 5 percent tints, then cool greys (a touch of cyan) and warm greys (magenta and
// yellow) in ten steps, then four rich blacks.
Entries greys()
{
    Entries entries;
    for (int k = 5; k <= 100; k += 5)
        add(entries, ClrModelCMYK, 8, {0, 0, 0, k}, format("Black %d%%", k));
    for (int step = 1; step <= 10; ++step)
        add(entries, ClrModelCMYK, 8, {step * 3, 0, 0, step * 9}, format("Cool Grey %d", step));
    for (int step = 1; step <= 10; ++step)
        add(entries, ClrModelCMYK, 8, {0, step * 2, step * 4, step * 9}, format("Warm Grey %d", step));
    const int rich[4][3] = {{40, 0, 0}, {0, 40, 0}, {40, 40, 40}, {60, 40, 40}};
    for (int i = 0; i < 4; ++i)
        add(entries, ClrModelCMYK, 8, {rich[i][0], rich[i][1], rich[i][2], 100}, format("Rich Black %d", i + 1));
    return entries;
}

// Cyan, magenta and yellow in quarter steps, without black and with half black.
Entries processQuarters()
{
    Entries entries;
    for (int k = 0; k <= 50; k += 50)
        for (int c = 0; c <= 100; c += 25)
            for (int m = 0; m <= 100; m += 25)
                for (int y = 0; y <= 100; y += 25)
                    add(entries, ClrModelCMYK, PalTypeLibrary11, {c, m, y, k}, format("C%d M%d Y%d K%d", c, m, y, k));
    return entries;
}

// A Lab colour: L* 0-100 stored times 2.55, a* and b* as signed bytes.
void addLab(Entries& entries, WORD type, int l, int a, int b, const std::string& name)
{
    const int stored = static_cast<int>(std::lround(l * 2.55));
    add(entries, ClrModelLab, type, {stored, static_cast<BYTE>(static_cast<signed char>(a)),
                                     static_cast<BYTE>(static_cast<signed char>(b)), 0}, name);
}

// Lightness in six steps across a grid of a* and b*.
Entries labGrid()
{
    Entries entries;
    for (int l = 20; l <= 95; l += 15)
        for (int a = -60; a <= 60; a += 30)
            for (int b = -60; b <= 60; b += 30)
                addLab(entries, 9, l, a, b, format("L%d a%d b%d", l, a, b));
    return entries;
}

// Hues every 15 degrees at chroma 40, at three lightnesses.
Entries labHues()
{
    Entries entries;
    const double pi = 3.14159265358979323846;
    for (int l = 40; l <= 80; l += 20)
        for (int h = 0; h < 360; h += 15) {
            const int a = static_cast<int>(std::lround(40 * std::cos(h * pi / 180)));
            const int b = static_cast<int>(std::lround(40 * std::sin(h * pi / 180)));
            addLab(entries, 10, l, a, b, format("L%d h%03d", l, h));
        }
    return entries;
}

struct Library {
    const char* file;
    Entries (*make)();
};

const Library kLibraries[] = {
    {"CLRLIB1.CPL", numberedHues},  {"CLRLIB2.CPL", twoInkMixes}, {"CLRLIB7.CPL", rgbCube},
    {"CLRLIB8.CPL", greys},         {"CLRLIB9.CPL", labGrid},     {"CLRLIB10.CPL", labHues},
    {"CLRLIB11.CPL", processQuarters},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makepalettes <data folder>\n");
        return 2;
    }
    for (const Library& library : kLibraries) {
        const std::string path = std::string(argv[1]) + "/" + library.file;
        const Entries entries = library.make();
        if (!PalWriteBinaryFile(path.c_str(), entries.data(), static_cast<int>(entries.size()))) {
            std::fprintf(stderr, "makepalettes: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
