#include "platform/media/mcistream.h"

#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/window/window.h"

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

// How far ahead of the playing position the worker reads, and the most pictures it holds.
constexpr DWORD kStreamReadAheadMs = 1000;
constexpr size_t kStreamMaxPictures = 30;
// Sound is handed to the wave output this far ahead, so that it never runs dry between ticks.
constexpr DWORD kStreamSoundLeadMs = 300;
constexpr UINT kStreamServicePeriodMs = 10;

// The devices that play, serviced by one thread timer of the user-interface thread.
std::vector<MciStream*>& liveStreams()
{
    static std::vector<MciStream*> streams;
    return streams;
}
UINT_PTR g_streamTimer = 0;

void CALLBACK serviceStreams(HWND, UINT, UINT_PTR, DWORD)
{
    const DWORD now = GetTickCount();
    // A device may close from a window's answer to what it draws; work on a copy.
    const std::vector<MciStream*> streams = liveStreams();
    for (MciStream* s : streams)
        if (std::find(liveStreams().begin(), liveStreams().end(), s) != liveStreams().end())
            s->Service(now);
}

DWORD pieceEndMs(const MediaPiece& piece, const WAVEFORMATEX& format)
{
    return piece.ms + static_cast<DWORD>(static_cast<unsigned long long>(piece.bytes.size()) * 1000 /
                                         std::max<DWORD>(1, format.nAvgBytesPerSec));
}

} // namespace

// Sound handed to the wave output: the header and its bytes live until the output is done.
struct MciStream::Written {
    WAVEHDR header{};
    std::vector<BYTE> bytes;
};

MciStream::MciStream(std::unique_ptr<MediaSource> source)
    : m_source(std::move(source)), m_length(m_source->LengthMs()), m_size(m_source->PictureSize()),
      m_rate(std::max<DWORD>(1000, m_source->FramesPerThousandSeconds()))
{
    m_hasSound = m_source->SoundFormat(&m_sound);
    m_playTo = m_length;
    m_worker = std::thread([this] { work(); });
    if (liveStreams().empty() && !g_streamTimer)
        g_streamTimer = SetTimer(nullptr, 0, kStreamServicePeriodMs, serviceStreams);
    liveStreams().push_back(this);
}

MciStream::~MciStream()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_worker.join();
    closeFullScreen();
    reapSound(true);
    if (m_output)
        (void)waveOutClose(m_output);
    auto& streams = liveStreams();
    streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
    if (streams.empty() && g_streamTimer) {
        KillTimer(nullptr, g_streamTimer);
        g_streamTimer = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// The worker

bool MciStream::bufferFull() const
{
    const size_t pictures = static_cast<size_t>(std::count_if(m_pieces.begin(), m_pieces.end(),
        [](const MediaPiece& p) { return p.kind == MediaPiece::Picture; }));
    return pictures >= kStreamMaxPictures || (!m_pieces.empty() && m_lastMs >= m_consumerMs + kStreamReadAheadMs);
}

void MciStream::work()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [&] { return m_quit || m_seekWanted || (m_reading && !m_ended && !bufferFull()); });
        if (m_quit)
            return;
        if (m_seekWanted) {
            const DWORD to = m_seekTo;
            m_seekWanted = false;
            m_pieces.clear();
            m_held.reset();
            m_ended = false;
            m_trimFrom = to;
            m_lastMs = to;
            hold.unlock();
            const bool ok = m_source->Seek(to);
            hold.lock();
            if (!ok && !m_seekWanted)
                m_ended = true;
            m_changed.notify_all();
            continue;
        }
        hold.unlock();
        MediaPiece piece;
        const bool ok = m_source->Next(piece);
        hold.lock();
        if (m_seekWanted)
            continue;
        if (ok) {
            admit(std::move(piece));
        } else {
            m_ended = true;
            if (m_held) {
                m_pieces.push_back(std::move(*m_held));
                m_held.reset();
            }
        }
        m_changed.notify_all();
    }
}

