#include "platform/framework/app.h"

#include "platform/framework/cmdline.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/document.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/recentfilelist.h"
#include "platform/framework/view.h"
#include "platform/framework/wnd.h"
#include "platform/system/globalmem.h"
#include "platform/window/commdlg.h"
#include "platform/system/files.h"
#include "platform/system/modules.h"
#include "platform/system/profile.h"
#include "platform/system/resource.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// The framework's process state: the one application object, the module resources come from,
// the help hook and the wait cursor's nesting with the cursor it put away.
struct AppState {
    CWinApp* pApp = nullptr;
    HINSTANCE hInstResource = nullptr;
    bool bResourceSet = false;
    AFX_HELP_HOOK pfnHelpHook = nullptr;
    int nWaitCursorCount = 0;
    HCURSOR hcurWaitCursorRestore = nullptr;
};

AppState& appState()
{
    static AppState state;
    return state;
}

// The framework's own texts, used when the resource module has none of that id.
struct FrameworkText {
    UINT nID;
    const char* text;
};
constexpr FrameworkText kFrameworkTexts[] = {
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_SAVEFILECOPY, "Save Copy As"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FAILED_TO_LAUNCH, "The program that made this object is not installed or could not start it, so the object cannot be opened. It stays as it is."},
    {AFX_IDP_INTERNAL_FAILURE, "An unexpected error occurred."},
    {AFX_IDP_COMMAND_FAILURE, "The command could not be carried out."},
    {AFX_IDP_FAILED_MEMORY_ALLOC, "There is not enough memory."},
    {AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
    {AFX_IDP_FAILED_INVALID_PATH, "%1\nCannot find this file.\nPlease verify that the correct path and file name are given."},
    {AFX_IDP_FAILED_DISK_FULL, "Destination disk drive is full."},
    {AFX_IDP_FAILED_ACCESS_READ, "Unable to read from %1, it is opened by someone else."},
    {AFX_IDP_FAILED_ACCESS_WRITE, "Unable to write to %1, it is read-only or opened by someone else."},
    {AFX_IDP_FAILED_IO_ERROR_READ, "An unexpected error occurred while reading %1."},
    {AFX_IDP_FAILED_IO_ERROR_WRITE, "An unexpected error occurred while writing %1."},
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
};

// Profile binary: two letters per byte, 'A' + low nibble then 'A' + high nibble.
CString encodeBinary(const BYTE* pData, UINT nBytes)
{
    CString text;
    for (UINT i = 0; i < nBytes; ++i) {
        text += static_cast<char>('A' + (pData[i] & 0x0F));
        text += static_cast<char>('A' + ((pData[i] >> 4) & 0x0F));
    }
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    if (appState().pApp == nullptr)
        appState().pApp = this;
}

CWinApp::~CWinApp()
{
    for (CDocTemplate* pTemplate : m_templates)
        delete pTemplate;
    delete m_pRecentFileList;
    if (m_hDevMode != nullptr)
        ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr)
        ::GlobalFree(m_hDevNames);
    if (appState().pApp == this)
        appState().pApp = nullptr;
}

CWinApp* AfxGetApp() { return appState().pApp; }
CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->GetMainWnd() : nullptr;
}
HINSTANCE AfxGetInstanceHandle()
{
    // Before the application has its handle, the program's own module.
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_hInstance != nullptr)
        return pApp->m_hInstance;
    return ::GetModuleHandle(nullptr);
}
LPCSTR AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pszAppName != nullptr ? pApp->m_pszAppName : "";
}
HINSTANCE AfxGetResourceHandle()
{
    const AppState& state = appState();
    return state.bResourceSet ? state.hInstResource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    AppState& state = appState();
    state.hInstResource = hInstResource;
    state.bResourceSet = true;
}

void AfxSetHelpHook(AFX_HELP_HOOK pfnHook) { appState().pfnHelpHook = pfnHook; }

BOOL AfxLoadString(UINT nID, CString& rString)
{
    // Resource strings are at most 4096 characters.
    char buffer[4097];
    int nLen = ::LoadString(AfxGetResourceHandle(), nID, buffer, sizeof(buffer));
    rString = CString(buffer, nLen);
    return nLen > 0;
}

