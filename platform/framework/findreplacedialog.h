// CFindReplaceDialog: the framework object of the modeless find and replace dialogs (FindText
// and ReplaceText). The owner hears of each button through the registered message
// FINDMSGSTRING; GetNotifier turns the message's lParam back into the object.
//
// The object belongs to its window: allocate it with new; it deletes itself when the dialog
// goes (after the owner has heard FR_DIALOGTERM). When Create fails the caller deletes it.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/window/commdlg.h"

class CFindReplaceDialog : public CDialog {
    DECLARE_DYNAMIC(CFindReplaceDialog)
public:
    CFindReplaceDialog();
    ~CFindReplaceDialog() override;

    // Makes and shows the dialog, owned by pParentWnd (the main window when null). dwFlags adds
    // to m_fr.Flags (FR_DOWN, FR_HIDEUPDOWN, ...).
    BOOL Create(BOOL bFindDialogOnly, LPCSTR lpszFindWhat, LPCSTR lpszReplaceWith = nullptr, DWORD dwFlags = FR_DOWN,
                CWnd* pParentWnd = nullptr);
    // The dialog whose record the FINDMSGSTRING message carries; null for another record.
    static CFindReplaceDialog* GetNotifier(LPARAM lParam);

    CString GetFindString() const { return CString(m_fr.lpstrFindWhat); }
    CString GetReplaceString() const { return CString(m_fr.lpstrReplaceWith); }
    BOOL SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }
    BOOL FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }
    BOOL MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }
    BOOL MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }
    BOOL ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }
    BOOL ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }
    BOOL IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

    FINDREPLACE m_fr{};

protected:
    // The dialog's buttons are the common dialog's own.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    char m_szFindWhat[128] = {};
    char m_szReplaceWith[128] = {};
};
