// CMainFrame: the program's multiple-document main window, the parent of every presentation
// window. It owns what belongs to the program rather than to one presentation: the settings
// store and the program-wide settings, the default text attributes of new text, the standard
// page formats and the status bar. It handles the frame-level commands, keeps the default text
// toggles while no presentation is active, restores its placement at start-up and saves its
// placement and settings at the end.
#pragma once

#include "app/viewprinter.h"
#include "app/viewswitcher.h"
#include "bars/toolbar/barframe.h"
#include "document/programdefaults.h"

class CFindReplaceHelper;
class CPageFormat;
class CPOSPalette;
class CPageFormatCollection;
class CPreferences;
class CPreferencesStore;
class CScreenShowWnd;
class CShowFramesDlg;
class CTLineFrameWnd;
class CShowDoc;
class CShowView;
class CTextAttributes;
class CView;
class CVistelleStatusBar;

class CMainFrame : public WOrvexMDIFrameWnd, public CProgramDefaults {
    DECLARE_DYNAMIC(CMainFrame)
public:
    // Private messages: the colour palette module changed the palette (wParam 1026), and the colour
    // dialogs started the user palette anew or emptied it.
    enum : UINT { WM_PALETTE_CHANGED = 18435, WM_PALETTE_RELOADED = 18436 };

    CMainFrame();
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    CPreferences* GetPreferences() const override { return m_pPreferences; }
    CPreferencesStore* GetPreferencesStore() const { return m_pPreferencesStore; }
    CPageFormatCollection* GetPageFormats() const { return m_pPageFormats; }
    CVistelleStatusBar* GetStatusBar() const { return m_pStatusBar; }
    // The user's page format of page kind 0, 1 or 2 (held by the collection).
    CPageFormat* GetCustomPageFormat(int nKind) const override;
    // The active view of the active presentation window, NULL without one.
    CView* GetActiveChildView();
    // Copies the default text attributes into the caller's object (defaults without them).
    void GetDefaultTextAttributes(CTextAttributes& attributes) const override;
    // From the application's keyboard manager (the keys the user customised).
    CString GetShortcutText(UINT nCommandId) const override;
    // The text size of new text, kept in the settings store.
    void SetCurrentFontSize(int nSize);

    CPOSPalette* GetCelPalette() const { return m_pOnScreenPalette; }
    // The full-screen show window, made on the first run of a show; null before.
    CScreenShowWnd* GetShowWnd() const { return m_pShowWnd; }
    // The frames dialog while it is shown (command 33146), else null.
    CShowFramesDlg* GetFramesDialog() const { return m_pFramesDlg; }
    // The timeline window while it is open (command 32796), else null.
    CTLineFrameWnd* GetTimelineWindow() const { return m_pTimelineWnd; }
    void RecalcLayout(BOOL bNotify = TRUE) override;

    // Moves the frame to the placement the settings store saved and shows it; a saved
    // maximised frame started normally shows maximised.
    void RestorePlacement(int nCmdShow);

