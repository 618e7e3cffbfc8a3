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

int32_t ATMFontAvailable16(const char* faceName, uint16_t weight, uint8_t italic, uint8_t underline,
                           uint8_t strikeOut, int32_t* available);
int32_t ATMGetPostScriptName16(uint16_t option, const AtmFontSpec* spec, char* name);
int32_t ATMGetFontPaths16(uint16_t option, const AtmFontSpec* spec, AtmFontPaths* paths);
// The entry outside the table, looked up at its first call (and again until it is found).
int32_t ATMClient16(uint32_t value);

namespace fonttest {
// Tests load a module of another name (their own test modules, or a missing one); null
// restores "ATM32T". The table and the loaded flag are cleared.
void AtmUseLibrary(const char* name);
} // namespace fonttest
