// The media control interface: clip files are opened as devices by their element name (or a new
// recording by its device type) and driven by command messages with a parameter block.
//
// Conventions: mciSendCommand answers 0 on success, else an MCIERR_ code that mciGetErrorString
// turns into a sentence for the user. Commands are sent on the user-interface thread; device
// ids are small numbers that are not reused while the process runs, and 0 is never a device.
//
// Devices of this platform:
// - "waveaudio" plays RIFF WAVE files of PCM samples (8 or 16 bits, 1 or 2 channels) through
//   the wave output device, and records from the host's audio input (a capture source, which
//   tests replace). Besides milliseconds, bytes and samples it counts in frames of
//   1/MCI_WAVE_FRAMES_PER_SECOND second, so that clip players that count frames can use it; its
//   source rectangle is a MCI_WAVE_SOURCE_SIZE pixel square, since a sound has no picture.
//   Palette realisation and windows are accepted and change nothing.
// - "digitalvideo" plays video clips (".avi", ".mpg", ".mpeg", ".mov", ".mp4"), decoded by the
//   FFmpeg libraries: the picture is drawn into the window that MCI_WINDOW names, stretched to
//   the destination rectangle, and the sound goes to the wave output. The destination is the
//   window's whole client area until MCI_PUT with MCI_ANIM_PUT_DESTINATION and MCI_ANIM_RECT
//   places the picture inside it (rc holds left, top, width and height in client pixels);
//   MCI_PUT without MCI_ANIM_RECT, and a new window, bring back the whole client area. A run
//   played with MCI_MCIAVI_PLAY_FULLSCREEN shows in a window of the device's own over the whole
//   screen (owned by the bound window's top-level window, which its clicks go to), keeping the
//   picture's proportions: the picture is centred and the bars beside or above it are black.
//   That window goes when the device stops or the run reaches its end.
//   A clip whose file gives no length is measured when it is opened, by reading it through. It counts in milliseconds or the clip's own frames; MCI_ANIM_STATUS_SPEED
//   answers the frame rate times 1000, MCI_WHERE the picture's natural size, MCI_GETDEVCAPS
//   that the picture stretches; MCI_FREEZE holds the picture while the clip plays on.
// - "sequencer" plays MIDI sequences (".mid", and ".rmi" in its RIFF wrapper), rendered by
//   FluidSynth with the General MIDI sound font. It counts in milliseconds or in frames of
//   1/30 second; having no picture it answers MCI_WHERE as a wave device does.
// Video clips and sequences are read ahead by a worker thread of the device and played from a
// thread timer of the user-interface thread, on the platform clock (on the virtual clock they
// advance as a test advances it). A file that is not found answers MCIERR_FILE_NOT_FOUND; one
// that cannot be read, MCIERR_INVALID_FILE; a sequence without the sound font installed,
// MCIERR_DEVICE_NOT_INSTALLED. Other extensions answer MCIERR_EXTENSION_NOT_FOUND.
// MCI_NOTIFY is accepted with every command; no completion message is posted. MCI_PLAY and
// MCI_RECORD return at once whatever their flags: a device plays and records on its own.
#pragma once

#include "platform/media/mmsystem.h"

#include <memory>
#include <vector>

typedef DWORD MCIERROR;
typedef UINT MCIDEVICEID;

#define MCI_ALL_DEVICE_ID (static_cast<MCIDEVICEID>(-1))

// Commands.
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_SEEK 0x0807
#define MCI_STOP 0x0808
#define MCI_PAUSE 0x0809
#define MCI_GETDEVCAPS 0x080B
#define MCI_SET 0x080D
#define MCI_RECORD 0x080F
#define MCI_SYSINFO 0x0810
#define MCI_SAVE 0x0813
#define MCI_STATUS 0x0814
#define MCI_REALIZE 0x0840
#define MCI_WINDOW 0x0841
#define MCI_PUT 0x0842
#define MCI_WHERE 0x0843
#define MCI_FREEZE 0x0844
#define MCI_UNFREEZE 0x0845

// Flags common to the commands.
#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L

#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_TYPE 0x00002000L
#define MCI_SEEK_TO_START 0x00000100L
#define MCI_SEEK_TO_END 0x00000200L
#define MCI_STATUS_ITEM 0x00000100L
#define MCI_SET_TIME_FORMAT 0x00000400L
#define MCI_GETDEVCAPS_ITEM 0x00000100L
#define MCI_SYSINFO_QUANTITY 0x00000100L
#define MCI_SYSINFO_NAME 0x00000400L
#define MCI_SAVE_FILE 0x00000100L
#define MCI_WAVE_SET_CHANNELS 0x00020000L
#define MCI_WAVE_SET_SAMPLESPERSEC 0x00040000L
#define MCI_WAVE_SET_BITSPERSAMPLE 0x00200000L
#define MCI_WAVE_INPUT 0x00400000L
#define MCI_WAVE_OUTPUT 0x00800000L
#define MCI_ANIM_RECT 0x00010000L
#define MCI_ANIM_WINDOW_HWND 0x00010000L
#define MCI_ANIM_WINDOW_STATE 0x00040000L
#define MCI_ANIM_WHERE_SOURCE 0x00020000L
#define MCI_ANIM_PUT_DESTINATION 0x00040000L
#define MCI_MCIAVI_PLAY_WINDOW 0x01000000L
#define MCI_MCIAVI_PLAY_FULLSCREEN 0x02000000L

