// CTextDialog: what the modal dialogs of the text formatting commands share: the program's help
// file, the Help button's topic and the context help of their controls, all by the template id.
#pragma once

#include "platform/framework/cdialog.h"

class CTextDialog : public CDialog {
public:
    CTextDialog(UINT nIDTemplate, CWnd* pParentWnd);

protected:
    // Fetches the help file.
    BOOL OnInitDialog() override;
    // WM_HELP and WM_CONTEXTMENU go to the help of the dialog's controls.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the template's topic; derived dialogs map their Help button to it.
    void OnHelpButton();

private:
    UINT m_nIDTemplate;
    char m_szHelpFile[260] = {};
};
