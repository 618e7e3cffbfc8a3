// The image stream ("RI"): the engine's serial form of an image, and bitmap information
// blocks built for images.
//
// Stream layout, little-endian: a 14-byte file header ("RI", total size, two 16-bit zeros,
// offset of the pixels from the stream's start); the 68-byte image header (the 17 fields of
// ImgImage as 32-bit values, the pointer fields replaced by offsets from the header's start:
// colorTable 68 when a table follows else 0, pixels, dibHeader 0, mask and spanMask the
// offsets of their records or 0); the colour table (kind, count, 8 zero bytes, count 3-byte
// entries); the pixels; the mask plane record (width, height, stride, size, 4) and its bytes;
// the span mask record (width, height, size, 4 when it has rows else 0, a zero word) and its
// row block.
//
// The sizes and offsets recorded in the headers are those of the bytes written: each mask
// record counts its 20 bytes and an empty colour table its 12. The table's look-up slot is
// written as zeros, never as the in-memory address.
#pragma once

#include "imaging/imgtypes.h"
#include "platform/system/mmio.h"

struct tagBITMAPINFO;

constexpr DWORD IMG_STREAM_FILE_HEADER_BYTES = 14;
constexpr DWORD IMG_STREAM_IMAGE_HEADER_BYTES = 68;
constexpr DWORD IMG_STREAM_MASK_RECORD_BYTES = 20;

// Writes the whole stream; FALSE when the image has no pixels or a write is short.
BOOL ImgWriteImage(HMMIO hmmio, const ImgImage* image);
// Writes the file header, the image header and the colour table only (sizes and offsets are
// those of the whole stream; the caller writes the rest).
BOOL ImgWriteImageHeader(HMMIO hmmio, const ImgImage* image);
// Lays out the stream of the image from base: fills the 68-byte image header and the two
// 20-byte mask records (each output may be NULL) and returns base + 68 + the sizes of the
// table, pixels and masks; outPixelOffset = base + 68 + table bytes. 0 for NULL.
DWORD ImgLayoutImageStream(const ImgImage* image, DWORD base, DWORD* outPixelOffset, DWORD* outColorTableBytes,
                           DWORD* outMaskBytes, DWORD* outSpanMaskBytes, BYTE* outHeaderCopy, BYTE* outMaskRecord,
                           BYTE* outSpanRecord);
// The 14-byte file header.
void ImgInitStreamHeader(BYTE* outHeader, DWORD totalSize, DWORD pixelOffset);
// TRUE for a NULL table; else TRUE when the 12 + 3 x count bytes were all written.
BOOL ImgWriteColorTable(HMMIO hmmio, const ImgColorTable* table);
// Bytes of the table in the stream: 12 + 3 x count (12 for a count below 1), 0 for NULL.
DWORD ImgColorTableStreamSize(const ImgColorTable* table);

// Reads a stream written by ImgWriteImage from the handle's current position. Every header
// is checked against the others and against the bytes the handle holds before anything is
// allocated. A new image that owns its table and masks, or NULL for a damaged or short stream.
ImgImage* ImgReadImage(HMMIO hmmio);

// A BITMAPINFO for an image of the type (1: 24 bits, no colours; 5, 8, 10: 8 bits and 256
// colours; 6: 1 bit, black and white) from the C run-time heap (the caller frees it with
// free()); NULL for another type, a negative size or when out of memory.
tagBITMAPINFO* ImgMakeBitmapInfo(DWORD type, LONG width, LONG height, const ImgImage* image);
// The colour entries of such a header. Entries beyond the image's table are zero; type 8
// without a table gets the standard 236 colours. FALSE for another type.
BOOL ImgFillBitmapColors(DWORD type, void* entries, LONG count, const ImgImage* image);
