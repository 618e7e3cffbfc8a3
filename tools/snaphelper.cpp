#include "tools/snaphelper.h"

#include "document/frameselection.h"
#include "document/guideline.h"
#include "document/pageframe.h"
#include "graphics/graphicselection.h"
#include "graphics/path.h"
#include "views/pageview.h"

#include <cstdlib>
#include <memory>

namespace {

// Distances start beyond any tolerance in use.
constexpr LONG kFarAway = 1000000;

// Half a grid step towards the coordinate's side of zero.
LONG halfStep(LONG nSpacing, LONG v)
{
    const LONG h = nSpacing >> 1;
    return v < 0 ? -h : h;
}

// Rounds to the nearest multiple of the spacing, halves away from zero. A spacing of 0 cannot
// be snapped to and leaves the coordinate.
LONG toGrid(LONG v, LONG nHalf, LONG nSpacing)
{
    if (nSpacing == 0)
        return v;
    return static_cast<LONG>((static_cast<int64_t>(v) + nHalf) / nSpacing * nSpacing);
}

} // namespace

int CSnapHelper::SnapPoint(POINT* pPoint)
{
    if (!m_pDocument)
        return 0;
    const LONG gx = m_pDocument->m_gridSpacing.x;
    const LONG gy = m_pDocument->m_gridSpacing.y;
    const LONG hx = halfStep(gx, pPoint->x);
    const LONG hy = halfStep(gy, pPoint->y);
    if (m_pDocument->m_bSnapToObjects) {
        const POINT quarter{std::abs(hx) >> 1, std::abs(hy) >> 1};
        if (SnapToObjects(pPoint, &quarter))
            return 1;
    }
    int nAnswer = 0;
    if (m_pDocument->m_bSnapToGuidelines) {
        const POINT half{std::abs(hx), std::abs(hy)};
        nAnswer = SnapToGuidelines(pPoint, &half);
    }
    if (m_pDocument->m_bSnapToGrid) {
        if (!(nAnswer & SnapX))
            pPoint->x = toGrid(pPoint->x, hx, gx);
        if (!(nAnswer & SnapY))
            pPoint->y = toGrid(pPoint->y, hy, gy);
    }
    return nAnswer;
}

int CSnapHelper::SnapRect(RECT* pRect)
{
    POINT a{pRect->left, pRect->top};
    POINT b{pRect->right, pRect->bottom};
    SnapPoint(&a);
    SnapPoint(&b);
    *pRect = RECT{a.x, a.y, b.x, b.y};
    return 1;
}

POINT CSnapHelper::ChooseMoveOffset(int a1, POINT d1, int a2, POINT d2)
{
    if (a1 == SnapY && a2 == SnapY)
        return std::abs(d1.y) <= std::abs(d2.y) ? d1 : d2;
    if (a1 == SnapX && a2 == SnapX)
        return std::abs(d1.x) <= std::abs(d2.x) ? d1 : d2;
    if (a1 != 0 && a2 == 0)
        return d1;
    if (a1 == 0 && a2 != 0)
        return d2;
    if (a1 != 0 && a2 != 0) {
        // Each axis from the corner a guideline fixed in it.
        if (a1 == 3 && a2 == 2)
            return POINT{d2.x, d1.y};
        if (a1 == 2 && a2 == 3)
            return POINT{d1.x, d2.y};
        return a2 >= a1 ? POINT{d2.x, d1.y} : POINT{d1.x, d2.y};
    }
    if (std::abs(d2.x) < std::abs(d1.x) || std::abs(d2.y) < std::abs(d1.y))
        return d2;
    return d1;
}

int CSnapHelper::SnapMove(POINT* pDevicePoint, RECT* pRect)
{
    POINT d = *pDevicePoint;
    if (m_pView)
        m_pView->DPtoLP(&d);
    POINT c1{pRect->left, pRect->top};
    const int a1 = SnapPoint(&c1);
    const POINT d1{c1.x - pRect->left, c1.y - pRect->top};
    POINT c2{pRect->right, pRect->bottom};
    const int a2 = SnapPoint(&c2);
    const POINT d2{c2.x - pRect->right, c2.y - pRect->bottom};
    const POINT offset = ChooseMoveOffset(a1, d1, a2, d2);
    ::OffsetRect(pRect, offset.x, offset.y);
    d.x += offset.x;
    d.y += offset.y;
    if (m_pView)
        m_pView->LPtoDP(&d);
    *pDevicePoint = d;
    return 1;
}

int CSnapHelper::SnapToGuidelines(POINT* pPoint, const POINT* pTolerance)
{
    if (!m_pDocument || !m_pDocument->m_bSnapToGuidelines || !m_pView)
        return 0;
    CGuidelineArray* pGuidelines = m_pView->GetGuidelines();
    if (!pGuidelines)
        return 0;
    const POINT given = *pPoint;
    LONG bestY = kFarAway;
    LONG bestX = kFarAway;
    int nAnswer = 0;
    for (const CGuideline* pGuideline : *pGuidelines) {
        if (!pGuideline)
            continue;
        const LONG nPosition = pGuideline->GetPosition();
        if (pGuideline->GetOrientation()) {
            const LONG nDistance = std::abs(given.y - nPosition);
            if (nDistance <= pTolerance->y && nDistance < bestY) {
                bestY = nDistance;
                pPoint->y = nPosition;
                nAnswer |= SnapY;
            }
        } else {
            const LONG nDistance = std::abs(given.x - nPosition);
            if (nDistance <= pTolerance->x && nDistance < bestX) {
                bestX = nDistance;
                pPoint->x = nPosition;
                nAnswer |= SnapX;
            }
        }
    }
    return nAnswer;
}

int CSnapHelper::SnapToObjects(POINT* pPoint, const POINT* pTolerance)
{
    CPageFrame* pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    if (!m_pDocument || !pPage)
        return 0;
    SIZE hit{0, 0};
    m_pView->GetHitTolerance(&hit);
    // The page's own drawing objects in their order; groups are not entered.
    CFrameSelection all;
    all.SelectChildrenOf(pPage, 0);
    WGraphicGroup* pGroup = nullptr;
    WGraphicSelection* pGraphics = nullptr;
    int bCaptured = 0;
    if (all.BuildGraphicSelection(&pGroup, &pGraphics, 0, 0)) {
        for (int i = 0; !bCaptured && i < pGroup->GetMemberCount(); ++i) {
            WGraphicObject* pObject = pGroup->GetMemberAt(i);
            if (!pObject->HitTest(pPoint->x, pPoint->y, hit.cx, hit.cy))
                continue;
            std::unique_ptr<WPath> pPath(pObject->CopyPath());
            const POINT* pNodes = pPath ? pPath->GetPoints() : nullptr;
            for (int n = 0; pNodes && n < pPath->GetCount(); ++n) {
                if (std::abs(pNodes[n].x - pPoint->x) <= pTolerance->x
                    && std::abs(pNodes[n].y - pPoint->y) <= pTolerance->y) {
                    *pPoint = pNodes[n];
                    bCaptured = 1;
                    break;
                }
            }
        }
    }
    CFrameSelection::FreeGraphicSelection(pGroup, pGraphics);
    all.DeselectAll(0);
    return bCaptured;
}
