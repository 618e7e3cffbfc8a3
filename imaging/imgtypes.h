// Records of the raster image engine: images, colour tables, mask planes, span masks and
// rectangles. Every block named by these records comes from ImgMemAlloc (imgmemory.h).
//
// The records keep the field order of their stored and exchanged forms. On a 64-bit machine a
// pointer field is 8 bytes, so the in-memory sizes differ from the 32-bit layouts (an image
// header is 68 bytes only in its stored form); the stream writer and reader (imgstream.h)
// produce and read the exact 32-bit bytes field by field.
#pragma once

#include "platform/system/types.h"

struct ImgColorLookup;

// Pixel formats of ImgImage::type.
enum : DWORD {
    IMG_TYPE_RGB = 1,       // 24 bits a pixel, bytes blue, green, red
    IMG_TYPE_QUAD = 3,      // 32 bits a pixel, four 8-bit ink channels
    IMG_TYPE_GREY = 5,      // 8 bits a pixel, 0 black, 255 white
    IMG_TYPE_BIT = 6,       // 1 bit a pixel, most significant bit first, 1 white
    IMG_TYPE_PAL236 = 8,    // ImgCreate only: an 8-bit paletted image on a new 236-colour table
    IMG_TYPE_PAL16 = 9,     // ImgCreate only: a 4-bit paletted image on a new 16-colour table
    IMG_TYPE_PALETTED = 10, // 1, 4 or 8 bits a pixel, indices into colorTable
};

// ImgImage::flags bit 0: the colour table belongs to someone else and outlives the image.
enum : DWORD { IMG_FLAG_SHARED_TABLE = 1 };

// Kinds of ImgColorTable::kind.
enum : WORD {
    IMG_TABLE_BLACK_WHITE = 1,
    IMG_TABLE_GREYS = 2,
    IMG_TABLE_GREY_RAMP = 3,
    IMG_TABLE_GENERAL = 4,
    IMG_TABLE_STANDARD_236 = 5,
    IMG_TABLE_STANDARD_16 = 6,
};

// The palette of a paletted image: this header followed in the same block by count 3-byte
// entries (blue, green, red) and one spare byte. ImgTableEntries gives the entries.
struct ImgColorTable {
    WORD kind;
    SHORT count;
    SHORT lookupKind; // 0 none, 1 an inverse look-up in lookup
    WORD unused;
    ImgColorLookup* lookup;
};

inline BYTE* ImgTableEntries(ImgColorTable* table)
{
    return reinterpret_cast<BYTE*>(table) + sizeof(ImgColorTable);
}

inline const BYTE* ImgTableEntries(const ImgColorTable* table)
{
    return reinterpret_cast<const BYTE*>(table) + sizeof(ImgColorTable);
}

// One coverage byte a pixel (0 none, 255 full), rows stride bytes apart, in one block with
// this header; bytes points just behind it.
struct ImgMaskPlane {
    LONG width;
    LONG height;
    LONG stride;
    LONG size;
    BYTE* bytes;
};

// A selection as rows of alternating unselected and selected run lengths. Each row: a 32-bit
// byte size (its own 4 bytes included), then 16-bit runs beginning with an unselected one.
struct ImgSpanMask {
    LONG width;
    LONG height;
    DWORD size; // bytes of the row block as allocated
    BYTE* rows; // NULL: the mask restricts nothing
};

// The image record. Row 0 is the bottom row; rows are rowBytes apart, padded to 4 bytes.
struct ImgImage {
    DWORD type;
    DWORD version;
    LONG width;
    LONG height;
    LONG planes;
    LONG bitsPerPixel;
    LONG rowBytes;
    DWORD pixelBytes;
    DWORD reserved;
    LONG xResolution;
    LONG yResolution;
    ImgColorTable* colorTable;
    BYTE* pixels;
    void* dibHeader;     // owned packed DIB the image was made on, or NULL
    ImgMaskPlane* mask;  // owned
    ImgSpanMask* spanMask; // owned
    DWORD flags;
};

// Inclusive pixel coordinates; a non-empty rectangle has top >= bottom and right >= left.
struct ImgRect {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct ImgPoint {
    LONG x;
    LONG y;
};
