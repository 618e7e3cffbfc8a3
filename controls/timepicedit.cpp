#include "controls/timepicedit.h"

#include "foundation/look3d.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

#include <cstdio>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CTimeFieldEdit, CPicEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTimePicEdit, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {

// The arrows' looks: up and down, released, pressed and disabled.
enum : UINT {
    kArrowLook = BTN_KEEPFACE | BTN_SQUARE,
    kUpReleased = BTN_ARROW_UP | kArrowLook,
    kUpPressed = kUpReleased | BTN_CHECKED,
    kUpDisabled = kUpReleased | BTN_DISABLED,
    kDownReleased = BTN_ARROW_DOWN | kArrowLook,
    kDownPressed = kDownReleased | BTN_CHECKED,
    kDownDisabled = kDownReleased | BTN_DISABLED,
};
// The inner edit's styles: from a dialog (centred, multi-line, scrolling) and in a bar.
constexpr DWORD kDialogEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_MULTILINE | ES_AUTOHSCROLL;
constexpr DWORD kBarEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
// Full positions of the fields: hours, minutes, seconds.
constexpr int kMinutesField = 3;
constexpr int kSecondsField = 6;

LRESULT CALLBACK timePicEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* pControl = new CTimePicEdit(TRUE);
    pControl->AttachAndSubclass(hWnd);
    pControl->m_pfnSuper = &::DefWindowProc;
    return AfxWndProc(hWnd, message, wParam, lParam);
}

CString loadString(UINT nId)
{
    CString str;
    AfxLoadString(nId, str);
    return str;
}

// The display format when the resource library's is unfit.
constexpr char kDisplayFormat[] = "%%%dd:%%%dd:%%%dd.%%%dd";

} // namespace

// The resource library is a separate file: a conversion of another kind than the caller's
// integers would read or write what the caller never passed.
BOOL CTimePicEdit::IsIntegerFormat(LPCSTR format, int count)
{
    int found = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p != 'd')
            return FALSE;
        ++found;
    }
    return found == count;
}

// ---------------------------------------------------------------------------------------------
// The inner edit

void CTimeFieldEdit::SetBlank(BOOL bBlank)
{
    if (bBlank && !m_bBlank) {
        m_strSavedMask = GetMask();
        m_strSavedText = m_strText;
        SetMask("9");
        SetText(" ", 0, FALSE, FALSE);
        m_bBlank = TRUE;
    } else if (!bBlank && m_bBlank) {
        m_bBlank = FALSE;
        SetMask(m_strSavedMask);
        m_strText = m_strSavedText;
        Refresh();
    }
}

void CTimeFieldEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    SetBlank(FALSE);
    CTimePicEdit* pOwner = m_pOwner;
    if (pOwner && (nChar == VK_UP || nChar == VK_DOWN)) {
        if (pOwner->StepField(nChar == VK_UP ? +1 : -1))
            pOwner->Notify();
        return;
    }
    CWnd* pDialog = pOwner ? pOwner->GetParent() : nullptr;
    if (pDialog && pOwner->GetDlgCtrlID() != 0 && (pDialog->GetStyle() & WS_CHILD) == 0) {
        const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        switch (nChar) {
        case VK_ESCAPE:
        case VK_CANCEL:
            m_bKeyHandled = TRUE;
            pDialog->PostMessage(WM_COMMAND, IDCANCEL, 0);
            return;
        case VK_TAB:
            m_bKeyHandled = TRUE;
            pDialog->PostMessage(WM_NEXTDLGCTL, bShift ? 1 : 0, 0);
            return;
        case VK_RETURN: {
            m_bKeyHandled = TRUE;
            const LRESULT nDef = pDialog->SendMessage(DM_GETDEFID);
            const WORD nId = HIWORD(nDef) == DC_HASDEFID ? LOWORD(nDef) : static_cast<WORD>(IDOK);
            pDialog->PostMessage(WM_COMMAND, nId, 0);
            return;
        }
        default:
            break;
        }
    }
    CPicEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTimeFieldEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pOwner)
        m_pOwner->OnEditChar(nChar, nRepCnt, nFlags);
    else
        CPicEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CTimeFieldEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_pOwner && m_pOwner->IsCustomizing()) {
        ClientToScreen(&point);
        m_pOwner->HandOffCustomizePress(point);
        return;
    }
    SetBlank(FALSE);
    const LONG nSince = ::GetMessageTime() - m_nDoubleClickTime;
    m_bTripleClick = m_bDoubleClicked && nSince >= 0 && static_cast<UINT>(nSince) <= ::GetDoubleClickTime();
    m_bDoubleClicked = FALSE;
    CPicEdit::OnLButtonDown(nFlags, point);
}

void CTimeFieldEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    CPicEdit::OnLButtonUp(nFlags, point);
    SetFocus();
    // A triple click selects the whole time, as in any edit, so that a time typed whole
    // fills it from its first field; a single click selects the field under the caret.
    if (m_bTripleClick)
        SetSel(0, -1);
    else if (m_pOwner)
        m_pOwner->SelectField();
    m_bTripleClick = FALSE;
}

void CTimeFieldEdit::OnLButtonDblClk(UINT, CPoint)
{
    m_nDoubleClickTime = ::GetMessageTime();
    m_bDoubleClicked = TRUE;
}

void CTimeFieldEdit::OnSetFocus(CWnd*)
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    Default();
    SetSel(nStart, nEnd);
}

void CTimeFieldEdit::OnKillFocus(CWnd* pNewWnd)
{
    CPicEdit::OnKillFocus(pNewWnd);
    // Rewriting normalises the fields; a blank field (a time that differs across a
    // selection) stays blank.
    if (m_pOwner && !m_bBlank)
        m_pOwner->SetValue(m_pOwner->GetValue());
}

// ---------------------------------------------------------------------------------------------
// The control

BOOL CTimePicEdit::RegisterClass()
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kClassName, &wc))
        return wc.lpfnWndProc == &timePicEditProc ? TRUE : FALSE;
    wc = WNDCLASS{};
    wc.style = CS_GLOBALCLASS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &timePicEditProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    return ::RegisterClass(&wc) != 0;
}

