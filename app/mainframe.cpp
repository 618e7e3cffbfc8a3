// CMainFrame: construction with the program-wide objects, window creation, the frame-level
// commands, placement, close and destruction.
#include "app/mainframe.h"

#include "animation/timetoolctrl.h"
#include "animation/tlframewnd.h"
#include "app/appids.h"
#include "app/appmenus.h"
#include "app/appwelcome.h"
#include "app/fontboxitem.h"
#include "app/forwardcommandcontrol.h"
#include "app/nodeeditrollup.h"
#include "app/pospalette.h"
#include "app/preferencesdlg.h"
#include "app/preferencesstore.h"
#include "app/recentcolorpicker.h"
#include "app/showapp.h"
#include "app/showrollupmanager.h"
#include "app/showwnd.h"
#include "app/vistellestatusbar.h"
#include "bars/customize/customizesheet.h"
#include "bars/keyboardmanager.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/standardbars.h"
#include "bars/toolbar/toolbaritem.h"
#include "colourui/mrupicker.h"
#include "controls/fontbox.h"
#include "dialogs/collectionsheet.h"
#include "dialogs/objectsheet.h"
#include "dialogs/pagesetupdialog.h"
#include "dialogs/recentcolourpicker.h"
#include "dialogs/showframesdlg.h"
#include "document/pageformat.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "fonts/fontmanager.h"
#include "foundation/help.h"
#include "foundation/shared.h"
#include "objects/textattributes.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "views/animview.h"
#include "views/findreplacehelper.h"
#include "views/showtool.h"
#include "views/showview.h"
#include "views/textcommands.h"
#include "views/viewids.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CMainFrame, WOrvexMDIFrameWnd)

