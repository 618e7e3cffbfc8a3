// The parts of the vector patterns that record, measure and draw a pattern's drawing through
// the output pipeline and the binary metafile player. The vector pattern module calls them; they
// are built with the players (players/patterns/vecpatdrawing.cpp), whose folders they need.
#pragma once

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "platform/system/types.h"

struct FillImportFile;
struct ImgImage;
struct ScaledDC;
struct WorldRect;

// Draws the opened file into a binary metafile recorder on a new temporary block; the block's
// id, or 0 when the drawing could not be recorded (nothing is left behind).
DWORD VecPatRecordDrawing(FillImportFile* imported);
// The overall bounds (left, top, right, bottom) of the metafile in block id; false when the
// block does not open or its first page has no bounds.
bool VecPatMetafileBounds(DWORD id, LONG* bounds);
// A copy of the largest variant of the image the filters convert the opened file to, the
// caller's to destroy; null when the file gives no image.
ImgImage* VecPatConvertImage(FillImportFile* imported);
// Draws the record's tiles over world through a display pipeline on the scaled DC; each tile
// is the preview image block when one is given, else the record's metafile. TRUE when drawn.
BOOL VecPatDrawTiles(ScaledDC* sdc, ColorContext* colours, const FillPatternTile* fill, DWORD preview,
                     const WorldRect& world);
