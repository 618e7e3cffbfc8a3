#include "dialogs/pgsetuppropage.h"

#include "document/showdoc.h"

IMPLEMENT_DYNAMIC(CPgSetupPropPage, CShowPropertyPage)

CPgSetupPropPage::CPgSetupPropPage() : CShowPropertyPage(IDD, 0), m_editor(this, this) {}

void CPgSetupPropPage::SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                                  CPageFormat* pHandout, CPageFormat*)
{
    m_editor.SetFormats(pPaperList, pSlide, pNotes, pHandout,
                        CPageSetupEditor::KindOfView(CPageSetupEditor::ActiveView()));
}

void CPgSetupPropPage::DoDataExchange(CDataExchange* pDX)
{
    CShowPropertyPage::DoDataExchange(pDX);
    m_editor.Exchange(pDX);
}

BOOL CPgSetupPropPage::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    return m_editor.Init(nullptr);
}

BOOL CPgSetupPropPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    m_editor.OnCommand(wParam);
    return CShowPropertyPage::OnCommand(wParam, lParam);
}

void CPgSetupPropPage::OnOK()
{
    m_editor.WriteBack(CPageSetupEditor::ActiveDocument(), IDS_UNDO_PAGE_SETUP);
    SetModified(FALSE);
    CShowPropertyPage::OnOK();
}