namespace {

void showCurrentTextSize(int nSize)
{
    if (auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pFrame->SetCurrentFontSize(nSize);
    else
        FontSizeComboSelect(nSize);
}

constexpr UINT ID_STORE_DEFAULTS = 33079;
constexpr UINT ID_ALIGN_LEFT = 108, ID_ALIGN_CENTRE = 109, ID_ALIGN_RIGHT = 110, ID_ALIGN_FOURTH = 32860;
constexpr UINT ID_SCREEN_TIME = 11518;
constexpr UINT ID_SEND_FAX = 33083;
constexpr UINT ID_HELP_CONTENTS = 33144;
constexpr UINT ID_HELP_FINDER_COMMAND = 32777;
constexpr UINT ID_TECH_SUPPORT = 33145;
constexpr UINT IDS_STAND_CAPTION = 563;
constexpr UINT IDS_SCREEN_TIME = 565;
constexpr UINT IDS_HELP_CONTENTS_FILE = 592;

constexpr LONG kWorldPerInch = 254000;

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

LONG inches(double value)
{
    return static_cast<LONG>(value * kWorldPerInch);
}

// A standard page format: paper index and its size in inches.
struct StandardFormat {
    LONG nPaper;
    double width, height;
};

constexpr StandardFormat kSlideFormats[] = {
    {0, 8.5, 11},        {1, 8.5, 14},       {2, 11, 17},     {3, 11, 7.33},
    {5, 11, 8.25},       {6, 10, 7.5},       {7, 16.54, 11.6949}, {8, 11.6949, 8.27},
    {9, 8.27, 5.83},     {10, 10.12, 7.17},
};
// The two sizes in which handouts differ from slides.
constexpr StandardFormat kHandoutFormats[] = {{7, 16.54, 11.692963}, {8, 11.692963, 8.27}};

// The formatting commands, as ranges of ids: they leave the text being edited open. Select All
// (57642) is among them, since while a text is edited it selects that text's characters.
struct IdRange {
    UINT first, last;
};
constexpr IdRange kFormattingCommands[] = {
    {105, 112},     {119, 119},     {10000, 10001}, {11522, 11522}, {32783, 32783}, {32793, 32793},
    {32829, 32829}, {32831, 32833}, {32860, 32860}, {32899, 32901}, {32908, 32908}, {32932, 32932},
    {32963, 32963}, {32972, 32975}, {32978, 32979}, {33023, 33027}, {33044, 33051}, {33062, 33063},
    {33066, 33066}, {33069, 33069}, {33120, 33124}, {53420, 53420}, {57634, 57635}, {57637, 57637},
    {57640, 57640}, {57642, 57644}, {59904, 59904},
};

// The items of the bars that the application makes itself: the two tool buttons of the toolbox
// whose double click forwards the select-all and roll-up commands, and the animation bar's time
// field and position slider (replaced on vertical bars by the go-to-time command and 504), and
// the empty frame window of command 33014, and the recent-colour picker of command 904.
const BarCatalogueEntry kShellItems[] = {
    {32834, 0, &CForwardCommandControl::Make, 1000, 0},
    {32892, 0, &CForwardCommandControl::Make, 1000, 1},
    {902, 33143, &CTimeToolEdit::Make, 0, 9},
    {903, 504, &CTimeToolSlider::Make, 0, 9},
    {33014, 0, &CToolBarFrameWnd::Make, 0, 0},
    {904, 32901, &CRecentColorPicker::Make, 0, 0},
    {114, 33001, &CFontBoxItem::MakeNameBox, 7, 0},
    {115, 33002, &CFontBoxItem::MakeSizeBox, 7, 1},
};

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, WOrvexMDIFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_PALETTE_CHANGED, OnPaletteChanged)
    ON_MESSAGE(WM_PALETTE_RELOADED, OnPaletteChanged)
    ON_MESSAGE(WM_CELPALETTE, OnOnScreenPaletteNote)
    ON_COMMAND(33027, OnToggleOnScreenPalette)
    ON_COMMAND_RANGE(CPOSPalette::ID_APPLY_OUTLINE, CPOSPalette::ID_SAVE_PALETTE_AS, OnOnScreenPaletteCommand)
    ON_COMMAND_RANGE(155, 157, OnOleStand)
    ON_COMMAND(159, OnOleStand159)
    ON_UPDATE_COMMAND_UI_RANGE(155, 157, OnUpdateChildCommand)
    ON_UPDATE_COMMAND_UI(159, OnUpdateChildCommand)
    ON_COMMAND(ID_STORE_DEFAULTS, OnStoreDefaults)
    ON_COMMAND(ID_SCREEN_TIME, OnScreenTime)
    ON_COMMAND_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnDefaultToggle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TEXT_BOLD, ID_TEXT_UNDERLINE, OnUpdateDefaultToggle)
    ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_ALIGN_RIGHT, OnDefaultAlignment)
    ON_COMMAND(ID_ALIGN_FOURTH, OnDefaultAlignmentFourth)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_ALIGN_RIGHT, OnUpdateDefaultAlignment)
    ON_UPDATE_COMMAND_UI(ID_ALIGN_FOURTH, OnUpdateDefaultAlignment)
    ON_COMMAND(kFontNameCommand, OnDefaultFontChosen)
    ON_COMMAND(kFontSizeCommand, OnDefaultSizeChosen)
    ON_UPDATE_COMMAND_UI(kFontNameControl, OnUpdateDefaultFontBoxes)
    ON_UPDATE_COMMAND_UI(kFontSizeControl, OnUpdateDefaultFontBoxes)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
    ON_COMMAND(CPreferencesDlg::ID_OPTIONS, OnOptions)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(32799, OnNothing)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(ID_SEND_FAX, OnSendFax)
    ON_COMMAND(904, OnNothing)
    ON_UPDATE_COMMAND_UI(904, OnUpdateEnabled)
    ON_COMMAND(ID_HELP_FINDER_COMMAND, OnHelpFinderCommand)
    ON_UPDATE_COMMAND_UI(902, OnUpdateChildCommand)
    ON_UPDATE_COMMAND_UI(903, OnUpdateChildCommand)
    ON_UPDATE_COMMAND_UI(504, OnUpdateChildCommand)
    ON_UPDATE_COMMAND_UI(551, OnUpdateEnabled)
    ON_COMMAND(ID_TECH_SUPPORT, OnTechSupport)
    ON_COMMAND(ID_NODE_EDIT_ROLLUP, OnRollupCommand)
    ON_UPDATE_COMMAND_UI(ID_NODE_EDIT_ROLLUP, OnUpdateRollupCommand)
    ON_COMMAND(33015, OnToolBarsDialog)
    ON_COMMAND_RANGE(ID_CUSTOMIZE_FIRST, ID_CUSTOMIZE_LAST, OnCustomize)
    ON_COMMAND(ID_CUSTOMIZE_KEYS, OnCustomizeKeys)
    ON_COMMAND(ID_RUN_SHOW, OnRunShow)
    ON_COMMAND(ID_RUN_CURRENT_SLIDE, OnRunCurrentSlide)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateRollups)
    ON_COMMAND(ID_FRAMES_DIALOG, OnFramesDialog)
    ON_COMMAND(ID_TIMELINE, OnTimeline)
    ON_UPDATE_COMMAND_UI(ID_TIMELINE, OnUpdateChildCommand)
    ON_COMMAND_RANGE(CCollectionSheetFrame::ID_BACKGROUNDS, CCollectionSheetFrame::ID_LAYOUTS, OnCollectionSheet)
    ON_UPDATE_COMMAND_UI_RANGE(CCollectionSheetFrame::ID_BACKGROUNDS, CCollectionSheetFrame::ID_LAYOUTS, OnUpdateCollectionSheet)
    ON_COMMAND_RANGE(ID_VIEW_BACKGROUND, ID_VIEW_OUTLINE, OnViewSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_BACKGROUND, ID_VIEW_OUTLINE, OnUpdateViewSwitch)
    ON_COMMAND_RANGE(ID_VIEW_ANIMATION, ID_VIEW_ANIMATION, OnViewSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_ANIMATION, ID_VIEW_ANIMATION, OnUpdateViewSwitch)
    ON_COMMAND_RANGE(ID_VIEW_MASTER1, ID_VIEW_MASTER3, OnViewSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_MASTER1, ID_VIEW_MASTER3, OnUpdateMasterSwitch)
    ON_COMMAND_RANGE(ID_VIEW_HANDOUT_LAYOUT, ID_VIEW_SPEAKER_NOTE_LAYOUT, OnViewSwitch)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_HANDOUT_LAYOUT, ID_VIEW_SPEAKER_NOTE_LAYOUT, OnUpdateViewSwitch)
    ON_COMMAND(ID_VIEW_LAYOUTS, OnViewLayouts)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LAYOUTS, OnUpdateViewLayouts)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdateFilePrint)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CMainFrame::CMainFrame()
{
    m_pDefaultTextAttributes = new CTextAttributes;
    m_pPreferencesStore = new CPreferencesStore;
    CTextAttributes& attrs = *m_pDefaultTextAttributes;
    const CPreferencesStore& store = *m_pPreferencesStore;
    attrs.m_bBold = store.m_bDefaultBold;
    attrs.m_bItalic = store.m_bDefaultItalic;
    attrs.m_bUnderline = store.m_bDefaultUnderline;
    attrs.m_nSize = store.m_nDefaultTextSize;
    attrs.m_nAlignment = store.m_nDefaultAlignment;
    m_pPreferences = new CPreferences;
    if (store.GetPreferences() != nullptr)
        m_pPreferences->CopyFrom(*store.GetPreferences());
    m_pPageFormats = new CPageFormatCollection;
    fillPageFormats();
    // New text takes the font the store names; a name that no installed font has leaves the
    // attributes' own font, so that new text never gets a font number outside the list.
    const FontNumber nFont = FindFontIndexByName(store.m_strDefaultFontName);
    if (nFont >= 0)
        attrs.m_nFont = nFont;
    m_pFindReplace = new CFindReplaceHelper;
    if (CShowApp* pApp = ShowApp())
        m_pFindReplace->SetSharedDialogSlot(&pApp->m_hWndFindReplace);
    m_pStatusBar = new CVistelleStatusBar;
}

