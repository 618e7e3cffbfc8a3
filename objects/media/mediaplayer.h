// Media players: the objects through which a media clip frame plays its clip file, and the
// playback timer that steps a playing presentation.
//
// WMediaPlayer is the player interface with its state machine (playing, paused, stopped,
// frozen) and do-nothing defaults for what needs a device. WMCIPlayer drives one device of the
// media control interface opened on the clip file by its element name. WMCIWindowPlayer shows
// the clip in a window of its own inside the host (slide-show) window, or in the host window
// itself when the clip plays full screen; it is the class that media clip frames own.
//
// Players are reference counted (WObject::Release); failures come back as FALSE or 0 and are
// never shown to the user. User-interface thread only.
#pragma once

#include "graphics/wobject.h"
#include "platform/framework/cstring.h"

#include <vector>

class CDrawEnv;
class CFrameWnd;

class WMediaPlayer : public WObject {
public:
    enum State : int { StatePlaying = 0, StatePaused = 1, StateStopped = 2, StateFrozen = 3 };

    WMediaPlayer() = default;
    ~WMediaPlayer() override = default;

    virtual void SetFileName(const CString& name) { m_strFileName = name; }
    // Stores the name, then UpdateStretchFlag(0); TRUE.
    virtual BOOL BindFileName(const CString& name);
    virtual BOOL Close() { return TRUE; }
    virtual BOOL SetFullScreen(int bFullScreen)
    {
        m_bFullScreen = bFullScreen;
        return TRUE;
    }
    const RECT* GetRect() const { return &m_rect; }
    virtual BOOL SetRect(const RECT& rect)
    {
        m_rect = rect;
        return TRUE;
    }
    BOOL SetLength(DWORD length)
    {
        m_nLength = length;
        return TRUE;
    }
    // Length and frame period divided by the speed (truncated); the length itself, and a
    // period of 0, when the speed is 0 or less.
    DWORD GetLength() const;
    BOOL SetFramePeriod(DWORD period)
    {
        m_nFramePeriod = period;
        return TRUE;
    }
    DWORD GetFramePeriod() const;
    virtual BOOL SeekTo(DWORD) { return TRUE; }
    virtual DWORD GetPosition() { return 0; }
    // Plus or minus zero stores 1.0; MCI players always store 1.0.
    virtual BOOL SetSpeed(double speed);
    const double* GetSpeed() const { return &m_dSpeed; }
    virtual BOOL Play();
    virtual BOOL Pause();
    virtual BOOL Stop();
    virtual BOOL Freeze();
    virtual BOOL Unfreeze();
    BOOL IsPlaying() const { return m_nState == StatePlaying; }
    BOOL IsPaused() const { return m_nState == StatePaused; }
    BOOL IsFrozen() const { return m_nState == StateFrozen; }
    BOOL IsStopped() const { return m_nState == StateStopped; }
    virtual BOOL Rewind();
    // Restarts a finished clip while repeats are left; see the header of WMediaPlayer.
    BOOL Poll();
    BOOL SetRepeatCount(WORD count)
    {
        m_nRepeatCount = count;
        return TRUE;
    }
    virtual BOOL IsAtEnd() { return !IsPlaying(); }
    virtual BOOL ContinuePlaying() { return TRUE; }
    virtual BOOL UpdateStretchFlag(int bDefault)
    {
        m_bStretch = bDefault;
        return TRUE;
    }
    int GetState() const { return m_nState; }
    int IsFullScreen() const { return m_bFullScreen; }
    const CString& GetFileName() const { return m_strFileName; }

protected:
    RECT m_rect = {0, 0, 0, 0};
    int m_nState = StateStopped;
    int m_bFullScreen = 0;
    int m_bStretch = 0;
    WORD m_nRepeatCount = 0;
    WORD m_nRepeatsLeft = 0;
    DWORD m_nLength = 0;
    DWORD m_nFramePeriod = 0;
    double m_dSpeed = 1.0;
    CString m_strFileName;
};

