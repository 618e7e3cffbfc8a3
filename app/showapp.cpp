// CShowApp: start-up, shut-down, the application commands and opening documents by name.
#include "app/showapp.h"

#include "animation/actordialogs.h"
#include "app/appids.h"
#include "app/appmenus.h"
#include "app/appwelcome.h"
#include "app/mainframe.h"
#include "app/preferencesdlg.h"
#include "app/preferencesstore.h"
#include "app/runtimeexport.h"
#include "app/showdoctemplate.h"
#include "app/showmdichildwnd.h"
#include "app/showrollupmanager.h"
#include "app/showwnd.h"
#include "app/startupdialogs.h"
#include "bars/keyboardmanager.h"
#include "bars/menuconfig.h"
#include "bars/uiappinfo.h"
#include "colour/palette.h"
#include "colourui/colorctrl.h"
#include "colourui/colordialog.h"
#include "colourui/colourui.h"
#include "colourui/halftonedialog.h"
#include "colourui/paintarea.h"
#include "colourui/palettebar.h"
#include "colourui/palettestrip.h"
#include "colourui/palettewnd.h"
#include "controls/nbx.h"
#include "controls/ruler.h"
#include "controls/sharedclasses.h"
#include "controls/timepicedit.h"
#include "dialogs/collectionbrowserdlg.h"
#include "dialogs/presentationwizard.h"
#include "dialogs/viewdialogs.h"
#include "document/companionmerger.h"
#include "document/frame.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "fills/fillmodule.h"
#include "filters/oleformats.h"
#include "fonts/fontmanager.h"
#include "foundation/cfg.h"
#include "foundation/help.h"
#include "foundation/res.h"
#include "foundation/shared.h"
#include "foundation/tmp.h"
#include "foundation/util.h"
#include "objects/bitmapobject.h"
#include "objects/drawobject.h"
#include "objects/geotext.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/waveeditwnd.h"
#include "objects/sound/wavetoolbar.h"
#include "objects/textservices.h"
#include "platform/framework/cmdline.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/document.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/filedialog.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/recentfilelist.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/resource.h"
#include "platform/window/commdlg.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "players/plyfront.h"
#include "psengine/psengine.h"
#include "udx/udx.h"
#include "views/pageview.h"
#include "views/showview.h"
#include "views/slideview.h"

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace {

// The help requests of the framework go to the help engine of the foundation.
void helpHook(LPCSTR lpszHelpFile, UINT nCmd, DWORD_PTR dwData)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    if (nCmd == HELP_CONTEXT)
        HelpShowContext(lpszHelpFile, hWnd, static_cast<DWORD>(dwData));
    else
        HelpAskWithIdMap(hWnd, lpszHelpFile, nCmd, reinterpret_cast<const DWORD*>(dwData));
}

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

