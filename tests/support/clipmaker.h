// Test clips made with the FFmpeg libraries' encoders: a video of solid-coloured pictures, one
// colour per picture, with an optional sound track; and standard MIDI files built from bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct ClipRgb {
    int r, g, b;
};

// The colour of picture i of a made clip: neighbouring pictures differ by 12 in red and green.
ClipRgb ClipPictureColour(int index);

struct ClipSpec {
    // "mpeg4" in an AVI file, "mpeg1video" in an MPEG program stream: chosen by the path's
    // extension (.avi or .mpg).
    int width = 64;
    int height = 48;
    int framesPerSecond = 10;
    int pictures = 20;
    // Mono 16-bit sound at this rate (none when 0): PCM in an AVI file, MPEG audio layer 2 in an
    // MPEG file. The samples are given, or ClipSoundSample's when empty.
    int soundRate = 0;
    std::vector<int16_t> samples;
};

// Sample k of a made clip's sound: a sawtooth that is never 0.
int16_t ClipSoundSample(size_t k);

// Writes the clip; an empty text on success, else what failed.
std::string MakeClip(const std::string& path, const ClipSpec& spec);

// A made AVI clip's bytes as a recording cut short leaves them: its header counts no pictures and
// no samples, and the index at its end is missing. Empty for bytes that are no such clip.
std::string ClipWithoutLength(std::string avi);

// A format 0 MIDI file of one track with division ticks per quarter note: the track's events
// are given as bytes (delta times included) and an end-of-track event is appended.
std::string MidiFileBytes(unsigned division, const std::string& events);

} // namespace testing_support
