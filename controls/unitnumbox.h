// The unit number box: the plain-window child control "TSL60_UnitNumBox", an edit for one
// number with spin arrows at its right, showing and taking the value in a measurement unit.
// The control keeps its state in a UnitNumBoxState record (window value 0), steps with the
// foundation's spin helpers, and tells its parent with WM_COMMAND under its own control id:
// UNBN_SETFOCUS and UNBN_KILLFOCUS (with the focus-notify flag) and UNBN_CHANGE.
#pragma once

#include "foundation/spin.h"
#include "foundation/units.h"
#include "platform/system/types.h"

constexpr char kUnitNumBoxClassName[] = "TSL60_UnitNumBox";

// Notification codes (high word of wParam).
enum : WORD {
    UNBN_SETFOCUS = 0x100,
    UNBN_KILLFOCUS = 0x200,
    UNBN_CHANGE = 0x300,
};

// The edit child's id and the timer that reports the end of a spin run.
constexpr int kUnitNumBoxEditId = 1;
constexpr UINT_PTR kUnitNumBoxChangeTimer = 976;
constexpr UINT kUnitNumBoxChangeDelay = 500;

// The state of one unit number box, allocated at WM_CREATE and freed at WM_DESTROY.
struct UnitNumBoxState {
    double value = 0;        // internal units when a unit is set
    double resolution = 0;   // for pixel units
    double minimum = 0;
    double maximum = 100;
    int32_t increment = 1;   // increments per spin step
    UnitType unit = 0;       // 0 shows a whole number
    int32_t decimals = 0;    // for the unit formatter (0: the unit's default)
    HWND edit = nullptr;
    int32_t typed = 0;       // the text is newer than the value
    int32_t spinNotify = 0;  // bit 0: notify after every spin step
    int32_t userText = 1;    // 0 while the control writes the edit's text
    int32_t focusNotify = 0; // forward the edit's focus changes
    SpinState spin{};        // the pressed arrow, its repeat and a drag of the middle strip
    double factor = 1;       // typed number = value x factor
};

// Registers the class in the shared layer's resource module; the atom, 0 on failure.
ATOM UnitNumBoxRegister();
void UnitNumBoxUnregister();

// The record of a unit number box window, or null.
UnitNumBoxState* UnitNumBoxGetState(HWND hwnd);
