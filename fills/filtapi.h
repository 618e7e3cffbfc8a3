// The product family's native drawing files, read directly for vector patterns: the preview
// bitmap and the page bounds they store. A native file is a little-endian RIFF file whose form
// type names its version:
//
//   "TSL "           300   preview: list "page", chunk "imhd": 14 bytes, then a DIB
//   "TSL4", "TSST"   404   preview: chunk "DISP": a 32-bit 8, then a DIB
//   "TSL5", "TST5"   501   as 404; bounds: list "doc ", chunk "ptrt": four 16-bit thousandths
//                          of an inch (left, top, right, bottom), each times 254
//   "tsl6", "tst6"   600   as 404; bounds: list "doc ", chunk "ptrt": four 32-bit world units
//
// The files come from outside: every chunk is checked against what its parent holds, and a DIB
// against its chunk. Used on the user-interface thread only.
#pragma once

#include "foundation/mem.h"
#include "platform/system/mmio.h"
#include "platform/system/types.h"

struct ImgImage;

// Version codes of native files; 0 for any other file.
enum : int { FiltApiVersion300 = 300, FiltApiVersion404 = 404, FiltApiVersion501 = 501, FiltApiVersion600 = 600 };

// Opens a file for reading; null when it cannot be opened.
HMMIO FiltApiOpen(LPCSTR fileName);
// Reads the RIFF header at the file's start: the version code of the form type, with the bytes
// of the form after the form type in *left; 0 for a file that is not a native one.
int FiltApiReadRiffHeader(HMMIO file, LONG* left);
// Looks for a chunk with one of the ids, or a "LIST" of one of the list types, among the chunks
// that follow, *left bytes of them. Found: TRUE, the file positioned on the chunk's data (after a
// list's type), *found the id or list type and *left the bytes of that data. FALSE when no chunk
// is left or a chunk runs past what its parent holds.
BOOL FiltApiFindChunk(HMMIO file, const FOURCC* ids, int idCount, const FOURCC* listTypes, int listCount,
                      LONG* left, FOURCC* found);
// Reads the device-independent bitmap at the file's position, at most size bytes: its header
// (completed with zeros when shorter than 40 bytes, cut to 40 when longer), colour table and
// bits. A packed DIB of the image engine's memory (ImgMemFree), or null for a bitmap that does
// not fit or is not one.
void* FiltApiReadDib(HMMIO file, LONG size);
// The page bounds of a native file of version 501 or 600 (left, top, right, bottom in world
// units) into rect; FALSE, with rect unchanged, for any other file or a missing chunk.
BOOL FiltApiReadBounds(LPCSTR fileName, LONG* rect);
// The preview of the file the name block names. Mode 1 fills the rectangle white inside a
// 1-pixel margin and draws the preview without its 1-pixel border into it inset by 2 pixels;
// the result tells whether a preview was drawn. Mode 0 hands the preview out as an image
// (*image, null without a preview) and answers 1 also for a file without one.
int FiltApiDrawPreview(MemHandle nameBlock, HDC dc, const RECT* rect, int mode, ImgImage** image);
