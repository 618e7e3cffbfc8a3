#include "views/thumbnailview.h"
#include "views/toolhelpers.h"

#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/thumbnailgenerator.h"
#include "foundation/worldrect.h"
#include "foundation/wtime.h"
#include "objects/rendercontext.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/codepage.h"
#include "views/backgroundsorterview.h"
#include "views/layoutsorterview.h"
#include "views/showtool.h"
#include "views/sorterhost.h"
#include "views/viewids.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_DYNCREATE(CThumbnailView, CShowView)

namespace {

constexpr UINT IDS_ELLIPSIS = 194;
constexpr UINT IDS_THUMBNAIL_LABEL = 303;
constexpr UINT IDS_CAPTION_FACE = 21583;
constexpr UINT IDS_SECONDS_UNIT = 311;

bool meets(const RECT& a, const RECT& b)
{
    RECT overlap;
    return ::IntersectRect(&overlap, &a, &b) != FALSE;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CThumbnailView, CShowView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_MESSAGE(WM_USER, OnGenerateNext)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()
// clang-format on

CThumbnailView::CThumbnailView() : CShowView(nullptr)
{
    m_pSelectionPainter = new CThumbnailToolHelper(this);
}

// ---------------------------------------------------------------------------------------------
// Framework overrides

void CThumbnailView::OnInitialUpdate()
{
    CreateTool(this, ToolThumbnail, 0);
    CShowView::OnInitialUpdate();
    CShowDoc* pDoc = GetDocument();
    CPreferences* pPreferences = pDoc ? pDoc->GetPreferences() : nullptr;
    // Large thumbnails (the flag set, or no preferences) are 4 to a row, small ones 6.
    m_nItemsPerRow = !pPreferences || pPreferences->m_bThumbnailLayout ? 4 : 6;
    UpdateScrollSizes();
}

void CThumbnailView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    if (lHint == HintThumbnailStored)
        InvalidateObject(pHint, HintThumbnailStored, TRUE);
    CShowView::OnUpdate(pSender, lHint, pHint);
    UpdateScrollSizes();
}

void CThumbnailView::OnDraw(CDC* pDC)
{
    CRenderContext context;
    context.InitForView(this, pDC);
    DrawItems(&context);
}

CFrame* CThumbnailView::FrameAtPoint(POINT pt, SIZE /*tolerance*/)
{
    return HitTest(pt, HitInside);
}

CFrame* CThumbnailView::ItemAtPoint(POINT pt)
{
    return HitTest(pt, HitNearest);
}

CShowTool* CThumbnailView::CreateTool2(int bDropStack)
{
    return CreateTool(this, ToolThumbnailDragSource, bDropStack);
}

CShowTool* CThumbnailView::CreateTool3(int bDropStack)
{
    return CreateTool(this, ToolThumbnailDrop, bDropStack);
}

void CThumbnailView::OnSize(UINT nType, int cx, int cy)
{
    if (cx == 0 || cy == 0)
        return;
    CShowView::OnSize(nType, cx, cy);
    UpdateScrollSizes();
}

LRESULT CThumbnailView::OnIdleUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    generateVisible();
    return 0;
}

LRESULT CThumbnailView::OnGenerateNext(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    generateVisible();
    return 0;
}

void CThumbnailView::generateVisible()
{
    if (!m_pThumbnailGenerator || !m_pPageGroup)
        return;
    CPageFormat* pFormat = GetPageFormat();
    const SIZE size = pFormat ? SIZE{pFormat->GetPageWidth(), pFormat->GetPageHeight()}
                              : SIZE{0, 0};
    m_pThumbnailGenerator->GenerateNext(GetSafeHwnd(), m_pPageGroup, size, GetFirstVisibleIndex(),
                                        std::min(GetLastVisibleIndex(), GetPageCount() - 1));
}

// ---------------------------------------------------------------------------------------------
// Configuration

