// Sheet orientation changes and tile passes around the pages of a sheet.
#include "psengine/psengine_internal.h"

#include <cmath>
#include <utility>

namespace {

// Tiles are computed at the scale of the tile grid, which is always 1.
constexpr double kTileScale = 1.0;

void writeCentring(PrnJob* job, double sign)
{
    const double x = job->PaperWidth / 2 - std::trunc((job->PageRight - job->PageLeft) * 0.5);
    const double y = job->PaperHeight / 2 - std::trunc((job->PageTop - job->PageBottom) * 0.5);
    PSWrite(job, "%.5lf %.5lf Tl\r\n", PSWorldToPoints(sign * x), PSWorldToPoints(sign * y));
}

} // namespace

void PSChangeOrientation(PrnJob* job)
{
    PSWrite(job, "%%ChangeOrientation\r\n");
    writeCentring(job, -1.0);
    if (job->Flags & PrnFlagPortrait) {
        PSWrite(job, "0.00 %.5lf Tl\r\n", PSWorldToPoints(job->PaperHeight));
        PSWrite(job, "-90 rotate\r\n");
    } else {
        PSWrite(job, "%.5lf 0.00 Tl\r\n", PSWorldToPoints(job->PaperWidth));
        PSWrite(job, "90 rotate\r\n");
    }
    std::swap(job->PageLeft, job->PageBottom);
    std::swap(job->PageTop, job->PageRight);
    std::swap(job->PaperWidth, job->PaperHeight);
    std::swap(job->PrintableWidth, job->PrintableHeight);
    std::swap(job->PrintableX, job->PrintableY);
    // The bit tells the turned sheet: the next change turns back the other way.
    if (job->PaperWidth < job->PaperHeight)
        job->Flags |= PrnFlagPortrait;
    else
        job->Flags &= ~PrnFlagPortrait;
    writeCentring(job, 1.0);
}

int PSStartTile(PrnJob* job, int tile, WorldRect* out)
{
    PSWrite(job, "%%StartTile\r\n");
    PSWrite(job, "@rs\r\n");
    const bool tiling = (job->Options & PrnOptTiling) != 0;
    const LONG columns = job->TileColumns > 0 ? job->TileColumns : 1;
    const LONG c = tile % columns;
    const LONG r = tile / columns;
    if (tiling)
        PSWrite(job, "%.5lf %.5lf Tl\r\n", PSWorldToPoints(-(c * job->TileWidth / kTileScale)),
                PSWorldToPoints(-(r * job->TileHeight / kTileScale)));
    if (out) {
        if ((job->Flags & PrnRouteMask) == PrnRouteFile) {
            out->left = job->TileLeft;
            out->top = job->TileTop;
            out->right = job->TileRight;
            out->bottom = job->TileBottom;
        } else if (tiling) {
            out->left = static_cast<LONG>(c * job->TileWidth / kTileScale + job->TileLeft);
            out->bottom = static_cast<LONG>(r * job->TileHeight / kTileScale + job->TileBottom);
            out->right = static_cast<LONG>(out->left + job->TileWidth / kTileScale);
            out->top = static_cast<LONG>(out->bottom + job->TileHeight / kTileScale);
        } else {
            out->left = -static_cast<LONG>(job->PaperWidth / kTileScale * 0.5);
            out->bottom = -static_cast<LONG>(job->PaperHeight / kTileScale * 0.5);
            out->right = static_cast<LONG>(out->left + job->PaperWidth / kTileScale);
            out->top = static_cast<LONG>(out->bottom + job->PaperHeight / kTileScale);
        }
    }
    PSWrite(job, "@sm\r\n");
    PSWrite(job, "@sv\r\n");
    return 1;
}

int PSEndTile(PrnJob* job, int tile)
{
    PSWrite(job, "@rs\r\n");
    if (job->Options & PrnOptTiling) {
        const LONG columns = job->TileColumns > 0 ? job->TileColumns : 1;
        PSWrite(job, "%.3lf %.3lf translate\r\n", PSWorldToPoints((tile % columns) * job->TileWidth / kTileScale),
                PSWorldToPoints((tile / columns) * job->TileHeight / kTileScale));
    }
    PSWrite(job, "@sm\r\n");
    PSWrite(job, "@sv\r\n");
    PSWrite(job, "%%EndTile\r\n");
    return 1;
}