BOOL CTimePicEdit::Setup(int nItemId, int nLength, int nFrameRate, int nFrameDigits, int nMinimum, int nHidden)
{
    if (GetDlgCtrlID() == 0)
        return FALSE;
    m_nLength = nLength;
    m_nFrameRate = nFrameRate > 0 ? nFrameRate : 1;
    m_nFrameDigits = nFrameDigits;
    m_nMinimum = nMinimum;
    m_nHidden = nHidden;
    m_bSelfDeleting = TRUE;
    if (!createEdit(nItemId, kDialogEditStyle))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CTimePicEdit::CreateInBar(CWnd* pBar, const RECT& rect, UINT nId, int nLength, int nFrameRate, int nFrameDigits,
                               int nHidden)
{
    m_nLength = nLength;
    m_nFrameRate = nFrameRate > 0 ? nFrameRate : 1;
    m_nFrameDigits = nFrameDigits;
    m_nMinimum = 0;
    m_nHidden = nHidden;
    if (!Create(nullptr, "", WS_VISIBLE | WS_TABSTOP, rect, pBar, nId))
        return FALSE;
    return createEdit(static_cast<int>(nId), kBarEditStyle);
}

void CTimePicEdit::SetRange(int nFrameRate, int nLength)
{
    if (nFrameRate > 0)
        m_nFrameRate = nFrameRate;
    m_nLength = nLength;
}

BOOL CTimePicEdit::createEdit(int nId, DWORD dwStyle)
{
    RECT rc{};
    GetClientRect(&rc);
    const int nWidth = rc.right;
    const int nHeight = rc.bottom;
    const RECT rcEdit{2, 2, nWidth - (nHeight + 1) / 2 - 7, nHeight - 2};
    m_edit.m_pOwner = this;
    m_edit.m_bSelectAllOnFocus = FALSE;
    if (!m_edit.Create(dwStyle, rcEdit, this, static_cast<UINT>(nId)))
        return FALSE;
    LOGFONT lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyn(lf.lfFaceName, loadString(IDS_FONT_FACE), LF_FACESIZE);
    m_font.CreateFontIndirect(&lf);
    m_edit.SetFont(&m_font);
    // A format of formats: its four conversions take the widths of the four fields.
    CString strFormat = loadString(IDS_DISPLAY_FORMAT);
    if (!IsIntegerFormat(strFormat, 4))
        strFormat = kDisplayFormat;
    char format[25] = {};
    std::snprintf(format, sizeof(format), strFormat, 2, 2, 2, m_nFrameDigits);
    m_strFormat = IsIntegerFormat(format, 4) ? format : "";
    if (m_strFormat.IsEmpty()) {
        std::snprintf(format, sizeof(format), kDisplayFormat, 2, 2, 2, m_nFrameDigits);
        m_strFormat = format;
    }
    CString strMask = loadString(IDS_MASK);
    if (m_nFrameDigits > 0) {
        strMask += ".";
        for (int i = 0; i < m_nFrameDigits; ++i)
            strMask += "9";
    }
    m_edit.SetMask(strMask.Mid(m_nHidden));
    SetValue(m_nMinimum);
    const int nFrames = kFramesField - m_nHidden;
    m_edit.SetSel(nFrames, nFrames + m_nFrameDigits);
    return TRUE;
}

void CTimePicEdit::SetValue(int nValue, int nFrameRate)
{
    if (nFrameRate != 0)
        m_nFrameRate = nFrameRate;
    if (nValue < m_nMinimum)
        nValue = m_nMinimum;
    const int nSeconds = nValue / m_nFrameRate;
    char text[64] = {};
    std::snprintf(text, sizeof(text), m_strFormat, nSeconds / 3600, nSeconds / 60 % 60, nSeconds % 60,
                  nValue % m_nFrameRate);
    for (char* p = text; *p; ++p)
        if (*p == ' ')
            *p = '0';
    m_edit.SetBlank(FALSE);
    int nStart = 0;
    int nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    const char* pFrom = m_nHidden >= 4 ? text + 4 : m_nHidden > 0 ? text + 2 : text;
    m_edit.SetText(pFrom, 0, FALSE, TRUE);
    m_edit.SetSel(nStart, nEnd);
}

int CTimePicEdit::ValueFromText(const CString& strShown) const
{
    int nHours = 0;
    int nMinutes = 0;
    int nSeconds = 0;
    int nFrames = 0;
    fieldsOf(strShown, &nHours, &nMinutes, &nSeconds, &nFrames);
    return nFrames + (nHours * 3600 + nMinutes * 60 + nSeconds) * m_nFrameRate;
}

void CTimePicEdit::fieldsOf(const CString& strShown, int* pHours, int* pMinutes, int* pSeconds, int* pFrames) const
{
    // The hidden fields come from the template, the shown ones from the text.
    const CString strFull = loadString(IDS_VALUE_TEMPLATE).Left(m_nHidden) + strShown;
    *pHours = std::atoi(strFull.Mid(0, 2));
    *pMinutes = std::atoi(strFull.Mid(kMinutesField, 2));
    *pSeconds = std::atoi(strFull.Mid(kSecondsField, 2));
    *pFrames = std::atoi(strFull.Mid(kFramesField));
}

int CTimePicEdit::GetValue() const
{
    return ValueFromText(m_edit.GetFullText());
}

void CTimePicEdit::GetFields(int* pHours, int* pMinutes, int* pSeconds, int* pFrames) const
{
    fieldsOf(m_edit.GetFullText(), pHours, pMinutes, pSeconds, pFrames);
}

void CTimePicEdit::Enable(BOOL bEnable)
{
    EnableWindow(bEnable);
    if (m_edit.GetSafeHwnd())
        m_edit.EnableWindow(bEnable);
    Invalidate(TRUE);
}

void CTimePicEdit::Notify()
{
    const int nId = GetDlgCtrlID();
    CWnd* pParent = GetParent();
    if (nId != 0 && pParent)
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId, NOTIFY_CHANGED), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---------------------------------------------------------------------------------------------
// Stepping

void CTimePicEdit::SelectField()
{
    int nStart = 0;
    int nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    const int nFrames = kFramesField - m_nHidden;
    if (nStart < nFrames) {
        const int nField = nStart - nStart % 3;
        m_edit.SetSel(nField, nField + 2);
    } else {
        m_edit.SetSel(nFrames, nFrames + m_nFrameDigits);
    }
}

int CTimePicEdit::stepAt(int nPos, int nDirection) const
{
    const int nFull = nPos + m_nHidden;
    if (nFull >= kFramesField)
        return nDirection * m_nFrameStep;
    if (nFull >= kSecondsField)
        return nDirection * m_nFrameRate;
    if (nFull >= kMinutesField)
        return nDirection * m_nFrameRate * 60;
    return nDirection * m_nFrameRate * 3600;
}

BOOL CTimePicEdit::StepField(int nDirection)
{
    m_edit.SetBlank(FALSE);
    m_edit.SetFocus();
    SelectField();
    int nStart = 0;
    int nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    const int nValue = ValueFromText(m_edit.GetFullText()) + stepAt(nStart, nDirection);
    BOOL bChanged = FALSE;
    if (nValue >= m_nMinimum && nValue <= m_nMinimum + m_nLength) {
        SetValue(nValue);
        bChanged = TRUE;
    }
    SelectField();
    m_bLastStepChanged = bChanged;
    return bChanged;
}

void CTimePicEdit::OnEditChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_edit.SetBlank(FALSE);
    const int nBefore = GetValue();
    const CString strBefore = m_edit.GetFullText();
    int nStart = 0;
    int nEnd = 0;
    m_edit.GetSel(nStart, nEnd);
    // A separator typed just after the caret passed it is taken as read, so that a time typed
    // whole ("00:02.00") fills its fields without a beep.
    CString strShown;
    m_edit.GetWindowText(strShown);
    if (nChar < '0' || nChar > '9') {
        if (nStart > 0 && nStart <= strShown.GetLength() && strShown[nStart - 1] == static_cast<char>(nChar))
            return;
    }
    m_edit.PictureChar(nChar, nRepCnt, nFlags);
    int nHours = 0;
    int nMinutes = 0;
    int nSeconds = 0;
    int nFrames = 0;
    GetFields(&nHours, &nMinutes, &nSeconds, &nFrames);
    const int nValue = GetValue();
    // Typed values obey the range the steps obey.
    if (nMinutes < 60 && nSeconds < 60 && nFrames < m_nFrameRate && nValue >= m_nMinimum &&
        nValue <= m_nMinimum + m_nLength) {
        if (nValue != nBefore)
            Notify();
        return;
    }
    ::MessageBeep(0xFFFFFFFF);
    m_edit.SetText(strBefore, 0, FALSE, TRUE);
    m_edit.SetSel(nStart, nEnd);
}

