// The readers of media clips for fuzzing: each runs one reader over one input the way a media
// device uses it, and answers whether the reader accepted the input.
#pragma once

#include <cstddef>
#include <cstdint>

// Byte 0 (modulo 4) picks the extension the clip file gets (.avi, .mpg, .mov, .mp4); the rest is
// the file, opened by the video reader, read to its end, sought to its middle and read again.
bool FuzzOpenVideoClip(const uint8_t* data, size_t size);
// A MIDI file (or its RIFF wrapper): checked and timed by our reader, then rendered through
// FluidSynth without a sound font for up to two seconds.
bool FuzzOpenMidiSequence(const uint8_t* data, size_t size);
