// Pattern fills: a vector pattern's picture drawn by the application into an array of
// procedures, a two-colour bitmap pattern's rows as hexadecimal strings; each with a pinfo
// procedure that the prolog's @p tiles over the filled area.
#include "psengine/psengine_internal.h"

#include "foundation/mem.h"

#include <cmath>
#include <cstring>

namespace {

// The pattern bitmap block: the width and height are its second and third 32-bit words; the
// rows begin 48 bytes in, each (width + 7) / 8 bytes rounded up to an even count.
constexpr DWORD kRowsOffset = 48;
constexpr int kRowsPerArray = 30;

} // namespace

void psWriteVectorPattern(PrnJob* job, const FillPatternTile* pattern)
{
    const LONG* ref = pattern->tileRect; // left, top, right, bottom
    const double width = double(ref[2]) - ref[0];
    const double height = double(ref[1]) - ref[3];
    // A picture of no size cannot be tiled: the fill paints nothing.
    if (width <= 0 || height <= 0)
        return;
    const FillTileParams& tile = pattern->tile;
    const bool relative = (tile.tileFlags & FillTileRelativeSize) != 0;
    const double tw = relative ? std::trunc(tile.tileWidth * width * 0.01) : tile.tileWidth;
    const double th = relative ? std::trunc(tile.tileHeight * height * 0.01) : tile.tileHeight;
    const bool columns = (tile.tileFlags & FillTileColumnOffset) != 0;
    const double dx = columns ? std::trunc(tile.rowColumnOffset * width * 0.01) : 0;
    const double dy = columns ? 0 : std::trunc(tile.rowColumnOffset * height * 0.01);
    // The picture is drawn where it stands on the page; the matrix moves its lower-left corner
    // to the tile's and scales it to the tile.
    const float sx = static_cast<float>(tw / width);
    const float sy = static_cast<float>(th / height);
    const POINT lowerLeft{ref[0], ref[3]};
    const POINT upperRight{ref[2], ref[1]};
    ++job->State->ArrayMode;
    PSWrite(job, "@sax[{(VectPat) ");
    PSWritePoint(job, &lowerLeft, 1.0);
    PSWritePoint(job, &upperRight, 1.0);
    PSWrite(job, "[(no description)] _E\r\n");
    PSWrite(job, "/pinfo { (VectPat) %.5lf %.5lf %.5lf %.5lf ", PSWorldToPoints(tw), PSWorldToPoints(th),
            PSWorldToPoints(dx), PSWorldToPoints(dy));
    PSWrite(job, "[%.5f 0 0 %.5f %.5f %.5f] 1 } bd\r\n", sx, sy, -sx * PSPointX(ref[0], 1.0, job),
            -sy * PSPointY(ref[3], 1.0, job));
    PSWrite(job, "/@ep {pop varr @eax} bd}\r\n");
    PSWrite(job, "/varr [\r\n");
    if (job->DrawCallback)
        job->DrawCallback(job, pattern->patternObject, job->CallbackData);
    if (job->State->ArrayMode > 0)
        --job->State->ArrayMode;
    PSWrite(job, "] {def}\r\n] @eax\r\n");
}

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
    // The tile's size is in world units, as every device reads it; the shift of alternate rows
    // (or columns) is a percentage of the tile's width (or height).
    const FillTileParams& tile = pattern->tile;
    const LONG tw = tile.tileWidth;
    const LONG th = tile.tileHeight;
    const bool columns = (tile.tileFlags & FillTileColumnOffset) != 0;
    const LONG offset = static_cast<LONG>(std::trunc(tile.rowColumnOffset * (columns ? double(th) : double(tw)) * 0.01));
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
