#include "views/behaviorgrid.h"

#include "document/guideline.h"

#include "platform/framework/app.h"
#include "views/pageview.h"

#include <algorithm>

WGridSetupBehavior::WGridSetupBehavior()
{
    CString caption;
    AfxLoadString(kCaptionId, caption);
    m_pDialog = new WRulerGridDlg(caption, 0, nullptr);
}

WGridSetupBehavior::~WGridSetupBehavior()
{
    delete m_pDialog;
}

BOOL WGridSetupBehavior::Run()
{
    const BOOL bLoaded = Load();
    if (!DoModal())
        return bLoaded;
    // Store runs only after a successful load: a failed load filled nothing worth keeping.
    return bLoaded && Store() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------

CVistGridSetupBehavior::CVistGridSetupBehavior(CPageView* pView) : m_pView(pView)
{
    SetGridOption(3, 0);
}

namespace {

// The document flags that grid options 1, 2, 6 and 4 carry, in that order, and whether a change
// of one must repaint the view.
struct GridOptionFlag {
    int nOption;
    LONG CShowDoc::*pFlag;
    bool bRepaints;
};

const GridOptionFlag kGridOptionFlags[] = {
    {1, &CShowDoc::m_bShowGrid, true},
    {2, &CShowDoc::m_bSnapToGrid, false},
    {6, &CShowDoc::m_bSnapToObjects, false},
    // The document's view option is its show-margins flag.
    {4, &CShowDoc::m_bViewOption, true},
};

} // namespace

BOOL CVistGridSetupBehavior::Load()
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!pDoc)
        return FALSE;
    SetUnitList(UnitGetUnitList(1));
    SetRulerScale(1.0);
    UnitType h = -1;
    UnitType v = -1;
    m_pView->GetRulerUnits(h, v);
    if (h < 0 || v < 0)
        return FALSE;
    SetRulerUnits(h, v);
    const double ux = UnitFromInternal(h, 0.0, pDoc->m_gridSpacing.x);
    const double uy = UnitFromInternal(v, 0.0, pDoc->m_gridSpacing.y);
    SetGridFrequency(ux != 0.0 ? 1.0 / ux : 0.0, uy != 0.0 ? 1.0 / uy : 0.0);
    POINT origin{0, 0};
    m_pView->GetRulerOrigin(origin);
    const SIZE page = m_pView->GetPageSize();
    // The sheet measures the origin from the page's bottom-left corner.
    SetOrigin(origin.x + page.cx / 2, origin.y + page.cy / 2);
    for (const GridOptionFlag& option : kGridOptionFlags)
        SetGridOption(option.nOption, pDoc->*option.pFlag);
    return TRUE;
}