// A profile file that exists and cannot be written.
bool isReadOnlyFile(const CString& path)
{
    std::string host = platform::PathToHost(path);
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

CShowApp* ShowApp()
{
    return dynamic_cast<CShowApp*>(AfxGetApp());
}

BEGIN_MESSAGE_MAP(CShowApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpenCommand)
    ON_COMMAND(ID_NEW_PRESENTATION, OnNewPresentation)
    ON_COMMAND(ID_PRESENTATION_WIZARD, OnPresentationWizard)
    ON_COMMAND(ID_COLLECTION_BROWSER, OnCollectionBrowser)
    ON_COMMAND(ID_FILE_IMPORT, OnFileImport)
    ON_UPDATE_COMMAND_UI(ID_FILE_IMPORT, OnUpdateFileImport)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
END_MESSAGE_MAP()

CShowApp::CShowApp() : CWinApp("Vistelle")
{
    SetDefaultAttributeEditor(&m_attributeEditor);
    RegisterViewDialogs();
    RegisterActorDialogs();
}

CShowApp::~CShowApp()
{
    if (DefaultAttributeEditor() == &m_attributeEditor)
        SetDefaultAttributeEditor(nullptr);
    CPageView::SetShapeLibrary(nullptr);
    if (m_pShapeLibrary != nullptr) {
        while (CFrame* pChild = m_pShapeLibrary->GetFirstChild())
            if (!m_pShapeLibrary->RemoveChild(pChild))
                break;
        m_pShapeLibrary->Release();
    }
}

CMainFrame* CShowApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

// ---------------------------------------------------------------------------------------------
// Start-up

BOOL CShowApp::startResources()
{
    // The program's own string table names the resource library.
    CString name = m_strResourceLibrary;
    if (name.IsEmpty()) {
        char szName[64] = {};
        ::LoadString(nullptr, IDS_RESOURCE_LIBRARY, szName, sizeof szName);
        name = szName;
    }
    HINSTANCE hResources = ResLoadLibrary(name);
    ResSetProgramInstance(m_hInstance);
    // Without the library there is no menu, bar or text to show: the user has been told, and
    // start-up ends here.
    if (hResources == nullptr)
        return FALSE;
    AfxSetResourceHandle(hResources);
    ResSetResourceInstance(hResources);
    return TRUE;
}

void CShowApp::startConfiguration()
{
    char szBuffer[MAX_PATH + 2] = {};
    CfgGetNamedDir(szBuffer, 256, "Vistelle");
    m_strProgramDir = szBuffer;
    // The profile, the bar and keyboard configuration and the companion presentation are the
    // user's: they live in the per-user folder, not in the shared program directory.
    std::string userHost = platform::ConfigHomeHost();
    m_strUserDir = userHost.empty() ? m_strProgramDir : CString(platform::PathFromHost(userHost).c_str());
    if (!m_strUserDir.IsEmpty() && m_strUserDir[m_strUserDir.GetLength() - 1] != '\\')
        m_strUserDir += '\\';
    m_strProfileName.Format("%svistelle.ini", static_cast<LPCSTR>(m_strUserDir));
    m_pszProfileName = m_strProfileName;

    CfgGetProgramsDir(szBuffer, 261);
    m_strProgramsDir = szBuffer;
    m_strHelpFilePath = m_strProgramsDir + "vistelle.hlp";
    m_pszHelpFilePath = m_strHelpFilePath;
    HelpSetAppHelpFile(m_strHelpFilePath);
    AfxSetHelpHook(helpHook);

    AppInfoBlock info;
    info.profileFile = m_strProfileName;
    info.programDir = m_strProgramDir;
    info.secondDir = nullptr;
    info.filePrefix = "vst";
    info.title = "Orvex Vistelle!";
    info.version = "6.00";
    info.menuResourceId = IDS_TOOL_CONFIG_NAME;
    UiSetAppInfo(info);
    // The layer's files that the program writes are the user's own copies.
    UiSetUserDir(m_strUserDir);
    CCompanionMerger::SetFolders(m_strProgramDir, m_strUserDir);
    // The shared foundation registers the custom controls' classes when it first starts.
    SharedSetControlClassHooks(SharedRegisterControlClasses, SharedUnregisterControlClasses);
}

void CShowApp::initPalette()
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    int nColours = ::GetDeviceCaps(dc.GetSafeHdc(), NUMCOLORS);
    m_pPalette = new CPalette;
    if (nColours == 16) {
        struct {
            LOGPALETTE head;
            PALETTEENTRY more[15];
        } logPalette{};
        logPalette.head.palVersion = 0x300;
        logPalette.head.palNumEntries = 16;
        ::GetSystemPaletteEntries(dc.GetSafeHdc(), 0, 16, logPalette.head.palPalEntry);
        m_pPalette->CreatePalette(&logPalette.head);
    } else {
        m_hPalette = UtlCreateCubePalette(256);
        if (m_hPalette != nullptr)
            m_pPalette->Attach(m_hPalette);
    }
    SetApplicationPalette(static_cast<HPALETTE>(m_pPalette->GetSafeHandle()));
}