// Status items and their answers.
#define MCI_STATUS_LENGTH 0x00000001L
#define MCI_STATUS_POSITION 0x00000002L
#define MCI_STATUS_MODE 0x00000004L
#define MCI_STATUS_TIME_FORMAT 0x00000006L
#define MCI_ANIM_STATUS_SPEED 0x00004001L
#define MCI_ANIM_GETDEVCAPS_CAN_STRETCH 0x00004007L
#define MCI_DGV_GETDEVCAPS_CAN_STRETCH 0x00004001L
#define MCI_MODE_STOP 525
#define MCI_MODE_PLAY 526
#define MCI_MODE_RECORD 527
#define MCI_MODE_PAUSE 529

#define MCI_FORMAT_MILLISECONDS 0
#define MCI_FORMAT_FRAMES 3
#define MCI_FORMAT_BYTES 8
#define MCI_FORMAT_SAMPLES 9

#define MCI_WAVE_FRAMES_PER_SECOND 18
#define MCI_WAVE_SOURCE_SIZE 32

// Errors.
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_EXTENSION_NOT_FOUND (MCIERR_BASE + 25)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_FILE_NOT_SAVED (MCIERR_BASE + 30)
#define MCIERR_BAD_TIME_FORMAT (MCIERR_BASE + 37)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NULL_PARAMETER_BLOCK (MCIERR_BASE + 41)
#define MCIERR_FILENAME_REQUIRED (MCIERR_BASE + 48)
#define MCIERR_DEVICE_NOT_INSTALLED (MCIERR_BASE + 50)
#define MCIERR_WAVE_INPUTSUNSUITABLE (MCIERR_BASE + 72)

// Parameter blocks (dwCallback is the window told of completion; never used here).
struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback;
};
struct MCI_OPEN_PARMS {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID;
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
};
struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};
typedef MCI_PLAY_PARMS MCI_RECORD_PARMS;
struct MCI_SEEK_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTo;
};
struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback;
    DWORD_PTR dwReturn;
    DWORD dwItem;
    DWORD dwTrack;
};
struct MCI_GETDEVCAPS_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwReturn;
    DWORD dwItem;
};
struct MCI_SET_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};
struct MCI_WAVE_SET_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
    UINT wInput;
    UINT wOutput;
    WORD wFormatTag;
    WORD wReserved2;
    WORD nChannels;
    WORD wReserved3;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wReserved4;
    WORD wBitsPerSample;
    WORD wReserved5;
};
struct MCI_SYSINFO_PARMS {
    DWORD_PTR dwCallback;
    LPSTR lpstrReturn;
    DWORD dwRetSize;
    DWORD dwNumber;
    UINT wDeviceType;
};
struct MCI_SAVE_PARMS {
    DWORD_PTR dwCallback;
    LPCSTR lpfilename;
};
struct MCI_ANIM_RECT_PARMS {
    DWORD_PTR dwCallback;
    RECT rc;
};
struct MCI_ANIM_WINDOW_PARMS {
    DWORD_PTR dwCallback;
    HWND hWnd;
    UINT nCmdShow;
    LPCSTR lpstrText;
};

// Sends a command to a device. Device 0 with MCI_OPEN opens one and writes its id into the
// MCI_OPEN_PARMS; MCI_SYSINFO goes to MCI_ALL_DEVICE_ID. A command that needs a parameter
// block answers MCIERR_NULL_PARAMETER_BLOCK without one.
//
// MCI_OPEN: MCI_OPEN_ELEMENT opens the file the element names (the device chosen by its
// extension); MCI_OPEN_TYPE "waveaudio" with an empty or missing element opens a new, empty
// recording of 8-bit mono samples at 11025 Hz.
// MCI_PLAY plays from the position (MCI_FROM, MCI_TO in the time format) to the end; a paused
// device resumes. MCI_PAUSE keeps the position; MCI_STOP stops playing or recording.
// MCI_RECORD (MCI_FROM 0 starts afresh) appends what the capture source hears; MCI_SAVE writes
// the recording as a RIFF WAVE file. MCI_SET sets the time format and, before anything was
// recorded, the recording's channels, rate and bits.
MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR param);

// The sentence for an error code (an empty text for 0); FALSE for codes that are not MCI
// errors, with "Unknown media control error." written.
BOOL mciGetErrorString(MCIERROR error, LPSTR text, UINT size);

namespace platform {

// Where recordings come from. Start is called when recording starts, with the format to
// capture; Take appends what was heard since the last call; Stop ends capturing.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    [[nodiscard]] virtual bool Start(const WAVEFORMATEX& format) = 0;
    virtual void Take(std::vector<BYTE>& out) = 0;
    virtual void Stop() = 0;
};

// Replaces the capture source of new recordings (null restores the host's audio input through
// SDL) and answers the previous one.
std::unique_ptr<CaptureSource> MciSetCaptureSource(std::unique_ptr<CaptureSource> source);

// Waits up to timeoutMs of real time until the worker of a video or sequence device has read
// as far ahead of the position as it reads (for tests on the virtual clock, whose pictures and
// sound must be ready when the clock is advanced); false on timeout or for other devices.
bool MciWaitBuffered(MCIDEVICEID device, DWORD timeoutMs);

// The first picture of a video clip, for a still of the clip where it does not play: 32-bit
// BGRA rows, top-down, at the clip's natural size. False, with nothing written, for a clip of
// another kind, one without pictures in its first ten seconds, or one that is not found or
// cannot be read. Reads the file on the calling thread.
bool MciReadFirstPicture(LPCSTR element, std::vector<BYTE>* bgra, SIZE* size);

// Closes every device (for tests).
void MciShutdown();

} // namespace platform
