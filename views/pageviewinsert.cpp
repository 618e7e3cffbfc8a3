// The page view's insertion commands that exist so far: library shapes, the snapping switches
// and clearing a graphic object's transformation.
#include "views/pageview.h"

#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "graphics/graphicobject.h"
#include "views/viewids.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The application's shape library, handed over at start-up.
struct ShapeLibraryState {
    CGroupFrame* pLibrary = nullptr;
};

ShapeLibraryState& shapeLibraryState()
{
    static ShapeLibraryState s_state;
    return s_state;
}

// The graphic object of the only selected frame, when it is a content frame with one.
WGraphicObject* soleGraphicObject(CFrameSelection* pSelection)
{
    if (!pSelection || pSelection->GetChildCount() != 1)
        return nullptr;
    return GetFrameGraphicObject(pSelection->GetChildAt(0));
}

} // namespace

void CPageView::SetShapeLibrary(CGroupFrame* pLibrary)
{
    shapeLibraryState().pLibrary = pLibrary;
}

int CPageView::InsertCollectionItem(const RECT* pWorldRect)
{
    CGroupFrame* pLibrary = shapeLibraryState().pLibrary;
    CShowDoc* pDoc = GetDocument();
    CPageFrame* pPage = GetActivePage();
    if (!pLibrary || !pWorldRect || !pDoc || !pPage)
        return 0;
    const int nIndex = static_cast<int>(m_nLastLibraryShape) - ID_LIBRARY_SHAPE_FIRST;
    CFrame* pShape = nIndex >= 0 ? pLibrary->GetChildAt(nIndex) : nullptr;
    CFrame* pCopy = pShape ? pShape->Clone() : nullptr;
    if (!pCopy)
        return 0;
    // World y grows upwards: the top-left corner is the smaller x and the larger y.
    const LONG left = std::min(pWorldRect->left, pWorldRect->right);
    const LONG top = std::max(pWorldRect->top, pWorldRect->bottom);
    LONG width = std::abs(pWorldRect->right - pWorldRect->left);
    LONG height = std::abs(pWorldRect->top - pWorldRect->bottom);
    WorldRect shape{0, 0, 0, 0};
    pCopy->GetRectAtTime(&shape, nullptr);
    const double shapeWidth = shape.right - shape.left;
    const double shapeHeight = shape.top - shape.bottom;
    CPreferences* pSettings = pDoc->GetPreferences();
    if (pSettings && pSettings->m_bProportionalInsert && shapeWidth != 0 && shapeHeight != 0) {
        // Keep the top-left corner and shrink one side to the shape's proportions.
        if (width / shapeWidth >= height / shapeHeight)
            width = static_cast<LONG>(shapeWidth * height / shapeHeight);
        else
            height = static_cast<LONG>(width * shapeHeight / shapeWidth);
    }
    WorldRect at{left, top, left + width, top - height};
    pCopy->SetRectAtTime(&at, nullptr);
    InsertNewFrame(pCopy, pPage);
    return 1;
}

void CPageView::OnSnapToGrid()
{
    if (OfferCommand(ID_SNAP_TO_GRID))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->m_bSnapToGrid = !pDoc->m_bSnapToGrid;
}

void CPageView::OnUpdateSnapToGrid(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc != nullptr);
    pCmdUI->SetCheck(pDoc && pDoc->m_bSnapToGrid ? 1 : 0);
}

void CPageView::OnSnapToGuidelines()
{
    if (OfferCommand(ID_SNAP_TO_GUIDELINES))
        return;
    if (CShowDoc* pDoc = GetDocument())
        pDoc->m_bSnapToGuidelines = !pDoc->m_bSnapToGuidelines;
}

void CPageView::OnUpdateSnapToGuidelines(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    CShowDoc* pDoc = GetDocument();
    pCmdUI->Enable(pDoc != nullptr);
    pCmdUI->SetCheck(pDoc && pDoc->m_bSnapToGuidelines ? 1 : 0);
}

void CPageView::OnClearTransformations()
{
    if (OfferCommand(ID_CLEAR_TRANSFORMATIONS))
        return;
    CShowDoc* pDoc = GetDocument();
    WGraphicObject* pObject = soleGraphicObject(GetSelection());
    if (!pDoc || !pObject)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_CLEAR_TRANSFORMATIONS);
    pObject->ResetTransform();
    InvalidateObject(GetSelection()->GetChildAt(0), HintFrameAttribute, TRUE);
}

void CPageView::OnUpdateClearTransformations(CCmdUI* pCmdUI)
{
    if (OfferUpdate(pCmdUI))
        return;
    WGraphicObject* pObject = soleGraphicObject(GetSelection());
    pCmdUI->Enable(pObject && pObject->IsTransformed());
}
