#include "animation/tlitemlistview.h"

#include "animation/timeruler.h"
#include "animation/tldataadapter.h"
#include "animation/tldc.h"
#include "animation/tlframewnd.h"
#include "animation/tlids.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/statusbar.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/clock.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels the mouse must move with the button down before a row drag begins.
constexpr int kDragSlopX = 4;
constexpr int kDragSlopY = 5;

CFont* createListFont()
{
    LOGFONT lf{};
    lf.lfHeight = 15;
    lf.lfWidth = 6;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lstrcpyn(lf.lfFaceName, ResLoadString(tl::IDS_FONT_FACE), LF_FACESIZE);
    auto* pFont = new CFont;
    if (!pFont->CreateFontIndirect(&lf)) {
        delete pFont;
        return nullptr;
    }
    return pFont;
}

// Enter and Tab commit an editor, Escape closes it with nothing committed. TRUE when the key
// was one of them (the editor may be gone then).
template <class Edit>
bool closeOnKey(Edit& edit, UINT nChar, void (CTLItemListView::*commit)())
{
    if (nChar == VK_RETURN || nChar == VK_TAB) {
        (edit.m_pList->*commit)();
        return true;
    }
    if (nChar == VK_ESCAPE) {
        edit.m_nRow = -1;
        edit.DestroyWindow();
        return true;
    }
    return false;
}

// The characters of those keys, which the editors do not type.
bool isClosingChar(UINT nChar)
{
    return nChar == '\r' || nChar == '\t' || nChar == VK_ESCAPE;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The editors

BEGIN_MESSAGE_MAP(CTLNameEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CTLNameEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!closeOnKey(*this, nChar, &CTLItemListView::CommitName))
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTLNameEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!isClosingChar(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CTLNameEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    if (m_nRow >= 0)
        m_pList->CommitName();
}

BEGIN_MESSAGE_MAP(CTLLengthEdit, CPicEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

void CTLLengthEdit::DeleteRange(int nEnd, int nStart, BOOL bSaveUndo)
{
    if (m_nColumn != CTLItemListView::ColumnLength)
        CPicEdit::DeleteRange(nEnd, nStart, bSaveUndo);
}

void CTLLengthEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!closeOnKey(*this, nChar, &CTLItemListView::CommitLength))
        CPicEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTLLengthEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!isClosingChar(nChar))
        CPicEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CTLLengthEdit::OnKillFocus(CWnd* pNewWnd)
{
    CPicEdit::OnKillFocus(pNewWnd);
    if (m_nRow >= 0)
        m_pList->CommitLength();
}

// ---------------------------------------------------------------------------------------------
// CTLItemListView

IMPLEMENT_DYNCREATE(CTLItemListView, CTimelineView)

BEGIN_MESSAGE_MAP(CTLItemListView, CTimelineView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CTLItemListView::CTLItemListView()
{
    m_pListFont = createListFont();
    m_hDragCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(tl::IDC_ROW_DRAG));
    m_nameEdit.m_pList = this;
    m_lengthEdit.m_pList = this;
    BuildColumns();
}

CTLItemListView::~CTLItemListView()
{
    delete m_pListFont;
}

void CTLItemListView::BuildColumns()
{
    m_columns[ColumnFlag] = RECT{2, 0, 19, 0};
    m_columns[ColumnKind] = RECT{21, 0, 38, 0};
    m_columns[ColumnName] = RECT{43, 0, 118, 0};
    m_columns[ColumnLength] = RECT{123, 0, 198, 0};
}

BOOL CTLItemListView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    return CTimelineView::PreCreateWindow(cs);
}

