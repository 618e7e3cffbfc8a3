// Wave output: the program's sound leaves through one output device, the host's default audio
// output reached through SDL.
//
// Conventions: every call returns an MMRESULT (MMSYSERR_NOERROR on success) and runs on the
// user-interface thread. The device plays the buffers written to it in order and reads each
// buffer's bytes as it plays them, so the part of a queued buffer not yet played may still be
// changed after waveOutWrite (a real driver reads a tenth of a second ahead). Time is the platform clock: a buffer has finished
// once its length in time has passed since it started, so on the virtual clock buffers finish
// only when a test advances the clock. A finished buffer is marked WHDR_DONE and announced by
// MM_WOM_DONE (wParam the device handle, lParam the header) posted to the callback window; the
// check runs from a thread timer of the user-interface thread while buffers are queued.
//
// SDL picks the host's audio driver (SDL_AUDIODRIVER chooses one). Drivers that write a file
// ("disk", with SDL_DISKAUDIOFILE naming it) or nothing ("dummy") are paced by the program:
// they wait for the bytes that the program plays and receive every one of them before the
// device closes, so a test can read back exactly what was played. A real driver is paced by
// the sound card and plays silence when the program falls behind.
//
// Handles are ids that are never reused while the process runs, so a message of a closed device
// can be told from one of the device open now.
#pragma once

#include "platform/system/types.h"

DECLARE_HANDLE(HWAVEOUT);
typedef UINT MMRESULT;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_NOMEM 7
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define WAVERR_BADFORMAT 32
#define WAVERR_STILLPLAYING 33
#define WAVERR_UNPREPARED 34

#define WAVE_MAPPER (static_cast<UINT>(-1))
#define WAVE_FORMAT_PCM 1

#define CALLBACK_NULL 0x00000000L
#define CALLBACK_WINDOW 0x00010000L

#define MM_WOM_DONE 0x3BD

#define WHDR_DONE 0x00000001
#define WHDR_PREPARED 0x00000002
#define WHDR_INQUEUE 0x00000010

// Format bits of WAVEOUTCAPS.dwFormats: rate 11025 (1), 22050 (2) or 44100 Hz (4), mono or
// stereo, 8 or 16 bits.
#define WAVE_FORMAT_1M08 0x00000001
#define WAVE_FORMAT_1S08 0x00000002
#define WAVE_FORMAT_1M16 0x00000004
#define WAVE_FORMAT_1S16 0x00000008
#define WAVE_FORMAT_4S16 0x00000800

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    DWORD_PTR reserved;
};
typedef WAVEHDR* LPWAVEHDR;

struct WAVEOUTCAPS {
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    char szPname[32];
    DWORD dwFormats;
    WORD wChannels;
    WORD wReserved1;
    DWORD dwSupport;
};

// 1 when the host's audio output can be used, else 0.
UINT waveOutGetNumDevs();

// The capabilities of device 0 or WAVE_MAPPER (the same device): every standard format, two
// channels. MMSYSERR_NODRIVER without an audio output, MMSYSERR_BADDEVICEID for other ids.
[[nodiscard]] MMRESULT waveOutGetDevCaps(UINT_PTR deviceId, WAVEOUTCAPS* caps, UINT size);

// Opens the device for PCM data of 8 or 16 bits, 1 or 2 channels, 1000 to 192000 Hz whose block
// alignment matches (WAVERR_BADFORMAT otherwise). callbackKind is CALLBACK_NULL or
// CALLBACK_WINDOW with the window in callback (MMSYSERR_INVALFLAG otherwise). *out is cleared
// first and receives the handle.
[[nodiscard]] MMRESULT waveOutOpen(HWAVEOUT* out, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
    DWORD_PTR instance, DWORD callbackKind);

// Marks a header prepared (WHDR_PREPARED) and clears WHDR_DONE. Unpreparing a queued header
// fails with WAVERR_STILLPLAYING.
[[nodiscard]] MMRESULT waveOutPrepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);
[[nodiscard]] MMRESULT waveOutUnprepareHeader(HWAVEOUT device, LPWAVEHDR header, UINT size);

// Queues a prepared header (WAVERR_UNPREPARED otherwise; WAVERR_STILLPLAYING when it is queued
// already). The caller keeps the header and its bytes alive until MM_WOM_DONE.
[[nodiscard]] MMRESULT waveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size);

// Stops at once: every queued header is marked done and announced, bytes not yet handed to a
// real driver are dropped.
MMRESULT waveOutReset(HWAVEOUT device);

// Closes the device; WAVERR_STILLPLAYING while headers are queued.
[[nodiscard]] MMRESULT waveOutClose(HWAVEOUT device);

namespace platform {

// Closes every device and the audio subsystem so that the next call starts afresh (for tests
// that change SDL_AUDIODRIVER).
void WaveOutShutdown();

} // namespace platform
