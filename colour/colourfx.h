// Colours computed for drawing: fountain step colours and the ramps behind them, colour
// transform steps and the chains that apply them to colours and pixels, and brushes of a colour
// for a device context.
//
// Pixels handed to the transform operations are 3 bytes each, blue, green, red (the order of a
// 24-bit DIB row), and are changed in place. A colour reference is red | green << 8 |
// blue << 16, with 0x02000000 added when a palette-relative reference is asked for.
#pragma once

#include "colour/colour.h"
#include "foundation/mem.h"

// ---------------------------------------------------------------------------------------------
// Fountain step colours
// ---------------------------------------------------------------------------------------------

// A fountain description is the fountain part of a fountain fill record (the record after its
// 4-byte head). These are the byte positions of the fields the step colours read; the colour
// stops (16 bytes each: a ColorValue, a u16 position in percent, 2 bytes not read) start at
// CLR_FOUNTAIN_STOPS. A description has room for CLR_FOUNTAIN_MAX_STOPS stops; a larger stop
// count is read as that many, and a fountain without stops has no step colours.
#define CLR_FOUNTAIN_STEPS 36       // i16: step count, 0 for the count the caller offers
#define CLR_FOUNTAIN_BLEND 38       // i16: 0 direct, 1 hue falling, 2 hue rising, 3 custom stops
#define CLR_FOUNTAIN_MID_SWITCH 40  // i16: the mid-point applies only when this is 1
#define CLR_FOUNTAIN_MID_POINT 42   // i16: percent at which the halfway colour is reached
#define CLR_FOUNTAIN_STOP_COUNT 44  // i16
#define CLR_FOUNTAIN_STOPS 48
#define CLR_FOUNTAIN_STOP_SIZE 16
#define CLR_FOUNTAIN_MAX_STOPS 101

// The step colour references of a fountain. n is the fountain's step count when non-zero, else
// `offered`. Output: *handle, a block of n colour references (4 bytes each) the caller frees with
// MemFree; cleared first. Returns 1, or 0 when n is not above 0, the fountain has no stops or the
// block cannot be had.
[[nodiscard]] BOOL ClrGetFountainStepRefs(BOOL paletteRelative, const BYTE* fountain, int offered,
                                          MemHandle* handle);

// The step colours of a fountain as n ColorValues (12 bytes each) in the model of the first stop
// (the last stop's when the first is grey; RGB for a spot colour). Otherwise as
// ClrGetFountainStepRefs.
[[nodiscard]] BOOL ClrGetFountainStepColors(BOOL paletteRelative, const BYTE* fountain, int offered,
                                            MemHandle* handle);

// The step colours of a fountain as n CMYK colour values running straight from the first stop's
// colour to the last's (one step: the first's alone, as the other forms give it); the blend mode
// and mid-point are not consulted. `unused` is not read.
[[nodiscard]] BOOL ClrGetFountainStepColorsCMYK(BOOL unused, const BYTE* fountain, int offered,
                                                MemHandle* handle);

// Ramps of `steps` colour references into out (room for steps entries): entry 0 is the first
// colour, entry steps - 1 the last (one step is the first colour alone, as a fountain of one
// band shows its start), and the entries
// between run straight through RGB (linear) or round the hue circle (hue ramp; direction 1 the
// hue falls from first to last, 2 it rises). With the mid-point switch 1 the halfway colour is
// reached at `midPoint` percent of the way. Nothing is written for fewer than 1 step. Return 1.
BOOL ClrMakeLinearRamp(BOOL paletteRelative, const ColorValue* first, const ColorValue* last, int steps,
                       int midPointSwitch, int midPoint, COLORREF* out);
BOOL ClrMakeHueRamp(BOOL paletteRelative, const ColorValue* first, const ColorValue* last, int steps,
                    int midPointSwitch, int midPoint, int direction, COLORREF* out);

// The step references of a custom (blend mode 3) fountain into out (room for n entries, n as for
// ClrGetFountainStepRefs). Returns 1 (nothing written for another blend mode or no stops), or 0
// when its work buffer cannot be had.
BOOL ClrMakeCustomRamp(BOOL paletteRelative, const BYTE* fountain, int offered, COLORREF* out);

// The colour numerator / denominator of the way from `start` to `end`: the tint of two spot
// colours of one ink, the hue round the circle with a hue direction (as the hue ramps, seen from
// the end colour), else CMYK or RGB components; the result is in the end colour's model (RGB
// when that is a spot colour). result may be either input. A denominator of 0 gives the start.
void ClrBlendColors(ColorValue* result, const ColorValue* end, const ColorValue* start, DWORD numerator,
                    DWORD denominator, int hueDirection);

// ---------------------------------------------------------------------------------------------
// Colour transform steps
// ---------------------------------------------------------------------------------------------

struct ColorTransformStep;

// A step's pixel operation: transforms `count` pixels in place; 1, or 0 when it cannot run.
typedef BOOL (*ClrStepPixelProc)(ColorTransformStep* step, BYTE* pixels, int count);

enum : int {
    ClrStepTint = 0,        // towards colour 1 by the weight
    ClrStepFilter = 1,      // takes away what colour 1 lacks
    ClrStepInvert = 3,
    ClrStepBrightness = 4,  // adds the weight
    ClrStepColorize = 5,    // colour 1 lightened by the pixel's grey level
    ClrStepSpectrum = 7,    // the grey level (plus the weight) through a spectrum
    ClrStepLinearRamp = 8,  // the grey level through a ramp from colour 1 to colour 2
    ClrStepHueFalling = 9,  // ... round the hue circle, hue falling
    ClrStepHueRising = 10,  // ... hue rising
    ClrStepAddLight = 6,    // adds colour 1 by the weight; 2 and unknown kinds do the same
};

