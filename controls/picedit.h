// CPicEdit: a single-line edit that takes input only where and as its picture (a mask) allows.
// Fixed characters stay in place; each placeholder takes one character of its class, and an
// empty placeholder shows the prompt character. The edit keeps its own text, as long as the
// picture, and writes it into the window text after every change. The time edits subclass it.
//
// Mask language: the characters of string IDS_PLACEHOLDERS are placeholders (9 a digit, A a
// letter, L a letter made lower case, U one made upper case, N a letter or digit, X anything);
// a character after the escape character "/" is fixed, and so is every other character.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/ctrls.h"

class CPicEdit : public CEdit {
    DECLARE_DYNAMIC(CPicEdit)
public:
    enum : UINT { IDS_PLACEHOLDERS = 133 };
    // A placeholder is kept in the picture as its mask character with this bit set.
    static constexpr int kPlaceholderBit = 0x80;

    CPicEdit();

    // Parses the mask, fills the text with the template, clears the modified flag and puts the
    // caret on the first editable position. TRUE.
    BOOL SetMask(LPCSTR lpszMask);
    // Every empty placeholder takes the new prompt; 0 is ignored.
    void SetPromptChar(int ch);
    // Writes the source from position nStart on (0 resets the text to the template first),
    // overwriting or inserting; characters the positions refuse are dropped, except that,
    // with bSkipInvalid FALSE, the prompt character passes over a position. FALSE when the
    // picture is empty, the start lies outside it or no editable position follows it.
    BOOL SetText(LPCSTR lpszText, int nStart, BOOL bInsert, BOOL bSkipInvalid);
    BOOL SetText(const CString& strText, int nStart, BOOL bInsert, BOOL bSkipInvalid);
    // The characters of the editable positions, a prompt given as a blank; with bTrim without
    // trailing blanks.
    void GetText(CString& rOut, BOOL bTrim) const;
    // The whole text as shown, fixed characters and prompts included.
    const CString& GetFullText() const { return m_strText; }
    const CString& GetPicture() const { return m_strPicture; }
    const CString& GetMask() const { return m_strMask; }

    // Clipboard and undo (WM_COPY, WM_PASTE, WM_CUT, WM_CLEAR, EM_UNDO, EM_CANUNDO).
    virtual void Copy();
    virtual void Paste();
    virtual void Cut();
    virtual void Undo();
    virtual BOOL CanUndo() const;
    virtual void EmptyUndo();
    virtual void Clear();
    // TRUE when the picture takes the character at the position; ch may be converted.
    virtual BOOL IsValidChar(int nPos, int& ch, const CString& strPicture) const;
    virtual void BuildTemplate(const CString& strPicture, CString& rOut) const;
    virtual void ParseMask(CString& rMask) const;
    virtual BOOL IsLiteral(int ch) const { return (ch & kPlaceholderBit) == 0; }
    // The text becomes the window text; the selection stays. Unless read-only, modified.
    virtual void Refresh();
    // Selects nExtra characters from the editable position before (-1) or after (+1) nPos;
    // the position, or -1 when there is none backwards.
    virtual int MoveSel(int nPos, int nDirection, int nExtra);
    virtual int NextEditable(int nPos) const;
    virtual int PrevEditable(int nPos) const;
    virtual int EndPos(int nPos) const;
    virtual void ClearRange(int nStart, int nEnd);
    // Inserts at the position, shifting the filled characters right; FALSE when full.
    virtual BOOL InsertChar(int nPos, int ch, BOOL bShow);
    // Removes the editable characters in [nStart, nEnd), shifting the rest left.
    virtual void DeleteRange(int nEnd, int nStart, BOOL bSaveUndo);
    virtual void NextControl();
    virtual void PrevControl();

    // Owner settings.
    int m_nPrompt = ' ';
    char m_chEscape = '/';
    BOOL m_bAutoAdvance = FALSE;
    BOOL m_bSelectAllOnFocus = TRUE;
    BOOL m_bInsertToggle = FALSE;
    BOOL m_bInsert = FALSE;
    BOOL m_bReadOnly = FALSE;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnCopyMessage(WPARAM, LPARAM);
    LRESULT OnPasteMessage(WPARAM, LPARAM);
    LRESULT OnCutMessage(WPARAM, LPARAM);
    LRESULT OnClearMessage(WPARAM, LPARAM);
    LRESULT OnUndoMessage(WPARAM, LPARAM);
    LRESULT OnCanUndoMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    BOOL isEditable(int nPos) const;
    BOOL isFilled(int nPos) const;
    // Deletes the selection for Backspace or Delete and puts the caret at its start.
    void deleteSelection(int nStart, int nEnd, BOOL bSaveUndo);
    // Backspace and Delete with and without a selection.
    void onBackspace();
    void onDelete();

    CString m_strMask;
    CString m_strPicture;
    CString m_strText;
    CString m_strPlaceholders;
    CString m_strUndo;
    BOOL m_bKeyHandled = FALSE;
    UINT m_nLastKey = 0;
    BOOL m_bMouseLimit = FALSE;
    POINT m_ptCaret = {0, 0};
};