BOOL CThumbnailView::SetPageGroup(CGroupFrame* pGroup)
{
    m_pPageGroup = pGroup;
    UpdateScrollSizes();
    if (pGroup && pGroup->GetChildCount() > 0 && pGroup->GetOwnSelection())
        pGroup->GetOwnSelection()->Select(pGroup->GetChildAt(0), 0, 1, 0);
    if (GetSafeHwnd())
        Invalidate(TRUE);
    return TRUE;
}

BOOL CThumbnailView::SetShowTimings(BOOL bShow)
{
    m_bShowTimings = bShow;
    return TRUE;
}

BOOL CThumbnailView::SetShowCaptions(BOOL bShow)
{
    m_bShowCaptions = bShow;
    return TRUE;
}

BOOL CThumbnailView::SetItemsPerRow(int nCount)
{
    m_nItemsPerRow = nCount;
    return TRUE;
}

int CThumbnailView::GetItemsPerRow()
{
    // A change of the preferences' size flag takes effect at the next layout; a count of
    // another size (a dialog's 8) stays while the flag is clear.
    CShowDoc* pDoc = GetDocument();
    CPreferences* pPreferences = pDoc ? pDoc->GetPreferences() : nullptr;
    if (pPreferences && (pPreferences->m_bThumbnailLayout != 0) != (m_nItemsPerRow == 4)) {
        m_nItemsPerRow = pPreferences->m_bThumbnailLayout ? 4 : 6;
        if (GetSafeHwnd())
            Invalidate(TRUE);
    }
    return m_nItemsPerRow;
}

CString CThumbnailView::GetLabelPrefix()
{
    CString text;
    AfxLoadString(IDS_THUMBNAIL_LABEL, text);
    return text;
}

CPageFormat* CThumbnailView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sizes

int CThumbnailView::GetImageBox()
{
    int nScreen = 0;
    if (HDC hdc = ::GetDC(GetSafeHwnd())) {
        nScreen = ::GetDeviceCaps(hdc, HORZRES);
        ::ReleaseDC(GetSafeHwnd(), hdc);
    }
    const SIZE caption = GetCaptionSize();
    const SIZE margin = GetMargin();
    const double k = nScreen / 640.0 * GetItemsPerRow();
    double s = nScreen - ::GetSystemMetrics(SM_CXVSCROLL) - 1 -
               static_cast<int>(2 * caption.cx * k) - static_cast<int>(2 * margin.cx * k) -
               2 * margin.cx;
    if (k != 0)
        s = static_cast<int>(s / k);
    return static_cast<int>(s);
}

SIZE CThumbnailView::GetImageSize()
{
    const int s = GetImageBox();
    CPageFormat* pFormat = GetPageFormat();
    const double w = pFormat ? pFormat->GetPageWidth() : 0;
    const double h = pFormat ? pFormat->GetPageHeight() : 0;
    SIZE size{s, s};
    if (w < h && h != 0)
        size.cx = static_cast<LONG>(w / h * s);
    else if (h < w && w != 0)
        size.cy = static_cast<LONG>(h / w * s);
    return size;
}

SIZE CThumbnailView::GetCaptionSize()
{
    return m_bShowCaptions ? SIZE{10, 25} : SIZE{0, 0};
}

SIZE CThumbnailView::GetItemSize()
{
    const SIZE image = GetImageSize();
    const SIZE caption = GetCaptionSize();
    const SIZE extra = m_bShowCaptions && m_bShowTimings ? caption : SIZE{7, 7};
    return SIZE{image.cx + caption.cx + extra.cx, image.cy + caption.cy + extra.cy};
}

SIZE CThumbnailView::GetCellSize()
{
    const SIZE item = GetItemSize();
    const SIZE margin = GetMargin();
    return SIZE{item.cx + 2 * margin.cx, item.cy + 2 * margin.cy};
}

int CThumbnailView::GetGridLeft()
{
    return (GetCellSize().cy - GetItemSize().cy) / 2;
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CThumbnailView::GetPageCount() const
{
    return m_pPageGroup ? m_pPageGroup->GetChildCount() : 0;
}

int CThumbnailView::IndexOfPage(const CFrame* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pPageGroup->GetChildAt(i) == pPage)
            return i;
    return -1;
}

