// WDialog: the dialog base of the user-interface layer, under the shared layer's dialogs and the
// roll-ups alike. Every dialog made through it, modal or modeless, takes its template from the
// module its GetResourceHandle names (the framework's resource module when that names none), so
// a dialog of another module never depends on which module happens to be current. It adds a tool
// tip with a text per registered control and the title of its template.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/framework/tooltipctrl.h"

#include <deque>
#include <memory>

class WDialog : public CDialog {
    DECLARE_DYNAMIC(WDialog)
public:
    // For a modeless dialog made later with Create.
    WDialog() = default;
    WDialog(UINT templateId, CWnd* parent);
    ~WDialog() override;

    // A modeless dialog: a null parent becomes the application's main window.
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) override;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd) override;
    INT_PTR DoModal() override;
    // The framework's, then the tool tip (made once). Always TRUE.
    BOOL OnInitDialog() override;
    // Mouse messages over the dialog (double clicks excepted) go to the tool tip first.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The module that holds the template, or null for the framework's resource module. Must
    // give the same answer on consecutive calls.
    virtual HINSTANCE GetResourceHandle() { return nullptr; }

    // Registers a control of the dialog with the tool tip, with a string of the resource
    // library. FALSE before OnInitDialog or for a control the dialog lacks.
    BOOL AddToolTip(UINT controlId, UINT stringId);
    // Pairs of the two arrays up to a control id of 0; FALSE when there is no tool tip.
    BOOL AddToolTips(const UINT* controlIds, const UINT* stringIds);
    // The caption of the dialog's template (string 21553 when it has none).
    void LoadTitleFromTemplate();

    CToolTipCtrl* ToolTip() const { return m_toolTip.get(); }

    CString m_title;
    UINT m_templateId = 0;

protected:
    void OnDestroy();

    std::unique_ptr<CToolTipCtrl> m_toolTip;
    // The tool tip keeps the texts it shows as long as the window lives.
    std::deque<CString> m_toolTexts;

    DECLARE_MESSAGE_MAP()
};
