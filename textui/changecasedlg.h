// CDlgChangeCase: the modal dialog that asks how the case of the selected text changes
// (sentence, lower, upper, title or toggled case: the kinds of TxtChangeCase), one radio
// button per kind. TxtRunChangeCaseDialog runs it for the text commands.
#pragma once

#include "textui/textdialog.h"

class CDlgChangeCase : public CTextDialog {
    DECLARE_DYNAMIC(CDlgChangeCase)
public:
    // The template, the first kind's radio button (the kind's button is this plus the kind)
    // and the Help button.
    enum : UINT { IDD = 24004, IDC_FIRST_KIND = 30, IDC_HELP_BUTTON = 403 };
    enum : LONG { KindCount = 5 };

    explicit CDlgChangeCase(CWnd* pParentWnd = nullptr);

    LONG GetKind() const { return m_nKind; }
    void SetKind(LONG nKind) { m_nKind = nKind; }

protected:
    // Checks the kind's button (none for a kind outside 0 to 4) and centres the dialog.
    BOOL OnInitDialog() override;
    // The checked button gives the kind; with none checked the kind is 0.
    void OnOK() override;
    // The buttons are plain radio buttons, checked here when clicked: an automatic one would
    // check itself as it takes the focus, and the dialog's first focus would pick a kind.
    void OnKindClicked(UINT nId);
    DECLARE_MESSAGE_MAP()

private:
    LONG m_nKind = 0;
};

// Runs the dialog (with the parent window, or none) from the resource library with the initial
// kind. *pKind receives the kind shown when the dialog ended: the chosen one on OK, the initial
// one on Cancel. TRUE on OK.
BOOL TxtRunChangeCaseDialog(LONG* pKind, LONG nInitialKind, HWND hParent);
