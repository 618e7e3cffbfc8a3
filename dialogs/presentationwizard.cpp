#include "dialogs/presentationwizard.h"

#include "dialogs/wizardbitmap.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/window/controls.h"

IMPLEMENT_DYNAMIC(CWizardVstWelcome, CWizardPage)
IMPLEMENT_DYNAMIC(CWizardVstType, CShowWizardPage)

// clang-format off
BEGIN_MESSAGE_MAP(CWizardVstWelcome, CWizardPage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CWizardVstType, CShowWizardPage)
    ON_WM_PAINT()
    ON_LBN_DBLCLK(IDC_TYPES, OnTypeDblClk)
END_MESSAGE_MAP()
// clang-format on

void CWizardVstWelcome::OnPaint() { WizardPaintBitmap(this, IDB_PICTURE); }

BOOL CWizardVstType::OnInitDialog()
{
    const BOOL bResult = CShowWizardPage::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_TYPES);
    for (UINT nType : kTypes) {
        const LRESULT nIndex = ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ResLoadString(nType)));
        ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(nType));
    }
    return bResult;
}

void CWizardVstType::OnPaint() { WizardPaintBitmap(this, IDB_PICTURE); }

void CWizardVstType::OnTypeDblClk()
{
    if (auto* pWizard = dynamic_cast<CPresentationWizard*>(GetParent()))
        pWizard->OnFinish();
}

CPresentationWizard::CPresentationWizard()
    : COrvexWizard(IDS_CAPTION, nullptr, 0), m_pTypePage(std::make_unique<CWizardVstType>()),
      m_pWelcomePage(std::make_unique<CWizardVstWelcome>())
{
    AddPage(m_pWelcomePage.get(), BUTTON_NEXT | BUTTON_CANCEL);
    AddPage(m_pTypePage.get(), BUTTON_BACK | BUTTON_FINISH | BUTTON_CANCEL);
}

CPresentationWizard::~CPresentationWizard() = default;

UINT CPresentationWizard::TemplateFileOf(INT_PTR nResult)
{
    static constexpr struct {
        UINT nType;
        UINT nFile;
    } kFiles[] = {{3164, 3168}, {3165, 3169}, {3173, 3170}, {3174, 3171}, {3175, 3172}, {3177, 3178}};
    for (const auto& entry : kFiles)
        if (nResult == static_cast<INT_PTR>(entry.nType))
            return entry.nFile;
    return 0;
}

void CPresentationWizard::OnFinish()
{
    CPropertyPage* pPage = GetPage(GetCurrentIndex());
    if (!pPage || !pPage->IsKindOf(RUNTIME_CLASS(CWizardVstType)))
        return;
    HWND hList = ::GetDlgItem(pPage->m_hWnd, CWizardVstType::IDC_TYPES);
    const LRESULT nSel = ::SendMessage(hList, LB_GETCURSEL, 0, 0);
    // With no entry chosen the list's error value ends the wizard; it names no kind.
    const LRESULT nData = ::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(nSel), 0);
    EndDialog(static_cast<int>(nData));
}
