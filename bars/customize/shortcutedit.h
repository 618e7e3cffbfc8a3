// WShortcutEdit: the edit of the keyboard page in which the user types a shortcut of up to four
// keys. Ctrl, Shift and Alt stay set once pressed until the edit is cleared; the keys are
// checked as they come (a letter or digit with Shift alone, and a plain key outside the keyboard
// manager's second key set, are refused) and shown as "Ctrl+Shift+Alt+" and the key names
// joined by ",". After every stored key the page's hint (control 2010) names the command that
// already has those keys, or says that they begin a longer sequence (Assign is then disabled).
// While the edit has the focus the system's warning beep is off, so that only the edit's own
// beeps sound, and nine controls of the page carry the labels of the typing state.
#pragma once

#include "bars/keyrecord.h"
#include "platform/framework/cstring.h"
#include "platform/framework/ctrls.h"

class WKeyboardManager;

class WShortcutEdit : public CEdit {
public:
    // Controls of the page the edit works with.
    enum : UINT {
        IDC_HINT = 2010,
        IDC_ASSIGN = 2015,
        IDC_REMOVE = 2016,
    };
    enum : UINT { IDS_BEGINS_LONGER = 21772 };
    static constexpr int kRelabelled = 9;

    explicit WShortcutEdit(WKeyboardManager* manager = nullptr) : m_manager(manager) {}
    void SetManager(WKeyboardManager* manager) { m_manager = manager; }

    // The typed flags and keys (texts and command left as they are).
    void GetShortcut(KeyRecord& record) const;
    // Back to empty: flags, keys, the text and the page's hint.
    void Clear();
    BOOL IsFull() const { return m_full; }
    BOOL HasKeys() const { return m_keys[0] != 0; }

    // One key-down (or system key-down) of the virtual key.
    void OnKeyDown(UINT virtualKey);

protected:
    LRESULT OnKeyMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelp(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    // Accepts or refuses the key just pressed once a first key is stored; FALSE when refused
    // (after a beep and a clear).
    BOOL CheckKey(UINT virtualKey);
    void RecordKey(UINT virtualKey);
    void ShowConflictHint();
    void ShowText();
    void Beep();
    void SetBeep(BOOL on);
    void PageText(UINT id, LPCSTR text);
    void EnablePageItem(UINT id, BOOL enable);

    WKeyboardManager* m_manager;
    BOOL m_ctrl = FALSE;
    BOOL m_shift = FALSE;
    BOOL m_alt = FALSE;
    UINT m_keys[kKeyRecordKeys] = {};
    BOOL m_full = FALSE;
    CString m_text;
    BOOL m_savedBeep = TRUE;
    CString m_savedLabels[kRelabelled];
};
