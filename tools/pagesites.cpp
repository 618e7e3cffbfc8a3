#include "tools/pagesites.h"

#include "document/anim/animtransactions.h"
#include "document/createtransaction.h"
#include "document/drawobjectframe.h"
#include "document/notemgr.h"
#include "document/oleobject.h"
#include "document/showcntritem.h"
#include "document/frameselection.h"
#include "document/geomtransactions.h"
#include "document/groupframe.h"
#include "document/matrix.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "foundation/res.h"
#include "graphics/geopolygon.h"
#include "graphics/graphicshape.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "objects/objectkind.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "views/pageview.h"
#include "views/showtool.h"
#include "views/toolids.h"

#include <cstdlib>
#include <string>

namespace {

// The already selected frame inside the group under the point, looked for down the groups.
CFrame* pickSelectedDescendant(CGroupFrame* pGroup, CFrameSelection* pSelection, POINT pt,
                               SIZE tolerance, const WTime* pTime)
{
    while (pGroup) {
        CFrame* pChild = pGroup->FindChildAt(pt, tolerance, pTime);
        if (!pChild || pChild == pGroup)
            return nullptr;
        if (pSelection->HasMember(pChild))
            return pChild;
        pGroup = dynamic_cast<CGroupFrame*>(pChild);
    }
    return nullptr;
}

// Deselects every selected frame inside the group, at any depth.
void deselectMembersOf(CGroupFrame* pGroup, CFrameSelection* pSelection)
{
    for (int i = 0; i < pGroup->GetChildCount(); ++i) {
        CFrame* pChild = pGroup->GetChildAt(i);
        if (pSelection->HasMember(pChild))
            pSelection->Deselect(pChild, 1);
        if (auto* pInner = dynamic_cast<CGroupFrame*>(pChild))
            deselectMembersOf(pInner, pSelection);
    }
}

// The transform that carries what lies on the frame where it stands at the time to where the
// frame stands unanimated; FALSE (and the identity) when the two places are the same or the
// frame has no size at the time.
BOOL toOwnPlace(CFrame* pFrame, const WTime* pTime, WAffineMatrix* pToOwn)
{
    pToOwn->SetIdentity();
    WorldRect own{0, 0, 0, 0}, then{0, 0, 0, 0};
    pFrame->GetRect(&own, nullptr);
    pFrame->GetRectAtTime(&then, pTime);
    const LONG nThenWidth = then.right - then.left, nThenHeight = then.top - then.bottom;
    if ((own.left == then.left && own.top == then.top && own.right == then.right && own.bottom == then.bottom) ||
        nThenWidth == 0 || nThenHeight == 0)
        return FALSE;
    pToOwn->Translate(-then.left, -then.top);
    pToOwn->ScaleAbout(static_cast<float>(own.right - own.left) / static_cast<float>(nThenWidth),
                       static_cast<float>(own.top - own.bottom) / static_cast<float>(nThenHeight), 0, 0);
    pToOwn->Translate(own.left, own.top);
    return TRUE;
}

// A point of the frame carried from where the frame stands unanimated to where it stands at
// the time (bToTime), or back.
POINT framePointAtTime(CFrame* pFrame, const WTime* pTime, POINT p, bool bToTime)
{
    WAffineMatrix toOwn;
    if (toOwnPlace(pFrame, pTime, &toOwn) && (!bToTime || toOwn.Invert()))
        toOwn.TransformPoints(&p, 1);
    return p;
}

// Whether an element is zero; a negative zero counts.
bool isZero(double v)
{
    return v == 0.0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CPageDocumentSite

void CPageDocumentSite::AddNewShape(WGeoShape* pGeometry)
{
    CPageFrame* pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    if (!pGeometry || !m_pDocument || !pPage) {
        delete pGeometry;
        return;
    }
    WFillHandle* pFill = nullptr;
    WOutlineHandle* pOutline = nullptr;
    if (CPreferences* pSettings = m_pDocument->GetPreferences()) {
        if (pSettings->GetShapeFill())
            pFill = new WFillHandle(*pSettings->GetShapeFill());
        if (pSettings->GetShapeOutline())
            pOutline = new WOutlineHandle(*pSettings->GetShapeOutline());
    }
    const bool bPolygon = pGeometry->IsKindOf(RUNTIME_CLASS(WGeoPolygon));
    addObject(new WGraphicShape(pGeometry, FALSE, pFill, pOutline), bPolygon);
}

void CPageDocumentSite::AddNewText(WGeoShape* pGeometry)
{
    auto* pText = dynamic_cast<WGeoText*>(pGeometry);
    if (!pText || !m_pDocument || !m_pView || !m_pView->GetActivePage()) {
        delete pGeometry;
        return;
    }
    // The graphic text tool gave the text its attributes.
    auto* pObject = new WGraphicText(pText);
    pObject->InitAttributes(nullptr, nullptr);
    addObject(pObject, false);
}

void CPageDocumentSite::addObject(WGraphicObject* pObject, bool bSnap)
{
    CPageFrame* pPage = m_pView->GetActivePage();
    CMiniDrawObject* pContent = NewMiniContent(pObject);
    WorldRect bounds{0, 0, 0, 0};
    pObject->GetBounds(&bounds);
    if (bSnap) {
        RECT snapped{bounds.left, bounds.top, bounds.right, bounds.bottom};
        m_pView->SnapRect(&snapped);
        bounds = WorldRect{snapped.left, snapped.top, snapped.right, snapped.bottom};
    }
    m_pDocument->BeginUndoStep(IDS_UNDO_NEW_SHAPE);
    const int nChildren = pPage->GetChildCount();
    CFrame* pLast = nChildren > 0 ? pPage->GetChildAt(nChildren - 1) : nullptr;
    auto* pCreate = new CCreateDrawFrameTransaction(pPage, pLast, pContent, &bounds, m_pDocument);
    if (!pCreate->Do(m_pView)) {
        delete pCreate;
        return;
    }
    m_pDocument->AddTransaction(pCreate);
}

void CPageDocumentSite::InsertInRect(RECT* pRect)
{
    CPageView* pView = m_pView;
    if (!pView || !pRect)
        return;
    RECT rect = *pRect;
    pView->SnapRect(&rect);
    if (m_nToolType == ToolLibraryShape) {
        pView->InsertCollectionItem(&rect);
        return;
    }
    placeServerObject(pView, m_nToolType, WorldRect{rect.left, rect.top, rect.right, rect.bottom}, false);
}

void CPageDocumentSite::InsertAtCursor(RECT* /*pRect*/)
{
    if (!m_pView)
        return;
    // Both corners at the cursor's world point, unsnapped.
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_pView->GetSafeHwnd(), &cursor);
    m_pView->DPtoLP(&cursor);
    placeServerObject(m_pView, m_nToolType, WorldRect{cursor.x, cursor.y, cursor.x, cursor.y}, true);
}

void CPageDocumentSite::placeServerObject(CPageView* pView, int nToolType, const WorldRect& rect, bool bClick)
{
    CShowDoc* pDoc = pView->GetDocument();
    CPageFrame* pPage = pView->GetActivePage();
    if (!pDoc)
        return;
    // The undo step opens only for a class that is registered: a missing program leaves the
    // history and the document as they were, with its message.
    CLSID clsid;
    auto openStepFor = [pDoc](BOOL bRegistered) {
        if (bRegistered)
            pDoc->BeginUndoStep(IDS_UNDO_NEW_SHAPE);
    };
    std::string type;
    switch (nToolType) {
    case ToolChart:
        openStepFor(CShowDoc::GetChartClassID(&clsid));
        // A click keeps the chart tool for the next chart.
        if (!bClick)
            CreateTool(pView, ToolPageSelect, 1);
        pDoc->InsertChart(pView, pPage, nullptr, &rect, nullptr);
        break;
    case ToolMap:
        openStepFor(CShowDoc::GetMapClassID(&clsid));
        CreateTool(pView, ToolPageSelect, 1);
        pDoc->InsertMap(pView, pPage, nullptr, &rect, nullptr);
        break;
    case ToolInsertObject:
        openStepFor(SUCCEEDED(OleRegGetUserType(pView->GetPendingInsertClass(), USERCLASSTYPE_FULL, &type)));
        pView->InsertPendingObject(&rect);
        CreateTool(pView, ToolPageSelect, 1);
        break;
    default:
        break;
    }
}

WGraphicObject* CPageDocumentSite::FindObjectAt(LONG x, LONG y, LONG dx, LONG dy)
{
    if (!m_pView)
        return nullptr;
    CPageSelectionSite site(m_pView);
    return GetFrameGraphicObject(site.PickFrameAt(x, y, SIZE{dx, dy}, 0, 1));
}

WGraphicObject* CPageDocumentSite::FindObjectAtPoint(LONG x, LONG y)
{
    SIZE tolerance{0, 0};
    if (m_pView)
        m_pView->GetHitTolerance(&tolerance);
    return FindObjectAt(x, y, tolerance.cx, tolerance.cy);
}

// ---------------------------------------------------------------------------------------------
// CPageSelectionSite

CFrameSelection* CPageSelectionSite::selection()
{
    return m_pView ? m_pView->GetSelection() : nullptr;
}

SIZE CPageSelectionSite::hitTolerance()
{
    SIZE tolerance{0, 0};
    if (m_pView)
        m_pView->GetHitTolerance(&tolerance);
    return tolerance;
}

WGraphicObject* CPageSelectionSite::firstGraphicObject()
{
    CFrameSelection* pSelection = selection();
    if (!pSelection || pSelection->GetChildCount() == 0)
        return nullptr;
    return GetFrameGraphicObject(pSelection->GetChildAt(0));
}

int CPageSelectionSite::GetCount()
{
    CFrameSelection* pSelection = selection();
    return pSelection ? pSelection->GetChildCount() : 0;
}

void CPageSelectionSite::GetBounds(RECT* pRect)
{
    *pRect = RECT{0, 0, 0, 0};
    CFrameSelection* pSelection = selection();
    if (!pSelection)
        return;
    WorldRect bounds{0, 0, 0, 0};
    pSelection->GetRectAtTime(&bounds, m_pView->GetCurrentTime());
    *pRect = RECT{bounds.left, bounds.top, bounds.right, bounds.bottom};
}

int CPageSelectionSite::HitTestSelection(LONG x, LONG y, LONG dx, LONG dy)
{
    CFrameSelection* pSelection = selection();
    if (!pSelection || pSelection->GetChildCount() == 0)
        return 0;
    RECT bounds{0, 0, 0, 0};
    GetBounds(&bounds);
    const LONG left = std::min(bounds.left, bounds.right) - dx;
    const LONG right = std::max(bounds.left, bounds.right) + dx;
    const LONG bottom = std::min(bounds.top, bounds.bottom) - dy;
    const LONG top = std::max(bounds.top, bounds.bottom) + dy;
    return x >= left && x <= right && y >= bottom && y <= top;
}

int CPageSelectionSite::HitTestSelectionAtPoint(LONG x, LONG y, int /*nReserved*/)
{
    const SIZE tolerance = hitTolerance();
    return HitTestSelection(x, y, tolerance.cx, tolerance.cy);
}

void CPageSelectionSite::DeselectAll()
{
    if (CFrameSelection* pSelection = selection())
        pSelection->DeselectAll(1);
}

CFrame* CPageSelectionSite::PickFrameAt(LONG x, LONG y, SIZE tolerance, int bExtend, int bToggle)
{
    CPageFrame* pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    CFrameSelection* pSelection = selection();
    if (!pPage || !pSelection)
        return nullptr;
    const WTime* pTime = m_pView->GetCurrentTime();
    const POINT pt{x, y};
    CFrame* pHit = pPage->FindChildAt(pt, tolerance, pTime);
    if (!pHit)
        return nullptr;
    // A click on an already selected member keeps working on that member.
    if (auto* pGroup = dynamic_cast<CGroupFrame*>(pHit))
        if (CFrame* pSelected = pickSelectedDescendant(pGroup, pSelection, pt, tolerance, pTime))
            pHit = pSelected;
    CFrame* pResult = pHit;
    if (bToggle) {
        CFrame* pReplacement = nullptr;
        if (auto* pGroup = dynamic_cast<CGroupFrame*>(pHit))
            pReplacement = pGroup->FindChildAt(pt, tolerance, pTime);
        if (!pReplacement) {
            CGroupFrame* pParent = pHit->GetParent();
            if (pParent && pParent != pPage)
                pReplacement = pParent;
        }
        if (pReplacement) {
            if (pSelection->HasMember(pHit))
                pSelection->Deselect(pHit, 1);
            pResult = pReplacement;
        }
    }
    // Selecting a group never leaves its members selected beside it.
    if (bExtend)
        if (auto* pGroup = dynamic_cast<CGroupFrame*>(pResult))
            deselectMembersOf(pGroup, pSelection);
    return pResult;
}

int CPageSelectionSite::SelectAtPoint(LONG x, LONG y, int bExtend, int bToggle, int /*nReserved*/)
{
    CFrameSelection* pSelection = selection();
    if (!pSelection)
        return 0;
    CFrame* pFrame = PickFrameAt(x, y, hitTolerance(), bExtend, bToggle);
    if (!pFrame) {
        pSelection->DeselectAll(1);
        return 0;
    }
    pSelection->Select(pFrame, bExtend, 1, 0);
    return 1;
}

int CPageSelectionSite::SelectInRect(RECT* pRect, UINT nFlags)
{
    if (!m_pView)
        return 0;
    const WorldRect rect{std::min(pRect->left, pRect->right), std::max(pRect->top, pRect->bottom),
                         std::max(pRect->left, pRect->right), std::min(pRect->top, pRect->bottom)};
    return m_pView->SelectFramesInRect(&rect, nFlags != 0);
}

void CPageSelectionSite::SelectNext()
{
    CPageFrame* pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    CFrameSelection* pSelection = selection();
    if (!pPage || !pSelection || pPage->GetChildCount() == 0)
        return;
    int nNext = 0;
    const int nSelected = pSelection->GetChildCount();
    if (nSelected > 0) {
        const int nLast = pPage->IndexOfChild(pSelection->GetChildAt(nSelected - 1));
        if (nLast >= 0 && nLast + 1 < pPage->GetChildCount())
            nNext = nLast + 1;
    }
    selectOnly(pSelection, pPage->GetChildAt(nNext));
}

void CPageSelectionSite::SelectPrevious()
{
    CPageFrame* pPage = m_pView ? m_pView->GetActivePage() : nullptr;
    CFrameSelection* pSelection = selection();
    if (!pPage || !pSelection || pPage->GetChildCount() == 0)
        return;
    int nPrevious = pPage->GetChildCount() - 1;
    if (pSelection->GetChildCount() > 0) {
        const int nFirst = pPage->IndexOfChild(pSelection->GetChildAt(0));
        if (nFirst > 0)
            nPrevious = nFirst - 1;
    }
    selectOnly(pSelection, pPage->GetChildAt(nPrevious));
}

void CPageSelectionSite::selectOnly(CFrameSelection* pSelection, CFrame* pFrame)
{
    // Selecting a member keeps the others; the step goes to that frame alone.
    if (pSelection->HasMember(pFrame))
        pSelection->DeselectAll(1);
    pSelection->Select(pFrame, 0, 1, 0);
}

int CPageSelectionSite::IsSingleSelectionOf(const CRuntimeClass* pClass)
{
    WGraphicObject* pObject = firstGraphicObject();
    return pObject ? pObject->IsGeometryKindOf(pClass) : 0;
}

WGeoShape* CPageSelectionSite::CloneSelectedGeometry()
{
    WGraphicObject* pObject = firstGraphicObject();
    return pObject ? pObject->CloneGeometry() : nullptr;
}

void CPageSelectionSite::SetSelectedGeometry(WGeoShape* pGeometry)
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    WGraphicObject* pObject = firstGraphicObject();
    if (!pGeometry || !pDoc || !pObject)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_GEOMETRY);
    pObject->SetGeometry(pGeometry);
}

