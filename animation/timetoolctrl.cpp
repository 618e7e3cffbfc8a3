#include "animation/timetoolctrl.h"

#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/mdi.h"
#include "views/animpreview.h"
#include "views/animview.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T>
void unlist(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The active view of the active child frame, when it is an animation view of a document (not
// a preview).
WAnimView* activeAnimView()
{
    CWnd* pMain = AfxGetMainWnd();
    auto* pFrame = dynamic_cast<CFrameWnd*>(pMain);
    if (pFrame == nullptr)
        return nullptr;
    CFrameWnd* pChild = pFrame->GetActiveFrame();
    CView* pView = pChild != nullptr ? pChild->GetActiveView() : nullptr;
    auto* pAnim = dynamic_cast<WAnimView*>(pView);
    return pAnim != nullptr && dynamic_cast<CAnimPreview*>(pAnim) == nullptr ? pAnim : nullptr;
}

void goToFrame(WAnimView* pView, int nFrames)
{
    WTime time;
    time.SetFrames(nFrames);
    pView->SetCurrentTime(&time, TRUE);
}

void focusMainFrame()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SetFocus();
}

} // namespace

TimeToolShared& TimeToolState()
{
    static TimeToolShared s;
    return s;
}

void TimeToolResetState()
{
    TimeToolState() = TimeToolShared{};
}

void TimeToolSyncFromView(LONG nFrameRate, LONG nLength, LONG nCurrent)
{
    CTimeToolSlider::TimeToolSliderSyncAll(nLength, nCurrent, nullptr);
    CTimeToolEdit::TimeToolEditSyncAll(nFrameRate, nLength, nCurrent, nullptr);
}

// ---------------------------------------------------------------------------------------------
// CTimeToolEdit

CTimeToolEdit::~CTimeToolEdit()
{
    unlist(TimeToolState().edits, this);
}

void CTimeToolEdit::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                           int imageColumn, int x, int y)
{
    TimeToolShared& s = TimeToolState();
    const RECT rect{x, y, x + kWidth, y + kHeight};
    const int nRate = s.nEditRate != 0 ? s.nEditRate : static_cast<int>(WTime::GetFrameRate());
    if (CreateInBar(bar, rect, static_cast<UINT>(horizontalId), s.nEditLength, nRate, kFrameDigits, kHidden)) {
        s.edits.push_back(this);
        SetValue(s.nEditValue);
    }
    WToolBarControl::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
    m_control = this;
}

void CTimeToolEdit::SetTimeRange(int nFrameRate, int nLength, int nValue)
{
    SetRange(nFrameRate, nLength);
    if (nValue != GetValue())
        SetValue(nValue);
}

void CTimeToolEdit::TimeToolEditSyncAll(int nFrameRate, int nLength, int nValue, CTimeToolEdit* pExcept)
{
    TimeToolShared& s = TimeToolState();
    // A field's change can reach back here; walk a copy of the list.
    const std::vector<CTimeToolEdit*> edits = s.edits;
    // Without an excepted field the text change that the first field shown anew reports is
    // not the user's. It is skipped only when some field will show a new value: a flag left
    // clear would swallow the next time the user types.
    if (pExcept == nullptr) {
        s.bCountNextChange = std::none_of(edits.begin(), edits.end(), [nValue](CTimeToolEdit* pEdit) {
            return pEdit->m_hWnd != nullptr && pEdit->GetValue() != nValue;
        });
    }
    for (CTimeToolEdit* pEdit : edits) {
        if (pEdit != pExcept && pEdit->m_hWnd != nullptr)
            pEdit->SetTimeRange(nFrameRate, nLength, nValue);
    }
    if (nFrameRate != 0)
        s.nEditRate = nFrameRate;
    s.nEditLength = nLength;
    s.nEditValue = nValue;
}

BOOL CTimeToolEdit::IsCustomizing() const
{
    return BarIsCustomizing();
}

void CTimeToolEdit::HandOffCustomizePress(CPoint ptScreen)
{
    if (WOrvexToolBar* bar = Bar())
        bar->StartItemDrag(ptScreen.x, ptScreen.y);
}

BOOL CTimeToolEdit::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_CHANGE && static_cast<int>(LOWORD(wParam)) == GetDlgCtrlID()) {
        if (!BarIsCustomizing())
            OnTextChanged();
        return TRUE;
    }
    return CTimePicEdit::OnCommand(wParam, lParam);
}

void CTimeToolEdit::OnTextChanged()
{
    TimeToolShared& s = TimeToolState();
    CString strText;
    GetEdit().GetWindowText(strText);
    const int nValue = ValueFromText(strText);
    if (!s.bCountNextChange) {
        s.bCountNextChange = TRUE;
        return;
    }
    if (nValue != s.nLastSeen) {
        if (WAnimView* pView = activeAnimView(); pView != nullptr && pView->GetPlayState() == WAnimView::Stopped) {
            goToFrame(pView, nValue);
            s.nEditRate = GetFrameRate();
            s.nEditLength = GetLength();
            s.nEditValue = nValue;
        }
        CTimeToolSlider::TimeToolSliderSyncAll(s.nSliderLength, nValue, nullptr);
        TimeToolEditSyncAll(GetFrameRate(), GetLength(), nValue, this);
    }
    s.nLastSeen = nValue;
}

LRESULT CTimeToolEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP && !BarIsCustomizing()) {
        const HWND hWnd = m_hWnd;
        const LRESULT result = CTimePicEdit::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            focusMainFrame();
        return result;
    }
    return CTimePicEdit::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// CTimeToolSlider

CTimeToolSlider::~CTimeToolSlider()
{
    unlist(TimeToolState().sliders, this);
}