    // Command filter: commands other than formatting ones close the find/replace dialog.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A command of the formatting set (which leaves the find/replace dialog open).
    static BOOL IsFormattingCommand(UINT nID);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnSysCommand(UINT nID, LPARAM lParam);
    LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnOnScreenPaletteNote(WPARAM wParam, LPARAM lParam);
    void OnToggleOnScreenPalette();
    void OnOnScreenPaletteCommand(UINT nID);
    void OnAppAbout();
    void OnStoreDefaults();
    void OnDefaultToggle(UINT nID);
    void OnUpdateDefaultToggle(CCmdUI* pCmdUI);
    void OnDefaultAlignment(UINT nID);
    void OnDefaultAlignmentFourth();
    void OnUpdateDefaultAlignment(CCmdUI* pCmdUI);
    void OnDefaultFontChosen();
    void OnDefaultSizeChosen();
    void OnUpdateDefaultFontBoxes(CCmdUI* pCmdUI);
    void OnUpdateChildCommand(CCmdUI* pCmdUI);
    void OnOleStand(UINT nID);
    void OnOleStand159();
    void OnScreenTime();
    void OnSendFax();
    void OnHelpContents();
    void OnHelpFinderCommand();
    void OnTechSupport();
    void OnNothing();
    void OnUpdateEnabled(CCmdUI* pCmdUI);
    // The node-editing roll-up: opened at the cursor, checked while open, and its buttons
    // updated at idle time with the frame's own items.
    void OnRollupCommand();
    void OnUpdateRollupCommand(CCmdUI* pCmdUI);
    // The tool bars dialog (command 33015).
    void OnToolBarsDialog();
    // The customisation sheet: commands 53350 to 53354 all open it, 33005 as 53352 does.
    enum : UINT { ID_CUSTOMIZE_FIRST = 53350, ID_CUSTOMIZE_LAST = 53354, ID_CUSTOMIZE_KEYS = 33005 };
    void OnCustomize(UINT nID);
    void OnCustomizeKeys();
    LRESULT OnIdleUpdateRollups(WPARAM wParam, LPARAM lParam);
    // The page setup of the default formats of new presentations, kept in the settings.
    void OnFilePageSetup();
    // The options sheet over the active presentation's settings, or the program-wide ones
    // (copied into the store on OK) when none is open.
    void OnOptions();
    // The slide show of the active presentation (command 32774), or of its current slide
    // alone (command 32894).
    void OnRunShow();
    void OnRunCurrentSlide();
    // Command 33146: shows the frames dialog, or closes it when it is shown.
    void OnFramesDialog();
    // Command 32796: opens the timeline window on the active presentation at the rectangle the
    // settings keep; nothing while it is open.
    void OnTimeline();
    // Commands 32970 and 32971: the collection sheet, opened once; enabled while a view is
    // active, and without one an open sheet goes.
    void OnCollectionSheet(UINT nID);
    void OnUpdateCollectionSheet(CCmdUI* pCmdUI);
    // The View menu's switches and File > Print on the active presentation view, handed to the
    // helpers; without a view they are disabled.
    void OnViewSwitch(UINT nID);
    void OnUpdateViewSwitch(CCmdUI* pCmdUI);
    void OnUpdateMasterSwitch(CCmdUI* pCmdUI);
    void OnViewLayouts();
    void OnUpdateViewLayouts(CCmdUI* pCmdUI);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnUpdateFilePrint(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // Fills the collection with the 33 standard formats.
    void fillPageFormats();
    BOOL hasActiveChild() const;

    CTextAttributes* m_pDefaultTextAttributes = nullptr;
    CPreferencesStore* m_pPreferencesStore = nullptr;
    CVistelleStatusBar* m_pStatusBar = nullptr;
    CPreferences* m_pPreferences = nullptr;
    CPageFormatCollection* m_pPageFormats = nullptr;
    CPageFormat* m_pCustomFormats[3] = {};
    BOOL m_bCustomising = FALSE;
    BOOL m_bSharedStarted = FALSE;
    BOOL m_bBarsMade = FALSE;
    CPOSPalette* m_pOnScreenPalette = nullptr;
    // The find and replace support of the views, for the frame's lifetime.
    CFindReplaceHelper* m_pFindReplace = nullptr;
    // Kept from the first show to the end of the program run.
    CScreenShowWnd* m_pShowWnd = nullptr;
    // Cleared by the dialog when its window goes.
    CShowFramesDlg* m_pFramesDlg = nullptr;
    // Cleared by the timeline window when it goes.
    CTLineFrameWnd* m_pTimelineWnd = nullptr;
    CViewSwitcher m_viewSwitcher;
    CViewPrinter m_viewPrinter;
    // The active view of the active presentation window when it is a presentation view.
    CShowView* activeShowView();
    // The show window (made when there is none) and the active presentation, or null.
    CScreenShowWnd* showWindowFor(CShowDoc** ppDoc);
};
