#include "dialogs/pagesetupsheet.h"

IMPLEMENT_DYNAMIC(CPageSetupSheet, CShowPropertySheet)

CPageSetupSheet::CPageSetupSheet(CWnd* pParentView)
    : CShowPropertySheet(IDS_CAPTION, pParentView, 0), m_pSetupPage(std::make_unique<CPgSetupPropPage>()),
      m_pHeaderFooterPage(std::make_unique<CPgHdFter>(TRUE))
{
    AddPage(m_pSetupPage.get());
    AddPage(m_pHeaderFooterPage.get());
}

CPageSetupSheet::~CPageSetupSheet() = default;

void CPageSetupSheet::SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                                 CPageFormat* pHandout, CPageFormat* pFifth)
{
    m_pSetupPage->SetFormats(pPaperList, pSlide, pNotes, pHandout, pFifth);
}
