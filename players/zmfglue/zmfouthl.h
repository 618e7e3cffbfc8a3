// The metafile generator's output layer: turns the generator's drawing (world units, the
// program's fill, outline, font and image objects) into calls of a client's record-procedure
// table (players/zmfplyr/zmftextproc.h), by default the text-form writer. It converts units to
// thousandths of an inch and tenths of a degree, colours to the four process components 0 to
// 255, sets the client's fill, outline and font state before every drawing, breaks paths into
// move, line, curve and close steps unless the client takes whole paths, and codes bitmap rows.
//
// Every entry answers 1, or -1 as soon as a client procedure answers non-zero (that code stays
// available through ZmfOutLastCode) or memory runs out. A null slot of the table is skipped. The
// client and the last code are process-wide: one generator output at a time, on the
// user-interface thread.
#pragma once

#include "colour/colour.h"
#include "fonts/fontmanager.h"
#include "foundation/worldrect.h"
#include "players/zmfplyr/zmftextproc.h"

struct FillRecord;
struct ImgImage;
struct OutlineRecord;
struct ZmfGenerator;

// The attributes of a text entry.
struct ZmfOutTextAttributes {
    const FillRecord* fill;       // null: no fill
    const OutlineRecord* outline; // null: no outline
    FontHandle font;              // an open font of the font manager
};

// The colour in which the set pixels of a one-bit bitmap are painted; none when present is 0.
struct ZmfOutColourRecord {
    int32_t present;
    ColorValue colour;
};

// ---- Client ---------------------------------------------------------------------------------

// The table (not copied: it must live while it is the client) and the user data handed to its
// procedures; the last code is cleared.
void ZmfOutSetClient(const ZmfTextProcTable* table, void* user);
const ZmfTextProcTable* ZmfOutGetClient();
// The last code a client procedure answered (0 when the last call succeeded).
DWORD ZmfOutLastCode();

// ---- Conversions ----------------------------------------------------------------------------

// World units to thousandths of an inch, truncated toward zero (254 gives 1, 253 gives 0).
LONG ZmfOutToThousandths(LONG world);
// Millionths of a degree to tenths of a degree, truncated toward zero (45 degrees gives 449).
LONG ZmfOutToTenths(LONG millionths);
// The client's colour: cyan, magenta, yellow and black 0 to 255 with the common part of the
// three inks moved into black; a spot colour's ink name (at most 32 characters) and tint, else
// an empty name and tint 0. 0 when the colour cannot be converted (components then 0).
int ZmfOutConvertColour(const ColorValue* colour, int32_t cmyk[4], char ink[33], int* tint);

// ---- Entries (the generator's calls, in the order of the generator's table) --------------------

int ZmfOutBeginPicture(ZmfGenerator* gen, const WorldRect* rect); // header (null: zeros), "{"
int ZmfOutEndPicture(ZmfGenerator* gen);                          // "}"
int ZmfOutPrecision(ZmfGenerator* gen, int value);
int ZmfOutMiterLimit(ZmfGenerator* gen, int value);
int ZmfOutBeginVectorFill(ZmfGenerator* gen, const int32_t params[10]);
int ZmfOutEndVectorFill(ZmfGenerator* gen);
int ZmfOutBeginObject(ZmfGenerator* gen);
int ZmfOutEndObject(ZmfGenerator* gen);
// Fewer than 2 nodes send nothing. A fill of type 6 or 8 fails.
int ZmfOutPath(ZmfGenerator* gen, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
               const OutlineRecord* outline);
// The image's rows, the top row first, in hex, run-length coded (packing not 0) or raw rows; the
// image's row 0 lies at the rectangle's top as the pipeline places images, or at its bottom when
// rowZeroAtBottom is set. With a reduction of 1 or 8 the image first becomes an image of 2 or
// 256 colours (ZmfOutReduceImage). Depths other than 1, 8 and 24 are refused by the client.
int ZmfOutBitmap(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom, int packing,
                 int raw, int reduction);
// A one-bit bitmap with the fill state and its colour as the outline colour; without a colour
// only "no outline" is sent.
int ZmfOutBitmapWithColour(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
                           int packing, int raw, const FillRecord* fill, const ZmfOutColourRecord* colour);
// A new image of the pixels reduced to bits 1 (black and white, each pixel to the nearer) or 8
// (a palette of 256 colours chosen for the image by the colour tree, the pixels spread over it by
// error diffusion); null for another depth or without memory. The caller destroys it
// (ImgDestroy).
ImgImage* ZmfOutReduceImage(const ImgImage* image, int bits);
int ZmfOutText(ZmfGenerator* gen, LONG x, LONG y, LONG size, LONG angle, const char* text,
               const ZmfOutTextAttributes* attributes);
int ZmfOutTextWithPositions(ZmfGenerator* gen, LONG size, const char* text, int count, const LONG* angles,
                            const POINT* positions, const ZmfOutTextAttributes* attributes);
int ZmfOutEllipse(ZmfGenerator* gen, LONG cx, LONG cy, LONG width, LONG height, LONG start, LONG end, int kind,
                  LONG angle, const FillRecord* fill, const OutlineRecord* outline);
int ZmfOutRectangle(ZmfGenerator* gen, LONG cx, LONG cy, LONG width, LONG height, LONG radius, LONG angle,
                    const FillRecord* fill, const OutlineRecord* outline);
int ZmfOutBeginText(ZmfGenerator* gen, const WorldRect* rect);
int ZmfOutEndText(ZmfGenerator* gen);
int ZmfOutTextInBox(ZmfGenerator* gen, const POINT corners[4], const char* text,
                    const ZmfOutTextAttributes* attributes);
int ZmfOutCharacter(ZmfGenerator* gen, LONG x, LONG y, LONG size, LONG angle, int code,
                    const ZmfOutTextAttributes* attributes);