int CTLItemListView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CTimelineView::OnCreate(lpcs) == -1)
        return -1;
    m_flagImages.Create(ImageSize, ImageSize, ILC_COLOR24, 2, 1);
    const UINT flagBitmaps[] = {tl::IDB_FLAG_SET, tl::IDB_FLAG_MIXED, tl::IDB_FLAG_CLEAR};
    int images[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        CBitmap bitmap;
        if (bitmap.Attach(::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(flagBitmaps[i]))))
            images[i] = m_flagImages.Add(&bitmap, static_cast<CBitmap*>(nullptr));
    }
    m_nFlagSetImage = images[0];
    m_nFlagClearImage = images[2];
    m_kindImages.Create(tl::IDB_KINDS, ImageSize, 0, RGB(255, 0, 0));
    return 0;
}

void CTLItemListView::OnDestroy()
{
    m_flagImages.DeleteImageList();
    m_kindImages.DeleteImageList();
    CTimelineView::OnDestroy();
}

int CTLItemListView::GetContentWidth()
{
    RECT rc{};
    GetClientRect(&rc);
    return std::max<int>(m_columns[ColumnLength].right, rc.right);
}

int CTLItemListView::GetPageWidth()
{
    RECT rc{};
    GetClientRect(&rc);
    return rc.right;
}

void CTLItemListView::ToggleLevel()
{
    CTimelineView::ToggleLevel();
    EndEdit();
}

void CTLItemListView::UpdateScrollSizes()
{
    RECT rc{};
    GetClientRect(&rc);
    SetScrollSizes(MM_TEXT, CSize(GetContentWidth(), m_pAdapter->GetItemCount() * m_nRowHeight),
                   CSize(rc.right, rc.bottom), CSize(20, m_nRowHeight));
}

void CTLItemListView::SetHeaderWidths()
{
    if (!m_pHeaderCtrl || !m_pHeaderCtrl->GetSafeHwnd())
        return;
    const int widths[] = {static_cast<int>(m_columns[ColumnName].left),
                          static_cast<int>(m_columns[ColumnName].right - m_columns[ColumnName].left + 5),
                          static_cast<int>(m_columns[ColumnLength].right - m_columns[ColumnLength].left + 5)};
    for (int i = 0; i < 3; ++i) {
        HDITEM item{};
        item.mask = HDI_WIDTH;
        item.cxy = widths[i];
        m_pHeaderCtrl->SetItem(i, &item);
    }
    m_pHeaderCtrl->Invalidate(TRUE);
}

void CTLItemListView::PositionHeader()
{
    if (!m_pHeaderCtrl || !m_pHeaderCtrl->GetSafeHwnd() || !m_pHeaderBar)
        return;
    RECT rc{};
    GetClientRect(&rc);
    ClientToScreen(&rc);
    m_pHeaderBar->ScreenToClient(&rc);
    const int x = rc.left - GetDeviceScrollPosition().x;
    m_pHeaderCtrl->MoveWindow(x, 2, rc.right - x, 24, TRUE);
}

int CTLItemListView::HitColumn(CPoint point)
{
    const int x = point.x + GetDeviceScrollPosition().x;
    for (int nColumn : {ColumnFlag, ColumnName, ColumnLength})
        if (x >= m_columns[nColumn].left && x <= m_columns[nColumn].right)
            return nColumn;
    return ColumnNone;
}

int CTLItemListView::GetKindImage(const CFrame* pFrame)
{
    switch (pFrame->GetKind()) {
    case KindSlideFrame:
        return 6;
    case KindSoundObjectFrame:
        return 1;
    case KindTextObject:
        return 5;
    case KindTitleTextObject:
    case KindBodyTextObject:
    case KindHeaderFooterText:
    case KindMiniTextObject:
    case KindHoldsText:
        return 2;
    case 29: // chart
        return 3;
    case 30: // map
        return 4;
    default:
        return 0;
    }
}

void CTLItemListView::OnInitialUpdate()
{
    SetHeaderWidths();
    CShowView::OnInitialUpdate();
    UpdateScrollSizes();
}

void CTLItemListView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CTimelineView::OnUpdate(pSender, lHint, pHint);
    if (lHint != tl::HintCurrentTime && m_hWnd) {
        UpdateScrollSizes();
        Invalidate(TRUE);
    }
    EndEdit();
}