CString AfxFormatFrameworkString(UINT nID, LPCSTR lpsz1, LPCSTR lpsz2)
{
    CString format;
    if (!AfxLoadString(nID, format)) {
        for (const FrameworkText& t : kFrameworkTexts) {
            if (t.nID == nID)
                format = t.text;
        }
    }
    CString result;
    for (int i = 0; i < format.GetLength(); ++i) {
        char ch = format[i];
        if (ch == '%' && i + 1 < format.GetLength() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            LPCSTR arg = format[i + 1] == '1' ? lpsz1 : lpsz2;
            result += arg != nullptr ? arg : "";
            ++i;
        } else {
            result += ch;
        }
    }
    return result;
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ::MessageBox(nullptr, lpszText, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text = AfxFormatFrameworkString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT)
{
    // A box without an icon gets the one its buttons suggest.
    if ((nType & MB_ICONMASK) == 0) {
        UINT nButtons = nType & MB_TYPEMASK;
        nType |= (nButtons == MB_YESNO || nButtons == MB_YESNOCANCEL) ? MB_ICONQUESTION : MB_ICONEXCLAMATION;
    }
    HWND hWndOwner = nullptr;
    if (CWnd* pMainWnd = GetMainWnd())
        hWndOwner = ::GetLastActivePopup(pMainWnd->m_hWnd);
    return ::MessageBox(hWndOwner, lpszPrompt, AfxGetAppName(), nType);
}

void AfxDoWaitCursor(int nCode)
{
    AppState& state = appState();
    if (nCode == 0) {
        if (state.nWaitCursorCount > 0)
            ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        return;
    }
    state.nWaitCursorCount += nCode;
    if (state.nWaitCursorCount < 0)
        state.nWaitCursorCount = 0;
    if (nCode > 0 && state.nWaitCursorCount == 1) {
        state.hcurWaitCursorRestore = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (nCode > 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (state.nWaitCursorCount == 0) {
        ::SetCursor(state.hcurWaitCursorRestore != nullptr ? state.hcurWaitCursorRestore
                                                           : ::LoadCursor(nullptr, IDC_ARROW));
    }
}

void CWinApp::DoWaitCursor(int nCode) { AfxDoWaitCursor(nCode); }

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (AFX_HELP_HOOK pfnHook = appState().pfnHelpHook)
        pfnHook(m_pszHelpFilePath, nCmd, dwData);
}

BOOL CWinApp::DoPrintSetupDialog(HWND hOwner, DWORD dwFlags)
{
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = hOwner;
    pd.hDevMode = m_hDevMode;
    pd.hDevNames = m_hDevNames;
    pd.Flags = dwFlags | PD_PRINTSETUP;
    if (!::PrintDlg(&pd))
        return FALSE;
    // The dialog freed the handles it replaced.
    m_hDevMode = pd.hDevMode;
    m_hDevNames = pd.hDevNames;
    return TRUE;
}

void CWinApp::SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode)
{
    if (m_hDevNames && m_hDevNames != hDevNames)
        ::GlobalFree(m_hDevNames);
    if (m_hDevMode && m_hDevMode != hDevMode)
        ::GlobalFree(m_hDevMode);
    m_hDevNames = hDevNames;
    m_hDevMode = hDevMode;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return CWinThread::ExitInstance();
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    // Grown until the value fits (a value that fills the buffer may have been cut).
    for (DWORD nSize = 256;; nSize *= 2) {
        CString value;
        DWORD nLen = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault, value.GetBuffer(static_cast<int>(nSize)),
                                               nSize, m_pszProfileName);
        value.ReleaseBuffer(static_cast<int>(nLen));
        if (nLen < nSize - 2 || nSize >= 65536)
            return value;
    }
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    CString text;
    text.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    CString text = GetProfileString(lpszSection, lpszEntry, "");
    int nLen = text.GetLength();
    if (nLen == 0 || nLen % 2 != 0)
        return FALSE;
    for (int i = 0; i < nLen; ++i) {
        if (text[i] < 'A' || text[i] > 'P')
            return FALSE;
    }
    UINT nBytes = static_cast<UINT>(nLen / 2);
    BYTE* pData = new BYTE[nBytes];
    for (UINT i = 0; i < nBytes; ++i)
        pData[i] = static_cast<BYTE>((text[static_cast<int>(2 * i)] - 'A') | ((text[static_cast<int>(2 * i + 1)] - 'A') << 4));
    *ppData = pData;
    *pBytes = nBytes;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, const BYTE* pData, UINT nBytes)
{
    return WriteProfileString(lpszSection, lpszEntry, encodeBinary(pData, nBytes));
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    if (nMaxMRU > ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1)
        nMaxMRU = ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST + 1;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    constexpr int kMaxParams = 64;
    CString params[kMaxParams];
    int nParams = 0;
    AfxSplitCommandLine(m_lpCmdLine, params, kMaxParams, &nParams);
    for (int i = 0; i < nParams; ++i) {
        const CString& param = params[i];
        BOOL bFlag = param.GetLength() > 1 && (param[0] == '/' || param[0] == '-');
        rCmdInfo.ParseParam(bFlag ? CString(param.Mid(1)) : param, bFlag, i == nParams - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return TRUE;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        // Printing, DDE and unregistering are the program's own business.
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    pTemplate->LoadTemplate();
    m_templates.push_back(pTemplate);
}

int CWinApp::GetDocTemplateIndex(const CDocTemplate* pTemplate) const
{
    for (size_t i = 0; i < m_templates.size(); ++i) {
        if (m_templates[i] == pTemplate)
            return static_cast<int>(i);
    }
    return -1;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    CString name(lpszFileName);
    // "a name" in quotes: the text between the first and the last quote.
    int nFirst = name.Find('"');
    int nLast = name.ReverseFind('"');
    if (nFirst >= 0 && nFirst < nLast)
        name = name.Mid(nFirst + 1, nLast - nFirst - 1);
    char szPath[MAX_PATH];
    DWORD nLen = ::GetFullPathName(name, MAX_PATH, szPath, nullptr);
    if (nLen > 0 && nLen < MAX_PATH)
        name = szPath;

    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* pTemplate : m_templates) {
        CDocument* pMatchDoc = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(name, pMatchDoc);
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pMatchDoc;
            break;
        }
    }
    if (pOpenDocument != nullptr) {
        POSITION pos = pOpenDocument->GetFirstViewPosition();
        if (pos != nullptr) {
            CView* pView = pOpenDocument->GetNextView(pos);
            if (CFrameWnd* pFrame = pView->GetParentFrame()) {
                pFrame->ActivateFrame();
                CFrameWnd* pAppFrame = static_cast<CFrameWnd*>(GetMainWnd());
                if (pAppFrame != nullptr && pFrame != pAppFrame && pAppFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
                    pAppFrame->ActivateFrame();
            }
        }
        return pOpenDocument;
    }
    if (pBestTemplate == nullptr) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(name);
}

int CWinApp::GetOpenDocumentCount() const
{
    int nCount = 0;
    for (CDocTemplate* pTemplate : m_templates) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            pTemplate->GetNextDoc(pos);
            ++nCount;
        }
    }
    return nCount;
}

BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* pTemplate : m_templates) {
        if (!pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* pTemplate : m_templates)
        pTemplate->CloseAllDocuments(bEndSession);
}

namespace {

// Adds the template's file type to the NUL-separated filter ("name", "*.ext"); TRUE when it has
// one. pDefExt gets the extension (the file dialog takes it with or without "*.").
BOOL appendTemplateFilter(CString& filter, const CDocTemplate* pTemplate, CString* pDefExt)
{
    CString name, ext;
    if (!pTemplate->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty() ||
        !pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty())
        return FALSE;
    if (pDefExt != nullptr)
        *pDefExt = ext;
    filter += name;
    filter += '\0';
    if (ext[0] != '*')
        filter += '*';
    filter += ext;
    filter += '\0';
    return TRUE;
}

} // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    CString filter, defExt;
    DWORD nDefaultFilter = 0;
    DWORD nFilters = 0;
    for (CDocTemplate* pEach : m_templates) {
        if (pTemplate != nullptr && pEach != pTemplate)
            continue;
        bool bFirst = nDefaultFilter == 0;
        if (appendTemplateFilter(filter, pEach, bFirst ? &defExt : nullptr)) {
            ++nFilters;
            if (bFirst)
                nDefaultFilter = nFilters;
        }
    }
    filter += AfxFormatFrameworkString(AFX_IDS_ALLFILTER);
    filter += '\0';
    filter += "*.*";
    filter += '\0'; // the string's own NUL ends the list
    CString title = AfxFormatFrameworkString(nIDSTitle);

    CFileDialog dlg(bOpenFileDialog, defExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defExt), fileName);
    dlg.m_ofn.Flags |= lFlags;
    // The filter has NUL separators: it goes into the record, not through the constructor.
    dlg.m_ofn.lpstrFilter = filter;
    dlg.m_ofn.nFilterIndex = nDefaultFilter > 0 ? nDefaultFilter : 1;
    dlg.m_ofn.lpstrTitle = title;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    fileName = dlg.GetPathName();
    return TRUE;
}

void CWinApp::OnFileOpen()
{
    CString name;
    if (DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        OpenDocumentFile(name);
}

void CWinApp::OnFileNew()
{
    // With several templates the first one makes the new document.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit()
{
    if (CWnd* pMainWnd = GetMainWnd())
        pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList == nullptr)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (m_pRecentFileList == nullptr)
        return FALSE;
    int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty())
        return FALSE;
    // A file that no longer opens leaves the list.
    CString name = (*m_pRecentFileList)[nIndex];
    if (OpenDocumentFile(name) == nullptr)
        m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, LPCSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine != nullptr ? lpCmdLine : "";
    pApp->m_nCmdShow = nCmdShow;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr && pApp->m_pMainWnd->m_hWnd != nullptr)
            pApp->m_pMainWnd->DestroyWindow();
        return pApp->ExitInstance();
    }
    return pApp->Run();
}
