#include "objects/sound/waveeditwnd.h"

#include "foundation/res.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/sounddoc.h"
#include "objects/sound/wavedialogs.h"
#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/waveplayer.h"
#include "objects/sound/wavetoolbar.h"
#include "objects/sound/waveview.h"
#include "platform/framework/app.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/media/mci.h"
#include "platform/window/accel.h"
#include "platform/window/resload.h"

#include <string>

IMPLEMENT_DYNCREATE(WSndEditWindow, CFrameWnd)
IMPLEMENT_DYNCREATE(WWaveEditWindow, WSndEditWindow)

namespace {

constexpr UINT IDR_WAVE_EDITOR = 3011;
constexpr UINT IDS_WAVE_EDITOR_TITLE = 3159;
constexpr UINT IDS_KEEP_SOUND_EDITS = 197;
// Why the sound did not play: no sound output at all, or any other failure.
constexpr UINT IDS_NO_SOUND_OUTPUT = 3166;
constexpr UINT IDS_SOUND_NOT_PLAYED = 3167;
// Pane texts: the selection start, the selection end (each a time) and the format.
constexpr UINT IDS_PANE_START = 3074;
constexpr UINT IDS_PANE_END = 3079;
constexpr UINT IDS_PANE_FORMAT = 3084;
constexpr UINT kIndicators[] = {ID_SEPARATOR, 3071, 3072, 3073};
// The program's own icon.
constexpr UINT IDI_PROGRAM = 2;
// The tool bar and the status bar take this much of the client area.
constexpr int kToolBarHeight = 30;
constexpr int kStatusBarHeight = 17;

// The resource text with its "%s" replaced by the value; the library is a file a user may
// replace, so no other conversion is handed to a formatter (the pane then stays empty).
CString formatted(UINT id, const CString& value)
{
    const std::string args[] = {static_cast<LPCSTR>(value)};
    std::string text;
    if (ResFormatStrings(ResLoadString(id), args, 1, &text) < 0)
        return CString();
    return text.c_str();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Status bar

BOOL WWaveStatusBar::CreateBar(CWnd* parent)
{
    if (!Create(parent, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return FALSE;
    SetIndicators(kIndicators, 4);
    for (int i = 1; i < 4; ++i) {
        UINT id = 0, style = 0;
        int width = 0;
        GetPaneInfo(i, id, style, width);
        SetPaneInfo(i, id, 0, width);
    }
    return TRUE;
}

void WWaveStatusBar::UpdatePanes(WWaveObject* sound)
{
    if (!sound)
        return;
    CString start, end, format;
    sound->GetSelStartTime(&start, 3);
    sound->GetSelEndTime(&end, 3);
    sound->GetFormatText(format);
    SetPaneText(1, formatted(IDS_PANE_START, start));
    SetPaneText(2, formatted(IDS_PANE_END, end));
    SetPaneText(3, formatted(IDS_PANE_FORMAT, format));
}

// ---------------------------------------------------------------------------------------------
// Sound editor frame

BEGIN_MESSAGE_MAP(WSndEditWindow, CFrameWnd)
    ON_COMMAND(ID_SND_PLAY, OnPlay)
    ON_COMMAND(ID_SND_PAUSE, OnPause)
    ON_COMMAND(ID_SND_STOP, OnStop)
    ON_COMMAND(ID_SND_RECORD, OnRecord)
    ON_COMMAND(ID_SND_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_SND_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_SND_COMMIT, OnCommit)
    ON_COMMAND(ID_SND_LOOP, OnLoop)
    ON_COMMAND(ID_SND_CLOSE, OnCloseCommand)
    ON_UPDATE_COMMAND_UI(ID_SND_PLAY, OnUpdatePlay)
    ON_UPDATE_COMMAND_UI(ID_SND_PAUSE, OnUpdatePause)
    ON_UPDATE_COMMAND_UI(ID_SND_RECORD, OnUpdateRecord)
    ON_UPDATE_COMMAND_UI(ID_SND_ZOOM_IN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(ID_SND_ZOOM_OUT, OnUpdateZoomOut)
    ON_UPDATE_COMMAND_UI(ID_SND_COMMIT, OnUpdateCommit)
    ON_UPDATE_COMMAND_UI(ID_SND_LOOP, OnUpdateLoop)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

WSndEditWindow::WSndEditWindow() = default;
WSndEditWindow::~WSndEditWindow() = default;

BOOL WSndEditWindow::CreateToolBar()
{
    auto bar = std::make_unique<WWaveToolBar>();
    if (!bar->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !bar->SetEditorButtons())
        return FALSE;
    m_pToolBar = std::move(bar);
    return TRUE;
}

void WSndEditWindow::SetVolume(int percent)
{
    if (m_pDoc)
        m_pDoc->SetVolumeBoth(static_cast<DWORD>(percent));
}

WWaveObject* WSndEditWindow::Sound() const
{
    return m_pDoc ? m_pDoc->GetSound() : nullptr;
}

BOOL WSndEditWindow::QuerySaveSound()
{
    WWaveObject* sound = Sound();
    if (!sound)
        return FALSE;
    if (sound->IsModified()) {
        CString caption = ResLoadString(IDS_WAVE_EDITOR_TITLE);
        const int answer =
            MessageBox(ResLoadString(IDS_KEEP_SOUND_EDITS), caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDYES)
            sound->CommitEdits("");
    }
    sound->Revert();
    return TRUE;
}

void WSndEditWindow::NotifyPosition()
{
    if (m_pDoc)
        m_pDoc->NotifyPosition();
}

void WSndEditWindow::Tell(LPCSTR text)
{
    MessageBox(text, ResLoadString(IDS_WAVE_EDITOR_TITLE), MB_OK | MB_ICONEXCLAMATION);
}

void WSndEditWindow::OnPlay()
{
    if (!m_pDoc)
        return;
    // The sound shows nothing itself: a sound that does not start is told here, so that the
    // button never seems to do nothing.
    const int nError = m_pDoc->Play(0);
    if (nError == 0)
        return;
    const bool bNoOutput = nError == SND_OUTPUT_NOT_OPENED && SndOutputPlayer().GetError() == WAVE_PLAYER_NOT_OPENED;
    Tell(ResLoadString(bNoOutput ? IDS_NO_SOUND_OUTPUT : IDS_SOUND_NOT_PLAYED));
}

void WSndEditWindow::OnPause()
{
    if (m_pDoc)
        m_pDoc->Pause();
}

void WSndEditWindow::OnStop()
{
    if (!m_pDoc)
        return;
    m_pDoc->Stop();
    m_pDoc->NotifyPosition();
}

void WSndEditWindow::OnZoomIn()
{
    if (m_pView)
        m_pView->OnSoundNotify(SND_NOTIFY_ZOOM_IN);
}

void WSndEditWindow::OnZoomOut()
{
    if (m_pView)
        m_pView->OnSoundNotify(SND_NOTIFY_ZOOM_OUT);
}

void WSndEditWindow::OnCommit()
{
    if (Sound() && Sound()->IsModified())
        Sound()->CommitEdits("");
}

void WSndEditWindow::OnLoop()
{
    WWaveObject* sound = Sound();
    if (!sound)
        return;
    if (sound->IsLoopingForever())
        sound->SetPlayCount(1);
    else
        sound->SetLoopForever(1);
}

void WSndEditWindow::OnCloseCommand()
{
    PostMessage(WM_CLOSE);
}

void WSndEditWindow::OnUpdatePlay(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->Enable(s->GetState() != SND_STATE_PLAYING && s->GetState() != SND_STATE_RECORDING &&
                       s->GetSelectionEndBytes() != s->GetSelectionStartBytes());
}

void WSndEditWindow::OnUpdatePause(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->Enable(s->GetState() != SND_STATE_PAUSED && s->GetState() != SND_STATE_STOPPED);
}

void WSndEditWindow::OnUpdateRecord(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->Enable(s->GetState() != SND_STATE_PLAYING && s->GetState() != SND_STATE_RECORDING &&
                       s->GetState() != SND_STATE_PAUSED);
}

void WSndEditWindow::OnRecord()
{
    if (!m_pDoc)
        return;
    // The sound shows nothing itself: a recording that cannot start is told here, with the
    // device's own text of its error.
    if (const int nError = m_pDoc->Record()) {
        char text[256] = {};
        mciGetErrorString(static_cast<MCIERROR>(nError), text, sizeof text);
        Tell(text);
    }
}

void WSndEditWindow::OnUpdateZoomIn(CCmdUI* pCmdUI)
{
    if (Sound())
        pCmdUI->Enable(m_pView && !m_pView->IsAtLargestZoom());
}

void WSndEditWindow::OnUpdateZoomOut(CCmdUI* pCmdUI)
{
    if (Sound())
        pCmdUI->Enable(m_pView && !m_pView->IsAtSmallestZoom());
}

void WSndEditWindow::OnUpdateCommit(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->Enable(s->IsModified());
}

void WSndEditWindow::OnUpdateLoop(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->SetCheck(s->IsLoopingForever());
}

void WSndEditWindow::OnClose()
{
    if (!m_pDoc)
        return;
    if (!QuerySaveSound() && Sound())
        return;
    m_pDoc->OnEditorClosing();
    DestroyWindow();
}

void WSndEditWindow::PostNcDestroy()
{
    // A window destroyed outside its close protocol (its owner going, a direct DestroyWindow)
    // must not stay the program's editor, or the next sound that closes would reach it.
    if (static_cast<WSndEditWindow*>(SndEditorWindow()) == this)
        SndSetEditorWindow(nullptr);
    delete this;
}

// ---------------------------------------------------------------------------------------------
// Wave editor frame

BEGIN_MESSAGE_MAP(WWaveEditWindow, WSndEditWindow)
    ON_WM_CREATE()
    ON_COMMAND(ID_SND_UNDO, OnUndo)
    ON_COMMAND(ID_SND_CUT, OnCut)
    ON_COMMAND(ID_SND_COPY, OnCopy)
    ON_COMMAND(ID_SND_PASTE, OnPaste)
    ON_COMMAND(ID_SND_DELETE, OnDelete)
    ON_COMMAND(ID_SND_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_SND_SILENCE, OnSilence)
    ON_COMMAND(ID_SND_REVERSE, OnReverse)
    ON_COMMAND(ID_SND_AMPLIFY, OnAmplify)
    ON_COMMAND(ID_SND_ECHO, OnEcho)
    ON_COMMAND(ID_SND_FADE_IN, OnFadeIn)
    ON_COMMAND(ID_SND_FADE_OUT, OnFadeOut)
    ON_COMMAND(ID_SND_FORMAT, OnFormat)
    ON_UPDATE_COMMAND_UI(ID_SND_UNDO, OnUpdateUndo)
END_MESSAGE_MAP()

WWaveEditWindow::WWaveEditWindow(WWaveObject* sound)
{
    m_pDoc = new WWaveDoc;
    // The window owns its document; the view leaving must not delete it.
    m_pDoc->m_bAutoDelete = FALSE;
    m_pDoc->SetEditWindow(this);
    m_pDoc->SetSound(sound);
}

WWaveEditWindow::~WWaveEditWindow()
{
    delete m_pDoc;
}

BOOL WWaveEditWindow::CreateEditor(CWnd* parent)
{
    // The face colour fills what the bars and the view leave of the client area.
    const LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
        LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
        LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(IDI_PROGRAM)));
    if (!Create(className, ResLoadString(IDS_WAVE_EDITOR_TITLE), WS_CAPTION | WS_SYSMENU, CRect(0, 0, 595, 275),
            parent, MAKEINTRESOURCE(IDR_WAVE_EDITOR)))
        return FALSE;
    m_hAccelTable = LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_WAVE_EDITOR));
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

int WWaveEditWindow::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!CreateToolBar() || !m_statusBar.CreateBar(this))
        return -1;
    CRect rect;
    GetClientRect(&rect);
    rect.top += kToolBarHeight;
    rect.bottom -= kStatusBarHeight;
    m_pView = new WWaveView;
    if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, rect, this, 0, nullptr)) {
        m_pView = nullptr;
        return -1;
    }
    m_pDoc->AddView(m_pView);
    m_pView->RecalcScroll();
    m_pView->UpdateWindow();
    UpdateTitle();
    UpdateStatus();
    m_nIDHelp = IDR_WAVE_EDITOR;
    return 0;
}

