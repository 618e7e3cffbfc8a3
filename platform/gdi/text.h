// Text output of the graphics device interface: TextOut, ExtTextOut (and their wide forms), TabbedTextOut, DrawText,
// GrayString, text extents and the text attributes of a DC. Text is code page 1252 bytes
// drawn with the selected font, without anti-aliasing, in the text colour (or, inside a path
// bracket, added to the path as outlines).
#pragma once

#include "platform/gdi/font.h"
#include "platform/system/codepage.h"

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE | TA_CENTER | TA_UPDATECP | TA_RTLREADING)

// ExtTextOut options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010

// DrawText formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC hdc, LPARAM data, int count);

UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
// Spreads `breakExtra` logical units over the next output's `breakCount` break characters.
BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount);

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// Options ETO_OPAQUE (fill `rect` with the background colour) and ETO_CLIPPED (clip the text
// to `rect`); `dx`, when given, holds the logical distance from each character to the next.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx);
// The wide forms take UTF-16 code units, one character each: a character of code page 1252 is
// drawn as its byte would be, any other through the face's Unicode map (a missing glyph draws
// the face's default glyph). Spacing, justification and the break character work as above.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
// Expands tabs to the given stops (relative to tabOrigin); returns the extent as
// MAKELONG(width, height), 0 on failure.
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount,
                   const INT* tabStops, int tabOrigin);
// Formats text in a rectangle. A count of -1 means a zero-terminated string. Returns the
// height of the text (with DT_VCENTER or DT_BOTTOM the offset from the top of the rectangle to
// its bottom), 0 on failure. DT_CALCRECT measures only, setting the right and bottom of `rect`.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
// Draws text (or what `output` draws) dimmed: every other pixel, in the brush's colour (the
// text colour when `brush` is null).
BOOL GrayString(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                int width, int height);

// Extents in logical units: the sum of the character widths (GetCharWidth) plus the character
// extra for every character and any justification; no pair kerning.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size);
