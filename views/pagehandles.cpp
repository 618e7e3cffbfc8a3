// The handles of a page view's selection.
#include "views/pagehandles.h"

#include "document/frameselection.h"
#include "foundation/worldrect.h"
#include "views/showview.h"

#include <algorithm>
#include <cstdlib>

int CPageHandleHelper::HandleOf(const RECT& device, POINT point)
{
    const LONG cx = device.left + (device.right - device.left) / 2;
    const LONG cy = device.top + (device.bottom - device.top) / 2;
    const POINT handles[8] = {{device.left, device.top},     {cx, device.top},  {device.right, device.top},
                              {device.right, cy},            {device.right, device.bottom},
                              {cx, device.bottom},           {device.left, device.bottom},
                              {device.left, cy}};
    for (int h = 0; h < 8; ++h)
        if (std::abs(point.x - handles[h].x) <= kGrab && std::abs(point.y - handles[h].y) <= kGrab)
            return h + 1;
    return 0;
}

int CPageHandleHelper::HandleAt(POINT* pWorldPoint, CShowView* pView)
{
    CFrameSelection* pSelection = pView && pWorldPoint ? pView->GetSelection() : nullptr;
    if (!pSelection || pSelection->GetChildCount() == 0)
        return 0;
    WorldRect r{0, 0, 0, 0};
    pSelection->GetRectAtTime(&r, pView->GetCurrentTime());
    // Device y runs down: the world top (the larger y) is the device top.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    pView->LPtoDP(&corners[0]);
    pView->LPtoDP(&corners[1]);
    const RECT device{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                      std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    POINT point = *pWorldPoint;
    pView->LPtoDP(&point);
    return HandleOf(device, point);
}
