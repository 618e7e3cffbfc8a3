// CWinApp: the application object. There is one, made before anything runs; AfxGetApp finds
// it. It runs the thread's message loop (CWinThread) and holds what belongs to the whole
// program: the resource module, the profile file, the document templates, the recent-file list,
// the command line, message boxes by string id and the wait cursor.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/thread.h"

#include <memory>
#include <vector>

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CRecentFileList;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up information, set before InitInstance (see AfxWinMain).
    LPCSTR m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCSTR m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    // The profile file every GetProfile.../WriteProfile... call uses (a full path; a name alone
    // is a file in the Windows folder).
    LPCSTR m_pszProfileName = nullptr;

    int ExitInstance() override;

    // Profile values of m_pszProfileName.
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // Binary values are stored as text, two letters 'A'..'P' per byte (low nibble first).
    // *ppData is allocated with new[] and belongs to the caller; FALSE (and NULL, 0) when the
    // entry is missing or not such text.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes);

    // The recent-file list of nMaxMRU entries, read from the profile ([Recent File List]
    // File1...); it is written back by ExitInstance.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    CRecentFileList* m_pRecentFileList = nullptr;

    // The application's printer: its device mode and names in global memory (see PrintDlg),
    // null until a printer set-up chose one; the application owns them.
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    // The printer set-up dialog over the application's printer, owned by hOwner, with the
    // flags (PD_PRINTSETUP is added); on OK its choice becomes the application's printer.
    // TRUE on OK.
    BOOL DoPrintSetupDialog(HWND hOwner, DWORD dwFlags);
    // Makes these device mode and names (global memory, now the application's) the application's
    // printer, freeing the ones they replace.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode);

    // The command line.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the shell command of a parsed command line: a new document, a document opened,
    // nothing. FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Document templates: the application owns them from AddDocTemplate on.
    void AddDocTemplate(CDocTemplate* pTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetDocTemplate(int nIndex) const { return m_templates[static_cast<size_t>(nIndex)]; }
    // The template's place in the list, -1 when it is not there.
    int GetDocTemplateIndex(const CDocTemplate* pTemplate) const;
    // Opens the document of that file with the template that fits best, or activates it when it
    // is open already. The name may be in quotes; it is made a full path first.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    int GetOpenDocumentCount() const;
    // Asks every modified document whether to save; FALSE when the user cancelled.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // Asks for a file name with the open or save dialog titled by string nIDSTitle (lFlags
    // added to the dialog's). The filters are the templates' file types (pTemplate's only when
    // given; its extension, else the first template's, is the default one) and all files.
    // fileName gives the starting name and folder and gets the chosen path; FALSE on cancel.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // Registers every template's file type with the shell: the extension, the file type name,
    // its icon and the command that opens a file ("program" "%1"); with bCompat also the
    // print (/p) and print-to (/pt) commands. Template strings without a file type id or an
    // extension register nothing for that part.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    // The three-dimensional look of dialog controls is the window system's own: nothing to
    // switch on, TRUE.
    BOOL Enable3dControls() { return TRUE; }

    // Message boxes of the application (AfxMessageBox comes here).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // nCode 1 begins a wait, -1 ends one, 0 shows the wait cursor again.
    virtual void DoWaitCursor(int nCode);
    // Help requests: given to the help hook (see AfxSetHelpHook).
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 1);

protected:
    void OnFileNew();
    // File Open: asks for a file and opens it.
    void OnFileOpen();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    // The File menu's recent-file item becomes the list of recent files.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CDocTemplate*> m_templates;
    CString m_strAppName;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
LPCSTR AfxGetAppName();
// The module the framework loads strings, menus, accelerators and templates from.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);

// A string of the resource module; FALSE (and empty) when it has none.
BOOL AfxLoadString(UINT nID, CString& rString);
// A framework message: the resource module's text, or the framework's own English text when
// the module has none; %1 and %2 are replaced by lpsz1 and lpsz2.
CString AfxFormatFrameworkString(UINT nID, LPCSTR lpsz1 = nullptr, LPCSTR lpsz2 = nullptr);
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
void AfxDoWaitCursor(int nCode);

// Where help requests go: (help file, command, data). NULL ignores them.
typedef void (*AFX_HELP_HOOK)(LPCSTR lpszHelpFile, UINT nCmd, DWORD_PTR dwData);
void AfxSetHelpHook(AFX_HELP_HOOK pfnHook);

// Runs the application: sets its start-up fields, InitInstance, then Run (or ExitInstance when
// InitInstance failed). Returns the exit code.
int AfxWinMain(HINSTANCE hInstance, LPCSTR lpCmdLine, int nCmdShow);