void CTimeToolSlider::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                             int imageColumn, int x, int y)
{
    const DWORD style = WS_VISIBLE | TBS_AUTOTICKS | TBS_ENABLESELRANGE | (horizontal ? 0 : TBS_VERT);
    const RECT rect = horizontal ? RECT{x, y, x + kLength, y + kThickness} : RECT{x, y, x + kThickness, y + kLength};
    if (Create(style, rect, bar, static_cast<UINT>(horizontalId))) {
        Initialise();
        TimeToolState().sliders.push_back(this);
    }
    WToolBarSlider::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
}

void CTimeToolSlider::TakeFocus()
{
    if (m_hWnd != nullptr)
        SetFocus();
}

namespace {

// A tick at 0 and at tenths of the length (i x length / 10, whole frames), or one every
// `frequency` frames for short lengths.
void setTicks(CSliderCtrl& slider, int nLength, int nShortFrequency)
{
    if (nLength <= 20) {
        slider.SetTicFreq(nShortFrequency);
        return;
    }
    slider.SetTic(0);
    for (int i = 0; i < 10; ++i)
        slider.SetTic(i * nLength / 10);
}

} // namespace

void CTimeToolSlider::Initialise()
{
    TimeToolShared& s = TimeToolState();
    s.bUserMoving = FALSE;
    SetRange(0, s.nSliderLength);
    SetLineSize(1);
    SetPageSize(10);
    // Short lengths show a tick at each end only, until the first length change.
    setTicks(*this, s.nSliderLength, s.nSliderLength);
    SendMessage(TBM_SETPOS, TRUE, s.nSliderPosition);
    RECT channel{};
    GetChannelRect(&channel);
    const BOOL bVertical = (GetStyle() & TBS_VERT) != 0;
    m_nChannelStart = (bVertical ? channel.top : channel.left) + 2;
    m_nChannelWidth = std::max(1, static_cast<int>(bVertical ? channel.bottom - channel.top : channel.right - channel.left) - 5);
    m_bInitialised = TRUE;
}

void CTimeToolSlider::ApplyLength(int nLength)
{
    const int nLine = std::max(1, static_cast<int>(std::lround(nLength * 0.01)));
    SetLineSize(nLine);
    SetPageSize(10 * nLine);
    SetRange(0, nLength);
    SendMessage(TBM_SETSELSTART, FALSE, 0);
    SendMessage(TBM_SETSELEND, FALSE, nLength);
    ClearTics();
    setTicks(*this, nLength, 1);
}

void CTimeToolSlider::Update(int nPosition, BOOL bLengthChanged)
{
    if (bLengthChanged)
        ApplyLength(TimeToolState().nSliderLength);
    if (nPosition != GetPos())
        SendMessage(TBM_SETPOS, TRUE, nPosition);
}

void CTimeToolSlider::TimeToolSliderSyncAll(int nLength, int nPosition, CTimeToolSlider* pExcept)
{
    TimeToolShared& s = TimeToolState();
    if (s.bUserMoving && pExcept == nullptr)
        return;
    const BOOL bLengthChanged = nLength != s.nSliderLength;
    s.nSliderLength = nLength;
    const std::vector<CTimeToolSlider*> sliders = s.sliders;
    for (CTimeToolSlider* pSlider : sliders) {
        if (pSlider->m_hWnd != nullptr)
            pSlider->Update(nPosition, bLengthChanged);
    }
    s.nSliderPosition = nPosition;
}

void CTimeToolSlider::PassOn(int nPosition)
{
    TimeToolShared& s = TimeToolState();
    if (nPosition == s.nSliderPosition)
        return;
    const int nLength = s.nSliderLength;
    CTimeToolEdit::TimeToolEditSyncAll(0, nLength, nPosition, nullptr);
    if (WAnimView* pView = activeAnimView())
        goToFrame(pView, nPosition);
    TimeToolSliderSyncAll(nLength, nPosition, this);
}

void CTimeToolSlider::MoveToPointer(int nCoordinate)
{
    const int c = std::clamp(nCoordinate, m_nChannelStart, m_nChannelStart + m_nChannelWidth);
    PassOn((c - m_nChannelStart) * 100 / m_nChannelWidth * TimeToolState().nSliderLength / 100);
}

LRESULT CTimeToolSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    TimeToolShared& s = TimeToolState();
    const BOOL bVertical = (GetStyle() & TBS_VERT) != 0;
    const int nCoordinate = bVertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
    const HWND hWnd = m_hWnd;
    if (BarIsCustomizing())
        return WToolBarSlider::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        // The track bar's own press would page towards the pointer on its timer; the slider
        // goes straight to the pointer instead.
        SetFocus();
        m_bDragging = TRUE;
        s.bUserMoving = TRUE;
        SetCapture();
        MoveToPointer(nCoordinate);
        return 0;
    case WM_MOUSEMOVE:
        if (m_bDragging)
            MoveToPointer(nCoordinate);
        return 0;
    case WM_LBUTTONUP:
        if (!m_bDragging)
            return 0;
        m_bDragging = FALSE;
        s.bUserMoving = FALSE;
        ::ReleaseCapture();
        focusMainFrame();
        return 0;
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = WToolBarSlider::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            m_bDragging = TRUE;
        return result;
    }
    case WM_KEYDOWN: {
        s.bUserMoving = TRUE;
        const LRESULT result = WToolBarSlider::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd)) {
            s.bUserMoving = FALSE;
            return result;
        }
        switch (wParam) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_LEFT:
        case VK_RIGHT:
            PassOn(GetPos());
            break;
        default:
            break;
        }
        s.bUserMoving = FALSE;
        return result;
    }
    case WM_ENABLE:
        return Default();
    default:
        return WToolBarSlider::WindowProc(message, wParam, lParam);
    }
}