class WMCIPlayer : public WMediaPlayer {
public:
    WMCIPlayer() = default;

    // Closes the device (MCI_CLOSE) when one is open; TRUE.
    BOOL Close() override;
    // Opens the device on the clip, then reads its source rectangle, length and frame period.
    virtual BOOL Open(const CString& name);
    BOOL SetRect(const RECT& rect) override;
    BOOL SeekTo(DWORD position) override;
    DWORD GetPosition() override;
    BOOL SetSpeed(double) override
    {
        m_dSpeed = 1.0;
        return TRUE;
    }
    BOOL Play() override;
    BOOL Pause() override;
    BOOL Stop() override;
    BOOL Freeze() override;
    BOOL Unfreeze() override;
    BOOL Rewind() override;
    // A stopped player is at its end, a frozen one is not; a playing or paused one is when its
    // device has stopped by itself (or there is no device).
    BOOL IsAtEnd() override;
    // Asks the device whether it can stretch the picture; FALSE without a device.
    BOOL UpdateStretchFlag(int bDefault) override;
    // Whether an installed device has exactly this name.
    static BOOL IsDeviceInstalled(const char* name);
    // Realises the device's palette; TRUE on success.
    BOOL Realize();
    UINT GetDeviceId() const { return m_nDeviceId; }

protected:
    // Opens a device on the clip, retrying with the bare file name in the current folder; a
    // device already open is closed once the new one is. FALSE when no device opened.
    BOOL OpenByElement(const CString& name, BOOL bCloseOld);
    // Sends one command to the device; TRUE when it answered 0.
    BOOL Send(UINT message, DWORD_PTR flags, void* param) const;

    UINT m_nDeviceId = 0;
};

// The full-screen clip flag of the program: set by the first full-screen clip that starts,
// cleared when it ends or its player stops.
int& MciFullScreenFlag();

class WMCIWindowPlayer : public WMCIPlayer {
public:
    WMCIWindowPlayer() = default;
    // Destroys its own window; the device is not closed (callers Close first).
    ~WMCIWindowPlayer() override;

    BOOL Close() override;
    // Opens the clip for a show window of the environment: its own hidden window far to the
    // right of its place, or the host window when full screen. FALSE without a show window.
    BOOL Open(const CString& name, CDrawEnv* pEnv);
    BOOL Play() override;
    // The clip's natural rectangle (source size, in pixels), length in frames and frame rate,
    // found without keeping the device; the window rectangle takes the source rectangle.
    const RECT* Probe(RECT* pOut);
    // The clip's frames per thousand seconds as the last Probe found it; 0 when unknown.
    DWORD GetProbedSpeed() const { return m_nProbedSpeed; }
    // Ignored while playing or paused.
    void SetWindowRect(const RECT& rect);
    const RECT& GetWindowRect() const { return m_windowRect; }
    HWND GetOwnWindow() const;
    // The clip's first picture for the editing views, where the clip does not play: 32-bit
    // top-down rows of *pSize pixels. Read from the file (or the bare file name in the current
    // folder, as the device finds it) at the first call and kept; null for a clip without
    // pictures or one that cannot be read.
    const std::vector<BYTE>* GetStill(SIZE* pSize);

private:
    void destroyOwnWindow();

    enum class StillState { Unread, Read, Missing };
    StillState m_stillState = StillState::Unread;
    std::vector<BYTE> m_still;
    SIZE m_stillSize = {0, 0};

    RECT m_windowRect = {0, 0, 0, 0};
    DWORD m_nProbedSpeed = 0;
    CFrameWnd* m_pWindow = nullptr;
};

// The playback timer: window timer 42 with the period raised to at least 10 ms. Answers 42,
// or 0 when the timer was not set.
UINT_PTR PlaybackSetTimer(HWND hWnd, UINT nPeriod, UINT nUnused);
BOOL PlaybackKillTimer(HWND hWnd, UINT_PTR nTimerId);