BOOL CShowApp::startModules()
{
    CDrawObject::RegisterExchangeFormat();
    LoadStdProfileSettings(4);
    m_bFontsStarted = FMInit() != 0;
    if (!m_bFontsStarted)
        return FALSE;
    char szAppIni[260] = {};
    CfgGetAppIniPath(szAppIni, 256);
    m_pColorContext = ClrCreateContext(szAppIni, nullptr, 5);
    if (m_pColorContext == nullptr)
        return FALSE;
    m_pFillAttrContext = FillAttrContextCreate(m_pColorContext);
    if (m_pFillAttrContext != nullptr)
        m_pFillAttrContext->preRender = 1;
    // The first start of the fill module fixes its colour context: the configured one has to
    // come before the text environment, which starts the module too, so that the fill dialogs
    // show the user's palette.
    FillStartupWithContexts(m_pColorContext, nullptr);
    m_bFillStarted = true;
    // Text objects measure with the fonts: their shared environment starts once the font
    // manager runs, so no story is made in the environment without fonts.
    m_bTextStarted = TextServicesStartup() != 0;
    if (!m_bTextStarted)
        return FALSE;
    m_bTempStarted = TmpStartup() != 0;
    // Views, thumbnails and pictures draw through the output pipeline: its library runs for
    // the whole session.
    m_bOutputStarted = UdxStartup() != 0;
    if (!m_bOutputStarted)
        return FALSE;
    // The format players stand above the pipeline library, so they are started here, after it,
    // rather than by its start.
    PlyStartup();
    // The palette windows of the fill dialogs, the colour controls and the paint area of the
    // colour dialogs, and the palette bar's class, are registered with the colour user interface.
    PalWndInstall();
    ClrCtrlInstall();
    ClrFixPaletteInstall();
    ClrPaintAreaInstall();
    ClrPaletteBarInstall();
    // Colour buttons open the colour dialog from their custom cell.
    ClrSetColorDialogProc(&ClrColorDialog);
    // The halftone screens of colours offer the screens of the PostScript procedure library.
    const ClrSpotFunctionProvider spotFunctions{&PSLibraryOpen, &PSLibraryClose, &PSEnumLibrary};
    ClrSetSpotFunctionProvider(&spotFunctions);
    m_bColourUiStarted = ClrUiStartup() != 0;
    if (!m_bColourUiStarted)
        return FALSE;
    initPalette();
    // Files pasted or dropped on a view are imported through the application's filters.
    CShowDoc::SetFileImporter([](CView* pView, LPCSTR lpszFileName) {
        auto* pShowView = dynamic_cast<CShowView*>(pView);
        return pShowView ? static_cast<CShowApp*>(AfxGetApp())->GetFilterConnection().Import(pShowView, lpszFileName) : 0;
    });
    return TRUE;
}

void CShowApp::createDocTemplate()
{
    CShowDocTemplate* pTemplate = new CShowDocTemplate(IDR_PRESENTATION, RUNTIME_CLASS(CShowDoc),
                                                       RUNTIME_CLASS(CShowMDIChildWnd), RUNTIME_CLASS(CSlideView));
    for (CShowDocTemplate*& pEach : m_pDocTemplates)
        pEach = pTemplate;
    pTemplate->SetContainerInfo(IDR_INPLACE);
    // Every kind of view switches within this one template (the main frame's view switcher).
    AddDocTemplate(pTemplate);
}