void CTLItemListView::OnDraw(CDC* pDC)
{
    CTLDC dc(pDC->m_hDC);
    DrawRows(dc);
}

void CTLItemListView::DrawRows(CTLDC& dc)
{
    DcSelect font(dc.m_hDC, m_pListFont ? m_pListFont->m_hObject : ::GetStockObject(SYSTEM_FONT));
    const COLORREF crSelectedText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF crText = ::GetSysColor(COLOR_MENUTEXT);
    dc.SetBkMode(TRANSPARENT);
    int nFirst = 0;
    int nEnd = 0;
    GetVisibleRows(&nFirst, &nEnd);
    const int nWidth = GetContentWidth();
    int nSelected = 0;
    CString strSelectedName;
    for (int i = nFirst; i < nEnd; ++i) {
        CString strName;
        m_pAdapter->GetItemName(i, strName);
        LONG nStart = 0;
        LONG nStop = 0;
        m_pAdapter->GetItemSpan(i, &nStart, &nStop);
        const int nTop = i * m_nRowHeight;
        const RECT rcRow{0, nTop, nWidth, nTop + m_nRowHeight};
        if (m_pAdapter->IsItemSelected(i)) {
            dc.FillSolid(rcRow, dc.GetSelectionColour());
            dc.SetTextColor(crSelectedText);
            if (nSelected++ == 0 && GetLevel() == 0)
                strSelectedName = strName;
        } else {
            dc.SetTextColor(crText);
        }
        const int y = nTop + (m_nRowHeight - ImageSize) / 2;
        const int nFlagImage = m_pAdapter->GetShowFlag(i) ? m_nFlagSetImage : m_nFlagClearImage;
        if (m_flagImages.GetSafeHandle() && nFlagImage >= 0)
            m_flagImages.Draw(&dc, nFlagImage, CPoint(m_columns[ColumnFlag].left, y), ILD_NORMAL);
        if (m_kindImages.GetSafeHandle())
            m_kindImages.Draw(&dc, GetKindImage(m_pAdapter->GetItem(i)), CPoint(m_columns[ColumnKind].left, y),
                              ILD_TRANSPARENT);
        RECT rcName{m_columns[ColumnName].left, rcRow.top, m_columns[ColumnName].right, rcRow.bottom};
        dc.DrawText(strName, strName.GetLength(), &rcName, DT_SINGLELINE | DT_VCENTER);
        CString strLength;
        AppendFrameText(strLength, nStop - nStart, -1);
        RECT rcLength{m_columns[ColumnLength].left, rcRow.top, m_columns[ColumnLength].right, rcRow.bottom};
        dc.DrawText(strLength, strLength.GetLength(), &rcLength, DT_SINGLELINE | DT_VCENTER);
    }
    if (GetLevel() == 0 && m_pStatusBar && m_pStatusBar->GetSafeHwnd())
        m_pStatusBar->SetPaneText(CTLineFrameWnd::PaneName, nSelected == 1 ? static_cast<LPCSTR>(strSelectedName) : "");
}

void CTLItemListView::OnSize(UINT nType, int cx, int cy)
{
    CTimelineView::OnSize(nType, cx, cy);
    UpdateScrollSizes();
    PositionHeader();
}

void CTLItemListView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CTimelineView::OnHScroll(nSBCode, nPos, pScrollBar);
    PositionHeader();
}

void CTLItemListView::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    SetFocus();
    m_ptPress = point;
    const int nRow = RowAtPoint(point);
    if (nRow < 0)
        return;
    SetCapture();
    m_bButtonDown = TRUE;
    m_nPressedRow = nRow;
    ClickSelect(nRow);
    m_dwPressTime = ::GetTickCount();
}

void CTLItemListView::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (!m_bButtonDown || m_bDragging)
        return;
    if (std::abs(point.x - m_ptPress.x) > kDragSlopX || std::abs(point.y - m_ptPress.y) >= kDragSlopY) {
        m_bDragging = TRUE;
        if (m_hDragCursor)
            ::SetCursor(m_hDragCursor);
    }
}