CFrame* CThumbnailView::PageAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetPageCount() ? m_pPageGroup->GetChildAt(nIndex) : nullptr;
}

SIZE CThumbnailView::trueClientSize()
{
    RECT client{0, 0, 0, 0};
    if (GetSafeHwnd())
        GetClientRect(&client);
    const DWORD style = GetSafeHwnd() ? static_cast<DWORD>(GetStyle()) : 0;
    if (style & WS_VSCROLL)
        client.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    return SIZE{client.right, client.bottom};
}

int CThumbnailView::GetColumnCount()
{
    const SIZE cell = GetCellSize();
    return cell.cx > 0 ? std::max<int>(1, trueClientSize().cx / cell.cx) : 1;
}

int CThumbnailView::GetRowCount()
{
    const SIZE cell = GetCellSize();
    return cell.cy > 0 ? std::max<int>(1, trueClientSize().cy / cell.cy) : 1;
}

int CThumbnailView::GetTotalColumns()
{
    if (m_bRowFlow)
        return GetColumnCount();
    const int nRows = GetRowCount();
    return nRows ? (GetPageCount() + nRows - 1) / nRows : 0;
}

int CThumbnailView::GetTotalRows()
{
    if (!m_bRowFlow)
        return GetRowCount();
    const int nColumns = GetColumnCount();
    return nColumns ? (GetPageCount() + nColumns - 1) / nColumns : 0;
}

RECT CThumbnailView::GetCellRect(int nIndex)
{
    const SIZE cell = GetCellSize();
    int nColumn;
    int nRow;
    if (m_bRowFlow) {
        const int c = GetColumnCount();
        nColumn = nIndex % c;
        nRow = nIndex / c;
    } else {
        const int r = GetRowCount();
        nColumn = nIndex / r;
        nRow = nIndex % r;
    }
    const LONG left = GetGridLeft() + cell.cx * nColumn;
    const LONG top = cell.cy * nRow;
    return RECT{left, top, left + cell.cx, top + cell.cy};
}

RECT CThumbnailView::GetItemBox(int nIndex)
{
    const RECT cell = GetCellRect(nIndex);
    const SIZE margin = GetMargin();
    const SIZE item = GetItemSize();
    return RECT{cell.left + margin.cx, cell.top + margin.cy, cell.left + margin.cx + item.cx,
                cell.top + margin.cy + item.cy};
}

RECT CThumbnailView::GetImageRect(int nIndex)
{
    const RECT item = GetItemBox(nIndex);
    const SIZE caption = GetCaptionSize();
    const SIZE image = GetImageSize();
    return RECT{item.left + caption.cx, item.top + caption.cy, item.left + caption.cx + image.cx,
                item.top + caption.cy + image.cy};
}

RECT CThumbnailView::GetVisibleRect()
{
    const CPoint scroll = GetSafeHwnd() ? GetScrollPosition() : CPoint(0, 0);
    const SIZE size = trueClientSize();
    return RECT{scroll.x, scroll.y, scroll.x + size.cx, scroll.y + size.cy};
}

int CThumbnailView::GetFirstVisibleIndex()
{
    const RECT visible = GetVisibleRect();
    const SIZE cell = GetCellSize();
    if (cell.cx <= 0 || cell.cy <= 0)
        return 0;
    return visible.left / cell.cx + visible.top / cell.cy * GetColumnCount();
}

int CThumbnailView::GetLastVisibleIndex()
{
    const RECT visible = GetVisibleRect();
    const SIZE cell = GetCellSize();
    if (cell.cx <= 0 || cell.cy <= 0)
        return 0;
    return visible.left / cell.cx + (visible.bottom + cell.cy - 1) / cell.cy * GetColumnCount();
}