// Queues a piece, trimming what lies before the position sought: of the pictures before it only
// the last is kept (it is the one showing at the position), sound is cut at it.
void MciStream::admit(MediaPiece piece)
{
    if (piece.kind == MediaPiece::Picture) {
        if (piece.ms < m_trimFrom) {
            m_held = std::move(piece);
            return;
        }
    } else {
        const DWORD end = pieceEndMs(piece, m_sound);
        if (end <= m_trimFrom)
            return;
        if (piece.ms < m_trimFrom) {
            const unsigned long long skip =
                static_cast<unsigned long long>(m_trimFrom - piece.ms) * m_sound.nSamplesPerSec / 1000 * m_sound.nBlockAlign;
            piece.bytes.erase(piece.bytes.begin(),
                piece.bytes.begin() + static_cast<std::ptrdiff_t>(std::min<unsigned long long>(skip, piece.bytes.size())));
            piece.ms = m_trimFrom;
        }
    }
    if (m_held) {
        m_held->ms = std::max(m_held->ms, m_trimFrom);
        m_pieces.push_back(std::move(*m_held));
        m_held.reset();
    }
    m_lastMs = std::max(m_lastMs, piece.ms);
    m_pieces.push_back(std::move(piece));
}

void MciStream::startReading()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reading = true;
    }
    m_wake.notify_all();
}

void MciStream::requestSeek(DWORD ms)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_reading = true;
        m_seekTo = ms;
        m_seekWanted = true;
        m_consumerMs = ms;
    }
    m_wake.notify_all();
}

bool MciStream::WaitBuffered(DWORD timeoutMs)
{
    startReading();
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::milliseconds(timeoutMs),
        [&] { return !m_seekWanted && (m_ended || bufferFull()); });
}

// ---------------------------------------------------------------------------------------------
// The user-interface thread

DWORD MciStream::clipTime(DWORD now) const
{
    if (m_mode != MCI_MODE_PLAY)
        return m_position;
    const unsigned long long reached = static_cast<unsigned long long>(m_position) + static_cast<DWORD>(now - m_runStart);
    return static_cast<DWORD>(std::min<unsigned long long>(reached, m_playTo));
}

void MciStream::Service(DWORD now)
{
    const DWORD clip = clipTime(now);
    std::vector<MediaPiece> sound;
    bool ended = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!m_seekWanted) {
            m_consumerMs = clip;
            for (auto it = m_pieces.begin(); it != m_pieces.end();) {
                const bool picture = it->kind == MediaPiece::Picture;
                if (picture && it->ms <= clip) {
                    m_picture = std::move(*it);
                    m_pictureNew = true;
                } else if (!picture && m_mode == MCI_MODE_PLAY && it->ms <= clip + kStreamSoundLeadMs && it->ms < m_playTo) {
                    sound.push_back(std::move(*it));
                } else {
                    ++it;
                    continue;
                }
                it = m_pieces.erase(it);
            }
            ended = m_ended && m_pieces.empty();
        }
    }
    m_wake.notify_all();
    for (MediaPiece& piece : sound)
        writeSound(piece);
    reapSound(false);
    if (m_pictureNew && !m_frozen)
        draw();
    if (m_mode == MCI_MODE_PLAY && (clip >= m_playTo || (ended && clip >= m_length))) {
        // The clip has played to its end: the sound already handed over still plays out.
        m_position = clip;
        m_mode = MCI_MODE_STOP;
        closeFullScreen();
    }
}