void CPageSelectionSite::SetEditState(int bOn, WGeoShape* /*pGeometry*/)
{
    if (WGraphicObject* pObject = firstGraphicObject())
        pObject->SetEditGeometry(bOn, nullptr);
}

void CPageSelectionSite::OffsetSelection(LONG dx, LONG dy)
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    CFrameSelection* pSelection = selection();
    if (!pDoc || !pSelection || (dx == 0 && dy == 0))
        return;
    pDoc->BeginUndoStep(IDS_UNDO_MOVE);
    CMatrix matrix;
    matrix.GetMatrix().Translate(dx, dy);
    auto* pMove = new CTransformTransaction(pSelection, pDoc, &matrix,
                                            CTransformTransaction::TypeMove);
    if (!pMove->Do(m_pView)) {
        delete pMove;
        return;
    }
    pDoc->AddTransaction(pMove);
}

UINT CPageSelectionSite::TransformUndoName(const CMatrix& matrix)
{
    const AffineMatrix& m = matrix.GetMatrix().GetElements();
    if (m.a == 1.0 && isZero(m.c) && m.d == 1.0 && isZero(m.ty))
        return IDS_UNDO_SHEAR;
    if (!isZero(m.b))
        return IDS_UNDO_TURN;
    if (isZero(m.c))
        return IDS_UNDO_TRANSFORM;
    return IDS_UNDO_TURN;
}

