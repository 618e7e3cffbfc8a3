// Image blocks of temporary storage, as the binary metafile's writer embeds them: a stream whose
// first 14 bytes are a file header ("BM", "RI" or "PM" with the total size; any other type word
// has no size and the whole stream is the data), or a data object tagged 0x4952 that is an image
// of the image engine, written out as the engine's raw image stream.
#pragma once

#include "platform/system/mmio.h"
#include "platform/system/types.h"

constexpr WORD kImgBlockBitmap = 0x4D42;   // "BM": size little-endian
constexpr WORD kImgBlockRawImage = 0x4952; // "RI": size little-endian; also the data-object tag
constexpr WORD kImgBlockPixelMap = 0x4D50; // "PM": size big-endian

// The block's type word and, for the three known types, its total size. 1 when the block was
// opened and its header read or made, else 0 (a data object of another tag or an image that is
// not 1 to 65535 pixels a side with one plane of 1, 4, 8, 24 or 32 bits and pixels).
int ImgBlockInfo(int block, WORD* type, DWORD* size);
// Copies the block's data to the destination at its position; *written = how far the position
// moved. 1 on success, else 0 (what was written before a failure stays). A known type of 14
// bytes or less copies nothing and fails.
int ImgBlockCopy(HMMIO destination, int block, DWORD* written);
