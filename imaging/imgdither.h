// Dither modes and ditherer objects: the precomputed data that the ordered and
// error-diffusion kernels read while reducing pixels to fewer colours.
#pragma once

#include "imaging/imgpaintcontext.h"

// Dither modes of a paint context and of a ditherer.
enum : LONG {
    IMG_DITHER_NONE = 0,
    IMG_DITHER_NEAREST = 1,   // nearest colour, no dithering
    IMG_DITHER_DIFFUSION = 2, // error diffusion
    IMG_DITHER_BAYER = 3,     // ordered, 8 x 8 Bayer matrix
    IMG_DITHER_CLUSTER4 = 4,  // ordered, clustered 4 x 4 screen
    IMG_DITHER_CLUSTER8 = 5,  // ordered, clustered 8 x 8 screen
    IMG_DITHER_VGA = 6,       // ordered towards the 16 VGA colours (Bayer on 1-bit)
};

// Destination kinds a ditherer is made for.
enum : LONG {
    IMG_DITHER_TO_BITS = 0,
    IMG_DITHER_TO_TABLE = 1,
    IMG_DITHER_TO_DIRECT = 2,
};

// A threshold pattern: size x size bytes row by row, values below levels.
struct ImgDitherMatrix {
    LONG size;
    LONG levels;
    const BYTE* thresholds;
};

extern const ImgDitherMatrix ImgBayerMatrix;     // 8 x 8, 63 levels (values 0-63)
extern const ImgDitherMatrix ImgCluster4Matrix;  // 8 x 8 tile, 16 levels
extern const ImgDitherMatrix ImgCluster8Matrix;  // 16 x 16 tile, 64 levels

// Bayer threshold at row y, column x (both 0-7).
inline BYTE ImgBayerAt(LONG y, LONG x)
{
    return ImgBayerMatrix.thresholds[y * 8 + x];
}

// Sizes of the ditherer's data block.
enum : LONG {
    IMG_DITHER_CUBE_BYTES = 1024,    // 3 x 256 cube level multiples, then 256 nearest greys
    IMG_DITHER_LEVEL_BYTES = 16384,  // 64 matrix positions x 256 values
    IMG_DITHER_NEIGHBOUR_BYTES = 256,
};

// The header, followed in the same block by its data: a matrix reference, the cube table,
// the six-level or 32-level table, or the neighbour table (see ImgCreateDitherer).
struct ImgDitherer {
    LONG mode;
    BYTE* data;
};

// A ditherer for mode 1-6 and the destination kind; table is the destination's (kind 1).
// NULL for a mode or kind out of range, kind 1 of mode 3 without a table, kind 2 of modes 4-6
// or out of memory. Data by mode: modes 1 and 2 towards the 236-colour table the cube table;
// mode 3 the Bayer matrix (1-bit), the six-level table (236 colours), the neighbour table
// (other tables) or the 32-level table (direct colour); modes 4 and 5 their clustered screen;
// mode 6 the Bayer matrix.
ImgDitherer* ImgCreateDitherer(LONG mode, const ImgColorTable* table, LONG kind);
// FALSE for NULL.
BOOL ImgDestroyDitherer(ImgDitherer* ditherer);
// 0 for NULL.
LONG ImgGetDitherMode(const ImgDitherer* ditherer);
// The matrix a ditherer of modes 3-6 for 1-bit or paletted kinds refers to; NULL otherwise.
const ImgDitherMatrix* ImgDithererMatrix(const ImgDitherer* ditherer);

// A zeroed error row buffer for the diffusion kernels: width x 6 + 24 bytes, three rows of
// width + 4 signed 16-bit errors. Free with ImgMemFree. NULL when out of memory or width < 0.
SHORT* ImgAllocDiffusionRow(LONG width);

// The common form of the dithering kernels, called once for a whole rectangle. Rows follow
// in memory order (strides added after each row); the destination bit offset is the first
// pixel's position within its byte counted from the top bit (1-bit: 0-7; 4-bit: 0 or 4).
// Sources are 3 bytes a pixel (blue, green, red) or one byte (grey or an 8-bit index into
// sourceTable). FALSE when progress stopped the kernel or a look-up could not be made.
using ImgDitherKernel = BOOL (*)(const ImgPaintContext* context, const ImgDitherer* ditherer, SHORT* errors,
                                 LONG width, LONG height, BYTE* destination, LONG destinationStride,
                                 ImgColorTable* destinationTable, LONG destinationBitOffset, const BYTE* source,
                                 LONG sourceStride, const ImgColorTable* sourceTable, LONG phaseX, LONG phaseY);

// The parameter list of ImgDitherKernel, for declaring and defining the kernels.
#define IMG_DITHER_KERNEL_PARAMS                                                                               \
    const ImgPaintContext *context, const ImgDitherer *ditherer, SHORT *errors, LONG width, LONG height,       \
        BYTE *destination, LONG destinationStride, ImgColorTable *destinationTable, LONG destinationBitOffset, \
        const BYTE *source, LONG sourceStride, const ImgColorTable *sourceTable, LONG phaseX, LONG phaseY