void CTLItemListView::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (!m_bButtonDown)
        return;
    ::ReleaseCapture();
    m_bButtonDown = FALSE;
    const int nRow = RowAtPoint(point);
    if (m_bDragging) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        m_bDragging = FALSE;
        if (nRow >= 0 && nRow != m_nPressedRow)
            ReorderItem(m_nPressedRow, nRow);
    } else {
        m_dwReleaseTime = ::GetTickCount();
        const int nColumn = HitColumn(point);
        if (nRow >= 0 && nColumn == ColumnFlag) {
            // The frame records its old flag in the open transaction: the toggle gets a step
            // of its own, or undoing the step before would toggle it back too.
            GetDocument()->BeginUndoStep(tl::IDS_UNDO_SHOW_FLAG);
            m_pAdapter->SetShowFlag(nRow, !m_pAdapter->GetShowFlag(nRow));
            RECT rc{};
            GetClientRect(&rc);
            const int nTop = nRow * m_nRowHeight - GetDeviceScrollPosition().y;
            const RECT band{0, nTop, rc.right, nTop + m_nRowHeight};
            InvalidateRect(&band, TRUE);
            UpdateWindow();
        } else if (nRow >= 0 && m_dwReleaseTime - m_dwPressTime > LongPress &&
                   (nColumn == ColumnName || nColumn == ColumnLength)) {
            EndEdit();
            BeginEdit(nColumn, nRow);
        }
    }
    m_bDragging = FALSE;
    m_dwPressTime = m_dwReleaseTime;
}

void CTLItemListView::BeginEdit(int nColumn, int nRow)
{
    const CPoint scroll = GetDeviceScrollPosition();
    RECT cell = m_columns[nColumn];
    cell.top = nRow * m_nRowHeight;
    cell.bottom = cell.top + m_nRowHeight;
    ::OffsetRect(&cell, -scroll.x, -scroll.y);
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    CFont* pFont = m_pListFont ? m_pListFont : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(SYSTEM_FONT)));
    if (nColumn == ColumnName) {
        if (!m_nameEdit.Create(dwStyle, cell, this, tl::ID_NAME_EDIT))
            return;
        m_nameEdit.m_nRow = nRow;
        m_nameEdit.SetFont(pFont);
        CString strName;
        m_pAdapter->GetItemName(nRow, strName);
        m_nameEdit.SetWindowText(strName);
        m_nameEdit.SetModify(FALSE);
        m_nameEdit.SetSel(0, -1);
        m_nameEdit.SetFocus();
    } else if (nColumn == ColumnLength) {
        WTime duration;
        m_pAdapter->GetDuration(nRow, &duration);
        CString strLength;
        TLAppendTimeText(strLength, duration, -1);
        if (!m_lengthEdit.Create(dwStyle, cell, this, tl::ID_LENGTH_EDIT))
            return;
        m_lengthEdit.m_nRow = nRow;
        m_lengthEdit.m_nColumn = ColumnLength;
        m_lengthEdit.SetPromptChar('0');
        m_lengthEdit.SetMask(ResLoadString(tl::IDS_LENGTH_PICTURE));
        m_lengthEdit.SetFont(pFont);
        m_lengthEdit.SetText(strLength, 0, FALSE, TRUE);
        m_lengthEdit.SetModify(FALSE);
        m_lengthEdit.SetFocus();
    }
}

void CTLItemListView::EndEdit()
{
    if (m_lengthEdit.GetSafeHwnd()) {
        m_lengthEdit.m_nRow = -1;
        m_lengthEdit.DestroyWindow();
    }
    if (m_nameEdit.GetSafeHwnd()) {
        m_nameEdit.m_nRow = -1;
        m_nameEdit.DestroyWindow();
    }
}

