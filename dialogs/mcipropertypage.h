// CMCIPropertyPage: the object sheet's page of media clips. It shows the file name of the
// selected clips (empty when they play different files) and edits whether they play full
// screen; clips that disagree show the box in its third state and keep their own setting
// unless the user picks one.
#pragma once

#include "controls/showpropertypage.h"

class CFrameSelection;

class CMCIPropertyPage : public CShowPropertyPage {
    DECLARE_DYNCREATE(CMCIPropertyPage)
public:
    enum : UINT { IDD = 494 };
    enum : int { IDC_CLIP_FILE = 1229, IDC_FULL_SCREEN = 1230 };
    // The full-screen state: clear, set, mixed, and not yet known while the clips are read.
    enum : int { StateClear = 0, StateSet = 1, StateMixed = 2, StateUnknown = -1 };

    CMCIPropertyPage();
    ~CMCIPropertyPage() override;

    // Fills the page again when the active view's selection is no longer the one it shows
    // (always with bForced).
    void RefreshFromSelection(BOOL bForced) override;
    // Writes a changed full-screen choice to every clip of the selection shown.
    void Apply() override;

    const CString& GetFileName() const { return m_strFileName; }
    int GetFullScreenState() const { return m_nFullScreen; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Copies the active view's selection and shows what its clips have in common.
    void takeSelection();
    void fill();

    CString m_strFileName;
    int m_nFullScreen = StateUnknown;
    // The selection the page was last filled from (its own copy).
    CFrameSelection* m_pSelection = nullptr;
};
