// The values a paragraph and its characters can take. The engine keeps every set it is given
// within them, and the sheets, the ruler and the outline offer no others.
#pragma once

#include "text/textattrset.h"

// Character sizes, world units: 3 to 3000 points.
constexpr LONG kTxtMinSize = 3;
constexpr LONG kTxtMaxSize = 10583333;
// Indents, stop positions, absolute spacing and the hyphenation zone: 0 to 1000 inches.
constexpr LONG kTxtMaxLength = 254000000;
// Proportional spacing, millionths: up to 2000 percent; the letter spacings may go down to
// -100 percent, the others not below 0.
constexpr LONG kTxtMaxSpacing = 20000000;
constexpr LONG kTxtMinLetterSpacing = -1000000;
// The spacing of a stop's leader characters, and the hyphenation counts.
constexpr LONG kTxtMaxLeaderSpacing = 10;
constexpr LONG kTxtMaxHyphenCount = 2000;
// The kerning of a range, percent of a space.
constexpr LONG kTxtMinKerningPercent = -100;
constexpr LONG kTxtMaxKerningPercent = 10000;

// Keeps the values the partial set marks within the limits. The line spacing and the spaces
// before and after are read in spacingUnit (the unit they are given in: the set's when it
// marks one, else the paragraph's). Stops past the 64th are dropped.
void TxtLimitAttrs(TextAttrSet& set, LONG spacingUnit);
