// The window class "TSL60_Numbox" of the number box and the flat entry points through which
// procedural code reaches a number box by its dialog and item id. An entry point given an item
// that is no number box does nothing and returns 0.
#pragma once

#include "controls/numbox.h"

// The class name dialog templates use.
constexpr char kNumboxClassName[] = "TSL60_Numbox";

// Counts one more user of the class and registers it in the resource module when it is not
// there: the class atom, or TRUE when a class of that name with the box's procedure already
// exists (FALSE when another procedure has the name). NbxUnregisterClass counts a user down and
// unregisters the class with the last one; TRUE.
ATOM NbxRegisterClass();
BOOL NbxUnregisterClass();

// The number box object of a dialog item, or null.
WNumbox* NbxFromItem(HWND dialog, int id);

BOOL NbxSetup(HWND dialog, int id, DWORD style, int captionId, int unitsLabelId, int comboId,
              NbxValidateProc callback);
BOOL NbxSetRange(HWND dialog, int id, double minimum, double maximum, double value, const UnitType* units,
                 UnitType unit, double scale, double increment, UnitType convertUnit);
BOOL NbxSetValue(HWND dialog, int id, double value, UnitType unit);
double NbxGetValue(HWND dialog, int id, UnitType unit);
BOOL NbxSetScaleUnitFromCombo(HWND dialog, int id, int comboId, double resolution);
BOOL NbxSetScaleUnit(HWND dialog, int id, UnitType unit, double resolution);
UnitType NbxGetUnit(HWND dialog, int id);
void NbxSetMaximum(HWND dialog, int id, double value, UnitType unit);
void NbxEnable(HWND dialog, int id, BOOL enable);
BOOL NbxShow(HWND dialog, int id, int cmdShow);
void NbxSetPrecision(HWND dialog, int id, int decimals);
void NbxLimitText(HWND dialog, int id, int count);
