// Direction pictures: the picture numbers that the direction buttons, the direction picker and
// the direction menu show for a direction, and the button looks loaded by picture number from
// the resource library ("IDB_BU_%u" normal, "IDB_BD_%u" pressed, "IDB_BF_%u" focused,
// "IDB_BX_%u" disabled; "IDB_F_%u" the picker's and menu's picture). Functions take a kind: 0
// for entry directions, 1 for exit directions, whose pictures show the opposite side.
#pragma once

#include "platform/framework/bitmapbutton.h"

// The notification code a direction button sends its parent when the user chose a direction.
enum : WORD { DBN_DIRECTIONCHOSEN = 713 };

// Transition directions 0 to 20. DirectionDefault is shown for a transition type without a
// set of directions and ends every set.
enum : int { TransDirCount = 21, TransDirDefault = 16 };
// Text-animation directions 0 to 9; 9 is none.
enum : int { TextDirCount = 10, TextDirNone = 9 };

// The picture of a transition direction: the direction itself for kind 0; for kind 1 the pairs
// 0/2, 1/3, 4/7, 5/6, 8/11, 9/10 and 12/13 swap. A direction outside 0..20 shows the default.
UINT DirTransitionPicture(int nDirection, int nKind);
// The picture of a text-animation direction (0 to 9) for the kind; none's for any other.
UINT DirTextPicture(int nDirection, int nKind);
// The picker cell (0 to 8, row by row) of a text-animation direction, -1 for none or another.
int DirTextCell(int nDirection);
// The text-animation direction of a picker cell (0 to 8).
int DirTextOfCell(int nCell);

// Loads the four button looks of the picture; FALSE when the normal look is missing.
BOOL DirLoadButtonLook(CBitmapButton* pButton, UINT nPicture);
// Loads the mixed look (bitmaps 556 normal, 554 pressed, 555 focused).
BOOL DirLoadMixedLook(CBitmapButton* pButton);
// The "IDB_F_%u" picture; null handle when missing (the caller owns the bitmap).
HBITMAP DirLoadPicture(UINT nPicture);
// Redraws the button at once: erased, invalidated and painted now.
void DirRedrawNow(CWnd* pButton);
// Tells the parent of a chosen direction: WM_COMMAND with DBN_DIRECTIONCHOSEN and the id,
// the button's window in lParam. Sent, so that a page that sets its buttons while it loads
// can tell the notifications of its own loading from the user's choices.
void DirNotifyChosen(CWnd* pParent, int nId, CWnd* pButton);
