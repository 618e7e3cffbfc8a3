// The texture engine's call: what the program and a texture engine library both see.
//
// An engine library exports TXR_EngineProc. The program hands it a pointer to the handle of a
// packed 24-bit device-independent bitmap in movable global memory (a 40-byte header, then the
// rows, bottom row first, each padded to 4 bytes) and a pointer to the parameter block; the
// engine paints every pixel of the bitmap in place from the procedure number and the values and
// returns non-zero on success. The values are the texture's parameters in the order the style's
// engine call names them: a number gives one value, a colour three (red, green, blue percent or
// hue degrees, saturation and brightness percent) or four (cyan, magenta, yellow, black percent).
#pragma once

#include "platform/system/types.h"

// The room of the parameter block: twelve parameters of four values.
constexpr int kTxrEngineMaxValues = 48;

struct TxrEngineParams {
    LONG procedure;
    LONG values[kTxrEngineMaxValues];
};

#define TXR_ENGINE_PROC_NAME "TXR_EngineProc"
// The library that a style's engine call means when it names none.
#define TXR_ENGINE_DEFAULT_LIBRARY "veriza60.dll"

typedef BOOL (*TxrEngineProc)(HGLOBAL* dib, const TxrEngineParams* params);

// The engine shipped with the program paints these procedures. Colours are RGB percent.
//   1 clouds:  seed, feature size (percent of the tile, 1..100), detail (octaves 1..6),
//              colour 1, colour 2
//   2 bricks:  brick width and height (percent of the tile, 5..100), mortar (percent of the
//              brick height, 0..50), shade variation (0..100), seed, brick colour, mortar colour
//   3 wood:    rings (1..64), warp (0..100), seed, colour 1, colour 2
//   4 granite: speck density (0..100), seed, base colour, speck colour 1, speck colour 2
// Every procedure is a pure function of the values and the bitmap's size, and tiles without a
// seam. Unknown procedures and bitmaps that are not 24-bit fail.
enum : LONG {
    kTxrProcClouds = 1,
    kTxrProcBricks = 2,
    kTxrProcWood = 3,
    kTxrProcGranite = 4,
};

// Registers the shipped engine inside the program under TXR_ENGINE_DEFAULT_LIBRARY, so that
// LoadLibrary finds it by that name. Harmless when already registered.
void TxrEngineRegister();
