// Typed page ranges of the print dialog: "3-", "-4", "8-5", "2~" (every other page), "1,4 7".
// Numbers are pages 1 to n of the range the dialog offers; a parity keeps the odd or the even
// pages of the "-" ranges and of single numbers.
#pragma once

#include "platform/system/types.h"

#include <vector>

// Page parity of a range: every page, odd pages, even pages.
enum PrnParity : LONG { PrnParityAll = 0, PrnParityOdd = 1, PrnParityEven = 2 };

// Results of PrnParseRangeList.
enum PrnRangeResult : int {
    PrnRangeOk = 0,
    PrnRangeForeignCharacter = 1, // *bad holds the character
    PrnRangeNoPage = 2,
    PrnRangeNoMemory = 3,
};

// The pages of `text` (at most the first 63 characters are read) for n pages and the parity, in
// the order typed, duplicates kept, each within 1 to n. `pages` is cleared first.
[[nodiscard]] PrnRangeResult PrnParseRangeList(const char* text, LONG n, LONG parity, std::vector<LONG>* pages,
                                               char* bad);
// The same with the messages of the print dialog (owner and caption of the box): a foreign
// character, no page at all, no memory. 1 with the pages, 0 after a message.
int PrnParseRange(HWND owner, const char* caption, const char* text, LONG n, LONG parity, std::vector<LONG>* pages);
