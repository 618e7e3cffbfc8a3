// CShowApp: the program's application object. Its start-up starts every shared module in a
// fixed order and creates the main frame; its shut-down stops them again in reverse. It runs
// the application commands (new presentation, start-up screen, wizard, collection browser,
// printer set-up), opens documents by name, keeps the shape library of the shape tool and the
// file dialog of saving. One instance exists; AfxGetApp and ShowApp find it, and it is the shell
// the document, views and tools reach through CShowShell (ShowShell).
#pragma once

#include "app/defaultattributecommands.h"
#include "bars/commandregistry.h"
#include "bars/keytranslator.h"
#include "document/showshell.h"
#include "filters/filterconnection.h"
#include "foundation/look3d.h"
#include "platform/framework/app.h"
#include "platform/system/settingsbatch.h"

#include <memory>

class CCmdUI;
class CGroupFrame;
class CMainFrame;
class CPalette;
class CShowDocTemplate;
class CShowRollupManager;
class WKeyboardManager;
struct ColorContext;
struct FillAttrContext;

class CShowApp : public CWinApp, public CShowShell {
public:
    CShowApp();
    ~CShowApp() override;
    CShowApp(const CShowApp&) = delete;
    CShowApp& operator=(const CShowApp&) = delete;

    // The start-up sequence; FALSE ends the process (StartFailed() is then TRUE).
    BOOL InitInstance() override;
    // Stops the modules started, in reverse order; the framework's exit code.
    int ExitInstance() override;
    // The user's keyboard shortcuts first, then the find/replace dialog, then the framework.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    // The framework's opening by name, telling the user (string 61350) when the document is
    // open already. A template of the program directory opens as a new untitled presentation.
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override;
    // Templates of the program directory are not the user's files: they never join the list.
    void AddToRecentFileList(LPCSTR lpszPathName) override;
    // TRUE for a file of the program directory's template folder (a full path).
    BOOL IsTemplateFile(LPCSTR lpszPath) const;

    // The resource library to load instead of the one that string 1139 names (a full path;
    // tests start the application outside the program directory).
    void SetResourceLibraryName(LPCSTR lpszName) { m_strResourceLibrary = lpszName; }

    // TRUE when InitInstance gave up: the process should end with a failure code.
    BOOL StartFailed() const { return m_bStartFailed; }

    // The settings the program keeps as it ends (the main frame's close, the windows it takes
    // down, ExitInstance) are held and written once a file: from the close of the main frame
    // until ExitInstance, or until the close is cancelled.
    void HoldSettingsUntilExit();
    void WriteHeldSettings();

    // The shape library of the shape tool, NULL until LoadShapeLibrary has run.
    CGroupFrame* GetShapeLibrary() const override { return m_pShapeLibrary; }
    // Copies the first slide's objects of "<program dir>\data\vistelle.shp"; 1 when loaded.
    int LoadShapeLibrary() override;
    // The file dialog of saving (bOpen FALSE) or opening: a format code 1 to 4 (the pairs of
    // strings (296, 287), (295, 281), (288, 285), (298, 299)), 0 on cancel. nKind 1 offers
    // all four, 2 the template and presentation pairs.
    int PromptFileName(CString& fileName, BOOL bOpen, int nKind) override;
    // 1 when a document of any template has that path.
    int IsDocumentOpen(LPCSTR lpszPath) override;
    ColorContext* GetColorContext() const override { return m_pColorContext; }
    FillAttrContext* GetFillAttrContext() const override { return m_pFillAttrContext; }
    // The options sheet (CPreferencesDlg) and the run-time options (rtoption); the run-time
    // player copied from the programs folder (app/runtimeexport.h).
    BOOL EditOptions(CWnd* pParent) override;
    BOOL EditRunTimeOptions(CPreferences* pSettings, CWnd* pParent) override;
    BOOL WriteRunTimePlayer(const CString& chosenPath, CString& showPath) override;

