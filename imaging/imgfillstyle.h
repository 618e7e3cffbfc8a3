// Fill styles: what shape drawing does with the inside of a shape (outline only, one colour,
// a fountain or a tiled picture). A paint context owns one (ImgSetGradient hands it over).
#pragma once

#include "colour/colour.h"
#include "imaging/imgtypes.h"

enum : DWORD {
    IMG_FILL_OUTLINE = 1,
    IMG_FILL_UNIFORM = 2,
    IMG_FILL_LINEAR = 3,
    IMG_FILL_RADIAL = 4,
    IMG_FILL_SQUARE = 5,
    IMG_FILL_CONICAL = 6,
    IMG_FILL_TILE = 7,
    IMG_FILL_GENERATED_TILE = 8,
};

enum : LONG { IMG_FILL_RULE_WINDING = 1 }; // any other value: even-odd

// Fountains and tiles: kinds painted into a work image and pasted through a mask of the shape.
inline bool ImgIsPaintedFill(DWORD kind)
{
    return kind >= IMG_FILL_LINEAR && kind <= IMG_FILL_GENERATED_TILE;
}
enum : DWORD { IMG_GRADIENT_MAX_STOPS = 256 };

// Makes the picture that a kind-8 style tiles, for the shape's bounding box size.
typedef ImgImage* (*ImgTileGenerator)(DWORD data, LONG width, LONG height);

struct ImgGradient {
    DWORD kind;
    LONG steps;         // flat bands of a fountain; 0 paints nothing
    DWORD padPercent;   // 1-49 widen the ramp's ends
    DWORD centreX;      // percent of the width, 0-100
    DWORD centreY;      // percent of the height, 0-100
    LONG angle;         // whole degrees
    LONG midPoint;      // 50 at creation
    ColorValue colorA;  // kept for the caller, read by no painting
    ColorValue colorB;
    ImgImage* tile;     // not owned
    LONG fillRule;
    DWORD stopCount;
    ColorValue stopColors[IMG_GRADIENT_MAX_STOPS]; // entry 0: the uniform colour
    DWORD stopPositions[IMG_GRADIENT_MAX_STOPS];
    DWORD generatorData;
    ImgTileGenerator generator;
};

// NULL when stopCount exceeds 256 or memory runs out. Without positions stop i sits at i.
ImgGradient* ImgCreateGradient(DWORD kind, LONG steps, DWORD stopCount, const ColorValue* stopColors,
                               const DWORD* stopPositions, const ColorValue* colorA, const ColorValue* colorB,
                               LONG angle, LONG centreX, LONG centreY, LONG padPercent, ImgImage* tile,
                               ImgTileGenerator generator, LONG fillRule);
BOOL ImgDestroyGradient(ImgGradient* style); // TRUE; NULL accepted; the tile is not freed
// Re-initialises the style in place; fields the new kind does not set keep their values.
// FALSE (style unchanged) for a NULL style or more than 256 stops.
BOOL ImgResetGradient(ImgGradient* style, DWORD kind, LONG steps, DWORD stopCount, const ColorValue* stopColors,
                      const DWORD* stopPositions, const ColorValue* colorA, const ColorValue* colorB, LONG angle,
                      LONG centreX, LONG centreY, LONG padPercent, ImgImage* tile, ImgTileGenerator generator,
                      LONG fillRule);
// Copies stop i into out when i is below the stop count; out untouched otherwise.
void ImgGetGradientStop(ColorValue* out, const ImgGradient* style, DWORD i);
// Clears oldOut's model first; then, when i is a stop, hands stop i out and stores newColor.
void ImgExchangeGradientStop(ColorValue* oldOut, ImgGradient* style, const ColorValue* newColor, DWORD i);
