#include "animation/timelineview.h"

#include "animation/timeruler.h"
#include "animation/tldataadapter.h"
#include "animation/tlframewnd.h"
#include "animation/tlids.h"
#include "document/notemgr.h"
#include "document/backgroundpageframe.h"
#include "document/createtransaction.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/media/soundframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/mdi.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/statusbar.h"
#include "views/animview.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <algorithm>

namespace {

// Context menus of the resource library: the frames' menus are the popups of the views' own
// context menu (by view and object, with the help popup 11), which the timeline shares.
enum : UINT { IDM_FRAME_MENUS = 270, IDM_SOUND_MENU = 3012, IDM_SOUND_OBJECT_MENU = 3010 };
// The submenu of menu 3013 used when no other applies.
constexpr int kFallbackSubMenu = 11;
// The slide menu's command that needs two slides.
constexpr UINT kTwoSlideCommand = 32845;

bool keyDown(int nKey)
{
    return (::GetKeyState(nKey) & 0x8000) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTimelineView

IMPLEMENT_DYNAMIC(CTimelineView, CShowView)

BEGIN_MESSAGE_MAP(CTimelineView, CShowView)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_CONTEXTMENU()
    ON_WM_ERASEBKGND()
    ON_UPDATE_COMMAND_UI(tl::ID_TL_LEVEL, OnUpdateToggleLevel)
END_MESSAGE_MAP()

CTimelineView::~CTimelineView() = default;

int CTimelineView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CShowView::OnCreate(lpcs) == -1)
        return -1;
    m_pAdapter = std::make_unique<CTLDataAdapter>(GetDocument());
    m_pFrameWnd = dynamic_cast<CTLineFrameWnd*>(GetParentFrame());
    if (m_pFrameWnd && m_pFrameWnd->GetSafeHwnd()) {
        m_pToolBar = &m_pFrameWnd->GetToolBar();
        m_pHeaderBar = &m_pFrameWnd->GetHeaderBar();
        m_pHeaderCtrl = &m_pHeaderBar->GetHeader();
        m_pStatusBar = &m_pFrameWnd->GetStatusBar();
    }
    return 0;
}

BOOL CTimelineView::OnEraseBkgnd(CDC* pDC)
{
    RECT rc{};
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CTimelineView::SetRowHeight(int nHeight)
{
    if (nHeight < 0 || nHeight == m_nRowHeight)
        return;
    m_nRowHeight = nHeight;
    if (m_hWnd)
        Invalidate(TRUE);
}

int CTimelineView::MoveItemTo(int nRow, LONG nFrames, int bCommit)
{
    return m_pAdapter->MoveToFrame(nRow, nFrames, bCommit);
}

int CTimelineView::SetItemStart(int nRow, LONG nFrames, int bCommit)
{
    return m_pAdapter->SetStartFrame(nRow, nFrames, bCommit);
}

int CTimelineView::SetItemEnd(int nRow, LONG nFrames, int bCommit)
{
    return m_pAdapter->SetEndFrame(nRow, nFrames, bCommit);
}

int CTimelineView::GetLevel() const
{
    return m_pAdapter ? m_pAdapter->GetLevel() : 0;
}

void CTimelineView::AppendTimeText(CString& rText, const WTime* pTime, int nFormat)
{
    if (pTime)
        TLAppendTimeText(rText, *pTime, nFormat);
}

void CTimelineView::AppendFrameText(CString& rText, LONG nFrames, int nFormat)
{
    WTime time;
    time.SetFrames(std::max<LONG>(nFrames, 0));
    AppendTimeText(rText, &time, nFormat);
}

void CTimelineView::ToggleLevel()
{
    const int nChanged = GetLevel() > 0 ? m_pAdapter->LeaveLevel() : m_pAdapter->EnterSelectedSlide();
    if (nChanged && m_hWnd)
        Invalidate(TRUE);
}

CPageFrame* CTimelineView::GetActivePage()
{
    return dynamic_cast<CPageFrame*>(GetActiveGroup());
}

CGroupFrame* CTimelineView::GetActiveGroup()
{
    return m_pAdapter ? m_pAdapter->GetCurrentGroup() : nullptr;
}

void CTimelineView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/)
{
    if (lHint == tl::HintFrameAttribute)
        CShowView::RefreshObjectSheet();
}

void CTimelineView::GetVisibleRows(int* pFirst, int* pEnd) const
{
    *pFirst = 0;
    *pEnd = 0;
    if (m_nRowHeight <= 0 || !m_pAdapter)
        return;
    RECT rc{};
    GetClientRect(&rc);
    const int nFirst = GetDeviceScrollPosition().y / m_nRowHeight;
    *pFirst = nFirst;
    *pEnd = std::min(nFirst + static_cast<int>(rc.bottom) / m_nRowHeight + 2, m_pAdapter->GetItemCount());
}

