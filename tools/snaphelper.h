// CSnapHelper: the snapping of a page view. Points and rectangles that the user places or drags
// snap to the nodes of the page's objects, to the guidelines and to the grid, as the document's
// three switches say; everything is in world units (y up). The view makes one in its initial
// update, owns it and reaches it through its snap operations.
//
// Snap answers: bit 1, y was fixed by a horizontal guideline (or an object node took the point);
// bit 2, x was fixed by a vertical guideline; 0 when only the grid (or nothing) moved it.
#pragma once

#include "platform/system/types.h"

class CPageView;
class CShowDoc;

class CSnapHelper {
public:
    enum : int { SnapY = 1, SnapX = 2 };

    CSnapHelper(CShowDoc* pDocument, CPageView* pView) : m_pDocument(pDocument), m_pView(pView) {}
    virtual ~CSnapHelper() = default;
    CSnapHelper(const CSnapHelper&) = delete;
    CSnapHelper& operator=(const CSnapHelper&) = delete;

    // Objects first (a captured point is final), then guidelines within half the grid
    // spacing, then the grid on the axes no guideline fixed.
    int SnapPoint(POINT* pPoint);
    // Snaps both corners independently. 1.
    int SnapRect(RECT* pRect);
    // Moves the world rectangle so that one of its corners snaps and the device point by the
    // same offset. 1.
    virtual int SnapMove(POINT* pDevicePoint, RECT* pRect);
    // The nearest guideline of each orientation within the tolerance fixes its axis.
    int SnapToGuidelines(POINT* pPoint, const POINT* pTolerance);
    // The first node within the tolerance of an object under the point takes it; 1 then.
    int SnapToObjects(POINT* pPoint, const POINT* pTolerance);

    // The offset SnapMove applies, from the two corners' answers and corrections.
    static POINT ChooseMoveOffset(int nAnswer1, POINT d1, int nAnswer2, POINT d2);

private:
    CShowDoc* m_pDocument; // not owned
    CPageView* m_pView;    // the owner
};