int CPageSelectionSite::TransformSelection(CMatrix* pMatrix)
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    CFrameSelection* pSelection = selection();
    if (!pDoc || !pSelection || !pMatrix)
        return 0;
    const UINT nName = TransformUndoName(*pMatrix);
    pDoc->BeginUndoStep(nName);
    // In a view with a current time (the animation views) a turn or sizing, made on the handles
    // where the frames then stand, becomes keys of their animation at that time; the frames'
    // shapes stay as they are. Elsewhere the frames themselves are transformed.
    CTransformTransaction* pTransform = nullptr;
    if (const WTime* pTime = m_pView->GetCurrentTime())
        pTransform = new CTransformActorTransaction(pSelection, pDoc, pMatrix, *pTime, CTransformTransaction::TypeSize);
    else
        pTransform = new CTransformTransaction(pSelection, pDoc, pMatrix, CTransformTransaction::TypeSize);
    if (!pTransform->Do(m_pView)) {
        delete pTransform;
        return 0;
    }
    pDoc->AddTransaction(pTransform);
    followNote(pDoc, pSelection);
    return 1;
}

void CPageSelectionSite::followNote(CShowDoc* pDoc, CFrameSelection* pSelection)
{
    // A note object is told its frame's new size (hundredths of a millimetre).
    auto* pFrame = pSelection->GetChildCount() == 1 ? dynamic_cast<CDrawObjectFrame*>(pSelection->GetChildAt(0))
                                                     : nullptr;
    auto* pObject = pFrame ? dynamic_cast<COleObject*>(pFrame->GetContent()) : nullptr;
    CShowCntrItem* pItem = pObject ? pObject->GetItem() : nullptr;
    if (!pItem || pItem->GetItemState() != COleClientItem::loadedState || !CNoteMgr::IsNoteItem(pItem))
        return;
    WorldRect rect;
    pFrame->GetRectAtTime(&rect, nullptr);
    pDoc->GetNoteMgr()->ResizeNote(pItem, std::labs((rect.right - rect.left) / 100),
                                   std::labs((rect.top - rect.bottom) / 100));
    m_pView->Invalidate(TRUE);
}

