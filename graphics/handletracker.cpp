#include "graphics/handletracker.h"

#include "graphics/geopolygon.h"
#include "graphics/path.h"
#include "graphics/trackmarks.h"
#include "platform/framework/cmdtarget.h"

#include <algorithm>

WHandleTracker::WHandleTracker(WGeoPolygon* pPolygon)
    : WTracker(pPolygon), m_pPolygon(pPolygon), m_pEditingPath(pPolygon->CreatePath())
{
}

WHandleTracker::~WHandleTracker() = default;

template <class Change>
void WHandleTracker::redrawAround(ScaledDC* pDC, Change change)
{
    if (pDC)
        DrawFeedback(pDC);
    change();
    if (pDC)
        DrawFeedback(pDC);
}

int WHandleTracker::MouseDown(ScaledDC* pDC, UINT /*nFlags*/, LONG x, LONG y)
{
    if (!pDC)
        return 0;
    WorldRect pick;
    MarkRectAt(pDC, x, y, &pick, kHandleSize);
    const LONG left = std::min(pick.left, pick.right), right = std::max(pick.left, pick.right);
    const LONG bottom = std::min(pick.bottom, pick.top), top = std::max(pick.bottom, pick.top);
    int nFound = -1;
    for (int i = 0; i < m_pPolygon->HandleCount() && nFound < 0; ++i) {
        POINT handle;
        m_pPolygon->GetHandle(&handle, i);
        if (handle.x >= left && handle.x <= right && handle.y >= bottom && handle.y <= top)
            nFound = i;
    }
    if (nFound != m_nPicked)
        redrawAround(pDC, [&] { m_nPicked = nFound; });
    return m_nPicked >= 0;
}

int WHandleTracker::MouseUp(ScaledDC* pDC)
{
    if (m_nPicked >= 0)
        redrawAround(pDC, [&] { m_nPicked = -1; });
    return 1;
}

void WHandleTracker::DrawFeedback(ScaledDC* pDC)
{
    if (!pDC)
        return;
    for (int i = 0; i < m_pPolygon->HandleCount(); ++i) {
        POINT handle;
        m_pPolygon->GetHandle(&handle, i);
        if (i == m_nPicked)
            DrawSolidMark(pDC, handle.x, handle.y, kHandleSize);
        else
            DrawHollowMark(pDC, handle.x, handle.y, kHandleSize);
    }
    if (m_nPicked >= 0 && m_pEditingPath)
        DrawPathFeedback(pDC, *m_pEditingPath);
}

int WHandleTracker::Drag(ScaledDC* pDC, LONG /*x0*/, LONG /*y0*/, LONG x1, LONG y1)
{
    if (m_nPicked < 0)
        return 0;
    redrawAround(pDC, [&] {
        m_pPolygon->MoveHandle(m_nPicked, x1, y1);
        m_pEditingPath.reset(m_pPolygon->CreatePath());
    });
    return 1;
}

int WHandleTracker::UpdateCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
    return 1;
}