CMainFrame::~CMainFrame()
{
    delete m_pFindReplace;
    if (m_pPreferencesStore != nullptr) {
        // The default font's face becomes the stored name.
        if (m_pDefaultTextAttributes != nullptr) {
            FMFontInfo info{};
            if (FMGetFontInfo(m_pDefaultTextAttributes->m_nFont, &info))
                m_pPreferencesStore->m_strDefaultFontName = info.faceName;
        } else {
            m_pPreferencesStore->m_strDefaultFontName.Empty();
        }
        m_pPreferencesStore->Save();
    }
    for (int i = 0; i < m_pPageFormats->GetCount(); ++i)
        if (CPageFormat* pFormat = m_pPageFormats->GetFormat(i))
            pFormat->Release();
    delete m_pPageFormats;
    delete m_pDefaultTextAttributes;
    delete m_pPreferences;
    delete m_pStatusBar;
    m_bCustomising = FALSE;
    delete m_pPreferencesStore;
}

void CMainFrame::fillPageFormats()
{
    const LONG screenWidth = m_pPreferencesStore->GetScreenWidth();
    const LONG screenHeight = m_pPreferencesStore->GetScreenHeight();
    auto append = [this](CPageFormat* pFormat) { m_pPageFormats->InsertAt(m_pPageFormats->GetCount(), pFormat); };
    auto appendCustom = [this, &append](int nKind) {
        const PreferencesPageGroup& group = m_pPreferencesStore->m_pageGroups[nKind];
        CPageFormat* pFormat =
            new CPageFormat(group.nUseCode, group.nPaperIndex, group.bOrientation, group.nWidth, group.nHeight);
        pFormat->SetMargins(group.nMargins[0], group.nMargins[1], group.nMargins[2], group.nMargins[3]);
        m_pCustomFormats[nKind] = pFormat;
        append(pFormat);
    };
    auto standard = [](LONG nKind, const StandardFormat& format) {
        return new CPageFormat(nKind, format.nPaper, 1, inches(format.width), inches(format.height));
    };
    // Slides: papers 0 to 3, the custom one, then 5 to 10.
    for (const StandardFormat& format : kSlideFormats) {
        if (format.nPaper == 5)
            appendCustom(0);
        append(standard(0, format));
    }
    // Speaker notes and handouts: the custom one, then papers 1 to 10 with the screen as 4.
    for (LONG nKind = 1; nKind <= 2; ++nKind) {
        appendCustom(static_cast<int>(nKind));
        for (const StandardFormat& format : kSlideFormats) {
            if (format.nPaper == 0)
                continue;
            if (format.nPaper == 5)
                append(new CPageFormat(nKind, 4, 1, screenWidth, screenHeight));
            const StandardFormat* pFormat = &format;
            if (nKind == 2)
                for (const StandardFormat& handout : kHandoutFormats)
                    if (handout.nPaper == format.nPaper)
                        pFormat = &handout;
            append(standard(nKind, *pFormat));
        }
    }
}

CPageFormat* CMainFrame::GetCustomPageFormat(int nKind) const
{
    return nKind >= 0 && nKind < 3 ? m_pCustomFormats[nKind] : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Window creation, close, destruction

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (WOrvexMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_pStatusBar->CreateForFrame(this))
        return -1;
    if (!SharedStartup())
        return -1;
    m_bSharedStarted = TRUE;
    MruCtrlRegisterClass(); // the dialogs' recent-value picker controls
    EnableDocking(CBRS_ALIGN_ANY);
    // The tool definitions, the default bars and the bars of the bar configuration file.
    if (!BarMainFrameCreate(this, kShellItems, static_cast<int>(sizeof kShellItems / sizeof kShellItems[0])))
        return -1;
    // The animation views tell the bars' time controls of their length and time, also before
    // the animation bar first shows them.
    WAnimView::SetTimeControlsProc(&TimeToolSyncFromView);
    // The size of the text a view or its text tool shows is the program's current text size.
    TextSetCurrentSizeProc(&showCurrentTextSize);
    m_bBarsMade = TRUE;
    // The on-screen colour palette (the animation cel palette), at the bottom unless its
    // settings say otherwise.
    m_pOnScreenPalette = new CPOSPalette;
    if (!m_pOnScreenPalette->Create(this, ShowApp() != nullptr ? ShowApp()->m_pColorContext : nullptr))
        return -1;
    // The recent-colour pickers of the bars show the colours of the last run.
    CRecentColorPicker::LoadRecentColors(m_pPreferences);
    AppCloseWelcome();
    return 0;
}