    CShowDocTemplate* GetDocTemplate() const { return m_pDocTemplates[0]; }
    WKeyboardManager* GetKeyboardManager() const { return m_pKeyboardManager; }
    WCommandRegistry& GetCommandTable() { return m_commandTable; }
    const CString& GetProgramDir() const override { return m_strProgramDir; }
    const CString& GetProgramsDir() const { return m_strProgramsDir; }
    // The per-user folder of settings, bar layout and the companion presentation.
    const CString& GetUserDir() const { return m_strUserDir; }
    CMainFrame* GetMainFrame() const;
    CPalette* GetPalette() const { return m_pPalette; }
    // The connection to the filter manager, started by the first import, closed at exit.
    CFilterConnection& GetFilterConnection() { return m_filterConnection; }
    // The roll-up manager of the main frame, from the frame's creation to the exit.
    CShowRollupManager* GetRollupManager() const { return m_pRollupManager; }

    // Process-wide values start-up fills.
    ColorContext* m_pColorContext = nullptr;
    FillAttrContext* m_pFillAttrContext = nullptr;
    BtnCache m_buttonCache = 0;
    HWND m_hWndFindReplace = nullptr;
    UINT m_nFindReplaceMessage = 0;

protected:
    void OnFileNew();
    void OnNewPresentation();
    void OnFileOpenCommand();
    // The presentation wizard: the chosen kind's template presentation opened as an unnamed,
    // modified copy.
    void OnPresentationWizard();
    // Command 33041: the collection browser; OK makes a new presentation with the look chosen.
    void OnCollectionBrowser();
    // File Import into the active presentation view; enabled while one is active.
    void OnFileImport();
    void OnUpdateFileImport(CCmdUI* pCmdUI);
    // The printer set-up dialog over the program's printer, for the active presentation's
    // settings or else the program-wide ones.
    void OnFilePrintSetup();

    DECLARE_MESSAGE_MAP()

private:
    // The steps of start-up; each FALSE stops it.
    BOOL startResources();
    void startConfiguration();
    BOOL startModules();
    void initPalette();
    void createDocTemplate();
    BOOL createMainFrame();
    void startQuery();
    // The opened document becomes an untitled, modified presentation of the template's kind.
    static void makeUntitledCopy(CDocument* pDoc);
    // Acts on a start-up dialog's result.
    void runStartupChoice(INT_PTR nResult, const CString& strRecent);
    // Stops what a (possibly partial) start-up started, in reverse order.
    void stopModules();
    // TRUE for a key aimed at a text box of a window other than the main frame.
    bool isKeyForOwnTextBox(const MSG* pMsg) const;

    CFilterConnection m_filterConnection;
    // The editor of the page view's default-attribute commands, registered while the
    // application object lives.
    CAttributeDialogEditor m_attributeEditor;
    WCommandRegistry m_commandTable;
    WKeyTranslator m_shortcutFilter;
    WKeyboardManager* m_pKeyboardManager = nullptr;
    CShowRollupManager* m_pRollupManager = nullptr;
    CShowDocTemplate* m_pDocTemplates[8] = {};
    CString m_strSaveFolderKind2;
    CString m_strSaveFolderKind1;
    CString m_strResourceLibrary;
    CString m_strProgramDir;
    CString m_strProgramsDir;
    CString m_strUserDir;
    CString m_strProfileName;
    CString m_strHelpFilePath;
    CPalette* m_pPalette = nullptr;
    HPALETTE m_hPalette = nullptr;
    CGroupFrame* m_pShapeLibrary = nullptr;
    // What start-up has started, so that a failed start stops only that.
    bool m_bFontsStarted = false;
    bool m_bTextStarted = false;
    bool m_bTempStarted = false;
    bool m_bFillStarted = false;
    bool m_bOutputStarted = false;
    bool m_bColourUiStarted = false;
    bool m_bClassesRegistered = false;
    bool m_bRulerRegistered = false;
    BOOL m_bStartFailed = FALSE;
    std::unique_ptr<platform::SettingsBatch> m_pExitSettings;
};

// The application object (NULL when the running application is not a CShowApp).
CShowApp* ShowApp();