BOOL CVistGridSetupBehavior::Store()
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!pDoc)
        return FALSE;
    BOOL bChanged = FALSE;
    UnitType h = UNIT_INCH;
    UnitType v = UNIT_INCH;
    GetRulerUnits(&h, &v);
    m_pView->SetRulerUnits(h, v);
    int x = 0;
    int y = 0;
    GetOrigin(&x, &y);
    const SIZE page = m_pView->GetPageSize();
    m_pView->SetRulerOrigin(POINT{x - page.cx / 2, y - page.cy / 2});
    double fx = 0.0;
    double fy = 0.0;
    GetGridFrequency(&fx, &fy);
    double sx = 0.0;
    double sy = 0.0;
    if (fx != 0.0 && fy != 0.0) {
        sx = 1.0 / fx;
        sy = 1.0 / fy;
    }
    const auto gx = static_cast<LONG>(UnitToInternal(h, 0.0, sx));
    const auto gy = static_cast<LONG>(UnitToInternal(v, 0.0, sy));
    const POINT spacing = gx != 0 && gy != 0 ? POINT{gx, gy} : POINT{kDefaultSpacing, kDefaultSpacing};
    if (spacing.x != pDoc->m_gridSpacing.x || spacing.y != pDoc->m_gridSpacing.y)
        bChanged = TRUE;
    pDoc->m_gridSpacing = spacing;
    for (const GridOptionFlag& option : kGridOptionFlags) {
        LONG& rFlag = pDoc->*option.pFlag;
        if ((GetGridOption(option.nOption) != 0) != (rFlag != 0)) {
            rFlag = rFlag ? 0 : 1;
            if (option.bRepaints)
                bChanged = TRUE;
        }
    }
    if (bChanged && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->Invalidate(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

WVistGuideLineDlg::WVistGuideLineDlg(CPageView* pView, CObject* pOwner, const UnitType* pUnitList,
                                     UnitType nHorizontalUnit, UnitType nVerticalUnit, int bShow, int bSnap)
    // The horizontal guidelines' page measures with the vertical ruler's unit and the other way
    // round; there is no angle page.
    : WGuideLineDlg(pOwner, pUnitList, nHorizontalUnit, nVerticalUnit, bShow, bSnap, 0, 0), m_pView(pView),
      m_bShowEdited(bShow), m_bSnapEdited(bSnap)
{
}

WVistGuideLineDlg::~WVistGuideLineDlg()
{
    m_horizontal.clear();
    m_vertical.clear();
}

INT_PTR WVistGuideLineDlg::RunDialog()
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!pDoc)
        return IDCANCEL;
    UnitType h = -1;
    UnitType v = -1;
    m_pView->GetRulerUnits(h, v);
    CGuidelineArray* pGuidelines = m_pView->GetGuidelines();
    if (h < 0 || v < 0 || !pGuidelines)
        return IDCANCEL;
    for (int i = 0; i < static_cast<int>(pGuidelines->size()); ++i) {
        const CGuideline* pGuideline = CShowDoc::GetGuidelineAt(pGuidelines, i);
        if (!pGuideline)
            continue;
        const bool bHorizontal = pGuideline->GetOrientation() != 0;
        Record record;
        record.position = pGuideline->GetPosition();
        record.page = bHorizontal ? 0 : 1;
        record.unit = bHorizontal ? v : h;
        AddGuideline(record);
        (bHorizontal ? m_horizontal : m_vertical).push_back(record.position);
    }
    const INT_PTR nResult = DoModal();
    if (nResult != IDOK)
        return nResult;
    CShowDoc::DeleteAllGuidelines(pGuidelines);
    for (LONG nPosition : m_horizontal)
        if (!CShowDoc::AddGuideline(pGuidelines, 1, nPosition))
            return nResult;
    for (LONG nPosition : m_vertical)
        if (!CShowDoc::AddGuideline(pGuidelines, 0, nPosition))
            return nResult;
    if ((m_bShowEdited != 0) != (pDoc->m_bShowGuidelines != 0)) {
        pDoc->m_bShowGuidelines = pDoc->m_bShowGuidelines ? 0 : 1;
        m_bChanged = 1;
    }
    if ((m_bSnapEdited != 0) != (pDoc->m_bSnapToGuidelines != 0))
        pDoc->m_bSnapToGuidelines = pDoc->m_bSnapToGuidelines ? 0 : 1;
    if (m_bChanged && ::IsWindow(m_pView->GetSafeHwnd()))
        m_pView->Invalidate(TRUE);
    return nResult;
}

void WVistGuideLineDlg::OnGuidelineChange(int nKind, const Record* pRecord)
{
    std::vector<LONG>* pList = pRecord && pRecord->page == 0 ? &m_horizontal : &m_vertical;
    switch (nKind) {
    case ChangeAdded:
        if (!pRecord)
            return;
        pList->push_back(pRecord->position);
        m_bChanged = 1;
        break;
    case ChangeDeleted: {
        if (!pRecord)
            return;
        auto it = std::find(pList->begin(), pList->end(), pRecord->position);
        if (it != pList->end())
            pList->erase(it);
        m_bChanged = 1;
        break;
    }
    case ChangeShowSet:
    case ChangeShowCleared:
        m_bShowEdited = nKind == ChangeShowSet;
        break;
    case ChangeSnapSet:
    case ChangeSnapCleared:
        m_bSnapEdited = nKind == ChangeSnapSet;
        break;
    case ChangePageCleared:
        if (!pRecord)
            return;
        pList->clear();
        m_bChanged = 1;
        break;
    case ChangeAllCleared:
        m_horizontal.clear();
        m_vertical.clear();
        m_bChanged = 1;
        break;
    default:
        break;
    }
}