void CMainFrame::RestorePlacement(int nCmdShow)
{
    if (m_pPreferencesStore == nullptr) {
        ShowWindow(nCmdShow);
        return;
    }
    const CString& text = m_pPreferencesStore->m_strMainWindowPlacement;
    int fields[10] = {};
    int nFields = 0;
    for (int nStart = 0; !text.IsEmpty() && nFields < 10;) {
        int nComma = text.Find(',', nStart);
        CString field = nComma < 0 ? text.Mid(nStart) : text.Mid(nStart, nComma - nStart);
        fields[nFields++] = std::atoi(field);
        if (nComma < 0)
            break;
        nStart = nComma + 1;
    }
    if (nFields == 10) {
        const int left = fields[6], top = fields[7], right = fields[8], bottom = fields[9];
        SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (fields[1] == SW_SHOWMAXIMIZED && (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWNOACTIVATE))
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    // On a desktop the frame fills the program's native window, which the user sizes and
    // places: the frame follows it.
    if (platform::WinScreenNativeState() != 0 && (nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWNOACTIVATE))
        nCmdShow = SW_SHOWMAXIMIZED;
    ShowWindow(nCmdShow);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    // On a desktop the frame's own minimise, maximise and restore act on the native window
    // that shows it, as the buttons of any program's window do; the frame stays maximised
    // inside that window and follows its size.
    if (IsZoomed()) {
        switch (nID & 0xFFF0) {
        case SC_MINIMIZE:
            if (platform::WinScreenShowNative(SW_MINIMIZE))
                return;
            break;
        case SC_MAXIMIZE:
        case SC_RESTORE:
            if (platform::WinScreenShowNative(platform::WinScreenNativeState() == SW_SHOWMAXIMIZED ? SW_RESTORE
                                                                                                   : SW_MAXIMIZE))
                return;
            break;
        default: break;
        }
    }
    WOrvexMDIFrameWnd::OnSysCommand(nID, lParam);
}

void CMainFrame::OnClose()
{
    // The customisation sheet is modal even while its tool-bar page lets this window take the
    // mouse: ending the program under it would cut off the sheet and the dialogs it waits on
    // (the shortcut file asked for by its OK would never be saved). The sheet, or its dialog,
    // comes forward instead.
    if (WCustomizeSheet* pSheet = BarOpenCustomizeSheet()) {
        ::SetActiveWindow(::GetLastActivePopup(pSheet->m_hWnd));
        ::MessageBeep(MB_OK);
        return;
    }
    // From here to the end of the program the settings are written once a file; a close
    // cancelled below writes them at once.
    CShowApp* pApp = ShowApp();
    if (pApp != nullptr)
        pApp->HoldSettingsUntilExit();
    if (m_pPreferencesStore != nullptr) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        ::GetWindowPlacement(m_hWnd, &placement);
        m_pPreferencesStore->m_strMainWindowPlacement.Format(
            "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", placement.flags, placement.showCmd,
            static_cast<int>(placement.ptMinPosition.x), static_cast<int>(placement.ptMinPosition.y),
            static_cast<int>(placement.ptMaxPosition.x), static_cast<int>(placement.ptMaxPosition.y),
            static_cast<int>(placement.rcNormalPosition.left), static_cast<int>(placement.rcNormalPosition.top),
            static_cast<int>(placement.rcNormalPosition.right), static_cast<int>(placement.rcNormalPosition.bottom));
    }
    // The placement and the bars are kept even when closing is cancelled afterwards.
    if (m_bBarsMade)
        BarMainFrameSave();
    if (m_pOnScreenPalette != nullptr && m_pOnScreenPalette->m_hWnd != nullptr)
        m_pOnScreenPalette->SaveSettings(this);
    if (pApp != nullptr && pApp->GetRollupManager() != nullptr)
        pApp->GetRollupManager()->SaveLayout();
    // A close that goes through destroys this window (and this object) before it returns.
    WOrvexMDIFrameWnd::OnClose();
    if (pApp != nullptr && pApp->m_pMainWnd != nullptr)
        pApp->WriteHeldSettings();
}