int CTimelineView::RowAtPoint(CPoint point) const
{
    int nFirst = 0;
    int nEnd = 0;
    GetVisibleRows(&nFirst, &nEnd);
    const int nScroll = GetDeviceScrollPosition().y;
    for (int i = nFirst; i < nEnd; ++i) {
        const int nTop = i * m_nRowHeight - nScroll;
        if (point.y >= nTop && point.y <= nTop + m_nRowHeight)
            return i;
    }
    return -1;
}

int CTimelineView::ClickSelect(int nRow)
{
    const int nCount = m_pAdapter->GetItemCount();
    if (keyDown(VK_SHIFT)) {
        int nFirst = std::min(m_nAnchorRow, nRow);
        int nLast = std::max(m_nAnchorRow, nRow);
        if (nFirst >= nCount)
            nFirst = 0;
        if (nLast >= nCount)
            nLast = nCount - 1;
        m_pAdapter->SelectRange(nFirst, nLast, 1, 0, 1);
    } else if (keyDown(VK_CONTROL)) {
        if (m_pAdapter->IsItemSelected(nRow))
            m_pAdapter->SelectRange(nRow, nRow, 0, 1, 1);
        else
            m_pAdapter->SelectItem(nRow, 1);
        m_nAnchorRow = nRow;
    } else {
        m_nAnchorRow = nRow;
        m_pAdapter->SelectItem(nRow, 0);
    }
    return 1;
}

CSize CTimelineView::GetTotalSize()
{
    return CSize(GetContentWidth(), m_pAdapter->GetItemCount() * m_nRowHeight);
}

CSize CTimelineView::GetPageSize()
{
    RECT rc{};
    GetClientRect(&rc);
    return CSize(GetPageWidth(), rc.bottom);
}

BOOL CTimelineView::GetEntryFrames(int nRow, LONG* pFrames) const
{
    const WTime* pDuration = m_pAdapter->GetEntryDuration(nRow);
    *pFrames = pDuration ? pDuration->GetTotalFrames() : 0;
    return pDuration != nullptr;
}

BOOL CTimelineView::GetExitFrames(int nRow, LONG* pFrames) const
{
    const WTime* pDuration = m_pAdapter->GetExitDuration(nRow);
    *pFrames = pDuration ? pDuration->GetTotalFrames() : 0;
    return pDuration != nullptr;
}

int CTimelineView::SetEntryLength(int nRow, LONG nFrames, int bCommit)
{
    return setTransitionLength(nRow, nFrames, bCommit, true);
}

int CTimelineView::SetExitLength(int nRow, LONG nFrames, int bCommit)
{
    return setTransitionLength(nRow, nFrames, bCommit, false);
}

// The adapter records the duration in the transaction open at the time; the step is opened
// here, so that the change is undone by itself and not with the step before it.
int CTimelineView::setTransitionLength(int nRow, LONG nFrames, int bCommit, bool bEntry)
{
    const WTime* pDuration = bEntry ? m_pAdapter->GetEntryDuration(nRow) : m_pAdapter->GetExitDuration(nRow);
    if (!bCommit || !pDuration)
        return 0;
    WTime time;
    time.SetFrames(std::max<LONG>(nFrames, 0));
    GetDocument()->BeginUndoStep(CTLDataAdapter::IDS_UNDO_TIMES);
    const int nResult = bEntry ? m_pAdapter->SetEntryDuration(nRow, &time) : m_pAdapter->SetExitDuration(nRow, &time);
    if (nResult)
        Invalidate(TRUE);
    return nResult;
}

LONG CTimelineView::GetDurationFrames(int nRow) const
{
    WTime duration;
    m_pAdapter->GetDuration(nRow, &duration);
    return duration.GetTotalFrames();
}

CTLRuler* CTimelineView::GetRuler() const
{
    if (!m_pHeaderBar || !m_pHeaderBar->GetSafeHwnd())
        return nullptr;
    return dynamic_cast<CTLRuler*>(m_pHeaderBar->GetDlgItem(tl::ID_RULER));
}

void CTimelineView::RefreshStatusBar()
{
    if (!m_pStatusBar || !m_pStatusBar->GetSafeHwnd())
        return;
    m_pStatusBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    m_pStatusBar->UpdateWindow();
}

