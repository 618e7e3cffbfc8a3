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
