#include "objects/media/mediaplayer.h"

#include "objects/drawenv.h"
#include "objects/media/medianame.h"
#include "platform/framework/frame.h"
#include "platform/media/mci.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT_PTR kPlaybackTimerId = 42;
constexpr UINT kMinimumPeriod = 10;
// The own window waits this far to the right of its place until the clip starts.
constexpr LONG kOffScreen = 100000;
constexpr DWORD kCanStretchAnimation = 0x4007;
constexpr DWORD kCanStretchVideo = 0x4001;
constexpr DWORD kWindowFlags = MCI_NOTIFY | MCI_ANIM_WINDOW_HWND | MCI_ANIM_WINDOW_STATE;

// Milliseconds per frame from the speed status (frames per second times 1000).
DWORD framePeriodOf(DWORD_PTR speed)
{
    const DWORD rate = static_cast<DWORD>(speed);
    return rate < 1000 ? 0 : 1000 / (rate / 1000);
}

// The low 16 bits of a coordinate, sign-extended, as the put command carries them.
LONG low16(LONG value)
{
    return static_cast<SHORT>(static_cast<WORD>(value & 0xFFFF));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// WMediaPlayer

BOOL WMediaPlayer::BindFileName(const CString& name)
{
    m_strFileName = name;
    UpdateStretchFlag(0);
    return TRUE;
}

DWORD WMediaPlayer::GetLength() const
{
    return m_dSpeed > 0.0 ? static_cast<DWORD>(m_nLength / m_dSpeed) : m_nLength;
}

DWORD WMediaPlayer::GetFramePeriod() const
{
    return m_dSpeed > 0.0 ? static_cast<DWORD>(m_nFramePeriod / m_dSpeed) : 0;
}

BOOL WMediaPlayer::SetSpeed(double speed)
{
    m_dSpeed = speed == 0.0 ? 1.0 : speed;
    return TRUE;
}

BOOL WMediaPlayer::Play()
{
    m_nState = StatePlaying;
    return TRUE;
}

BOOL WMediaPlayer::Pause()
{
    m_nState = StatePaused;
    return TRUE;
}

BOOL WMediaPlayer::Stop()
{
    m_nState = StateStopped;
    return TRUE;
}

BOOL WMediaPlayer::Freeze()
{
    m_nState = StateFrozen;
    return TRUE;
}

BOOL WMediaPlayer::Unfreeze()
{
    m_nState = StatePlaying;
    return TRUE;
}

BOOL WMediaPlayer::Rewind()
{
    m_nRepeatsLeft = m_nRepeatCount;
    return TRUE;
}

BOOL WMediaPlayer::Poll()
{
    if (!IsPlaying())
        return TRUE;
    BOOL bResult = TRUE;
    if (IsAtEnd()) {
        bResult = Stop();
        if (m_nRepeatsLeft != 0 && m_nRepeatsLeft != 0xFFFF) {
            --m_nRepeatsLeft;
            if (bResult) {
                bResult = SeekTo(0);
                if (bResult)
                    bResult = Play();
            }
        }
    }
    if (!IsPlaying())
        return bResult;
    return bResult ? ContinuePlaying() : FALSE;
}

// ---------------------------------------------------------------------------------------------
// WMCIPlayer

BOOL WMCIPlayer::Send(UINT message, DWORD_PTR flags, void* param) const
{
    return mciSendCommand(m_nDeviceId, message, flags, reinterpret_cast<DWORD_PTR>(param)) == 0;
}

BOOL WMCIPlayer::OpenByElement(const CString& name, BOOL bCloseOld)
{
    MCI_OPEN_PARMS open{};
    open.lpstrElementName = name;
    MCIERROR error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    if (error != 0) {
        // A clip lying in the current folder under the same name is found there.
        const CString bare = MciBareFileName(name);
        open = MCI_OPEN_PARMS{};
        open.lpstrElementName = bare;
        error = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open));
    }
    if (error != 0)
        return FALSE;
    if (bCloseOld && m_nDeviceId && !Close()) {
        mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
        return FALSE;
    }
    m_nDeviceId = open.wDeviceID;
    return TRUE;
}

BOOL WMCIPlayer::Close()
{
    if (m_nDeviceId) {
        mciSendCommand(m_nDeviceId, MCI_CLOSE, 0, 0);
        m_nDeviceId = 0;
    }
    return TRUE;
}