// One colour effect. The owner sets `key` to find its own steps again in a chain.
struct ColorTransformStep {
    DWORD key;
    int kind;
    int red1, green1, blue1; // colour 1, 0-255 each
    int red2, green2, blue2; // colour 2
    int amount;              // as given; meaningful from -1000 to 1000
    int weight;              // from the amount: -256 to 256
    int inverseWeight;       // 256 - weight
    ClrStepPixelProc pixelProc;
    COLORREF* table; // 256 entries of the ramp kinds, built on the first pixel run; owned
};

// New steps (colours may be null: colour 1 is then mid-grey, colour 2 black). Null when memory
// is short. The caller owns the step (a chain that takes it owns it then).
ColorTransformStep* ClrNewTransformStep(const ColorValue* color1, int amount, int kind);
ColorTransformStep* ClrNewTransformStepPair(const ColorValue* color1, int amount, int kind,
                                            const ColorValue* color2);
// A step for a colour lens: the lens's colour operation is the step's kind (a metafile stores the
// one as the other) and its rate the amount; an operation outside the kinds adds light like
// any unknown kind. Null when memory is short.
ColorTransformStep* ClrMakeLensStep(const ColorValue* color1, SHORT rate, BYTE operation, const ColorValue* color2);
// Clears the record and fills it: the colours as display-independent RGB, amount, key 0, kind;
// then ClrSetupTransformStep. A table the record held is not freed. Returns 1.
BOOL ClrInitTransformStep(ColorTransformStep* step, const ColorValue* color1, int amount, int kind,
                          const ColorValue* color2);
// Recomputes the weights from the amount and picks the pixel operation of the kind (also after
// the fields were filled from stored data).
void ClrSetupTransformStep(ColorTransformStep* step);
// A new step with every field copied except the table, which the copy builds for itself; null
// when memory is short or for no step.
ColorTransformStep* ClrCopyTransformStep(const ColorTransformStep* step);
// Frees the table and the step; null is ignored.
void ClrFreeTransformStep(ColorTransformStep* step);
void ClrFreeTransformStepTable(ColorTransformStep* step);

// ---------------------------------------------------------------------------------------------
// Colour transform chains
// ---------------------------------------------------------------------------------------------

#define CLR_CHAIN_MAX_STEPS 10

// Steps applied in order; the chain owns them. Slots at and above count carry no meaning.
struct ColorTransformChain {
    ColorTransformStep* steps[CLR_CHAIN_MAX_STEPS];
    int count;
};

// A new empty chain, null when memory is short; frees every step and the chain (null ignored).
ColorTransformChain* ClrNewTransformChain();
void ClrFreeTransformChain(ColorTransformChain* chain);
// Appends the step and takes it over: 1; 0 for no chain or a full chain (the caller keeps it).
BOOL ClrAddTransformStep(ColorTransformChain* chain, ColorTransformStep* step);
// Removes the last step and hands it to the caller; null for no chain or an empty one.
ColorTransformStep* ClrPopTransformStep(ColorTransformChain* chain);
// Frees every step: 1, 0 for no chain.
BOOL ClrClearTransformChain(ColorTransformChain* chain);
int ClrGetTransformStepCount(const ColorTransformChain* chain);
// Frees every step whose key is `key`; the rest keep their order.
void ClrRemoveTransformSteps(ColorTransformChain* chain, DWORD key);
// Appends a copy of each source step (copies that do not fit are dropped). Returns 1, or 0 when
// a copy could not be made (the copies made so far stay appended) or either chain is null.
BOOL ClrAppendTransformChain(ColorTransformChain* destination, const ColorTransformChain* source);
// A new chain with a copy of each step; null for no source or when memory is short.
ColorTransformChain* ClrDuplicateTransformChain(const ColorTransformChain* source);
// Runs every step over the pixels. 1; 0 for no chain or at the first step that fails (the later
// steps do not run).
BOOL ClrApplyTransformChainToPixels(const ColorTransformChain* chain, BYTE* pixels, int count);
// Runs one colour (the low bytes of the three values) through the chain and writes it back;
// 0 with the values untouched for no chain or a failing step.
BOOL ClrApplyTransformChain(const ColorTransformChain* chain, int* red, int* green, int* blue);
// Runs a colour's display colour through the chain. The result is RGB, or back in the source's
// model for CMYK, CMYK-255, CMY and YIQ sources. 0 with the result untouched for no chain or a
// failing step. result may be the source.
BOOL ClrApplyTransformChainToColor(const ColorTransformChain* chain, const ColorValue* source,
                                   ColorValue* result);
// 1 when the chain acts on red, green and blue independently (no step maps pixels through their
// grey level: kinds 5, 7, 8, 9, 10), so per-channel look-up tables can stand for it; 0 for no
// chain.
BOOL ClrTransformChainIsPerChannel(const ColorTransformChain* chain);

// ---------------------------------------------------------------------------------------------
// Colour brushes
// ---------------------------------------------------------------------------------------------

enum : int {
    ClrBrushNormal = 0,          // solid, or dithered on a palette display
    ClrBrushNone = 1,            // no brush
    ClrBrushPaletteRelative = 2, // solid with a palette-relative colour
};

// A brush of the colour for the device context: on a palette display a colour the palette cannot
// show is an 8x8 ordered dither of palette colours, else a solid brush of the device colour.
// Null for ClrBrushNone or when the pattern's memory cannot be had. The caller deletes it.
HBRUSH ClrCreateBrush(ColorContext* context, HDC dc, const ColorValue* colour, int kind);
