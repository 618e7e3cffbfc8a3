// CTextParaContext: the working storage that all paragraphs of one text environment share, so
// that the hyphenation word and the queue of output characters are allocated once.
#pragma once

#include "platform/system/types.h"

struct CTextEnv;

class CTextParaContext {
public:
    static constexpr int kWordBufferLength = 81;
    static constexpr int kGlyphQueueLength = 500;

    CTextEnv* env = nullptr;
    // Character on which decimal tabs align, from the system's decimal separator.
    WORD decimalChar = '.';
    WORD wordBuffer[kWordBufferLength] = {}; // the word handed to the hyphenator
    LONG wordLength = 0;
    POINT glyphPositions[kGlyphQueueLength] = {}; // positions of the queued output characters
    WORD glyphCodes[kGlyphQueueLength] = {};
    LONG glyphCount = 0; // queued characters (0..kGlyphQueueLength)
};

// A new context for the environment with no queued characters and the decimal character read
// from [intl] sDecimal of win.ini; null when it cannot be allocated. The caller owns it and
// frees it with DestroyParaContext.
CTextParaContext* CreateParaContext(CTextEnv* env);
// Frees a context made by CreateParaContext; null is harmless.
void DestroyParaContext(CTextParaContext* context);

// The decimal character of a separator as the profile gives it: one byte as itself, two or more
// bytes as the first in the high 8 bits and the second in the low 8 bits, both unsigned.
WORD TxtDecimalCharOf(const char* separator);