void WWaveEditWindow::UpdateTitle()
{
    CString title = ResLoadString(IDS_WAVE_EDITOR_TITLE);
    if (WWaveObject* sound = Sound())
        title += CString(" - ") + sound->GetName();
    SetWindowText(title);
}

void WWaveEditWindow::UpdateStatus()
{
    m_nStatusUpdate = 0;
    m_statusBar.UpdatePanes(Sound());
    m_nStatusUpdate = 1;
}

void WWaveEditWindow::OnSoundNotify(int code)
{
    if (!m_nStatusUpdate || !GetSafeHwnd())
        return;
    m_nInNotification = 1;
    if (code == SND_NOTIFY_POSITION || code == SND_NOTIFY_SELECTION || code == SND_NOTIFY_REFRESH)
        m_statusBar.UpdatePanes(Sound());
    if (m_pView)
        m_pView->OnSoundNotify(code);
    m_nInNotification = 0;
}

BOOL WWaveEditWindow::SetSound(WWaveObject* sound)
{
    if (Sound() && !QuerySaveSound())
        return FALSE;
    m_pDoc->SetSound(sound);
    UpdateTitle();
    return TRUE;
}

void WWaveEditWindow::OnUndo()
{
    if (Sound())
        Sound()->SwapUndo();
}