void MciStream::writeSound(MediaPiece& piece)
{
    if (!m_hasSound || piece.bytes.empty())
        return;
    if (!m_output && waveOutOpen(&m_output, WAVE_MAPPER, &m_sound, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        // Without a sound output the pictures still play.
        m_output = nullptr;
        return;
    }
    auto written = std::make_unique<Written>();
    written->bytes = std::move(piece.bytes);
    // Sound past the end of the run is not played.
    const unsigned long long keep =
        static_cast<unsigned long long>(m_playTo - piece.ms) * m_sound.nSamplesPerSec / 1000 * m_sound.nBlockAlign;
    written->bytes.resize(static_cast<size_t>(std::min<unsigned long long>(keep, written->bytes.size())));
    if (written->bytes.empty())
        return;
    written->header.lpData = reinterpret_cast<LPSTR>(written->bytes.data());
    written->header.dwBufferLength = static_cast<DWORD>(written->bytes.size());
    if (waveOutPrepareHeader(m_output, &written->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR ||
        waveOutWrite(m_output, &written->header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        (void)waveOutUnprepareHeader(m_output, &written->header, sizeof(WAVEHDR));
        return;
    }
    m_written.push_back(std::move(written));
}

// Frees the sound the output has played; with all, first stops the output. The output stays
// open, so that the sound of the next run follows on the same device.
void MciStream::reapSound(bool all)
{
    if (!m_output)
        return;
    if (all)
        waveOutReset(m_output);
    while (!m_written.empty() && (m_written.front()->header.dwFlags & WHDR_DONE)) {
        (void)waveOutUnprepareHeader(m_output, &m_written.front()->header, sizeof(WAVEHDR));
        m_written.pop_front();
    }
}

// Where the picture goes: the destination, or the client area; a full-screen run keeps the
// picture's proportions in the client area, centred.
RECT MciStream::pictureRect(const RECT& client) const
{
    if (!m_fullScreen) {
        if (!m_destination)
            return client;
        const RECT& d = *m_destination;
        return RECT{d.left, d.top, d.left + d.right, d.top + d.bottom};
    }
    const LONG width = client.right - client.left, height = client.bottom - client.top;
    const long long wide = static_cast<long long>(height) * m_picture->width;
    const long long tall = static_cast<long long>(width) * m_picture->height;
    if (wide <= tall) {
        const LONG w = static_cast<LONG>(wide / m_picture->height);
        const LONG left = client.left + (width - w) / 2;
        return RECT{left, client.top, left + w, client.bottom};
    }
    const LONG h = static_cast<LONG>(tall / m_picture->width);
    const LONG top = client.top + (height - h) / 2;
    return RECT{client.left, top, client.right, top + h};
}

void MciStream::draw()
{
    m_pictureNew = false;
    const HWND target = m_fullScreenWindow ? m_fullScreenWindow : m_window;
    if (!target || !IsWindow(target))
        return;
    HDC dc = GetDC(target);
    if (!dc)
        return;
    paint(target, dc);
    ReleaseDC(target, dc);
}

void MciStream::paint(HWND window, HDC dc)
{
    if (!m_picture || m_picture->width <= 0 || m_picture->height <= 0)
        return;
    RECT client{};
    GetClientRect(window, &client);
    const RECT place = pictureRect(client);
    if (m_fullScreen) {
        // The bars around the picture.
        const RECT bars[] = {{client.left, client.top, place.left, client.bottom},
            {place.right, client.top, client.right, client.bottom}, {place.left, client.top, place.right, place.top},
            {place.left, place.bottom, place.right, client.bottom}};
        for (const RECT& bar : bars)
            if (bar.right > bar.left && bar.bottom > bar.top)
                PatBlt(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, BLACKNESS);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_picture->width;
    info.bmiHeader.biHeight = -m_picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, place.left, place.top, place.right - place.left, place.bottom - place.top, 0, 0,
        m_picture->width, m_picture->height, m_picture->bytes.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

LRESULT CALLBACK MciStream::fullScreenProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* stream = reinterpret_cast<MciStream*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hWnd, &ps);
        if (stream && stream->m_picture)
            stream->paint(hWnd, dc);
        else
            PatBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                ps.rcPaint.bottom - ps.rcPaint.top, BLACKNESS);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        // The window only shows the clip: clicks belong to the window that plays it (a slide
        // show advances on them).
        if (const HWND owner = GetWindow(hWnd, GW_OWNER)) {
            POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            MapWindowPoints(hWnd, owner, &at, 1);
            PostMessage(owner, msg, wParam, MAKELPARAM(at.x, at.y));
        }
        return 0;
    default:
        return DefWindowProc(hWnd, msg, wParam, lParam);
    }
}

void MciStream::openFullScreen()
{
    if (m_fullScreenWindow && IsWindow(m_fullScreenWindow))
        return;
    static const ATOM s_class = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = fullScreenProc;
        wc.lpszClassName = "MciFullScreen";
        return RegisterClass(&wc);
    }();
    if (!s_class)
        return;
    const HWND owner = m_window && IsWindow(m_window) ? GetAncestor(m_window, GA_ROOT) : nullptr;
    m_fullScreenWindow = CreateWindowEx(0, "MciFullScreen", "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), owner, nullptr, nullptr, nullptr);
    if (!m_fullScreenWindow)
        return;
    SetWindowLongPtr(m_fullScreenWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(m_fullScreenWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(m_fullScreenWindow, SW_SHOWNA);
}

void MciStream::closeFullScreen()
{
    const HWND window = m_fullScreenWindow;
    m_fullScreenWindow = nullptr;
    if (window && IsWindow(window))
        DestroyWindow(window);
}

void MciStream::halt(int mode)
{
    m_position = clipTime(GetTickCount());
    m_mode = mode;
    if (mode == MCI_MODE_STOP)
        closeFullScreen();
    reapSound(true);
    // The sound handed ahead to the output is gone; reading again from the position gives the
    // run that resumes its sound from there.
    requestSeek(m_position);
}

// ---------------------------------------------------------------------------------------------
// Commands

DWORD MciStream::toUnits(DWORD ms) const
{
    if (m_timeFormat == MCI_FORMAT_FRAMES)
        return static_cast<DWORD>(static_cast<unsigned long long>(ms) * m_rate / 1000000);
    return ms;
}

DWORD MciStream::toMs(DWORD units) const
{
    unsigned long long ms = units;
    if (m_timeFormat == MCI_FORMAT_FRAMES)
        ms = (ms * 1000000 + m_rate - 1) / m_rate;
    return static_cast<DWORD>(std::min<unsigned long long>(ms, m_length));
}

MCIERROR MciStream::play(DWORD_PTR flags, const MCI_PLAY_PARMS* p)
{
    const bool from = p && (flags & MCI_FROM);
    const bool to = p && (flags & MCI_TO);
    const bool fullScreen = (flags & MCI_MCIAVI_PLAY_FULLSCREEN) != 0 && m_size.cx > 0;
    if (fullScreen != m_fullScreen) {
        m_fullScreen = fullScreen;
        m_pictureNew = m_picture.has_value();
    }
    if (m_fullScreen)
        openFullScreen();
    else
        closeFullScreen();
    if (m_mode == MCI_MODE_PLAY && !from && !to)
        return 0;
    startReading();
    if (m_mode == MCI_MODE_PLAY || from)
        halt(MCI_MODE_STOP);
    if (from) {
        m_position = toMs(p->dwFrom);
        requestSeek(m_position);
    }
    m_playTo = to ? std::max(m_position, toMs(p->dwTo)) : m_length;
    // At the end already: nothing to play, as a wave sound.
    if (m_position >= m_playTo)
        return 0;
    m_runStart = GetTickCount();
    m_mode = MCI_MODE_PLAY;
    Service(m_runStart);
    return 0;
}

MCIERROR MciStream::status(DWORD_PTR flags, MCI_STATUS_PARMS* p)
{
    if (!p)
        return MCIERR_NULL_PARAMETER_BLOCK;
    if (!(flags & MCI_STATUS_ITEM))
        return MCIERR_UNSUPPORTED_FUNCTION;
    Service(GetTickCount());
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        p->dwReturn = toUnits(m_length);
        return 0;
    case MCI_STATUS_POSITION:
        p->dwReturn = toUnits(clipTime(GetTickCount()));
        return 0;
    case MCI_STATUS_MODE:
        p->dwReturn = static_cast<DWORD_PTR>(m_mode);
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        p->dwReturn = m_timeFormat;
        return 0;
    case MCI_ANIM_STATUS_SPEED:
        p->dwReturn = m_rate;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR MciStream::Command(UINT message, DWORD_PTR flags, DWORD_PTR param)
{
    const bool picture = m_size.cx > 0;
    switch (message) {
    case MCI_PLAY:
        return play(flags, reinterpret_cast<const MCI_PLAY_PARMS*>(param));
    case MCI_PAUSE:
        if (m_mode == MCI_MODE_PLAY)
            halt(MCI_MODE_PAUSE);
        return 0;
    case MCI_STOP:
        if (m_mode != MCI_MODE_STOP)
            halt(MCI_MODE_STOP);
        return 0;
    case MCI_SEEK: {
        const auto* p = reinterpret_cast<const MCI_SEEK_PARMS*>(param);
        DWORD to = 0;
        if (flags & MCI_SEEK_TO_START)
            to = 0;
        else if (flags & MCI_SEEK_TO_END)
            to = m_length;
        else if ((flags & MCI_TO) && p)
            to = toMs(p->dwTo);
        else
            return MCIERR_UNSUPPORTED_FUNCTION;
        halt(MCI_MODE_STOP);
        m_position = to;
        requestSeek(to);
        return 0;
    }
    case MCI_STATUS:
        return status(flags, reinterpret_cast<MCI_STATUS_PARMS*>(param));
    case MCI_SET: {
        const auto* p = reinterpret_cast<const MCI_SET_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        if (flags & MCI_SET_TIME_FORMAT) {
            if (p->dwTimeFormat != MCI_FORMAT_MILLISECONDS && p->dwTimeFormat != MCI_FORMAT_FRAMES)
                return MCIERR_BAD_TIME_FORMAT;
            m_timeFormat = p->dwTimeFormat;
        }
        return 0;
    }
    case MCI_WHERE: {
        auto* p = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        // A sequence has no picture: like a wave sound it answers a small square.
        p->rc = picture ? RECT{0, 0, m_size.cx, m_size.cy} : RECT{0, 0, MCI_WAVE_SOURCE_SIZE, MCI_WAVE_SOURCE_SIZE};
        return 0;
    }
    case MCI_WINDOW: {
        const auto* p = reinterpret_cast<const MCI_ANIM_WINDOW_PARMS*>(param);
        if ((flags & MCI_ANIM_WINDOW_HWND) && p) {
            m_window = p->hWnd;
            m_destination.reset();
            m_pictureNew = m_picture.has_value();
            // The window shows the picture at the position from now on.
            startReading();
        }
        return 0;
    }
    case MCI_GETDEVCAPS: {
        auto* p = reinterpret_cast<MCI_GETDEVCAPS_PARMS*>(param);
        if (!p)
            return MCIERR_NULL_PARAMETER_BLOCK;
        // The picture is stretched to its window.
        if (!picture || !(flags & MCI_GETDEVCAPS_ITEM) ||
            (p->dwItem != MCI_ANIM_GETDEVCAPS_CAN_STRETCH && p->dwItem != MCI_DGV_GETDEVCAPS_CAN_STRETCH))
            return MCIERR_UNSUPPORTED_FUNCTION;
        p->dwReturn = TRUE;
        return 0;
    }
    case MCI_FREEZE:
    case MCI_UNFREEZE:
        if (!picture)
            return MCIERR_UNSUPPORTED_FUNCTION;
        m_frozen = message == MCI_FREEZE;
        if (!m_frozen && m_picture)
            m_pictureNew = true;
        return 0;
    case MCI_PUT: {
        const auto* p = reinterpret_cast<const MCI_ANIM_RECT_PARMS*>(param);
        if (!(flags & MCI_ANIM_PUT_DESTINATION))
            return MCIERR_UNSUPPORTED_FUNCTION;
        if (!picture)
            return 0;
        if (!(flags & MCI_ANIM_RECT)) {
            m_destination.reset();
        } else {
            if (!p)
                return MCIERR_NULL_PARAMETER_BLOCK;
            if (p->rc.right < 0 || p->rc.bottom < 0)
                return MCIERR_OUTOFRANGE;
            m_destination = p->rc;
        }
        m_pictureNew = m_picture.has_value();
        return 0;
    }
    case MCI_REALIZE:
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

} // namespace platform
