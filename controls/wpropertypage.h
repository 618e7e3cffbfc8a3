// WPropertyPage: the shared layer's property page. It can host a plain dialog procedure of
// the procedural modules, which sees the page's messages before the framework and names the
// module that holds the page's template (message WM_QUERY_MODULE). Its help is the help-id
// map whose id is the template id: the Help button shows the topic, WM_HELP and a right click
// ask the help engine with the map.
#pragma once

#include "platform/framework/propertypage.h"

// A hosted dialog procedure: a nonzero result answers the message.
typedef LRESULT (*WPageProc)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class WPropertyPage : public CPropertyPage {
    DECLARE_DYNAMIC(WPropertyPage)
public:
    // Asks a hosted procedure (window null, wParam 0) for the module of the page's template:
    // lParam points to a module handle, null on entry.
    static constexpr UINT WM_QUERY_MODULE = 0x5400;

    WPropertyPage(UINT nIDTemplate, UINT nIDCaption);

    void SetHostedProc(WPageProc pfnProc) { m_pfnProc = pfnProc; }
    // The module that holds the template (the hosted procedure's answer), or null for the
    // resource library.
    virtual HINSTANCE GetResourceHandle();
    BOOL IsModified() const { return CPropertyPage::IsModified(); }

    // The window is made from the template of GetResourceHandle's module (else the resource
    // library), as a child of pParentWnd or else of the application's main window.
    using CPropertyPage::Create;
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr) override;
    INT_PTR DoModal() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnHelpButton();
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpContextMenu(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    WPageProc m_pfnProc = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // Runs fn with the resource module switched to the template's module when it has one.
    template <class Fn>
    auto WithTemplateModule(Fn fn);
};