BOOL CThumbnailView::IsItemHidden(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetPageCount())
        return FALSE;
    const RECT cell = GetCellRect(nIndex);
    const RECT visible = GetVisibleRect();
    return cell.left < visible.left || cell.top < visible.top || cell.right > visible.right ||
           cell.bottom > visible.bottom;
}

CFrame* CThumbnailView::HitTest(POINT pt, HitMode nMode)
{
    const int n = GetPageCount();
    if (n == 0)
        return nullptr;
    const SIZE cell = GetCellSize();
    const int x0 = GetGridLeft();
    const int nColumns = GetTotalColumns();
    const int nRows = GetTotalRows();
    const int m = std::min(nColumns, n);
    const int nNeeded = nColumns ? (n + m - 1) / m : 1;
    const RECT grid{0, 0, x0 + cell.cx * m, cell.cy * nNeeded};
    int nColumn = cell.cx ? (pt.x - x0) / cell.cx : 0;
    nColumn = std::min(nColumn, nColumns - 1);
    int nRow = cell.cy ? pt.y / cell.cy : 0;
    nRow = std::min(nRow, nRows);
    const int nIndex = nColumn + m * nRow;
    CFrame* pPage = PageAt(std::max(0, std::min(nIndex, n - 1)));
    switch (nMode) {
    case HitInside:
        return ::PtInRect(&grid, pt) && nIndex <= n - 1 ? pPage : nullptr;
    case HitRightOfLeft:
        return pt.x < x0 ? nullptr : pPage;
    default:
        return pPage;
    }
}

void CThumbnailView::UpdateScrollSizes()
{
    const SIZE cell = GetCellSize();
    if (m_bRowFlow)
        SetScrollSizes(MM_TEXT, SIZE{0, GetTotalRows() * cell.cy},
                       SIZE{0, GetRowCount() * cell.cy}, SIZE{0, cell.cy});
    else
        SetScrollSizes(MM_TEXT, SIZE{GetTotalColumns() * cell.cx, 0},
                       SIZE{GetColumnCount() * cell.cx, 0}, SIZE{cell.cx, 0});
}

// ---------------------------------------------------------------------------------------------
// Rectangles for invalidation

BOOL CThumbnailView::GetObjectRect(CObject* pObject, LONG nHint, WorldRect* pRect)
{
    auto* pFrame = dynamic_cast<CFrame*>(pObject);
    if (!pFrame || !m_pPageGroup)
        return FALSE;
    int nIndex = IndexOfPage(pFrame);
    const bool bPage = nIndex >= 0;
    for (int i = 0; nIndex < 0 && i < GetPageCount(); ++i) {
        auto* pPage = dynamic_cast<CGroupFrame*>(PageAt(i));
        if (pPage && pFrame->IsDescendantOf(pPage))
            nIndex = i;
    }
    if (nIndex < 0)
        return FALSE;
    RECT cell = GetCellRect(nIndex);
    if (bPage && (nHint == HintStartTime || nHint == HintEndTime)) {
        const RECT visible = GetVisibleRect();
        cell.left = visible.left;
        cell.right = visible.right;
        cell.bottom = visible.bottom;
    }
    *pRect = WorldRect{cell.left, cell.top, cell.right, cell.bottom};
    return TRUE;
}

BOOL CThumbnailView::GetItemRect(CObject* /*pItem*/, LONG /*nHint*/, WorldRect* /*pRect*/)
{
    return FALSE;
}

BOOL CThumbnailView::InvalidateObject(CObject* pObject, LONG nHint, BOOL bErase)
{
    auto invalidateCell = [&](CObject* pTarget, LONG nWith) {
        WorldRect world;
        if (!GetObjectRect(pTarget, nWith, &world))
            return;
        RECT rect{world.left, world.top, world.right, world.bottom};
        LPtoDPRect(&rect);
        InvalidateRect(&rect, bErase);
    };
    if (nHint == HintFrameAttribute || nHint == HintThumbnailStored) {
        invalidateCell(pObject, nHint);
    } else if (nHint == HintStartTime || nHint == HintEndTime) {
        const int nIndex = IndexOfPage(dynamic_cast<CFrame*>(pObject));
        if (nIndex < 0) {
            invalidateCell(pObject, HintFrameAttribute);
        } else {
            for (int i = nIndex; i < GetPageCount(); ++i)
                invalidateCell(PageAt(i), HintFrameAttribute);
        }
    }
    return TRUE;
}

