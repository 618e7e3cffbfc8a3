// The tracker base: every event not handled.
#include "graphics/tracker.h"

#include "platform/window/window.h"

WTracker::~WTracker() = default;

int WTracker::MouseDown(ScaledDC* /*pDC*/, UINT /*nFlags*/, LONG /*x*/, LONG /*y*/)
{
    Refresh();
    return 0;
}

int WTracker::DoubleClick(ScaledDC* /*pDC*/, UINT /*nFlags*/, LONG /*x*/, LONG /*y*/)
{
    return 0;
}

int WTracker::MouseUp(ScaledDC* /*pDC*/)
{
    Refresh();
    return 1;
}

int WTracker::KeyDown(ScaledDC* /*pDC*/, UINT /*nKey*/, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return 0;
}

int WTracker::KeyUp(ScaledDC* /*pDC*/, UINT /*nKey*/, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return 0;
}

int WTracker::SelectInRect(ScaledDC* /*pDC*/, LONG /*x1*/, LONG /*y1*/, LONG /*x2*/, LONG /*y2*/)
{
    return 0;
}

void WTracker::DrawFeedback(ScaledDC* /*pDC*/)
{
}

void WTracker::Reserved(LPARAM /*lArg*/)
{
}

void WTracker::Refresh()
{
}

HCURSOR WTracker::GetCursor(LONG /*x*/, LONG /*y*/)
{
    return LoadCursor(nullptr, IDC_SIZE);
}

int WTracker::IsActive()
{
    return 0;
}

int WTracker::Drag(ScaledDC* /*pDC*/, LONG /*x0*/, LONG /*y0*/, LONG /*x1*/, LONG /*y1*/)
{
    return 0;
}

int WTracker::Query(LPARAM /*lFirst*/, LPARAM /*lSecond*/)
{
    return 0;
}

int WTracker::UpdateCommand(CCmdUI* /*pCmdUI*/)
{
    return 0;
}

int WTracker::DoCommand(UINT /*nID*/)
{
    return -1;
}
