// The binary metafile player: opens a metafile on a stream record, loads its indexes and
// definition tables, and plays its pages record by record into an output pipeline (any stage of
// one: the sinks play stored metafiles through their pipeline's head). Every entry
// point answers 0, 50 when the progress procedure stopped the play, 100 for bad arguments or a
// handle that is not a player's, 258 when a play met 512 records it could not play, or 350 for a
// file that cannot be read. The file is untrusted: every count, offset and jump is checked
// against the chunk it lies in, and jumps only go forward, so a damaged file ends the play
// instead of looping.
#pragma once

#include "platform/system/types.h"

#include <cstdint>

struct StreamRec;
class WUdxStage;

// The progress block: the procedure sees its own client word, the depth of procedures being
// played, the records played so far and the total it counts towards.
struct ZmfProgress;
typedef int (*ZmfProgressProc)(const ZmfProgress* progress);
struct ZmfProgress {
    ZmfProgressProc procedure; // null: no reports
    int32_t client;
    int32_t depth;
    int32_t played;
    int32_t total;
};

struct ZmfPlayOptions {
    ZmfProgress progress;
    // Handed to the pipeline's OpenReference before each page is played.
    LONG reference;
    // Font matching at opening: with fontMatching 0 the file's fonts are resolved without
    // asking; otherwise the font mapper may show its dialog over fontParent when its table
    // asks for it.
    LONG fontMatching;
    HWND fontParent;
};

constexpr int kZmfTooManyFailures = 258;
// Records that could not be played before a play gives up.
constexpr int kZmfFailureLimit = 512;

struct ZmfPlayer;

// A player over the stream (positions count from its current position), or null when the
// header or a table cannot be read. The stream must outlive the player.
ZmfPlayer* ZmfPlayerOpenWithOptions(const StreamRec* stream, const ZmfPlayOptions* options);
ZmfPlayer* ZmfPlayerOpen(const StreamRec* stream);
// Ignores null.
void ZmfPlayerClose(ZmfPlayer* player);

int ZmfPlayerGetPageCount(ZmfPlayer* player, int* count);
// Every page in order; a page that fails ends the play with 350, one the progress procedure
// stopped with 50.
int ZmfPlayerPlay(ZmfPlayer* player, WUdxStage* pipeline);
// One page, from 1.
int ZmfPlayerPlayPage(ZmfPlayer* player, int page, WUdxStage* pipeline);
// Page 0: the drawing's bounds from the header; page n: the bounds of its BeginPage record.
int ZmfPlayerGetPageBounds(ZmfPlayer* player, int page, RECT* bounds);
// The extent chunk when the file has one, else the header's bounds.
int ZmfPlayerGetExtent(ZmfPlayer* player, RECT* extent);

struct WorldRect;

// Plays page of the metafile kept in temporary-storage block so that its extent fills target;
// the block is the reference key of the play. 100 for a missing argument or a block that does
// not open.
int ZmfPlayPageInRect(int block, int page, const WorldRect* target, WUdxStage* pipeline);