int CPageSelectionSite::CanToggleRotateMode()
{
    CFrameSelection* pSelection = selection();
    if (!pSelection || pSelection->GetChildCount() == 0)
        return 0;
    for (int i = 0; i < pSelection->GetChildCount(); ++i)
        if (!pSelection->GetChildAt(i)->IsShape())
            return 0;
    return 1;
}

// The object keeps its centre of rotation where its frame stands unanimated. At the current time
// of an animation view the handles stand where the frame then is, and the centre goes with
// them: left at the frame's own place it was a stray handle away from the others.
void CPageSelectionSite::GetCenter(POINT* pCenter)
{
    *pCenter = POINT{0, 0};
    // A group has no graphic object of its own: it turns about the middle of its bounds where
    // it stands, not about the page's origin.
    CFrameSelection* pSelection = selection();
    if (auto* pGroup = pSelection && pSelection->GetChildCount() > 0
                           ? dynamic_cast<CGroupFrame*>(pSelection->GetChildAt(0)) : nullptr) {
        WorldRect bounds{0, 0, 0, 0};
        pGroup->GetRectAtTime(&bounds, m_pView->GetCurrentTime());
        *pCenter = POINT{bounds.left + (bounds.right - bounds.left) / 2,
                         bounds.bottom + (bounds.top - bounds.bottom) / 2};
        return;
    }
    WGraphicObject* pObject = firstGraphicObject();
    if (!pObject)
        return;
    pObject->GetCenter(pCenter);
    *pCenter = framePointAtTime(selection()->GetChildAt(0), m_pView->GetCurrentTime(), *pCenter, true);
}

void CPageSelectionSite::SetCenter(LONG x, LONG y)
{
    CFrameSelection* pSelection = selection();
    if (!pSelection || pSelection->GetChildCount() == 0)
        return;
    // The centre is placed where the frames stand at the view's time (GetCenter); the objects
    // keep it where the first one stands unanimated.
    const POINT centre = framePointAtTime(pSelection->GetChildAt(0), m_pView->GetCurrentTime(), POINT{x, y}, false);
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pFrame = pSelection->GetChildAt(i);
        // A selected group passes the centre to its first child.
        while (auto* pGroup = dynamic_cast<CGroupFrame*>(pFrame))
            pFrame = pGroup->GetChildCount() > 0 ? pGroup->GetChildAt(0) : nullptr;
        if (WGraphicObject* pObject = GetFrameGraphicObject(pFrame))
            pObject->SetCenter(centre.x, centre.y);
    }
}
