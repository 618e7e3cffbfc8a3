// The text-form player: a record-procedure table with a state behind it that keeps the current
// fill, outline, font, path and bitmap and draws through the output pipeline while the reader
// (zmf2udi.h) walks the text. File units become world units of 1/254000 inch (254 a thousandth
// of an inch, scaled by 1000 / n after "@mp" n).
// The records of an "@vF" block are recorded as a binary metafile in memory, and the pipeline
// plays it through the player's client hooks for every tile of the pattern fill.
#pragma once

#include "platform/system/mmio.h"
#include "players/zmfplyr/zmftextproc.h"

class WUdxHead;
struct ZmfTextPlayer;

// Results of the player's procedures (besides 0).
enum ZmfTextPlayerResult : int {
    kZmfTextPlayerNoMemory = 0x6111,
    kZmfTextPlayerStopped = 0x611E,
    kZmfTextPlayerFailed = 0x6120,
};

// Plays the picture at the handle's position into the pipeline. 1 when the reading ended with
// 0, else 0 (also for a picture that draws nothing).
int ZmfTextPlay(WUdxHead* pipeline, HMMIO mmio);
// The header's bounds (y up, file numbers scaled by the "@mp" record's 1000 / n) of a picture
// that has both a header and an "@mp" record. 1 on success, else 0.
int ZmfTextGetBounds(HMMIO mmio, RECT* bounds);

// A player drawing into the pipeline, or only taking the bounds; null without memory.
ZmfTextPlayer* ZmfTextPlayerCreate(WUdxHead* pipeline, bool boundsOnly);
void ZmfTextPlayerFree(ZmfTextPlayer* player);
// Its table; the player is the user data of every procedure.
const ZmfTextProcTable* ZmfTextPlayerTable(ZmfTextPlayer* player);

// The shared player, which the procedures use when they get no user data: created on the
// pipeline unless one exists (then null), and freed (1, or 0 when there was none).
ZmfTextPlayer* ZmfTextPlayerBeginShared(WUdxHead* pipeline);
int ZmfTextPlayerEndShared();
