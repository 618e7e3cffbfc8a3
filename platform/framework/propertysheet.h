// CPropertySheet: a dialog holding property pages on a tab control ("SysTabControl32"), with
// the buttons OK, Cancel, Apply Now and Help, or, in wizard mode, Back, Next (or Finish) and Cancel
// and no tabs.
//
// The sheet makes its window from a template built in code; in its WM_CREATE it makes the tab
// control, every page (each a child dialog from its own template) and the buttons, and sizes
// itself around the largest page, so a derived sheet's OnCreate may move or replace buttons
// after calling the base. Pages are told about activation and the buttons by WM_NOTIFY
// (PSN_...). A page changes with a click on its tab, Ctrl+Tab (next) and Ctrl+Shift+Tab
// (previous), each asking the current page first (PSN_KILLACTIVE). Apply Now is enabled while
// a page is marked modified (CPropertyPage::SetModified).
//
// DoModal answers IDOK, IDCANCEL, or in wizard mode ID_WIZFINISH or IDCANCEL.
#pragma once

#include "platform/framework/cdialog.h"
#include "platform/window/commctrl.h"
#include "platform/window/commdlg.h"

#include <memory>
#include <vector>

class CPropertyPage;

// The sheet's own controls.
#define ID_APPLY_NOW 0xEA00
#define ID_WIZBACK 0xEA01
#define ID_WIZNEXT 0xEA02
#define ID_WIZFINISH 0xEA03
#define AFX_IDC_TAB_CONTROL 0x3020
// The Help button, which sends PSN_HELP to the current page.
#define ID_SHEET_HELP 0xE145

class CPropertySheet : public CDialog {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet() = default;
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // Pages are the caller's; the sheet only points to them. Pages added while the sheet's
    // window exists are made at once.
    void AddPage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    void RemovePage(CPropertyPage* pPage) { RemovePage(GetPageIndex(pPage)); }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const { return GetPage(GetActiveIndex()); }
    // Makes the page current, asking the current one first; FALSE when it refused.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    CWnd* GetTabControl() const { return GetDlgItem(AFX_IDC_TAB_CONTROL); }
    void SetTitle(LPCSTR lpszText);

    // Wizard mode (before the window is made).
    void SetWizardMode() { m_bWizard = TRUE; }
    BOOL IsWizard() const { return m_bWizard; }
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH (Finish in the place of Next), PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCSTR lpszText);
    // Acts as if the button were pressed (PSBTN_...).
    void PressButton(int nButton);

    INT_PTR DoModal() override;
    // A modeless sheet (style WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE by default).
    BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CString m_strCaption;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void OnApplyNow();
    void OnHelp();
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    // PSM_CHANGED and PSM_UNCHANGED from a page.
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void BuildTemplate(DWORD dwStyle);
    BOOL CreatePageWindow(CPropertyPage* pPage);
    // Sizes the tab control around the largest page, places the pages and the buttons and
    // fits the sheet around them.
    void Layout();
    void InsertTab(int nPage);
    // Sends a PSN_ notification to a page and gives its answer.
    LRESULT NotifyPage(CPropertyPage* pPage, UINT code, LPARAM lParam = 0);
    // Leaves the current page when it agrees (PSN_KILLACTIVE).
    BOOL LeaveActivePage();
    // Shows the page and tells it (PSN_SETACTIVE) without asking the current one.
    void ShowPage(int nPage);
    // The next page of a wizard: the page a button's notification named (a template id), else
    // the neighbour in `step`'s direction; -1 when the page said stay.
    int WizardTarget(LRESULT lResult, int step) const;
    // PSN_APPLY to every page that has a window; FALSE when one refused (it becomes current).
    BOOL ApplyAll();
    void UpdateApplyNow();
    void UpdateWizardButtons();

    std::vector<CPropertyPage*> m_pages;
    int m_nStartPage = 0;
    int m_nCurPage = -1;
    BOOL m_bWizard = FALSE;
    DWORD m_dwWizButtons = PSWIZB_BACK | PSWIZB_NEXT;
    CString m_strFinishText;
    std::unique_ptr<platform::DlgTemplateWriter> m_template;
};