BOOL WMCIPlayer::Open(const CString& name)
{
    if (!OpenByElement(name, TRUE))
        return FALSE;
    BindFileName(name);
    MCI_ANIM_RECT_PARMS where{};
    if (!Send(MCI_WHERE, MCI_ANIM_WHERE_SOURCE, &where) || !SetRect(where.rc))
        return FALSE;
    MCI_SET_PARMS set{0, MCI_FORMAT_MILLISECONDS, 0};
    MCI_STATUS_PARMS length{0, 0, MCI_STATUS_LENGTH, 0};
    if (!Send(MCI_SET, MCI_SET_TIME_FORMAT, &set) || !Send(MCI_STATUS, MCI_STATUS_ITEM, &length))
        return FALSE;
    MCI_STATUS_PARMS speed{0, 0, MCI_ANIM_STATUS_SPEED, 0};
    if (!Send(MCI_STATUS, MCI_STATUS_ITEM, &speed))
        return FALSE;
    SetLength(static_cast<DWORD>(length.dwReturn));
    SetFramePeriod(framePeriodOf(speed.dwReturn));
    return TRUE;
}

BOOL WMCIPlayer::SetRect(const RECT& rect)
{
    if (!m_bStretch && m_nDeviceId) {
        MCI_ANIM_RECT_PARMS where{};
        if (!Send(MCI_WHERE, MCI_ANIM_WHERE_SOURCE, &where))
            return FALSE;
    }
    WMediaPlayer::SetRect(rect);
    if (!m_nDeviceId)
        return TRUE;
    MCI_ANIM_RECT_PARMS put{0, {low16(rect.left), low16(rect.top), low16(rect.right), low16(rect.bottom)}};
    return Send(MCI_PUT, MCI_ANIM_PUT_DESTINATION, &put);
}