void CMainFrame::OnDestroy()
{
    // The bars and their recent-colour pickers go after the frame has stopped being the main
    // window: the ring of recent colours reaches the settings store now.
    if (m_pPreferencesStore != nullptr && m_pPreferencesStore->GetPreferences() != nullptr)
        m_pPreferencesStore->GetPreferences()->SetRecentColors(CRecentColorPicker::RingText());
    if (m_pFramesDlg != nullptr)
        m_pFramesDlg->DestroyWindow();
    if (m_pTimelineWnd != nullptr)
        m_pTimelineWnd->DestroyWindow();
    delete m_pShowWnd;
    m_pShowWnd = nullptr;
    WOrvexMDIFrameWnd::OnDestroy();
    if (m_pOnScreenPalette != nullptr) {
        if (m_pOnScreenPalette->m_hWnd != nullptr)
            m_pOnScreenPalette->DestroyWindow();
        delete m_pOnScreenPalette;
        m_pOnScreenPalette = nullptr;
    }
    if (m_bBarsMade) {
        BarMainFrameDestroy(this);
        m_bBarsMade = FALSE;
    }
    if (m_bSharedStarted) {
        SharedShutdown();
        m_bSharedStarted = FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// Accessors

CView* CMainFrame::GetActiveChildView()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild != nullptr ? pChild->GetActiveView() : nullptr;
}

CShowView* CMainFrame::activeShowView()
{
    return dynamic_cast<CShowView*>(GetActiveChildView());
}

BOOL CMainFrame::hasActiveChild() const
{
    return MDIGetActive() != nullptr;
}

void CMainFrame::GetDefaultTextAttributes(CTextAttributes& attributes) const
{
    if (m_pDefaultTextAttributes != nullptr)
        attributes.Assign(*m_pDefaultTextAttributes);
    else
        attributes.Assign(CTextAttributes());
}

CString CMainFrame::GetShortcutText(UINT nCommandId) const
{
    const CShowApp* pApp = ShowApp();
    WKeyboardManager* pKeyboard = pApp ? pApp->GetKeyboardManager() : nullptr;
    if (!pKeyboard)
        return CString();
    // The manager maps commands to keys only while menus are filled.
    std::string text;
    pKeyboard->RebuildCommandMap();
    const BOOL bFound = pKeyboard->GetShortcutText(nCommandId, text);
    pKeyboard->ClearCommandMap();
    return bFound ? CString(text.c_str()) : CString();
}

void CMainFrame::SetCurrentFontSize(int nSize)
{
    if (m_pPreferencesStore != nullptr)
        m_pPreferencesStore->m_nDefaultTextSize = nSize;
    FontSizeComboSelect(nSize);
}

BOOL CMainFrame::IsFormattingCommand(UINT nID)
{
    for (const IdRange& range : kFormattingCommands)
        if (nID >= range.first && nID <= range.last)
            return TRUE;
    return FALSE;
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only a command being carried out closes the dialog, not the asking of its state.
    if (nCode == CN_COMMAND && pHandlerInfo == nullptr && !IsFormattingCommand(nID)) {
        if (CShowApp* pApp = ShowApp()) {
            if (pApp->m_hWndFindReplace != nullptr && ::IsWindow(pApp->m_hWndFindReplace))
                ::SendMessage(pApp->m_hWndFindReplace, WM_CLOSE, 0, 0);
            pApp->m_hWndFindReplace = nullptr;
        }
        if (auto* pView = dynamic_cast<CShowView*>(GetActiveChildView())) {
            if (CShowTool* pTool = pView->GetCurrentTool())
                pTool->OnOtherCommand(pView);
        }
    }
    return WOrvexMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    WOrvexMDIFrameWnd::RecalcLayout(bNotify);
    if (m_pOnScreenPalette != nullptr && m_pOnScreenPalette->m_hWnd != nullptr)
        m_pOnScreenPalette->Refit(nullptr);
}

LRESULT CMainFrame::OnOnScreenPaletteNote(WPARAM wParam, LPARAM lParam)
{
    return m_pOnScreenPalette != nullptr ? m_pOnScreenPalette->OnPaletteNotify(wParam, lParam) : 0;
}

void CMainFrame::OnToggleOnScreenPalette()
{
    if (m_pOnScreenPalette == nullptr || m_pOnScreenPalette->m_hWnd == nullptr)
        return;
    const BOOL visible = m_pOnScreenPalette->IsFloating()
                             ? m_pOnScreenPalette->m_pDockBar->GetParent()->IsWindowVisible()
                             : m_pOnScreenPalette->IsWindowVisible();
    m_pOnScreenPalette->Show(visible ? 0 : 5);
}

// The palette's commands from the frame's menus are the palette's own.
void CMainFrame::OnOnScreenPaletteCommand(UINT nID)
{
    if (m_pOnScreenPalette != nullptr && m_pOnScreenPalette->m_hWnd != nullptr)
        m_pOnScreenPalette->SendMessage(WM_COMMAND, nID, 0);
}

LRESULT CMainFrame::OnPaletteChanged(WPARAM, LPARAM)
{
    if (m_pOnScreenPalette != nullptr && m_pOnScreenPalette->m_hWnd != nullptr)
        m_pOnScreenPalette->Refresh();
    return 1;
}

void CMainFrame::OnOleStand(UINT nID)
{
    static const char* const texts[] = {"call draw OLE stuff", "call chart OLE stuff", "call paint OLE"};
    MessageBox(texts[nID - 155], loadText(IDS_STAND_CAPTION), MB_ICONHAND);
}

void CMainFrame::OnOleStand159()
{
    MessageBox("call other OLE app", loadText(IDS_STAND_CAPTION), MB_ICONHAND);
}

void CMainFrame::OnSendFax()
{
    MessageBox("Send fax is still being implemented", loadText(IDS_STAND_CAPTION), MB_ICONHAND);
}

void CMainFrame::OnScreenTime()
{
    MessageBox(loadText(IDS_SCREEN_TIME), "ID_SCREENTIME", MB_ICONINFORMATION);
}

void CMainFrame::OnUpdateChildCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(hasActiveChild() && !m_bCustomising);
}

