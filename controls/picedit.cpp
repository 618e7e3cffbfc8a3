#include "controls/picedit.h"

#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <cctype>
#include <cstring>

IMPLEMENT_DYNAMIC(CPicEdit, CEdit)

BEGIN_MESSAGE_MAP(CPicEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_COPY, OnCopyMessage)
    ON_MESSAGE(WM_PASTE, OnPasteMessage)
    ON_MESSAGE(WM_CUT, OnCutMessage)
    ON_MESSAGE(WM_CLEAR, OnClearMessage)
    ON_MESSAGE(EM_UNDO, OnUndoMessage)
    ON_MESSAGE(EM_CANUNDO, OnCanUndoMessage)
END_MESSAGE_MAP()

namespace {

// The characters of a picture or text as unsigned codes.
int codeAt(const CString& str, int nPos)
{
    return static_cast<unsigned char>(str.GetAt(nPos));
}

bool isAsciiLetter(int ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool isDigit(int ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

CPicEdit::CPicEdit() = default;

BOOL CPicEdit::isEditable(int nPos) const
{
    return nPos >= 0 && nPos < m_strPicture.GetLength() && !IsLiteral(codeAt(m_strPicture, nPos));
}

BOOL CPicEdit::isFilled(int nPos) const
{
    return isEditable(nPos) && nPos < m_strText.GetLength() && codeAt(m_strText, nPos) != m_nPrompt;
}

// ---------------------------------------------------------------------------------------------
// Picture and text

void CPicEdit::ParseMask(CString& rMask) const
{
    CString strPicture;
    const int nLength = rMask.GetLength();
    for (int i = 0; i < nLength; ++i) {
        char ch = rMask.GetAt(i);
        if (ch == m_chEscape && i + 1 < nLength) {
            strPicture += rMask.GetAt(++i);
        } else if (ch != 0 && std::strchr(static_cast<LPCSTR>(m_strPlaceholders), ch) != nullptr) {
            strPicture += static_cast<char>(static_cast<unsigned char>(ch) | kPlaceholderBit);
        } else {
            strPicture += ch;
        }
    }
    rMask = strPicture;
}

void CPicEdit::BuildTemplate(const CString& strPicture, CString& rOut) const
{
    rOut.Empty();
    for (int i = 0; i < strPicture.GetLength(); ++i)
        rOut += IsLiteral(codeAt(strPicture, i)) ? strPicture.GetAt(i) : static_cast<char>(m_nPrompt);
}

BOOL CPicEdit::SetMask(LPCSTR lpszMask)
{
    // Read when first needed: the resource module may be chosen after construction.
    if (m_strPlaceholders.IsEmpty())
        AfxLoadString(IDS_PLACEHOLDERS, m_strPlaceholders);
    m_strMask = lpszMask ? lpszMask : "";
    m_strPicture = m_strMask;
    ParseMask(m_strPicture);
    BuildTemplate(m_strPicture, m_strText);
    Refresh();
    if (m_hWnd)
        SetModify(FALSE);
    MoveSel(-1, +1, 0);
    return TRUE;
}

void CPicEdit::SetPromptChar(int ch)
{
    if (ch == 0)
        return;
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (isEditable(i) && codeAt(m_strText, i) == m_nPrompt)
            m_strText.SetAt(i, static_cast<char>(ch));
    m_nPrompt = ch;
    Refresh();
}

BOOL CPicEdit::IsValidChar(int nPos, int& ch, const CString& strPicture) const
{
    if (ch == 0 || nPos < 0 || nPos >= strPicture.GetLength())
        return FALSE;
    const int nCode = codeAt(strPicture, nPos);
    if (IsLiteral(nCode))
        return FALSE;
    switch (nCode & ~kPlaceholderBit) {
    case '9':
        return isDigit(ch);
    case 'A':
        return isAsciiLetter(ch);
    case 'L':
        if (!isAsciiLetter(ch))
            return FALSE;
        ch = std::tolower(ch);
        return TRUE;
    case 'U':
        if (!isAsciiLetter(ch))
            return FALSE;
        ch = std::toupper(ch);
        return TRUE;
    case 'N':
        return isAsciiLetter(ch) || isDigit(ch);
    case 'X':
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CPicEdit::SetText(const CString& strText, int nStart, BOOL bInsert, BOOL bSkipInvalid)
{
    return SetText(static_cast<LPCSTR>(strText), nStart, bInsert, bSkipInvalid);
}

BOOL CPicEdit::SetText(LPCSTR lpszText, int nStart, BOOL bInsert, BOOL bSkipInvalid)
{
    const int nLength = m_strPicture.GetLength();
    if (lpszText == nullptr || nLength == 0 || nStart < 0 || nStart >= nLength)
        return FALSE;
    if (nStart == 0)
        BuildTemplate(m_strPicture, m_strText);
    int nPos = isEditable(nStart) ? nStart : NextEditable(nStart);
    if (nPos < 0)
        return FALSE;
    for (const char* p = lpszText; *p && nPos >= 0 && nPos < nLength; ++p) {
        int ch = static_cast<unsigned char>(*p);
        if (IsValidChar(nPos, ch, m_strPicture)) {
            if (bInsert)
                InsertChar(nPos, ch, FALSE);
            else
                m_strText.SetAt(nPos, static_cast<char>(ch));
            nPos = NextEditable(nPos);
        } else if (!bSkipInvalid && ch == m_nPrompt) {
            nPos = NextEditable(nPos);
        }
    }
    Refresh();
    return TRUE;
}

void CPicEdit::GetText(CString& rOut, BOOL bTrim) const
{
    rOut.Empty();
    for (int i = 0; i < m_strText.GetLength(); ++i)
        if (isEditable(i))
            rOut += codeAt(m_strText, i) == m_nPrompt ? ' ' : m_strText.GetAt(i);
    if (bTrim)
        rOut.TrimRight(' ');
}

void CPicEdit::Refresh()
{
    if (!m_hWnd)
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    SetWindowText(m_strText);
    SetSel(nStart, nEnd, TRUE);
    if (!m_bReadOnly)
        SetModify(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Positions

int CPicEdit::NextEditable(int nPos) const
{
    const int nLength = m_strPicture.GetLength();
    if (nLength == 0 || nPos >= nLength)
        return nPos;
    for (int i = nPos + 1; i < nLength; ++i)
        if (isEditable(i))
            return i;
    return -1;
}

int CPicEdit::PrevEditable(int nPos) const
{
    for (int i = nPos - 1; i >= 0; --i)
        if (isEditable(i))
            return i;
    return -1;
}

int CPicEdit::EndPos(int nPos) const
{
    const int nAt = isEditable(nPos) ? nPos : NextEditable(nPos);
    if (isFilled(nAt))
        return nPos;
    for (int i = nPos - 1; i >= 0; --i)
        if (isFilled(i))
            return i + 1;
    return NextEditable(-1);
}

int CPicEdit::MoveSel(int nPos, int nDirection, int nExtra)
{
    if (!m_hWnd)
        return -1;
    int nAt = -1;
    if (nDirection < 0) {
        nAt = PrevEditable(nPos);
        if (nAt < 0) {
            if (m_bAutoAdvance)
                PrevControl();
            return -1;
        }
    } else {
        nAt = NextEditable(nPos);
        if (nAt < 0)
            nAt = nPos == -1 ? 0 : nPos + 1;
    }
    SetSel(nAt, nAt + nExtra);
    return nAt;
}

void CPicEdit::ClearRange(int nStart, int nEnd)
{
    if (m_bInsert) {
        DeleteRange(nEnd, nStart, TRUE);
        return;
    }
    for (int i = nStart; i < nEnd && i < m_strText.GetLength(); ++i)
        if (isEditable(i))
            m_strText.SetAt(i, static_cast<char>(m_nPrompt));
}

BOOL CPicEdit::InsertChar(int nPos, int ch, BOOL bShow)
{
    int nLast = -1;
    for (int i = m_strPicture.GetLength() - 1; i >= 0 && nLast < 0; --i)
        if (isEditable(i))
            nLast = i;
    if (nLast < 0 || isFilled(nLast) || !isEditable(nPos))
        return FALSE;
    // From the last editable position back to nPos, each takes the one before it.
    for (int i = nLast; i > nPos;) {
        const int nBefore = PrevEditable(i);
        if (nBefore < nPos)
            break;
        m_strText.SetAt(i, m_strText.GetAt(nBefore));
        i = nBefore;
    }
    m_strText.SetAt(nPos, static_cast<char>(ch));
    if (bShow) {
        Refresh();
        MoveSel(nPos, +1, 0);
    }
    return TRUE;
}

void CPicEdit::DeleteRange(int nEnd, int nStart, BOOL bSaveUndo)
{
    if (!isEditable(nStart)) {
        nStart = NextEditable(nStart);
        if (nStart < 0 || nStart >= nEnd)
            return;
    }
    if (bSaveUndo)
        m_strUndo = m_strText;
    int nTo = nStart;
    for (int nFrom = nEnd; nFrom < m_strPicture.GetLength(); ++nFrom) {
        if (!isEditable(nFrom))
            continue;
        m_strText.SetAt(nTo, m_strText.GetAt(nFrom));
        nTo = NextEditable(nTo);
    }
    for (; nTo >= 0 && nTo < m_strPicture.GetLength(); nTo = NextEditable(nTo))
        m_strText.SetAt(nTo, static_cast<char>(m_nPrompt));
}

void CPicEdit::NextControl()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CPicEdit::PrevControl()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NEXTDLGCTL, 1, 0);
}

// ---------------------------------------------------------------------------------------------
// Clipboard and undo

void CPicEdit::Copy()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    CString strOut;
    for (int i = nStart; i < nEnd && i < m_strText.GetLength(); ++i)
        if (isEditable(i))
            strOut += codeAt(m_strText, i) == m_nPrompt ? ' ' : m_strText.GetAt(i);
    if (nStart == nEnd)
        return;
    HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(strOut.GetLength()) + 1);
    if (!hMemory)
        return;
    if (auto* pText = static_cast<char*>(::GlobalLock(hMemory))) {
        std::memcpy(pText, static_cast<LPCSTR>(strOut), static_cast<size_t>(strOut.GetLength()) + 1);
        ::GlobalUnlock(hMemory);
    }
    if (::OpenClipboard(m_hWnd)) {
        ::EmptyClipboard();
        if (::SetClipboardData(CF_TEXT, hMemory))
            hMemory = nullptr;
        ::CloseClipboard();
    }
    if (hMemory)
        ::GlobalFree(hMemory);
}

void CPicEdit::Paste()
{
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (m_bReadOnly || !::IsClipboardFormatAvailable(CF_TEXT) || nStart < 0 || nStart >= m_strPicture.GetLength())
        return;
    CString strClip;
    if (::OpenClipboard(m_hWnd)) {
        if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
            if (auto* pText = static_cast<const char*>(::GlobalLock(hData))) {
                strClip = CString(pText, static_cast<int>(strnlen(pText, ::GlobalSize(hData))));
                ::GlobalUnlock(hData);
            }
        }
        ::CloseClipboard();
    }
    const CString strBefore = m_strText;
    if (nEnd > nStart)
        DeleteRange(nEnd, nStart, TRUE);
    m_strUndo = strBefore;
    SetText(strClip, nStart, TRUE, TRUE);
    Refresh();
    const int nCaret = isEditable(nStart) ? nStart : NextEditable(nStart);
    SetSel(nCaret, nCaret);
}

void CPicEdit::Cut()
{
    Copy();
    if (m_bReadOnly)
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const CString strBefore = m_strText;
    m_strUndo = m_strText;
    DeleteRange(nEnd, nStart, FALSE);
    if (m_strText != strBefore)
        Refresh();
    SetSel(nStart, nStart);
}

void CPicEdit::Undo()
{
    if (m_strUndo.IsEmpty() || m_bReadOnly)
        return;
    const CString strText = m_strText;
    m_strText = m_strUndo;
    m_strUndo = strText;
    Refresh();
    SetSel(0, -1);
}

BOOL CPicEdit::CanUndo() const
{
    return !m_strUndo.IsEmpty() && !m_bReadOnly;
}

void CPicEdit::EmptyUndo()
{
    m_strUndo.Empty();
}

void CPicEdit::Clear()
{
    onDelete();
}

LRESULT CPicEdit::OnCopyMessage(WPARAM, LPARAM)
{
    Copy();
    return 0;
}

LRESULT CPicEdit::OnPasteMessage(WPARAM, LPARAM)
{
    Paste();
    return 0;
}

LRESULT CPicEdit::OnCutMessage(WPARAM, LPARAM)
{
    Cut();
    return 0;
}

LRESULT CPicEdit::OnClearMessage(WPARAM, LPARAM)
{
    Clear();
    return 0;
}

LRESULT CPicEdit::OnUndoMessage(WPARAM, LPARAM)
{
    Undo();
    return TRUE;
}

LRESULT CPicEdit::OnCanUndoMessage(WPARAM, LPARAM)
{
    return CanUndo();
}

// ---------------------------------------------------------------------------------------------
// Keys and characters

void CPicEdit::deleteSelection(int nStart, int nEnd, BOOL bSaveUndo)
{
    DeleteRange(nEnd, nStart, bSaveUndo);
    Refresh();
    int nCaret = isEditable(nStart) ? nStart : NextEditable(nStart);
    if (nCaret < 0) {
        const int nLast = PrevEditable(m_strPicture.GetLength());
        nCaret = nLast < 0 ? 0 : nLast + 1;
    }
    SetSel(nCaret, nCaret);
}

void CPicEdit::onBackspace()
{
    if (m_bReadOnly)
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const BOOL bSaveUndo = m_nLastKey != VK_BACK;
    if (nStart != nEnd) {
        deleteSelection(nStart, nEnd, bSaveUndo);
        return;
    }
    const int nAt = PrevEditable(nStart);
    if (nAt < 0)
        return;
    DeleteRange(nAt + 1, nAt, bSaveUndo);
    Refresh();
    SetSel(nAt, nAt);
}

void CPicEdit::onDelete()
{
    if (m_bReadOnly)
        return;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const BOOL bSaveUndo = m_nLastKey != VK_DELETE;
    if (nStart != nEnd) {
        deleteSelection(nStart, nEnd, bSaveUndo);
        return;
    }
    if (nStart >= m_strPicture.GetLength())
        return;
    const int nAt = isEditable(nStart) ? nStart : NextEditable(nStart);
    if (nAt < 0)
        return;
    DeleteRange(nAt + 1, nAt, bSaveUndo);
    Refresh();
    SetSel(nStart, nStart);
}

void CPicEdit::OnKeyDown(UINT nChar, UINT, UINT)
{
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    // Of the keys handled here only Backspace is followed by a character message, which must
    // not be typed as well. A flag left set by a key without one (End, Home, the arrows, Delete)
    // would swallow the next character the user types.
    m_bKeyHandled = nChar == VK_BACK;
    switch (nChar) {
    case VK_BACK:
        onBackspace();
        break;
    case VK_DELETE:
        onDelete();
        break;
    case VK_END:
        if (bShift)
            SetSel(nStart, m_strText.GetLength());
        else {
            const int nAt = EndPos(m_strText.GetLength());
            SetSel(nAt, nAt);
        }
        break;
    case VK_HOME:
        if (bShift)
            SetSel(0, nStart);
        else
            MoveSel(-1, +1, 0);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (bShift) {
            Default();
            break;
        }
        MoveSel(nStart != nEnd ? nEnd : nStart, nChar == VK_LEFT ? -1 : +1, 0);
        break;
    case VK_INSERT:
        if (m_bInsertToggle && !m_bReadOnly)
            m_bInsert = !m_bInsert;
        break;
    default:
        break;
    }
    m_nLastKey = nChar;
}

void CPicEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (m_bKeyHandled) {
        m_bKeyHandled = FALSE;
        return;
    }
    if (m_bReadOnly)
        return;
    m_nLastKey = nChar;
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    const int nLength = m_strPicture.GetLength();
    int nTarget = isEditable(nStart) ? nStart : NextEditable(nStart);
    if (nTarget < 0 || nTarget >= nLength || (nStart != nEnd && nTarget >= nEnd)) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    int ch = static_cast<int>(nChar);
    if (!IsValidChar(nTarget, ch, m_strPicture)) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (nEnd > nTarget + 1)
        DeleteRange(nEnd, nTarget, TRUE);
    if (!m_bInsert) {
        m_strText.SetAt(nTarget, static_cast<char>(ch));
        Refresh();
        MoveSel(nTarget, +1, 0);
        if (m_bAutoAdvance && NextEditable(nTarget) < 0)
            NextControl();
        return;
    }
    if (!InsertChar(nTarget, ch, TRUE)) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    if (m_bAutoAdvance && NextEditable(nTarget) < 0)
        NextControl();
}

// ---------------------------------------------------------------------------------------------
// Focus and mouse

void CPicEdit::OnSetFocus(CWnd*)
{
    Default();
    if (m_bSelectAllOnFocus)
        SetSel(0, -1);
    else
        MoveSel(-1, +1, 0);
}

void CPicEdit::OnKillFocus(CWnd*)
{
    Default();
}

void CPicEdit::OnLButtonDown(UINT, CPoint)
{
    Default();
    int nStart = 0;
    int nEnd = 0;
    GetSel(nStart, nEnd);
    if (nStart != nEnd)
        return;
    const int nAt = EndPos(nStart);
    if (nStart > nAt) {
        SetSel(nAt, nAt);
        m_bMouseLimit = TRUE;
        ::GetCaretPos(&m_ptCaret);
    }
}

void CPicEdit::OnMouseMove(UINT, CPoint point)
{
    // No drag selection into the empty part after the filled text.
    if (m_bMouseLimit && point.x >= m_ptCaret.x)
        return;
    Default();
}

void CPicEdit::OnLButtonUp(UINT, CPoint)
{
    m_bMouseLimit = FALSE;
    Default();
}