void CTimelineView::DeleteSelection()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    if (GetLevel() > 0) {
        CFrameSelection* pSelection = GetSelection();
        if (pSelection && pSelection->GetChildCount() > 0)
            DeleteSelectedFrames();
        return;
    }
    // The top level: the selected slides and the selected presentation sounds in one step; a
    // presentation is never left without a slide.
    CGroupFrame* groups[] = {pDoc->GetSlideGroup(), pDoc->GetSoundGroup()};
    BOOL bOpened = FALSE;
    for (CGroupFrame* pGroup : groups) {
        CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
        if (!pSelection || pSelection->GetChildCount() == 0)
            continue;
        if (!bOpened) {
            pDoc->BeginUndoStep(IDS_UNDO_DELETE);
            bOpened = TRUE;
        }
        auto* pDelete = new CDeleteFrameSelectionTransaction(pSelection, pDoc);
        pDelete->Do(this);
        pDoc->AddTransaction(pDelete);
    }
    CGroupFrame* pSlides = pDoc->GetSlideGroup();
    if (bOpened && pSlides && pSlides->GetChildCount() == 0) {
        auto* pCreate = new CCreateSlideTransaction(1, pSlides, nullptr, pDoc, 1);
        pCreate->Do(this);
        pDoc->AddTransaction(pCreate);
    }
}

void CTimelineView::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/)
{
    if (GetLevel() == 0 && m_pFrameWnd)
        m_pFrameWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
}

// Enabled when the command changes the level: inside a slide, or at the top level with a slide
// selected to go into.
void CTimelineView::OnUpdateToggleLevel(CCmdUI* pCmdUI)
{
    BOOL bEnable = GetLevel() > 0;
    for (int i = 0; !bEnable && i < m_pAdapter->GetSlideCount(); ++i)
        bEnable = m_pAdapter->IsItemSelected(i);
    pCmdUI->Enable(bEnable);
}

void CTimelineView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_DELETE && (GetLevel() > 0 || m_pAdapter->GetItemCount() > 1))
        DeleteSelection();
}

void CTimelineView::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == '$')
        ScrollToPosition(CPoint(0, GetScrollPosition().y));
}

void CTimelineView::ChooseContextMenu(CFrame* pFrame, CView* pView, UINT* pMenu, int* pSubMenu) const
{
    *pMenu = IDM_FRAME_MENUS;
    *pSubMenu = kFallbackSubMenu;
    auto isView = [pView](CRuntimeClass* pClass) { return pView && pView->IsKindOf(pClass); };
    // The submenu by the active view: background, slide, speaker notes or handout; -1 none.
    auto byView = [&](int nBackground, int nSlide, int nPages) {
        if (isView(RUNTIME_CLASS(CBackgroundView)))
            return nBackground;
        if (isView(RUNTIME_CLASS(CSlideView)))
            return nSlide;
        if (isView(RUNTIME_CLASS(CSpeakerView)) || isView(RUNTIME_CLASS(CHandoutView)))
            return nPages;
        return -1;
    };
    int nSub = -1;
    UINT nMenu = IDM_FRAME_MENUS;
    if (GetLevel() == 0) {
        if (pFrame->IsKindOf(RUNTIME_CLASS(CSlideFrame)))
            nSub = isView(RUNTIME_CLASS(COutlineView)) ? 11 : 0;
        else if (pFrame->IsKindOf(RUNTIME_CLASS(CBackgroundPageFrame)))
            nSub = 10;
        else if (pFrame->IsKindOf(RUNTIME_CLASS(WSoundObjectFrame))) {
            nMenu = IDM_SOUND_MENU;
            nSub = 0;
        }
    } else if (pFrame->IsKind(KindMiniTextObject)) {
        nSub = byView(22, 16, 20);
    } else if (pFrame->IsKind(KindMiniDrawObject) || pFrame->IsKind(KindBitmapObject) ||
               pFrame->GetKind() == KindGroupFrame) {
        nSub = byView(21, 5, 18);
    } else if (pFrame->IsKind(KindTextObject)) {
        nSub = isView(RUNTIME_CLASS(CMasterView)) ? 15 : byView(23, 6, 19);
    } else if (pFrame->IsKind(KindSoundObjectFrame)) {
        nMenu = IDM_SOUND_OBJECT_MENU;
        nSub = 0;
    } else if (pFrame->IsKind(KindMCIFrame)) {
        nSub = 24;
    } else if (pFrame->IsKind(KindTemplateObject)) {
        nSub = 27;
    } else if (pFrame->IsKind(KindActorGroupFrame)) {
        nSub = isView(RUNTIME_CLASS(CSlideView)) || isView(RUNTIME_CLASS(WAnimView)) ? 28 : -1;
    } else if (pFrame->IsKind(KindOleObject)) {
        nSub = CNoteMgr::IsNoteFrame(pFrame) ? 25 : 26;
    }
    if (nSub >= 0) {
        *pMenu = nMenu;
        *pSubMenu = nSub;
    }
}

