#include "objects/texttracker.h"

#include "graphics/trackmarks.h"
#include "objects/geotext.h"
#include "text/texteditops.h"

#include <algorithm>

namespace {

// Units the arrow keys move the selected characters per repeat.
constexpr LONG kTextNudgeStep = 10;

RECT pickRect(const ScaledDC* pDC, LONG x, LONG y)
{
    WorldRect pick{0, 0, 0, 0};
    MarkRectAt(pDC, x, y, &pick, MarkTextPickSize);
    return RECT{pick.left, pick.top, pick.right, pick.bottom};
}

} // namespace

WTextTracker::WTextTracker(WGeoText* pText) : WTracker(pText)
{
    if (CTextStory* pStory = story())
        (void)TxtBeginEdit(pStory, 3, pText->FrameIndex(), nullptr, FALSE, FALSE, 0);
}

WTextTracker::~WTextTracker()
{
    if (CTextStory* pStory = story(); pStory && TxtGetEditMode(pStory) == 3)
        (void)TxtEndEdit(pStory, nullptr, nullptr);
}

CTextStory* WTextTracker::story() const
{
    auto* pText = static_cast<WGeoText*>(m_pGeometry);
    return pText ? pText->GetStory() : nullptr;
}

int WTextTracker::IsActive()
{
    CTextStory* pStory = story();
    return pStory && TxtGetEditMode(pStory) == 3 ? 1 : 0;
}

int WTextTracker::MouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y)
{
    CTextStory* pStory = story();
    if (!IsActive())
        return 0;
    const RECT pick = pickRect(pDC, x, y);
    if (nFlags & (TrackShift | TrackCtrl))
        return TxtHitCharHandle(pStory, pDC, &pick, 2, nullptr, nullptr) ? 1 : 0;
    BOOL bSelected = FALSE;
    if (!TxtQueryCharHandle(pStory, &pick, nullptr, &bSelected) || !bSelected)
        TxtClearCharHandles(pStory, pDC, TRUE, TRUE);
    return TxtHitCharHandle(pStory, pDC, &pick, 0, nullptr, nullptr) ? 1 : 0;
}

int WTextTracker::Drag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1)
{
    CTextStory* pStory = story();
    if (!IsActive())
        return 0;
    if (!m_bDragging) {
        const POINT start{x0, y0};
        TxtBeginCharDrag(pStory, &start);
        m_bDragging = 1;
    }
    const POINT at{x1, y1};
    return TxtDragCharHandles(pStory, pDC, &at);
}

int WTextTracker::endDrag(ScaledDC* pDC, BOOL bCommit)
{
    if (!m_bDragging)
        return 0;
    m_bDragging = 0;
    m_keyOffset = POINT{0, 0};
    (void)TxtEndCharDrag(story(), pDC, bCommit);
    return 1;
}

int WTextTracker::MouseUp(ScaledDC* pDC)
{
    return endDrag(pDC, TRUE);
}

int WTextTracker::KeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT /*nFlags*/)
{
    // The direction of each arrow key (the story's y points down).
    struct Nudge {
        UINT nKey;
        LONG dx, dy;
    };
    static constexpr Nudge kNudges[] = {
        {VK_LEFT, -1, 0}, {VK_RIGHT, 1, 0}, {VK_UP, 0, -1}, {VK_DOWN, 0, 1}};
    const LONG step = kTextNudgeStep * static_cast<LONG>(std::max<UINT>(nRepeat, 1));
    for (const Nudge& nudge : kNudges) {
        if (nudge.nKey != nKey)
            continue;
        POINT offset = m_bDragging ? m_keyOffset : POINT{0, 0};
        offset.x += nudge.dx * step;
        offset.y += nudge.dy * step;
        m_keyOffset = offset;
        return Drag(pDC, 0, 0, offset.x, offset.y);
    }
    return 0;
}

int WTextTracker::KeyUp(ScaledDC* pDC, UINT /*nKey*/, UINT /*nRepeat*/, UINT /*nFlags*/)
{
    return endDrag(pDC, TRUE);
}

int WTextTracker::SelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2)
{
    CTextStory* pStory = story();
    if (!IsActive())
        return 0;
    const RECT rect{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
    TxtSelectCharHandlesInRect(pStory, pDC, &rect);
    return TxtQueryCharHandle(pStory, &rect, nullptr, nullptr) ? 1 : 0;
}

void WTextTracker::DrawFeedback(ScaledDC* pDC)
{
    if (IsActive())
        TxtDrawEditFeedback(story(), pDC);
}
