#include "dialogs/pagesetupsheet.h"

IMPLEMENT_DYNAMIC(CPageSetupSheet, CShowPropertySheet)

CPageSetupSheet::CPageSetupSheet(CWnd* pParentView)
    : CShowPropertySheet(IDS_CAPTION, pParentView, 0), m_pSetupPage(std::make_unique<CPgSetupPropPage>())
{
    AddPage(m_pSetupPage.get());
}

CPageSetupSheet::~CPageSetupSheet() = default;

void CPageSetupSheet::SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                                 CPageFormat* pHandout, CPageFormat* pFifth)
{
    m_pSetupPage->SetFormats(pPaperList, pSlide, pNotes, pHandout, pFifth);
}
