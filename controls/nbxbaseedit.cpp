// Typing into the edits of a number box.
#include "controls/nbxbaseedit.h"

#include "controls/numbox.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WNbxBaseEdit, CEdit)

BEGIN_MESSAGE_MAP(WNbxBaseEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

BOOL WNbxBaseEdit::SetOwner(WNumbox* box)
{
    if (box == nullptr)
        return FALSE;
    m_pOwner = box;
    return TRUE;
}

double WNbxBaseEdit::ReadValue() const
{
    if (m_pOwner == nullptr)
        return 0;
    CString text;
    GetWindowText(text);
    return m_pOwner->ParseText(text, TRUE);
}

void WNbxBaseEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (nChar == '\t')
        return;
    CString before;
    GetWindowText(before);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (nChar != '\r')
        Default();
    if (m_pOwner == nullptr)
        return;
    CString after;
    GetWindowText(after);
    if (!UnitParseText(after, m_pOwner->GetUnit(), nullptr)) {
        // Setting the text clears the edit's modified flag; a refused key must not make an
        // earlier change look unmade.
        BOOL modified = GetModify();
        SetWindowText(before);
        SetModify(modified);
        SetSel(start, start);
        ::MessageBeep(0);
        return;
    }
    OnTextAccepted();
}