BOOL CThumbnailView::InvalidateItem(CObject* pItem, LONG nHint, BOOL bErase)
{
    auto* pGroup = dynamic_cast<CGroupFrame*>(pItem);
    if (nHint == HintGroupMembers && pGroup) {
        for (int i = 0; i < pGroup->GetChildCount(); ++i)
            InvalidateObject(pGroup->GetChildAt(i), HintFrameAttribute, bErase);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Painting

BOOL CThumbnailView::DrawItems(CRenderContext* pContext)
{
    CRenderContext* pOwned = pContext ? nullptr : CreateRenderContext();
    CRenderContext* pDraw = pContext ? pContext : pOwned;
    BOOL bOk = TRUE;
    const RECT visible = GetVisibleRect();
    RECT clip{0, 0, 0, 0};
    const int nClip = pDraw ? SdcGetClipBox(pDraw->GetScaledDC(), &clip) : ERROR;
    if (!::IsRectEmpty(&visible) && nClip != NULLREGION && nClip != ERROR) {
        const int n = GetPageCount();
        const int nFirst = std::min(GetFirstVisibleIndex(), n - 1);
        const int nLast = std::min(GetLastVisibleIndex(), n - 1);
        CFrameSelection* pSelection = GetSelection();
        for (int i = std::max(0, nFirst); m_pPageGroup && i <= nLast; ++i) {
            if (!meets(GetCellRect(i), clip))
                continue;
            const bool bSelected = pSelection && pSelection->HasMember(PageAt(i));
            bOk &= DrawItemFrame(pDraw, i, bSelected ? ItemSelected : ItemNormal);
            if (DrawItemImage(pDraw, i))
                bOk &= DrawExcludedMark(pDraw, i, FALSE, FALSE);
            else
                bOk = FALSE;
        }
    }
    DeleteRenderContext(pOwned);
    return bOk;
}

BOOL CThumbnailView::DrawVisibleItems(CRenderContext* pContext, BOOL bSelected)
{
    CFrameSelection* pSelection = GetSelection();
    if (!pSelection || !GetSafeHwnd())
        return FALSE;
    CRenderContext* pOwned = pContext ? nullptr : CreateRenderContext();
    CRenderContext* pDraw = pContext ? pContext : pOwned;
    const int n = GetPageCount();
    const int nFirst = std::max(0, std::min(GetFirstVisibleIndex(), n - 1));
    const int nLast = std::min(GetLastVisibleIndex(), n - 1);
    BOOL bOk = TRUE;
    for (int m = 0; m < pSelection->GetChildCount(); ++m) {
        const int nIndex = IndexOfPage(pSelection->GetChildAt(m));
        if (nIndex >= nFirst && nIndex <= nLast)
            bOk &= DrawItemFrame(pDraw, nIndex, bSelected ? ItemSelected : ItemNormal);
    }
    DeleteRenderContext(pOwned);
    return bOk;
}

BOOL CThumbnailView::DrawItemFrame(CRenderContext* pContext, int nIndex, ItemState nState)
{
    const RECT item = GetItemBox(nIndex);
    BOOL bOk = TRUE;
    if (meets(item, GetVisibleRect())) {
        HDC hdc = pContext->GetDC();
        ScaledDC* pSdc = pContext->GetScaledDC();
        const int nSaved = ::SaveDC(hdc);
        const int brushes[] = {GRAY_BRUSH, LTGRAY_BRUSH, WHITE_BRUSH};
        DcSelect brush(hdc, ::GetStockObject(brushes[nState]));
        // Nothing of the frame paints over the picture.
        const RECT image = GetImageRect(nIndex);
        RECT device = image;
        pContext->LPtoDPRect(&device);
        ::ExcludeClipRect(hdc, device.left, device.top, device.right, device.bottom);
        if (m_bShowTimings) {
            DcSelect pen(hdc, ::GetStockObject(BLACK_PEN));
            const SIZE size = GetItemSize();
            bOk &= pContext->RoundRect(&item, size.cx / 10, size.cy / 10);
        } else {
            DcSelect pen(hdc, ::GetStockObject(NULL_PEN));
            bOk &= SdcRectangle(pSdc, image.left + 1, image.top + 1, image.right + 7,
                                image.bottom + 7);
        }
        {
            DcSelect hollow(hdc, ::GetStockObject(NULL_BRUSH));
            bOk &= SdcRectangle(pSdc, image.left - 1, image.top - 1, image.right + 1,
                                image.bottom + 1);
        }
        ::RestoreDC(hdc, nSaved);
        if (nState != ItemDropTarget)
            bOk &= DrawExcludedMark(pContext, nIndex, TRUE, nState == ItemSelected);
    }
    return bOk ? DrawItemCaption(pContext, nIndex) : FALSE;
}

BOOL CThumbnailView::DrawExcludedMark(CRenderContext* pContext, int nIndex, BOOL bExplicit,
                                      BOOL bDark)
{
    CFrame* pPage = PageAt(nIndex);
    if (!pContext || !pPage || pPage->GetOptionFlag() != 0)
        return TRUE;
    const RECT image = GetImageRect(nIndex);
    if (!bExplicit && !meets(image, GetVisibleRect()))
        return TRUE;
    // Two thin bars from corner to corner of a 100 by 100 square (y down), scaled to the
    // picture, shrunk to three quarters about the square's centre in the scaled coordinates
    // and moved to the picture's corner.
    static const POINT kCross[8] = {{0, 0},   {90, 100}, {100, 90}, {0, 0},
                                    {100, 0}, {0, 90},   {10, 100}, {100, 0}};
    const double sx = (image.right - image.left) * 0.01;
    const double sy = (image.bottom - image.top) * 0.01;
    POINT points[8];
    for (int i = 0; i < 8; ++i) {
        points[i].x = static_cast<LONG>(
            std::lround((kCross[i].x * sx - 50.0) * 0.75 + 50.0 + image.left));
        points[i].y = static_cast<LONG>(
            std::lround((kCross[i].y * sy - 50.0) * 0.75 + 50.0 + image.top));
    }
    bool bGray = bDark;
    if (!bExplicit) {
        CFrameSelection* pSelection = GetSelection();
        bGray = pSelection && pSelection->HasMember(pPage);
    }
    HDC hdc = pContext->GetDC();
    const int nOldMode = pContext->SetPolyFillMode(WINDING);
    BOOL bOk = FALSE;
    {
        DcSelect pen(hdc, ::GetStockObject(NULL_PEN));
        DcSelect brush(hdc, ::GetStockObject(bGray ? GRAY_BRUSH : LTGRAY_BRUSH));
        const INT counts[2] = {4, 4};
        bOk = pContext->PolyPolygon(points, counts, 2);
    }
    pContext->SetPolyFillMode(nOldMode);
    return bOk;
}

BOOL CThumbnailView::DrawItemImage(CRenderContext* pContext, int nIndex)
{
    const RECT image = GetImageRect(nIndex);
    if (!meets(image, GetVisibleRect()))
        return TRUE;
    HDC hdc = pContext->GetDC();
    {
        DcSelect pen(hdc, ::GetStockObject(NULL_PEN));
        DcSelect brush(hdc, ::GetStockObject(WHITE_BRUSH));
        SdcRectangle(pContext->GetScaledDC(), image.left, image.top, image.right + 1,
                     image.bottom + 1);
    }
    return DrawThumbnail(pContext, nIndex);
}

BOOL CThumbnailView::DrawThumbnail(CRenderContext* pContext, int nIndex)
{
    CFrame* pPage = PageAt(nIndex);
    if (!pContext || !pPage)
        return FALSE;
    const RECT image = GetImageRect(nIndex);
    const WorldRect rect{image.left, image.top, image.right, image.bottom};
    pPage->DrawThumbnail(pContext, &rect);
    return TRUE;
}

BOOL CThumbnailView::DrawItemCaption(CRenderContext* pContext, int nIndex)
{
    if (!m_bShowCaptions)
        return TRUE;
    CFrame* pPage = PageAt(nIndex);
    if (!pPage)
        return FALSE;
    const int c = GetCaptionSize().cy;
    const int half = c / 2;
    CString face;
    AfxLoadString(IDS_CAPTION_FACE, face);
    LOGFONT logFont = {};
    logFont.lfHeight = half - 4;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = ANSI_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfClipPrecision = CLIP_TT_ALWAYS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpyn(logFont.lfFaceName, face, LF_FACESIZE);
    CFont font;
    font.CreateFontIndirect(&logFont);
    HDC hdc = pContext->GetDC();
    ScaledDC* pSdc = pContext->GetScaledDC();
    DcSelect selectFont(hdc, font.GetSafeHandle());
    DcSelect brush(hdc, ::GetStockObject(GRAY_BRUSH));
    DcSelect pen(hdc, ::GetStockObject(BLACK_PEN));
    const std::string number = std::to_string(nIndex + 1);
    CString label;
    pPage->GetName(label);
    if (label.IsEmpty())
        label = GetLabelPrefix() + number.c_str();
    const RECT image = GetImageRect(nIndex);
    const int nWidth = image.right - image.left;
    SIZE extent = pContext->GetTextExtent(label, label.GetLength());
    const int nLength = label.GetLength();
    const int nAverage = nLength ? extent.cx / nLength + 1 : 1;
    const int nCapacity = nLength ? nWidth / nAverage : 0;
    if (nCapacity < nLength) {
        CString ellipsis;
        AfxLoadString(IDS_ELLIPSIS, ellipsis);
        label = label.Left(std::max(0, nCapacity - ellipsis.GetLength())) + ellipsis;
        extent = pContext->GetTextExtent(label, label.GetLength());
    }
    const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
    BOOL bOk = SdcTextOut(pSdc, image.left + nWidth / 2 - extent.cx / 2,
                          image.top + half / 2 - extent.cy / 2 - half, label, label.GetLength());
    const RECT item = GetItemBox(nIndex);
    bOk &= SdcTextOut(pSdc, item.left + 2, item.top + 2, number.c_str(),
                      static_cast<int>(number.size()));
    const WTime* pStart = pPage->GetStartTime();
    const WTime* pEnd = pPage->GetEndTime();
    if (m_bShowTimings && pStart && pEnd) {
        CString unit;
        AfxLoadString(IDS_SECONDS_UNIT, unit);
        const CString duration =
            CString(std::to_string(WTimeSubtract(*pEnd, *pStart).GetTotalSeconds()).c_str()) +
            unit;
        const SIZE size = pContext->GetTextExtent(duration, duration.GetLength());
        bOk &= SdcTextOut(pSdc, image.right - size.cx, image.bottom + half / 2 - size.cy / 2,
                          duration, duration.GetLength());
    }
    ::SetBkMode(hdc, nOldMode);
    return bOk;
}

UINT CThumbnailView::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void CThumbnailView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!IsKindOf(RUNTIME_CLASS(CBackgroundSorterView)) && !IsKindOf(RUNTIME_CLASS(CLayoutSorterView))) {
        CShowView::OnLButtonDblClk(nFlags, point);
        return;
    }
    CWnd* pHost = GetParent();
    CWnd* pDialog = pHost ? pHost->GetParent() : nullptr;
    if (auto* pSorterHost = dynamic_cast<CSorterHost*>(pDialog))
        pSorterHost->TakePickedPage();
}
