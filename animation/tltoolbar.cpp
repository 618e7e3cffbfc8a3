#include "animation/tltoolbar.h"

#include "animation/tlframewnd.h"
#include "animation/tlids.h"
#include "animation/tlineview.h"
#include "animation/tlitemlistview.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "platform/framework/msgmap.h"

#include <algorithm>

namespace {

// The time field shows minutes, seconds and two digits of frames; its hours are hidden.
constexpr int kFrameDigits = 2;
constexpr int kHiddenPositions = 3;

} // namespace

// ---------------------------------------------------------------------------------------------
// CTLTimeField

void CTLTimeField::OnChange()
{
    const LONG nValue = GetValue();
    if (nValue == m_nLastValue)
        return;
    m_nLastValue = nValue;
    if (m_pTarget)
        m_pTarget->SetCurrentFrame(nValue);
}

void CTLTimeField::SetFrames(LONG nFrames, int nRate)
{
    m_nLastValue = nFrames;
    if (nRate > 0)
        SetRange(nRate, nRate * 3600);
    SetValue(static_cast<int>(nFrames), nRate);
}

// ---------------------------------------------------------------------------------------------
// CTLineToolBar

IMPLEMENT_DYNAMIC(CTLineToolBar, CToolBar)

BEGIN_MESSAGE_MAP(CTLineToolBar, CToolBar)
    ON_CONTROL(CTimePicEdit::NOTIFY_CHANGED, tl::ID_TIME_FIELD, OnTimeFieldChange)
END_MESSAGE_MAP()

BOOL CTLineToolBar::Create(CWnd* pParentFrame)
{
    if (!CToolBar::Create(pParentFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, tl::ID_TOOL_BAR))
        return FALSE;
    if (!LoadBitmap(tl::IDB_TOOL_BAR))
        return FALSE;
    static const UINT ids[] = {tl::ID_TL_LEVEL, ID_SEPARATOR, tl::ID_TL_ZOOM_IN,      tl::ID_TL_ZOOM_OUT,
                               ID_SEPARATOR,        ID_SEPARATOR, ID_SEPARATOR,        ID_SEPARATOR};
    if (!SetButtons(ids, 8))
        return FALSE;
    SetButtonInfo(1, ID_SEPARATOR, TBBS_SEPARATOR, SeparatorWidth);
    SetButtonInfo(4, ID_SEPARATOR, TBBS_SEPARATOR, SeparatorWidth);
    SetButtonInfo(5, tl::ID_TIME_FIELD, TBBS_SEPARATOR, TimeFieldWidth);
    SetButtonInfo(6, ID_SEPARATOR, TBBS_SEPARATOR, SeparatorWidth);
    SetButtonInfo(7, tl::ID_FORMAT_COMBO, TBBS_SEPARATOR, ComboWidth);

    const LONG nRate = WTime::GetFrameRate();
    RECT rc{};
    GetItemRect(5, &rc);
    if (!m_timeField.CreateInBar(this, rc, tl::ID_TIME_FIELD, static_cast<int>(nRate * 3600), static_cast<int>(nRate),
                                 kFrameDigits, kHiddenPositions))
        return FALSE;
    m_timeField.SetFrames(0, static_cast<int>(nRate));

    GetItemRect(7, &rc);
    rc.right = rc.left + ComboWidth;
    rc.bottom = rc.top + ComboDropHeight;
    if (!m_combo.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, rc, this,
                        tl::ID_FORMAT_COMBO))
        return FALSE;
    for (UINT i = 0; i < 4; ++i)
        m_combo.AddString(ResLoadString(tl::IDS_FORMAT_NAME_0 + i));
    m_combo.SetCurSel(1);
    return TRUE;
}

