// The default attributes of text: the complete set that a new style sheet's default styles get,
// the default font and the bullet font and character, and resetting groups of a set to their
// defaults (the paragraph pages do that).
#pragma once

#include "text/textattrset.h"

class CTextStyleSheet;

// Size of the default font: 24 points in world units.
constexpr LONG kTxtDefaultSize = 84666;
// Bullet character when no bullet font gives a better one.
constexpr WORD kTxtDefaultBulletChar = 33;
// The bullet of a text font (code page 1252).
constexpr WORD kTxtTextBulletChar = 0x95;

// The default font block, computed afresh: the font manager's default font and style word, or
// the face named by string 23705 of the resource library (regular face) when the font list has
// it verified; the face fitted to the font; size 84666. When the fitting succeeds the font and
// style word become the font manager's default. Returns whether the fitting succeeded; an
// all-zero block and FALSE when the font manager has no default font.
BOOL TxtDefaultFontBlock(TextFontBlock* block);

// The default bullet block of the set (bulletOn to bulletChar): off, the default font block, no
// offsets, rotation, fill or outline. The font is a symbol font named "commonbullets", else one
// named "wingdings" (names compared ignoring case), else the first symbol font; without symbol
// fonts the default font. The character is the text font's bullet (0x95) when the default font
// is taken and has it; else the font's default character when it is above 32 and the font has
// it, else its first character above 32, else 33.
void TxtDefaultBullet(TextAttrSet& set);

// The bullet character from a font's character range and default character, asking has(code)
// whether the font has a code; kTxtDefaultBulletChar when no code fits.
WORD TxtChooseBulletChar(int first, int last, int defaultChar, BOOL (*has)(void* context, WORD code),
                         void* context);

// All zero.
void TxtClearEffectBlock(LONG effect[kTxtEffectWords]);

// Fills the three default styles of a freshly reset sheet: the kind-3 and kind-2 defaults get
// every group of the default set (marks 22-24 clear), the kind-1 default only the default fill
// and outline. FALSE when the default font cannot be had or a default style cannot be changed.
[[nodiscard]] BOOL TxtStyleSetUpDefaults(CTextStyleSheet* sheet);

// Resets every group the set marks to its default value; with keepParagraphGroups the tabs,
// bullet, indents and hyphenation stay. Fill, outline and the marks are left alone.
void TxtAttrResetGroups(TextAttrSet* set, BOOL keepParagraphGroups);