void WWaveEditWindow::OnCut()
{
    if (Sound())
        Sound()->CutToBuffer();
}

void WWaveEditWindow::OnCopy()
{
    if (Sound())
        Sound()->CopyToBuffer();
}

void WWaveEditWindow::OnPaste()
{
    if (Sound())
        Sound()->PasteBuffer();
}

void WWaveEditWindow::OnDelete()
{
    if (Sound())
        Sound()->DeleteSelection();
}

void WWaveEditWindow::OnSelectAll()
{
    m_pDoc->SelectAll();
    if (m_pView)
        m_pView->UpdateWindow();
}

void WWaveEditWindow::OnSilence()
{
    if (Sound())
        Sound()->Silence();
}

void WWaveEditWindow::OnReverse()
{
    if (Sound())
        Sound()->Reverse();
}

void WWaveEditWindow::OnUpdateUndo(CCmdUI* pCmdUI)
{
    if (WWaveObject* s = Sound())
        pCmdUI->Enable(s->IsModified());
}

void WWaveEditWindow::OnAmplify()
{
    WAmplifyDlg dialog(this);
    if (dialog.DoModal() == IDOK && Sound())
        Sound()->Amplify(dialog.GetValue());
}

void WWaveEditWindow::OnEcho()
{
    if (!Sound())
        return;
    WEchoDlg dialog(this, Sound()->GetSelectionTime());
    if (dialog.DoModal() == IDOK && Sound())
        Sound()->Echo(static_cast<DWORD>(dialog.GetValue()));
}

void WWaveEditWindow::OnFadeIn()
{
    WFadeInDlg dialog(this);
    if (dialog.DoModal() == IDOK && Sound())
        Sound()->Fade(dialog.GetValue(), 100);
}

void WWaveEditWindow::OnFadeOut()
{
    WFadeOutDlg dialog(this);
    if (dialog.DoModal() == IDOK && Sound())
        Sound()->Fade(100, dialog.GetValue());
}

void WWaveEditWindow::OnFormat()
{
    WSoundFormatDlg dialog(nullptr, Sound());
    if (dialog.DoModal() == IDOK && Sound())
        Sound()->ChangeFormat(dialog.GetBits(), dialog.GetChannels(), dialog.GetRate());
}
