// Measurement units: conversion between the internal length unit (0.1 micrometre, 254000 to
// the inch) and the units in which lengths are shown and typed, formatting with the user's
// locale, parsing typed text, nudging and unit names.
#pragma once

#include "platform/system/types.h"

// A unit code 0 .. 22. Codes without a name below are special: 0, 11, 21 pass values
// unchanged, 16 and 22 pass them unchanged and show integers, 20 converts everything to 0;
// 14, 15/17, 18 and 19 are 1/14, 1/10, 1/100 and 1/1000 inch.
typedef int UnitType;
enum : UnitType {
    UNIT_NONE = 0,
    UNIT_INCH = 1,
    UNIT_MILLIMETRE = 2,
    UNIT_PICA = 3,
    UNIT_POINT = 4,
    UNIT_CENTIMETRE = 5,
    UNIT_PIXEL = 6,
    UNIT_FOOT = 7,
    UNIT_MILE = 8,
    UNIT_METRE = 9,
    UNIT_KILOMETRE = 10,
    UNIT_CICERO = 12,
    UNIT_DIDOT_POINT = 13,
    UNIT_LAST = 22,
};

// Pixels: resolution is given in pixels per 10^10 base units; 1e-6 or less means 300 dpi.

// The value in unit converted to base units; 0 for codes 20 and above 22.
double UnitToInternal(UnitType unit, double resolution, double value);

// A base-unit value converted to unit; 0 for codes 20 and above 22.
double UnitFromInternal(UnitType unit, double resolution, double internal);

// value converted from source to target through the base unit; unchanged when either unit
// is 0, 11, 16, 21 or 22.
double UnitConvert(UnitType target, UnitType source, double resolution, double value);

// A value per source unit (such as lines per inch) as a value per target unit; 0 when the
// value's integer part is 0.
double UnitConvertPerUnit(UnitType target, UnitType source, double valuePerUnit);

// The text of an internal value in unit with the unit's default decimals (as UnitFormatValue).
LPCSTR UnitFormat(double internal, UnitType unit, double resolution);

// The text of an internal value in unit with decimals places (0: the unit's default; 10000:
// none), in a buffer shared by all calls. Picas and ciceros show whole and twelfths with the
// list separator. Returns null when the locale cannot be read; for a unit code above 22
// reports error 5002 and returns the buffer unchanged.
LPCSTR UnitFormatValue(double internal, UnitType unit, double resolution, int decimals);

// Parses typed text in unit (a value in the unit, not base units). Returns 1 when the text ends
// inside a well-formed number, else 0; the value goes to *value when given.
int UnitParseText(LPCSTR text, UnitType unit, double* value);

// *internal = to-internal(from-internal(*internal) + step x count x factor), the step being the
// unit's small, medium or large nudge step (index 0..2), negated when up is FALSE.
void UnitNudge(UnitType unit, double* internal, int stepIndex, int count, BOOL up, double resolution,
               double factor);

// The unit's name in style 1, 2 or 4 (resource strings 20854 + 3 x code + 0, 1, 2), in a shared
// 16-byte buffer; empty for codes above 15.
LPCSTR UnitGetName(UnitType unit, int style);

// Copies the style-1 name into buffer (16 bytes at least).
void UnitCopyName(UnitType unit, LPSTR buffer);

// The built-in unit list for flag 1, 2, 4 or 8, terminated by -1; null for other flags.
const UnitType* UnitGetUnitList(int flag);

// Flags of the unit controls: the name style (kUnitStyleLong or kUnitStyleShort, else the
// singular name) and the kind of control (a combo box, a list box or the window text).
constexpr int kUnitStyleLong = 1;
constexpr int kUnitStyleShort = 2;
constexpr int kUnitComboBox = 8;
constexpr int kUnitListBox = 16;
constexpr int kUnitWindowText = 32;

// Fills control id of dialog with the names of list (terminated by -1): every unit for a combo
// or list box, the first unit only for the window text.
void UnitFillControl(HWND dialog, int id, const UnitType* list, int flags);

// The unit at the current selection of the combo or list box; the first unit of the list for
// other controls and when nothing (or an entry beyond the list) is selected; 0 for a null or
// empty list.
UnitType UnitGetSelectedUnit(HWND dialog, int id, const UnitType* list, int flags);

// Selects the combo or list box entry that is the unit's name (whole, in the style of flags).
void UnitSelectUnit(HWND dialog, int id, int flags, UnitType unit);

// Copies the decimal separator (units with decimals), the list separator (pica, cicero) or an
// empty text into buffer (4 bytes at least). Returns the length; -1 when the locale cannot be
// read.
int UnitGetSeparator(UnitType unit, LPSTR buffer);