void CMainFrame::OnUpdateEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CMainFrame::OnNothing() {}

void CMainFrame::OnStoreDefaults()
{
    if (m_pPreferencesStore == nullptr)
        return;
    if (m_pDefaultTextAttributes != nullptr) {
        m_pPreferencesStore->m_bDefaultBold = m_pDefaultTextAttributes->m_bBold;
        m_pPreferencesStore->m_bDefaultItalic = m_pDefaultTextAttributes->m_bItalic;
        m_pPreferencesStore->m_bDefaultUnderline = m_pDefaultTextAttributes->m_bUnderline;
        m_pPreferencesStore->m_nDefaultTextSize = m_pDefaultTextAttributes->m_nSize;
        m_pPreferencesStore->m_nDefaultAlignment = m_pDefaultTextAttributes->m_nAlignment;
    }
    if (m_pPreferences != nullptr && m_pPreferencesStore->GetPreferences() != nullptr)
        m_pPreferencesStore->GetPreferences()->CopyFrom(*m_pPreferences);
}

namespace {

// The default flag a toggle command (105 to 107) changes, and the store's copy of it.
LONG* defaultFlag(CTextAttributes* pAttrs, UINT nID)
{
    switch (nID) {
    case ID_TEXT_BOLD: return &pAttrs->m_bBold;
    case ID_TEXT_ITALIC: return &pAttrs->m_bItalic;
    default: return &pAttrs->m_bUnderline;
    }
}

int* storedFlag(CPreferencesStore* pStore, UINT nID)
{
    switch (nID) {
    case ID_TEXT_BOLD: return &pStore->m_bDefaultBold;
    case ID_TEXT_ITALIC: return &pStore->m_bDefaultItalic;
    default: return &pStore->m_bDefaultUnderline;
    }
}

LONG alignmentOf(UINT nID)
{
    switch (nID) {
    case ID_ALIGN_LEFT: return 0;
    case ID_ALIGN_RIGHT: return 1;
    case ID_ALIGN_CENTRE: return 2;
    default: return 3;
    }
}

} // namespace

void CMainFrame::OnDefaultToggle(UINT nID)
{
    if (hasActiveChild() || m_pPreferencesStore == nullptr || m_pDefaultTextAttributes == nullptr)
        return;
    LONG* pFlag = defaultFlag(m_pDefaultTextAttributes, nID);
    *pFlag = *pFlag ? 0 : 1;
    *storedFlag(m_pPreferencesStore, nID) = *pFlag;
}

void CMainFrame::OnUpdateDefaultToggle(CCmdUI* pCmdUI)
{
    if (hasActiveChild() || m_pDefaultTextAttributes == nullptr)
        return;
    if (pCmdUI->m_nID == ID_TEXT_BOLD && m_pPreferencesStore == nullptr)
        return;
    pCmdUI->SetCheck(*defaultFlag(m_pDefaultTextAttributes, pCmdUI->m_nID) ? 1 : 0);
}

void CMainFrame::OnDefaultAlignment(UINT nID)
{
    if (hasActiveChild() || m_pPreferencesStore == nullptr || m_pDefaultTextAttributes == nullptr)
        return;
    m_pDefaultTextAttributes->m_nAlignment = alignmentOf(nID);
    m_pPreferencesStore->m_nDefaultAlignment = m_pDefaultTextAttributes->m_nAlignment;
}

void CMainFrame::OnDefaultAlignmentFourth()
{
    OnDefaultAlignment(ID_ALIGN_FOURTH);
}

void CMainFrame::OnUpdateDefaultAlignment(CCmdUI* pCmdUI)
{
    if (hasActiveChild() || m_pDefaultTextAttributes == nullptr)
        return;
    pCmdUI->SetCheck(m_pDefaultTextAttributes->m_nAlignment == alignmentOf(pCmdUI->m_nID) ? 1 : 0);
}

// With no presentation window active, the text bar's boxes show and choose the default font
// and size of new text.
void CMainFrame::OnDefaultFontChosen()
{
    if (!hasActiveChild() && m_pDefaultTextAttributes != nullptr)
        TextTakeBoxFont(*m_pDefaultTextAttributes);
}

void CMainFrame::OnDefaultSizeChosen()
{
    if (!hasActiveChild() && m_pDefaultTextAttributes != nullptr)
        TextTakeBoxSize(*m_pDefaultTextAttributes);
}

void CMainFrame::OnUpdateDefaultFontBoxes(CCmdUI* pCmdUI)
{
    if (hasActiveChild() || m_pDefaultTextAttributes == nullptr || m_bCustomising)
        return;
    pCmdUI->Enable(TRUE);
    if (pCmdUI->m_nID == kFontSizeControl) {
        SetCurrentFontSize(m_pDefaultTextAttributes->m_nSize);
        return;
    }
    FMFontInfo info{};
    if (m_pPreferencesStore != nullptr && FMGetFontInfo(m_pDefaultTextAttributes->m_nFont, &info))
        m_pPreferencesStore->m_strDefaultFontName = info.faceName;
    FontComboSelectFont(m_pDefaultTextAttributes->m_nFont);
}

