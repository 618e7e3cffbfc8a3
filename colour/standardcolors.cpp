#include "colour/standardcolors.h"

namespace {

void putEntry(BYTE* entries, int index, BYTE red, BYTE green, BYTE blue)
{
    entries[3 * index] = blue;
    entries[3 * index + 1] = green;
    entries[3 * index + 2] = red;
}

} // namespace

void ClrStandard236Entries(BYTE* entries)
{
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                putEntry(entries, 36 * r + 6 * g + b, static_cast<BYTE>(51 * r), static_cast<BYTE>(51 * g),
                         static_cast<BYTE>(51 * b));
    for (int n = 0; n < 20; ++n) {
        BYTE grey = static_cast<BYTE>(255 * n / 19);
        putEntry(entries, 216 + n, grey, grey, grey);
    }
}

void ClrStandard16Entries(BYTE* entries)
{
    for (int i = 0; i < 16; ++i) {
        int level = i < 8 ? 128 : 255;
        putEntry(entries, i, static_cast<BYTE>((i & 1) * level), static_cast<BYTE>(((i >> 1) & 1) * level),
                 static_cast<BYTE>(((i >> 2) & 1) * level));
    }
    putEntry(entries, 8, 192, 192, 192);
}
