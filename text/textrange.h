// TextRange: a selection in a story, from an anchor (which stays put) to the caret, each a
// paragraph index and an offset in that paragraph. Ends are ordered by paragraph first, then
// offset.
#pragma once

#include "platform/system/types.h"

struct TextRange {
    LONG anchorPara = 0;
    LONG anchorOffset = 0;
    LONG caretPara = 0;
    LONG caretOffset = 0;

    void Clear() { *this = TextRange{}; }
    void Copy(const TextRange& other) { *this = other; }
    // Both ends become the earlier end (toStart) or the later end.
    void Collapse(BOOL toStart);
    // The earlier or later end.
    void GetStart(LONG* para, LONG* offset) const;
    void GetEnd(LONG* para, LONG* offset) const;
    // Overwrites the earlier or later end (the anchor is the start and the caret the end when
    // both ends are equal).
    void SetStart(LONG para, LONG offset);
    void SetEnd(LONG para, LONG offset);

private:
    BOOL anchorFirst() const;
};