void CTimelineView::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    SetFocus();
    CPoint client = point;
    ScreenToClient(&client);
    const int nRow = RowAtPoint(client);
    if (nRow < 0)
        return;
    ClickSelect(nRow);
    CFrame* pFrame = m_pAdapter->GetItemChecked(nRow);
    if (!pFrame)
        return;
    m_contextMenuPoint = point;
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* pChild = pMain ? pMain->MDIGetActive() : nullptr;
    CView* pView = pChild ? pChild->GetActiveView() : nullptr;
    if (!pView)
        return;
    UINT nMenu = 0;
    int nSub = 0;
    ChooseContextMenu(pFrame, pView, &nMenu, &nSub);
    CMenu menu;
    CMenu* pPopup = menu.LoadMenu(nMenu) ? menu.GetSubMenu(nSub) : nullptr;
    if (!pPopup) {
        menu.DestroyMenu();
        pPopup = menu.LoadMenu(IDM_FRAME_MENUS) ? menu.GetSubMenu(kFallbackSubMenu) : nullptr;
    }
    if (!pPopup)
        return;
    if (nMenu == IDM_FRAME_MENUS && nSub == 0 && m_pAdapter->GetSlideCount() < 2)
        pPopup->EnableMenuItem(kTwoSlideCommand, MF_BYCOMMAND | MF_GRAYED);
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pView);
}

// ---------------------------------------------------------------------------------------------
// CTLRightPaneView

IMPLEMENT_DYNCREATE(CTLRightPaneView, CTimelineView)

BEGIN_MESSAGE_MAP(CTLRightPaneView, CTimelineView)
    ON_UPDATE_COMMAND_UI(tl::ID_TL_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(tl::ID_TL_ZOOM_OUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

CTLRightPaneView::CTLRightPaneView()
{
    const int nRate = static_cast<int>(WTime::GetFrameRate());
    m_nZoom = std::min(nRate, 4);
    m_nMaxZoom = std::min(nRate, 8);
    computeScale();
}

void CTLRightPaneView::computeScale()
{
    m_dPixelsPerStep = 1.0 / m_nZoom;
    m_dFramesPerPixel = static_cast<double>(WTime::GetFrameRate()) / (m_nStepWidth * m_nZoom);
}

void CTLRightPaneView::ZoomIn()
{
    if (m_nZoom >= m_nMaxZoom)
        return;
    m_nZoom *= 2;
    computeScale();
}

void CTLRightPaneView::ZoomOut()
{
    if (m_nZoom <= 1)
        return;
    m_nZoom /= 2;
    computeScale();
}

void CTLRightPaneView::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nZoom < m_nMaxZoom);
}

void CTLRightPaneView::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(1 < m_nZoom);
}

void CTLRightPaneView::PrepareMapping(CDC* pDC)
{
    const CPoint scroll = GetScrollPosition();
    RECT rc{};
    GetClientRect(&rc);
    const double f = m_dFramesPerPixel;
    const int nWidth = std::max(1, static_cast<int>(rc.right));
    const int nHeight = std::max(1, static_cast<int>(rc.bottom));
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(static_cast<int>(scroll.x * f + 0.5), scroll.y);
    pDC->SetWindowExt(std::max(1, static_cast<int>(nWidth * f + 0.5)), nHeight);
    pDC->SetViewportOrg(7, 0);
    pDC->SetViewportExt(nWidth, nHeight);
}

void CTLRightPaneView::OnPrepareDC(CDC* pDC)
{
    PrepareMapping(pDC);
}

CPoint CTLRightPaneView::DeviceToLogical(CPoint point)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.DPtoLP(&point);
    return point;
}

void CTLRightPaneView::LogicalToDevice(RECT* pRect)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.LPtoDP(pRect);
}

void CTLRightPaneView::DeviceRectToLogical(RECT* pRect)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.DPtoLP(pRect);
}

LONG CTLRightPaneView::PixelsToFrames(int nPixels)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    SIZE window{};
    SIZE viewport{};
    ::GetWindowExtEx(dc.m_hDC, &window);
    ::GetViewportExtEx(dc.m_hDC, &viewport);
    return ::MulDiv(nPixels, window.cx, viewport.cx);
}

BOOL CTLRightPaneView::UpdateScrollSizes()
{
    const CPoint before = GetDeviceScrollPosition();
    RECT rc{};
    GetClientRect(&rc);
    const double f = m_dFramesPerPixel;
    const CSize total(static_cast<int>(GetContentWidth() / f), m_pAdapter->GetItemCount() * m_nRowHeight);
    const CSize page(static_cast<int>(f * rc.right * 0.2), rc.bottom);
    const CSize line(GetLineWidth(), m_nRowHeight);
    SetScrollSizes(MM_TEXT, total, page, line);
    return GetDeviceScrollPosition() != before;
}
