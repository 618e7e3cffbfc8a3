#include "dialogs/pagesetupdialog.h"

#include "document/pageformat.h"
#include "document/showdoc.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNAMIC(CPageSetupDialog, CShowDialog)

// clang-format off
BEGIN_MESSAGE_MAP(CPageSetupDialog, CShowDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()
// clang-format on

CPageSetupDialog::CPageSetupDialog(CWnd* pParentWnd) : CShowDialog(IDD, pParentWnd), m_editor(this, nullptr) {}

BOOL CPageSetupDialog::SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                                  CPageFormat* pHandout, CPageFormat*, int nCallerFlag)
{
    m_editor.SetFormats(pPaperList, pSlide, pNotes, pHandout, WInnerPageFormat::KindSlides);
    m_nCallerFlag = nCallerFlag;
    return TRUE;
}

void CPageSetupDialog::DoDataExchange(CDataExchange* pDX)
{
    CShowDialog::DoDataExchange(pDX);
    m_editor.Exchange(pDX);
}

BOOL CPageSetupDialog::OnInitDialog()
{
    CShowDialog::OnInitDialog();
    return m_editor.Init(m_pProgramPreferences);
}

BOOL CPageSetupDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_editor.OnCommand(wParam);
    return CShowDialog::OnCommand(wParam, lParam);
}

void CPageSetupDialog::OnOK()
{
    m_editor.WriteBack(nullptr, 0);
    CShowDialog::OnOK();
}

void CPageSetupDialog::OnDestroy()
{
    CShowDialog::OnDestroy();
    m_editor.DeleteCopies();
}