// The editor goes before the change is made: the change's update hints close editors, and
// its focus loss must find nothing left to commit.
void CTLItemListView::CommitName()
{
    if (!m_nameEdit.GetSafeHwnd())
        return;
    const int nRow = m_nameEdit.m_nRow;
    const BOOL bModified = m_nameEdit.GetModify();
    CString strName;
    m_nameEdit.GetWindowText(strName);
    m_nameEdit.m_nRow = -1;
    m_nameEdit.DestroyWindow();
    if (nRow >= 0 && bModified)
        RenameRow(nRow, strName);
}

void CTLItemListView::CommitLength()
{
    if (!m_lengthEdit.GetSafeHwnd())
        return;
    const int nRow = m_lengthEdit.m_nRow;
    const BOOL bModified = m_lengthEdit.GetModify();
    const CString strText = m_lengthEdit.GetFullText();
    m_lengthEdit.m_nRow = -1;
    m_lengthEdit.DestroyWindow();
    if (nRow < 0 || !bModified || strText.GetLength() < 8)
        return;
    WTime time;
    time.Assign(0, std::atoi(strText.Mid(0, 2)), std::atoi(strText.Mid(3, 2)), std::atoi(strText.Mid(6, 2)));
    SetRowLength(nRow, time);
}

void CTLItemListView::RenameRow(int nRow, const CString& strName)
{
    m_pAdapter->RenameItem(nRow, strName);
}

void CTLItemListView::SetRowLength(int nRow, const WTime& time)
{
    const LONG nFrames = time.GetTotalFrames();
    const LONG nEnd = (m_pAdapter->GetEditFlags(nRow) & CTLDataAdapter::EditStart) ? m_pAdapter->GetStartFrame(nRow) + nFrames
                                                                                    : nFrames;
    SetItemEnd(nRow, nEnd, 1);
}

void CTLItemListView::ReorderItem(int /*nFrom*/, int nTo)
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    CFrame* pTarget = m_pAdapter->LookupItem(nTo);
    if (!pDoc || !pSelection || !pTarget)
        return;
    auto* pReorder = new CReorderInParentTransaction(pSelection, pTarget, pDoc);
    pReorder->Do(this);
    pDoc->BeginUndoStep(tl::IDS_UNDO_ITEM_ORDER);
    pDoc->AddTransaction(pReorder);
}

BOOL CTLItemListView::OnHeaderBeginTrack(int nItem)
{
    if (nItem != 1)
        return FALSE;
    m_nTrackPrevious = -100;
    m_nTrackNew = m_columns[ColumnLength].left;
    DrawTrackLine();
    return TRUE;
}

void CTLItemListView::OnHeaderTrack(int nItem, int nWidth)
{
    if (nItem != 1)
        return;
    m_nTrackNew = m_columns[ColumnName].left + nWidth;
    DrawTrackLine();
}

void CTLItemListView::OnHeaderEndTrack(int nItem, int nWidth)
{
    if (nItem == 1) {
        const int d = m_columns[ColumnName].left + nWidth;
        const int nLengthWidth = m_columns[ColumnLength].right - m_columns[ColumnLength].left;
        m_columns[ColumnName].right = d - 5;
        m_columns[ColumnLength].left = d;
        m_columns[ColumnLength].right = d + nLengthWidth;
    } else if (nItem == 2) {
        m_columns[ColumnLength].right = m_columns[ColumnLength].left + nWidth - 1;
    }
    m_nTrackPrevious = m_nTrackNew = -100;
    UpdateScrollSizes();
    PositionHeader();
    Invalidate(TRUE);
}

void CTLItemListView::DrawTrackLine()
{
    RECT rc{};
    GetClientRect(&rc);
    const int nScroll = GetDeviceScrollPosition().x;
    CClientDC dc(this);
    DcRop2 rop(dc.m_hDC, R2_NOT);
    for (int x : {m_nTrackPrevious, m_nTrackNew}) {
        dc.MoveTo(x - nScroll, 0);
        dc.LineTo(x - nScroll, rc.bottom);
    }
    m_nTrackPrevious = m_nTrackNew;
}
