// WTextTracker: moves single characters of a graphic text. While it lives the story of its text
// geometry is in edit mode 3 on frame 1, each character showing a handle: a press selects the
// character under it (Shift or Ctrl toggles it), a marquee selects those inside, and a drag or
// the arrow keys move the selected characters, the move committed to their own offsets when the
// button or key comes up.
#pragma once

#include "graphics/tracker.h"

class CTextStory;
class WGeoText;

class WTextTracker : public WTracker {
public:
    explicit WTextTracker(WGeoText* pText);
    ~WTextTracker() override;

    // The character under the pick square about (x, y): without Shift and Ctrl the others are
    // deselected first unless it is selected already, and it is selected; with either it is
    // toggled. 1 when a character was hit.
    int MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y) override;
    // While dragging: the move is committed (1); else 0.
    int MouseUp(ScaledDC* pDC) override;
    // The arrow keys move the selected characters by 10 units a repeat.
    int KeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int KeyUp(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags) override;
    int SelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2) override;
    // The handles of the characters (selected ones filled), drawn by inverting.
    void DrawFeedback(ScaledDC* pDC) override;
    int IsActive() override;
    // The first call starts moving the selected characters at (x0, y0); each call shows them
    // moved to (x1, y1). Returns 1.
    int Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1) override;

private:
    CTextStory* story() const;
    // Ends a move: applied (commit) or dropped.
    int endDrag(ScaledDC* pDC, BOOL bCommit);

    int m_bDragging = 0;
    POINT m_keyOffset = {0, 0}; // the arrow keys' move so far
};
