// CZoomTool: the zoom command's tool. A press drags a tracking band; the release zooms the view
// to the band (a click zooms in around its point) and the tool ends.
//
//   zoomtool.cpp
#pragma once

#include "views/showtool.h"

class CZoomTool : public CShowTool {
public:
    enum : UINT { IDC_ZOOM = 253 };

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // Reached when the band hands its release on.
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnSetCursor(CShowView* pView) override;
};
