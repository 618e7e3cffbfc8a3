// The media device of a clip that a source decodes (video clips and MIDI sequences). A worker
// thread of the device reads the source a little ahead of the playing position into a queue;
// the user-interface thread, from a thread timer, draws the picture whose time has come into
// the device's window and hands the sound to the wave output. Neither waits for the other, so
// a slow decoder shows late pictures but never holds up the program's own timers.
#pragma once

#include "platform/media/mediasource.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

class MciStream {
public:
    explicit MciStream(std::unique_ptr<MediaSource> source);
    ~MciStream();
    MciStream(const MciStream&) = delete;
    MciStream& operator=(const MciStream&) = delete;

    // The commands of the media control interface, but for MCI_OPEN and MCI_CLOSE.
    MCIERROR Command(UINT message, DWORD_PTR flags, DWORD_PTR param);
    // Waits up to timeoutMs of real time until the worker has read as far ahead as it reads,
    // or to the end; false on timeout.
    bool WaitBuffered(DWORD timeoutMs);
    // Brings playing up to the clock: pictures, sound, the end of the clip.
    void Service(DWORD now);

private:
    struct Written;

    void work();
    bool bufferFull() const;
    void admit(MediaPiece piece);
    void requestSeek(DWORD ms);
    void startReading();
    DWORD clipTime(DWORD now) const;
    DWORD toUnits(DWORD ms) const;
    DWORD toMs(DWORD units) const;
    MCIERROR play(DWORD_PTR flags, const MCI_PLAY_PARMS* p);
    void halt(int mode);
    void writeSound(MediaPiece& piece);
    void reapSound(bool all);
    void draw();
    RECT pictureRect(const RECT& client) const;
    void paint(HWND window, HDC dc);
    void openFullScreen();
    void closeFullScreen();
    static LRESULT CALLBACK fullScreenProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    MCIERROR status(DWORD_PTR flags, MCI_STATUS_PARMS* p);

    std::unique_ptr<MediaSource> m_source;
    const DWORD m_length;
    const SIZE m_size;
    const DWORD m_rate;
    WAVEFORMATEX m_sound{};
    bool m_hasSound = false;

    // Shared with the worker.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_changed;
    std::deque<MediaPiece> m_pieces;
    std::optional<MediaPiece> m_held;
    DWORD m_lastMs = 0;
    DWORD m_consumerMs = 0;
    DWORD m_trimFrom = 0;
    DWORD m_seekTo = 0;
    bool m_seekWanted = false;
    // Reading starts when the clip is first needed, so that opening a device to ask about the
    // clip costs no decoding (nor, for a sequence, loading the sound font).
    bool m_reading = false;
    bool m_ended = false;
    bool m_quit = false;

    // The user-interface thread's own.
    DWORD m_timeFormat = MCI_FORMAT_MILLISECONDS;
    int m_mode = MCI_MODE_STOP;
    DWORD m_position = 0;
    DWORD m_runStart = 0;
    DWORD m_playTo = 0;
    HWND m_window = nullptr;
    // Where the picture goes in the window's client area (left, top, width, height); none means
    // the whole client area.
    std::optional<RECT> m_destination;
    // The run was asked for with MCI_MCIAVI_PLAY_FULLSCREEN. It shows in a window of the
    // device's own over the whole screen, owned by the bound window's top-level window, so that
    // the host's painting (a slide show repainting its slide) cannot cover it; the window goes
    // when the device stops.
    bool m_fullScreen = false;
    HWND m_fullScreenWindow = nullptr;
    bool m_frozen = false;
    std::optional<MediaPiece> m_picture;
    bool m_pictureNew = false;
    HWAVEOUT m_output = nullptr;
    std::deque<std::unique_ptr<Written>> m_written;

    std::thread m_worker;
};

} // namespace platform
