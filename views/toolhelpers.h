// The tool helpers that the thumbnail and outline views hand to their tools. A tool forwards
// selection changes of its view to the helper and lets it widen the rectangles the view is
// about to invalidate; a tool of a view without a helper widens them by 15 pixels instead,
// which is far too much for the thin marks of these views.
//
//   toolhelpers.cpp
#pragma once

#include "views/showtool.h"

class CThumbnailView;

// The thumbnail views' helper: it draws the visible selected pages marked once a selection
// change is announced as done and plain when it is announced as coming.
class CThumbnailToolHelper : public CToolHelper {
public:
    explicit CThumbnailToolHelper(CThumbnailView* pView) : m_pView(pView) {}
    // Marks the visible selected pages; 1 when a view was given.
    int ShowSelection(LPARAM lValue, CShowView* pView) override;
    // Draws the visible selected pages unmarked.
    int HideSelection(LPARAM lValue, CShowView* pView) override;
    // One pixel round the rectangle; 1.
    int AdjustFeedbackRect(RECT* pRect) override;

private:
    CThumbnailView* m_pView;
};

// The outline views' helper: the outline draws its own selection, so both selection hooks
// only answer 1; feedback rectangles grow by one pixel.
class COutlineToolHelper : public CToolHelper {
public:
    int ShowSelection(LPARAM /*lValue*/, CShowView* /*pView*/) override { return 1; }
    int HideSelection(LPARAM lValue, CShowView* pView) override { return COutlineToolHelper::ShowSelection(lValue, pView); }
    int AdjustFeedbackRect(RECT* pRect) override;
};
