#include "tools/editor/shapetool.h"

#include "foundation/scaleddc.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/path.h"
#include "tools/editor/edittoolmanager.h"
#include "tools/editor/recttrackers.h"

#include <memory>
#include <vector>

namespace {

// The prototype's reference rectangle: one inch square, y up.
constexpr RECT kReference = {0, 254000, 254000, 0};

WorldRect toWorldRect(const RECT& rect)
{
    return WorldRect{rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

WShapeTool::WShapeTool(int nMode) : m_nMode(nMode)
{
    SetCursorId(IDC_SHAPE_TOOL, nullptr);
    SetPromptId(IDS_SHAPE_PROMPT);
}

WGeoShape* WShapeTool::CreateGeometry(int nMode, const RECT& rect)
{
    // Both drag directions give the same shape.
    RECT r = rect;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top < r.bottom)
        std::swap(r.top, r.bottom);
    const WorldRect world = toWorldRect(r);
    switch (nMode) {
    case ModeRectangle: return new WGeoRect(world, FALSE);
    case ModeEllipse: return new WGeoEllipse(world);
    case ModeStar: return new WGeoStar(world, WGeoStar::kDefaultPointCount);
    case ModeRoundedRectangle: return new WGeoRect(world, TRUE);
    default: return nullptr;
    }
}

int WShapeTool::Activate(WEditHost* pHost)
{
    ShowFeedback(pHost, 1);
    return 1;
}

int WShapeTool::Deactivate(WEditHost* pHost)
{
    ShowFeedback(pHost, 0);
    return 1;
}

void WShapeTool::DrawFeedback(WEditHost* pHost, ScaledDC* pDC)
{
    WEditSelectionSite* pSite = pHost->GetSelectionSite();
    if (pDC && pSite && pSite->GetCount() != 0) {
        SdcDeviceUnits deviceUnits(pDC);
        std::vector<POINT> markers;
        markers.reserve(10);
        if (pSite->GetMarkerPoints(&markers)) {
            for (POINT& p : markers)
                pHost->WorldToDevicePoint(&p);
            XorMarkerSquares(pDC, markers);
        }
    }
    m_bFeedbackShown = 1;
}

int WShapeTool::OnButtonDown(WEditHost* pHost, UINT nFlags, POINT* pPoint)
{
    WEditTool::OnButtonDown(pHost, nFlags, pPoint);
    ShowFeedback(pHost, 0);
    WPath* pPrototype = nullptr;
    // The insertion frame is drawn as a plain rectangle.
    const int nPrototypeMode = m_nMode == ModeInsertFrame ? ModeRectangle : m_nMode;
    std::unique_ptr<WGeoShape> pShape(CreateGeometry(nPrototypeMode, kReference));
    if (pShape)
        pPrototype = pShape->CreatePath();
    auto* pTracker = new WCreateRectTracker(&m_rect);
    pTracker->SetCursorId(IDC_SHAPE_TOOL, nullptr);
    if (pPrototype)
        pTracker->SetPrototype(pPrototype, kReference);
    return PushTracker(pHost, pTracker, &WShapeTool::onTrackerDone, nFlags, pPoint);
}

void WShapeTool::onTrackerDone(WEditHost* pHost, WEditTool* pTool, int nResult, int* /*pGoOn*/)
{
    auto* pThis = static_cast<WShapeTool*>(pTool);
    WEditDocSite* pSite = pHost->GetDocSite();
    if (!pThis || !pSite)
        return;
    if (nResult == 1) {
        if (pThis->m_nMode == ModeInsertFrame) {
            pSite->InsertInRect(&pThis->m_rect);
        } else if (WGeoShape* pGeometry = CreateGeometry(pThis->m_nMode, pThis->m_rect)) {
            pSite->AddNewShape(pGeometry);
        }
    } else if (nResult == 0 && pThis->m_nMode == ModeInsertFrame) {
        // A click places the object at the cursor; a cancelled drag places nothing.
        pSite->InsertAtCursor(&pThis->m_rect);
    }
}
