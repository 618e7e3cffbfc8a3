// What the pages of the text formatting sheets share: reading a number box's value as a
// change, rounding as the stored values want it, combos filled from runs of strings, and
// groups of controls enabled, shown or hidden together.
#pragma once

#include "foundation/units.h"
#include "platform/system/types.h"
#include "text/textattrset.h"

#include <initializer_list>

// Units that number boxes take for plain numbers, and world units handed over unconverted.
constexpr UnitType kTextUnitPlain = 21;
constexpr UnitType kTextUnitWorld = -1;
// The number box style of the sheets' boxes.
constexpr DWORD kTextBoxStyle = 48;
// World units of one point.
constexpr double kWorldPerPoint = 254000.0 / 72.0;

// Rounded half away from zero, kept within the 32-bit range.
LONG TextRoundValue(double dValue);
// Truncated toward zero, kept within the 32-bit range.
LONG TextTruncValue(double dValue);

// The height that percentages of the character height refer to: the height of the space's box
// in the set's font, size and style for fonts of the system and of the type manager, else the
// size (1 when that is not positive).
double TextCharacterHeight(const TextAttrSet& attrs);

// Draws the sample in black in the font and style, as high as the rectangle: its characters go
// from the left by their advances until one would cross the right edge, and that line is
// centred. The baseline lies as far above the bottom as the first character's depth is of its
// box (3/11 of the height without a box). Nothing for an empty sample or rectangle.
void TextDrawFontSample(HDC hDC, const RECT& rect, LONG font, DWORD style, LPCSTR pszSample);

// Copies the fields under one mark of the first mark word (a single bit; for the style-word
// marks only their bits of the style word) from src to dst. Marks are not touched.
void TextCopyMarkedGroup(TextAttrSet& dst, const TextAttrSet& src, DWORD dwMark);
// The same for a mark of the second word: the effect record, the line table or the scale.
void TextCopyMarkedGroup2(TextAttrSet& dst, const TextAttrSet& src, DWORD dwMark2);

// The box's value in the unit after a change: a box that showed no value shows it first.
double TextBoxChangedValue(HWND hDialog, int nId, UnitType nUnit);

// Empties the combo and adds the strings first .. first + count - 1 of the resource library.
void TextFillComboStrings(HWND hDialog, int nId, UINT nFirst, int nCount);

void TextEnableItems(HWND hDialog, std::initializer_list<int> ids, BOOL bEnable);
void TextShowItems(HWND hDialog, std::initializer_list<int> ids, BOOL bShow);

// The owner-drawn items of a font list or combo: WM_DRAWITEM, WM_MEASUREITEM and WM_COMPAREITEM
// of the font manager's items answered in pResult. FALSE for any other message.
BOOL TextFontItemMessage(UINT message, LPARAM lParam, LRESULT* pResult);
