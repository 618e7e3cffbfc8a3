// CPageHandleHelper: the page views' tool helper. It tells the handle scaling tool which of the
// eight handles around the active selection's rectangle a point lies on: 1 the top-left corner,
// then clockwise, 2 the top edge's middle, 3 top-right, 4 the right edge's middle, 5
// bottom-right, 6 the bottom edge's middle, 7 bottom-left and 8 the left edge's middle; 0 for
// none. A point counts within a few pixels of a handle.
//
//   pagehandles.cpp
#pragma once

#include "views/showtool.h"

class CPageHandleHelper : public CToolHelper {
public:
    // How near, in device pixels, a point must lie to a handle.
    enum : int { kGrab = 4 };

    int HandleAt(POINT* pWorldPoint, CShowView* pView) override;
    // The handle of the device point around the device rectangle, or 0.
    static int HandleOf(const RECT& device, POINT point);
};