void CMainFrame::OnAppAbout()
{
    AppShowAbout(m_hWnd);
}

void CMainFrame::OnHelpContents()
{
    CShowApp* pApp = ShowApp();
    CString file = (pApp != nullptr ? pApp->GetProgramsDir() : CString()) + loadText(IDS_HELP_CONTENTS_FILE);
    HelpAskWithIdMap(AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : m_hWnd, file, HELP_CONTENTS, nullptr);
}

void CMainFrame::OnHelpFinderCommand()
{
    AfxGetApp()->WinHelp(0, HELP_FINDER);
}

void CMainFrame::OnTechSupport()
{
    HelpShowTechSupport(m_hWnd);
}

// ---------------------------------------------------------------------------------------------
// The node-editing roll-up

namespace {

CShowRollupManager* rollupManager()
{
    CShowApp* pApp = ShowApp();
    return pApp != nullptr ? pApp->GetRollupManager() : nullptr;
}

} // namespace

void CMainFrame::OnToolBarsDialog()
{
    BarRunToolBarsDialog();
}

void CMainFrame::OnCustomize(UINT)
{
    if (m_bCustomising)
        return;
    m_bCustomising = TRUE;
    CShowApp* pApp = ShowApp();
    BarRunCustomizeSheet(this, pApp != nullptr ? &pApp->GetCommandTable() : nullptr,
                         pApp != nullptr ? pApp->GetKeyboardManager() : nullptr, AppMenus(pApp, this));
    m_bCustomising = FALSE;
}

void CMainFrame::OnCustomizeKeys()
{
    OnCustomize(ID_CUSTOMIZE_FIRST + 2);
}

void CMainFrame::OnRollupCommand()
{
    CShowRollupManager* pManager = rollupManager();
    if (pManager == nullptr || pManager->IsRollupOpen(WNodeEditRollup::kRollupId))
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    pManager->OpenRollup(WNodeEditRollup::kRollupId, TRUE, nullptr, TRUE, cursor.x, cursor.y);
}

void CMainFrame::OnUpdateRollupCommand(CCmdUI* pCmdUI)
{
    CShowRollupManager* pManager = rollupManager();
    pCmdUI->SetCheck(pManager != nullptr && pManager->IsRollupOpen(WNodeEditRollup::kRollupId) ? 1 : 0);
}

LRESULT CMainFrame::OnIdleUpdateRollups(WPARAM wParam, LPARAM lParam)
{
    CShowRollupManager* pManager = rollupManager();
    if (pManager != nullptr && pManager->IsRollupOpen(WNodeEditRollup::kRollupId))
        pManager->SendToRollup(WNodeEditRollup::kRollupId, WM_IDLEUPDATECMDUI, wParam, lParam);
    // The object sheet floats outside the frame's children: it hears the idle update here.
    if (CObjectSheetFrame* pSheetFrame = CObjectSheetFrame::GetCurrent())
        if (CObjectSheet* pSheet = pSheetFrame->GetSheet(); pSheet != nullptr && pSheet->GetSafeHwnd() != nullptr)
            pSheet->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    if (CCollectionSheetFrame* pCollections = CCollectionSheetFrame::GetCurrent())
        if (CCollectionSheet* pSheet = pCollections->GetSheet(); pSheet != nullptr && pSheet->GetSafeHwnd() != nullptr)
            pSheet->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    if (m_pFramesDlg != nullptr) {
        if (CView* pView = GetActiveChildView())
            m_pFramesDlg->Refresh(pView);
        else
            m_pFramesDlg->DestroyWindow();
    }
    // The timeline window is owned, not a child: it follows the active view at idle time.
    if (m_pTimelineWnd != nullptr && m_pTimelineWnd->GetSafeHwnd() != nullptr)
        m_pTimelineWnd->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
    return WOrvexMDIFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// The slide show

CScreenShowWnd* CMainFrame::showWindowFor(CShowDoc** ppDoc)
{
    CView* pView = GetActiveChildView();
    CDocument* pDocument = pView ? pView->GetDocument() : nullptr;
    *ppDoc = pDocument && pDocument->IsKindOf(RUNTIME_CLASS(CShowDoc)) ? static_cast<CShowDoc*>(pDocument)
                                                                        : nullptr;
    if (!*ppDoc)
        return nullptr;
    if (!m_pShowWnd)
        m_pShowWnd = new CScreenShowWnd;
    return m_pShowWnd;
}

void CMainFrame::OnRunShow()
{
    CShowDoc* pDoc = nullptr;
    if (CScreenShowWnd* pShow = showWindowFor(&pDoc))
        pShow->StartShow(pDoc);
}

void CMainFrame::OnRunCurrentSlide()
{
    CShowDoc* pDoc = nullptr;
    if (CScreenShowWnd* pShow = showWindowFor(&pDoc))
        pShow->StartFromCurrent(pDoc);
}

// ---------------------------------------------------------------------------------------------
// The frames dialog

void CMainFrame::OnFramesDialog()
{
    if (m_pFramesDlg != nullptr) {
        m_pFramesDlg->DestroyWindow();
        return;
    }
    auto* pDialog = new CShowFramesDlg(this);
    if (!pDialog->CreateFor(&m_pFramesDlg)) {
        delete pDialog;
        return;
    }
    pDialog->Refresh(GetActiveChildView());
}

// ---------------------------------------------------------------------------------------------
// The timeline window

namespace {

// The timeline window keeps its rectangle in the settings store.
void storeTimelinePlacement(LPCSTR lpszPlacement)
{
    auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pMain != nullptr && pMain->GetPreferencesStore() != nullptr)
        pMain->GetPreferencesStore()->m_strTimelineRect = lpszPlacement;
}

} // namespace