// ---------------------------------------------------------------------------------------------
// The arrows

void CTimePicEdit::layoutArrows()
{
    RECT rc{};
    GetClientRect(&rc);
    const int nLeft = rc.right - 2 - (rc.bottom + 1) / 2;
    const int nHalf = (rc.bottom - 5) / 2;
    m_rcUp = RECT{nLeft, rc.top + 2, rc.right - 2, rc.top + 2 + nHalf};
    m_rcDown = RECT{nLeft, rc.bottom - 2 - nHalf, rc.right - 2, rc.bottom - 2};
}

void CTimePicEdit::drawArrows(UINT nUpState, UINT nDownState)
{
    CClientDC dc(this);
    BtnDrawArrowButton(dc.GetSafeHdc(), &m_rcUp, nUpState);
    BtnDrawArrowButton(dc.GetSafeHdc(), &m_rcDown, nDownState);
}

void CTimePicEdit::OnLButtonDown(UINT, CPoint point)
{
    if (IsCustomizing()) {
        ClientToScreen(&point);
        HandOffCustomizePress(point);
        return;
    }
    m_edit.SetBlank(FALSE);
    SetFocus();
    layoutArrows();
    if (::PtInRect(&m_rcUp, point)) {
        m_bUpPressed = TRUE;
        m_nDirection = +1;
        drawArrows(kUpPressed, kDownReleased);
    } else if (::PtInRect(&m_rcDown, point)) {
        m_bDownPressed = TRUE;
        m_nDirection = -1;
        drawArrows(kUpReleased, kDownPressed);
    } else {
        return;
    }
    StepField(m_nDirection);
    SetCapture();
    m_nTimer = TIMER_FIRST;
    SetTimer(TIMER_FIRST, 200, nullptr);
    m_bRepeating = TRUE;
    m_bTracking = TRUE;
}

