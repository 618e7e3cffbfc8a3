// The metafile player fronts: Windows and enhanced metafiles played into an open output pipeline
// through their players (players/wmfplyr/wmfparse.h, players/emfplyr/emfparse.h), with
// progress for plays of a file.
//
// Destination rectangles are world units with y up (left, top, right, bottom, top above
// bottom); flags non-zero keep the picture's aspect ratio. Everything runs on the user-interface
// thread, one play at a time: the progress counters and the use count are process-wide.
#pragma once

#include "foundation/worldrect.h"
#include "platform/gdi/metafile.h"
#include "players/emfplyr/emfparse.h"
#include "players/wmfplyr/wmfparse.h"

// Results of the plays.
enum PlyResult : int {
    kPlyComplete = 0, // every record was played
    kPlyStopped = 1,  // a record was refused or the progress was cancelled; earlier drawing stays
    kPlyUnreadable = 2, // PlyPlayFile: the file cannot be read or is cut short
};

// The first call opens one use of the memory manager, later calls only count; 1.
int PlyStartup();
// Counts down; the call that brings the count from 1 to 0 closes that use. A call without a
// start counts below zero and closes nothing. 1.
int PlyShutdown();

// Plays a loaded Windows metafile. kPlyComplete or kPlyStopped.
int WmfPlay(WUdxHead* pipeline, HMETAFILE metafile, const WorldRect* destination, int32_t flags);
// Plays a loaded enhanced metafile. kPlyComplete or kPlyStopped.
int EmfPlay(WUdxHead* pipeline, HENHMETAFILE metafile, const WorldRect* destination, int32_t flags);
// Plays a metafile file with progress: an enhanced metafile, else a Windows metafile with or
// without the 22-byte placeable prefix. kPlyUnreadable for a file that does not open or is
// shorter than its headers; kPlyComplete also when the records cannot be loaded (nothing is
// drawn).
int PlyPlayFile(WUdxHead* pipeline, LPCSTR file, const WorldRect* destination, int32_t flags);

// The path output of both players: a count of 0 draws nothing; else the path goes to the
// pipeline with the fill and outline as its attribute pair. Always 0.
int PlyOutPath(WUdxHead* pipeline, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline, void* reserved, const WorldRect* bounds);

// The text output of both players: a count of 0 draws nothing; else the font handle's number
// and style go to the pipeline with the text. 0, or 1 when the pipeline refused the text.
int PlyOutText(WUdxHead* pipeline, int32_t font, const void* reserved, LONG size, const FillRecord* fill,
               const OutlineRecord* outline, const WorldRect* bounds, const AffineMatrix* matrix, int count,
               const WORD* characters, const POINT* positions, int32_t angle);
// The bitmap output of both players: a one-bit image is drawn as a mask (kind 2), any other as a
// colour image (kind 5). 0, or 4 when the pipeline refused it.
int PlyOutBitmap(WUdxHead* pipeline, UdxImage* image, LONG width, LONG minusHeight, const WorldRect* imageRect,
                 const WorldRect* part, const AffineMatrix* matrix, const FillRecord* fill,
                 const OutlineRecord* outline, int oneBit);

// The progress counters of plays by file name, for tests: Windows metafiles in 16-bit words,
// enhanced metafiles in bytes.
struct PlyProgress {
    int64_t total = 0; // 0: no progress is reported
    int64_t done = 0;
};
PlyProgress& PlyWmfProgress();
PlyProgress& PlyEmfProgress();
