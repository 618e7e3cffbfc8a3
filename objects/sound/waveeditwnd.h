// The wave editor: a small top-level frame window in which the user listens to and edits one
// sound. It holds its own document (WWaveDoc) and waveform view (WWaveView) outside the
// presentation's document/view machinery; there is at most one in the program. The sound's
// OpenEditor makes it or points it at another sound.
#pragma once

#include "platform/framework/frame.h"
#include "platform/framework/statusbar.h"

#include <memory>

class WWaveDoc;
class WWaveObject;
class WWaveToolBar;
class WWaveView;

// Commands of the editor's menu and accelerators (resource 3011).
enum : UINT {
    ID_SND_PAUSE = 3091,
    ID_SND_PLAY = 3092,
    ID_SND_STOP = 3093,
    ID_SND_CLOSE = 3094,
    ID_SND_UNDO = 3095,
    ID_SND_CUT = 3096,
    ID_SND_COPY = 3097,
    ID_SND_PASTE = 3098,
    ID_SND_DELETE = 3099,
    ID_SND_SELECT_ALL = 3100,
    ID_SND_SILENCE = 3101,
    ID_SND_AMPLIFY = 3104,
    ID_SND_REVERSE = 3105,
    ID_SND_ECHO = 3106,
    ID_SND_HELP = 3107,
    ID_SND_HELP_INDEX = 3109,
    ID_SND_ZOOM_IN = 33106,
    ID_SND_ZOOM_OUT = 33107,
    ID_SND_FADE_IN = 33147,
    ID_SND_RECORD = 33148,
    ID_SND_FADE_OUT = 33149,
    ID_SND_COMMIT = 33204,
    ID_SND_LOOP = 33206,
    ID_SND_FORMAT = 33207,
};

// The editor's status bar: the selection start, the selection end and the sound's format.
class WWaveStatusBar : public CStatusBar {
public:
    BOOL CreateBar(CWnd* parent);
    void UpdatePanes(WWaveObject* sound);
};

// The sound editor frame: the transport commands and the close protocol that asks whether to
// keep the edits.
class WSndEditWindow : public CFrameWnd {
    DECLARE_DYNCREATE(WSndEditWindow)
public:
    WSndEditWindow();
    ~WSndEditWindow() override;

    virtual void UpdateStatus() {}
    virtual void OnSoundNotify(int /*code*/) {}
    // Asks whether to keep the edits of a modified sound: Yes commits them, No throws them away;
    // FALSE for Cancel (nothing changes) or without a sound.
    virtual BOOL QuerySaveSound();
    // The document's NotifyPosition.
    void NotifyPosition();
    WWaveDoc* GetWaveDoc() const { return m_pDoc; }
    WWaveView* GetWaveView() const { return m_pView; }
    WWaveToolBar* GetToolBar() const { return m_pToolBar.get(); }
    // Both channel volumes of the sound in percent (the tool bar's slider).
    void SetVolume(int percent);

protected:
    WWaveObject* Sound() const;
    // The tool bar at the frame's top with the editor's buttons; FALSE when it cannot be made.
    BOOL CreateToolBar();

    // A message box with the editor's title.
    void Tell(LPCSTR text);
    void OnPlay();
    void OnPause();
    void OnStop();
    void OnRecord();
    void OnZoomIn();
    void OnZoomOut();
    void OnCommit();
    void OnLoop();
    void OnCloseCommand();
    void OnUpdatePlay(CCmdUI* pCmdUI);
    void OnUpdatePause(CCmdUI* pCmdUI);
    void OnUpdateRecord(CCmdUI* pCmdUI);
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnUpdateCommit(CCmdUI* pCmdUI);
    void OnUpdateLoop(CCmdUI* pCmdUI);
    void OnClose();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    WWaveDoc* m_pDoc = nullptr;
    WWaveView* m_pView = nullptr;
    std::unique_ptr<WWaveToolBar> m_pToolBar;
};

class WWaveEditWindow : public WSndEditWindow {
    DECLARE_DYNCREATE(WWaveEditWindow)
public:
    WWaveEditWindow() = default;
    // A window for the sound (its document is made here; the window itself by Create).
    explicit WWaveEditWindow(WWaveObject* sound);
    ~WWaveEditWindow() override;

    // Registers the editor's window class and creates the window under the parent with the
    // menu and accelerators 3011; FALSE when it cannot be made.
    BOOL CreateEditor(CWnd* parent);
    void UpdateStatus() override;
    void OnSoundNotify(int code) override;
    // Asks about the current sound's edits first; FALSE (keeping the sound) for Cancel.
    BOOL SetSound(WWaveObject* sound);
    void UpdateTitle();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnUndo();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnDelete();
    void OnSelectAll();
    void OnSilence();
    void OnReverse();
    // The effects that ask for a number and the format change, applied on OK.
    void OnAmplify();
    void OnEcho();
    void OnFadeIn();
    void OnFadeOut();
    void OnFormat();
    void OnUpdateUndo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    int m_nStatusUpdate = 1;
    int m_nInNotification = 0;
    WWaveStatusBar m_statusBar;
};