BOOL CShowApp::createMainFrame()
{
    m_buttonCache = BtnCacheCreate(AfxGetResourceHandle());
    CMainFrame* pMainFrame = new CMainFrame;
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, 0xCF8000, nullptr, nullptr)) {
        // A frame whose window was never made is not deleted by its window's end.
        if (pMainFrame->m_hWnd == nullptr)
            delete pMainFrame;
        return FALSE;
    }
    m_pMainWnd = pMainFrame;
    if (m_pColorContext != nullptr)
        m_pColorContext->ownerWindow = pMainFrame->m_hWnd;

    m_pKeyboardManager->Initialise(&GetDocTemplate()->m_hAccelInPlace, IDR_DEFAULT_ACCELERATORS, 0, 0);
    m_shortcutFilter.SetKeyboardManager(m_pKeyboardManager);
    // A saved menu configuration replaces the resource menus; without one their shortcut
    // texts follow the keyboard manager.
    ApplyMenuConfiguration(AppMenus(this, pMainFrame), m_pKeyboardManager, &m_commandTable, 0);

    m_pRollupManager = new CShowRollupManager(pMainFrame, m_buttonCache);
    m_pRollupManager->Initialise(1, 1);
    return TRUE;
}

BOOL CShowApp::InitInstance()
{
    m_bStartFailed = TRUE;
    if (!startResources())
        return FALSE;
    // Without the shared configuration every module would warn again and the colour engine
    // cannot start: the one warning of the configuration ends start-up.
    if (!CfgLocateConfigFiles(1))
        return FALSE;
    startConfiguration();
    m_pKeyboardManager = new WKeyboardManager(&m_commandTable);
    AppShowWelcome(::GetDesktopWindow(), m_nCmdShow);
    // What the modules and windows set as they start (defaults of a first run, the file types)
    // is written once a file when start-up is done.
    platform::SettingsBatch startSettings;
    // The embedding layer has nothing to start: it finds object classes in the registry and
    // loads their servers when an object is made, so message 100 has no failure to tell. The
    // exchange formats are registered now; those of selections are registered by the frame
    // clipboard when it arrives.
    OleRegisterFormats();
    Enable3dControls();
    if (!startModules())
        return FALSE;
    createDocTemplate();
    if (!createMainFrame())
        return FALSE;

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated) {
        m_bStartFailed = FALSE;
        return TRUE;
    }
    // The text services started with the fonts, above; the filter connection is the
    // application's own and starts the filter manager on the first import.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_bRulerRegistered = RulerRegisterClass(AfxGetInstanceHandle()) != 0;
    m_bClassesRegistered = NbxRegisterClass() != 0;
    CTimePicEdit::RegisterClass();
    m_hWndFindReplace = nullptr;
    m_nFindReplaceMessage = ::RegisterWindowMessage(FINDMSGSTRING);
    RegisterShellFileTypes(TRUE);

    CMainFrame* pMainFrame = GetMainFrame();
    pMainFrame->RestorePlacement(m_nCmdShow);
    pMainFrame->UpdateWindow();
    // The roll-ups left open at the last exit stand again where the user left them.
    m_pRollupManager->ReopenSavedGroups();
    m_bStartFailed = FALSE;
    startSettings.Close();

    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !cmdInfo.m_strFileName.IsEmpty()) {
        OpenDocumentFile(cmdInfo.m_strFileName);
    } else {
        startQuery();
    }
    if (m_pMainWnd != nullptr && ::IsWindow(m_pMainWnd->m_hWnd))
        m_pMainWnd->DragAcceptFiles(TRUE);
    return TRUE;
}

void CShowApp::startQuery()
{
    if (isReadOnlyFile(m_strProfileName))
        AfxMessageBox(IDP_PROFILE_READ_ONLY, MB_ICONEXCLAMATION);
    CString strRecent;
    if (m_pRecentFileList != nullptr && m_pRecentFileList->GetSize() > 0)
        strRecent = (*m_pRecentFileList)[0];
    CMainFrame* pMainFrame = GetMainFrame();
    CPreferencesStore* pStore = pMainFrame != nullptr ? pMainFrame->GetPreferencesStore() : nullptr;
    if (pStore == nullptr || !pStore->m_bShowStartupQuery)
        return;
    CStartUpQuery query(nullptr, strRecent);
    runStartupChoice(query.DoModal(), strRecent);
}

