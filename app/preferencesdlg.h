// CPreferencesDlg: the options sheet of command 32855. Its six pages edit the settings of the
// active presentation (the document of the main frame's active view) or, with none open, the
// program-wide settings of the main frame; a few controls edit the settings store. A page
// keeps working copies of what it shows and writes them back in its OK operation only when it
// was changed; pages never opened write nothing, and Cancel leaves everything as it was.
#pragma once

#include "controls/showpropertypage.h"
#include "controls/showpropertysheet.h"
#include "document/showshell.h"

#include <memory>

class CPreferences;
class CTimePicEdit;
class CPreferencesStore;
class CShowDoc;
class CView;

// What the pages share: the settings object they edit, the store, and the handling of their
// number boxes (a box's change is range-checked, read and marks the page modified).
class WOptPropPage : public CShowPropertyPage {
    DECLARE_DYNAMIC(WOptPropPage)
public:
    explicit WOptPropPage(UINT nIDTemplate) : CShowPropertyPage(nIDTemplate, 0) {}

    CPreferences* GetPreferences() const { return m_pPreferences; }

protected:
    // Chooses the settings, loads the working copies, shows them, then sets up the controls.
    BOOL OnInitDialog() override;
    // The working copies from the settings (m_pPreferences is set then).
    virtual void LoadValues() = 0;
    // The number boxes and other controls the data exchange does not fill.
    virtual void SetupControls() {}
    // Number-box changes and every button, edit and combo change mark the page modified.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A number box of the page reported a change (after its range check).
    virtual void OnNumboxChanged(int nID) { (void)nID; }
    // Sets up number box nID without a unit, in nMin..nMax with step 1, showing nValue.
    BOOL SetupCountBox(int nID, int nMin, int nMax, LONG nValue);
    LONG CountOf(int nID) const;

    CView* m_pView = nullptr;
    CShowDoc* m_pDoc = nullptr;
    CPreferences* m_pPreferences = nullptr;
    CPreferencesStore* m_pStore = nullptr;

    DECLARE_MESSAGE_MAP()
};

class WOptGeneralPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptGeneralPropPage)
public:
    enum : UINT { IDD = 478, IDC_UNDO_LIMIT = 1191, IDC_STARTUP_QUERY = 1207, IDC_THUMBNAILS = 1036,
                  IDC_DISPLAY_FLAG = 1236, IDC_PROPORTIONAL = 1210 };
    WOptGeneralPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void SetupControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    LONG m_nUndoLimit = 0;
    int m_bStartupQuery = 0;
    int m_bThumbnails = 0;
    int m_bDisplayFlag = 0;
    int m_bProportional = 0;
};

class WOptPresentationPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptPresentationPropPage)
public:
    enum : UINT { IDD = 475, IDC_ADVANCE = 1190, IDC_LOOP = 1036, IDC_CURSOR = 1188, IDC_PEN_COLOR = 1237,
                  IDC_PEN_WIDTH = 1060 };
    WOptPresentationPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnPenColor();
    void OnPenWidth();
    // The pen menus are drawn by their owner.
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasure);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDraw);
    DECLARE_MESSAGE_MAP()

private:
    // Shows the menu as a pop-up at the button's top-right corner; the command chosen, 0 for
    // none.
    UINT trackAtButton(CMenu& menu, int nButton);

    int m_bAdvance = 0;
    int m_bLoop = 0;
    int m_bCursor = 0;
    COLORREF m_crPenColor = 0;
    LONG m_nPenWidth = 0;
};

class WOptGraphicsPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptGraphicsPropPage)
public:
    enum : UINT { IDD = 476 };
    // The boxes of curve tolerances A to D.
    static constexpr int kTolerances[4] = {1193, 1194, 1195, 1196};
    WOptGraphicsPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void SetupControls() override;
    void OnOK() override;

private:
    LONG m_nTolerance[4] = {};
};

class WOptTextPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptTextPropPage)
public:
    enum : UINT { IDD = 477, IDC_TAB_SPACING = 1200, IDC_TAB_UNIT = 1161, IDC_MEASURE = 1192,
                  IDC_MEASURE_UNIT = 1162 };
    // The unit names, in list order.
    static constexpr UINT IDS_UNIT_FIRST = 533;
    WOptTextPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void SetupControls() override;
    void OnOK() override;
    void OnTabUnit();
    void OnMeasureUnit();
    DECLARE_MESSAGE_MAP()

private:
    void unitChosen(int nCombo, int nBox, int* pIndex);

    LONG m_nTabSpacing = 0;
    int m_nTabUnit = 0;
    LONG m_nMeasure = 0;
    int m_nMeasureUnit = 0;
};

class WOptUserInfoPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptUserInfoPropPage)
public:
    enum : UINT { IDD = 479, IDC_INFO1 = 1073, IDC_INFO2 = 1007, IDC_INFO3 = 1008 };
    WOptUserInfoPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CString m_strInfo[3];
};

// The default durations are shown as seconds and frames at the program's frame rate; a new
// frame rate in the page converts them, keeping their seconds.
class WOptAnimPropPage : public WOptPropPage {
    DECLARE_DYNCREATE(WOptAnimPropPage)
public:
    enum : UINT { IDD = 488, IDC_FRAME_RATE = 1217, IDC_DURATION_A = 1220, IDC_DURATION_B = 1223,
                  IDC_OPTION_OFF = 1001, IDC_OPTION_ON = 1002, IDC_SOUND = 1238 };
    // The longest default duration, in frames at the highest frame rate (an hour).
    static constexpr int kMaxDuration = 3600 * 18;
    WOptAnimPropPage() : WOptPropPage(IDD) {}

protected:
    void LoadValues() override;
    void SetupControls() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A time box's new value is read back.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnNumboxChanged(int nID) override;
    void OnOK() override;

private:
    // The time box of a duration, or null.
    CTimePicEdit* timeBox(int nID) const;
    void readDurations();

    LONG m_nFrameRate = 0;
    // The rate the time boxes show their durations at.
    LONG m_nShownRate = 0;
    LONG m_nDurationA = 0;
    LONG m_nDurationB = 0;
    int m_nOption = 0;
    int m_bSound = 0;
};

class CPreferencesDlg : public CShowPropertySheet {
    DECLARE_DYNAMIC(CPreferencesDlg)
public:
    static constexpr UINT ID_OPTIONS = kOptionsCommand;
    static constexpr UINT IDS_CAPTION = 564;

    explicit CPreferencesDlg(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPreferencesDlg() override;

    WOptGeneralPropPage* GetGeneralPage() const { return m_pGeneral.get(); }
    WOptPresentationPropPage* GetPresentationPage() const { return m_pPresentation.get(); }
    WOptGraphicsPropPage* GetGraphicsPage() const { return m_pGraphics.get(); }
    WOptTextPropPage* GetTextPage() const { return m_pText.get(); }
    WOptUserInfoPropPage* GetUserInfoPage() const { return m_pUserInfo.get(); }
    WOptAnimPropPage* GetAnimPage() const { return m_pAnim.get(); }

private:
    std::unique_ptr<WOptGeneralPropPage> m_pGeneral;
    std::unique_ptr<WOptPresentationPropPage> m_pPresentation;
    std::unique_ptr<WOptGraphicsPropPage> m_pGraphics;
    std::unique_ptr<WOptTextPropPage> m_pText;
    std::unique_ptr<WOptUserInfoPropPage> m_pUserInfo;
    std::unique_ptr<WOptAnimPropPage> m_pAnim;
};
