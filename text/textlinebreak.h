// The records by which a paragraph answers line layout: where a line breaks, how wide it is, how
// far it is indented and how the extra space of a justified line is spread.
#pragma once

#include "platform/system/types.h"

#include <climits>

// How a justified line spreads its slack: every cell after justifyStart gets spaceExtra when it
// is white space or double-byte, letterExtra otherwise. A line that is not justified has
// justifyStart INT_MAX and no extras. Line records keep the three values as they are.
struct TextJustify {
    LONG justifyStart = INT_MAX;
    LONG spaceExtra = 0;
    LONG letterExtra = 0;
};

// One broken line of a paragraph.
struct TextLineBreak {
    LONG end = -1;         // last offset of the line (inclusive); -1 for an empty paragraph
    LONG whiteWidth = 0;   // width including the trailing white space
    LONG naturalWidth = 0; // width up to the last visible cell, with an automatic hyphen
    BOOL hyphen = FALSE;   // the line ends in an automatic hyphen
    LONG indent = 0;       // indent plus the alignment's shift
    TextJustify justify;
};

// A tab stop found for a position.
struct TextTabFound {
    LONG position = 0;
    LONG kind = 0; // 0 left, 1 right, 2 centre, 3 decimal
    LONG leader = 0;
    LONG index = -1; // -1 when no stop lies beyond the position
};

// The proofing engine's hyphenator as line breaking uses it. The environment's owner supplies
// it (see CTextEnv::hyphenator); the engine loads its library on first use.
class TextHyphenator {
public:
    // Loads the engine when it is not loaded; TRUE when it offers a hyphenator.
    virtual BOOL Load() = 0;
    // The number of characters of word (length codes) to put before a hyphen, at most limit;
    // negative when the word cannot be hyphenated there.
    virtual LONG Hyphenate(const WORD* word, LONG length, LONG limit) = 0;

protected:
    ~TextHyphenator() = default;
};
