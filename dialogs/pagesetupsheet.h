// CPageSetupSheet: the modal sheet of the page views' page setup command. Its first page edits
// the three page formats of the active presentation (CPgSetupPropPage), its second the header
// and footer of one kind of page (CPgHdFter in sheet mode). Only the page showing is applied by
// OK or Apply Now; Cancel applies nothing.
#pragma once

#include "controls/showpropertysheet.h"
#include "dialogs/pghdfter.h"
#include "dialogs/pgsetuppropage.h"

#include <memory>

class CPageSetupSheet : public CShowPropertySheet {
    DECLARE_DYNAMIC(CPageSetupSheet)
public:
    // The sheet's caption.
    static constexpr UINT IDS_CAPTION = 420;

    explicit CPageSetupSheet(CWnd* pParentView);
    ~CPageSetupSheet() override;

    // Passes the arguments to the setup page.
    void SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                    CPageFormat* pHandout, CPageFormat* pFifth);
    CPgSetupPropPage* GetSetupPage() const { return m_pSetupPage.get(); }
    CPgHdFter* GetHeaderFooterPage() const { return m_pHeaderFooterPage.get(); }

private:
    std::unique_ptr<CPgSetupPropPage> m_pSetupPage;
    std::unique_ptr<CPgHdFter> m_pHeaderFooterPage;
};
