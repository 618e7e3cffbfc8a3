// The button row of the rulers' and guidelines' sheets: their Cancel button takes the Help
// button's place and OK the Apply button's, and those two buttons go.
//
//   sheetbuttons.cpp
#pragma once

#include "platform/system/types.h"

// Moves the sheet's OK and Cancel and destroys Help and Apply. The places that Cancel and Apply
// had (client coordinates) go to the rectangles when given.
void MoveSheetButtons(HWND hSheet, RECT* pCancelPlace, RECT* pApplyPlace);