BOOL WMCIPlayer::UpdateStretchFlag(int)
{
    if (!m_nDeviceId)
        return FALSE;
    for (DWORD item : {kCanStretchAnimation, kCanStretchVideo}) {
        MCI_GETDEVCAPS_PARMS caps{0, 0, item};
        if (Send(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, &caps)) {
            m_bStretch = caps.dwReturn == 1;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WMCIPlayer::Play()
{
    if (IsPlaying())
        return TRUE;
    m_nState = StatePlaying;
    return m_nDeviceId ? Send(MCI_PLAY, 0, nullptr) : FALSE;
}

BOOL WMCIPlayer::Pause()
{
    if (IsPaused())
        return TRUE;
    m_nState = StatePaused;
    return m_nDeviceId ? Send(MCI_PAUSE, MCI_WAIT, nullptr) : FALSE;
}

BOOL WMCIPlayer::Stop()
{
    if (IsStopped())
        return TRUE;
    m_nState = StateStopped;
    const BOOL bResult = m_nDeviceId ? Send(MCI_STOP, MCI_WAIT, nullptr) : FALSE;
    if (m_bFullScreen) {
        m_bFullScreen = 0;
        MciFullScreenFlag() = 0;
    }
    return bResult;
}

BOOL WMCIPlayer::Freeze()
{
    if (!IsPlaying())
        return TRUE;
    m_nState = StateFrozen;
    return m_nDeviceId ? Send(MCI_FREEZE, MCI_WAIT, nullptr) : FALSE;
}

BOOL WMCIPlayer::Unfreeze()
{
    if (!IsFrozen())
        return TRUE;
    m_nState = StatePlaying;
    return m_nDeviceId ? Send(MCI_UNFREEZE, MCI_WAIT, nullptr) : FALSE;
}

BOOL WMCIPlayer::Rewind()
{
    WMediaPlayer::Rewind();
    SeekTo(0);
    return TRUE;
}

BOOL WMCIPlayer::SeekTo(DWORD position)
{
    position = std::min(position, GetLength());
    if (!m_nDeviceId)
        return FALSE;
    MCI_SET_PARMS set{0, MCI_FORMAT_MILLISECONDS, 0};
    MCI_SEEK_PARMS seek{0, position};
    return Send(MCI_SET, MCI_SET_TIME_FORMAT, &set) && Send(MCI_SEEK, MCI_TO, &seek);
}

DWORD WMCIPlayer::GetPosition()
{
    if (!m_nDeviceId)
        return 0;
    MCI_SET_PARMS set{0, MCI_FORMAT_MILLISECONDS, 0};
    MCI_STATUS_PARMS status{0, 0, MCI_STATUS_POSITION, 0};
    if (!Send(MCI_SET, MCI_SET_TIME_FORMAT, &set) || !Send(MCI_STATUS, MCI_STATUS_ITEM, &status))
        return 0;
    return static_cast<DWORD>(status.dwReturn);
}

BOOL WMCIPlayer::IsAtEnd()
{
    if (IsStopped())
        return TRUE;
    if (IsFrozen())
        return FALSE;
    if (!m_nDeviceId)
        return TRUE;
    MCI_STATUS_PARMS mode{0, 0, MCI_STATUS_MODE, 0};
    return Send(MCI_STATUS, MCI_STATUS_ITEM, &mode) && mode.dwReturn == MCI_MODE_STOP;
}

BOOL WMCIPlayer::IsDeviceInstalled(const char* name)
{
    DWORD count = 0;
    MCI_SYSINFO_PARMS info{0, reinterpret_cast<LPSTR>(&count), sizeof count, 0, 0};
    if (mciSendCommand(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_QUANTITY, reinterpret_cast<DWORD_PTR>(&info)))
        return FALSE;
    for (DWORD i = 1; i <= count; ++i) {
        char device[64] = {};
        info = MCI_SYSINFO_PARMS{0, device, sizeof device, i, 0};
        if (mciSendCommand(MCI_ALL_DEVICE_ID, MCI_SYSINFO, MCI_SYSINFO_NAME, reinterpret_cast<DWORD_PTR>(&info)))
            return FALSE;
        if (name && std::strcmp(device, name) == 0)
            return TRUE;
    }
    return FALSE;
}

BOOL WMCIPlayer::Realize()
{
    return Send(MCI_REALIZE, MCI_WAIT, nullptr);
}

int& MciFullScreenFlag()
{
    static int s_bFullScreen = 0;
    return s_bFullScreen;
}

// ---------------------------------------------------------------------------------------------
// WMCIWindowPlayer

WMCIWindowPlayer::~WMCIWindowPlayer()
{
    destroyOwnWindow();
}

void WMCIWindowPlayer::destroyOwnWindow()
{
    CFrameWnd* pWindow = m_pWindow;
    m_pWindow = nullptr;
    // The frame deletes itself when its window is destroyed.
    if (pWindow && pWindow->GetSafeHwnd())
        pWindow->DestroyWindow();
    else
        delete pWindow;
}

HWND WMCIWindowPlayer::GetOwnWindow() const
{
    return m_pWindow ? m_pWindow->GetSafeHwnd() : nullptr;
}

BOOL WMCIWindowPlayer::Close()
{
    destroyOwnWindow();
    return WMCIPlayer::Close();
}

BOOL WMCIWindowPlayer::Open(const CString& name, CDrawEnv* pEnv)
{
    if (!pEnv || !pEnv->m_hOtherWnd)
        return FALSE;
    const HWND hHost = pEnv->m_hOtherWnd;
    if (!OpenByElement(name, TRUE))
        return FALSE;
    BindFileName(name);
    if (!SetRect(m_windowRect))
        return FALSE;
    MCI_ANIM_WINDOW_PARMS window{0, hHost, SW_SHOWNORMAL, nullptr};
    if (!m_bFullScreen) {
        destroyOwnWindow();
        const RECT place{m_windowRect.left + kOffScreen, m_windowRect.top, m_windowRect.right + kOffScreen,
            m_windowRect.bottom};
        m_pWindow = new CFrameWnd;
        if (!m_pWindow->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, place, CWnd::FromHandle(hHost))) {
            m_pWindow = nullptr;
            return FALSE;
        }
        m_pWindow->ShowWindow(SW_HIDE);
        window.hWnd = m_pWindow->GetSafeHwnd();
    }
    if (!Send(MCI_WINDOW, kWindowFlags, &window) || !Realize())
        return FALSE;
    MCI_SET_PARMS set{0, MCI_FORMAT_MILLISECONDS, 0};
    if (!Send(MCI_SET, MCI_SET_TIME_FORMAT, &set))
        return FALSE;
    set.dwTimeFormat = MCI_FORMAT_FRAMES;
    MCI_STATUS_PARMS format{0, 0, MCI_STATUS_TIME_FORMAT, 0};
    MCI_STATUS_PARMS length{0, 0, MCI_STATUS_LENGTH, 0};
    MCI_STATUS_PARMS speed{0, 0, MCI_ANIM_STATUS_SPEED, 0};
    if (!Send(MCI_SET, MCI_SET_TIME_FORMAT, &set) || !Send(MCI_STATUS, MCI_STATUS_ITEM, &format) ||
        !Send(MCI_STATUS, MCI_STATUS_ITEM, &length) || !Send(MCI_STATUS, MCI_STATUS_ITEM, &speed))
        return FALSE;
    SetLength(static_cast<DWORD>(length.dwReturn));
    SetFramePeriod(framePeriodOf(speed.dwReturn));
    return TRUE;
}

BOOL WMCIWindowPlayer::Play()
{
    if (IsPlaying())
        return TRUE;
    if (!m_nDeviceId)
        return FALSE;
    if (!m_bFullScreen && m_pWindow && m_pWindow->GetSafeHwnd()) {
        m_pWindow->ShowWindow(SW_SHOW);
        m_pWindow->SetWindowPos(CWnd::FromHandle(HWND_TOP), m_windowRect.left, m_windowRect.top,
            m_windowRect.right - m_windowRect.left, m_windowRect.bottom - m_windowRect.top, 0);
    }
    if (!Realize())
        return FALSE;
    m_nState = StatePlaying;
    return Send(MCI_PLAY, m_bFullScreen ? MCI_MCIAVI_PLAY_FULLSCREEN : MCI_MCIAVI_PLAY_WINDOW, nullptr) && Realize();
}

const RECT* WMCIWindowPlayer::Probe(RECT* pOut)
{
    // The device opened here is closed again; one open before stays open and kept.
    const UINT nOpenBefore = m_nDeviceId;
    m_nDeviceId = 0;
    if (OpenByElement(m_strFileName, FALSE)) {
        BindFileName(m_strFileName);
        MCI_ANIM_RECT_PARMS where{};
        Send(MCI_WHERE, MCI_ANIM_WHERE_SOURCE, &where);
        m_windowRect = where.rc;
        MCI_SET_PARMS set{0, MCI_FORMAT_FRAMES, 0};
        Send(MCI_SET, MCI_SET_TIME_FORMAT, &set);
        MCI_STATUS_PARMS format{0, 0, MCI_STATUS_TIME_FORMAT, 0};
        Send(MCI_STATUS, MCI_STATUS_ITEM, &format);
        MCI_STATUS_PARMS length{0, 0, MCI_STATUS_LENGTH, 0};
        if (Send(MCI_STATUS, MCI_STATUS_ITEM, &length))
            SetLength(static_cast<DWORD>(length.dwReturn));
        // The length counts the clip's own frames; its rate lets the frame convert them.
        MCI_STATUS_PARMS speed{0, 0, MCI_ANIM_STATUS_SPEED, 0};
        m_nProbedSpeed = Send(MCI_STATUS, MCI_STATUS_ITEM, &speed) ? static_cast<DWORD>(speed.dwReturn) : 0;
    }
    WMCIPlayer::Close();
    m_nDeviceId = nOpenBefore;
    if (pOut)
        *pOut = m_windowRect;
    return pOut;
}

const std::vector<BYTE>* WMCIWindowPlayer::GetStill(SIZE* pSize)
{
    *pSize = SIZE{0, 0};
    if (m_stillState == StillState::Unread) {
        const bool read = platform::MciReadFirstPicture(m_strFileName, &m_still, &m_stillSize) ||
                          platform::MciReadFirstPicture(MciBareFileName(m_strFileName), &m_still, &m_stillSize);
        m_stillState = read ? StillState::Read : StillState::Missing;
    }
    if (m_stillState != StillState::Read)
        return nullptr;
    *pSize = m_stillSize;
    return &m_still;
}

void WMCIWindowPlayer::SetWindowRect(const RECT& rect)
{
    if (IsPlaying() || IsPaused())
        return;
    m_windowRect = rect;
}

// ---------------------------------------------------------------------------------------------
// Playback timer

UINT_PTR PlaybackSetTimer(HWND hWnd, UINT nPeriod, UINT)
{
    return SetTimer(hWnd, kPlaybackTimerId, std::max(nPeriod, kMinimumPeriod), nullptr) ? kPlaybackTimerId : 0;
}

BOOL PlaybackKillTimer(HWND hWnd, UINT_PTR nTimerId)
{
    return KillTimer(hWnd, nTimerId);
}
