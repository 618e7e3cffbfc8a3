// CPgSetupPropPage: the first page of the page setup sheet. It edits the three page formats of
// the active presentation on working copies (CPageSetupEditor), starting with the kind of the
// active view, keeps each margin within what the opposite one leaves, and writes all three
// back in one undo step when the sheet applies it.
#pragma once

#include "controls/showpropertypage.h"
#include "dialogs/pagesetupeditor.h"

class CPgSetupPropPage : public CShowPropertyPage {
    DECLARE_DYNAMIC(CPgSetupPropPage)
public:
    enum : UINT { IDD = 3007 };
    // The undo step's name.
    static constexpr LONG IDS_UNDO_PAGE_SETUP = 420;

    CPgSetupPropPage();

    // The paper list and the formats to edit; the copy shown first follows the active view.
    // The fifth format is not used.
    void SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                    CPageFormat* pHandout, CPageFormat* pUnused);
    CPageSetupEditor& GetEditor() { return m_editor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Writes the three formats back (in an undo step of the active presentation).
    void OnOK() override;

private:
    CPageSetupEditor m_editor;
};