void CTLineToolBar::FitComboToEntries()
{
    if (!m_combo.GetSafeHwnd())
        return;
    int nWidest = 0;
    HDC hdc = ::GetDC(m_combo.m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(m_combo.SendMessage(WM_GETFONT)));
    for (int i = 0; i < m_combo.GetCount(); ++i) {
        CString strEntry;
        m_combo.GetLBText(i, strEntry);
        SIZE extent{};
        ::GetTextExtentPoint32(hdc, strEntry, strEntry.GetLength(), &extent);
        nWidest = std::max(nWidest, static_cast<int>(extent.cx));
    }
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(m_combo.m_hWnd, hdc);
    // Besides the text the box shows its border, the field's edge on both sides with a gap
    // before the text, and the arrow button.
    constexpr int kFieldEdges = 2 + 2 + 1;
    RECT window{}, client{};
    m_combo.GetWindowRect(&window);
    m_combo.GetClientRect(&client);
    const int nBorder = (window.right - window.left) - (client.right - client.left);
    const int nWidth =
        std::max(static_cast<int>(ComboWidth), nWidest + nBorder + kFieldEdges + ::GetSystemMetrics(SM_CXVSCROLL));
    if (nWidth == window.right - window.left)
        return;
    SetButtonInfo(7, tl::ID_FORMAT_COMBO, TBBS_SEPARATOR, nWidth);
    RECT rc{};
    GetItemRect(7, &rc);
    m_combo.SetWindowPos(nullptr, rc.left, rc.top, nWidth, ComboDropHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTLineToolBar::OnTimeFieldChange()
{
    m_timeField.OnChange();
}

// ---------------------------------------------------------------------------------------------
// CHeaderBar

IMPLEMENT_DYNAMIC(CHeaderBar, CToolBar)

BEGIN_MESSAGE_MAP(CHeaderBar, CToolBar)
    ON_NOTIFY(HDN_BEGINTRACK, tl::ID_HEADER, OnBeginTrack)
    ON_NOTIFY(HDN_TRACK, tl::ID_HEADER, OnTrack)
    ON_NOTIFY(HDN_ENDTRACK, tl::ID_HEADER, OnEndTrack)
END_MESSAGE_MAP()

BOOL CHeaderBar::Create(CWnd* pParentFrame)
{
    if (!CToolBar::Create(pParentFrame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR))
        return FALSE;
    static const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    if (!SetButtons(ids, 3))
        return FALSE;
    const int widths[] = {30, 100, 100};
    for (int i = 0; i < 3; ++i)
        SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, widths[i]);
    return CreateHeader();
}

BOOL CHeaderBar::CreateHeader()
{
    if (!m_header.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | HDS_HIDDEN, CRect(0, 0, 0, 0), this, tl::ID_HEADER))
        return FALSE;
    const UINT texts[] = {0, tl::IDS_HEADER_NAME, tl::IDS_HEADER_LENGTH};
    const int widths[] = {30, 100, 100};
    for (int i = 0; i < 3; ++i) {
        CString strText = texts[i] ? CString(ResLoadString(texts[i])) : CString();
        HDITEM item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        item.cxy = widths[i];
        item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(strText));
        item.cchTextMax = strText.GetLength();
        item.fmt = HDF_STRING | HDF_LEFT;
        m_header.InsertItem(i, &item);
    }
    RECT rc{};
    GetClientRect(&rc);
    WINDOWPOS pos{};
    HDLAYOUT layout{&rc, &pos};
    m_header.Layout(&layout);
    m_header.SetWindowPos(nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

namespace {

CTLItemListView* itemListOf(CWnd* pBar)
{
    auto* pFrame = dynamic_cast<CTLineFrameWnd*>(pBar->GetParentFrame());
    return pFrame ? pFrame->GetItemList() : nullptr;
}

} // namespace

void CHeaderBar::OnBeginTrack(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHEADER*>(pNotify);
    CTLItemListView* pList = itemListOf(this);
    *pResult = pList && pList->OnHeaderBeginTrack(pHeader->iItem) ? FALSE : TRUE;
}

void CHeaderBar::OnTrack(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHEADER*>(pNotify);
    if (CTLItemListView* pList = itemListOf(this); pList && pHeader->pitem)
        pList->OnHeaderTrack(pHeader->iItem, pHeader->pitem->cxy);
    *pResult = 0;
}

void CHeaderBar::OnEndTrack(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHEADER*>(pNotify);
    if (CTLItemListView* pList = itemListOf(this); pList && pHeader->pitem)
        pList->OnHeaderEndTrack(pHeader->iItem, pHeader->pitem->cxy);
    *pResult = 0;
}
