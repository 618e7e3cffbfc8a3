// CUnitEdit: the position edit of the guideline sheet's pages. On every typed character it checks
// whether the text with the character appended would be a number (or a pair of whole numbers)
// and enables the page's buttons that use the value; the character is then typed as usual, so
// typing is never blocked. The page formats and parses the values itself.
//
//   unitedit.cpp
#pragma once

#include "platform/framework/ctrls.h"

// Checks a text: mode 0 for a number (blanks, a sign, digits, a '.' and digits, then a blank or
// the end), mode 1 for two whole numbers with an optional ',' between them, the second stored
// into *pSecond (when not null). 1 when the text passes, else 0.
int UnitEditCheckText(LPCSTR pszText, int nMode, LONG* pSecond);

class CUnitEdit : public CEdit {
    DECLARE_DYNAMIC(CUnitEdit)
public:
    // Controls of the parent page: the button that uses the value, the one that also needs a
    // selected list entry, and the list.
    enum : int { IdUseValue = 1001, IdUseWithEntry = 1002, IdEntries = 1013 };

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
