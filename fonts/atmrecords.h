// The records and result codes shared by the type manager glue (fonts/atm.h), its callers and
// the type manager module (fonts/atm32t).
#pragma once

#include <cstdint>

// Results of the wrappers whose entry is missing: the module was started but lacks the entry,
// or the module was never started.
constexpr int32_t kAtmEntryMissing = -5;
constexpr int32_t kAtmNotStarted = -6;
// The module does not know the font asked for.
constexpr int32_t kAtmUnknownFont = -223;
// Success of the naming, path and outline entries.
constexpr int32_t kAtmOk = 0;

// A Type 1 font by face name and style.
constexpr uint16_t kAtmStylePlain = 0;
constexpr uint16_t kAtmStyleItalic = 1;
constexpr uint16_t kAtmStyleBold = 2;
constexpr uint16_t kAtmStyleBoldItalic = 3;
struct AtmFontSpec {
    char faceName[32];
    uint16_t style;
};

// The files of a Type 1 font (host paths, zero-terminated).
struct AtmFontPaths {
    char outline[260]; // the PFB or PFA file
};

// A transform of the type manager: the linear part a, c, b, d in 16.16 fixed point (x' = a x +
// b y + tx, y' = c x + d y + ty) and the translation in whole output units.
struct AtmFixedMatrix {
    int32_t a;
    int32_t c;
    int32_t b;
    int32_t d;
    int32_t tx;
    int32_t ty;
};

// A point in 16.16 fixed point.
struct AtmFixedPoint {
    int32_t x;
    int32_t y;
};

// The ink box of a run in the output space of its matrix: top is the largest y, bottom the
// smallest. A matrix that flips y (device space) therefore has the box's topmost device row in
// bottom.
struct AtmBox {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

// Draw flag of ATMBBoxBaseXYShowText16: 0 only measures.
constexpr int32_t kAtmMeasureOnly = 0;
constexpr int32_t kAtmDraw = 1;

// The outline callbacks of _ATMGetOutline32@32: points in 16.16 output units of the matrix.
// Each returns non-zero to go on; 0 stops the outline, which then fails.
typedef int32_t (*AtmMoveToProc)(const AtmFixedPoint* point, void* user);
typedef int32_t (*AtmLineToProc)(const AtmFixedPoint* point, void* user);
typedef int32_t (*AtmCurveToProc)(const AtmFixedPoint* first, const AtmFixedPoint* second,
                                  const AtmFixedPoint* end, void* user);
typedef int32_t (*AtmClosePathProc)(void* user);
// The outline entry stopped because a callback answered 0.
constexpr int32_t kAtmOutlineStopped = -2;

// What the module asks of the program: it knows device contexts and fonts only by their
// handles. The glue hands these over at every start through the module's "ATMSetHostProcs16"
// (which lies outside the table, like "ATMIsUp16"); a module without it draws nothing.
struct AtmHostProcs {
    // The font selected into a device context, or null.
    void* (*selectedFont)(void* dc);
    // The face name and style of a logical font. 0 when the handle is no font.
    int32_t (*fontSpec)(void* font, AtmFontSpec* spec);
    // Paints the ink of a 1-bit image black into a device context (the destination ANDed with
    // the ink), its top-left pixel at device (x, y). Rows top first, stride bytes each, most
    // significant bit first, 1 = ink. 0 on failure.
    int32_t (*paintInk)(void* dc, int32_t x, int32_t y, int32_t width, int32_t height,
                        const uint8_t* rows, int32_t stride);
};
