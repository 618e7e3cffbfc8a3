// CPageSetupDialog: the modal page setup of the program-wide default formats that new
// presentations take. It edits working copies as the page setup page does (CPageSetupEditor),
// always starting with the slides, and writes them back when OK ends it. The defaults belong to
// no presentation, so OK opens no undo step in the active one and leaves it unmodified.
#pragma once

#include "controls/showdialog.h"
#include "dialogs/pagesetupeditor.h"

class CPreferences;

class CPageSetupDialog : public CShowDialog {
    DECLARE_DYNAMIC(CPageSetupDialog)
public:
    enum : UINT { IDD = 204 };

    explicit CPageSetupDialog(CWnd* pParentWnd);

    // The paper list and the formats to edit; the fifth format is not used and the caller's
    // flag is only kept. TRUE.
    BOOL SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                    CPageFormat* pHandout, CPageFormat* pUnused, int nCallerFlag);
    // The preferences whose unit the boxes show when no presentation is active (the
    // program-wide ones; the main frame gives them).
    void SetProgramPreferences(CPreferences* pPreferences) { m_pProgramPreferences = pPreferences; }
    CPageSetupEditor& GetEditor() { return m_editor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CPageSetupEditor m_editor;
    CPreferences* m_pProgramPreferences = nullptr;
    int m_nCallerFlag = 0;
};