void CMainFrame::OnTimeline()
{
    if (m_pTimelineWnd != nullptr)
        return;
    CMDIChildWnd* pChild = MDIGetActive();
    auto* pDoc = pChild != nullptr ? dynamic_cast<CShowDoc*>(pChild->GetActiveDocument()) : nullptr;
    if (pDoc == nullptr)
        return;
    const RECT rect = CTLineFrameWnd::ParsePlacement(m_pPreferencesStore ? m_pPreferencesStore->m_strTimelineRect : "");
    CTLineFrameWnd::SetPlacementProc(storeTimelinePlacement);
    CTLineFrameWnd::CreateFor(this, pDoc, rect, &m_pTimelineWnd);
}

// ---------------------------------------------------------------------------------------------
// The collection sheet

void CMainFrame::OnCollectionSheet(UINT)
{
    CCollectionSheetFrame::Open(this);
}

void CMainFrame::OnUpdateCollectionSheet(CCmdUI* pCmdUI)
{
    const BOOL bView = GetActiveChildView() != nullptr;
    pCmdUI->Enable(bView);
    if (!bView)
        if (CCollectionSheetFrame* pFrame = CCollectionSheetFrame::GetCurrent())
            pFrame->DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// The page setup of the default formats

void CMainFrame::OnFilePageSetup()
{
    CPageSetupDialog dialog(this);
    dialog.SetProgramPreferences(m_pPreferences);
    dialog.SetFormats(m_pPageFormats, m_pCustomFormats[0], m_pCustomFormats[1], m_pCustomFormats[2],
                      m_pCustomFormats[0], 1);
    if (dialog.DoModal() != IDOK)
        return;
    for (int nKind = 0; nKind < 3; ++nKind) {
        const CPageFormat* pFormat = m_pCustomFormats[nKind];
        if (!pFormat)
            continue;
        PreferencesPageGroup& group = m_pPreferencesStore->m_pageGroups[nKind];
        RECT margins = {};
        pFormat->GetMargins(&margins);
        group.nUseCode = pFormat->GetPageKind();
        group.nPaperIndex = pFormat->GetPaperSize();
        group.bOrientation = pFormat->GetOrientation();
        group.nWidth = pFormat->GetPageWidth();
        group.nHeight = pFormat->GetPageHeight();
        group.nMargins[0] = margins.left;
        group.nMargins[1] = margins.top;
        group.nMargins[2] = margins.right;
        group.nMargins[3] = margins.bottom;
    }
}

// ---------------------------------------------------------------------------------------------
// The options sheet

// With a presentation active its document takes the command (CShowDoc::ApplyTabsToAllSlides).
void CMainFrame::OnOptions()
{
    const BOOL bProgramWide = GetActiveChildView() == nullptr;
    CPreferencesDlg sheet(CPreferencesDlg::IDS_CAPTION, this);
    if (sheet.DoModal() == IDOK && bProgramWide && m_pPreferences && m_pPreferencesStore->GetPreferences())
        m_pPreferencesStore->GetPreferences()->CopyFrom(*m_pPreferences);
}

// ---------------------------------------------------------------------------------------------
// View switching and printing of the active presentation view

void CMainFrame::OnViewSwitch(UINT nID)
{
    // The view may be replaced: it is not used afterwards.
    m_viewSwitcher.OnViewSwitch(this, activeShowView(), nID);
}

void CMainFrame::OnUpdateViewSwitch(CCmdUI* pCmdUI)
{
    if (CShowView* pView = activeShowView())
        m_viewSwitcher.OnUpdateViewSwitch(pView, pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CMainFrame::OnUpdateMasterSwitch(CCmdUI* pCmdUI)
{
    if (CShowView* pView = activeShowView())
        m_viewSwitcher.OnUpdateMasterSwitch(pView, pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CMainFrame::OnViewLayouts()
{
    if (CShowView* pView = activeShowView())
        m_viewSwitcher.OnViewLayouts(this, pView);
}

void CMainFrame::OnUpdateViewLayouts(CCmdUI* pCmdUI)
{
    if (CShowView* pView = activeShowView())
        m_viewSwitcher.OnUpdateViewLayouts(pView, pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CMainFrame::OnFilePrint()
{
    if (CShowView* pView = activeShowView())
        m_viewPrinter.Print(pView);
}

void CMainFrame::OnFilePrintPreview()
{
    CShowView* pView = activeShowView();
    if (pView == nullptr)
        return;
    SetPreviewMode(TRUE);
    m_viewPrinter.PrintPreview(pView);
    SetPreviewMode(FALSE);
}

void CMainFrame::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(activeShowView() != nullptr);
}
