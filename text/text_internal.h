// What only the text engine's own files share: the handle operations its records use. Records,
// styles and sets keep owned copies of fill and outline handles; these helpers treat a null
// handle as "no fill" / "no outline" so callers need no checks of their own.
#pragma once

#include "platform/system/types.h"

class WFillHandle;
class WOutlineHandle;

// A new handle sharing the attribute of h; null for a null h or when the copy cannot be made.
WFillHandle* TxtCopyFill(const WFillHandle* h);
WOutlineHandle* TxtCopyOutline(const WOutlineHandle* h);

// Deletes an owned handle (releasing its reference) and clears the variable; null is harmless.
void TxtFreeFill(WFillHandle*& h);
void TxtFreeOutline(WOutlineHandle*& h);

// TRUE when both are null or both share one interned attribute.
BOOL TxtFillsEqual(const WFillHandle* a, const WFillHandle* b);
BOOL TxtOutlinesEqual(const WOutlineHandle* a, const WOutlineHandle* b);