void CTimePicEdit::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_FIRST) {
        KillTimer(TIMER_FIRST);
        m_nTimer = TIMER_REPEAT;
        SetTimer(TIMER_REPEAT, 50, nullptr);
    } else if (nIDEvent != TIMER_REPEAT) {
        return;
    }
    if (m_bRepeating)
        StepField(m_nDirection);
}

void CTimePicEdit::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    const RECT& rcPressed = m_nDirection > 0 ? m_rcUp : m_rcDown;
    const BOOL bOver = ::PtInRect(&rcPressed, point);
    if (bOver == m_bRepeating)
        return;
    m_bRepeating = bOver;
    if (!bOver)
        drawArrows(kUpReleased, kDownReleased);
    else
        drawArrows(m_nDirection > 0 ? kUpPressed : kUpReleased, m_nDirection > 0 ? kDownReleased : kDownPressed);
}

void CTimePicEdit::OnLButtonUp(UINT, CPoint)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    m_bRepeating = FALSE;
    m_bUpPressed = FALSE;
    m_bDownPressed = FALSE;
    ::ReleaseCapture();
    KillTimer(m_nTimer);
    m_nTimer = 0;
    drawArrows(kUpReleased, kDownReleased);
    if (m_bLastStepChanged)
        Notify();
}

void CTimePicEdit::OnSetFocus(CWnd*)
{
    if (m_edit.GetSafeHwnd())
        m_edit.SetFocus();
}

void CTimePicEdit::OnEnable(BOOL bEnable)
{
    if (m_edit.GetSafeHwnd())
        m_edit.EnableWindow(bEnable);
    Invalidate(TRUE);
}

void CTimePicEdit::OnPaint()
{
    CPaintDC dc(this);
    layoutArrows();
    const BOOL bEnabled = IsWindowEnabled();
    HDC hdc = dc.GetSafeHdc();
    BtnDrawArrowButton(hdc, &m_rcUp, !bEnabled ? kUpDisabled : m_bUpPressed ? kUpPressed : kUpReleased);
    BtnDrawArrowButton(hdc, &m_rcDown, !bEnabled ? kDownDisabled : m_bDownPressed ? kDownPressed : kDownReleased);
    // A sunken frame around the inner edit and a frame around the arrow pair.
    RECT rcEdit{};
    if (m_edit.GetSafeHwnd()) {
        m_edit.GetWindowRect(&rcEdit);
        ScreenToClient(&rcEdit);
        ::InflateRect(&rcEdit, 1, 1);
    }
    RECT rcArrows{m_rcUp.left - 1, m_rcUp.top - 1, m_rcDown.right + 1, m_rcDown.bottom + 1};
    for (const RECT& rc : {rcEdit, rcArrows}) {
        {
            UiPen shadow(hdc, ::GetSysColor(COLOR_BTNSHADOW));
            UiPolyline(hdc, {{rc.left, rc.bottom - 1}, {rc.left, rc.top}, {rc.right - 1, rc.top}});
        }
        UiPen highlight(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        UiPolyline(hdc, {{rc.right - 1, rc.top}, {rc.right - 1, rc.bottom - 1}, {rc.left - 1, rc.bottom - 1}});
    }
}

void CTimePicEdit::PostNcDestroy()
{
    if (m_bSelfDeleting)
        delete this;
}