void CShowApp::runStartupChoice(INT_PTR nResult, const CString& strRecent)
{
    switch (nResult) {
    case IDOK:
    case IDC_STARTUP_NEW: OnNewPresentation(); break;
    case IDC_STARTUP_OPEN: OnFileOpenCommand(); break;
    case IDC_STARTUP_WIZARD: OnPresentationWizard(); break;
    case IDC_STARTUP_BROWSER: OnCollectionBrowser(); break;
    case IDC_STARTUP_LAST:
        if (!strRecent.IsEmpty())
            OpenDocumentFile(strRecent);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void CShowApp::stopModules()
{
    // The text services go first: their style sheet holds fills and outlines and a start of the
    // fill module, and every document, and every story in it, is gone by now. Graphic text
    // lets go of the shared environment before it is destroyed.
    if (m_bTextStarted) {
        WGeoText::DoneTextEnv();
        TextServicesShutdown();
        m_bTextStarted = false;
    }
    if (m_pColorContext != nullptr) {
        // The colour cells drawn for the context keep their images beside it until freed.
        ClrUiFreeContext(m_pColorContext);
        ClrFreeContext(m_pColorContext);
        m_pColorContext = nullptr;
    }
    if (m_pFillAttrContext != nullptr) {
        FillAttrContextFree(m_pFillAttrContext);
        m_pFillAttrContext = nullptr;
    }
    if (m_bFillStarted) {
        FillShutdown();
        m_bFillStarted = false;
    }
    if (m_bClassesRegistered) {
        NbxUnregisterClass();
        m_bClassesRegistered = false;
    }
    if (m_bRulerRegistered) {
        RulerUnregisterClass();
        m_bRulerRegistered = false;
    }
    m_filterConnection.Close();
    SetApplicationPalette(nullptr);
    if (m_pPalette != nullptr) {
        m_pPalette->DeleteObject();
        delete m_pPalette;
        m_pPalette = nullptr;
        m_hPalette = nullptr;
    }
    // The roll-up groups' windows went with the main frame.
    delete m_pRollupManager;
    m_pRollupManager = nullptr;
    if (m_buttonCache != 0) {
        BtnCacheDestroy(m_buttonCache);
        m_buttonCache = 0;
    }
    delete m_pKeyboardManager;
    m_pKeyboardManager = nullptr;
    if (m_bOutputStarted) {
        UdxShutdown();
        PlyShutdown();
        m_bOutputStarted = false;
    }
    if (m_bColourUiStarted) {
        ClrUiShutdown();
        m_bColourUiStarted = false;
    }
    if (m_bTempStarted) {
        TmpShutdown();
        m_bTempStarted = false;
    }
    if (m_bFontsStarted) {
        FMTerm();
        m_bFontsStarted = false;
    }
    CShowDoc::SetFileImporter(nullptr);
    AfxSetHelpHook(nullptr);
    SharedSetControlClassHooks(nullptr, nullptr);
    UiClearAppInfo();
}

void CShowApp::HoldSettingsUntilExit()
{
    if (!m_pExitSettings)
        m_pExitSettings = std::make_unique<platform::SettingsBatch>();
}

void CShowApp::WriteHeldSettings()
{
    m_pExitSettings.reset();
}

int CShowApp::ExitInstance()
{
    HoldSettingsUntilExit();
    stopModules();
    int nCode = CWinApp::ExitInstance();
    WriteHeldSettings();
    return m_bStartFailed ? 1 : nCode;
}

// A key typed into a text box of a window of its own (the object sheet, a roll-up, the find
// dialog) belongs to that box, as it would in any dialog. Taken as the presentation's shortcut
// it acted on the view behind: Ctrl+A in the sheet's duration box selected every object, and
// the sheet, following the selection, threw away the effect just picked.
bool CShowApp::isKeyForOwnTextBox(const MSG* pMsg) const
{
    if (!pMsg || !pMsg->hwnd || (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN))
        return false;
    const HWND hMain = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
    if (!hMain || ::GetAncestor(pMsg->hwnd, GA_ROOT) == hMain)
        return false;
    return (::SendMessage(pMsg->hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0;
}

BOOL CShowApp::PreTranslateMessage(MSG* pMsg)
{
    // The sound editor is a window of its own with its own shortcuts: the presentation's must
    // not take its keys (Ctrl+Z there would undo a step of the presentation, not of the sound).
    const CWnd* pEditor = SndEditorWindow();
    const bool bForEditor = pEditor && pMsg && pMsg->hwnd && ::GetAncestor(pMsg->hwnd, GA_ROOT) == pEditor->GetSafeHwnd();
    if (!bForEditor && !isKeyForOwnTextBox(pMsg) && m_shortcutFilter.PreTranslateMessage(pMsg))
        return TRUE;
    if (m_hWndFindReplace != nullptr && ::IsWindow(m_hWndFindReplace) && ::IsDialogMessage(m_hWndFindReplace, pMsg))
        return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CShowApp::OnIdle(LONG lCount)
{
    const BOOL bMore = CWinApp::OnIdle(lCount);
    // The sound editor is a frame of its own outside the main window: its tool bar follows the
    // sound's state as the main window's bars follow theirs. (Its status bar is kept by the
    // editor, which writes the panes as the sound changes.)
    WWaveEditWindow* pEditor = SndEditorWindow();
    CWnd* pBar = pEditor && pEditor->GetSafeHwnd() && pEditor->IsWindowVisible() ? pEditor->GetToolBar() : nullptr;
    if (lCount <= 0 && pBar && pBar->GetSafeHwnd())
        pBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    // A running show builds the next slide's pictures between its frames.
    auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (CScreenShowWnd* pShow = pFrame ? pFrame->GetShowWnd() : nullptr)
        pShow->PrepareNextSlide();
    return bMore;
}

// ---------------------------------------------------------------------------------------------
// Documents

CDocument* CShowApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    // The framework finds the template and activates a document that is open already; the
    // user is told of the latter first.
    CString path(lpszFileName);
    if (path.Find('"') >= 0 && path.Find('"') < path.ReverseFind('"'))
        path = path.Mid(path.Find('"') + 1, path.ReverseFind('"') - path.Find('"') - 1);
    char szFull[MAX_PATH];
    DWORD nLen = ::GetFullPathName(path, MAX_PATH, szFull, nullptr);
    if (nLen > 0 && nLen < MAX_PATH && IsDocumentOpen(szFull)) {
        CString text;
        text.Format(loadText(IDP_ALREADY_OPEN), platform::PathForUser(szFull).c_str());
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
    CDocument* pDoc = CWinApp::OpenDocumentFile(lpszFileName);
    if (pDoc != nullptr && nLen > 0 && nLen < MAX_PATH && IsTemplateFile(szFull))
        makeUntitledCopy(pDoc);
    return pDoc;
}

void CShowApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    char szFull[MAX_PATH];
    DWORD nLen = ::GetFullPathName(lpszPathName, MAX_PATH, szFull, nullptr);
    if (nLen > 0 && nLen < MAX_PATH && IsTemplateFile(szFull))
        return;
    CWinApp::AddToRecentFileList(lpszPathName);
}

BOOL CShowApp::IsTemplateFile(LPCSTR lpszPath) const
{
    if (m_strProgramDir.IsEmpty() || lpszPath == nullptr)
        return FALSE;
    const CString folder = m_strProgramDir + ResLoadString(CPresentationWizard::IDS_TEMPLATE_FOLDER);
    const CString path(lpszPath);
    return path.GetLength() > folder.GetLength() && path.Left(folder.GetLength()).CompareNoCase(folder) == 0;
}

void CShowApp::makeUntitledCopy(CDocument* pDoc)
{
    CDocTemplate* pTemplate = pDoc->GetDocTemplate();
    if (pTemplate == nullptr)
        return;
    // The user works on an unnamed copy: no path, so that saving asks for a file instead of
    // writing over the template or a file named after the document kind.
    CString strName;
    pTemplate->GetDocString(strName, CDocTemplate::docName);
    pDoc->SetPathName("", FALSE);
    pDoc->SetTitle(strName);
    pDoc->SetModifiedFlag();
}

int CShowApp::IsDocumentOpen(LPCSTR lpszPath)
{
    for (int i = 0; i < GetDocTemplateCount(); ++i) {
        CDocument* pMatch = nullptr;
        if (CWinApp::GetDocTemplate(i)->MatchDocType(lpszPath, pMatch) == CDocTemplate::yesAlreadyOpen)
            return 1;
    }
    return 0;
}

int CShowApp::LoadShapeLibrary()
{
    CString name = m_strProgramDir + "\\data\\vistelle.shp";
    CFile probe;
    if (!probe.Open(name, CFile::modeRead))
        return 0;
    probe.Close();
    CShowDoc* pDoc = nullptr;
    try {
        pDoc = CShowDoc::OpenScratchDocument(name);
    } catch (CException&) {
        return 0;
    }
    if (pDoc == nullptr)
        return 0;
    CPageFrame* pSlide = pDoc->GetSlide(0);
    m_pShapeLibrary = new CGroupFrame;
    for (int i = 0; pSlide != nullptr && i < pSlide->GetChildCount(); ++i) {
        CFrame* pCopy = pSlide->GetChildAt(i)->Clone();
        if (pCopy == nullptr)
            continue;
        m_pShapeLibrary->InsertChild(pCopy, nullptr, 1);
        pCopy->Release();
    }
    // The page views' library shape commands insert from it.
    CPageView::SetShapeLibrary(m_pShapeLibrary);
    // A scratch document does not delete itself when it closes.
    pDoc->OnCloseDocument();
    delete pDoc;
    return 1;
}

namespace {

// The (description, pattern) string pairs of a kind of file dialog.
struct FilterPair {
    UINT nDescription;
    UINT nPattern;
};
constexpr FilterPair kKind1Filters[] = {{296, 287}, {295, 281}, {288, 285}, {298, 299}};
constexpr FilterPair kKind2Filters[] = {{295, 281}, {296, 287}};

CString buildFileFilter(int nKind)
{
    CString filter;
    const FilterPair* pairs = nKind == 1 ? kKind1Filters : kKind2Filters;
    int nPairs = nKind == 1 ? 4 : nKind == 2 ? 2 : 0;
    for (int i = 0; i < nPairs; ++i) {
        filter += loadText(pairs[i].nDescription);
        filter += '\0';
        filter += loadText(pairs[i].nPattern);
        filter += '\0';
    }
    return filter;
}

} // namespace

int CShowApp::PromptFileName(CString& fileName, BOOL bOpen, int nKind)
{
    CString defExt = nKind == 1 ? loadText(287) : nKind == 2 ? loadText(281) : CString();
    // The dialog wants an extension without its "*.".
    if (defExt.Left(2) == "*.")
        defExt = defExt.Mid(2);
    CFileDialog dlg(bOpen, defExt.IsEmpty() ? nullptr : static_cast<LPCSTR>(defExt), fileName,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    CString filter = buildFileFilter(nKind);
    dlg.m_ofn.lpstrFilter = filter;
    dlg.m_ofn.nFilterIndex = 1;
    CString& folder = nKind == 1 ? m_strSaveFolderKind1 : m_strSaveFolderKind2;
    if ((nKind == 1 || nKind == 2) && !folder.IsEmpty())
        dlg.m_ofn.lpstrInitialDir = folder;
    if (dlg.DoModal() != IDOK)
        return 0;
    fileName = dlg.GetPathName();
    // The next dialog of the kind starts where this one saved or opened.
    const int nCut = fileName.ReverseFind('\\');
    if ((nKind == 1 || nKind == 2) && nCut > 0)
        folder = fileName.Left(nCut == 2 && fileName[1] == ':' ? nCut + 1 : nCut);
    int nIndex = static_cast<int>(dlg.m_ofn.nFilterIndex);
    if (nKind == 2)
        return nIndex == 1 ? 2 : 1;
    return nIndex;
}

BOOL CShowApp::EditOptions(CWnd* pParent)
{
    CPreferencesDlg sheet(CPreferencesDlg::IDS_CAPTION, pParent);
    return sheet.DoModal() == IDOK;
}

BOOL CShowApp::EditRunTimeOptions(CPreferences* pSettings, CWnd* pParent)
{
    rtoption options(pSettings, pParent);
    return options.DoModal() == IDOK;
}

BOOL CShowApp::WriteRunTimePlayer(const CString& chosenPath, CString& showPath)
{
    showPath.Empty();
    if (!CopyRuntimePlayer(chosenPath, RunTimeShowName(chosenPath)))
        return FALSE;
    showPath = RunTimeShowPath(chosenPath);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CShowApp::OnFileNew()
{
    CSmallStartupScreen screen(m_pMainWnd);
    runStartupChoice(screen.DoModal(), CString());
}

void CShowApp::OnFileOpenCommand()
{
    CWinApp::OnFileOpen();
}

void CShowApp::OnPresentationWizard()
{
    CPresentationWizard wizard;
    const UINT nFile = CPresentationWizard::TemplateFileOf(wizard.DoModal());
    if (nFile == 0)
        return;
    CString strPath = m_strProgramDir;
    strPath += ResLoadString(CPresentationWizard::IDS_TEMPLATE_FOLDER);
    strPath += ResLoadString(nFile);
    // A file of the template folder opens as an untitled copy.
    OpenDocumentFile(strPath);
}

namespace {

CShowView* activeShowView(CMainFrame* pFrame)
{
    return pFrame ? dynamic_cast<CShowView*>(pFrame->GetActiveChildView()) : nullptr;
}

} // namespace

void CShowApp::OnFileImport()
{
    if (CShowView* pView = activeShowView(GetMainFrame()))
        m_filterConnection.Import(pView, nullptr);
}

void CShowApp::OnUpdateFileImport(CCmdUI* pCmdUI) { pCmdUI->Enable(activeShowView(GetMainFrame()) != nullptr); }

void CShowApp::OnFilePrintSetup()
{
    CMainFrame* pMainFrame = GetMainFrame();
    CShowView* pView = activeShowView(pMainFrame);
    CPreferences* pPreferences = pView != nullptr && pView->GetDocument() != nullptr
                                     ? pView->GetDocument()->GetPreferences()
                                     : (pMainFrame != nullptr ? pMainFrame->GetPreferences() : nullptr);
    if (pPreferences == nullptr)
        return;
    // The dialog chooses the program's printer; the settings keep the printer they name.
    const CString strPrinter = pPreferences->GetPrinterName();
    const short nValue1 = pPreferences->m_nPrinterValue1;
    const short nValue2 = pPreferences->m_nPrinterValue2;
    const DWORD kSetupFlags = PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIES;
    if (!DoPrintSetupDialog(m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr, kSetupFlags))
        return;
    pPreferences->SetPrinterName(strPrinter);
    pPreferences->m_nPrinterValue1 = nValue1;
    pPreferences->m_nPrinterValue2 = nValue2;
}

void CShowApp::OnCollectionBrowser()
{
    CCollectionBrowserDlg browser(m_pMainWnd);
    // The browser recorded the look the new presentation takes.
    if (browser.DoModal() == IDOK)
        OnNewPresentation();
}

void CShowApp::OnNewPresentation()
{
    GetDocTemplate()->SetViewClass(RUNTIME_CLASS(CSlideView));
    AfxDoWaitCursor(1);
    GetDocTemplate()->OpenDocumentFile(nullptr);
    AfxDoWaitCursor(-1);
}
