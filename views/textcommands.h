// The text bar's style and alignment commands in the terms of text attributes, one table for
// the views and the text tools alike, with what the character sheet and the bullet dialog of
// both need.
#pragma once

#include "fonts/fontmanager.h"
#include "objects/textattributes.h"
#include "text/textattrset.h"

class CTextObject;
class CWnd;

// The alignment code an alignment command gives.
struct TextAlignmentCommand {
    UINT nId;
    LONG nAlignment;
};

// The style flag and mark a style toggle changes.
struct TextStyleCommand {
    UINT nId;
    LONG CTextAttributes::*pMember;
    DWORD dwMark;
};

// The command's entry; null for any other command.
const TextAlignmentCommand* TextAlignmentCommandOf(UINT nId);
const TextStyleCommand* TextStyleCommandOf(UINT nId);

// The font chosen in the text bar's name boxes (number and face name), or the size of its
// size boxes, into the attributes, unmarked; FALSE, with the attributes unchanged, when the
// boxes offer no choice.
BOOL TextTakeBoxFont(CTextAttributes& attrs);
BOOL TextTakeBoxSize(CTextAttributes& attrs);

// The size (points) of the text at hand becomes the program's current text size: the main
// frame's routine, which keeps it in the settings and shows it in every size box of the tool
// bars, set when the main frame is made. Without one, only the size boxes show it.
typedef void (*TextCurrentSizeProc)(int nSize);
void TextSetCurrentSizeProc(TextCurrentSizeProc pfnProc);
void TextShowCurrentSize(int nSize);

// The text's attributes as the character sheet shows them: the two shifts, which the engine
// keeps in percent of the size, in world units. And a sheet's shifts back in percent of the
// size the text will have.
TextAttrSet TextSheetSetOf(const CTextObject& text);
void TextSheetShiftsToWorld(TextAttrSet& set);
void TextSheetShiftsToPercent(TextAttrSet& set);

// The character sheet's sample: the text's first characters (the selected ones while it is
// edited), at most ten; none when fewer than three were read.
class TextSheetSample {
public:
    explicit TextSheetSample(const CTextObject& text);
    const WORD* Text() const { return m_nLength >= kMinimum ? m_text : nullptr; }

private:
    static constexpr LONG kCapacity = 11;
    static constexpr LONG kMinimum = 3;
    WORD m_text[kCapacity] = {};
    LONG m_nLength = 0;
};

// The bullet dialog on the change's bullet font, size, switch and character; on OK they come
// back marked (both bullet marks, the font and the size). FALSE when cancelled, or when the
// dialog is not registered (views/viewdialogs.h).
BOOL TextRunBulletDialog(CWnd* pParent, CBulletAttributes& change);

// The upright weights a font offers, as style codes (the even style bits 1, 4, 16 .. 65536):
// heaviest, the highest one; regular, the highest of 64, 16, 4 and 1, else the lowest one above
// 64. The font manager's answer for the font (0, both 64, when it has no information); 0 with
// the outputs unchanged when the font offers no upright weight.
int GetFontWeightRange(FontNumber font, DWORD* pHeaviest, DWORD* pRegular);
