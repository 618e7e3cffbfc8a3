// WPageSelectTool: the page views' select tool of the graphic editor. A press on a guideline of
// the view drags the guideline (the view's guideline drag tool takes the press); a press that
// would move the selection goes to the view's drag source, so that frames are dragged by drag
// and drop within the view and to other windows; every other press is the editor's select
// tool's.
//
//   wpageselecttool.cpp
#pragma once

#include "tools/editor/selecttool.h"

class WPageSelectTool : public WSelectTool {
public:
    int OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // Hands the press to the view's drag source; the editor's own move when there is none.
    void StartMove(WEditHost* pHost, UINT nFlags, POINT* pPoint) override;
    // Hides the handles and asks the host to hand the press over; the host's answer.
    int HandToViewTool(WEditHost* pHost, UINT nFlags, POINT* pPoint);
    // The view's drag source is done: after a drag and drop (bDropped) the handles keep their
    // mode, after a click they switch as a click on the selection does; they show again.
    int ResumeFromViewTool(WEditHost* pHost, int bDropped);
};
