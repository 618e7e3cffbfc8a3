// WPropertyPage: hosted dialog procedure, template module and map-based help.
#include "controls/wpropertypage.h"

#include "foundation/help.h"
#include "foundation/res.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(WPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(WPropertyPage, CPropertyPage)
    ON_COMMAND(IDHELP, OnHelpButton)
    ON_MESSAGE(WM_HELP, OnHelpInfo)
    ON_MESSAGE(WM_CONTEXTMENU, OnHelpContextMenu)
END_MESSAGE_MAP()

WPropertyPage::WPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption), m_nIDTemplate(nIDTemplate)
{
}

HINSTANCE WPropertyPage::GetResourceHandle()
{
    HINSTANCE hModule = nullptr;
    if (m_pfnProc != nullptr)
        m_pfnProc(nullptr, WM_QUERY_MODULE, 0, reinterpret_cast<LPARAM>(&hModule));
    return hModule;
}

template <class Fn>
auto WPropertyPage::WithTemplateModule(Fn fn)
{
    HINSTANCE hModule = GetResourceHandle();
    if (hModule == nullptr)
        hModule = ResGetResourceInstance();
    HINSTANCE hPrevious = AfxGetResourceHandle();
    if (hModule != nullptr)
        AfxSetResourceHandle(hModule);
    auto result = fn();
    AfxSetResourceHandle(hPrevious);
    return result;
}

BOOL WPropertyPage::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    return WithTemplateModule([&] { return CPropertyPage::Create(lpszTemplateName, pParentWnd); });
}

INT_PTR WPropertyPage::DoModal()
{
    // A template in memory needs no module.
    if (m_lpDialogTemplate != nullptr)
        return CPropertyPage::DoModal();
    return WithTemplateModule([&] { return CPropertyPage::DoModal(); });
}

LRESULT WPropertyPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnProc == nullptr)
        return CPropertyPage::WindowProc(message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        // The framework initialises the page first; the procedure then sets up its items.
        LRESULT lResult = CPropertyPage::WindowProc(message, wParam, lParam);
        LRESULT lProc = m_pfnProc(m_hWnd, message, wParam, lParam);
        return lProc != 0 ? lProc : lResult;
    }
    LRESULT lResult = m_pfnProc(m_hWnd, message, wParam, lParam);
    if (lResult != 0)
        return lResult;
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

void WPropertyPage::OnHelpButton()
{
    if (AfxGetApp() == nullptr)
        return;
    char szFile[MAX_PATH];
    HelpGetAppHelpFile(szFile, sizeof(szFile));
    HelpShowContext(szFile, m_hWnd, m_nIDTemplate);
}

LRESULT WPropertyPage::OnHelpInfo(WPARAM, LPARAM lParam)
{
    if (AfxGetApp() == nullptr || lParam == 0)
        return FALSE;
    char szFile[MAX_PATH];
    HelpGetAppHelpFile(szFile, sizeof(szFile));
    return HelpOnWmHelp(ResGetResourceInstance(), szFile, 0, reinterpret_cast<const HELPINFO*>(lParam), m_nIDTemplate);
}

LRESULT WPropertyPage::OnHelpContextMenu(WPARAM wParam, LPARAM lParam)
{
    if (AfxGetApp() == nullptr)
        return FALSE;
    char szFile[MAX_PATH];
    HelpGetAppHelpFile(szFile, sizeof(szFile));
    return HelpOnContextMenu(ResGetResourceInstance(), szFile, reinterpret_cast<HWND>(wParam),
                             static_cast<DWORD>(lParam), m_nIDTemplate);
}
