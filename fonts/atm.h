// The type manager glue: Type 1 fonts are listed, named and located through the separately
// built module "ATM32T" (fonts/atm32t), loaded by name at run time. Each wrapper calls its entry
// when the module has it and otherwise returns a fixed fallback, so the program runs unchanged
// without the module.
#pragma once

#include "fonts/atmrecords.h"
#include "platform/system/types.h"

#include <cstdint>

// Loads the module and returns its handle, or null.
HMODULE AtmLoadLibrary();
// Starts the type manager: 1 when it is available (its entries are then in the table), else 0.
int AtmStart();

// Measures, or with the draw flag draws in black, a run through the matrix at device (x, y) on
// the context (its font selected with ATMSelectObject16 or the context's own). Non-zero on
// success; 0 also when the module is missing.
int32_t ATMBBoxBaseXYShowText16(HDC hdc, int32_t x, int32_t y, uint16_t options, const void* reserved,
                                const char* text, int32_t length, int32_t zero, const AtmFixedMatrix* matrix,
                                int32_t draw, AtmBox* box, int32_t zero2);
// Non-zero when the module can make the font of the next outline or bitmap query.
int32_t ATMForceCreate16();
int32_t ATMForceExactWidth16();
// The outline of a character of the context's font (see AtmMoveToProc ...). kAtmOk on success.
int32_t ATMGetOutline32(HDC hdc, uint8_t code, const AtmFixedMatrix* matrix, AtmMoveToProc moveTo,
                        AtmLineToProc lineTo, AtmCurveToProc curveTo, AtmClosePathProc closePath, void* user);
// Selects a font for the module's drawing on the context; *previous gets the one it replaces.
int32_t ATMSelectObject16(HDC hdc, HFONT font, uint16_t flags, HFONT* previous);
int32_t ATMFontAvailable16(const char* faceName, uint16_t weight, uint8_t italic, uint8_t underline,
                           uint8_t strikeOut, int32_t* available);
// Non-zero when the font selected into the context is one of the module's Type 1 faces.
int32_t ATMFontSelected16(HDC hdc);
int32_t ATMGetPostScriptName16(uint16_t option, const AtmFontSpec* spec, char* name);
int32_t ATMGetFontPaths16(uint16_t option, const AtmFontSpec* spec, AtmFontPaths* paths);
// The entry outside the table, looked up at its first call (and again until it is found).
int32_t ATMClient16(uint32_t value);

namespace fonttest {
// Tests load a module of another name (their own test modules, or a missing one); null
// restores "ATM32T". The table and the loaded flag are cleared.
void AtmUseLibrary(const char* name);
} // namespace fonttest
