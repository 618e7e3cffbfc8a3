// The readers behind the media devices of video clips and MIDI sequences: a source opens a clip
// file, tells what it holds and then hands out its pictures and sound in time order from a
// position. Sources run on a device's worker thread; one source is used by one thread at a time.
#pragma once

#include "platform/media/mci.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

// One piece of a clip: a picture (32-bit BGRA rows, top-down, width x height) or a run of
// 16-bit samples in the source's audio format, starting at ms into the clip.
struct MediaPiece {
    enum Kind { Picture, Sound } kind = Sound;
    DWORD ms = 0;
    int width = 0;
    int height = 0;
    std::vector<BYTE> bytes;
};

class MediaSource {
public:
    virtual ~MediaSource() = default;
    // The clip's length in milliseconds.
    [[nodiscard]] virtual DWORD LengthMs() const = 0;
    // The natural size of the picture; 0 x 0 for a clip without one.
    [[nodiscard]] virtual SIZE PictureSize() const = 0;
    // Pictures per second times 1000; for a clip without pictures, a rate to count frames in.
    [[nodiscard]] virtual DWORD FramesPerThousandSeconds() const = 0;
    // The format of the sound pieces (16-bit PCM, 1 or 2 channels); false when there is no sound.
    [[nodiscard]] virtual bool SoundFormat(WAVEFORMATEX* format) const = 0;
    // Goes back to ms or forward to it; the pieces that follow may start a little before it.
    virtual bool Seek(DWORD ms) = 0;
    // The next piece; false at the end of the clip or where the rest cannot be read.
    virtual bool Next(MediaPiece& piece) = 0;
};

// Opens a video clip (any container and codecs the FFmpeg libraries read). On failure answers
// null with *error set: MCIERR_FILE_NOT_FOUND or MCIERR_INVALID_FILE.
std::unique_ptr<MediaSource> MediaOpenVideo(const std::string& path, MCIERROR* error);

// Opens a standard MIDI file, to be rendered by FluidSynth with the General MIDI sound font.
// Failures: MCIERR_FILE_NOT_FOUND, MCIERR_INVALID_FILE, or MCIERR_DEVICE_NOT_INSTALLED without
// a sound font.
std::unique_ptr<MediaSource> MediaOpenMidi(const std::string& path, MCIERROR* error);
// The same over a file's bytes, rendered with the given sound font (silence with none).
std::unique_ptr<MediaSource> MediaOpenMidiBytes(std::vector<BYTE> bytes, const std::string& soundFont, MCIERROR* error);

// A standard MIDI file's timing: the tempo map and the end, as read from the bytes.
struct MidiTiming {
    // Ticks per quarter note, or 0 with SMPTE timing at ticksPerSecond.
    unsigned ticksPerQuarter = 0;
    unsigned ticksPerSecond = 0;
    // Tempo changes (tick, microseconds per quarter note), by tick.
    std::vector<std::pair<unsigned long long, unsigned>> tempos;
    unsigned long long endTick = 0;

    [[nodiscard]] double TickToMs(unsigned long long tick) const;
    [[nodiscard]] unsigned long long MsToTick(double ms) const;
};

// Reads the header and every track of a standard MIDI file; false for anything that is not a
// whole, well-formed file of formats 0 to 2.
bool MidiReadTiming(const BYTE* data, size_t size, MidiTiming* timing);

} // namespace platform
