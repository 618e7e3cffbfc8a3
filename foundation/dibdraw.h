// Two helpers that print packed DIBs held in global memory.
#pragma once

#include "platform/system/types.h"

// A device bitmap of the packed DIB: a monochrome bitmap for a two-colour DIB (rows turned
// top-down), else a bitmap made through the DIB's palette (or the default one). Null when the
// block is not a valid DIB or the bitmap cannot be made. The caller deletes it.
HBITMAP DibToBitmap(HDC hdc, HGLOBAL block);
// StretchDIBits of the DIB (colours by RGB). 1 after drawing, 0 when the block cannot be locked.
int DibStretchDraw(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                   int srcHeight, HGLOBAL block, DWORD rop);
