// WShapeTool: draws a rectangle, ellipse or star by dragging its rectangle, or drags out the
// rectangle an inserted object is placed in. The rubber band shows the shape itself fitted into
// the dragged rectangle; the finished geometry goes to the host's document site, which adds it
// as one undo step.
//
//   shapetool.cpp
#pragma once

#include "tools/editor/edittool.h"

class WGeoShape;
class WPath;

class WShapeTool : public WEditTool {
public:
    enum Mode : int {
        ModeRectangle = 1,
        ModeEllipse = 2,
        ModeStar = 3,
        ModeRoundedRectangle = 4,
        ModeInsertFrame = 5,
    };
    enum : UINT { IDC_SHAPE_TOOL = 25601, IDS_SHAPE_PROMPT = 25603 };

    explicit WShapeTool(int nMode);

    int Activate(WEditHost* pHost) override;
    int Deactivate(WEditHost* pHost) override;
    // Marks the selection's marker points.
    void DrawFeedback(WEditHost* pHost, ScaledDC* pDC) override;
    // Starts the drag of the rectangle.
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;

    int GetMode() const { return m_nMode; }
    // A new geometry of the mode in the world rectangle; null in the insertion mode.
    static WGeoShape* CreateGeometry(int nMode, const RECT& rect);

private:
    static void onTrackerDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* pGoOn);

    RECT m_rect = {0, 0, 0, 0}; // world, filled by the tracker
    int m_nMode;
};
