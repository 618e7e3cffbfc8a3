// Two-colour bitmap pattern fills: the pattern's rows as hexadecimal strings and a pinfo
// procedure that the prolog's @p tiles over the filled area.
#include "psengine/psengine_internal.h"

#include "foundation/mem.h"

#include <cstring>

namespace {

// The pattern bitmap block: the width and height are its second and third 32-bit words; the
// rows begin 48 bytes in, each (width + 7) / 8 bytes rounded up to an even count.
constexpr DWORD kRowsOffset = 48;
constexpr int kRowsPerArray = 30;
// Tile sizes are hundredths of an inch.
constexpr double kHundredthToWorld = 254000 * 0.01;

} // namespace

void psWriteBitmapPattern(PrnJob* job, const FillTwoColorPattern* pattern)
{
    const BYTE* block = static_cast<const BYTE*>(MemLock(pattern->pattern, 0));
    if (!block)
        return;
    const DWORD size = MemSize(pattern->pattern);
    LONG width = 0;
    LONG height = 0;
    if (size >= kRowsOffset) {
        std::memcpy(&width, block + 4, 4);
        std::memcpy(&height, block + 8, 4);
    }
    const int64_t rowBytes = width > 0 ? (static_cast<int64_t>(width) + 7) / 8 : 0;
    const int64_t stride = (rowBytes + 1) & ~int64_t(1);
    // A block too short for its own rows is not written: the pattern fills with its background.
    if (width <= 0 || height <= 0 || kRowsOffset + stride * height > size) {
        MemUnlock(pattern->pattern);
        return;
    }
    PSWrite(job, "@sax[{(BmpPat) ");
    PSWrite(job, "0 0 %d %d ", 72, 72);
    PSWrite(job, "[(no description)] _E\r\n");
    PSWrite(job, "%d R\r\n", static_cast<int>(pattern->psOptions.overprint));
    ScreenSpec screen;
    PSMakeScreen(&pattern->psOptions, &screen);
    PSWriteScreen(job, &screen, 'G');
    PSWriteColor(job, &pattern->foreground, TRUE, PSOperatorOutline);
    const FillTileParams& tile = pattern->tile;
    const LONG tw = static_cast<LONG>(tile.tileWidth * kHundredthToWorld);
    const LONG th = static_cast<LONG>(tile.tileHeight * kHundredthToWorld);
    const LONG offset = static_cast<LONG>(tile.rowColumnOffset * kHundredthToWorld);
    const bool columns = (tile.tileFlags & FillTileColumnOffset) != 0;
    const float sx = static_cast<float>(tw / 254000.0);
    const float sy = static_cast<float>(th / 254000.0);
    PSWrite(job, " %d O ", pattern->psOptions.overprint ? 1 : 0);
    PSWriteScreen(job, &screen, 'g');
    PSWrite(job, "/pinfo { (BmpPat) %.5lf %.5lf %.5lf %.5lf ", PSWorldToPoints(tw), PSWorldToPoints(th),
            PSWorldToPoints(columns ? 0 : offset), PSWorldToPoints(columns ? offset : 0));
    PSWrite(job, "[%.5f 0 0 %.5f 0 0] 0 } bd\r\n", sx, sy);
    PSWriteColor(job, &pattern->foreground, FALSE, PSOperatorFill);
    PSWrite(job, "sf\r\n");
    PSWriteColor(job, &pattern->background, FALSE, PSOperatorFill);
    PSWrite(job, "k\r\n");
    PSWrite(job, "/$fil 1 def\r\n");
    PSWrite(job, "/@ep {pop varr @eax} bd}\r\n");
    PSWrite(job, "/varr [\r\n");
    PSWrite(job, "[");
    for (LONG row = 0; row < height; ++row) {
        PSWrite(job, "<");
        PSWriteHex(job, block + kRowsOffset + stride * row, static_cast<int>(rowBytes));
        PSWrite(job, ">\r\n");
        if ((row + 1) % kRowsPerArray == 0 && row + 1 < height)
            PSWrite(job, "]\r\n[");
    }
    PSWrite(job, "]\r\n");
    MemUnlock(pattern->pattern);
    PSWrite(job, "{%ld %ld 1 1 ", static_cast<long>(width), -static_cast<long>(height));
    PSWrite(job, "0 0 %d %d ", 72, 72);
    PSWrite(job, "0 1 0 0 %d %d ", 72, 72);
    AffineMatrix identity;
    MatSetIdentity(&identity);
    PSWriteMatrix(job, &identity, FALSE);
    PSWrite(job, "/@daq load @BMP}\r\n");
    PSWrite(job, "] {def}\r\n] @eax\r\n");
}
